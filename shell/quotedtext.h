// The user's text quoted inside a message: short enough for a message box on any screen, and kept
// apart from the message's own direction, whatever direction marks it holds.
#pragma once

#include <QString>

// The message around the user's text, that text shown as quoted between its parts: a long text
// shortened to its beginning and end with an ellipsis between, line breaks as the edit box shows
// them (spaces), and the whole isolated (first-strong isolate … pop isolate).
QString withTextQuoted(const QString& before, const QString& typed, const QString& after);
