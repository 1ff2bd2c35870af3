// The payee box and the payee dictionary on a real settings file, driven by key strokes: the
// mirror to body and stub, the dictionary loaded at start-up, the offer to store a new payee, the
// payee list with its button, and the arrow keys of the Text2 boxes.

#include "config/ProfileFile.h"
#include "entry/PayeeDictionary.h"
#include "support/KeyInput.h"
#include "support/WindowHarness.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace vozaroz;
using test::focused;
using test::focusedName;
using test::press;
using test::type;
using test::WindowHarness;

namespace {

// Copies the item texts in row order, so a whole list can be compared with one QCOMPARE against a
// QStringList and a failure prints every row.
QStringList entries(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// Reads the dictionary back from the file on disk rather than from the window, so a check proves
// that the value was really written.
QString storedDictionary(const QString &path)
{
    return ReadIniValue(path, QStringLiteral("dicts"), QStringLiteral("person"));
}

// Writes with other letter case than the reader above and than PayeeDictionary::Section() and
// Key(). The start-up tests that store names this way and expect them in the list therefore rely
// on section and key matching regardless of case.
void storeDictionary(const QString &path, const QString &value)
{
    QVERIFY(WriteIniValue(path, QStringLiteral("DICTS"), QStringLiteral("Person"), value));
}

// Returns the raw bytes, or an empty array when the file cannot be opened. Comparing bytes before
// and after proves that the file was not rewritten at all, which is stronger than comparing the
// parsed value.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString selectedText(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? QStringLiteral("<none>") : selected.first()->text();
}

// A window started shown on a settings file that holds `stored` as the dictionary, with the
// focus in the payee box and "存新收款人入词库" ticked or not.
struct PayeeWindow : WindowHarness
{
    // A null `stored` writes nothing, so the settings file starts without a dictionary. The "none
    // stored" row depends on this. An empty but non-null string would still be written.
    explicit PayeeWindow(const QString &stored = QString(), bool offer = true)
    {
        if (!stored.isNull())
            storeDictionary(settingsPath(), stored);
        restart(offer);
    }
    // A new window on the same folder; the previous one is closed first.
    void restart(bool offer = true)
    {
        // The old window is destroyed before the new one starts. The new window then loads
        // whatever the old one wrote to the same settings path, which is how the restart test sees
        // stored names come back.
        window.reset();
        startShown();
        // The tick is set after start-up, so it overrides whatever state the window came up with.
        window->checkBox(ControlName::StorePayeeCheck)->setChecked(offer);
    }
    Frminput &w() const { return *window; }
    QLineEdit *payee() const { return window->payeeBox(); }
    QListWidget *names() const { return window->payeeList(); }
    QListWidget *numbers() const { return window->listBox(ControlName::PayeeNumberList); }
    QString label(QAnyStringView name) const { return window->label(name)->text(); }

    // Types a payee into the emptied payee box and confirms it with Enter.
    void enterPayee(const QString &name)
    {
        // TabFocusReason makes this behave like tabbing into the box. Other tests rely on that,
        // for example when the whole name is selected on focus and removed with one Delete.
        payee()->setFocus(Qt::TabFocusReason);
        payee()->clear();
        type(name);
        press(Qt::Key_Return);
    }
};

// Answers like a user at real modal boxes: while a box is open another window is active, and
// when it closes none of the program's windows is active until the window manager gives the
// activation back. Input boxes are answered with their pre-filled text.
class DialogPrompter final : public Prompter
{
public:
    // Each answer records the text and then opens and closes a real top-level widget. Activation
    // therefore leaves the main window just as a real modal box would take it.
    void showMessage(const QString &text, const QString &, MessageIcon) override
    {
        messages.append(text);
        openAndClose();
    }
    // Always returns the pre-filled text. With the payee question's default of "1", every offer
    // made through this prompter is accepted.
    QString inputBox(const QString &prompt, const QString &, const QString &defaultText) override
    {
        prompts.append(prompt);
        openAndClose();
        return defaultText;
    }
    bool askYesNo(const QString &text, const QString &, bool defaultYes) override
    {
        prompts.append(text);
        openAndClose();
        return defaultYes;
    }
    // Returns Cancel straight away, without opening a window.
    SaveAnswer askToSave(const QString &, const QString &) override { return SaveAnswer::Cancel; }
    QString saveFileName(const QString &, const QString &, const QString &) override
    {
        openAndClose();
        return {};
    }
    QString openFileName(const QString &, const QString &) override
    {
        openAndClose();
        return {};
    }
    QStringList messages;
    QStringList prompts;

private:
    // The widget is a local, so it is destroyed, and closed, when this returns. Nothing hands
    // activation back to the main window; the test does that itself with activateWindow.
    static void openAndClose()
    {
        QWidget box;
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
    }
};

} // namespace

// Qt runs the private slots in declaration order. Each _data slot feeds its rows to the slot of
// the same name, and every test builds its own window on its own settings file.
class TestEntryPayee : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsTheStoredNames_data();
    void loadsTheStoredNames();
    void leavingMirrorsThePayee();
    void offerAnswers_data();
    void offerAnswers();
    void nothingIsOffered_data();
    void nothingIsOffered();
    void laterAdditionsKeepEarlierNames();
    void hundredNamesSurviveARestart();
    void failedWriteIsReportedAndTheListStays_data();
    void failedWriteIsReportedAndTheListStays();
    void offerThroughAModalBoxStillMirrorsThePayee();
    void enterInAnEmptyBoxOpensTheList();
    void listTakesTheNameByDoubleClick();
    void emptyDictionaryGivesAnEmptyPayee();
    void numberListFollowsAndLeads();
    void arrowsAndEnterOfTheText2Boxes();
};

void TestEntryPayee::loadsTheStoredNames_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("names");

    // Only pieces that are followed by a comma count. That is why "name1,name2" loads just name1,
    // and why empty pieces and duplicates are kept as stored.
    QTest::newRow("two names") << QStringLiteral("name1,name2,") << QStringList{"name1", "name2"};
    QTest::newRow("without the last comma") << QStringLiteral("name1,name2") << QStringList{"name1"};
    // A null QString makes PayeeWindow store nothing, so this row covers a settings file that has
    // no dictionary at all.
    QTest::newRow("none stored") << QString() << QStringList{};
    QTest::newRow("Han names, an empty piece, a duplicate")
        << QStringLiteral("北京建设工程有限公司,,张三,张三,")
        << QStringList{"北京建设工程有限公司", "", "张三", "张三"};
}

void TestEntryPayee::loadsTheStoredNames()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, names);

    PayeeWindow p(stored);
    QCOMPARE(entries(p.names()), names);
    // The number list holds one entry per name, from "1" up to the count, whatever the names are.
    QCOMPARE(entries(p.numbers()), PayeeDictionary::Numbers(names.size()));
    // On start-up the list is loaded but stays hidden, and loading shows no message.
    QVERIFY(p.names()->isHidden());
    QVERIFY(p.prompter.messages.isEmpty());
}

void TestEntryPayee::leavingMirrorsThePayee()
{
    PayeeWindow p;
    QCOMPARE(focused(), p.payee());
    type(QStringLiteral("上海某某贸易公司"));
    press(Qt::Key_Tab);
    QCOMPARE(p.w().label(ControlName::PayeeLabel)->text(), QStringLiteral("收款人：上海某某贸易公司"));
    QCOMPARE(p.w().label(ControlName::StubPayeeLabel)->text(), QStringLiteral("收款人：上海某某贸易公司"));

    // Emptied and left: the labels keep their heads only.
    p.payee()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Delete); // the whole name is selected on getting the focus
    QCOMPARE(p.payee()->text(), QString());
    // Down also leaves the box for the amount box, and leaving this way clears the mirrors to
    // their heads just as Tab mirrors a name.
    press(Qt::Key_Down);
    QCOMPARE(focusedName(), ControlName::AmountBox);
    QCOMPARE(p.w().label(ControlName::PayeeLabel)->text(), QStringLiteral("收款人："));
    QCOMPARE(p.w().label(ControlName::StubPayeeLabel)->text(), QStringLiteral("收款人："));
}

void TestEntryPayee::offerAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("added");

    // Only an answer that reads as the number 1 after rounding adds the name. Because 1.5 rounds
    // to even 2, that row declines; empty, cancelled and text answers decline too.
    QTest::newRow("1") << QStringLiteral("1") << true;
    QTest::newRow("1.4 rounds to 1") << QStringLiteral("1.4") << true;
    QTest::newRow("0") << QStringLiteral("0") << false;
    QTest::newRow("2") << QStringLiteral("2") << false;
    QTest::newRow("1.5 rounds to 2") << QStringLiteral("1.5") << false;
    QTest::newRow("Cancel or empty") << QString() << false;
    QTest::newRow("text") << QStringLiteral("是") << false;
}

void TestEntryPayee::offerAnswers()
{
    QFETCH(QString, answer);
    QFETCH(bool, added);

    PayeeWindow p(QStringLiteral("甲公司,乙公司,"));
    const QByteArray before = fileBytes(p.settingsPath());
    // The queued answer is what the input box returns for this one offer.
    p.prompter.answers = {answer};
    p.enterPayee(QStringLiteral("丙公司"));

    // Exactly one question is asked, with the dictionary's prompt and title, and it comes
    // pre-filled with "1".
    QCOMPARE(p.prompter.inputs.size(), 1);
    QCOMPARE(p.prompter.inputs[0].prompt, QStringLiteral("将加入词库吗"));
    QCOMPARE(p.prompter.inputs[0].title, QStringLiteral("提示:"));
    QCOMPARE(p.prompter.inputs[0].defaultText, QStringLiteral("1"));
    // The focus moves on to the amount whatever the answer is, and answering never produces a
    // message box.
    QCOMPARE(focusedName(), ControlName::AmountBox);
    QVERIFY(p.prompter.messages.isEmpty());

    if (added) {
        // The new name is appended after the stored ones and gets its own trailing comma, so both
        // the list and the number list grow to three.
        QCOMPARE(storedDictionary(p.settingsPath()), QStringLiteral("甲公司,乙公司,丙公司,"));
        QCOMPARE(entries(p.names()), (QStringList{"甲公司", "乙公司", "丙公司"}));
        QCOMPARE(entries(p.numbers()), (QStringList{"1", "2", "3"}));
    } else {
        // A declined offer leaves the file byte for byte as it was: nothing is rewritten.
        QCOMPARE(fileBytes(p.settingsPath()), before);
        QCOMPARE(entries(p.names()), (QStringList{"甲公司", "乙公司"}));
        QCOMPARE(entries(p.numbers()), (QStringList{"1", "2"}));
    }
}

void TestEntryPayee::nothingIsOffered_data()
{
    QTest::addColumn<QString>("payee");
    QTest::addColumn<bool>("ticked");

    QTest::newRow("exact match") << QStringLiteral("乙公司") << true;
    QTest::newRow("new payee, box not ticked") << QStringLiteral("丙公司") << false;
    QTest::newRow("exact match, box not ticked") << QStringLiteral("乙公司") << false;
    // It would come back as two names.
    QTest::newRow("name with a comma") << QStringLiteral("丙公司,丁公司") << true;
}

void TestEntryPayee::nothingIsOffered()
{
    QFETCH(QString, payee);
    QFETCH(bool, ticked);

    PayeeWindow p(QStringLiteral("甲公司,乙公司,"), ticked);
    const QByteArray before = fileBytes(p.settingsPath());
    p.enterPayee(payee);

    QVERIFY(p.prompter.inputs.isEmpty());
    QVERIFY(p.prompter.messages.isEmpty());
    QCOMPARE(focusedName(), ControlName::AmountBox);
    // In none of these cases is the file touched, and the list keeps its two names.
    QCOMPARE(fileBytes(p.settingsPath()), before);
    QCOMPARE(p.names()->count(), 2);
    // The payee itself is kept and mirrored.
    QCOMPARE(p.payee()->text(), payee);
    QCOMPARE(p.w().label(ControlName::StubPayeeLabel)->text(), QStringLiteral("收款人：") + payee);
}

void TestEntryPayee::laterAdditionsKeepEarlierNames()
{
    PayeeWindow p;
    p.enterPayee(QStringLiteral("第一家公司"));
    p.enterPayee(QStringLiteral("第二家公司"));
    // After the first name was stored, entering it again is an exact match, so three entries lead
    // to only two questions. The names keep the order in which they were added.
    p.enterPayee(QStringLiteral("第一家公司")); // present now: not asked again
    QCOMPARE(p.prompter.inputs.size(), 2);
    QCOMPARE(storedDictionary(p.settingsPath()), QStringLiteral("第一家公司,第二家公司,"));
    QCOMPARE(entries(p.names()), (QStringList{"第一家公司", "第二家公司"}));
    QCOMPARE(entries(p.numbers()), (QStringList{"1", "2"}));
}

void TestEntryPayee::hundredNamesSurviveARestart()
{
    PayeeWindow p;
    QStringList added;
    for (int i = 1; i <= PayeeDictionary::MaxNames; ++i) {
        // Zero-padding gives 100 distinct names of equal length. Each has 9 Han characters and 3
        // digits, so with its comma it takes 9×2+3+1 = 22 bytes in GBK, and 100 names take 2200
        // bytes.
        added.append(QStringLiteral("收款单位第%1号分公司").arg(i, 3, 10, QLatin1Char('0')));
        p.enterPayee(added.last());
    }
    QCOMPARE(p.prompter.inputs.size(), PayeeDictionary::MaxNames);
    QVERIFY(p.prompter.messages.isEmpty());
    QCOMPARE(entries(p.names()), added);
    // Far beyond the 254 bytes that an old reader would have kept.
    QVERIFY(ToGbk(storedDictionary(p.settingsPath()))->size() > 2000);

    // Restarting reads the 100 names back from the file; none of them comes from the old window's
    // memory.
    p.restart();
    QCOMPARE(entries(p.names()), added);
    QCOMPARE(entries(p.numbers()), PayeeDictionary::Numbers(PayeeDictionary::MaxNames));

    // The list is full: a 101st name is not offered and the stored value stays.
    const QByteArray before = fileBytes(p.settingsPath());
    // At 100 names the new payee is neither asked about nor stored, and the focus still moves on
    // to the amount.
    p.enterPayee(QStringLiteral("第一百零一家"));
    QCOMPARE(p.prompter.inputs.size(), PayeeDictionary::MaxNames);
    QCOMPARE(fileBytes(p.settingsPath()), before);
    QCOMPARE(p.names()->count(), PayeeDictionary::MaxNames);
    QCOMPARE(focusedName(), ControlName::AmountBox);
}

void TestEntryPayee::failedWriteIsReportedAndTheListStays_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("payee");

    QTest::newRow("read-only settings file") << true << QStringLiteral("丙公司");
    // The second row leaves the file writable. Its write fails because the emoji has no GBK form.
    QTest::newRow("name not writable in GBK") << false << QStringLiteral("丙公司😀");
}

void TestEntryPayee::failedWriteIsReportedAndTheListStays()
{
    QFETCH(bool, readOnly);
    QFETCH(QString, payee);

    PayeeWindow p(QStringLiteral("甲公司,"));
    const QString path = p.settingsPath();
    const QFile::Permissions permissions = QFile::permissions(path);
    if (readOnly)
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = fileBytes(path);

    p.enterPayee(payee);
    // The old permissions are restored before any check. A failing QCOMPARE returns early, and
    // doing this first keeps such a failure from leaving a read-only file behind.
    QFile::setPermissions(path, permissions);
    QCOMPARE(p.payee()->text(), payee);

    // The user was asked once and said yes, and then a single Critical message begins with the
    // dictionary's write-failure text. The file is unchanged and the list is not extended.
    QCOMPARE(p.prompter.inputs.size(), 1);
    QCOMPARE(p.prompter.messages.size(), 1);
    QVERIFY2(p.prompter.messages[0].text.startsWith(PayeeDictionary::WriteFailedMessage()),
             qPrintable(p.prompter.messages[0].text));
    QCOMPARE(p.prompter.messages[0].icon, MessageIcon::Critical);
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(entries(p.names()), QStringList{"甲公司"});
    QCOMPARE(entries(p.numbers()), QStringList{"1"});
    QCOMPARE(focusedName(), ControlName::AmountBox);

    // Offered again next time: the name never reached the dictionary.
    p.enterPayee(payee);
    QCOMPARE(p.prompter.inputs.size(), 2);
}

void TestEntryPayee::offerThroughAModalBoxStillMirrorsThePayee()
{
    // The input box takes the activation; the focus moves on to the amount while the window is
    // not active, so the payee box sees no leave of its own until the window is active again.
    QTemporaryDir dir;
    // The window is built by hand here so that DialogPrompter, which opens real windows, replaces
    // the harness prompter. A fake printer service is used, with "PDF" as its only and default
    // printer.
    DialogPrompter prompter;
    test::FakePrinterService printers;
    printers.names = {QStringLiteral("PDF")};
    printers.defaultName = QStringLiteral("PDF");
    FrminputOptions options(dir.path());
    Frminput w(prompter, printers, options);
    // Start-up runs before the window is shown, just as the harness does.
    w.runStartup();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.checkBox(ControlName::StorePayeeCheck)->setChecked(true);

    QLineEdit *payee = w.payeeBox();
    QCOMPARE(focused(), payee);
    type(QStringLiteral("北京建设工程有限公司"));
    press(Qt::Key_Return);
    QCOMPARE(prompter.prompts, QStringList{"将加入词库吗"});
    // The prompter answers with the pre-filled "1", so the name is added even while the window is
    // not active.
    QCOMPARE(w.payeeList()->count(), 1);

    // Activation has to be handed back before the payee box can see its leave. Only after that are
    // the labels mirrored and the amount box given the entry highlight of blue (0, 0, 255).
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(focusedName(), ControlName::AmountBox);
    QCOMPARE(w.label(ControlName::PayeeLabel)->text(), QStringLiteral("收款人：北京建设工程有限公司"));
    QCOMPARE(w.label(ControlName::StubPayeeLabel)->text(), QStringLiteral("收款人：北京建设工程有限公司"));
    QCOMPARE(w.amountBox()->palette().color(QPalette::Base), QColor(0, 0, 255));
    QVERIFY(prompter.messages.isEmpty());
}

void TestEntryPayee::enterInAnEmptyBoxOpensTheList()
{
    // The purpose list is shown first so the test can check that opening the payee list hides it.
    PayeeWindow p(QStringLiteral("甲公司,乙公司,丙公司,"));
    QPushButton *take = p.w().button(ControlName::TakePayeeButton);
    QListWidget *purposes = p.w().purposeList();
    purposes->show(); // as the purpose list leaves it when it is open

    QCOMPARE(focused(), p.payee());
    // Enter in an empty payee box opens the name list with the take button as default button,
    // hides the purpose list, moves the focus into the list and selects the first name.
    press(Qt::Key_Return);
    QVERIFY(p.names()->isVisible());
    QVERIFY(take->isVisible());
    QVERIFY(take->isDefault());
    QVERIFY(purposes->isHidden());
    QCOMPARE(focused(), p.names());
    QCOMPARE(selectedText(p.names()), QStringLiteral("甲公司"));

    press(Qt::Key_Down);
    // The number list follows the name list's current row.
    QCOMPARE(p.numbers()->currentRow(), 1);
    QStringList passedBy;
    // Every widget that receives the focus during the next key is recorded, to prove the payee box
    // is not passed through on the way.
    const QMetaObject::Connection watch =
        QObject::connect(qApp, &QApplication::focusChanged,
                         [&passedBy](QWidget *, QWidget *now) { passedBy.append(now->objectName()); });
    press(Qt::Key_Return); // the list does not use Enter: the default button takes the name
    QObject::disconnect(watch);
    QCOMPARE(passedBy,
             QStringList{ControlName::AmountBox.toString()}); // the focus goes straight to the amount
    QCOMPARE(p.payee()->text(), QStringLiteral("乙公司"));
    QCOMPARE(p.w().label(ControlName::PayeeLabel)->text(), QStringLiteral("收款人：乙公司"));
    QCOMPARE(p.w().label(ControlName::StubPayeeLabel)->text(), QStringLiteral("收款人：乙公司"));
    QVERIFY(p.names()->isHidden());
    QVERIFY(take->isHidden());
    QVERIFY(!take->isDefault());
    QCOMPARE(focusedName(), ControlName::AmountBox);
    QVERIFY(p.prompter.inputs.isEmpty()); // a name taken from the list is not offered

    // The next opening keeps the previous choice.
    p.payee()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Delete);
    press(Qt::Key_Return);
    QCOMPARE(selectedText(p.names()), QStringLiteral("乙公司"));
}

void TestEntryPayee::listTakesTheNameByDoubleClick()
{
    PayeeWindow p(QStringLiteral("甲公司,乙公司,丙公司,"));
    press(Qt::Key_Return);
    QListWidget *names = p.names();
    const QRect third = names->visualItemRect(names->item(2));
    // A single click only selects the row, and the number list follows it to row 2. The double
    // click is what takes the name.
    QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(p.numbers()->currentRow(), 2);
    QTest::mouseDClick(names->viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(p.payee()->text(), QStringLiteral("丙公司"));
    QCOMPARE(p.label(ControlName::PayeeLabel), QStringLiteral("收款人：丙公司"));
    QVERIFY(names->isHidden());
    QVERIFY(p.w().button(ControlName::TakePayeeButton)->isHidden());
    QVERIFY(!p.w().button(ControlName::TakePayeeButton)->isDefault());
    QCOMPARE(focusedName(), ControlName::AmountBox);
}

void TestEntryPayee::emptyDictionaryGivesAnEmptyPayee()
{
    PayeeWindow p;
    p.payee()->setText(QStringLiteral("   "));
    p.payee()->setFocus(Qt::TabFocusReason);
    // "   " is not an empty box, so Enter treats it as a payee to offer. With the accepted offer
    // the dictionary then holds that one name.
    press(Qt::Key_Return); // blanks are a payee: offered, not the list
    QCOMPARE(p.prompter.inputs.size(), 1);

    p.payee()->setFocus(Qt::TabFocusReason);
    p.payee()->clear();
    press(Qt::Key_Return);
    QCOMPARE(focused(), p.names());
    QCOMPARE(p.names()->count(), 1);
    // With the selection cleared, the take button has no name to copy. The payee box is emptied
    // and the labels keep only their heads.
    p.names()->clearSelection();
    press(Qt::Key_Return); // nothing selected: an empty payee
    QCOMPARE(p.payee()->text(), QString());
    QCOMPARE(p.label(ControlName::StubPayeeLabel), QStringLiteral("收款人："));
    QCOMPARE(focusedName(), ControlName::AmountBox);
}

void TestEntryPayee::numberListFollowsAndLeads()
{
    PayeeWindow p(QStringLiteral("甲,乙,丙,"));
    // The two lists keep their current rows in step in both directions, and moving the numbers
    // also moves the selection in the names.
    p.names()->setCurrentRow(2);
    QCOMPARE(p.numbers()->currentRow(), 2);
    p.numbers()->setCurrentRow(0);
    QCOMPARE(p.names()->currentRow(), 0);
    QCOMPARE(selectedText(p.names()), QStringLiteral("甲"));
}

void TestEntryPayee::arrowsAndEnterOfTheText2Boxes()
{
    PayeeWindow p;
    // In the payee box Up goes to the day box and Down goes to the amount box.
    press(Qt::Key_Up);
    QCOMPARE(focusedName(), ControlName::DayBox);
    p.payee()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Down);
    QCOMPARE(focusedName(), ControlName::AmountBox);

    // The payer-bank and account boxes of the simple mode.
    p.w().checkBox(ControlName::SimpleModeCheck)->click();
    for (QStringView name : {ControlName::PayerBankBox, ControlName::AccountBox}) {
        // In both boxes Enter and Down go to the amount box and Up goes to the day box. None of
        // these keys offers anything to the dictionary.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Down, Qt::Key_Up}) {
            p.w().textBox(name)->setFocus(Qt::TabFocusReason);
            press(key);
            QCOMPARE(focusedName(),
                     key == Qt::Key_Up ? ControlName::DayBox.toString() : ControlName::AmountBox.toString());
        }
    }
    QVERIFY(p.prompter.inputs.isEmpty());
}

// QTEST_MAIN creates a QApplication, which the shown windows, focus and key events need.
QTEST_MAIN(TestEntryPayee)
#include "tst_entry_payee.moc"
