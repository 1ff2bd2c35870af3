// The option "规范大写": stored in a real GBK settings file, read at start-up, and the window's
// capital amount and date converted again from the boxes when the user ticks or unticks it.

#include "config/CapitalFormSetting.h"
#include "config/ProfileFile.h"
#include "support/Files.h"
#include "support/WindowHarness.h"
#include "window/Frminput.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace vozaroz;
using namespace vozaroz::test;

namespace {

// A settings file as users have it, without the option: a layout section in GBK, CRLF lines.
const QByteArray OldSettings = *ToGbk(QStringLiteral("[中国工商银行现金]\r\nTxtset1=110,6,140,11,160\r\n"
                                                     "[默认]\r\n银行=0\r\n"));

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QString labelText(Frminput &w, QAnyStringView name)
{
    return w.label(name)->text();
}

QCheckBox *optionBox(Frminput &w)
{
    return w.checkBox(ControlName::StandardCapitalCheck);
}

} // namespace

class TestCapitalOption final : public QObject
{
    Q_OBJECT

private slots:
    void settingInTheFile();
    void tickingConvertsTheDrawingAgain();
    void startsWithTheStoredForm();
};

void TestCapitalOption::settingInTheFile()
{
    QTemporaryDir dir;
    const QString path = SettingsFilePath(dir.path());
    // No file and an old file read as the customary forms; reading creates nothing.
    QCOMPARE(ReadCapitalFormSetting(path), CapitalForm::Customary);
    QVERIFY(!QFile::exists(path));
    writeFile(path, OldSettings);
    QCOMPARE(ReadCapitalFormSetting(path), CapitalForm::Customary);

    QVERIFY(WriteCapitalFormSetting(path, CapitalForm::Standard));
    QCOMPARE(ReadCapitalFormSetting(path), CapitalForm::Standard);
    const QByteArray written = ReadFileBytes(path);
    QVERIFY2(written.startsWith(OldSettings), written.constData()); // every other byte kept
    QVERIFY(written.contains("[option]"));
    QVERIFY(written.contains("standardcapital=1"));

    QVERIFY(WriteCapitalFormSetting(path, CapitalForm::Customary));
    QCOMPARE(ReadCapitalFormSetting(path), CapitalForm::Customary);
    QCOMPARE(ReadIniValue(path, QStringLiteral("OPTION"), QStringLiteral("StandardCapital")),
             QStringLiteral("0"));
    QVERIFY(ReadFileBytes(path).startsWith(OldSettings));

    // A value other than 1 is not the option.
    QVERIFY(WriteIniValue(path, QStringLiteral("option"), QStringLiteral("standardcapital"),
                          QStringLiteral("yes")));
    QCOMPARE(ReadCapitalFormSetting(path), CapitalForm::Customary);
}

void TestCapitalOption::tickingConvertsTheDrawingAgain()
{
    WindowHarness h;
    h.today = QDate(2026, 10, 20);
    writeFile(h.settingsPath(), OldSettings);
    Frminput &w = h.startShown();
    QVERIFY(!optionBox(w)->isChecked());
    QCOMPARE(w.capitalForm(), CapitalForm::Customary);
    QCOMPARE(labelText(w, ControlName::CapitalMonthLabel), QStringLiteral("壹拾"));
    QCOMPARE(labelText(w, ControlName::CapitalDayLabel), QStringLiteral("贰拾"));
    QCOMPARE(ReadFileBytes(h.settingsPath()), OldSettings); // start-up writes nothing

    QLineEdit *amount = w.amountBox();
    amount->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(amount, QStringLiteral("16409.02"));
    // The click takes the focus from the amount box (which converts in the form then in force),
    // then ticks the box.
    QTest::mouseClick(optionBox(w), Qt::LeftButton);
    QVERIFY(optionBox(w)->isChecked());
    QCOMPARE(w.capitalForm(), CapitalForm::Standard);
    QCOMPARE(labelText(w, ControlName::CapitalAmountLabel), QStringLiteral("壹万陆仟肆佰零玖元零贰分"));
    QCOMPARE(labelText(w, ControlName::CapitalMonthLabel), QStringLiteral("零壹拾"));
    QCOMPARE(labelText(w, ControlName::CapitalDayLabel), QStringLiteral("零贰拾"));
    QCOMPARE(labelText(w, ControlName::CapitalYearLabel), QStringLiteral("贰零贰陆"));
    QCOMPARE(ReadCapitalFormSetting(h.settingsPath()), CapitalForm::Standard);
    QVERIFY(ReadFileBytes(h.settingsPath()).startsWith(OldSettings));

    // The leave handlers now write the standard forms.
    amount->setFocus(Qt::OtherFocusReason);
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("325.04"));
    QLineEdit *day = w.dateBox(2);
    day->setFocus(Qt::OtherFocusReason); // leaves the amount box
    day->selectAll();
    QTest::keyClicks(day, QStringLiteral("30"));
    w.payeeBox()->setFocus(Qt::OtherFocusReason); // leaves the day box
    QCOMPARE(labelText(w, ControlName::CapitalAmountLabel), QStringLiteral("叁佰贰拾伍元零肆分"));
    QCOMPARE(labelText(w, ControlName::CapitalDayLabel), QStringLiteral("零叁拾"));

    // Unticked: today's forms again, at once and in the file.
    QTest::mouseClick(optionBox(w), Qt::LeftButton);
    QVERIFY(!optionBox(w)->isChecked());
    QCOMPARE(labelText(w, ControlName::CapitalAmountLabel), QStringLiteral("叁佰贰拾伍元肆分"));
    QCOMPARE(labelText(w, ControlName::CapitalMonthLabel), QStringLiteral("壹拾"));
    QCOMPARE(labelText(w, ControlName::CapitalDayLabel), QStringLiteral("叁拾"));
    QCOMPARE(ReadCapitalFormSetting(h.settingsPath()), CapitalForm::Customary);
    QVERIFY(h.prompter.messages.isEmpty());
}

void TestCapitalOption::startsWithTheStoredForm()
{
    WindowHarness h;
    h.today = QDate(2026, 10, 10);
    writeFile(h.settingsPath(), OldSettings + "[option]\r\nstandardcapital=1\r\n");
    Frminput &w = h.start();
    QVERIFY(optionBox(w)->isChecked());
    QCOMPARE(w.capitalForm(), CapitalForm::Standard);
    QCOMPARE(labelText(w, ControlName::CapitalMonthLabel), QStringLiteral("零壹拾"));
    QCOMPARE(labelText(w, ControlName::CapitalDayLabel), QStringLiteral("零壹拾"));
}

QTEST_MAIN(TestCapitalOption)
#include "tst_capital_option.moc"
