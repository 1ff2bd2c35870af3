#include "entry/DateEntry.h"

#include "capital/CapitalDate.h"
#include "config/NumericText.h"
#include "entry/FullWidth.h"

namespace vozaroz {

DateBoxLeft LeaveDateBox(DateBox box, const QString &yearTyped, const QString &monthTyped,
                         const QString &dayTyped)
{
    // Full-width digits read as ASCII ones; the stub line still shows the texts as typed.
    const QString year = FoldFullWidth(yearTyped);
    const QString month = FoldFullWidth(monthTyped);
    const QString day = FoldFullWidth(dayTyped);
    DateBoxLeft result;
    switch (box) {
    case DateBox::Year:
        if (NumericValue(year) == 0)
            result.holdFocus = true;
        else
            result.labYear = YearToCapital(year);
        break;
    case DateBox::Month: {
        const double value = NumericValue(month);
        if (value < 1 || value > 12)
            result.holdFocus = true;
        else
            result.labMonth = MonthToCapital(DecimalText(value));
        break;
    }
    case DateBox::Day: {
        const double value = NumericValue(day);
        if (value < 1 || value > 31)
            result.labDay = QString();
        else
            result.labDay = DayToCapital(DecimalText(value));
        break;
    }
    }
    result.labDate2 = StubDateText(yearTyped, monthTyped, dayTyped);
    return result;
}

QString StubDateText(const QString &year, const QString &month, const QString &day)
{
    return QStringLiteral("出票日期：") + year + QStringLiteral("年") + month + QStringLiteral("月") + day +
           QStringLiteral("日");
}

StartupDate StartupDateFor(const QDate &today)
{
    StartupDate date;
    date.yearText = QStringLiteral("%1").arg(today.year(), 4, 10, QLatin1Char('0'));
    date.monthText = QString::number(today.month());
    date.dayText = QString::number(today.day());
    date.labYear = YearToCapital(date.yearText);
    date.labMonth = MonthToCapital(DecimalText(NumericValue(date.monthText)));
    date.labDay = DayToCapital(DecimalText(NumericValue(date.dayText)));
    date.labDate2 = StubDateText(date.yearText, date.monthText, date.dayText);
    return date;
}

} // namespace vozaroz
