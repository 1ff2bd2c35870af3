// Bank and cheque-type choice: the drawing's titles, the default button's tooltip, the selection
// count and the reload of the chosen pair's layout.

#include "config/Prompter.h"
#include "window/Frminput.h"
#include "window/LayoutCommands.h"
#include "window/WindowBehaviour.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace vozaroz {

void Frminput::setBankTitles(int index)
{
    const QString bank = bankButton(index)->text();
    label(ControlName::BankTitleLabel)->setText(bank);
    label(ControlName::StubTitleLabel)->setText(bank + QStringLiteral("支票存根"));
    button(ControlName::SetDefaultButton)
        ->setToolTip(QStringLiteral("设置") + bank + QStringLiteral("为默认银行"));
}

bool Frminput::settleUnsavedLayout()
{
    if (!layoutEdited())
        return true;
    switch (
        m_prompter.askToSave(QStringLiteral("当前版式的参数已修改，是否保存？"), QStringLiteral("提示："))) {
    case SaveAnswer::Save:
        return SaveLayoutFromGrid(*this);
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

void Frminput::bankChosen(int index)
{
    if (!bankButton(index))
        return;
    setBankTitles(index); // the body and stub titles and the default button's tooltip
    if (QRadioButton *type = typeButton(m_store.chequeType()))
        label(ControlName::ChequeTypeTitleLabel)->setText(type->text());
    m_store.select(index, m_store.chequeType());
    // On a failed load the grid keeps the previous pair's values; the loader has told the user.
    if (m_store.LoadLayoutProfile())
        ShowLayoutProfile();
}

void Frminput::chequeTypeChosen(int index)
{
    QRadioButton *chosen = typeButton(index);
    if (!chosen)
        return;
    m_store.select(m_store.bankIndex(), index);
    label(ControlName::ChequeTypeTitleLabel)->setText(chosen->text());
    if (m_store.LoadLayoutProfile())
        ShowLayoutProfile();
}

void Frminput::bankPanelsSwitched(bool shown)
{
    control(ControlName::BankPanel)->setVisible(shown);
    control(ControlName::ChequeTypePanel)->setVisible(shown);
    for (QStringView name : {ControlName::TitleLabel, ControlName::TitleTopLine, ControlName::TitleSideLine})
        control(name)->setVisible(!shown);
}

namespace {

// Checks `previous` again after its group's selection moved to `chosen`, without a reload. The
// focus goes back with it once the click or arrow key that moved it to `chosen` is done.
void restoreChoice(QRadioButton *chosen, QRadioButton *previous)
{
    if (!previous)
        return;
    const QList<QRadioButton *> group = previous->parentWidget()->findChildren<QRadioButton *>();
    for (QRadioButton *button : group)
        button->blockSignals(true);
    previous->setChecked(true);
    for (QRadioButton *button : group)
        button->blockSignals(false);
    QMetaObject::invokeMethod(
        previous,
        [chosen, previous] {
            if (chosen->hasFocus())
                previous->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

} // namespace

void AttachSelectionHandlers(Frminput &window)
{
    // A choice is a change of the selected button, by a click, an arrow key or start-up; a click
    // on the button that is already selected changes nothing and keeps unsaved grid edits. Unsaved
    // edits of the pair being left are settled first; 取消 puts the previous button back.
    for (int i = 0; i < BankCount(); ++i) {
        QObject::connect(window.bankButton(i), &QRadioButton::toggled, &window, [&window, i](bool checked) {
            if (!checked)
                return;
            if (window.settleUnsavedLayout())
                window.bankChosen(i);
            else
                restoreChoice(window.bankButton(i), window.bankButton(window.layoutStore().bankIndex()));
        });
    }
    for (int i = 0; i < ChequeTypeCount; ++i) {
        QObject::connect(window.typeButton(i), &QRadioButton::toggled, &window, [&window, i](bool checked) {
            if (!checked)
                return;
            if (window.settleUnsavedLayout())
                window.chequeTypeChosen(i);
            else
                restoreChoice(window.typeButton(i), window.typeButton(window.layoutStore().chequeType()));
        });
    }
    QObject::connect(window.checkBox(ControlName::BanksCheck), &QCheckBox::toggled, &window,
                     [&window](bool checked) { window.bankPanelsSwitched(checked); });
}

} // namespace vozaroz
