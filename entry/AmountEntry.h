#pragma once

#include <QString>
#include <array>
#include <optional>

namespace vozaroz {

// The amount box Text3(0) and its mirrors in the cheque drawing: the capital amount Labdxje,
// the hidden digit holder Labxxje, the stub line Labxxje2 and the digit grid Labsmallnum2(0..10)
// (cell 0 is 分, 1 角, 2 元 … 10 亿). The window reads the box text, calls LeaveAmountBox and
// writes back what it returns. The hidden elements Text3(1) and Text3(2) only empty the grid.

inline constexpr int DigitCellCount = 11;

struct AmountBoxLeft
{
    enum class Outcome
    {
        Accepted,    // a positive amount of at most nine integer digits
        NonPositive, // 0, negative, no leading number, or rounding to 0.00: the grid is emptied
        Refused,     // ten or more integer digits: told to the user, the focus stays in the box
    };
    Outcome outcome = Outcome::NonPositive;

    // Each of these is nullopt when it keeps its text.
    std::optional<QString> boxText;
    std::optional<QString> labDxje;
    std::optional<QString> labXxje;
    std::optional<QString> labXxje2;

    // Labsmallnum2(0..10): always written; empty unless the amount is accepted.
    std::array<QString, DigitCellCount> digitCells;

    bool holdFocus = false;
    QString message; // Refused: the text to show with MessageTitle
};

// Leaving the amount box with the given text. An amount is taken by FormatAmountText (12abc
// counts as 12.00, 1234.5 becomes 1234.50). Accepted: the box gets the normalised text, Labdxje
// its capital text, Labxxje the text without ".", Labxxje2 "金  额：" + text, and the grid the
// digits from cell 0 upwards with "￥" in the cell above the highest digit (none when all
// eleven hold digits). NonPositive: only the grid is emptied; an amount that rounds to 0.00
// also puts 0.00 into the box, so that the box never shows a positive amount that the drawing
// does not. Refused: the grid and Labdxje are emptied, the box keeps the typed text and the
// focus, and message says why.
AmountBoxLeft LeaveAmountBox(const QString &boxText);

// The title of the refusal message.
QString AmountMessageTitle();

// "金  额：" + amount text, the stub's amount line.
QString StubAmountText(const QString &amountText);

} // namespace vozaroz
