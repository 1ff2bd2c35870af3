#pragma once

#include <QString>

namespace vozaroz {

// What a Chinese input method types in full-width mode, read as its ASCII counterpart before any
// other rule of the amount and date boxes: the digits ０–９ as 0–9, the full stop ． as "." and
// the ideographic (full-width) space as " ". Every other character stays as it is.
QString FoldFullWidth(const QString &text);

} // namespace vozaroz
