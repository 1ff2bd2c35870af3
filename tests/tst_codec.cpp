/*
 * Checks the codec for stored setting values and the helpers that read and write numbers as text.
 * EncodeValue turns a text into decimal digits, ten per character, or gives no value for an empty
 * text or one it cannot represent. DecodeValue reverses it and gives an empty text for any stored
 * value it cannot read. The other cases fix NumericValue's lenient leading-number reading,
 * StrictNumber's whole-text reading, RoundToInt16's rounding into the 16-bit range,
 * ComplementDigits and DecimalText, each by data rows paired with one checking slot.
 */
#include "config/IniValueCodec.h"
#include "text/NumericText.h"

#include <QTest>

using namespace vozaroz;

class TestCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedForm_data();
    void storedForm();
    void roundTrip_data();
    void roundTrip();
    void emptyTextIsAbsent();
    void decodeFailures_data();
    void decodeFailures();
    void unrepresentableCharacterIsRefused();
    void complementDigits();
    void numericValue_data();
    void numericValue();
    void roundToInt16_data();
    void roundToInt16();
    void strictNumber_data();
    void strictNumber();
    void decimalText_data();
    void decimalText();
};

// Each row fixes the exact stored digits, so any change to the encoding fails here. The length is
// ten digits per plain character: "0" gives ten digits, "12.5" gives forty.
void TestCodec::storedForm_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("stored");
    QTest::newRow("12.5") << "12.5"
                          << "8271906484827190039482719094848271900584";
    QTest::newRow("0") << "0"
                       << "8271901584";
    QTest::newRow("中国") << "中国"
                          << "52541554745215842494";
    // CR and LF are ordinary characters to the codec, so "A\r\nB" is four characters and forty
    // digits, with no special line handling.
    QTest::newRow("A CR LF B") << "A\r\nB"
                               << "8271909474237271616223720161628271900574";
    // Characters the old encoder wrote as short pieces get full five-character pieces.
    QTest::newRow("tab") << "\t"
                         << "8271902415";
    QTest::newRow("lead byte F7") << "齄"
                                  << "5294153415";
}

void TestCodec::storedForm()
{
    QFETCH(QString, plain);
    QFETCH(QString, stored);
    // value_or puts "<absent>" in place of a refusal, so a failed encode shows a readable text in
    // the failure message instead of an empty one. Each row is then decoded back from its stored
    // form.
    QCOMPARE(EncodeValue(plain).value_or(QStringLiteral("<absent>")), stored);
    QCOMPARE(DecodeValue(stored), plain);
}

void TestCodec::roundTrip_data()
{
    QTest::addColumn<QString>("plain");
    QTest::newRow("ascii") << "Hello, World = 42; [x]";
    QTest::newRow("chinese") << "中国建设银行北京分行";
    QTest::newRow("full-width yen and digits") << "￥１２３";
    QTest::newRow("euro, a single byte above 127") << "€5";
    QTest::newRow("U+F8F5, the single byte FF, before a line end") << QString(QChar(0xF8F5)) + "\nA";
    QTest::newRow("spaces kept") << "  12 ";
    QTest::newRow("control characters") << QString::fromUtf8("a\x01\x02\x1f\x7f"
                                                             "b");
    QTest::newRow("30 characters") << QString(30, u'字');
    QTest::newRow("mixed") << "付款:中国农业银行 No.8\r\n第二行";
}

void TestCodec::roundTrip()
{
    QFETCH(QString, plain);
    const auto stored = EncodeValue(plain);
    QVERIFY(stored);
    // Every stored character must be a decimal digit, and the length must be exactly ten per input
    // character, so 30 characters give 300 digits.
    QVERIFY(std::all_of(stored->cbegin(), stored->cend(), [](QChar c) { return c.isDigit(); }));
    QCOMPARE(stored->size(), plain.size() * 10);
    QCOMPARE(DecodeValue(*stored), plain);
}

void TestCodec::emptyTextIsAbsent()
{
    // An empty text is refused rather than stored as digits, and an empty stored value decodes to
    // an empty text, so an absent setting reads back as empty.
    QVERIFY(!EncodeValue(QString()));
    QCOMPARE(DecodeValue(QString()), QString());
}

// Each malformed stored value decodes to an empty text and never raises an error. The cut-short
// row keeps 25 of 40 digits, which is not a whole number of ten-digit pieces.
void TestCodec::decodeFailures_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("letters") << "abc";
    QTest::newRow("digits with a blank") << "82719 0158";
    QTest::newRow("not hexadecimal") << "1234567890";
    QTest::newRow("cut short") << QString("8271906484827190039482719094848271900584").left(25);
}

void TestCodec::decodeFailures()
{
    QFETCH(QString, stored);
    QCOMPARE(DecodeValue(stored), QString());
}

void TestCodec::unrepresentableCharacterIsRefused()
{
    QString error;
    // A character the encoder cannot represent makes the whole text refused, and the error text
    // must name that character so the user can find it.
    QVERIFY(!EncodeValue(QStringLiteral("ab😀"), &error));
    QVERIFY2(error.contains(QStringLiteral("😀")), qPrintable(error));

    // The same error pointer on a representable character gives a value, so the refusal above
    // comes from the emoji and not from the error argument.
    QVERIFY(EncodeValue(QStringLiteral("中"), &error));
}

void TestCodec::complementDigits()
{
    // Each digit d becomes 9 - d, so 0123456789 turns into 9876543210. An empty text stays empty,
    // and any non-digit gives no value.
    QCOMPARE(ComplementDigits(QStringLiteral("0123456789")), QStringLiteral("9876543210"));
    QCOMPARE(ComplementDigits(QString()), QString());
    QVERIFY(!ComplementDigits(QStringLiteral("12a")));
}

// NumericValue reads the longest number at the start of the text and skips blanks, tabs and line
// ends wherever they are. It gives 0 when no number starts the text. For example, " 1 2\t3\n.5"
// reads as 123.5, while "1,234.50" stops at the comma and gives 1.
void TestCodec::numericValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("leading number") << "12abc" << 12.0;
    QTest::newRow("blanks anywhere") << " 1 2\t3\n.5" << 123.5;
    QTest::newRow("sign") << "-2.5" << -2.5;
    QTest::newRow("plus") << "+7" << 7.0;
    QTest::newRow("fraction only") << ".5" << 0.5;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    // An exponent letter with no digits after it is dropped, so "3e" reads as 3. "1e3" keeps its
    // exponent and reads as 1000.
    QTest::newRow("bare exponent letter") << "3e" << 3.0;
    QTest::newRow("thousands separator stops") << "1,234.50" << 1.0;
    QTest::newRow("full-width digits are no digits") << "１２３" << 0.0;
    QTest::newRow("two points") << "1.2.3" << 1.2;
    QTest::newRow("minus zero") << "-0" << 0.0;
}

void TestCodec::numericValue()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(NumericValue(text), value);
}

void TestCodec::roundToInt16_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded"); // -99999 for a failure
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("3.5") << 3.5 << 4;
    QTest::newRow("-0.5") << -0.5 << 0;
    QTest::newRow("-1.5") << -1.5 << -2;
    QTest::newRow("32767") << 32767.0 << 32767;
    QTest::newRow("32767.5 rounds out") << 32767.5 << -99999;
    QTest::newRow("-32768") << -32768.0 << -32768;
    QTest::newRow("40000") << 40000.0 << -99999;
    QTest::newRow("huge") << 1e300 << -99999;
}

void TestCodec::roundToInt16()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    const auto r = RoundToInt16(value);
    QCOMPARE(r ? int(*r) : -99999, rounded);
}

// StrictNumber accepts only a text that is wholly a number apart from blanks at its ends. Empty or
// blank-only text, trailing letters and an inner blank all give no value.
void TestCodec::strictNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("integer") << "25" << true << 25.0;
    QTest::newRow("blanks around") << "  -3.5 " << true << -3.5;
    QTest::newRow("exponent") << "1e2" << true << 100.0;
    QTest::newRow("trailing point") << "5." << true << 5.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blanks only") << "   " << false << 0.0;
    QTest::newRow("trailing text") << "12abc" << false << 0.0;
    QTest::newRow("inner blank") << "1 2" << false << 0.0;
    QTest::newRow("letters") << "x" << false << 0.0;
}

void TestCodec::strictNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    const auto r = StrictNumber(text);
    QCOMPARE(bool(r), ok);
    // The value is compared only for accepted rows, since a refusal carries none.
    if (ok)
        QCOMPARE(*r, value);
}

// DecimalText uses no fixed number of places. Whole values lose the point, 0.05 keeps its leading
// zero, the noise of 0.1 + 0.2 shows in full, and minus zero prints as "0".
void TestCodec::decimalText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 1234.0 << "1234";
    QTest::newRow("100.5") << 100.5 << "100.5";
    QTest::newRow("0.05") << 0.05 << "0.05";
    QTest::newRow("sum with binary noise") << (0.1 + 0.2) << "0.30000000000000004";
    QTest::newRow("negative") << -1.0 << "-1";
    QTest::newRow("minus zero") << -0.0 << "0";
    QTest::newRow("large") << 999999999.99 << "999999999.99";
}

void TestCodec::decimalText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(DecimalText(value), text);
}

QTEST_GUILESS_MAIN(TestCodec)
#include "tst_codec.moc"
