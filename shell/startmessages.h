// Qt's messages while the application connects to the window system. Without a display Qt prints
// several lines about plugins and aborts with a core dump; the program says so in one line instead.
#pragma once

// From here on Qt's messages are held back; a fatal one (the window system could not be reached)
// prints one line in Japanese and English and ends the program with status 1.
void holdStartMessages();

// The application is built: the held messages go out as Qt would have printed them, and Qt's own
// handling of messages is back.
void releaseStartMessages();
