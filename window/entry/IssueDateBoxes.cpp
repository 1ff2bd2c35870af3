// The issue-date boxes Text1(0..2): the capital date and the stub's date line on leaving a box,
// the arrow keys along the entry path, and Enter as a Tab keystroke.

#include "window/entry/IssueDateBoxes.h"

#include "config/Prompter.h"
#include "entry/DateEntry.h"
#include "printing/PrintEngine.h"
#include "window/Frminput.h"
#include "window/FrminputForm.h"
#include "window/entry/EntryBoxes.h"

#include <QLabel>
#include <QLineEdit>

namespace vozaroz {

namespace {

// An empty optional leaves the label as it was, so a leave that yields no capital year, for
// example, keeps the previous one instead of blanking it.
void setIfGiven(QLabel *label, const std::optional<QString> &text)
{
    if (text)
        label->setText(*text);
}

void leaveDateBox(Frminput &window, int index)
{
    // LeaveDateBox gets the text of all three boxes and which box was left. The cast maps index 0,
    // 1 and 2 to the year, month and day boxes.
    const DateBoxLeft left =
        LeaveDateBox(static_cast<DateBox>(index), window.dateBox(0)->text(), window.dateBox(1)->text(),
                     window.dateBox(2)->text(), window.capitalForm());
    setIfGiven(window.label(ControlName::CapitalYearLabel), left.capitalYear);
    setIfGiven(window.label(ControlName::CapitalMonthLabel), left.capitalMonth);
    setIfGiven(window.label(ControlName::CapitalDayLabel), left.capitalDay);
    window.label(ControlName::StubDateLabel)->setText(left.stubDate);
    // A refused value brings the focus back to the same box once the current focus change is over.
    if (left.holdFocus)
        window.entryBoxes().refocusLater(window.dateBox(index));
}

} // namespace

bool RefuseIssueDateForPrinting(Frminput &window)
{
    IssueDateShown date;
    date.year = window.dateBox(0)->text();
    date.month = window.dateBox(1)->text();
    date.day = window.dateBox(2)->text();
    date.capitalYear = window.label(ControlName::CapitalYearLabel)->text();
    date.capitalMonth = window.label(ControlName::CapitalMonthLabel)->text();
    date.capitalDay = window.label(ControlName::CapitalDayLabel)->text();
    date.stubDate = window.label(ControlName::StubDateLabel)->text();
    date.form = window.capitalForm();
    // The check sees what the window shows, both the boxes and the labels, rather than values
    // recomputed from the boxes.
    const std::optional<IssueDateProblem> problem = CheckIssueDate(date);
    if (!problem)
        return false;
    window.prompter().showMessage(problem->message, QString::fromUtf16(PrintMessageTitle),
                                  MessageIcon::Warning);
    // The problem names the box to correct. moveFocus gives it the focus as the keyboard would, so
    // it gets the entry highlight.
    EntryBoxes::moveFocus(window.dateBox(static_cast<int>(problem->box)));
    return true;
}

void AttachIssueDateEntry(Frminput &window)
{
    EntryBoxes &boxes = window.entryBoxes();
    QLineEdit *year = window.dateBox(0);
    QLineEdit *month = window.dateBox(1);
    QLineEdit *day = window.dateBox(2);
    QLineEdit *payee = window.payeeBox();
    const auto to = [](QWidget *target) { return [target] { EntryBoxes::moveFocus(target); }; };

    QLineEdit *const order[3] = {year, month, day};
    for (int i = 0; i < 3; ++i) {
        QLineEdit *box = order[i];
        EntryBoxes::Behaviour behaviour;
        behaviour.leave = [&window, i] { leaveDateBox(window, i); };
        // Up in the year box does nothing but still uses up the key. An empty std::function would
        // let the key go on.
        behaviour.up = i == 0 ? std::function<void()>([] {}) : to(order[i - 1]);
        behaviour.down = to(i == 2 ? payee : order[i + 1]);
        // Enter follows the tab order rather than the arrow path.
        behaviour.enter = [box] { EntryBoxes::sendTab(box); };
        boxes.add(box, std::move(behaviour));
    }
}

void MirrorIssueDate(Frminput &window)
{
    // Unlike leaveDateBox, this overwrites all three capital labels and leaves the stub date and
    // the focus alone.
    const CapitalDateShown capital = CapitalDateOf(window.dateBox(0)->text(), window.dateBox(1)->text(),
                                                   window.dateBox(2)->text(), window.capitalForm());
    window.label(ControlName::CapitalYearLabel)->setText(capital.capitalYear);
    window.label(ControlName::CapitalMonthLabel)->setText(capital.capitalMonth);
    window.label(ControlName::CapitalDayLabel)->setText(capital.capitalDay);
}

} // namespace vozaroz
