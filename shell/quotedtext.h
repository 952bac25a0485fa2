// The user's text quoted inside a message: short enough for a message box on any screen, and kept
// apart from the message's own direction, whatever direction marks it holds.
#pragma once

#include <QString>

// The message with the user's text, where it opens the message in quotes ('<typed>' ...), shown
// as quoted: a long text shortened to its beginning and end with an ellipsis between, line breaks
// as the edit box shows them (spaces), and the whole isolated (first-strong isolate … pop isolate).
// Any other message is returned as it is.
QString withTextQuoted(const QString& message, const QString& typed);
