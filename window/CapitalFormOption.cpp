// The check box "规范大写" (Chkstandardcapital): the capital forms in force. Read from the settings
// file at start-up; a click stores it and converts the capital amount and date of the drawing again
// from the boxes, so that what shows is what prints and what the print guards accept.

#include "window/CapitalFormOption.h"

#include "config/CapitalFormSetting.h"
#include "config/Prompter.h"
#include "entry/AmountEntry.h"
#include "window/Frminput.h"
#include "window/entry/IssueDateBoxes.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace vozaroz {

namespace {

QCheckBox *optionBox(Frminput &window)
{
    return window.checkBox(ControlName::StandardCapitalCheck);
}

// The capital amount from the amount box as it stands; a box without an accepted amount leaves
// the label as it is (its own leave handler has emptied it or will refuse the text).
void convertCapitalAmount(Frminput &window)
{
    const AmountBoxLeft left = LeaveAmountBox(window.amountBox()->text(), window.capitalForm());
    if (left.outcome == AmountBoxLeft::Outcome::Accepted)
        window.capitalAmountLabel()->setText(left.capitalAmount);
}

void capitalFormClicked(Frminput &window, bool standard)
{
    const CapitalForm form = standard ? CapitalForm::Standard : CapitalForm::Customary;
    window.setCapitalForm(form);
    convertCapitalAmount(window);
    MirrorIssueDate(window);
    QString error;
    if (!WriteCapitalFormSetting(window.layoutStore().settingsPath(), form, &error)) {
        window.prompter().showMessage(QStringLiteral("“规范大写”未能保存：") + error,
                                      QStringLiteral("提示："), MessageIcon::Warning);
    }
}

} // namespace

void LoadCapitalFormOption(Frminput &window)
{
    const CapitalForm form = ReadCapitalFormSetting(window.layoutStore().settingsPath());
    window.setCapitalForm(form);
    optionBox(window)->setChecked(form == CapitalForm::Standard);
}

void AttachCapitalFormOption(Frminput &window)
{
    QObject::connect(optionBox(window), &QCheckBox::clicked, &window,
                     [&window](bool checked) { capitalFormClicked(window, checked); });
}

} // namespace vozaroz
