/*
 * Turns the text left in the amount box into what the window writes back. NormaliseAmount sorts
 * the text into no amount, refused or accepted, and only an accepted amount fills the capital
 * text, the figures, the stub line and the digit grid. Every other case leaves those at their
 * defaults.
 */
#include "entry/AmountEntry.h"

#include "capital/CapitalAmount.h"

namespace vozaroz {

AmountBoxLeft LeaveAmountBox(const QString &boxText, CapitalForm form)
{
    using Problem = NormalisedAmount::Problem;
    AmountBoxLeft result;
    // Set before the switch so that the early returns for no amount and refused text still give
    // the stub line its bare caption.
    result.stubAmount = StubAmountText(QString());
    const NormalisedAmount normalised = NormaliseAmount(boxText);
    switch (normalised.problem) {
    case Problem::NoAmount:
        if (!normalised.amount.isEmpty())
            result.boxText = normalised.amount; // 0 or 0.001 shows as 0.00

        return result;
    case Problem::Invalid:
    case Problem::TooLarge:
        result.outcome = AmountBoxLeft::Outcome::Refused;
        result.holdFocus = true;
        result.message = normalised.message;
        return result;
    case Problem::None:
        break;
    }

    const QString &amount = normalised.amount;
    result.outcome = AmountBoxLeft::Outcome::Accepted;
    result.boxText = amount;
    result.capitalAmount = AmountToCapital(amount, false, form);
    // Dropping the point leaves only digits for the hidden holder: 1234.50 becomes 123450.
    result.amountFigures = QString(amount).remove(u'.');
    result.stubAmount = StubAmountText(amount);
    // An accepted amount has at most eleven digits.
    result.digitCells = DigitCellsOf(amount).value_or(DigitCells{});
    return result;
}

QString AmountMessageTitle()
{
    return QStringLiteral("提示：");
}

QString StubAmountText(const QString &amountText)
{
    return QStringLiteral("金  额：") + amountText;
}

} // namespace vozaroz
