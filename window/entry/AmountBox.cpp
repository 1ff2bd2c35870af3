// The amount box Text3(0): on leaving it the amount is normalised and mirrored into the capital
// amount, the hidden digit holder, the stub's amount line and the digit grid, or every mirror is
// cleared when the box holds no amount; a refused text keeps the focus and turns the box white on
// red. The arrow keys and Enter move along the entry path.

#include "window/entry/AmountBox.h"

#include "config/Prompter.h"
#include "entry/AmountEntry.h"
#include "entry/EntryHighlight.h"
#include "window/Frminput.h"
#include "window/FrminputForm.h"
#include "window/entry/EntryBoxes.h"

#include <QLabel>
#include <QLineEdit>

namespace vozaroz {

namespace {

void setBackground(QLineEdit *box, const QColor &colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Text, EntryText());
    box->setPalette(palette);
}

void leaveAmountBox(Frminput &window, QLineEdit *box, bool amountBox)
{
    // The hidden elements of the array only empty the grid.
    const AmountBoxLeft left =
        amountBox ? LeaveAmountBox(box->text(), window.capitalForm()) : AmountBoxLeft{};
    for (int i = 0; i < DigitCellCount; ++i)
        window.label(ElementName(ControlName::DigitLabels, i))
            ->setText(left.digitCells[static_cast<size_t>(i)]);
    if (!amountBox)
        return;
    if (left.boxText)
        Frminput::SetBoxText(box, *left.boxText);
    window.capitalAmountLabel()->setText(left.capitalAmount);
    window.label(ControlName::AmountFiguresLabel)->setText(left.amountFigures);
    window.label(ControlName::StubAmountLabel)->setText(left.stubAmount);
    if (!left.holdFocus) {
        if (box->palette().color(QPalette::Base) == EntryErrorBackground())
            setBackground(box, EntryBackground());
        return;
    }
    // Back in the box, which then shows the error colours, and told once per leave.
    const QString message = left.message;
    window.entryBoxes().refocusLater(box, [&window, box, message] {
        setBackground(box, EntryErrorBackground());
        window.prompter().showMessage(message, AmountMessageTitle(), MessageIcon::Warning);
    });
}

} // namespace

void AttachAmountEntry(Frminput &window)
{
    EntryBoxes &boxes = window.entryBoxes();
    QLineEdit *payee = window.payeeBox();
    QLineEdit *purpose = window.purposeBox();
    for (int i = 0; i < 3; ++i) {
        QLineEdit *box = window.textBox(ElementName(ControlName::AmountBoxes, i));
        EntryBoxes::Behaviour behaviour;
        behaviour.leave = [&window, box, i] { leaveAmountBox(window, box, i == 0); };
        behaviour.up = [payee] { EntryBoxes::moveFocus(payee); };
        behaviour.down = [purpose] { EntryBoxes::moveFocus(purpose); };
        behaviour.enter = behaviour.down;
        boxes.add(box, std::move(behaviour));
    }
}

} // namespace vozaroz
