// The parameter switch "参数" and the simple mode "切换": visibility and places of the panels.

#include "window/Frminput.h"
#include "window/WindowBehaviour.h"

#include <QCheckBox>
#include <QLineEdit>

namespace vozaroz {

void Frminput::RememberPanelPositions()
{
    const QWidget *input = control(QStringLiteral("FraWritein"));
    m_positions = RecordPanelPositions(input->geometry(), control(QStringLiteral("Frasmall"))->pos(),
                                       control(QStringLiteral("Frame1"))->pos(),
                                       control(QStringLiteral("Line29"))->y());
}

void Frminput::parameterPanelsSwitched(bool shown)
{
    if (shown)
        control(QStringLiteral("Frame3"))->setVisible(false);
    control(QStringLiteral("Frame1"))->setVisible(shown);
    control(QStringLiteral("Frasmall"))->setVisible(shown);
}

void Frminput::focusPayeeAtEnd()
{
    QLineEdit *payee = textBox(QStringLiteral("Text2(1)"));
    payee->setCursorPosition(static_cast<int>(payee->text().size()));
    payee->setFocus(Qt::OtherFocusReason);
}

void Frminput::simpleModeSwitched(bool on)
{
    QWidget *input = control(QStringLiteral("FraWritein"));
    QWidget *small = control(QStringLiteral("Frasmall"));
    QWidget *param = control(QStringLiteral("Frame1"));
    const PanelPositions &p = m_positions;
    const auto setSimpleBoxes = [this](bool visible) {
        for (const char *name : {"Label1", "Label28", "Text2(0)", "Text2(2)"})
            control(QString::fromLatin1(name))->setVisible(visible);
    };
    if (on) {
        setSimpleBoxes(true);
        control(QStringLiteral("Frame4"))->setVisible(false);
        input->setGeometry(QRect(p.inputSimple, QSize(input->width(), p.inputHeight)));
        small->move(small->x(), p.smallSimple.y());
        param->move(p.paramSimple);
        small->move(p.smallSimple.x(), small->y());
        focusPayeeAtEnd();
    } else {
        setSimpleBoxes(false);
        focusPayeeAtEnd();
        control(QStringLiteral("Frame4"))->setVisible(true);
        input->setGeometry(QRect(p.inputNormal, QSize(input->width(), p.inputHeight)));
        small->move(small->x(), p.smallNormal.y());
        param->move(p.paramNormal);
        small->move(p.smallNormal.x(), small->y());
    }
}

void AttachPanelSwitches(Frminput &window)
{
    QObject::connect(window.checkBox(QStringLiteral("Check1")), &QCheckBox::toggled, &window,
                     [&window](bool checked) { window.parameterPanelsSwitched(checked); });
    QObject::connect(window.checkBox(QStringLiteral("ChkSimple")), &QCheckBox::toggled, &window,
                     [&window](bool checked) { window.simpleModeSwitched(checked); });
}

} // namespace vozaroz
