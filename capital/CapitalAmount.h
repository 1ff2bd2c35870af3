#pragma once

#include "capital/CapitalForm.h"

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace vozaroz {

// Amounts of money in Chinese capital numerals, as the cheque body writes them:
// 1001 → 壹仟零壹元整, 100.50 → 壹佰元伍角, 12.03 → 壹拾贰元叁分.
//
// Every "decimal text" below is the shortest text that reads back as the same double (100.5,
// 0.05, 1234), so no binary noise of a double ever reaches a capital text. Rounding to a number
// of decimals is done on that decimal text, never on the binary value.

// The capital text of an amount. The amount is first written with exactly two decimals (halves
// rounded away from zero); it gives "" when that text is longer than 12 characters (ten or more
// integer digits), when it is not a number as a whole (blanks before and after and "," group
// separators in the integer part allowed), when it is negative, NaN or infinite. With
// withPrefix the text begins with "(人民币大写)". 0 gives "整".
// In the standard form an amount of one yuan or more whose 角 is 0 and whose 分 is not writes
// "零" after its "元" (16409.02 → 壹万陆仟肆佰零玖元零贰分); every other amount reads the same in
// both forms.
QString AmountToCapital(const QString &amount, bool withPrefix, CapitalForm form = CapitalForm::Customary);
QString AmountToCapital(double amount, bool withPrefix, CapitalForm form = CapitalForm::Customary);

// The capital text of 0 ≤ x ≤ 999999999.99 with at most two decimals, "整" appended when x is
// whole. The integer part is x with its fraction dropped. A ninth integer digit is written with
// "亿"; an amount whose eight lower integer digits are all zero reads 壹亿元整, 贰亿元伍角.
// Gives "" for NaN and infinity.
QString NumberToCapital(double x);

// The capital text of the integer part of x (eight digits at most, ending in "元"; nothing for
// 0) followed by that of its decimals ("角", "分"); never "整". Gives "" for NaN and infinity.
QString EightDigitsToCapital(double x);

// A typed amount normalised to exactly two decimals without group separators (1234.5 →
// 1234.50), or "0" when the text's leading number is 0 (empty text, text beginning with a
// letter). The text becomes a currency value of four decimals (halves to the even neighbour),
// which is then written with two decimals (halves away from zero): 12.345 → 12.35,
// 1.005 → 1.01. A text that is a number as a whole ("," group separators in the integer part
// allowed: 1,234.5 → 1234.50) is taken whole; any other text is taken by its leading number
// (12abc → 12.00). A value beyond the range of a currency value (±922337203685477.5807) is
// returned as the text stands.
QString FormatAmountText(const QString &text);

// The digit grid of the cheque: place 0 is 分, 1 角, 2 元 … 10 亿.
inline constexpr int DigitCellCount = 11;
// The places by name, place 0 to 10; the window's column heads show each name's first character
// (十 for 十万).
inline constexpr std::array<QStringView, DigitCellCount> DigitPlaceNames{
    u"分", u"角", u"元", u"十", u"百", u"千", u"万", u"十万", u"百万", u"千万", u"亿"};
using DigitCells = std::array<QString, DigitCellCount>;

// The digit cells of an amount text such as 1234.50: its digits without the decimal point from
// place 0 upwards and "￥" in the place above the highest digit (none when all eleven places hold
// digits). nullopt when the text without "." is empty, longer than eleven or holds anything but
// the digits 0 to 9.
std::optional<DigitCells> DigitCellsOf(const QString &amount);

} // namespace vozaroz
