// Hostile text in every entry box and every grid cell: nothing crashes or hangs, the mirrors of
// the drawing say what the boxes hold, printing runs, and the settings file changes only where a
// save or a dictionary addition was asked for, with nothing lost.

#include "capital/CapitalAmount.h"
#include "config/ProfileFile.h"
#include "support/Files.h"
#include "support/FocusCounter.h"
#include "support/KeyInput.h"
#include "support/RecordingSurface.h"
#include "support/WindowHarness.h"
#include "window/FrminputForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace vozaroz;
using test::FocusCounter;
using test::settle;
using test::WindowHarness;

namespace {

// The date boxes come last: an invalid year or month keeps the focus in its box until it holds
// an acceptable value, so each is given a valid date again after its turn.
const QStringView EntryBoxNames[] = {ControlName::PayeeBox, ControlName::AmountBox, ControlName::PurposeBox,
                                     ControlName::InfoBox,  ControlName::DayBox,    ControlName::MonthBox,
                                     ControlName::YearBox};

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
    QVERIFY(WriteIniValue(h.settingsPath(), QStringLiteral("dicts"), QStringLiteral("person"),
                          QStringLiteral("张三,")));
    QVERIFY(WriteIniValue(h.settingsPath(), QStringLiteral("defaultload"), QStringLiteral("Bank"),
                          QStringLiteral("8")));
    QVERIFY(WriteIniValue(h.settingsPath(), QStringLiteral("defaultload"), QStringLiteral("Chaquetype"),
                          QStringLiteral("1")));
    QStringList printed;
    h.printers.surfaceFactory = [&printed](const QString &) {
        auto surface = std::make_unique<test::RecordingSurface>();
        surface->finalLog = &printed;
        return surface;
    };
    Frminput &w = h.startShown();
    const QByteArray stored = test::ReadFileBytes(h.settingsPath());

    const auto text = [&w](QAnyStringView name) { return w.textBox(name)->text(); };
    const auto caption = [&w](QAnyStringView name) { return w.label(name)->text(); };

    // Every entry box: typed (as a paste, within the box's length limit), Enter pressed, and left.
    FocusCounter focus; // every widget
    for (QStringView name : EntryBoxNames) {
        QLineEdit *box = w.textBox(name);
        focus.counts.clear();
        box->setFocus();
        settle();
        box->selectAll();
        box->insert(input);
        QTest::keyClick(box, Qt::Key_Return);
        settle();
        w.printButton()->setFocus(); // leaves whatever box held the focus
        QTest::qWait(50);
        // A refused value may hold the focus in its box, but never bounces between boxes (a
        // ping-pong runs to hundreds of focus changes within the wait, which is bounded on purpose:
        // no event tells that a ping-pong has not started).
        QVERIFY2(focus.total() < 30,
                 qPrintable(QStringLiteral("%1: focus moved %2 times").arg(name).arg(focus.total())));
        // The mirrors say what the box holds.
        if (name == ControlName::PayeeBox) {
            QCOMPARE(caption(ControlName::PayeeLabel),
                     QStringLiteral("收款人：") + text(ControlName::PayeeBox));
            QCOMPARE(caption(ControlName::StubPayeeLabel),
                     QStringLiteral("收款人：") + text(ControlName::PayeeBox));
        } else if (name == ControlName::InfoBox) {
            QCOMPARE(caption(ControlName::StubInfoLabel),
                     QStringLiteral("附加信息：") + text(ControlName::InfoBox));
        } else if (name == ControlName::AmountBox) {
            QString cells;
            for (int i = 0; i < 11; ++i)
                cells += w.label(ElementName(ControlName::DigitLabels, i))->text();
            if (!cells.isEmpty()) { // an accepted amount: box, capitals and digits agree
                QCOMPARE(caption(ControlName::CapitalAmountLabel),
                         AmountToCapital(text(ControlName::AmountBox), false));
                QString digits = text(ControlName::AmountBox);
                digits.remove(u'.');
                std::reverse(digits.begin(), digits.end());
                QVERIFY(cells.startsWith(digits));
            }
        } else if (name.startsWith(ControlName::DateBoxes)) {
            QCOMPARE(caption(ControlName::StubDateLabel),
                     QStringLiteral("出票日期：") + text(ControlName::YearBox) + QStringLiteral("年") +
                         text(ControlName::MonthBox) + QStringLiteral("月") + text(ControlName::DayBox) +
                         QStringLiteral("日"));
        }
        // A refused amount, year or month keeps the focus until it holds an acceptable value.
        if (name == ControlName::AmountBox || name.startsWith(ControlName::DateBoxes)) {
            Frminput::SetBoxText(box, QString::number(name == ControlName::YearBox ? 2026 : 5));
            w.printButton()->setFocus();
            settle();
        }
        h.prompter.messages.clear();
    }

    // Every grid cell and both offsets hold the text; printing runs on it.
    for (int r = 1; r <= FieldCount; ++r)
        for (int k = 1; k <= ParamCount; ++k)
            Frminput::SetBoxText(w.gridCell(r, k), input);
    Frminput::SetBoxText(w.rightOffsetBox(), input);
    Frminput::SetBoxText(w.downOffsetBox(), input);
    w.printButton()->click();
    QApplication::processEvents();

    // Nothing was written, since nothing was asked for.
    QCOMPARE(test::ReadFileBytes(h.settingsPath()), stored);

    // A save either stores every cell so that it reads back, or refuses and writes nothing.
    h.prompter.messages.clear();
    w.button(ControlName::SaveButton)->click();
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
    w.checkBox(ControlName::StorePayeeCheck)->setChecked(true);
    QLineEdit *payee = w.payeeBox();
    payee->setFocus();
    settle();
    payee->selectAll();
    payee->insert(input);
    h.prompter.answers = {QStringLiteral("1")};
    h.prompter.messages.clear();
    QTest::keyClick(payee, Qt::Key_Return);
    settle();
    const QString dictionary =
        ReadIniValue(h.settingsPath(), QStringLiteral("dicts"), QStringLiteral("person"));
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
