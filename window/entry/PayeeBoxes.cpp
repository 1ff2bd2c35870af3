// The payee box and the payee dictionary: the payee lines of the body and the stub, Enter with the
// offer to store a new payee, the payee list and its button, and the arrow keys of the Text2 boxes;
// the payer-bank and account boxes, which with their grid cells and drawing lines hold one value.

#include "window/entry/PayeeBoxes.h"

#include "config/ProfileFile.h"
#include "config/Prompter.h"
#include "entry/PayeeDictionary.h"
#include "window/Frminput.h"
#include "window/FrminputForm.h"
#include "window/entry/EntryBoxes.h"
#include "window/entry/ListPick.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace vozaroz {

namespace {

QStringList entriesOf(const QListWidget *list)
{
    QStringList entries;
    entries.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        entries.append(list->item(i)->text());
    return entries;
}

void mirrorPayee(Frminput &window)
{
    const QString text = PayeeLabelText(window.payeeBox()->text());
    window.label(ControlName::PayeeLabel)->setText(text);
    window.label(ControlName::StubPayeeLabel)->setText(text);
}

void enterInPayeeBox(Frminput &window)
{
    const QString payee = window.payeeBox()->text();
    if (payee.isEmpty()) {
        OpenPayeeList(window);
        return;
    }
    if (window.checkBox(ControlName::StorePayeeCheck)->isChecked())
        OfferPayeeForDictionary(window, payee);
    EntryBoxes::moveFocus(window.amountBox());
}

} // namespace

void OfferPayeeForDictionary(Frminput &window, const QString &name)
{
    QListWidget *names = window.payeeList();
    const QStringList entries = entriesOf(names);
    if (PayeeDictionary::CheckOffer(entries, name) != PayeeDictionary::Offer::Ask)
        return;
    const QString answer =
        window.prompter().inputBox(PayeeDictionary::QuestionPrompt(), PayeeDictionary::QuestionTitle(),
                                   PayeeDictionary::QuestionDefaultAnswer());
    if (!PayeeDictionary::IsConfirmed(answer))
        return;

    // The name goes to the end of the list that the file holds now; the lists then show that list.
    QString error;
    QStringList stored;
    if (!PayeeDictionary::StoreName(window.layoutStore().settingsPath(), name, &stored, &error)) {
        window.prompter().showMessage(PayeeDictionary::WriteFailedMessage() + u'\n' + error,
                                      QStringLiteral("提示："), MessageIcon::Critical);
        return;
    }
    ShowPayeeDictionary(window, stored);
}

void OpenPayeeList(Frminput &window)
{
    window.payeePick().open();
}

void TakePayeeFromList(Frminput &window)
{
    Frminput::SetBoxText(window.payeeBox(), SelectedEntryText(window.payeeList()));
    mirrorPayee(window);
    // The focus first: a focused control that is hidden passes the focus down the tab chain.
    EntryBoxes::moveFocus(window.amountBox());
    window.payeePick().close();
}

void AttachPayeeEntry(Frminput &window)
{
    EntryBoxes &boxes = window.entryBoxes();
    QLineEdit *day = window.dateBox(2);
    QLineEdit *amount = window.amountBox();
    for (int i = 0; i < 3; ++i) {
        EntryBoxes::Behaviour behaviour;
        behaviour.up = [day] { EntryBoxes::moveFocus(day); };
        behaviour.down = [amount] { EntryBoxes::moveFocus(amount); };
        QLineEdit *box = window.textBox(ElementName(ControlName::PartyBoxes, i));
        if (i == 1) {
            behaviour.leave = [&window] { mirrorPayee(window); };
            behaviour.enter = [&window] { enterInPayeeBox(window); };
        } else {
            const PrintField row = i == 0 ? PrintField::PayerBankName : PrintField::DrawerAccount;
            behaviour.leave = [&window, row, box] { window.showPartyValue(row, box->text()); };
            behaviour.enter = behaviour.down;
        }
        boxes.add(box, std::move(behaviour));
    }
    // The grid's 内容 cells of the payer bank and the account: left, they put their value into
    // the box and the drawing's line too.
    for (const PrintField row : {PrintField::PayerBankName, PrintField::DrawerAccount}) {
        QLineEdit *cell = window.gridCell(static_cast<int>(row) + 1, 3);
        QObject::connect(cell, &QLineEdit::editingFinished, &window,
                         [&window, row, cell] { window.showPartyValue(row, cell->text()); });
    }

    QListWidget *names = window.payeeList();
    QListWidget *numbers = window.listBox(ControlName::PayeeNumberList);
    KeepRowsTogether(names, numbers);
    QObject::connect(names, &QListWidget::doubleClicked, &window, [&window] { TakePayeeFromList(window); });
    QObject::connect(window.button(ControlName::TakePayeeButton), &QPushButton::clicked, &window,
                     [&window] { TakePayeeFromList(window); });
}

void LoadPayeeDictionary(Frminput &window)
{
    // The value is read whole, so a dictionary longer than the old 254-byte reading limit comes
    // back complete.
    ShowPayeeDictionary(
        window, PayeeDictionary::Parse(ReadIniValue(window.layoutStore().settingsPath(),
                                                    PayeeDictionary::Section(), PayeeDictionary::Key())));
}

void ShowPayeeDictionary(Frminput &window, const QStringList &stored)
{
    // The names in stored order, numbered from 1.
    QListWidget *names = window.payeeList();
    QListWidget *numbers = window.listBox(ControlName::PayeeNumberList);
    names->clear();
    numbers->clear();
    names->addItems(stored);
    numbers->addItems(PayeeDictionary::Numbers(stored.size()));
}

} // namespace vozaroz
