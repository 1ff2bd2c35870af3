// Two programs on one settings file: a payee addition extends what the file holds, and the
// rewrites of two real processes never undo each other.

#include "config/IniValueCodec.h"
#include "config/LayoutStore.h"
#include "config/ProfileFile.h"
#include "entry/PayeeDictionary.h"
#include "support/Files.h"
#include "support/KeyInput.h"
#include "support/WindowHarness.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace vozaroz;
using test::WindowHarness;

namespace {

const QString Writer = QStringLiteral(SETTINGSWRITER);

QStringList listEntries(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

QStringList storedNames(const QString &path)
{
    return PayeeDictionary::Parse(ReadIniValue(path, PayeeDictionary::Section(), PayeeDictionary::Key()));
}

// Types a payee into the real window and confirms the offer to store it.
void addPayee(Frminput &w, const QString &name)
{
    QLineEdit *payee = w.textBox(QStringLiteral("Text2(1)"));
    payee->setFocus();
    payee->clear();
    test::type(name);
    test::press(Qt::Key_Return);
}

} // namespace

class TestSharedSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void payeeAdditionKeepsWhatAnotherProgramStored_data();
    void payeeAdditionKeepsWhatAnotherProgramStored();
    void twoProcessesLoseNothing();
    void lockHeldElsewhereWritesNothing();
};

void TestSharedSettings::payeeAdditionKeepsWhatAnotherProgramStored_data()
{
    QTest::addColumn<QString>("atStart");       // the dictionary when the window starts
    QTest::addColumn<QString>("storedMeanwhile"); // what another program stored since
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("other added one") << "甲," << "甲,乙," << "丙" << "甲,乙,丙,";
    QTest::newRow("other added the same name") << "甲," << "甲,丙," << "丙" << "甲,丙,";
    QTest::newRow("other filled the list")
        << QString() << PayeeDictionary::Compose(QStringList(100, QStringLiteral("名"))) << "丙"
        << PayeeDictionary::Compose(QStringList(100, QStringLiteral("名")));
    QTest::newRow("other emptied the list") << "甲,乙," << "" << "丙" << "丙,";
}

void TestSharedSettings::payeeAdditionKeepsWhatAnotherProgramStored()
{
    QFETCH(QString, atStart);
    QFETCH(QString, storedMeanwhile);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    WindowHarness h;
    QVERIFY(WriteIniValue(h.settingsPath(), PayeeDictionary::Section(), PayeeDictionary::Key(), atStart));
    Frminput &w = h.startShown();
    w.checkBox(QStringLiteral("Chkisinlistman"))->setChecked(true);
    QVERIFY(WriteIniValue(h.settingsPath(), PayeeDictionary::Section(), PayeeDictionary::Key(), storedMeanwhile));

    addPayee(w, typed);
    QCOMPARE(h.prompter.inputs.size(), 1);
    QVERIFY(h.prompter.messages.isEmpty());
    const QStringList names = PayeeDictionary::Parse(expected);
    QCOMPARE(storedNames(h.settingsPath()), names);
    QCOMPARE(listEntries(w.listBox(QStringLiteral("Listman"))), names);
    QCOMPARE(listEntries(w.listBox(QStringLiteral("Listman2"))), PayeeDictionary::Numbers(names.size()));
}

void TestSharedSettings::twoProcessesLoseNothing()
{
    QTemporaryDir dir;
    const QString path = SettingsFilePath(dir.path());
    QVERIFY(WriteIniValue(path, PayeeDictionary::Section(), PayeeDictionary::Key(), QStringLiteral("原有,")));
    const int rounds = 45;
    QProcess a;
    QProcess b;
    a.start(Writer, {dir.path(), QStringLiteral("甲"), QString::number(rounds), QStringLiteral("3")});
    b.start(Writer, {dir.path(), QStringLiteral("乙"), QString::number(rounds), QStringLiteral("8")});
    for (QProcess *p : {&a, &b}) {
        QVERIFY(p->waitForFinished(60000));
        QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, p->readAllStandardError().constData());
    }

    const QStringList names = storedNames(path);
    QCOMPARE(names.size(), 1 + 2 * rounds);
    QCOMPARE(names.first(), QStringLiteral("原有"));
    for (int r = 1; r <= rounds; ++r) {
        for (const QString &tag : {QStringLiteral("甲"), QStringLiteral("乙")})
            QVERIFY2(names.contains(tag + QString::number(r)), qPrintable(tag + QString::number(r)));
    }
    // Each process's last save of each pair: type 1 at round 45, type 0 at round 44.
    test::ScriptedPrompter prompter;
    LayoutStore store(dir.path(), prompter);
    for (int bank : {3, 8}) {
        for (int type : {0, 1}) {
            const QString round = QString::number(type == 1 ? rounds : rounds - 1);
            store.BankIndex = qint16(bank);
            store.ChequeType = qint16(type);
            store.countSelection();
            QVERIFY(store.LoadLayoutProfile());
            QCOMPARE(store.profile.offsetRight, round.toInt());
            for (const FieldLayout &row : store.profile.rows)
                QCOMPARE(row.p, (std::array<QString, ParamCount>{round, round, round, round, round}));
        }
    }
    QVERIFY(prompter.messages.isEmpty());
    QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
}

void TestSharedSettings::lockHeldElsewhereWritesNothing()
{
    WindowHarness h;
    Frminput &w = h.startShown();
    w.checkBox(QStringLiteral("Chkisinlistman"))->setChecked(true);
    w.gridCell(1, 1)->setText(QStringLiteral("9"));
    const QByteArray before = test::ReadFileBytes(h.settingsPath());
    QProcess holder;
    holder.start(Writer, {QStringLiteral("hold"), h.dir.path(), QStringLiteral("30")});
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));

    QElapsedTimer waited;
    waited.start();
    w.button(QStringLiteral("Cmdsave"))->click();
    addPayee(w, QStringLiteral("丙"));
    w.button(QStringLiteral("Cmddefaultload"))->click();
    QVERIFY(waited.elapsed() < 25000);
    holder.kill();
    holder.waitForFinished();

    QCOMPARE(h.prompter.messages.size(), 3);
    for (const auto &m : h.prompter.messages) {
        QCOMPARE(m.icon, MessageIcon::Critical);
        QVERIFY2(m.text.contains(QStringLiteral("另一个程序")), qPrintable(m.text));
    }
    QCOMPARE(test::ReadFileBytes(h.settingsPath()), before);
    QCOMPARE(w.listBox(QStringLiteral("Listman"))->count(), 0);
}

QTEST_MAIN(TestSharedSettings)
#include "tst_shared_settings.moc"
