#pragma once

#include <QString>
#include <optional>

namespace vozaroz {

// The numeric value of a text: the longest leading decimal number (optional sign, digits,
// optional "." with digits, optional exponent), blanks, tabs and line feeds anywhere skipped;
// 0 when the text does not begin with a number.
double NumericValue(const QString &text);

// Rounds to the nearest integer, halves to the even neighbour; nullopt outside -32768..32767
// (and for NaN or infinity).
std::optional<qint16> RoundToInt16(double value);

// The strict reading of a text: apart from blanks before and after it, the whole text must be
// one decimal number. Anything else, the empty text included, gives nullopt.
std::optional<double> StrictNumber(const QString &text);

// The shortest decimal text that reads back as the same double, never in exponent form:
// 100.5, 0.05, 1234, -1.
QString DecimalText(double value);

} // namespace vozaroz
