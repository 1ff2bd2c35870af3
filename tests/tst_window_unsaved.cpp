// Unsaved layout edits: closing the window and choosing another bank or cheque type ask whether
// to save them, with real mouse and key events on the real window.

#include "support/KeyInput.h"
#include "support/WindowHarness.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

using namespace vozaroz;
using test::WindowHarness;

Q_DECLARE_METATYPE(vozaroz::SaveAnswer)

namespace {

const QString Question = QStringLiteral("当前版式的参数已修改，是否保存？");

enum class Leave
{
    Close,
    BankClick,
    BankArrowKey,
    TypeClick
};

// Types `text` into grid cell row 3, cell 1 (the payee's left position) after a click into it.
void editCell(Frminput &w, const QString &text)
{
    QLineEdit *cell = w.gridCell(3, 1);
    QTest::mouseClick(cell, Qt::LeftButton);
    QTRY_COMPARE(test::focused(), cell);
    cell->selectAll();
    test::type(text);
    QCOMPARE(cell->text(), text);
}

// The option button that leaving the current pair aims at; null for closing the window.
QRadioButton *aimedButton(Frminput &w, Leave how)
{
    const int bank = w.layoutStore().bankIndex();
    switch (how) {
    case Leave::Close:
        return nullptr;
    case Leave::BankClick:
        return w.bankButton(bank == 5 ? 6 : 5);
    case Leave::BankArrowKey:
        return w.bankButton(bank + 1); // the button below the selected one
    case Leave::TypeClick:
        return w.typeButton(1 - w.layoutStore().chequeType());
    }
    return nullptr;
}

// Leaves the current pair as the user does.
void leave(Frminput &w, Leave how)
{
    const int bank = w.layoutStore().bankIndex();
    switch (how) {
    case Leave::Close:
        w.windowHandle()->close();
        return;
    case Leave::BankArrowKey:
        // A click on the selected button only gives it the focus; the arrow key then selects the
        // button below it.
        QTest::mouseClick(w.bankButton(bank), Qt::LeftButton);
        QTRY_COMPARE(test::focused(), w.bankButton(bank));
        test::press(Qt::Key_Down);
        return;
    case Leave::BankClick:
    case Leave::TypeClick:
        QTest::mouseClick(aimedButton(w, how), Qt::LeftButton);
        return;
    }
}

// The grid of the start-up pair as a fresh window loads it from the settings file.
QString storedCell(WindowHarness &h)
{
    return h.start().gridCell(3, 1)->text();
}

} // namespace

class TestWindowUnsaved : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void editedLayoutAsksBeforeItIsLeft_data();
    void editedLayoutAsksBeforeItIsLeft();
    void nothingIsAskedWithoutAnEdit_data();
    void nothingIsAskedWithoutAnEdit();
};

void TestWindowUnsaved::editedLayoutAsksBeforeItIsLeft_data()
{
    QTest::addColumn<Leave>("how");
    QTest::addColumn<SaveAnswer>("answer");
    const QList<QPair<const char *, Leave>> ways = {{"close", Leave::Close},
                                                    {"bank click", Leave::BankClick},
                                                    {"bank arrow key", Leave::BankArrowKey},
                                                    {"type click", Leave::TypeClick}};
    const QList<QPair<const char *, SaveAnswer>> answers = {
        {"保存", SaveAnswer::Save}, {"不保存", SaveAnswer::Discard}, {"取消", SaveAnswer::Cancel}};
    for (const auto &way : ways)
        for (const auto &answer : answers)
            QTest::addRow("%s, %s", way.first, answer.first) << way.second << answer.second;
}

void TestWindowUnsaved::editedLayoutAsksBeforeItIsLeft()
{
    QFETCH(Leave, how);
    QFETCH(SaveAnswer, answer);
    WindowHarness h;
    Frminput &w = h.startShown();
    const int bank = w.layoutStore().bankIndex();
    const int type = w.layoutStore().chequeType();
    editCell(w, QStringLiteral("12"));

    h.prompter.saveAnswers = {answer};
    QRadioButton *aimed = aimedButton(w, how);
    leave(w, how);
    QTRY_COMPARE(h.prompter.saveQuestions.size(), 1);
    QCOMPARE(h.prompter.saveQuestions[0].text, Question);

    if (answer == SaveAnswer::Cancel) {
        // Everything as it was: the window, the selected buttons, the pair and the edit.
        QVERIFY(w.isVisible());
        QCOMPARE(w.layoutStore().bankIndex(), bank);
        QCOMPARE(w.layoutStore().chequeType(), type);
        QVERIFY(w.bankButton(bank)->isChecked());
        QVERIFY(w.typeButton(type)->isChecked());
        if (aimed)
            QVERIFY(!aimed->isChecked());
        QCOMPARE(w.gridCell(3, 1)->text(), QStringLiteral("12"));
        if (how == Leave::BankArrowKey)
            QTRY_COMPARE(test::focused(), w.bankButton(bank));
        QVERIFY(h.prompter.messages.isEmpty());
    } else {
        if (aimed) {
            QVERIFY(aimed->isChecked());
            QVERIFY(w.layoutStore().bankIndex() != bank || w.layoutStore().chequeType() != type);
            QCOMPARE(w.gridCell(3, 1)->text(), QString()); // the other pair's (empty) layout
        } else {
            QTRY_VERIFY(!w.isVisible());
        }
    }
    // What the settings file holds for the pair that was left.
    QCOMPARE(storedCell(h), answer == SaveAnswer::Save ? QStringLiteral("12") : QString());
}

void TestWindowUnsaved::nothingIsAskedWithoutAnEdit_data()
{
    QTest::addColumn<Leave>("how");
    QTest::addColumn<QString>(
        "edit"); // "" for none; "undo" types the edit and takes it back; "save" saves it
    for (const char *edit : {"", "undo", "save"}) {
        QTest::addRow("close, edit '%s'", edit) << Leave::Close << QString::fromLatin1(edit);
        QTest::addRow("bank arrow key, edit '%s'", edit) << Leave::BankArrowKey << QString::fromLatin1(edit);
        QTest::addRow("type click, edit '%s'", edit) << Leave::TypeClick << QString::fromLatin1(edit);
    }
}

void TestWindowUnsaved::nothingIsAskedWithoutAnEdit()
{
    QFETCH(Leave, how);
    QFETCH(QString, edit);
    WindowHarness h;
    Frminput &w = h.startShown();
    if (edit == QLatin1String("undo")) {
        editCell(w, QStringLiteral("12"));
        test::press(Qt::Key_Backspace);
        test::press(Qt::Key_Backspace);
    } else if (edit == QLatin1String("save")) {
        editCell(w, QStringLiteral("12"));
        QTest::mouseClick(w.button(ControlName::SaveButton), Qt::LeftButton);
        QTRY_COMPARE(h.prompter.messages.size(), 1);
        QCOMPARE(h.prompter.messages[0].text, QStringLiteral("保存成功!"));
    }
    QVERIFY(w.gridCell(3, 1)->text() == (edit == QLatin1String("save") ? QStringLiteral("12") : QString()));

    QRadioButton *aimed = aimedButton(w, how);
    leave(w, how);
    if (aimed)
        QTRY_VERIFY(aimed->isChecked());
    else
        QTRY_VERIFY(!w.isVisible());
    QVERIFY(h.prompter.saveQuestions.isEmpty());
}

QTEST_MAIN(TestWindowUnsaved)
#include "tst_window_unsaved.moc"
