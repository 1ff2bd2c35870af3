// Hostile text in every entry box and every grid cell: nothing crashes or hangs, the mirrors of
// the drawing say what the boxes hold, printing runs, and the settings file changes only where a
// save or a dictionary addition was asked for, with nothing lost.

#include "capital/CapitalAmount.h"
#include "config/ProfileFile.h"
#include "support/Files.h"
#include "support/RecordingSurface.h"
#include "support/WindowHarness.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace vozaroz;
using test::WindowHarness;

namespace {

// Counts the times that any widget gets the focus, to tell a focus ping-pong.
struct FocusCounter : QObject
{
    int count = 0;
    FocusCounter() { qApp->installEventFilter(this); }
    ~FocusCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            ++count;
        return false;
    }
};

// The date boxes come last: an invalid year or month keeps the focus in its box until it holds
// an acceptable value, so each is given a valid date again after its turn.
const char *const EntryBoxNames[] = {"Text2(1)", "Text3(0)", "Text4(0)", "Text4(1)", "Text1(2)", "Text1(1)", "Text1(0)"};

} // namespace

class TestHostileInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyBoxAndCell_data();
    void everyBoxAndCell();
};

void TestHostileInput::everyBoxAndCell_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks only") << QStringLiteral("     ");
    QTest::newRow("1000 digits") << QString(1000, u'9');
    QTest::newRow("1000 han") << QString(1000, u'字');
    QTest::newRow("emoji") << QStringLiteral("收款😀");
    QTest::newRow("outside code page 936") << QStringLiteral("ẞ Ω̃");
    QTest::newRow("control characters") << QStringLiteral("a\t\u0001\u007f\u0000b");
    QTest::newRow("full-width digits") << QStringLiteral("１２３");
    QTest::newRow("1e3") << QStringLiteral("1e3");
    QTest::newRow("thousands separator") << QStringLiteral("1,234.50");
    QTest::newRow("-0") << QStringLiteral("-0");
    QTest::newRow("leading blanks") << QStringLiteral("  12");
    QTest::newRow("full-width half") << QStringLiteral("０.５");
    QTest::newRow("comma in a name") << QStringLiteral("甲,乙");
}

void TestHostileInput::everyBoxAndCell()
{
    QFETCH(QString, input);
    WindowHarness h;
    QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/e2e-settings.ini"), h.settingsPath()));
    QFile::setPermissions(h.settingsPath(), QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(WriteIniValue(h.settingsPath(), QStringLiteral("dicts"), QStringLiteral("person"), QStringLiteral("张三,")));
    QVERIFY(WriteIniValue(h.settingsPath(), QStringLiteral("defaultload"), QStringLiteral("Bank"), QStringLiteral("8")));
    QVERIFY(WriteIniValue(h.settingsPath(), QStringLiteral("defaultload"), QStringLiteral("Chaquetype"), QStringLiteral("1")));
    QStringList printed;
    h.printers.surfaceFactory = [&printed](const QString &) {
        auto surface = std::make_unique<test::RecordingSurface>();
        surface->finalLog = &printed;
        return surface;
    };
    Frminput &w = h.startShown();
    const QByteArray stored = test::ReadFileBytes(h.settingsPath());

    const auto text = [&w](const char *name) { return w.textBox(QString::fromLatin1(name))->text(); };
    const auto caption = [&w](const char *name) { return w.label(QString::fromLatin1(name))->text(); };

    // Every entry box: typed (as a paste, within the box's length limit), Enter pressed, and left.
    FocusCounter focus;
    for (const char *name : EntryBoxNames) {
        QLineEdit *box = w.textBox(QString::fromLatin1(name));
        focus.count = 0;
        box->setFocus();
        QTest::qWait(20);
        box->selectAll();
        box->insert(input);
        QTest::keyClick(box, Qt::Key_Return);
        QTest::qWait(20);
        w.button(QStringLiteral("CMDPRINT"))->setFocus(); // leaves whatever box held the focus
        QTest::qWait(50);
        // A refused value may hold the focus in its box, but never bounces between boxes (a
        // ping-pong runs to hundreds of focus changes within the wait).
        QVERIFY2(focus.count < 30, qPrintable(QStringLiteral("%1: focus moved %2 times").arg(name).arg(focus.count)));
        // The mirrors say what the box holds.
        const QByteArrayView n(name);
        if (n == "Text2(1)") {
            QCOMPARE(caption("Labforman"), QStringLiteral("收款人：") + text("Text2(1)"));
            QCOMPARE(caption("Labforman2"), QStringLiteral("收款人：") + text("Text2(1)"));
        } else if (n == "Text4(1)") {
            QCOMPARE(caption("Labinfoadd"), QStringLiteral("附加信息：") + text("Text4(1)"));
        } else if (n == "Text3(0)") {
            QString cells;
            for (int i = 0; i < 11; ++i)
                cells += w.label(QStringLiteral("Labsmallnum2(%1)").arg(i))->text();
            if (!cells.isEmpty()) { // an accepted amount: box, capitals and digits agree
                QCOMPARE(caption("Labdxje"), AmountToCapital(text("Text3(0)"), false));
                QString digits = text("Text3(0)");
                digits.remove(u'.');
                std::reverse(digits.begin(), digits.end());
                QVERIFY(cells.startsWith(digits));
            }
        } else if (n.startsWith("Text1")) {
            QCOMPARE(caption("Labdate2"), QStringLiteral("出票日期：") + text("Text1(0)") + QStringLiteral("年")
                                              + text("Text1(1)") + QStringLiteral("月") + text("Text1(2)")
                                              + QStringLiteral("日"));
        }
        // A refused amount, year or month keeps the focus until it holds an acceptable value.
        if (n == "Text3(0)" || n.startsWith("Text1")) {
            Frminput::SetBoxText(box, QString::number(n == "Text1(0)" ? 2026 : 5));
            w.button(QStringLiteral("CMDPRINT"))->setFocus();
            QTest::qWait(50);
        }
        h.prompter.messages.clear();
    }

    // Every grid cell and both offsets hold the text; printing runs on it.
    for (int r = 1; r <= FieldCount; ++r)
        for (int k = 1; k <= ParamCount; ++k)
            Frminput::SetBoxText(w.gridCell(r, k), input);
    Frminput::SetBoxText(w.textBox(QStringLiteral("Txtright")), input);
    Frminput::SetBoxText(w.textBox(QStringLiteral("Txtdown")), input);
    w.button(QStringLiteral("CMDPRINT"))->click();
    QApplication::processEvents();

    // Nothing was written, since nothing was asked for.
    QCOMPARE(test::ReadFileBytes(h.settingsPath()), stored);

    // A save either stores every cell so that it reads back, or refuses and writes nothing.
    h.prompter.messages.clear();
    w.button(QStringLiteral("Cmdsave"))->click();
    QCOMPARE(h.prompter.messages.size(), 1);
    if (h.prompter.messages[0].text == QStringLiteral("保存成功!")) {
        w.typeButton(0)->click();
        w.typeButton(1)->click();
        for (int r = 1; r <= FieldCount; ++r)
            for (int k = 1; k <= ParamCount; ++k)
                QCOMPARE(w.gridCell(r, k)->text(), input);
    } else {
        QCOMPARE(h.prompter.messages[0].icon, MessageIcon::Critical);
        QCOMPARE(test::ReadFileBytes(h.settingsPath()), stored);
    }
    const QByteArray afterSave = test::ReadFileBytes(h.settingsPath());

    // A dictionary addition either keeps the earlier name and adds this one, or is refused or
    // not offered and writes nothing.
    w.checkBox(QStringLiteral("Chkisinlistman"))->setChecked(true);
    QLineEdit *payee = w.textBox(QStringLiteral("Text2(1)"));
    payee->setFocus();
    QTest::qWait(20);
    payee->selectAll();
    payee->insert(input);
    h.prompter.answers = {QStringLiteral("1")};
    h.prompter.messages.clear();
    QTest::keyClick(payee, Qt::Key_Return);
    QTest::qWait(50);
    const QString dictionary = ReadIniValue(h.settingsPath(), QStringLiteral("dicts"), QStringLiteral("person"));
    QVERIFY(dictionary.startsWith(QStringLiteral("张三,")));
    if (dictionary == QStringLiteral("张三,")) {
        QCOMPARE(test::ReadFileBytes(h.settingsPath()), afterSave);
    } else {
        QCOMPARE(dictionary, QStringLiteral("张三,") + payee->text() + u',');
        QVERIFY(!payee->text().contains(u','));
    }
}

QTEST_MAIN(TestHostileInput)
#include "tst_hostile_input.moc"
