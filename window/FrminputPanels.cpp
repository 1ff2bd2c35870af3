// The parameter switch "参数" and the simple mode "切换": visibility and places of the panels.

#include "window/Frminput.h"
#include "window/FrminputForm.h"
#include "window/WindowBehaviour.h"

#include <QCheckBox>
#include <QLineEdit>

namespace vozaroz {

// simpleModeSwitched places the panels and the printer label only from the positions stored here,
// so this must run before the first switch of the simple mode.
void Frminput::RememberPanelPositions()
{
    const QWidget *input = control(ControlName::InputPanel);
    m_positions = RecordPanelPositions(input->geometry(), control(ControlName::FineTunePanel)->pos(),
                                       control(ControlName::ParameterPanel)->pos(),
                                       control(ControlName::TitleTopLine)->y());
    m_printerLabelNormal = control(ControlName::DefaultPrinterLabel)->pos();
}

// Showing the parameter panels hides the printer panel. Hiding them leaves the printer panel as it
// was, so it stays hidden until something else shows it.
void Frminput::parameterPanelsSwitched(bool shown)
{
    if (shown)
        control(ControlName::PrinterPanel)->setVisible(false);
    control(ControlName::ParameterPanel)->setVisible(shown);
    control(ControlName::FineTunePanel)->setVisible(shown);
}

void Frminput::focusPayeeAtEnd()
{
    QLineEdit *payee = payeeBox();
    payee->setCursorPosition(static_cast<int>(payee->text().size()));
    payee->setFocus(Qt::OtherFocusReason);
}

// Both branches give the input panel its current width and the recorded height, and differ only in
// the stored places. The fine-tune panel takes its y before the parameter panel moves and its x
// after it.
void Frminput::simpleModeSwitched(bool on)
{
    QWidget *input = control(ControlName::InputPanel);
    QWidget *small = control(ControlName::FineTunePanel);
    QWidget *param = control(ControlName::ParameterPanel);
    const PanelPositions &p = m_positions;
    const auto setSimpleBoxes = [this](bool visible) {
        for (QStringView name : {ControlName::PayerBankCaptionLabel, ControlName::AccountCaptionLabel,
                                 ControlName::PayerBankBox, ControlName::AccountBox})
            control(name)->setVisible(visible);
    };
    if (on) {
        setSimpleBoxes(true);
        control(ControlName::DrawingPanel)->setVisible(false);
        input->setGeometry(QRect(p.inputSimple, QSize(input->width(), p.inputHeight)));
        small->move(small->x(), p.smallSimple.y());
        param->move(p.paramSimple);
        small->move(p.smallSimple.x(), small->y());
        // The stacked panels reach below the printer's name: it stands beside them.
        control(ControlName::DefaultPrinterLabel)
            ->move(param->geometry().right() + 1 + TwipsToPixels(120), m_printerLabelNormal.y());
        focusPayeeAtEnd();
    } else {
        setSimpleBoxes(false);
        // Leaving the simple mode focuses the payee before the drawing panel reappears and the
        // panels move back.
        focusPayeeAtEnd();
        control(ControlName::DrawingPanel)->setVisible(true);
        input->setGeometry(QRect(p.inputNormal, QSize(input->width(), p.inputHeight)));
        small->move(small->x(), p.smallNormal.y());
        param->move(p.paramNormal);
        small->move(p.smallNormal.x(), small->y());
        control(ControlName::DefaultPrinterLabel)->move(m_printerLabelNormal);
    }
}

// Each lambda holds the window by reference, and the window is also the connection's context, so
// both connections end when the window is destroyed.
void AttachPanelSwitches(Frminput &window)
{
    QObject::connect(window.checkBox(ControlName::ParametersCheck), &QCheckBox::toggled, &window,
                     [&window](bool checked) { window.parameterPanelsSwitched(checked); });
    QObject::connect(window.checkBox(ControlName::SimpleModeCheck), &QCheckBox::toggled, &window,
                     [&window](bool checked) { window.simpleModeSwitched(checked); });
}

} // namespace vozaroz
