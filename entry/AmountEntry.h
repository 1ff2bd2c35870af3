#pragma once

#include "capital/CapitalAmount.h"
#include "cheque/ChequeAmount.h"

#include <QString>
#include <array>
#include <optional>

namespace vozaroz {

// The amount box Text3(0) and its mirrors in the cheque drawing: the capital amount Labdxje,
// the hidden digit holder Labxxje, the stub line Labxxje2 and the digit grid Labsmallnum2(0..10)
// (cell 0 is 分, 1 角, 2 元 … 10 亿). The window reads the box text, calls LeaveAmountBox and
// writes back what it returns. The hidden elements Text3(1) and Text3(2) only empty the grid.

struct AmountBoxLeft
{
    enum class Outcome
    {
        Accepted, // a positive amount of at most nine integer digits
        NoAmount, // an empty box, 0, or an amount rounding to 0.00
        Refused,  // not an amount, or ten or more integer digits: the user is told why
    };
    Outcome outcome = Outcome::NoAmount;

    std::optional<QString> boxText; // nullopt: the box keeps the typed text

    // The mirrors are always written: empty (the stub line its bare caption) unless the amount
    // is accepted, so that no label keeps a previous cheque's amount.
    QString capitalAmount;
    QString amountFigures;
    QString stubAmount;
    DigitCells digitCells; // Labsmallnum2(0..10)

    // Refused: the focus stays in the box, which shows the error colours, and `message` is
    // shown with AmountMessageTitle.
    bool holdFocus = false;
    QString message;
};

// Leaving the amount box with the given text. Accepted: the box gets the text normalised by
// FormatAmountText (1,234.5 becomes 1234.50), Labdxje its capital text, Labxxje the text without
// ".", Labxxje2 "金  额：" + text, and the grid the digits from cell 0 upwards with "￥" in the
// cell above the highest digit (none when all eleven hold digits). An amount that rounds to 0.00
// puts 0.00 into the box, so that the box never shows a positive amount that the drawing does
// not. The capital text is written in `form`.
AmountBoxLeft LeaveAmountBox(const QString &boxText, CapitalForm form = CapitalForm::Customary);

// The title of the refusal message.
QString AmountMessageTitle();

// "金  额：" + amount text, the stub's amount line.
QString StubAmountText(const QString &amountText);

} // namespace vozaroz
