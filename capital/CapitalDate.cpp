/*
 * Turns the text parts of an issue date into capital numerals. Years go digit by digit through
 * DigitToCapital. Months and days are matched exactly against the tables, where entry i holds the
 * value i + 1. inForm then adds the standard form's leading 零 to round tens.
 */
#include "capital/CapitalDate.h"

#include "text/NumericText.h"

#include <QStringList>

namespace vozaroz {

namespace {

// Entry i is the text of the value i + 1.
const QStringList &monthTable()
{
    // Twelve entries, so only "1".."12" find one.
    static const QStringList table = {
        QStringLiteral("零壹"), QStringLiteral("零贰"), QStringLiteral("零叁"),   QStringLiteral("零肆"),
        QStringLiteral("零伍"), QStringLiteral("零陆"), QStringLiteral("零柒"),   QStringLiteral("零捌"),
        QStringLiteral("零玖"), QStringLiteral("壹拾"), QStringLiteral("壹拾壹"), QStringLiteral("壹拾贰"),
    };
    return table;
}

const QStringList &dayTable()
{
    // Thirty-one entries, so only "1".."31" find one.
    static const QStringList table = {
        QStringLiteral("零壹"),   QStringLiteral("零贰"),   QStringLiteral("零叁"),
        QStringLiteral("零肆"),   QStringLiteral("零伍"),   QStringLiteral("零陆"),
        QStringLiteral("零柒"),   QStringLiteral("零捌"),   QStringLiteral("零玖"),
        QStringLiteral("壹拾"),   QStringLiteral("壹拾壹"), QStringLiteral("壹拾贰"),
        QStringLiteral("壹拾叁"), QStringLiteral("壹拾肆"), QStringLiteral("壹拾伍"),
        QStringLiteral("壹拾陆"), QStringLiteral("壹拾柒"), QStringLiteral("壹拾捌"),
        QStringLiteral("壹拾玖"), QStringLiteral("贰拾"),   QStringLiteral("贰拾壹"),
        QStringLiteral("贰拾贰"), QStringLiteral("贰拾叁"), QStringLiteral("贰拾肆"),
        QStringLiteral("贰拾伍"), QStringLiteral("贰拾陆"), QStringLiteral("贰拾柒"),
        QStringLiteral("贰拾捌"), QStringLiteral("贰拾玖"), QStringLiteral("叁拾"),
        QStringLiteral("叁拾壹"),
    };
    return table;
}

// The entry of the first of the texts "1", "2", … that equals text exactly, or "".
QString lookUp(const QStringList &table, const QString &text)
{
    // Comparing with QString::number(i + 1) means leading zeros, blanks and signs never match; the
    // scan covers at most 31 entries.
    for (qsizetype i = 0; i < table.size(); ++i) {
        if (text == QString::number(i + 1))
            return table.at(i);
    }
    return QString();
}

// The standard form puts "零" before a round ten (壹拾, 贰拾, 叁拾), so that nothing can be
// written in front of it.
QString inForm(const QString &capital, CapitalForm form)
{
    // Only 壹拾, 贰拾 and 叁拾 are two characters ending in 拾; 壹拾壹 has three characters and is left as
    // it is.
    const bool roundTen = capital.size() == 2 && capital.endsWith(u'拾');
    return form == CapitalForm::Standard && roundTen ? u'零' + capital : capital;
}

} // namespace

QString DigitToCapital(const QString &c)
{
    static const QStringList capitals = {
        QStringLiteral("零"), QStringLiteral("壹"), QStringLiteral("贰"), QStringLiteral("叁"),
        QStringLiteral("肆"), QStringLiteral("伍"), QStringLiteral("陆"), QStringLiteral("柒"),
        QStringLiteral("捌"), QStringLiteral("玖"),
    };
    // Only the leading number counts: "7x" reads 7 and gives 柒, while 12 or 2.5 match no index and
    // give "-".
    const double value = NumericValue(c);
    for (qsizetype g = 0; g < capitals.size(); ++g) {
        if (value == double(g))
            return capitals.at(g);
    }
    return QStringLiteral("-");
}

QString YearToCapital(const QString &year)
{
    // A year whose leading number is zero is refused even with four characters, so "0000" and
    // "a026" give "".
    if (NumericValue(year) == 0 || year.size() != 4)
        return QString();
    QString result;
    for (QChar c : year)
        result += DigitToCapital(QString(c));
    return result;
}

QString MonthToCapital(const QString &month, CapitalForm form)
{
    return inForm(lookUp(monthTable(), month), form);
}

QString DayToCapital(const QString &day, CapitalForm form)
{
    return inForm(lookUp(dayTable(), day), form);
}

} // namespace vozaroz
