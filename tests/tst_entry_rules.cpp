/*
 * Table-driven checks of the entry rules as plain functions, with no window: leaving the date and
 * amount boxes, the start-up date, the print-time date guard, amount reading, full-width folding,
 * the payee dictionary's stored format and offer rules, purpose codes and offset nudging, fixed
 * label texts and the selection on focus. Each _data slot builds rows and its test calls one
 * function per row. Results that are optional are turned into text by `shown`, so a kept label
 * ("<unchanged>") and a cleared one ("") are told apart. Amount digit cells are written from cell
 * 0 upwards through `cells`, which pads to DigitCellCount.
 */
#include "entry/AmountEntry.h"
#include "entry/DateEntry.h"
#include "entry/EntryHighlight.h"
#include "entry/PayeeDictionary.h"
#include "entry/PurposeEntry.h"
#include "text/FullWidth.h"

#include <QtTest>

using namespace vozaroz;

// These declarations are what allow enums and the DateBox type to be used as QTest table columns
// and in QTEST.
Q_DECLARE_METATYPE(vozaroz::DateBox)
Q_DECLARE_METATYPE(vozaroz::AmountBoxLeft::Outcome)
Q_DECLARE_METATYPE(vozaroz::AmountReading::Kind)
Q_DECLARE_METATYPE(vozaroz::PayeeDictionary::Offer)
Q_DECLARE_METATYPE(vozaroz::PurposeCommand::Kind)
Q_DECLARE_METATYPE(vozaroz::PurposeCommand::OffsetBox)

namespace {

// In the tables a label or box that keeps its text is written as this marker.
const QString Unchanged = QStringLiteral("<unchanged>");

// An empty optional means the function leaves that label or box alone. It maps to the marker,
// while an empty string stays empty, so the two cases compare differently.
QString shown(const std::optional<QString> &text)
{
    return text ? *text : Unchanged;
}

QStringList cellsOf(const std::array<QString, DigitCellCount> &cells)
{
    return QStringList(cells.begin(), cells.end());
}

// Eleven grid cells from cell 0 upwards; the cells not given are empty.
QStringList cells(QStringList given)
{
    // Pads with empty cells up to DigitCellCount. For example, {"5", "0", "0", "￥"} becomes those
    // four cells followed by seven empty ones.
    while (given.size() < DigitCellCount)
        given.append(QString());
    return given;
}

} // namespace

class TestEntryRules final : public QObject
{
    Q_OBJECT

private slots:
    void leaveDateBox_data();
    void leaveDateBox();
    void startupDate_data();
    void startupDate();

    void checkIssueDate_data();
    void checkIssueDate();
    void issueDateLabelsMustAgree();
    void dateInTheFormInForce_data();
    void dateInTheFormInForce();

    void leaveAmountBox_data();
    void leaveAmountBox();
    void leavingTheAmountBoxAgainChangesNothing_data();
    void leavingTheAmountBoxAgainChangesNothing();
    void readAmount_data();
    void readAmount();
    void amountProblems_data();
    void amountProblems();
    void fullWidthFolding();

    void parsePayees_data();
    void parsePayees();
    void composePayees_data();
    void composePayees();
    void offerPayee_data();
    void offerPayee();
    void confirmingAnswer_data();
    void confirmingAnswer();

    void classifyPurpose_data();
    void classifyPurpose();
    void nudgeOffset_data();
    void nudgeOffset();
    void fixedTexts();

    void selectionOnFocus_data();
    void selectionOnFocus();
};

void TestEntryRules::dateInTheFormInForce_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("customaryMonth");
    QTest::addColumn<QString>("customaryDay");
    QTest::addColumn<QString>("standardMonth");
    QTest::addColumn<QString>("standardDay");
    // The two forms differ only for a month of 10 and for days 10, 20 and 30, where the standard
    // form puts 零 in front (壹拾 becomes 零壹拾). Months 11 and 12 and day 19 read the same in both, as
    // do months and days below 10, which already carry 零.
    QTest::newRow("10 October") << "10"
                                << "10"
                                << "壹拾"
                                << "壹拾"
                                << "零壹拾"
                                << "零壹拾";
    QTest::newRow("20 November") << "11"
                                 << "20"
                                 << "壹拾壹"
                                 << "贰拾"
                                 << "壹拾壹"
                                 << "零贰拾";
    QTest::newRow("30 December") << "12"
                                 << "30"
                                 << "壹拾贰"
                                 << "叁拾"
                                 << "壹拾贰"
                                 << "零叁拾";
    QTest::newRow("9 May, alike") << "5"
                                  << "9"
                                  << "零伍"
                                  << "零玖"
                                  << "零伍"
                                  << "零玖";
    QTest::newRow("19 October") << "10"
                                << "19"
                                << "壹拾"
                                << "壹拾玖"
                                << "零壹拾"
                                << "壹拾玖";
}

void TestEntryRules::dateInTheFormInForce()
{
    QFETCH(QString, month);
    QFETCH(QString, day);
    QFETCH(QString, customaryMonth);
    QFETCH(QString, customaryDay);
    QFETCH(QString, standardMonth);
    QFETCH(QString, standardDay);
    const QString year = QStringLiteral("2026");
    // Leaving the boxes writes the form in force.
    QCOMPARE(*LeaveDateBox(DateBox::Month, year, month, day).capitalMonth, customaryMonth);
    QCOMPARE(*LeaveDateBox(DateBox::Month, year, month, day, CapitalForm::Standard).capitalMonth,
             standardMonth);
    QCOMPARE(*LeaveDateBox(DateBox::Day, year, month, day).capitalDay, customaryDay);
    QCOMPARE(*LeaveDateBox(DateBox::Day, year, month, day, CapitalForm::Standard).capitalDay, standardDay);

    // The date guard accepts the labels of the form in force only.
    IssueDateShown date{
        year, month, day, "贰零贰陆", customaryMonth, customaryDay, StubDateText(year, month, day)};
    QVERIFY(!CheckIssueDate(date));
    date.form = CapitalForm::Standard;
    // Labels written in the other form fail the guard only where the two forms differ. In the "9
    // May, alike" row they pass either way.
    QCOMPARE(CheckIssueDate(date).has_value(),
             customaryMonth != standardMonth || customaryDay != standardDay);
    date.capitalMonth = standardMonth;
    date.capitalDay = standardDay;
    QVERIFY(!CheckIssueDate(date));
    date.form = CapitalForm::Customary;
    QCOMPARE(CheckIssueDate(date).has_value(),
             customaryMonth != standardMonth || customaryDay != standardDay);
}

// clang-format off
void TestEntryRules::leaveDateBox_data()
{
    // Only the label of the box that was left changes; the other two show the marker. The stub
    // date is rebuilt every time from the three typed texts as they stand, including blanks and a
    // leading 0.
    QTest::addColumn<DateBox>("box");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("capitalYear");
    QTest::addColumn<QString>("capitalMonth");
    QTest::addColumn<QString>("capitalDay");
    QTest::addColumn<bool>("holdFocus");
    QTest::addColumn<QString>("stubDate");

    const QString u = Unchanged;
    QTest::newRow("year 2026")
        << DateBox::Year << "2026" << "5" << "9" << "贰零贰陆" << u << u << false << "出票日期：2026年5月9日";
    // The letter's place comes out as 零 in the capital year, and the focus still moves on.
    QTest::newRow("year with a letter inside")
        << DateBox::Year << "20a6" << "5" << "9" << "贰零零陆" << u << u << false << "出票日期：20a6年5月9日";
    // A two-digit year neither holds the focus nor gets a capital: the label is emptied.
    QTest::newRow("year 26 passes but has no capital")
        << DateBox::Year << "26" << "5" << "9" << "" << u << u << false << "出票日期：26年5月9日";
    // A year of 0, an empty year or one beginning with a letter holds the focus and leaves the
    // label unchanged.
    QTest::newRow("year 0 holds the focus")
        << DateBox::Year << "0" << "5" << "9" << u << u << u << true << "出票日期：0年5月9日";
    QTest::newRow("year empty holds the focus")
        << DateBox::Year << "" << "5" << "9" << u << u << u << true << "出票日期：年5月9日";
    QTest::newRow("year beginning with a letter holds the focus")
        << DateBox::Year << "a026" << "5" << "9" << u << u << u << true << "出票日期：a026年5月9日";

    QTest::newRow("month 9")
        << DateBox::Month << "2026" << "9" << "1" << u << "零玖" << u << false << "出票日期：2026年9月1日";
    QTest::newRow("month 09 as its value, typed text in the stub")
        << DateBox::Month << "2026" << "09" << "1" << u << "零玖" << u << false << "出票日期：2026年09月1日";
    QTest::newRow("month 12")
        << DateBox::Month << "2026" << "12" << "1" << u << "壹拾贰" << u << false << "出票日期：2026年12月1日";
    QTest::newRow("month with blanks")
        << DateBox::Month << "2026" << " 5" << "1" << u << "零伍" << u << false << "出票日期：2026年 5月1日";
    // 1.5 is let through with an empty capital. Only 0, 13 and an empty month hold the focus.
    QTest::newRow("month 1.5 passes, no capital")
        << DateBox::Month << "2026" << "1.5" << "1" << u << "" << u << false << "出票日期：2026年1.5月1日";
    QTest::newRow("month 0 holds the focus")
        << DateBox::Month << "2026" << "0" << "1" << u << u << u << true << "出票日期：2026年0月1日";
    QTest::newRow("month 13 holds the focus")
        << DateBox::Month << "2026" << "13" << "1" << u << u << u << true << "出票日期：2026年13月1日";
    QTest::newRow("month empty holds the focus")
        << DateBox::Month << "2026" << "" << "1" << u << u << u << true << "出票日期：2026年月1日";

    QTest::newRow("day 30")
        << DateBox::Day << "2026" << "5" << "30" << u << u << "叁拾" << false << "出票日期：2026年5月30日";
    QTest::newRow("day 10")
        << DateBox::Day << "2026" << "5" << "10" << u << u << "壹拾" << false << "出票日期：2026年5月10日";
    QTest::newRow("day 31")
        << DateBox::Day << "2026" << "5" << "31" << u << u << "叁拾壹" << false << "出票日期：2026年5月31日";
    QTest::newRow("day 05 as its value")
        << DateBox::Day << "2026" << "5" << "05" << u << u << "零伍" << false << "出票日期：2026年5月05日";
    // An invalid day never holds the focus; it only empties the capital day.
    QTest::newRow("day 32 empties the label, focus moves on")
        << DateBox::Day << "2026" << "5" << "32" << u << u << "" << false << "出票日期：2026年5月32日";
    QTest::newRow("day empty empties the label")
        << DateBox::Day << "2026" << "5" << "" << u << u << "" << false << "出票日期：2026年5月日";
    QTest::newRow("day 0 empties the label")
        << DateBox::Day << "2026" << "5" << "0" << u << u << "" << false << "出票日期：2026年5月0日";

    // Only the box that was left is checked: no focus ping-pong between two invalid boxes.
    QTest::newRow("leaving the day with an invalid month")
        << DateBox::Day << "2026" << "13" << "9" << u << u << "零玖" << false << "出票日期：2026年13月9日";
    QTest::newRow("leaving the year with an invalid month")
        << DateBox::Year << "2026" << "0" << "9" << "贰零贰陆" << u << u << false << "出票日期：2026年0月9日";
    QTest::newRow("leaving the month with an invalid year")
        << DateBox::Month << "0" << "5" << "9" << u << "零伍" << u << false << "出票日期：0年5月9日";
}
// clang-format on

void TestEntryRules::leaveDateBox()
{
    QFETCH(DateBox, box);
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, day);
    // Each row is left in the default customary form.
    const DateBoxLeft result = LeaveDateBox(box, year, month, day);
    QTEST(shown(result.capitalYear), "capitalYear");
    QTEST(shown(result.capitalMonth), "capitalMonth");
    QTEST(shown(result.capitalDay), "capitalDay");
    QTEST(result.holdFocus, "holdFocus");
    QTEST(result.stubDate, "stubDate");
}

// clang-format off
void TestEntryRules::startupDate_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("capitals");
    QTest::addColumn<QString>("stubDate");
    // The box texts carry no leading zero, while the capitals always have two places for month and
    // day (5 becomes 零伍). The form only changes 10, 20 and 30.
    QTest::newRow("5 December 2026")
        << QDate(2026, 12, 5) << false << QStringList{"2026", "12", "5"} << QStringList{"贰零贰陆", "壹拾贰", "零伍"}
        << "出票日期：2026年12月5日";
    QTest::newRow("31 January 2030")
        << QDate(2030, 1, 31) << false << QStringList{"2030", "1", "31"} << QStringList{"贰零叁零", "零壹", "叁拾壹"}
        << "出票日期：2030年1月31日";
    QTest::newRow("20 October 2029")
        << QDate(2029, 10, 20) << false << QStringList{"2029", "10", "20"} << QStringList{"贰零贰玖", "壹拾", "贰拾"}
        << "出票日期：2029年10月20日";
    QTest::newRow("20 October 2029, standard form")
        << QDate(2029, 10, 20) << true << QStringList{"2029", "10", "20"} << QStringList{"贰零贰玖", "零壹拾", "零贰拾"}
        << "出票日期：2029年10月20日";
}
// clang-format on

void TestEntryRules::startupDate()
{
    QFETCH(QDate, today);
    QFETCH(bool, standard);
    const StartupDate date = StartupDateFor(today, standard ? CapitalForm::Standard : CapitalForm::Customary);
    QTEST((QStringList{date.yearText, date.monthText, date.dayText}), "boxes");
    QTEST((QStringList{date.capital.capitalYear, date.capital.capitalMonth, date.capital.capitalDay}),
          "capitals");
    QTEST(date.stubDate, "stubDate");
}

// clang-format off
void TestEntryRules::checkIssueDate_data()
{
    // Year, month, day as typed; the labels are what leaving the boxes put there unless the row
    // says otherwise. box -1: the date prints.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("message");

    QTest::newRow("2026/5/9") << QStringList{"2026", "5", "9"} << -1 << "";
    QTest::newRow("month 05") << QStringList{"2026", "05", "09"} << -1 << "";
    QTest::newRow("29 February of a leap year") << QStringList{"2028", "2", "29"} << -1 << "";
    QTest::newRow("full-width digits") << QStringList{"２０２６", "１２", "３１"} << -1 << "";
    QTest::newRow("blanks around the day") << QStringList{"2026", "5", " 9 "} << -1 << "";

    // A two-digit year passes the leave but is refused here, which is why the guard runs again
    // before printing.
    QTest::newRow("two-digit year") << QStringList{"26", "5", "9"} << 0 << "出票日期的年无效：26";
    QTest::newRow("year with a letter") << QStringList{"20a6", "5", "9"} << 0 << "出票日期的年无效：20a6";
    QTest::newRow("year 0000") << QStringList{"0000", "5", "9"} << 0 << "出票日期的年无效：0000";
    QTest::newRow("month 1.5") << QStringList{"2026", "1.5", "9"} << 1 << "出票日期的月无效：1.5";
    QTest::newRow("month 13") << QStringList{"2026", "13", "9"} << 1 << "出票日期的月无效：13";
    QTest::newRow("month with text") << QStringList{"2026", "5月", "9"} << 1 << "出票日期的月无效：5月";
    QTest::newRow("day 32") << QStringList{"2026", "5", "32"} << 2 << "出票日期的日无效：32";
    QTest::newRow("day empty") << QStringList{"2026", "5", ""} << 2 << "出票日期的日无效：";
    QTest::newRow("day 0") << QStringList{"2026", "5", "0"} << 2 << "出票日期的日无效：0";
    // For a day past the end of the month, the message names the month's length: April 2026 has 30
    // days, February has 28 in 2026 and 2027 and 29 in the leap year 2028.
    QTest::newRow("day 31 in a 30-day month")
        << QStringList{"2026", "4", "31"} << 2 << "出票日期的日无效：31（2026年4月只有30天）";
    QTest::newRow("30 February")
        << QStringList{"2026", "2", "30"} << 2 << "出票日期的日无效：30（2026年2月只有28天）";
    QTest::newRow("29 February of a common year")
        << QStringList{"2027", "2", "29"} << 2 << "出票日期的日无效：29（2027年2月只有28天）";
}
// clang-format on

void TestEntryRules::checkIssueDate()
{
    QFETCH(QStringList, typed);
    QFETCH(int, box);
    QFETCH(QString, message);

    // The labels start empty and are filled as a user would fill them, by leaving the year, month
    // and day boxes in turn. value_or keeps the previous label when a leave did not change it, and
    // the stub date is taken from the last leave.
    IssueDateShown date{typed[0], typed[1], typed[2], {}, {}, {}, {}};
    for (DateBox left : {DateBox::Year, DateBox::Month, DateBox::Day}) {
        const DateBoxLeft mirror = LeaveDateBox(left, date.year, date.month, date.day);
        date.capitalYear = mirror.capitalYear.value_or(date.capitalYear);
        date.capitalMonth = mirror.capitalMonth.value_or(date.capitalMonth);
        date.capitalDay = mirror.capitalDay.value_or(date.capitalDay);
        date.stubDate = mirror.stubDate;
    }
    const std::optional<IssueDateProblem> problem = CheckIssueDate(date);
    // A box of -1 means the date prints. Otherwise 0, 1 and 2 are the year, month and day boxes as
    // compared through int(problem->box).
    QCOMPARE(problem.has_value(), box >= 0);
    if (!problem)
        return;
    QCOMPARE(int(problem->box), box);
    QCOMPARE(problem->message, message);
}

void TestEntryRules::issueDateLabelsMustAgree()
{
    // Labels that no longer show the date of the boxes stop the print too.
    const IssueDateShown good{"2026", "5", "9", "贰零贰陆", "零伍", "零玖", "出票日期：2026年5月9日"};
    QVERIFY(!CheckIssueDate(good));

    IssueDateShown date = good;
    date.capitalYear = QStringLiteral("贰零贰伍");
    QCOMPARE(int(CheckIssueDate(date)->box), int(DateBox::Year));
    date = good;
    date.capitalMonth.clear();
    QCOMPARE(int(CheckIssueDate(date)->box), int(DateBox::Month));
    date = good;
    date.capitalDay = QStringLiteral("零捌");
    QCOMPARE(int(CheckIssueDate(date)->box), int(DateBox::Day));
    date = good;
    date.stubDate = QStringLiteral("出票日期：2026年5月8日");
    const std::optional<IssueDateProblem> stub = CheckIssueDate(date);
    QVERIFY(stub);
    // For a stub mismatch only the message is checked; the box it reports is not.
    QVERIFY(stub->message.startsWith(QStringLiteral("存根的出票日期")));
}

// clang-format off
void TestEntryRules::leaveAmountBox_data()
{
    using Outcome = AmountBoxLeft::Outcome;
    QTest::addColumn<QString>("text");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QString>("capitalAmount");
    QTest::addColumn<QString>("amountFigures");
    QTest::addColumn<QString>("stubAmount");
    QTest::addColumn<QStringList>("digitCells");

    const QString u = Unchanged;
    // The cells run from fen in cell 0 upwards, and ￥ goes into the cell just above the highest
    // digit. For 1234.5 the figures are 123450, the cells hold 0, 5, 4, 3, 2, 1, and ￥ sits in
    // cell 6.
    QTest::newRow("1234.5")
        << "1234.5" << Outcome::Accepted << "1234.50" << "壹仟贰佰叁拾肆元伍角" << "123450" << "金  额：1234.50"
        << cells({"0", "5", "4", "3", "2", "1", "￥"});
    QTest::newRow("100, ￥ under 千")
        << "100" << Outcome::Accepted << "100.00" << "壹佰元整" << "10000" << "金  额：100.00"
        << cells({"0", "0", "0", "0", "1", "￥"});
    // A yuan digit of 0 is kept, giving the figures 005 and leaving ￥ in cell 3. Only the
    // whole-yuan case gets 整 in the capitals.
    QTest::newRow("0.05 keeps its leading zero")
        << "0.05" << Outcome::Accepted << "0.05" << "伍分" << "005" << "金  额：0.05"
        << cells({"5", "0", "0", "￥"});
    // Nine integer digits plus two decimals fill all eleven cells, so no ￥ is written. Ten integer
    // digits are refused.
    QTest::newRow("nine integer digits fill every cell, no ￥")
        << "999999999.99" << Outcome::Accepted << "999999999.99" << "玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分" << "99999999999"
        << "金  额：999999999.99" << cells({"9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "9"});
    QTest::newRow("100000000")
        << "100000000" << Outcome::Accepted << "100000000.00" << "壹亿元整" << "10000000000"
        << "金  额：100000000.00" << cells({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1"});
    QTest::newRow("eight integer digits, ￥ under 亿")
        << "12345678.9" << Outcome::Accepted << "12345678.90" << "壹仟贰佰叁拾肆万伍仟陆佰柒拾捌元玖角" << "1234567890"
        << "金  额：12345678.90" << cells({"0", "9", "8", "7", "6", "5", "4", "3", "2", "1", "￥"});
    QTest::newRow("blanks around")
        << " 7 " << Outcome::Accepted << "7.00" << "柒元整" << "700" << "金  额：7.00"
        << cells({"0", "0", "7", "￥"});
    QTest::newRow("full-width digits")
        << "５００" << Outcome::Accepted << "500.00" << "伍佰元整" << "50000" << "金  额：500.00"
        << cells({"0", "0", "0", "0", "5", "￥"});
    QTest::newRow("ideographic full stop, ￥ and 元")
        << "￥1,234。5元" << Outcome::Accepted << "1234.50" << "壹仟贰佰叁拾肆元伍角" << "123450" << "金  额：1234.50"
        << cells({"0", "5", "4", "3", "2", "1", "￥"});

    // No amount: every mirror is cleared, the stub line down to its caption.
    const QString noStub = QStringLiteral("金  额：");
    // "0" is rewritten to "0.00" but treated as no amount, so every mirror is cleared. An empty or
    // blank-only box keeps its text.
    QTest::newRow("0") << "0" << Outcome::NoAmount << "0.00" << "" << "" << noStub << cells({});
    QTest::newRow("empty box") << "" << Outcome::NoAmount << u << "" << "" << noStub << cells({});
    QTest::newRow("full-width blanks only") << "\u3000 " << Outcome::NoAmount << u << "" << "" << noStub << cells({});

    // Refused: the box keeps the text, the mirrors are cleared and the user is told.
    QTest::newRow("letters") << "abc" << Outcome::Refused << u << "" << "" << noStub << cells({});
    QTest::newRow("12abc is not 12") << "12abc" << Outcome::Refused << u << "" << "" << noStub << cells({});
    QTest::newRow("negative") << "-5" << Outcome::Refused << u << "" << "" << noStub << cells({});
    QTest::newRow("ten integer digits")
        << "1000000000" << Outcome::Refused << u << "" << "" << noStub << cells({});
    QTest::newRow("a third decimal is not rounded")
        << "12.345" << Outcome::Refused << u << "" << "" << noStub << cells({});
    QTest::newRow("a third decimal is not rounded to 0.00")
        << "0.001" << Outcome::Refused << u << "" << "" << noStub << cells({});
    QTest::newRow("a blank among the digits is not joined")
        << "12 5" << Outcome::Refused << u << "" << "" << noStub << cells({});
    QTest::newRow("exponent form") << "1e400" << Outcome::Refused << u << "" << "" << noStub << cells({});
}
// clang-format on

void TestEntryRules::leaveAmountBox()
{
    QFETCH(QString, text);
    const AmountBoxLeft result = LeaveAmountBox(text);
    QTEST(result.outcome, "outcome");
    QTEST(shown(result.boxText), "boxText");
    QTEST(result.capitalAmount, "capitalAmount");
    QTEST(result.amountFigures, "amountFigures");
    QTEST(result.stubAmount, "stubAmount");
    QTEST(cellsOf(result.digitCells), "digitCells");
    // The focus is held exactly when the text is refused, and only a refused text carries a
    // message.
    QCOMPARE(result.holdFocus, result.outcome == AmountBoxLeft::Outcome::Refused);
    QCOMPARE(result.message.isEmpty(), result.outcome != AmountBoxLeft::Outcome::Refused);
}

// clang-format off
void TestEntryRules::leavingTheAmountBoxAgainChangesNothing_data()
{
    QTest::addColumn<QString>("text");
    // Each text is accepted and rewritten. Reading the rewritten text again must give the same
    // results, so leaving the box twice never changes the amount; for example, "１２。５" becomes
    // "12.50" and stays "12.50".
    for (const char *text : {"1234.5", "0.05", "12.3", "999999999.99", "1,234.5", "１２。５"})
        QTest::newRow(text) << QString::fromUtf8(text);
}
// clang-format on

void TestEntryRules::leavingTheAmountBoxAgainChangesNothing()
{
    QFETCH(QString, text);
    const AmountBoxLeft first = LeaveAmountBox(text);
    QCOMPARE(first.outcome, AmountBoxLeft::Outcome::Accepted);
    const AmountBoxLeft second = LeaveAmountBox(*first.boxText);
    QCOMPARE(second.outcome, AmountBoxLeft::Outcome::Accepted);
    QCOMPARE(second.boxText, first.boxText);
    QCOMPARE(second.capitalAmount, first.capitalAmount);
    QCOMPARE(second.amountFigures, first.amountFigures);
    QCOMPARE(second.stubAmount, first.stubAmount);
    QCOMPARE(cellsOf(second.digitCells), cellsOf(first.digitCells));
}

// clang-format off
void TestEntryRules::readAmount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("number"); // "" when the text is refused

    // Accepted are: one currency sign or "RMB" in front, 元 after, groups of three between commas
    // (half- or full-width), one kind of decimal mark, at most two decimals, and blanks only
    // around the number. The number is given back in ASCII.
    QTest::newRow("plain") << "1234.5" << "1234.5";
    QTest::newRow("grouping commas") << "1,234.50" << "1234.50";
    QTest::newRow("full-width grouping commas") << "1，234，567" << "1234567";
    QTest::newRow("ideographic full stop") << "1234。5" << "1234.5";
    QTest::newRow("full-width digits and full stop") << "１２３４．５" << "1234.5";
    QTest::newRow("￥ and 元") << "￥1,234.5元" << "1234.5";
    QTest::newRow("¥ with a blank") << "¥ 1234.5" << "1234.5";
    QTest::newRow("RMB") << "RMB1234.5" << "1234.5";
    QTest::newRow("blanks and 元 around") << "  500 元 " << "500";
    QTest::newRow("ideographic spaces around") << "\u30001234.56\u3000" << "1234.56";
    // A missing integer part becomes 0 and a trailing decimal mark is dropped, so ".5" reads as
    // 0.5 and "12." reads as 12.
    QTest::newRow("no integer digits") << ".5" << "0.5";
    QTest::newRow("a decimal mark without decimals") << "12." << "12";

    QTest::newRow("letters after the number") << "1234.5abc" << "";
    QTest::newRow("two decimal marks") << "12.3.4" << "";
    QTest::newRow("two different decimal marks") << "12.3。4" << "";
    QTest::newRow("a comma that cannot group") << "1234,5" << "";
    QTest::newRow("a group of two") << "1,23,456" << "";
    QTest::newRow("a comma in the decimals") << "1.234,5" << "";
    QTest::newRow("mixed grouping") << "1 234,567" << "";
    QTest::newRow("letters") << "abc" << "";
    QTest::newRow("sign") << "-5" << "";
    QTest::newRow("plus sign") << "+5" << "";
    QTest::newRow("exponent") << "1e3" << "";
    QTest::newRow("two currency signs") << "￥￥5" << "";
    QTest::newRow("元 before the number") << "元5" << "";
    QTest::newRow("a bare decimal mark") << "." << "";
    QTest::newRow("a bare currency sign") << "￥" << "";
    QTest::newRow("tab between digits") << "1\t234" << "";
    QTest::newRow("blanks between digits") << "1 234 567.5" << "";
    QTest::newRow("blanks in the decimals") << "1 234 567.8 9" << "";
    QTest::newRow("a blank in two digits") << "12 5" << "";
    QTest::newRow("ideographic space between digits") << "1\u3000234" << "";
    QTest::newRow("a blank before the decimal mark") << "12 .5" << "";
    // A third decimal is refused even when it is 0; it is never rounded.
    QTest::newRow("three decimals") << "12.345" << "";
    QTest::newRow("three decimals, half a fen") << "1234.565" << "";
    QTest::newRow("half a fen") << "0.005" << "";
    QTest::newRow("a third decimal of zero") << "12.340" << "";
    QTest::newRow("three full-width decimals") << "１２。３４５" << "";
}
// clang-format on

void TestEntryRules::readAmount()
{
    QFETCH(QString, text);
    QFETCH(QString, number);
    const AmountReading reading = ReadAmount(text);
    // A refused text gives "金额无效：" followed by the original text, both from AmountBoxProblem and
    // from the leave, and the leave gives no new box text.
    if (number.isEmpty()) {
        QCOMPARE(reading.kind, AmountReading::Kind::Invalid);
        QCOMPARE(AmountBoxProblem(text), QStringLiteral("金额无效：") + text);
        const AmountBoxLeft left = LeaveAmountBox(text);
        QCOMPARE(left.message, QStringLiteral("金额无效：") + text);
        QVERIFY(!left.boxText);
        return;
    }
    QCOMPARE(reading.kind, AmountReading::Kind::Number);
    QCOMPARE(reading.number, number);
    QCOMPARE(AmountBoxProblem(text), QString());
}

void TestEntryRules::amountProblems_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // An empty box and 0.00 share the same no-amount message. Ten integer digits get their own
    // size message rather than the invalid one.
    QTest::newRow("empty") << ""
                           << "金额框中没有金额，未打印。请输入大于零的金额。";
    QTest::newRow("0.00") << "0.00"
                          << "金额框中没有金额，未打印。请输入大于零的金额。";
    QTest::newRow("text") << "十元"
                          << "金额无效：十元";
    QTest::newRow("ten integer digits") << "1234567890"
                                        << "金额太大：最多九位整数（999999999.99）。";
    QTest::newRow("printable") << "0.01"
                               << "";
}

void TestEntryRules::amountProblems()
{
    QFETCH(QString, text);
    QTEST(AmountBoxProblem(text), "message");
    const AmountBoxLeft left = LeaveAmountBox(text);
    // Only a refused leave carries a message to compare. For empty and 0.00 the leave's message is
    // empty, while AmountBoxProblem still reports them.
    if (left.outcome == AmountBoxLeft::Outcome::Refused)
        QTEST(left.message, "message");
    QVERIFY(!AmountMessageTitle().isEmpty());
}

void TestEntryRules::fullWidthFolding()
{
    // Full-width digits, full stop and the ideographic space fold to ASCII. The full-width comma,
    // 。, ￥ and 元 are left as they are, so ReadAmount handles them itself.
    QCOMPARE(FoldFullWidth(QStringLiteral("０１２３４５６７８９．\u3000，。￥元")),
             QStringLiteral("0123456789. ，。￥元"));
}

// clang-format off
void TestEntryRules::parsePayees_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("names");
    // Only a piece followed by a comma is a name, so "name1" alone gives no names and "," gives
    // one empty name. Blanks and duplicates are kept exactly as stored.
    QTest::newRow("two names") << "name1,name2," << QStringList{"name1", "name2"};
    QTest::newRow("no trailing comma loses the last name") << "name1,name2" << QStringList{"name1"};
    QTest::newRow("one name without a comma is none") << "name1" << QStringList{};
    QTest::newRow("empty value") << "" << QStringList{};
    QTest::newRow("empty piece kept") << "张三,,李四," << QStringList{"张三", "", "李四"};
    QTest::newRow("a lone comma is one empty name") << "," << QStringList{""};
    QTest::newRow("duplicates kept as stored") << "a,a," << QStringList{"a", "a"};
    QTest::newRow("blanks inside names kept") << "a b, c," << QStringList{"a b", " c"};
}
// clang-format on

void TestEntryRules::parsePayees()
{
    QFETCH(QString, stored);
    QTEST(PayeeDictionary::Parse(stored), "names");
}

// clang-format off
void TestEntryRules::composePayees_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("stored");
    QTest::newRow("none") << QStringList{} << "";
    QTest::newRow("every name followed by a comma") << QStringList{"张三", "李四"} << "张三,李四,";
    QTest::newRow("empty name kept") << QStringList{"a", "", "b"} << "a,,b,";
}
// clang-format on

void TestEntryRules::composePayees()
{
    QFETCH(QStringList, names);
    QFETCH(QString, stored);
    // Compose and Parse undo each other for these lists. Numbers(n) gives n entries ending with n,
    // for example "1" and "2" for two names.
    QCOMPARE(PayeeDictionary::Compose(names), stored);
    QCOMPARE(PayeeDictionary::Parse(stored), names);
    QCOMPARE(PayeeDictionary::Numbers(names.size()).size(), names.size());
    if (!names.isEmpty())
        QCOMPARE(PayeeDictionary::Numbers(names.size()).last(), QString::number(names.size()));
}

// clang-format off
void TestEntryRules::offerPayee_data()
{
    using Offer = PayeeDictionary::Offer;
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Offer>("offer");

    // 99 names still leave room for one more; at 100 the list is full.
    QStringList ninetyNine;
    for (int i = 1; i <= 99; ++i)
        ninetyNine.append(QStringLiteral("payee %1").arg(i));
    const QStringList hundred = ninetyNine + QStringList{QStringLiteral("payee 100")};

    QTest::newRow("new name") << QStringList{"张三"} << "李四" << Offer::Ask;
    QTest::newRow("empty dictionary") << QStringList{} << "李四" << Offer::Ask;
    // Matching is exact: a different case or a trailing blank counts as a new name.
    QTest::newRow("exact match") << QStringList{"张三", "李四"} << "李四" << Offer::AlreadyPresent;
    QTest::newRow("case differs") << QStringList{"ACME"} << "Acme" << Offer::Ask;
    QTest::newRow("trailing blank differs") << QStringList{"李四"} << "李四 " << Offer::Ask;
    QTest::newRow("99 names still take one") << ninetyNine << "new" << Offer::Ask;
    QTest::newRow("100 names take none") << hundred << "new" << Offer::ListFull;
    // A name already present is reported as present even in a full list, so presence is checked
    // before the limit.
    QTest::newRow("present in a full list") << hundred << "payee 7" << Offer::AlreadyPresent;
    // A comma would split the name when it is read back, and an empty name would be stored as an
    // empty piece; both are refused.
    QTest::newRow("a comma would split the name") << QStringList{} << "甲,乙" << Offer::Refused;
    QTest::newRow("empty name") << QStringList{"a"} << "" << Offer::Refused;
}
// clang-format on

void TestEntryRules::offerPayee()
{
    QFETCH(QStringList, names);
    QFETCH(QString, name);
    QTEST(PayeeDictionary::CheckOffer(names, name), "offer");
}

// clang-format off
void TestEntryRules::confirmingAnswer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("confirmed");
    // The answer is read from its leading number and rounded half to even, and only 1 confirms. So
    // 0.6, 1.4 and "1abc" confirm, while 0.5 and 1.5 do not.
    QTest::newRow("1") << "1" << true;
    QTest::newRow("1.4 rounds to 1") << "1.4" << true;
    QTest::newRow("0.6 rounds to 1") << "0.6" << true;
    QTest::newRow("blanks around") << " 1 " << true;
    QTest::newRow("leading number 1") << "1abc" << true;
    QTest::newRow("0.5 rounds to even 0") << "0.5" << false;
    QTest::newRow("1.5 rounds to even 2") << "1.5" << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("2") << "2" << false;
    QTest::newRow("-1") << "-1" << false;
    QTest::newRow("empty or cancelled") << "" << false;
    QTest::newRow("letters") << "yes" << false;
    // 65537 would become 1 if it were cut to 16 bits; the row requires it to be refused.
    QTest::newRow("beyond 16 bits") << "65537" << false;
}
// clang-format on

void TestEntryRules::confirmingAnswer()
{
    QFETCH(QString, answer);
    QTEST(PayeeDictionary::IsConfirmed(answer), "confirmed");
}

// clang-format off
void TestEntryRules::classifyPurpose_data()
{
    using Kind = PurposeCommand::Kind;
    using Box = PurposeCommand::OffsetBox;
    QTest::addColumn<QString>("text");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("purpose");
    QTest::addColumn<Box>("offsetBox");
    QTest::addColumn<int>("step");

    // Only these exact texts are commands: ".9" asks for help, "1" to "3" pick a purpose, and "*"
    // or "." followed by + or - nudge the right or down offset by one. Anything else, including
    // blanks, a leading 0 or full-width digits, is free text.
    QTest::newRow("help") << ".9" << Kind::Help << "" << Box::Right << 0;
    QTest::newRow("1 travel") << "1" << Kind::QuickCode << "差旅费" << Box::Right << 0;
    QTest::newRow("2 petty cash") << "2" << Kind::QuickCode << "备用金" << Box::Right << 0;
    QTest::newRow("3 goods") << "3" << Kind::QuickCode << "货款" << Box::Right << 0;
    QTest::newRow("right up") << "*+" << Kind::Offset << "" << Box::Right << 1;
    QTest::newRow("right down") << "*-" << Kind::Offset << "" << Box::Right << -1;
    QTest::newRow("down up") << ".+" << Kind::Offset << "" << Box::Down << 1;
    QTest::newRow("down down") << ".-" << Kind::Offset << "" << Box::Down << -1;
    QTest::newRow("blank before a code") << " 1" << Kind::FreeText << "" << Box::Right << 0;
    QTest::newRow("blank after a code") << "1 " << Kind::FreeText << "" << Box::Right << 0;
    QTest::newRow("01 is no code") << "01" << Kind::FreeText << "" << Box::Right << 0;
    QTest::newRow("4 is no code") << "4" << Kind::FreeText << "" << Box::Right << 0;
    QTest::newRow("full-width 1") << "１" << Kind::FreeText << "" << Box::Right << 0;
    QTest::newRow("command with a blank") << "*+ " << Kind::FreeText << "" << Box::Right << 0;
    QTest::newRow("reversed command") << "+*" << Kind::FreeText << "" << Box::Right << 0;
    QTest::newRow("help with more") << ".99" << Kind::FreeText << "" << Box::Right << 0;
    QTest::newRow("free text") << "办公用品" << Kind::FreeText << "" << Box::Right << 0;
    QTest::newRow("empty") << "" << Kind::FreeText << "" << Box::Right << 0;
}
// clang-format on

void TestEntryRules::classifyPurpose()
{
    QFETCH(QString, text);
    const PurposeCommand command = ClassifyPurposeText(text);
    QTEST(command.kind, "kind");
    QTEST(command.purpose, "purpose");
    // Box and step are checked only for offset commands. In the other rows the Right and 0 values
    // are placeholders that are never compared.
    if (command.kind == PurposeCommand::Kind::Offset) {
        QTEST(command.offsetBox, "offsetBox");
        QTEST(command.step, "step");
    }
}

// clang-format off
void TestEntryRules::nudgeOffset_data()
{
    QTest::addColumn<QString>("offset");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("expected");
    // The offset text is read as a whole number, exponent form included; anything else counts as
    // 0. The sum is written without binary noise, so 0.1 + 1 gives "1.1".
    QTest::newRow("0 + 1") << "0" << 1 << "1";
    QTest::newRow("0 - 1") << "0" << -1 << "-1";
    QTest::newRow("-1 + 1 is 0") << "-1" << 1 << "0";
    QTest::newRow("2.5 + 1") << "2.5" << 1 << "3.5";
    QTest::newRow("0.1 + 1 without binary noise") << "0.1" << 1 << "1.1";
    QTest::newRow("0.2 - 1 without binary noise") << "0.2" << -1 << "-0.8";
    QTest::newRow("blanks around") << " 5 " << 1 << "6";
    QTest::newRow("exponent") << "1e2" << 1 << "101";
    QTest::newRow("empty counts as 0") << "" << 1 << "1";
    QTest::newRow("letters count as 0") << "abc" << -1 << "-1";
    QTest::newRow("not a number as a whole counts as 0") << "12abc" << 1 << "1";
}
// clang-format on

void TestEntryRules::nudgeOffset()
{
    QFETCH(QString, offset);
    QFETCH(int, step);
    QTEST(NudgedOffsetText(offset, step), "expected");
}

void TestEntryRules::fixedTexts()
{
    QCOMPARE(PurposeListNames(), (QStringList{"差旅费", "备用金", "货款"}));
    QCOMPARE(PurposeListNumbers(), (QStringList{"1", "2", "3"}));
    QCOMPARE(PurposeHelpText(), QStringLiteral("用途快捷代码:1差旅费 2备用金 3货款"));
    QCOMPARE(PurposeLabelText(QStringLiteral("货款")), QStringLiteral("用途：货款"));
    QCOMPARE(StubPurposeLabelText(QStringLiteral("货款")), QStringLiteral("用  途：货款"));
    QCOMPARE(AdditionalInfoLabelText(QString()), QStringLiteral("附加信息："));
    QCOMPARE(PayeeLabelText(QStringLiteral("张三")), QStringLiteral("收款人：张三"));
    // These are the section, key and question texts used by the payee box; the settings file is
    // read with this section and key.
    QCOMPARE(PayeeDictionary::Section(), QStringLiteral("dicts"));
    QCOMPARE(PayeeDictionary::Key(), QStringLiteral("person"));
    QCOMPARE(PayeeDictionary::QuestionPrompt(), QStringLiteral("将加入词库吗"));
    QCOMPARE(PayeeDictionary::QuestionTitle(), QStringLiteral("提示:"));
    QCOMPARE(PayeeDictionary::QuestionDefaultAnswer(), QStringLiteral("1"));
    // The stub captions are spaced, as in "金  额", while the main labels are not.
    QCOMPARE(StubAmountText(QStringLiteral("1.00")), QStringLiteral("金  额：1.00"));
    // "*+" twice from 0.
    QCOMPARE(NudgedOffsetText(NudgedOffsetText(QStringLiteral("0"), 1), 1), QStringLiteral("2"));
}

void TestEntryRules::selectionOnFocus_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");

    // The selection covers the text with leading and trailing spaces removed: "  北京  " selects 2
    // characters. Blanks inside the text count, and a tab counts as text, so "\t1" selects 2.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("blanks only") << "   " << 0;
    QTest::newRow("trailing blanks") << "1234.5  " << 6;
    QTest::newRow("leading and trailing blanks") << "  北京  " << 2;
    QTest::newRow("blanks inside count") << "合同 A-17" << 7;
    QTest::newRow("a tab is text") << "\t1" << 2;
}

void TestEntryRules::selectionOnFocus()
{
    QFETCH(QString, text);
    QTEST(int(SelectionLengthOnFocus(text)), "length");
    // The entry highlight is white text on blue; the payee tests expect the same blue on the
    // amount box.
    QCOMPARE(EntryBackground(), QColor(0, 0, 255));
    QCOMPARE(EntryText(), QColor(255, 255, 255));
}

// No QApplication with a GUI is created, since these rules need no windows.
QTEST_GUILESS_MAIN(TestEntryRules)
#include "tst_entry_rules.moc"
