// The entry boxes of the window driven by key strokes: the highlight on getting the focus, the
// issue date, the amount, the purpose with its quick codes and list, the additional information,
// the entry path of the arrow keys and Enter, and the window's default button.

#include "config/ProfileFile.h"
#include "support/FocusCounter.h"
#include "support/KeyInput.h"
#include "support/WindowHarness.h"
#include "window/entry/DefaultButton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace vozaroz;
using test::FocusCounter;
using test::focused;
using test::focusedName;
using test::press;
using test::settle;
using test::type;
using test::WindowHarness;

namespace {

// The names of `controls`, as focusedName() gives them along a path.
QStringList namesOf(std::initializer_list<QStringView> controls)
{
    QStringList names;
    for (QStringView name : controls)
        names.append(name.toString());
    return names;
}

// The highlight a box gets on taking the focus: white text on a blue background.
const QColor Blue(0, 0, 255);
const QColor White(255, 255, 255);

// A WindowHarness whose window is started and shown while the object is constructed, so every test
// body begins with the payee box focused.
struct EntryWindow : WindowHarness
{
    Frminput &w;
    // `dictionary` is the stored payee dictionary, as the settings file holds it.
    explicit EntryWindow(const QString &dictionary = QString()) : w(startOn(dictionary)) {}
    // Stores the dictionary in section "dicts", key "person", before starting the window, so the
    // start-up reads it. It must run before startShown. A failed write only warns, and the test
    // then fails later on its own checks.
    Frminput &startOn(const QString &dictionary)
    {
        if (!dictionary.isEmpty() &&
            !WriteIniValue(settingsPath(), QStringLiteral("dicts"), QStringLiteral("person"), dictionary))
            qWarning("the dictionary could not be stored");
        return startShown();
    }
    QLineEdit *box(QAnyStringView name) const { return w.textBox(name); }
    // A label of that name is tried first, so one accessor reads either mirror labels or boxes.
    // Any name without a label falls back to the text box.
    QString text(QAnyStringView name) const
    {
        if (QLabel *l = w.label(name))
            return l->text();
        return w.textBox(name)->text();
    }
    // Gives the focus to a box as the keyboard does, replaces its text by typing, and leaves it
    // with `key` (Tab, an arrow or Enter).
    void typeInto(QAnyStringView name, const QString &typed, Qt::Key leaveWith = Qt::Key_Tab)
    {
        // The focus is given with TabFocusReason so the focus handler highlights the text as
        // keyboard entry does; selectAll makes sure the typing replaces all of it.
        box(name)->setFocus(Qt::TabFocusReason);
        box(name)->selectAll();
        // Typing nothing would leave the old selected text in place, so an empty value is made by
        // deleting the selection.
        if (typed.isEmpty())
            press(Qt::Key_Delete);
        else
            type(typed);
        press(leaveWith);
        // settle() lets the leave handlers finish before the caller checks labels or focus.
        settle();
    }
    // The eleven digit cells Labsmallnum2(0) to Labsmallnum2(10), in index order from the lowest
    // cell (分).
    QStringList digitCells() const
    {
        QStringList cells;
        for (int i = 0; i <= 10; ++i)
            cells.append(w.label(QStringLiteral("Labsmallnum2(%1)").arg(i))->text());
        return cells;
    }
};

// Eleven digit cells from cell 0 (分) upwards; the cells not given are empty.
QStringList cells(QStringList given)
{
    // Pads to eleven entries so the list compares equal with digitCells(). For example,
    // {"5","0","0","￥"} gains seven empty cells.
    while (given.size() < 11)
        given.append(QString());
    return given;
}

} // namespace

class TestEntryBoxes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void focusTurnsTheBoxWhiteOnBlue_data();
    void focusTurnsTheBoxWhiteOnBlue();
    void payeeIsHighlightedWhenTheWindowOpens();
    void clickingIntoABoxHighlightsItToo();
    void anotherWindowIsNotALeave();

    void dateMirror_data();
    void dateMirror();
    void invalidYearOrMonthHoldsTheFocus_data();
    void invalidYearOrMonthHoldsTheFocus();
    void invalidDayEmptiesTheDayOnly_data();
    void invalidDayEmptiesTheDayOnly();
    void twoInvalidBoxesNeverLoop();
    void arrowsFollowTheEntryPath();
    void enterFollowsTheEntryPath();

    void amountMirror_data();
    void amountMirror();
    void noAmountClearsEveryMirror();
    void invalidAmountIsRefused_data();
    void invalidAmountIsRefused();
    void tooLongAmountIsRefusedOncePerLeave();

    void voidDateNeverPrints_data();
    void voidDateNeverPrints();

    void purposeQuickCodes_data();
    void purposeQuickCodes();
    void purposeHelp();
    void offsetCommands_data();
    void offsetCommands();
    void typedPurposeShowsInTheDrawing_data();
    void typedPurposeShowsInTheDrawing();
    void purposeListTakenWithEnter();
    void purposeListTakenByDoubleClick();
    void label7ShowsTheHelp();
    void additionalInformationOnTheStub();

    void onlyOneListAndOneDefaultAtATime();
    void abandonedListNeverOverwritesWhatWasTyped_data();
    void abandonedListNeverOverwritesWhatWasTyped();
    void openingAListHidesTheOtherTakeButton();
    void escapeClosesTheList_data();
    void escapeClosesTheList();
    void enterPressesTheFocusedButton();
};

// from is the box that has the focus before key is pressed; selected is what the highlight must
// select. Trailing blanks stay outside the selection, and a box of blanks only selects nothing.
void TestEntryBoxes::focusTurnsTheBoxWhiteOnBlue_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");

    QTest::newRow("payee by Tab, trailing blanks")
        << ControlName::PayeeBox.toString() << ControlName::DayBox.toString() << int(Qt::Key_Tab)
        << "北京某某公司  "
        << "北京某某公司";
    QTest::newRow("amount by Down") << ControlName::AmountBox.toString() << ControlName::PayeeBox.toString()
                                    << int(Qt::Key_Down) << "12.5"
                                    << "12.5";
    QTest::newRow("purpose by Enter, empty") << ControlName::PurposeBox.toString()
                                             << ControlName::AmountBox.toString() << int(Qt::Key_Return) << ""
                                             << "";
    QTest::newRow("payee by Up, blanks only")
        << ControlName::PayeeBox.toString() << ControlName::AmountBox.toString() << int(Qt::Key_Up) << "  "
        << "";
    QTest::newRow("day by Enter") << ControlName::DayBox.toString() << ControlName::MonthBox.toString()
                                  << int(Qt::Key_Return) << "9"
                                  << "9";
    QTest::newRow("additional information by Down")
        << ControlName::InfoBox.toString() << ControlName::PurposeBox.toString() << int(Qt::Key_Down)
        << "合同 A-17 "
        << "合同 A-17";
}

void TestEntryBoxes::focusTurnsTheBoxWhiteOnBlue()
{
    QFETCH(QString, box);
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, selected);

    EntryWindow e;
    QLineEdit *target = e.w.textBox(box);
    // The caret is put at the end, so the test sees that taking the focus moves it back to 0.
    target->setText(text);
    target->setCursorPosition(int(text.size()));
    e.w.textBox(from)->setFocus(Qt::TabFocusReason);
    press(Qt::Key(key));
    QCOMPARE(focused(), target);

    QCOMPARE(target->palette().color(QPalette::Base), Blue);
    QCOMPARE(target->palette().color(QPalette::Text), White);
    QCOMPARE(target->cursorPosition(), 0);
    QCOMPARE(target->selectedText(), selected);
    // QLineEdit reports a selection start of -1 when nothing is selected, as for the empty and
    // blank-only rows.
    QCOMPARE(target->selectionStart(), selected.isEmpty() ? -1 : 0);

    // Typing replaces the selection; the colours stay after the box is left.
    press(Qt::Key_Tab);
    settle();
    QVERIFY(focused() != target);
    QCOMPARE(target->palette().color(QPalette::Base), Blue);
    QCOMPARE(target->palette().color(QPalette::Text), White);
}

void TestEntryBoxes::payeeIsHighlightedWhenTheWindowOpens()
{
    EntryWindow e;
    QLineEdit *payee = e.box(ControlName::PayeeBox);
    // The window opens with the focus in the payee box and already highlighted, with no key
    // pressed.
    QCOMPARE(focused(), payee);
    QCOMPARE(payee->palette().color(QPalette::Base), Blue);
    // A box that never had the focus keeps its own colours.
    QVERIFY(e.box(ControlName::AmountBox)->palette().color(QPalette::Base) != Blue);
}

void TestEntryBoxes::clickingIntoABoxHighlightsItToo()
{
    EntryWindow e;
    QLineEdit *year = e.box(ControlName::YearBox);
    // A click that gives the focus highlights like the keyboard: the year text is selected with
    // the caret at 0, and typing replaces it whole.
    QTest::mouseClick(year, Qt::LeftButton, {}, year->rect().center());
    QCOMPARE(focused(), year);
    QCOMPARE(year->selectedText(), QStringLiteral("2026"));
    QCOMPARE(year->cursorPosition(), 0);
    type(QStringLiteral("2027"));
    QCOMPARE(year->text(), QStringLiteral("2027"));

    // A click inside the box that has the focus only places the caret.
    QTest::mouseClick(year, Qt::LeftButton, {}, QPoint(year->width() - 2, year->height() / 2));
    QVERIFY(!year->hasSelectedText());
    QCOMPARE(year->cursorPosition(), 4);

    // A drag that gives the focus keeps what it selected.
    QLineEdit *payee = e.box(ControlName::PayeeBox);
    payee->setText(QStringLiteral("北京某某公司"));
    const QPoint from(4, payee->height() / 2);
    QTest::mousePress(payee, Qt::LeftButton, {}, from);
    payee->setSelection(0, 2); // what the drag selects
    QTest::mouseRelease(payee, Qt::LeftButton, {}, from);
    QCOMPARE(payee->selectedText(), QStringLiteral("北京"));
}

void TestEntryBoxes::anotherWindowIsNotALeave()
{
    // The month box holds 13 when another window takes the activation: nothing is checked, the
    // focus is not pulled back, and on return the box is as it was.
    EntryWindow e;
    QLineEdit *month = e.box(ControlName::MonthBox);
    month->setFocus(Qt::TabFocusReason);
    month->setText(QStringLiteral("13"));
    // The caret sits inside the invalid text with nothing selected. After returning, it must be
    // exactly there, which shows that re-activation neither checks the month nor re-highlights it.
    month->setCursorPosition(1);
    const QString stubDate = e.text(ControlName::StubDateLabel);

    QWidget other;
    other.setWindowTitle(QStringLiteral("other"));
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    settle();
    QCOMPARE(QApplication::activeWindow(), &other);
    QCOMPARE(e.text(ControlName::StubDateLabel), stubDate);

    e.w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&e.w));
    settle();
    QCOMPARE(focused(), month);
    QCOMPARE(month->cursorPosition(), 1);
    QVERIFY(!month->hasSelectedText());
    QCOMPARE(e.text(ControlName::StubDateLabel), stubDate);
}

// An empty entry keeps the box's value from the start-up. Single-digit months and days get a
// leading 零 (5 → 零伍), while 10 gives 壹拾 without it. Full-width digits convert like ASCII ones. A
// two-digit year leaves the capital year empty, but its month and day still convert.
void TestEntryBoxes::dateMirror_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("capitalYear");
    QTest::addColumn<QString>("capitalMonth");
    QTest::addColumn<QString>("capitalDay");

    QTest::newRow("today, unchanged") << ""
                                      << ""
                                      << ""
                                      << "贰零贰陆"
                                      << "壹拾贰"
                                      << "零伍";
    QTest::newRow("2026/5/9") << "2026"
                              << "5"
                              << "9"
                              << "贰零贰陆"
                              << "零伍"
                              << "零玖";
    QTest::newRow("month 09") << "2027"
                              << "09"
                              << "30"
                              << "贰零贰柒"
                              << "零玖"
                              << "叁拾";
    QTest::newRow("full-width digits") << "２０２６"
                                       << "０５"
                                       << "３０"
                                       << "贰零贰陆"
                                       << "零伍"
                                       << "叁拾";
    QTest::newRow("day 10, two-digit year") << "26"
                                            << "10"
                                            << "10"
                                            << ""
                                            << "壹拾"
                                            << "壹拾";
}

void TestEntryBoxes::dateMirror()
{
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, day);
    QFETCH(QString, capitalYear);
    QFETCH(QString, capitalMonth);
    QFETCH(QString, capitalDay);

    EntryWindow e; // today is 5 December 2026
    QCOMPARE(e.text(ControlName::StubDateLabel), QStringLiteral("出票日期：2026年12月5日"));
    e.box(ControlName::YearBox)->setFocus(Qt::TabFocusReason);
    // Return leaves each of year, month and day in turn. After the day, the focus reaches the
    // payee box.
    for (const QString &typed : {year, month, day}) {
        if (!typed.isEmpty())
            type(typed); // replaces the text selected on getting the focus
        press(Qt::Key_Return);
        settle();
    }
    QCOMPARE(focusedName(), ControlName::PayeeBox);

    // The stub shows the raw text of each box, so the default is the text the box held when the
    // window opened.
    const QString y = year.isEmpty() ? QStringLiteral("2026") : year;
    const QString m = month.isEmpty() ? QStringLiteral("12") : month;
    const QString d = day.isEmpty() ? QStringLiteral("5") : day;
    QCOMPARE(e.text(ControlName::CapitalYearLabel), capitalYear);
    QCOMPARE(e.text(ControlName::CapitalMonthLabel), capitalMonth);
    QCOMPARE(e.text(ControlName::CapitalDayLabel), capitalDay);
    QCOMPARE(e.text(ControlName::StubDateLabel), QStringLiteral("出票日期：") + y + QStringLiteral("年") + m +
                                                     QStringLiteral("月") + d + QStringLiteral("日"));
}

// The stub date follows the typed text even when it is invalid, e.g. month 13 shows as 13月. Only
// the capital label and the focus refuse it.
void TestEntryBoxes::invalidYearOrMonthHoldsTheFocus_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("leaveWith");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("stubDate");

    QTest::newRow("month 0, Tab") << ControlName::MonthBox.toString() << "0" << int(Qt::Key_Tab)
                                  << ControlName::CapitalMonthLabel.toString() << "出票日期：2026年0月5日";
    QTest::newRow("month 13, Enter") << ControlName::MonthBox.toString() << "13" << int(Qt::Key_Return)
                                     << ControlName::CapitalMonthLabel.toString()
                                     << "出票日期：2026年13月5日";
    QTest::newRow("month empty, Down")
        << ControlName::MonthBox.toString() << "" << int(Qt::Key_Down)
        << ControlName::CapitalMonthLabel.toString() << "出票日期：2026年月5日";
    QTest::newRow("year 0, Down") << ControlName::YearBox.toString() << "0" << int(Qt::Key_Down)
                                  << ControlName::CapitalYearLabel.toString() << "出票日期：0年12月5日";
    QTest::newRow("year empty, Enter") << ControlName::YearBox.toString() << "" << int(Qt::Key_Return)
                                       << ControlName::CapitalYearLabel.toString() << "出票日期：年12月5日";
    QTest::newRow("year beginning with a letter, Tab")
        << ControlName::YearBox.toString() << "y2026" << int(Qt::Key_Tab)
        << ControlName::CapitalYearLabel.toString() << "出票日期：y2026年12月5日";
}

void TestEntryBoxes::invalidYearOrMonthHoldsTheFocus()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, leaveWith);
    QFETCH(QString, label);
    QFETCH(QString, stubDate);

    EntryWindow e;
    const QString before = e.w.label(label)->text();
    // qPrintable turns the QString name into the char pointer form that typeInto's QAnyStringView
    // takes.
    e.typeInto(qPrintable(box), typed, Qt::Key(leaveWith));

    QCOMPARE(focusedName(), box);
    // The capital label keeps its previous text, and no message is shown: holding the focus is the
    // only notice.
    QCOMPARE(e.w.label(label)->text(), before);
    QCOMPARE(e.text(ControlName::StubDateLabel), stubDate);
    QVERIFY(e.prompter.messages.isEmpty());
    // Back in the box with its text selected, ready to be typed over.
    QCOMPARE(e.w.textBox(box)->selectedText(), typed);
}

void TestEntryBoxes::invalidDayEmptiesTheDayOnly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("32") << "32";
    QTest::newRow("empty") << "";
    QTest::newRow("0") << "0";
}

// Unlike the year and month, an invalid day only empties the capital day and lets the focus go on
// to the payee box. The stub still shows the typed text, and the capital month keeps today's
// month.
void TestEntryBoxes::invalidDayEmptiesTheDayOnly()
{
    QFETCH(QString, typed);

    EntryWindow e;
    e.typeInto(ControlName::DayBox, typed, Qt::Key_Return);
    QCOMPARE(e.text(ControlName::CapitalDayLabel), QString());
    QCOMPARE(focusedName(), ControlName::PayeeBox);
    QCOMPARE(e.text(ControlName::StubDateLabel),
             QStringLiteral("出票日期：2026年12月") + typed + QStringLiteral("日"));
    QCOMPARE(e.text(ControlName::CapitalMonthLabel), QStringLiteral("壹拾贰"));
}

void TestEntryBoxes::twoInvalidBoxesNeverLoop()
{
    EntryWindow e;
    QLineEdit *year = e.box(ControlName::YearBox);
    QLineEdit *month = e.box(ControlName::MonthBox);
    year->setText(QStringLiteral("0"));
    month->setText(QStringLiteral("13"));
    // Counts focus arrivals in the two boxes. The year must get two, from setFocus and the
    // pull-back, and the month one, from the Down press. More would mean the two boxes bounce the
    // focus between them.
    FocusCounter counter({year, month});

    // Leaving the invalid year for the invalid month: the year takes the focus back and the
    // month, which the user never left, is not checked.
    year->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Down);
    // Bounded on purpose: a loop would move the focus on and on, and no event tells that it has
    // not started.
    QTest::qWait(300);
    QCOMPARE(focused(), year);
    QCOMPARE(counter.counts.value(year), 2);
    QCOMPARE(counter.counts.value(month), 1);

    // The same from the month to the year.
    month->setFocus(Qt::TabFocusReason);
    counter.counts.clear();
    press(Qt::Key_Up);
    QTest::qWait(300); // bounded on purpose, as above
    QCOMPARE(focused(), month);
    // After the counts are cleared: one arrival in the year from Up, and one in the month from its
    // pull-back.
    QCOMPARE(counter.total(), 2);

    // The window still answers: a valid year lets the focus go on.
    year->setFocus(Qt::TabFocusReason);
    // Typing replaces the year selected when the focus returned. The capital month still shows
    // today's month because the month box was never left.
    type(QStringLiteral("2027"));
    press(Qt::Key_Return);
    settle();
    QCOMPARE(focused(), month);
    QCOMPARE(e.text(ControlName::CapitalYearLabel), QStringLiteral("贰零贰柒"));
    QCOMPARE(e.text(ControlName::CapitalMonthLabel), QStringLiteral("壹拾贰"));
    QVERIFY(e.prompter.messages.isEmpty());
}

void TestEntryBoxes::arrowsFollowTheEntryPath()
{
    using namespace ControlName;
    EntryWindow e;
    e.box(ControlName::YearBox)->setFocus(Qt::TabFocusReason);
    QStringList down{focusedName()};
    // Seven Down presses from the year give eight positions, ending on the print button after the
    // additional information.
    for (int i = 0; i < 7; ++i) {
        press(Qt::Key_Down);
        settle();
        down.append(focusedName());
    }
    QCOMPARE(down,
             namesOf({YearBox, MonthBox, DayBox, PayeeBox, AmountBox, PurposeBox, InfoBox, PrintButton}));

    e.box(ControlName::InfoBox)->setFocus(Qt::TabFocusReason);
    QStringList up{focusedName()};
    for (int i = 0; i < 7; ++i) {
        press(Qt::Key_Up);
        settle();
        up.append(focusedName());
    }
    // Up in the year box does nothing.
    QCOMPARE(up, namesOf({InfoBox, PurposeBox, AmountBox, PayeeBox, DayBox, MonthBox, YearBox, YearBox}));
}

void TestEntryBoxes::enterFollowsTheEntryPath()
{
    using namespace ControlName;
    EntryWindow e;
    e.box(ControlName::YearBox)->setFocus(Qt::TabFocusReason);
    QStringList path{focusedName()};
    // Each value is typed over the highlighted text and left with Return. Return in the additional
    // information box does nothing (see additionalInformationOnTheStub), so Down takes the last
    // step to the print button.
    for (const QString &typed :
         {QStringLiteral("2026"), QStringLiteral("5"), QStringLiteral("9"),
          QStringLiteral("北京建设工程有限公司"), QStringLiteral("1234.5"), QStringLiteral("办公用品")}) {
        type(typed);
        press(Qt::Key_Return);
        settle();
        path.append(focusedName());
    }
    press(Qt::Key_Down);
    path.append(focusedName());
    QCOMPARE(path,
             namesOf({YearBox, MonthBox, DayBox, PayeeBox, AmountBox, PurposeBox, InfoBox, PrintButton}));
    QCOMPARE(e.text(ControlName::StubDateLabel), QStringLiteral("出票日期：2026年5月9日"));
    QCOMPARE(e.text(ControlName::PayeeLabel), QStringLiteral("收款人：北京建设工程有限公司"));
    QCOMPARE(e.text(ControlName::CapitalAmountLabel), QStringLiteral("壹仟贰佰叁拾肆元伍角"));
    QCOMPARE(e.text(ControlName::PurposeBox), QStringLiteral("办公用品"));
    // No input box is asked for and no message is shown on the whole path.
    QVERIFY(e.prompter.inputs.isEmpty());
    QVERIFY(e.prompter.messages.isEmpty());
}

void TestEntryBoxes::amountMirror_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("capital");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QStringList>("grid");

    // The box shows two decimals. The figures label is the box text without its point, so 1234.50
    // gives 123450 and 0.05 gives 005. The cells run from 分 upwards, with ￥ in the cell above the
    // highest digit. 999999999.99 fills all eleven cells, which leaves no room for ￥.
    QTest::newRow("1234.5") << "1234.5"
                            << "1234.50"
                            << "壹仟贰佰叁拾肆元伍角"
                            << "123450" << cells({"0", "5", "4", "3", "2", "1", "￥"});
    QTest::newRow("100") << "100"
                         << "100.00"
                         << "壹佰元整"
                         << "10000" << cells({"0", "0", "0", "0", "1", "￥"});
    QTest::newRow("0.05") << "0.05"
                          << "0.05"
                          << "伍分"
                          << "005" << cells({"5", "0", "0", "￥"});
    QTest::newRow("999999999.99, no ￥") << "999999999.99"
                                         << "999999999.99"
                                         << "玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"
                                         << "99999999999" << QStringList(11, QStringLiteral("9"));
    // An ideographic full stop is taken as the decimal mark, and ￥, grouping commas and 元 are
    // dropped before the amount is read.
    QTest::newRow("ideographic full stop") << "1234。5"
                                           << "1234.50"
                                           << "壹仟贰佰叁拾肆元伍角"
                                           << "123450" << cells({"0", "5", "4", "3", "2", "1", "￥"});
    QTest::newRow("￥, grouping comma and 元") << "￥1,234.5元"
                                               << "1234.50"
                                               << "壹仟贰佰叁拾肆元伍角"
                                               << "123450" << cells({"0", "5", "4", "3", "2", "1", "￥"});
    QTest::newRow("full-width digits") << "５００"
                                       << "500.00"
                                       << "伍佰元整"
                                       << "50000" << cells({"0", "0", "0", "0", "5", "￥"});
}

void TestEntryBoxes::amountMirror()
{
    QFETCH(QString, typed);
    QFETCH(QString, box);
    QFETCH(QString, capital);
    QFETCH(QString, digits);
    QFETCH(QStringList, grid);

    EntryWindow e;
    // A previous amount is entered first, so every mirror must be overwritten by the row's amount
    // and not merely filled from empty.
    e.typeInto(ControlName::AmountBox, QStringLiteral("87.6")); // a previous cheque's amount
    e.typeInto(ControlName::AmountBox, typed, Qt::Key_Return);
    QCOMPARE(focusedName(), ControlName::PurposeBox);
    QCOMPARE(e.text(ControlName::AmountBox), box);
    QCOMPARE(e.text(ControlName::CapitalAmountLabel), capital);
    QCOMPARE(e.text(ControlName::AmountFiguresLabel), digits);
    QCOMPARE(e.text(ControlName::StubAmountLabel), QStringLiteral("金  额：") + box);
    QCOMPARE(e.digitCells(), grid);
    QVERIFY(e.prompter.messages.isEmpty());

    // Leaving again changes nothing.
    e.typeInto(ControlName::AmountBox, box, Qt::Key_Up);
    // Up from the amount box goes back to the payee box.
    QCOMPARE(focusedName(), ControlName::PayeeBox);
    QCOMPARE(e.text(ControlName::AmountBox), box);
    QCOMPARE(e.digitCells(), grid);
}

void TestEntryBoxes::noAmountClearsEveryMirror()
{
    // No label keeps the previous cheque's amount once the box holds none.
    EntryWindow e;
    // Zero, an empty box and an ideographic space each count as no amount. Each pass first enters
    // a real amount, so the clearing is seen.
    for (const QString &typed : {QStringLiteral("0"), QString(), QStringLiteral("\u3000")}) {
        e.typeInto(ControlName::AmountBox, QStringLiteral("1234.5"));
        QCOMPARE(e.text(ControlName::CapitalAmountLabel), QStringLiteral("壹仟贰佰叁拾肆元伍角"));
        e.typeInto(ControlName::AmountBox, typed, Qt::Key_Down);
        QCOMPARE(focusedName(), ControlName::PurposeBox);
        QCOMPARE(e.digitCells(), cells({}));
        QCOMPARE(e.text(ControlName::CapitalAmountLabel), QString());
        QCOMPARE(e.text(ControlName::AmountFiguresLabel), QString());
        QCOMPARE(e.text(ControlName::StubAmountLabel), QStringLiteral("金  额："));
    }
    // The box keeps the ideographic space as typed; only the mirrors are cleared.
    QCOMPARE(e.text(ControlName::AmountBox), QStringLiteral("\u3000"));
    QVERIFY(e.prompter.messages.isEmpty());
}

void TestEntryBoxes::invalidAmountIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("letters after the number") << "1234.5abc";
    QTest::newRow("two decimal marks") << "12.3.4";
    // A comma followed by one digit cannot be a grouping separator, so the text is refused rather
    // than read as 1234. A negative amount is refused too.
    QTest::newRow("a comma that cannot group") << "1234,5";
    QTest::newRow("letters") << "abc";
    QTest::newRow("negative") << "-5";
}

void TestEntryBoxes::invalidAmountIsRefused()
{
    // Never shortened to its leading number: the box keeps the text in the error colours, no
    // mirror shows an amount, the user is told, and printing refuses with the same words.
    QFETCH(QString, typed);
    EntryWindow e;
    e.typeInto(ControlName::AmountBox, QStringLiteral("1234.5"));
    QLineEdit *amount = e.box(ControlName::AmountBox);
    e.typeInto(ControlName::AmountBox, typed, Qt::Key_Return);
    const QString message = QStringLiteral("金额无效：") + typed;
    // QTRY waits, since the message may arrive after the leave has been handled.
    QTRY_COMPARE(e.prompter.messages.size(), 1);
    QCOMPARE(e.prompter.messages[0].text, message);
    QCOMPARE(focused(), amount);
    QCOMPARE(amount->text(), typed);
    // The refused text turns the box's background red in place of the blue highlight.
    QCOMPARE(amount->palette().color(QPalette::Base), QColor(255, 0, 0));
    QCOMPARE(e.digitCells(), cells({}));
    QCOMPARE(e.text(ControlName::CapitalAmountLabel), QString());
    QCOMPARE(e.text(ControlName::AmountFiguresLabel), QString());
    QCOMPARE(e.text(ControlName::StubAmountLabel), QStringLiteral("金  额："));

    QPushButton *print = e.w.printButton();
    QTest::mouseClick(print, Qt::LeftButton);
    QTRY_COMPARE(e.prompter.messages.size(), 3); // the leave, then the print
    // The third message is the print's refusal, with the same words as the leave. No printer was
    // opened.
    QCOMPARE(e.prompter.messages[2].text, message);
    QCOMPARE(e.printers.openCount, 0);

    // Typed over, the amount is taken and the box is blue again.
    QTRY_COMPARE(focused(), amount);
    // The focus came back without typing, so the text is selected here before it is typed over.
    amount->selectAll();
    type(QStringLiteral("88"));
    press(Qt::Key_Return);
    QTRY_COMPARE(focusedName(), ControlName::PurposeBox);
    QCOMPARE(e.text(ControlName::CapitalAmountLabel), QStringLiteral("捌拾捌元整"));
    QCOMPARE(amount->palette().color(QPalette::Base), Blue);
}

void TestEntryBoxes::tooLongAmountIsRefusedOncePerLeave()
{
    EntryWindow e;
    e.typeInto(ControlName::AmountBox, QStringLiteral("100"));
    // 1234567890 is above the largest amount, and the message names that limit, 999999999.99.
    e.typeInto(ControlName::AmountBox, QStringLiteral("1234567890"));

    QCOMPARE(focusedName(), ControlName::AmountBox);
    QCOMPARE(e.prompter.messages.size(), 1);
    QVERIFY(e.prompter.messages[0].text.contains(QStringLiteral("999999999.99")));
    QCOMPARE(e.text(ControlName::AmountBox), QStringLiteral("1234567890"));
    QCOMPARE(e.text(ControlName::CapitalAmountLabel), QString());
    QCOMPARE(e.text(ControlName::StubAmountLabel), QStringLiteral("金  额：")); // not the previous 100.00
    QCOMPARE(e.digitCells(), cells({}));

    // Each further leave tells it once more.
    press(Qt::Key_Return);
    settle();
    QCOMPARE(focusedName(), ControlName::AmountBox);
    QCOMPARE(e.prompter.messages.size(), 2);

    // A valid amount lets the focus go on.
    type(QStringLiteral("88"));
    press(Qt::Key_Return);
    settle();
    QCOMPARE(focusedName(), ControlName::PurposeBox);
    QCOMPARE(e.text(ControlName::CapitalAmountLabel), QStringLiteral("捌拾捌元整"));
    QCOMPARE(e.prompter.messages.size(), 2);
}

void TestEntryBoxes::voidDateNeverPrints_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");

    // An empty message marks the day-31 case, whose message and box the test body sets. The other
    // rows each name the box and the text at fault.
    QTest::newRow("two-digit year") << ControlName::YearBox.toString() << "26"
                                    << "出票日期的年无效：26";
    QTest::newRow("month with 月") << ControlName::MonthBox.toString() << "5月"
                                   << "出票日期的月无效：5月";
    QTest::newRow("day 32") << ControlName::DayBox.toString() << "32"
                            << "出票日期的日无效：32";
    QTest::newRow("day 31 in November") << ControlName::MonthBox.toString() << "11"
                                        << "";
}

void TestEntryBoxes::voidDateNeverPrints()
{
    // Today is 5 December 2026. The box is typed and left with Enter, the amount is fine, and a
    // click on the print button or the preview tells what is wrong with the date instead of
    // printing a cheque that the bank must refuse.
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);

    EntryWindow e;
    Frminput::SetBoxText(e.w.gridCell(3, 1), QStringLiteral("100")); // a layout to print on
    e.typeInto(ControlName::AmountBox, QStringLiteral("100"));
    QString expected = message;
    QString focusBox = box;
    // Day 31 is typed first and then month 11. Each box passes its own check on leaving, and only
    // the combination is refused when printing.
    if (message.isEmpty()) {
        // Day 31 in November: each box is valid on its own.
        e.typeInto(ControlName::DayBox, QStringLiteral("31"), Qt::Key_Return);
        expected = QStringLiteral("出票日期的日无效：31（2026年11月只有30天）");
        focusBox = ControlName::DayBox.toString();
    }
    e.typeInto(qPrintable(box), typed, Qt::Key_Return);
    QVERIFY(e.prompter.messages.isEmpty()); // leaving the box says nothing

    // Both the print button and the preview button are clicked by object name, with the messages
    // cleared before each, so each must refuse on its own.
    for (const char *command : {"CMDPRINT", "Cmdpreprint"}) {
        e.prompter.messages.clear();
        QTest::mouseClick(e.w.button(QString::fromLatin1(command)), Qt::LeftButton);
        QTRY_COMPARE(e.prompter.messages.size(), 1);
        QCOMPARE(e.prompter.messages[0].text, expected);
        QCOMPARE(e.printers.openCount, 0);
        QVERIFY(e.previewer.shown.isEmpty()); // the message in place of the preview
        // After the refusal, the focus is put on the box at fault.
        QTRY_COMPARE(focusedName(), focusBox);
    }
}

void TestEntryBoxes::purposeQuickCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("leaveWith");
    QTest::addColumn<QString>("purpose");

    // After a quick code, the focus goes to the additional information box whatever key left the
    // purpose box; even Up goes forward.
    QTest::newRow("1 by Enter") << "1" << int(Qt::Key_Return) << "差旅费";
    QTest::newRow("2 by Up") << "2" << int(Qt::Key_Up) << "备用金";
    QTest::newRow("3 by Tab") << "3" << int(Qt::Key_Tab) << "货款";
}

void TestEntryBoxes::purposeQuickCodes()
{
    QFETCH(QString, code);
    QFETCH(int, leaveWith);
    QFETCH(QString, purpose);

    EntryWindow e;
    e.typeInto(ControlName::PurposeBox, code, Qt::Key(leaveWith));
    QCOMPARE(e.text(ControlName::PurposeBox), purpose);
    QCOMPARE(e.text(ControlName::PurposeLabel), QStringLiteral("用途：") + purpose);
    QCOMPARE(e.text(ControlName::StubPurposeLabel), QStringLiteral("用  途：") + purpose);
    QCOMPARE(focusedName(), ControlName::InfoBox);
}

void TestEntryBoxes::purposeHelp()
{
    EntryWindow e;
    // ".9" shows the list of quick codes, with an empty title, then empties the purpose box and
    // keeps the focus there.
    e.typeInto(ControlName::PurposeBox, QStringLiteral(".9"), Qt::Key_Down);
    QCOMPARE(e.prompter.messages.size(), 1);
    QCOMPARE(e.prompter.messages[0].text, QStringLiteral("用途快捷代码:1差旅费 2备用金 3货款"));
    QCOMPARE(e.prompter.messages[0].title, QString()); // the application's default title
    QCOMPARE(e.text(ControlName::PurposeBox), QString());
    QCOMPARE(focusedName(), ControlName::PurposeBox);
}

void TestEntryBoxes::offsetCommands_data()
{
    QTest::addColumn<QString>("offsetBox");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("result");

    // "*+" and "*-" move the right offset box by one, and ".+" and ".-" move the down offset box.
    // A box with no number counts as 0, so "*+" on an empty box gives 1. Worked: 2.5 plus 1 gives
    // 3.5.
    QTest::newRow("*+ twice from 0") << ControlName::RightOffsetBox.toString() << "0"
                                     << QStringList{"*+", "*+"} << "2";
    QTest::newRow("*- from 0") << ControlName::RightOffsetBox.toString() << "0" << QStringList{"*-"} << "-1";
    QTest::newRow(".- from 0") << ControlName::DownOffsetBox.toString() << "0" << QStringList{".-"} << "-1";
    QTest::newRow(".+ from 2.5") << ControlName::DownOffsetBox.toString() << "2.5" << QStringList{".+"}
                                 << "3.5";
    QTest::newRow("*+ on an empty box counts it 0")
        << ControlName::RightOffsetBox.toString() << "" << QStringList{"*+"} << "1";
    QTest::newRow(".- on text counts it 0")
        << ControlName::DownOffsetBox.toString() << "abc" << QStringList{".-"} << "-1";
}

void TestEntryBoxes::offsetCommands()
{
    QFETCH(QString, offsetBox);
    QFETCH(QString, start);
    QFETCH(QStringList, commands);
    QFETCH(QString, result);

    EntryWindow e;
    // The offset box not under test must keep its text, so each command touches only its own box.
    const QString other = offsetBox == ControlName::RightOffsetBox ? ControlName::DownOffsetBox.toString()
                                                                   : ControlName::RightOffsetBox.toString();
    e.w.textBox(offsetBox)->setText(start);
    const QString otherBefore = e.w.textBox(other)->text();
    for (const QString &command : commands) {
        // Each command is left with Return, and then the purpose box is empty and still focused,
        // so the command text never becomes a purpose.
        e.typeInto(ControlName::PurposeBox, command, Qt::Key_Return);
        QCOMPARE(focusedName(), ControlName::PurposeBox);
        QCOMPARE(e.text(ControlName::PurposeBox), QString());
    }
    QCOMPARE(e.w.textBox(offsetBox)->text(), result);
    QCOMPARE(e.w.textBox(other)->text(), otherBefore);
    QCOMPARE(e.text(ControlName::PurposeLabel), QStringLiteral("用途："));
}

void TestEntryBoxes::typedPurposeShowsInTheDrawing_data()
{
    QTest::addColumn<bool>(
        "pickFromList"); // first 差旅费 from the purpose list, else the quick code 3 (货款)
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("leaveByClick"); // a click into the amount box, else Tab

    // Texts that only look like codes are kept as purposes: a code behind a blank, an offset
    // command with a trailing blank, and the help code followed by a dot.
    QTest::newRow("after a code, Tab") << false << QStringLiteral("办公用品") << false;
    QTest::newRow("after a list pick, a click elsewhere") << true << QStringLiteral("工程款") << true;
    QTest::newRow("a code behind a blank is text") << false << QStringLiteral(" 1") << false;
    QTest::newRow("an offset command behind text") << false << QStringLiteral("*+ ") << false;
    QTest::newRow("help code followed by a dot") << true << QStringLiteral(".9.") << true;
    QTest::newRow("emptied") << false << QString() << false;
}

void TestEntryBoxes::typedPurposeShowsInTheDrawing()
{
    // The drawing's purpose lines show what the purpose box holds, which is what prints, however
    // the box got it.
    QFETCH(bool, pickFromList);
    QFETCH(QString, typed);
    QFETCH(bool, leaveByClick);

    EntryWindow e;
    QLineEdit *purpose = e.box(ControlName::PurposeBox);
    if (pickFromList) {
        purpose->setFocus(Qt::TabFocusReason);
        // The path through the list ends on the print button, and the purpose label must already
        // show the picked entry.
        press(Qt::Key_Return); // an empty box opens the list
        press(Qt::Key_Return); // its first entry
        QCOMPARE(focusedName(), ControlName::PrintButton);
    } else {
        e.typeInto(ControlName::PurposeBox, QStringLiteral("3"));
    }
    const QString first = pickFromList ? QStringLiteral("差旅费") : QStringLiteral("货款");
    QCOMPARE(e.text(ControlName::PurposeLabel), QStringLiteral("用途：") + first);

    if (leaveByClick) {
        // The click returns the focus; selectAll then makes the typing replace the picked purpose
        // before a click in the amount box leaves.
        QTest::mouseClick(purpose, Qt::LeftButton);
        purpose->selectAll();
        type(typed);
        QTest::mouseClick(e.box(ControlName::AmountBox), Qt::LeftButton);
        settle();
        QCOMPARE(focusedName(), ControlName::AmountBox);
    } else {
        e.typeInto(ControlName::PurposeBox, typed, Qt::Key_Tab);
        QCOMPARE(focusedName(), ControlName::InfoBox);
    }
    QCOMPARE(e.text(ControlName::PurposeBox), typed);
    QCOMPARE(e.text(ControlName::PurposeLabel), QStringLiteral("用途：") + typed);
    QCOMPARE(e.text(ControlName::StubPurposeLabel), QStringLiteral("用  途：") + typed);
    // The right offset stays 0, so "*+ " with its trailing blank was not run as a command.
    QCOMPARE(e.text(ControlName::RightOffsetBox), QStringLiteral("0"));
    QVERIFY(e.prompter.messages.isEmpty());
}

void TestEntryBoxes::purposeListTakenWithEnter()
{
    EntryWindow e;
    QListWidget *purposes = e.w.purposeList();
    QPushButton *take = e.w.button(ControlName::TakePurposeButton);
    e.box(ControlName::PurposeBox)->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    QVERIFY(purposes->isVisible());
    QVERIFY(take->isVisible());
    // While the list is open, its take button is visible and is the default, and the list itself
    // has the focus.
    QVERIFY(take->isDefault());
    QCOMPARE(focused(), purposes);

    press(Qt::Key_Down);
    press(Qt::Key_Down);
    // Two Down presses in the purpose list leave the list named PurposeNumberList at row 2, the
    // third entry.
    QCOMPARE(e.w.listBox(ControlName::PurposeNumberList)->currentRow(), 2);
    FocusCounter passing(
        {e.box(ControlName::YearBox), e.box(ControlName::PayeeBox), e.box(ControlName::AmountBox)});
    press(Qt::Key_Return);
    // No focus arrives in any of these boxes on the way, so the focus goes straight from the list
    // to the print button without firing their leave handlers.
    QCOMPARE(passing.total(), 0); // the focus goes straight to the print button
    QCOMPARE(e.text(ControlName::PurposeBox), QStringLiteral("货款"));
    QCOMPARE(e.text(ControlName::PurposeLabel), QStringLiteral("用途：货款"));
    QCOMPARE(e.text(ControlName::StubPurposeLabel), QStringLiteral("用  途：货款"));
    QVERIFY(purposes->isHidden());
    QVERIFY(take->isHidden());
    QVERIFY(!take->isDefault());
    QCOMPARE(focusedName(), ControlName::PrintButton);
}

void TestEntryBoxes::purposeListTakenByDoubleClick()
{
    EntryWindow e;
    e.box(ControlName::PurposeBox)->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    QListWidget *purposes = e.w.purposeList();
    const QPoint second = purposes->visualItemRect(purposes->item(1)).center();
    // The first click makes the second entry current, and the double click on it takes it.
    QTest::mouseClick(purposes->viewport(), Qt::LeftButton, {}, second);
    FocusCounter passing({e.box(ControlName::YearBox)});
    QTest::mouseDClick(purposes->viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(passing.total(), 0);
    QCOMPARE(e.text(ControlName::PurposeBox), QStringLiteral("备用金"));
    QCOMPARE(e.text(ControlName::StubPurposeLabel), QStringLiteral("用  途：备用金"));
    QVERIFY(purposes->isHidden());
    QCOMPARE(focusedName(), ControlName::PrintButton);
}

void TestEntryBoxes::label7ShowsTheHelp()
{
    EntryWindow e;
    QTest::mouseClick(e.w.label(ControlName::PurposeCaptionLabel), Qt::LeftButton);
    QCOMPARE(e.prompter.messages.size(), 1);
    QCOMPARE(e.prompter.messages[0].text, QStringLiteral("用途快捷代码:1差旅费 2备用金 3货款"));
    QCOMPARE(e.prompter.messages[0].title, QString());
    // Only a left click shows the help; a right click adds no message.
    QTest::mouseClick(e.w.label(ControlName::PurposeCaptionLabel), Qt::RightButton);
    QCOMPARE(e.prompter.messages.size(), 1);
}

void TestEntryBoxes::additionalInformationOnTheStub()
{
    EntryWindow e;
    // Down from the additional information goes to the print button, and Up goes to the purpose
    // box. The stub shows the text after its caption, or the caption alone when the box is empty.
    e.typeInto(ControlName::InfoBox, QStringLiteral("合同号 A-17"), Qt::Key_Down);
    QCOMPARE(e.text(ControlName::StubInfoLabel), QStringLiteral("附加信息：合同号 A-17"));
    QCOMPARE(focusedName(), ControlName::PrintButton);
    e.typeInto(ControlName::InfoBox, QString(), Qt::Key_Up);
    QCOMPARE(e.text(ControlName::StubInfoLabel), QStringLiteral("附加信息："));
    QCOMPARE(focusedName(), ControlName::PurposeBox);

    // Enter there does nothing of its own.
    e.box(ControlName::InfoBox)->setFocus(Qt::TabFocusReason);
    type(QStringLiteral("x"));
    press(Qt::Key_Return);
    settle();
    QCOMPARE(focusedName(), ControlName::InfoBox);
    QCOMPARE(e.text(ControlName::InfoBox), QStringLiteral("x"));
}

void TestEntryBoxes::onlyOneListAndOneDefaultAtATime()
{
    EntryWindow e;
    QListWidget *payees = e.w.payeeList();
    QListWidget *purposes = e.w.purposeList();
    QPushButton *takePayee = e.w.button(ControlName::TakePayeeButton);
    QPushButton *takePurpose = e.w.button(ControlName::TakePurposeButton);

    QCOMPARE(focusedName(), ControlName::PayeeBox);
    // Return in the empty payee box opens the payee list and makes its take button the default.
    press(Qt::Key_Return);
    QVERIFY(payees->isVisible() && purposes->isHidden());
    QVERIFY(takePayee->isDefault());

    e.box(ControlName::PurposeBox)->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    QVERIFY(purposes->isVisible() && payees->isHidden());
    QVERIFY(takePurpose->isDefault());
    QVERIFY(!takePayee->isDefault());
    // defaultButton() reports the same button that isDefault() marks.
    QCOMPARE(e.w.defaultButton().button(), takePurpose);

    e.box(ControlName::PayeeBox)->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    QVERIFY(payees->isVisible() && purposes->isHidden());
    QVERIFY(takePayee->isDefault());
    QVERIFY(!takePurpose->isDefault());
}

void TestEntryBoxes::abandonedListNeverOverwritesWhatWasTyped_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("take");
    QTest::addColumn<QString>("typed");

    QTest::newRow("payee list") << ControlName::PayeeBox.toString() << ControlName::PayeeList.toString()
                                << ControlName::TakePayeeButton.toString() << "上海某某贸易公司";
    QTest::newRow("purpose list") << ControlName::PurposeBox.toString() << ControlName::PurposeList.toString()
                                  << ControlName::TakePurposeButton.toString() << "办公用品";
}

void TestEntryBoxes::abandonedListNeverOverwritesWhatWasTyped()
{
    // The list opens on Enter in the empty box, the user clicks back into the box and types
    // instead, goes on with Enter and ends with Enter in the additional information: what was
    // typed stays, and that last Enter does nothing.
    QFETCH(QString, box);
    QFETCH(QString, list);
    QFETCH(QString, take);
    QFETCH(QString, typed);

    // The dictionary is stored as names each followed by a comma.
    EntryWindow e(QStringLiteral("北京建设工程有限公司,天津某某商贸公司,"));
    QLineEdit *from = e.w.textBox(box);
    QListWidget *picks = e.w.listBox(list);
    QPushButton *takeButton = e.w.button(take);
    const bool payee = box == ControlName::PayeeBox;
    // For the purpose row, the payee and the amount are entered first, so the closing checks on
    // payee and amount hold for both rows.
    if (!payee) {
        e.typeInto(ControlName::PayeeBox, QStringLiteral("上海某某贸易公司"), Qt::Key_Return);
        e.typeInto(ControlName::AmountBox, QStringLiteral("500"), Qt::Key_Return);
    }
    from->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    QTRY_VERIFY(picks->isVisible());
    QCOMPARE(focused(), picks);
    QVERIFY(takeButton->isDefault());
    // The list opens with an entry already selected, so taking it by mistake would overwrite the
    // box.
    QVERIFY(!picks->selectedItems().isEmpty());

    QTest::mouseClick(from, Qt::LeftButton, {}, from->rect().center());
    QTRY_COMPARE(focused(), from);
    QVERIFY(picks->isHidden());
    QVERIFY(takeButton->isHidden());
    QVERIFY(!takeButton->isDefault());
    // Clicking back into the box closes the list and clears the default. Otherwise the later
    // Returns would take the selected entry.
    QCOMPARE(e.w.defaultButton().button(), nullptr);

    type(typed);
    press(Qt::Key_Return);
    // In the payee row, the path goes on through the amount and quick code 2, which explains the
    // expected purpose further down.
    if (payee) {
        QTRY_COMPARE(focusedName(), ControlName::AmountBox);
        type(QStringLiteral("500"));
        press(Qt::Key_Return);
        QTRY_COMPARE(focusedName(), ControlName::PurposeBox);
        type(QStringLiteral("2"));
        press(Qt::Key_Return);
    }
    QTRY_COMPARE(focusedName(), ControlName::InfoBox);
    type(QStringLiteral("x"));
    press(Qt::Key_Return);
    settle();

    QCOMPARE(focusedName(), ControlName::InfoBox);
    QCOMPARE(e.text(ControlName::PayeeBox), QStringLiteral("上海某某贸易公司"));
    QCOMPARE(e.text(ControlName::PayeeLabel), QStringLiteral("收款人：上海某某贸易公司"));
    QCOMPARE(e.text(ControlName::StubPayeeLabel), QStringLiteral("收款人：上海某某贸易公司"));
    // The amount box shows 500 with two decimals once it has been left.
    QCOMPARE(e.text(ControlName::AmountBox), QStringLiteral("500.00"));
    if (payee) {
        QCOMPARE(e.text(ControlName::PurposeBox), QStringLiteral("备用金"));
    } else {
        QCOMPARE(e.text(ControlName::PurposeBox), typed);
        QCOMPARE(e.text(ControlName::PurposeLabel), QStringLiteral("用途：") + typed);
    }
    QCOMPARE(e.text(ControlName::InfoBox), QStringLiteral("x"));
    QVERIFY(picks->isHidden());
    QVERIFY(takeButton->isHidden());
}

void TestEntryBoxes::openingAListHidesTheOtherTakeButton()
{
    // "<<" must not stay beside the payee list: a click on it would take a purpose from a list
    // that is not shown.
    EntryWindow e(QStringLiteral("北京建设工程有限公司,"));
    QPushButton *takePurpose = e.w.button(ControlName::TakePurposeButton);
    QPushButton *takePayee = e.w.button(ControlName::TakePayeeButton);
    e.box(ControlName::PurposeBox)->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    QTRY_VERIFY(takePurpose->isVisible());

    QTest::mouseClick(e.box(ControlName::PayeeBox), Qt::LeftButton);
    QTRY_COMPARE(focusedName(), ControlName::PayeeBox);
    press(Qt::Key_Return);
    QTRY_VERIFY(e.w.payeeList()->isVisible());
    QVERIFY(takePayee->isVisible());
    QVERIFY(takePurpose->isHidden());
    QVERIFY(e.w.purposeList()->isHidden());
    QCOMPARE(e.w.defaultButton().button(), takePayee);

    // And the other way round.
    QTest::mouseClick(e.box(ControlName::PurposeBox), Qt::LeftButton);
    QTRY_COMPARE(focusedName(), ControlName::PurposeBox);
    QVERIFY(takePayee->isHidden());
    press(Qt::Key_Return);
    QTRY_VERIFY(takePurpose->isVisible());
    QVERIFY(takePayee->isHidden());
    QVERIFY(e.w.payeeList()->isHidden());
    // Opening the payee list and then leaving it for the purpose box put nothing into the payee
    // box.
    QCOMPARE(e.text(ControlName::PayeeBox), QString());
}

void TestEntryBoxes::escapeClosesTheList_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("take");
    QTest::addColumn<int>("downs");

    // downs moves the current entry before Escape, so the discard is checked on the first entry
    // and on a later one.
    QTest::newRow("payee list, first name")
        << ControlName::PayeeBox.toString() << ControlName::PayeeList.toString()
        << ControlName::TakePayeeButton.toString() << 0;
    QTest::newRow("payee list, second name")
        << ControlName::PayeeBox.toString() << ControlName::PayeeList.toString()
        << ControlName::TakePayeeButton.toString() << 1;
    QTest::newRow("purpose list, first purpose")
        << ControlName::PurposeBox.toString() << ControlName::PurposeList.toString()
        << ControlName::TakePurposeButton.toString() << 0;
    QTest::newRow("purpose list, third purpose")
        << ControlName::PurposeBox.toString() << ControlName::PurposeList.toString()
        << ControlName::TakePurposeButton.toString() << 2;
}

void TestEntryBoxes::escapeClosesTheList()
{
    QFETCH(QString, box);
    QFETCH(QString, list);
    QFETCH(QString, take);
    QFETCH(int, downs);

    EntryWindow e(QStringLiteral("北京建设工程有限公司,天津某某商贸公司,"));
    QLineEdit *from = e.w.textBox(box);
    QListWidget *picks = e.w.listBox(list);
    QPushButton *takeButton = e.w.button(take);
    const QString purposeLabel = e.text(ControlName::PurposeLabel);
    from->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    QTRY_COMPARE(focused(), picks);
    for (int i = 0; i < downs; ++i)
        press(Qt::Key_Down);

    press(Qt::Key_Escape);
    QTRY_COMPARE(focused(), from);
    QVERIFY(picks->isHidden());
    QVERIFY(takeButton->isHidden());
    QVERIFY(!takeButton->isDefault());
    // Escape takes nothing: the box stays empty, the payee label shows only its caption, and the
    // purpose label is as it was before.
    QCOMPARE(from->text(), QString());
    QCOMPARE(e.text(ControlName::PayeeLabel), QStringLiteral("收款人："));
    QCOMPARE(e.text(ControlName::PurposeLabel), purposeLabel);

    // Enter opens the list again, and takes what is picked there.
    press(Qt::Key_Return);
    QTRY_COMPARE(focused(), picks);
    press(Qt::Key_Return);
    QTRY_VERIFY(picks->isHidden());
    // The reopened list keeps the entry that was current before Escape, so Return takes the entry
    // at row downs.
    QCOMPARE(from->text(), picks->item(downs)->text());
}

void TestEntryBoxes::enterPressesTheFocusedButton()
{
    // As in a dialog, a focused button takes Enter itself. Once the focus has left the payee
    // list there is no default button any more: Enter where no control uses it does nothing.
    EntryWindow e(QStringLiteral("北京建设工程有限公司,"));
    e.box(ControlName::PayeeBox)->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return); // the payee list opens; Cmdselectman is the default
    QPushButton *other = e.w.selectPrinterButton();
    other->disconnect(); // only the key's effect is looked at here, not the printer choice
    QSignalSpy pressed(other, &QPushButton::clicked);
    other->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    // Return on a focused button clicks it exactly once. The default take button does not get it,
    // and the payee list closes.
    QCOMPARE(pressed.size(), 1);
    QVERIFY(e.w.payeeList()->isHidden());
    QVERIFY(!e.w.button(ControlName::TakePayeeButton)->isDefault());

    e.w.control(ControlName::ParametersCheck)->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    settle();
    // Return on the check box neither moves the focus, fills the payee box nor clicks the printer
    // button again.
    QCOMPARE(focusedName(), ControlName::ParametersCheck);
    QCOMPARE(e.text(ControlName::PayeeBox), QString());
    QCOMPARE(pressed.size(), 1);
}

QTEST_MAIN(TestEntryBoxes)
#include "tst_entry_boxes.moc"
