/*
 * Checks the conversion of date parts to capital text: single digits, four-character years written
 * digit by digit, and months and days written with 拾, in both the customary and the standard form.
 * Each test slot reads its rows from the matching _data slot. The expected output is the empty
 * string wherever the input is refused, and "-" for a digit whose value falls outside 0 to 9.
 */
#include "capital/CapitalDate.h"

#include <QtTest>

using namespace vozaroz;

class TestCapitalDate final : public QObject
{
    Q_OBJECT

private slots:
    void digitToCapital_data();
    void digitToCapital();
    void yearToCapital_data();
    void yearToCapital();
    void monthToCapital_data();
    void monthToCapital();
    void dayToCapital_data();
    void dayToCapital();
    void standardForm_data();
    void standardForm();
};

// clang-format off
void TestCapitalDate::digitToCapital_data()
{
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("expected");
    // The index is the digit's value, so digit g expects capitals.at(g).
    const QStringList capitals = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
    for (int g = 0; g <= 9; ++g)
        QTest::addRow("digit %d", g) << QString::number(g) << capitals.at(g);
    // Text with no numeric value reads as 零, while a number outside 0 to 9 gives "-" instead, so
    // the two kinds of failure differ.
    QTest::newRow("letter reads as 0") << "a" << "零";
    QTest::newRow("empty reads as 0") << "" << "零";
    QTest::newRow("minus sign reads as 0") << "-" << "零";
    QTest::newRow("value 12 outside 0..9") << "12" << "-";
    QTest::newRow("value -1 outside 0..9") << "-1" << "-";
    QTest::newRow("value 0.5 is no digit") << ".5" << "-";
}
// clang-format on

void TestCapitalDate::digitToCapital()
{
    QFETCH(QString, c);
    QFETCH(QString, expected);
    QCOMPARE(DigitToCapital(c), expected);
}

// clang-format off
void TestCapitalDate::yearToCapital_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("expected");
    QTest::newRow("2026") << "2026" << "贰零贰陆";
    QTest::newRow("2010") << "2010" << "贰零壹零";
    QTest::newRow("1999") << "1999" << "壹玖玖玖";
    QTest::newRow("2345 every digit its own") << "2345" << "贰叁肆伍";
    QTest::newRow("6789") << "6789" << "陆柒捌玖";
    // Each of the four characters is converted on its own, with a letter read as 零. The leading
    // number of the whole text must be non-zero: "20a6" starts with 20 and passes, while "a026"
    // and "0000" give empty. Exactly four characters are needed, and blanks count.
    QTest::newRow("leading zeros but not 0") << "0026" << "零零贰陆";
    QTest::newRow("letter inside reads 零") << "20a6" << "贰零零陆";
    QTest::newRow("letter first has value 0") << "a026" << "";
    QTest::newRow("0000 has value 0") << "0000" << "";
    QTest::newRow("two characters") << "99" << "";
    QTest::newRow("five characters") << "20100" << "";
    QTest::newRow("blank makes five characters") << " 2026" << "";
    QTest::newRow("empty") << "" << "";
}
// clang-format on

void TestCapitalDate::yearToCapital()
{
    QFETCH(QString, year);
    QFETCH(QString, expected);
    QCOMPARE(YearToCapital(year), expected);
}

// clang-format off
void TestCapitalDate::monthToCapital_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("expected");
    // Entry m - 1 belongs to month m; months 10 to 12 are written with 壹拾.
    const QStringList table = {"零壹", "零贰", "零叁", "零肆", "零伍",   "零陆",
                               "零柒", "零捌", "零玖", "壹拾", "壹拾壹", "壹拾贰"};
    for (int m = 1; m <= 12; ++m)
        QTest::addRow("month %d", m) << QString::number(m) << table.at(m - 1);
    // Only the plain decimal text of 1 to 12 has an entry, so leading zeros or blanks give empty.
    QTest::newRow("05 matches no entry") << "05" << "";
    QTest::newRow("0") << "0" << "";
    QTest::newRow("13") << "13" << "";
    QTest::newRow("1.5") << "1.5" << "";
    QTest::newRow("blank before") << " 5" << "";
    QTest::newRow("blank after") << "5 " << "";
    QTest::newRow("empty") << "" << "";
}
// clang-format on

void TestCapitalDate::monthToCapital()
{
    QFETCH(QString, month);
    QFETCH(QString, expected);
    QCOMPARE(MonthToCapital(month), expected);
}

// clang-format off
void TestCapitalDate::dayToCapital_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("expected");
    const QStringList table = {"零壹",   "零贰",   "零叁",   "零肆",   "零伍",   "零陆",   "零柒",   "零捌",
                               "零玖",   "壹拾",   "壹拾壹", "壹拾贰", "壹拾叁", "壹拾肆", "壹拾伍", "壹拾陆",
                               "壹拾柒", "壹拾捌", "壹拾玖", "贰拾",   "贰拾壹", "贰拾贰", "贰拾叁", "贰拾肆",
                               "贰拾伍", "贰拾陆", "贰拾柒", "贰拾捌", "贰拾玖", "叁拾",   "叁拾壹"};
    for (int d = 1; d <= 31; ++d)
        QTest::addRow("day %d", d) << QString::number(d) << table.at(d - 1);
    QTest::newRow("32") << "32" << "";
    // Days follow the same rule: "09" has no entry, unlike "9".
    QTest::newRow("09 matches no entry") << "09" << "";
    QTest::newRow("0") << "0" << "";
    QTest::newRow("empty") << "" << "";
}
// clang-format on

void TestCapitalDate::dayToCapital()
{
    QFETCH(QString, day);
    QFETCH(QString, expected);
    QCOMPARE(DayToCapital(day), expected);
}

// clang-format off
void TestCapitalDate::standardForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    // Round tens get a 零 in front; everything else reads as in the customary form.
    QTest::newRow("10") << "10" << "零壹拾" << "零壹拾";
    QTest::newRow("20") << "20" << "" << "零贰拾";
    QTest::newRow("30") << "30" << "" << "零叁拾";
    QTest::newRow("1") << "1" << "零壹" << "零壹";
    QTest::newRow("9") << "9" << "零玖" << "零玖";
    QTest::newRow("11") << "11" << "壹拾壹" << "壹拾壹";
    QTest::newRow("12") << "12" << "壹拾贰" << "壹拾贰";
    QTest::newRow("19") << "19" << "" << "壹拾玖";
    QTest::newRow("21") << "21" << "" << "贰拾壹";
    QTest::newRow("31") << "31" << "" << "叁拾壹";
    QTest::newRow("32 outside") << "32" << "" << "";
    QTest::newRow("0 outside") << "0" << "" << "";
    QTest::newRow("empty") << "" << "" << "";
}
// clang-format on

void TestCapitalDate::standardForm()
{
    QFETCH(QString, text);
    QFETCH(QString, month);
    QFETCH(QString, day);
    QCOMPARE(MonthToCapital(text, CapitalForm::Standard), month);
    QCOMPARE(DayToCapital(text, CapitalForm::Standard), day);
    // The customary form is unchanged by the option's existence.
    QCOMPARE(MonthToCapital(text), MonthToCapital(text, CapitalForm::Customary));
    QCOMPARE(DayToCapital(text), DayToCapital(text, CapitalForm::Customary));
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCapitalDate)
#include "tst_capital_date.moc"
