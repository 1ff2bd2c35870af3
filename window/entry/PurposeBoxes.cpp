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

QLineEdit *purposeBox(Frminput &window)
{
    return window.textBox(QStringLiteral("Text4(0)"));
}

QLineEdit *infoBox(Frminput &window)
{
    return window.textBox(QStringLiteral("Text4(1)"));
}

void showHelp(Frminput &window)
{
    // The application's default title.
    window.prompter().showMessage(PurposeHelpText(), QString(), MessageIcon::None);
}

void setPurpose(Frminput &window, const QString &purpose)
{
    Frminput::SetBoxText(purposeBox(window), purpose);
    window.label(QStringLiteral("Labusefor"))->setText(PurposeLabelText(purpose));
    window.label(QStringLiteral("Labuserfor2"))->setText(StubPurposeLabelText(purpose));
}

void leavePurposeBox(Frminput &window)
{
    QLineEdit *box = purposeBox(window);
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
        boxes.refocusLater(infoBox(window));
        break;
    case PurposeCommand::Kind::Offset: {
        QLineEdit *offset =
            window.textBox(command.offsetBox == PurposeCommand::OffsetBox::Right ? QStringLiteral("Txtright")
                                                                                 : QStringLiteral("Txtdown"));
        Frminput::SetBoxText(offset, NudgedOffsetText(offset->text(), command.step));
        Frminput::SetBoxText(box, QString());
        boxes.refocusLater(box);
        break;
    }
    }
}

void takePurposeFromList(Frminput &window)
{
    setPurpose(window, SelectedEntryText(window.listBox(QStringLiteral("Listusefor"))));
    // The focus first: a focused control that is hidden passes the focus down the tab chain.
    EntryBoxes::moveFocus(window.button(QStringLiteral("CMDPRINT")));
    window.purposePick().close();
}

} // namespace

void AttachPurposeEntry(Frminput &window)
{
    EntryBoxes &boxes = window.entryBoxes();
    QLineEdit *purpose = purposeBox(window);
    QLineEdit *info = infoBox(window);
    QLineEdit *amount = window.textBox(QStringLiteral("Text3(0)"));
    QPushButton *print = window.button(QStringLiteral("CMDPRINT"));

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
        window.label(QStringLiteral("Labinfoadd"))->setText(AdditionalInfoLabelText(info->text()));
    };
    forInfo.up = [purpose] { EntryBoxes::moveFocus(purpose); };
    forInfo.down = [print] { EntryBoxes::moveFocus(print); };
    boxes.add(info, std::move(forInfo));

    boxes.add(window.textBox(QStringLiteral("Text4(2)")), {}); // hidden; highlighted like the others

    QListWidget *purposes = window.listBox(QStringLiteral("Listusefor"));
    QListWidget *numbers = window.listBox(QStringLiteral("Listusefor2"));
    KeepRowsTogether(purposes, numbers);
    QObject::connect(purposes, &QListWidget::doubleClicked, &window,
                     [&window] { takePurposeFromList(window); });
    QObject::connect(window.button(QStringLiteral("Cmdusefor")), &QPushButton::clicked, &window,
                     [&window] { takePurposeFromList(window); });
    new LabelClick(window.label(QStringLiteral("Label7")), [&window] { showHelp(window); });
}

} // namespace vozaroz
