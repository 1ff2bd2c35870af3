/*
 * Turns the amount box's text into a parsed reading, a normalised amount with its message for the
 * user, and a whole number of fen. ReadAmount only parses. NormaliseAmount builds on it and
 * refuses zero and any amount past nine integer digits. AmountTextToFen uses ReadAmount alone, so
 * it accepts zero and up to fifteen integer digits. ChequeAmount runs NormaliseAmount once and
 * converts to fen only when there is no problem.
 */
#include "cheque/ChequeAmount.h"

#include "capital/CapitalAmount.h"
#include "text/FullWidth.h"

#include <QRegularExpression>

namespace vozaroz {

AmountReading ReadAmount(const QString &boxText)
{
    const QString text = FoldFullWidth(boxText).trimmed();
    // A blank box gives the default reading, Kind::Empty.
    if (text.isEmpty())
        return {};
    static const QRegularExpression amount(QStringLiteral("^(?:¥|￥|RMB)? *"
                                                          "(?<integer>[0-9]{1,3}(?:[,，][0-9]{3})+|[0-9]+)?"
                                                          "(?:[.。](?<decimals>[0-9]{0,2}))?"
                                                          " *元?$"));
    const QRegularExpressionMatch match = amount.match(text);
    const QString integer = match.captured(u"integer");
    const QString decimals = match.captured(u"decimals");
    // A bare "¥", "元" or "." matches the pattern with both parts empty, so it is Invalid. "12."
    // keeps the integer 12 and has no decimals.
    if (!match.hasMatch() || (integer.isEmpty() && decimals.isEmpty()))
        return {AmountReading::Kind::Invalid, {}};
    static const QRegularExpression separators(QStringLiteral("[,，]"));
    // ".5" has no integer part and becomes "0.5". "1,234" loses its separators and becomes "1234".
    QString number = integer.isEmpty() ? QStringLiteral("0") : QString(integer).remove(separators);
    if (!decimals.isEmpty())
        number += u'.' + decimals;
    return {AmountReading::Kind::Number, number};
}

NormalisedAmount NormaliseAmount(const QString &boxText)
{
    using Problem = NormalisedAmount::Problem;
    const QString noAmount = QStringLiteral("金额框中没有金额，未打印。请输入大于零的金额。");
    const AmountReading reading = ReadAmount(boxText);
    if (reading.kind == AmountReading::Kind::Empty)
        return {Problem::NoAmount, {}, noAmount};
    if (reading.kind == AmountReading::Kind::Invalid)
        return {Problem::Invalid, {}, QStringLiteral("金额无效：") + boxText};

    const QString amount = FormatAmountText(reading.number);
    if (amount == QStringLiteral("0") || amount == QStringLiteral("0.00"))
        return {Problem::NoAmount, QStringLiteral("0.00"), noAmount};
    static const QRegularExpression withinGrid(QStringLiteral("^[0-9]{1,9}\\.[0-9]{2}$"));
    // An amount with ten or more integer digits, such as 1234567890, fails this pattern.
    if (!withinGrid.match(amount).hasMatch())
        return {Problem::TooLarge, {}, QStringLiteral("金额太大：最多九位整数（999999999.99）。")};
    return {Problem::None, amount, {}};
}

QString AmountBoxProblem(const QString &boxText)
{
    return NormaliseAmount(boxText).message;
}

std::optional<qint64> AmountTextToFen(const QString &text)
{
    const AmountReading reading = ReadAmount(text);
    if (reading.kind != AmountReading::Kind::Number)
        return std::nullopt;
    const qsizetype point = reading.number.indexOf(u'.');
    const QString whole = point < 0 ? reading.number : reading.number.left(point);
    const QString fraction = point < 0 ? QString() : reading.number.mid(point + 1);
    // Fifteen digits plus two decimals make seventeen digits, fewer than a qint64 holds, so the
    // loop below cannot overflow.
    if (whole.size() > 15)
        return std::nullopt;
    qint64 fen = 0;
    // The fraction has at most two digits and is padded to two: "1,234.5" gives 1234 and 50, read
    // as 123450.
    for (const QChar c : whole + fraction.leftJustified(2, u'0'))
        fen = fen * 10 + (c.unicode() - u'0');
    return fen;
}

QString FenToText(qint64 fen)
{
    const QString sign = fen < 0 ? QStringLiteral("-") : QString();
    // Unsigned: the magnitude of the lowest qint64 has no qint64.
    const quint64 magnitude = fen < 0 ? 0 - static_cast<quint64>(fen) : static_cast<quint64>(fen);
    // -5 gives the magnitude 5 and so "-0.05".
    return sign + QString::number(magnitude / 100) + u'.' +
           QStringLiteral("%1").arg(magnitude % 100, 2, 10, QChar(u'0'));
}

ChequeAmount::ChequeAmount(const QString &boxText) : m_text(boxText), m_reading(NormaliseAmount(boxText))
{
    // m_fen stays nullopt for a zero, invalid or too large amount; a normalised "1234.50" gives
    // 123450.
    if (m_reading.problem == NormalisedAmount::Problem::None)
        m_fen = AmountTextToFen(m_reading.amount);
}

} // namespace vozaroz
