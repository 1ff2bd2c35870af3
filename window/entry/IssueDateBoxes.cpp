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

QLineEdit *dateBox(Frminput &window, int index)
{
    return window.textBox(ElementName(u"Text1", index));
}

void setIfGiven(QLabel *label, const std::optional<QString> &text)
{
    if (text)
        label->setText(*text);
}

void leaveDateBox(Frminput &window, int index)
{
    const DateBoxLeft left = LeaveDateBox(static_cast<DateBox>(index), dateBox(window, 0)->text(),
                                          dateBox(window, 1)->text(), dateBox(window, 2)->text(),
                                          window.capitalForm());
    setIfGiven(window.label(QStringLiteral("Labyear")), left.labYear);
    setIfGiven(window.label(QStringLiteral("Labmonth")), left.labMonth);
    setIfGiven(window.label(QStringLiteral("Labday")), left.labDay);
    window.label(QStringLiteral("Labdate2"))->setText(left.labDate2);
    if (left.holdFocus)
        window.entryBoxes().refocusLater(dateBox(window, index));
}

} // namespace

bool RefuseIssueDateForPrinting(Frminput &window)
{
    IssueDateShown date;
    date.year = dateBox(window, 0)->text();
    date.month = dateBox(window, 1)->text();
    date.day = dateBox(window, 2)->text();
    date.labYear = window.label(QStringLiteral("Labyear"))->text();
    date.labMonth = window.label(QStringLiteral("Labmonth"))->text();
    date.labDay = window.label(QStringLiteral("Labday"))->text();
    date.labDate2 = window.label(QStringLiteral("Labdate2"))->text();
    date.form = window.capitalForm();
    const std::optional<IssueDateProblem> problem = CheckIssueDate(date);
    if (!problem)
        return false;
    window.prompter().showMessage(problem->message, QString::fromUtf16(PrintMessageTitle), MessageIcon::Warning);
    EntryBoxes::moveFocus(dateBox(window, static_cast<int>(problem->box)));
    return true;
}

void AttachIssueDateEntry(Frminput &window)
{
    EntryBoxes &boxes = window.entryBoxes();
    QLineEdit *year = dateBox(window, 0);
    QLineEdit *month = dateBox(window, 1);
    QLineEdit *day = dateBox(window, 2);
    QLineEdit *payee = window.textBox(QStringLiteral("Text2(1)"));
    const auto to = [](QWidget *target) { return [target] { EntryBoxes::moveFocus(target); }; };

    QLineEdit *const order[3] = {year, month, day};
    for (int i = 0; i < 3; ++i) {
        QLineEdit *box = order[i];
        EntryBoxes::Behaviour behaviour;
        behaviour.leave = [&window, i] { leaveDateBox(window, i); };
        behaviour.up = i == 0 ? std::function<void()>([] {}) : to(order[i - 1]);
        behaviour.down = to(i == 2 ? payee : order[i + 1]);
        behaviour.enter = [box] { EntryBoxes::sendTab(box); };
        boxes.add(box, std::move(behaviour));
    }
}

void MirrorIssueDate(Frminput &window)
{
    const CapitalDateShown capital = CapitalDateOf(dateBox(window, 0)->text(), dateBox(window, 1)->text(),
                                                   dateBox(window, 2)->text(), window.capitalForm());
    window.label(QStringLiteral("Labyear"))->setText(capital.labYear);
    window.label(QStringLiteral("Labmonth"))->setText(capital.labMonth);
    window.label(QStringLiteral("Labday"))->setText(capital.labDay);
}

} // namespace vozaroz
