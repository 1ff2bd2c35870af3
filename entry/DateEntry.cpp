/*
 * Applies the issue-date rules to the typed box texts. LeaveDateBox recomputes the capital part of
 * the one box just left and always rebuilds the stub line. CheckIssueDate checks all three boxes
 * and their mirrors again before printing. StartupDateFor fills the boxes and mirrors from a given
 * date. Numbers are judged after FoldFullWidth, while the stub line keeps the raw text.
 */
#include "entry/DateEntry.h"

#include "capital/CapitalDate.h"
#include "text/FullWidth.h"
#include "text/NumericText.h"

#include <QRegularExpression>
#include <cmath>

namespace vozaroz {

DateBoxLeft LeaveDateBox(DateBox box, const QString &yearTyped, const QString &monthTyped,
                         const QString &dayTyped, CapitalForm form)
{
    // Full-width digits read as ASCII ones; the stub line still shows the texts as typed.
    const QString year = FoldFullWidth(yearTyped);
    const QString month = FoldFullWidth(monthTyped);
    const QString day = FoldFullWidth(dayTyped);
    DateBoxLeft result;
    switch (box) {
    case DateBox::Year:
        // A value of 0 holds the focus and leaves capitalYear nullopt, so Labyear keeps its old
        // text.
        if (NumericValue(year) == 0)
            result.holdFocus = true;
        else
            result.capitalYear = YearToCapital(year);
        break;
    case DateBox::Month: {
        const double value = NumericValue(month);
        if (value < 1 || value > 12)
            result.holdFocus = true;
        else
            result.capitalMonth = MonthToCapital(DecimalText(value), form);
        break;
    }
    case DateBox::Day: {
        const double value = NumericValue(day);
        if (value < 1 || value > 31)
            result.capitalDay = QString();
        else
            result.capitalDay = DayToCapital(DecimalText(value), form);
        break;
    }
    }
    result.stubDate = StubDateText(yearTyped, monthTyped, dayTyped);
    return result;
}

namespace {

// A whole number from..to filling the box (blanks around allowed), after folding.
std::optional<int> wholeNumberIn(const QString &typed, int from, int to)
{
    // StrictNumber must read the whole text, and the floor test refuses fractions: 1.5 fails as a
    // month, and so does 13.
    const std::optional<double> value = StrictNumber(FoldFullWidth(typed));
    if (!value || *value != std::floor(*value) || *value < from || *value > to)
        return std::nullopt;
    return static_cast<int>(*value);
}

IssueDateProblem problem(DateBox box, const QString &message)
{
    return {box, message};
}

} // namespace

std::optional<IssueDateProblem> CheckIssueDate(const IssueDateShown &date)
{
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    const QString yearText = FoldFullWidth(date.year);
    // The text must be four ASCII digits after folding; 0000 parses to 0 and is refused.
    if (!fourDigits.match(yearText).hasMatch() || yearText.toInt() == 0)
        return problem(DateBox::Year, QStringLiteral("出票日期的年无效：") + date.year);
    const std::optional<int> month = wholeNumberIn(date.month, 1, 12);
    if (!month)
        return problem(DateBox::Month, QStringLiteral("出票日期的月无效：") + date.month);
    const std::optional<int> day = wholeNumberIn(date.day, 1, 31);
    if (!day)
        return problem(DateBox::Day, QStringLiteral("出票日期的日无效：") + date.day);
    const int year = yearText.toInt();
    // The ranges alone let 31 April through; QDate refuses it, and the message gives the month's
    // real length, as in 2026年4月只有30天.
    if (!QDate(year, *month, *day).isValid()) {
        return problem(DateBox::Day, QStringLiteral("出票日期的日无效：%1（%2年%3月只有%4天）")
                                         .arg(date.day)
                                         .arg(year)
                                         .arg(*month)
                                         .arg(QDate(year, *month, 1).daysInMonth()));
    }

    // The capital date and the stub must show this date; they change only when a box is left.
    if (date.capitalYear != YearToCapital(yearText))
        return problem(DateBox::Year, QStringLiteral("大写出票日期的年与年份不一致：") + date.capitalYear);
    // The parsed month is converted here, not the typed text, so a typed 09 must match the capital
    // of 9, as LeaveDateBox writes it.
    if (date.capitalMonth != MonthToCapital(QString::number(*month), date.form))
        return problem(DateBox::Month, QStringLiteral("大写出票日期的月与月份不一致：") + date.capitalMonth);
    if (date.capitalDay != DayToCapital(QString::number(*day), date.form))
        return problem(DateBox::Day, QStringLiteral("大写出票日期的日与日期不一致：") + date.capitalDay);
    // The stub is compared with the typed texts, not the parsed numbers, because StubDateText
    // builds it from them; a mismatch sends the focus to the year box.
    if (date.stubDate != StubDateText(date.year, date.month, date.day))
        return problem(DateBox::Year, QStringLiteral("存根的出票日期与出票日期不一致：") + date.stubDate);
    return std::nullopt;
}

QString StubDateText(const QString &year, const QString &month, const QString &day)
{
    return QStringLiteral("出票日期：") + year + QStringLiteral("年") + month + QStringLiteral("月") + day +
           QStringLiteral("日");
}

CapitalDateShown CapitalDateOf(const QString &year, const QString &month, const QString &day,
                               CapitalForm form)
{
    return {YearToCapital(year), MonthToCapital(DecimalText(NumericValue(month)), form),
            DayToCapital(DecimalText(NumericValue(day)), form)};
}

StartupDate StartupDateFor(const QDate &today, CapitalForm form)
{
    StartupDate date;
    // Padding to four digits lets a year below 1000 pass CheckIssueDate's four-digit test: year
    // 987 becomes 0987.
    date.yearText = QStringLiteral("%1").arg(today.year(), 4, 10, QLatin1Char('0'));
    date.monthText = QString::number(today.month());
    date.dayText = QString::number(today.day());
    date.capital = CapitalDateOf(date.yearText, date.monthText, date.dayText, form);
    date.stubDate = StubDateText(date.yearText, date.monthText, date.dayText);
    return date;
}

} // namespace vozaroz
