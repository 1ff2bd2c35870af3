#pragma once

#include "support/SampleCheque.h"
#include "window/Frminput.h"
#include "window/FrminputForm.h"
#include "window/entry/EntryBoxes.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

namespace vozaroz::test {

// Types sampleCheque() into the window as a user does: figures key by key, Chinese from the input
// method; the rest (bank, account, the capital amount, the digit cells, the grid and the offsets)
// set as the program sets them.
inline void TypeCheque(Frminput &w)
{
    const ChequeSnapshot sample = sampleCheque();
    const auto typeInto = [](QLineEdit *box, const QString &text) {
        box->setFocus();
        box->selectAll();
        if (text.contains(QRegularExpression(QStringLiteral("[^\\x20-\\x7e]")))) {
            QInputMethodEvent typed;
            typed.setCommitString(text);
            QApplication::sendEvent(box, &typed);
        } else {
            QTest::keyClicks(box, text);
        }
        QCOMPARE(box->text(), text);
    };
    const auto type = [&w, &typeInto](QAnyStringView name, const QString &text) {
        typeInto(w.textBox(name), text);
    };
    for (int i = 0; i < 3; ++i) {
        typeInto(w.dateBox(i), sample.dateFigures[i]);
        w.entryBoxes().leave(w.dateBox(i)); // the capital date follows, as leaving the box does
    }
    type(ControlName::PayeeBox, sample.payee);
    type(ControlName::AmountBox, sample.amount.text());
    type(ControlName::PurposeBox, sample.purpose);
    Frminput::SetBoxText(w.textBox(ControlName::PayerBankBox), sample.payerBank);
    Frminput::SetBoxText(w.textBox(ControlName::AccountBox), sample.drawerAccount);
    w.capitalAmountLabel()->setText(sample.capitalAmount);
    for (int i = 0; i < DigitCellCount; ++i)
        w.label(ElementName(ControlName::DigitLabels, i))->setText(sample.digits[i]);
    for (int r = 1; r <= FieldCount; ++r) {
        for (int k = 1; k <= ParamCount; ++k)
            Frminput::SetBoxText(w.gridCell(r, k), sample.grid[r - 1][k - 1]);
    }
    Frminput::SetBoxText(w.rightOffsetBox(), sample.offsetRight);
    Frminput::SetBoxText(w.downOffsetBox(), sample.offsetDown);
}

} // namespace vozaroz::test
