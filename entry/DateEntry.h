#pragma once

#include "capital/CapitalForm.h"

#include <QDate>
#include <QString>
#include <optional>

namespace vozaroz {

// The issue-date boxes Text1(0..2) and their mirrors in the cheque drawing: the capital date of
// the body (Labyear, Labmonth, Labday) and the stub's date line (Labdate2). The window reads the
// three box texts, calls one of these rules and writes back what they return.

enum class DateBox
{
    Year = 0,
    Month = 1,
    Day = 2
};

// What leaving one date box changes. A label that is nullopt keeps its text.
struct DateBoxLeft
{
    std::optional<QString> capitalYear;
    std::optional<QString> capitalMonth;
    std::optional<QString> capitalDay;
    bool holdFocus = false; // the box that was left takes the focus back
    QString stubDate;       // always rewritten
};

// Only the box that was left is checked, so an invalid year and an invalid month never pass
// the focus back and forth between them.
// - Year: a leading number of 0 (0, empty, text beginning with a letter) holds the focus and
//   keeps Labyear; otherwise Labyear = YearToCapital of the year as typed ("" unless it has
//   four characters).
// - Month: a numeric value outside 1..12 holds the focus and keeps Labmonth; otherwise Labmonth
//   = MonthToCapital of the value's decimal text (09 reads as 9; 1.5 gives "").
// - Day: a numeric value outside 1..31 empties Labday without holding the focus; otherwise
//   Labday = DayToCapital of the value's decimal text.
// Full-width digits, full stop and spaces are read as ASCII ones (FoldFullWidth): ２０２６ is a
// year. Labdate2 shows the three texts exactly as typed. The month and the day are written in
// `form`.
DateBoxLeft LeaveDateBox(DateBox box, const QString &year, const QString &month, const QString &day,
                         CapitalForm form = CapitalForm::Customary);

// The issue date as the window shows it when a cheque is about to print: the three boxes as
// typed, the body's capital date and the stub's date line.
struct IssueDateShown
{
    QString year;
    QString month;
    QString day;
    QString capitalYear;
    QString capitalMonth;
    QString capitalDay;
    QString stubDate;
    CapitalForm form = CapitalForm::Customary; // the capital forms in force
};

// What keeps a cheque with this date from printing: the date box to correct and the message.
struct IssueDateProblem
{
    DateBox box = DateBox::Year;
    QString message;
};

// The date guard of printing; nullopt when the date may print. The year must be four digits (not
// 0000), the month a whole number 1..12 and the day a whole number 1..31 (the whole box text,
// blanks around allowed, full-width digits folded), together a real calendar date; Labyear,
// Labmonth and Labday must be the capital conversions of the three boxes in date.form, and Labdate2 the stub
// line of the three texts. The message names the part that is wrong: "出票日期的日无效：32".
std::optional<IssueDateProblem> CheckIssueDate(const IssueDateShown &date);

// "出票日期：" + year + "年" + month + "月" + day + "日", the texts as they stand.
QString StubDateText(const QString &year, const QString &month, const QString &day);

// The body's capital date (Labyear, Labmonth, Labday) of three box texts, as start-up and a change
// of the capital forms write it: the year as typed, the month and the day by the decimal text of
// their numeric value, in `form`.
struct CapitalDateShown
{
    QString capitalYear;
    QString capitalMonth;
    QString capitalDay;
};
CapitalDateShown CapitalDateOf(const QString &year, const QString &month, const QString &day,
                               CapitalForm form = CapitalForm::Customary);

// The date boxes and their mirrors at start-up.
struct StartupDate
{
    QString yearText;  // four digits
    QString monthText; // no leading zero: 5, not 05
    QString dayText;
    CapitalDateShown capital;
    QString stubDate;
};

// The boxes filled with today's date and every mirror set from them: 5 December 2026 gives
// 2026, 12, 5, 贰零贰陆, 壹拾贰, 零伍 and 出票日期：2026年12月5日.
StartupDate StartupDateFor(const QDate &today, CapitalForm form = CapitalForm::Customary);

} // namespace vozaroz
