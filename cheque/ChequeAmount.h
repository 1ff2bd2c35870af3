#pragma once

#include <QString>
#include <optional>

namespace vozaroz {

// The reading of an amount box text, after FoldFullWidth (text/FullWidth.h):
// - blanks around the amount, an optional leading "¥", "￥" or "RMB" and an optional trailing
//   "元" are allowed;
// - the amount is digits with at most one decimal mark ".", "。" (or "．") and at most two
//   decimals; the integer part may be grouped by "," or "，" in threes (1,234,567);
// - anything else (12abc, 12.3.4, 1234,5, -5, 12.345, 12 5) is Invalid, never rounded, joined or
//   shortened to a leading number: a third decimal or a blank among the digits is as likely a
//   typing slip as a misplaced comma.
struct AmountReading
{
    enum class Kind
    {
        Empty,   // nothing but blanks
        Number,  // `number` holds it
        Invalid, // not an amount
    };
    Kind kind = Kind::Empty;
    QString number; // Number: digits, then "." and digits when it has decimals (1234.5, 0.5, 12)
};
AmountReading ReadAmount(const QString &boxText);

// The amount of a box text with exactly two decimals and no separators (￥1,234.5元 → 1234.50),
// or why there is none.
struct NormalisedAmount
{
    enum class Problem
    {
        None,
        NoAmount, // blanks only, or an amount of 0.00 (`amount` then holds "0.00")
        Invalid,  // not an amount
        TooLarge, // ten or more integer digits: the digit grid has eleven cells only
    };
    Problem problem = Problem::NoAmount;
    QString amount;
    QString message; // "" for None, otherwise the message for the user
    bool operator==(const NormalisedAmount &) const = default;
};
NormalisedAmount NormaliseAmount(const QString &boxText);

// Why the amount box text cannot be printed: "" when it holds a positive amount of at most nine
// integer digits, otherwise the message for the user (no amount, not an amount, too large).
QString AmountBoxProblem(const QString &boxText);

// An amount in figures ("1,234.5", "￥12.00", "0.05", "１２。５") read by ReadAmount as a whole
// number of fen; nullopt when ReadAmount refuses the text or it has more than fifteen integer
// digits. The journal's amount filter and a reprint read amounts with it.
std::optional<qint64> AmountTextToFen(const QString &text);

// Fen as a plain number with two decimals: 123450 → "1234.50".
QString FenToText(qint64 fen);

// The amount of a cheque: the amount box's text as it stood, read once by NormaliseAmount. The
// guards, the capital amount, the digit cells' check and the journal take the reading from here
// instead of reading the text again.
class ChequeAmount
{
public:
    ChequeAmount() = default;
    explicit ChequeAmount(const QString &boxText);

    // The box's text as it stood; the stub prints it.
    const QString &text() const { return m_text; }
    // The amount with two decimals, or why the cheque cannot carry it.
    const NormalisedAmount &reading() const { return m_reading; }
    // The amount in fen when the cheque can carry it (a positive amount of at most nine integer
    // digits); nullopt otherwise.
    std::optional<qint64> fen() const { return m_fen; }

    bool operator==(const ChequeAmount &) const = default;

private:
    QString m_text;
    NormalisedAmount m_reading;
    std::optional<qint64> m_fen;
};

} // namespace vozaroz
