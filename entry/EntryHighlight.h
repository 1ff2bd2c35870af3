#pragma once

#include <QColor>
#include <QString>

namespace vozaroz {

// Every entry box of the input panel turns white on blue when it gets the focus and keeps those
// colours afterwards; the caret goes to the start and the selection covers as many characters
// as the text has without its leading and trailing spaces.

QColor EntryBackground(); // RGB 0, 0, 255
QColor EntryText();       // white

// A box whose text was refused shows white on red until it gets the focus again.
QColor EntryErrorBackground(); // RGB 255, 0, 0

// The number of characters selected on getting the focus: the length of the text without its
// leading and trailing spaces (" " only; a tab counts as text). "1234.5  " gives 6, "   " 0.
qsizetype SelectionLengthOnFocus(const QString &text);

} // namespace vozaroz
