#pragma once

#include "capital/CapitalForm.h"

#include <QString>

namespace vozaroz {

// The issue date of a cheque in Chinese capital numerals: the year digit by digit, the month
// and the day as numbers with a leading "零" below ten (2026 → 贰零贰陆, 5 → 零伍, 20 → 贰拾).

// The capital of the numeric value of the leading number in c (0 when c does not begin with
// one): "零" … "玖" for 0..9, "-" for any other value.
QString DigitToCapital(const QString &c);

// Four digit capitals, one per character ("20a6" → 贰零零陆, a character that is not a digit
// reading as "零"), or "" when the year is not exactly four characters long or its leading
// number is 0 (0000, 99, 20100, a026).
QString YearToCapital(const QString &year);

// The month table: "1" → 零壹 … "9" → 零玖, "10" → 壹拾, "11" → 壹拾壹, "12" → 壹拾贰. The text
// must equal one of "1".."12" exactly ("05" and " 5" give ""); anything else gives "".
// The standard form writes October 零壹拾.
QString MonthToCapital(const QString &month, CapitalForm form = CapitalForm::Customary);

// The day table: "1".."9" as the months, "10" → 壹拾 … "20" → 贰拾 … "31" → 叁拾壹, matched
// exactly like the months; anything else gives "".
// The standard form writes the 10th, 20th and 30th 零壹拾, 零贰拾, 零叁拾.
QString DayToCapital(const QString &day, CapitalForm form = CapitalForm::Customary);

} // namespace vozaroz
