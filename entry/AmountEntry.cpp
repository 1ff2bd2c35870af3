#include "entry/AmountEntry.h"

#include "capital/CapitalAmount.h"
#include "config/NumericText.h"

#include <QRegularExpression>

namespace vozaroz {

AmountBoxLeft LeaveAmountBox(const QString &boxText)
{
    AmountBoxLeft result;
    if (NumericValue(boxText) <= 0)
        return result;

    const QString amount = FormatAmountText(boxText);
    static const QRegularExpression withinGrid(QStringLiteral("^\\d{1,9}\\.\\d\\d$"));
    if (!withinGrid.match(amount).hasMatch()) {
        // Ten or more integer digits (or beyond any amount): the grid has eleven cells only.
        result.outcome = AmountBoxLeft::Outcome::Refused;
        result.labDxje = QString();
        result.holdFocus = true;
        result.message = QStringLiteral("金额太大：最多九位整数（999999999.99）。");
        return result;
    }
    if (amount == QStringLiteral("0.00")) {
        result.boxText = amount;
        return result;
    }

    result.outcome = AmountBoxLeft::Outcome::Accepted;
    result.boxText = amount;
    result.labDxje = AmountToCapital(amount, false);
    const QString digits = QString(amount).remove(u'.');
    result.labXxje = digits;
    result.labXxje2 = StubAmountText(amount);
    const qsizetype n = digits.size();
    for (qsizetype i = 1; i <= n; ++i)
        result.digitCells[i - 1] = digits.at(n - i);
    if (n != DigitCellCount)
        result.digitCells[n] = QStringLiteral("￥");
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
