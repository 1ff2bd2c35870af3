// The purpose box Text4(0) with its quick codes and offset commands, the purpose list and its
// button, the help on Label7, and the additional-information box Text4(1).

#include "window/entry/PurposeBoxes.h"

#include "config/Prompter.h"
#include "entry/PurposeEntry.h"
#include "window/Frminput.h"
#include "window/FrminputForm.h"
#include "window/entry/EntryBoxes.h"
#include "window/entry/ListPick.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

namespace vozaroz {

namespace {

// A click on a label: the left button pressed and released over it.
class LabelClick final : public QObject
{
    Q_DISABLE_COPY_MOVE(LabelClick)

public:
    LabelClick(QLabel *label, std::function<void()> clicked)
        : QObject(label), m_label(label), m_clicked(std::move(clicked))
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label && event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton && m_label->rect().contains(mouse->position().toPoint()))
                m_clicked();
        }
        return false;
    }

private:
    QLabel *m_label;
    std::function<void()> m_clicked;
};

void showHelp(Frminput &window)
{
    // The application's default title.
    window.prompter().showMessage(PurposeHelpText(), QString(), MessageIcon::None);
}

// The drawing's body and stub purpose lines show what the purpose box holds, which is what prints.
void mirrorPurpose(Frminput &window)
{
    const QString purpose = window.purposeBox()->text();
    window.label(ControlName::PurposeLabel)->setText(PurposeLabelText(purpose));
    window.label(ControlName::StubPurposeLabel)->setText(StubPurposeLabelText(purpose));
}

void setPurpose(Frminput &window, const QString &purpose)
{
    Frminput::SetBoxText(window.purposeBox(), purpose);
    mirrorPurpose(window);
}

void leavePurposeBox(Frminput &window)
{
    QLineEdit *box = window.purposeBox();
    const PurposeCommand command = ClassifyPurposeText(box->text());
    EntryBoxes &boxes = window.entryBoxes();
    switch (command.kind) {
    case PurposeCommand::Kind::FreeText:
        break;
    case PurposeCommand::Kind::Help:
        Frminput::SetBoxText(box, QString());
        boxes.refocusLater(box, [&window] { showHelp(window); });
        break;
    case PurposeCommand::Kind::QuickCode:
        setPurpose(window, command.purpose);
        boxes.refocusLater(window.infoBox());
        break;
    case PurposeCommand::Kind::Offset: {
        QLineEdit *offset = command.offsetBox == PurposeCommand::OffsetBox::Right ? window.rightOffsetBox()
                                                                                  : window.downOffsetBox();
        Frminput::SetBoxText(offset, NudgedOffsetText(offset->text(), command.step));
        Frminput::SetBoxText(box, QString());
        boxes.refocusLater(box);
        break;
    }
    }
    // Whatever the box now holds, typed or put there by a code (a command leaves it empty).
    mirrorPurpose(window);
}

void takePurposeFromList(Frminput &window)
{
    setPurpose(window, SelectedEntryText(window.purposeList()));
    // The focus first: a focused control that is hidden passes the focus down the tab chain.
    EntryBoxes::moveFocus(window.printButton());
    window.purposePick().close();
}

} // namespace

void AttachPurposeEntry(Frminput &window)
{
    EntryBoxes &boxes = window.entryBoxes();
    QLineEdit *purpose = window.purposeBox();
    QLineEdit *info = window.infoBox();
    QLineEdit *amount = window.amountBox();
    QPushButton *print = window.printButton();

    EntryBoxes::Behaviour forPurpose;
    forPurpose.leave = [&window] { leavePurposeBox(window); };
    forPurpose.up = [amount] { EntryBoxes::moveFocus(amount); };
    forPurpose.down = [info] { EntryBoxes::moveFocus(info); };
    forPurpose.enter = [&window, purpose, info] {
        if (purpose->text().isEmpty())
            window.purposePick().open();
        else
            EntryBoxes::moveFocus(info);
    };
    boxes.add(purpose, std::move(forPurpose));

    // Enter in the additional information is left to the window (its default button, if any).
    EntryBoxes::Behaviour forInfo;
    forInfo.leave = [&window, info] {
        window.label(ControlName::StubInfoLabel)->setText(AdditionalInfoLabelText(info->text()));
    };
    forInfo.up = [purpose] { EntryBoxes::moveFocus(purpose); };
    forInfo.down = [print] { EntryBoxes::moveFocus(print); };
    boxes.add(info, std::move(forInfo));

    boxes.add(window.textBox(ControlName::PurposeSpareBox), {}); // hidden; highlighted like the others

    QListWidget *purposes = window.purposeList();
    QListWidget *numbers = window.listBox(ControlName::PurposeNumberList);
    KeepRowsTogether(purposes, numbers);
    QObject::connect(purposes, &QListWidget::doubleClicked, &window,
                     [&window] { takePurposeFromList(window); });
    QObject::connect(window.button(ControlName::TakePurposeButton), &QPushButton::clicked, &window,
                     [&window] { takePurposeFromList(window); });
    new LabelClick(window.label(ControlName::PurposeCaptionLabel), [&window] { showHelp(window); });
}

} // namespace vozaroz
