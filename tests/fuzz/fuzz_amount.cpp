// The capital amount and the amount box on arbitrary text: nothing crashes, an accepted amount
// is normalised for good, its capital text is made of capital characters only, and the digit
// grid holds exactly its digits with "￥" above the highest one; any other text clears every
// amount mirror, and printing refuses exactly the texts that leaving the box does not accept.
#include "capital/CapitalAmount.h"
#include "entry/AmountEntry.h"

#include <QRegularExpression>
#include <QString>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool onlyCapitals(const QString &text)
{
    static const QString alphabet = QStringLiteral("壹贰叁肆伍陆柒捌玖拾零仟佰万亿元角分整(人民币大写)");
    for (QChar c : text)
        if (!alphabet.contains(c))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vozaroz;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    check(onlyCapitals(AmountToCapital(text, true)));
    (void)FormatAmountText(text);

    const AmountBoxLeft left = LeaveAmountBox(text);
    check((left.outcome == AmountBoxLeft::Outcome::Accepted) == AmountBoxProblem(text).isEmpty());
    if (left.outcome != AmountBoxLeft::Outcome::Accepted) {
        // No amount: no mirror keeps one.
        check(left.capitalAmount.isEmpty() && left.amountFigures.isEmpty() &&
              left.stubAmount == StubAmountText(QString()));
        for (const QString &cell : left.digitCells)
            check(cell.isEmpty());
        return 0;
    }
    static const QRegularExpression normal(QStringLiteral("^[0-9]{1,9}\\.[0-9]{2}$"));
    check(left.boxText && normal.match(*left.boxText).hasMatch());
    check(FormatAmountText(*left.boxText) == *left.boxText);
    check(!left.capitalAmount.isEmpty() && onlyCapitals(left.capitalAmount));
    QString digits = *left.boxText;
    digits.remove(u'.');
    check(left.amountFigures == digits);
    for (int i = 0; i < DigitCellCount; ++i) {
        const QString expected = i < digits.size()    ? QString(digits[digits.size() - 1 - i])
                                 : i == digits.size() ? QStringLiteral("￥")
                                                      : QString();
        check(left.digitCells[i] == expected);
    }
    return 0;
}
