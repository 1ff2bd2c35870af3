#include "config/IniValueCodec.h"

#include "config/ProfileFile.h"
#include "config/Prompter.h"

#include <QStringDecoder>

#include <algorithm>

namespace vozaroz {

namespace {

// The codes of the characters of a text in code page 936, each a signed 16-bit number: the byte
// value of a single-byte character, lead * 256 + trail - 65536 of a double-byte one. nullopt
// when a character cannot be represented, with that character in *bad.
std::optional<QList<int>> charCodes(const QString &text, QString *bad)
{
    const auto bytes = ToGbk(text, bad);
    if (!bytes)
        return std::nullopt;
    QList<int> codes;
    codes.reserve(bytes->size());
    for (qsizetype i = 0; i < bytes->size(); ++i) {
        const int b = static_cast<unsigned char>(bytes->at(i));
        // A lead byte is 0x81 to 0xFE: 0x80 alone is the euro sign, 0xFF alone is U+F8F5.
        if (b > 0x80 && b < 0xFF && i + 1 < bytes->size()) {
            codes.append(b * 256 + static_cast<unsigned char>(bytes->at(i + 1)) - 65536);
            ++i;
        } else {
            codes.append(b);
        }
    }
    return codes;
}

// Appends the bytes of the character with that code.
bool appendCharacterBytes(int code, QByteArray *bytes)
{
    if (code >= 0 && code <= 255) {
        bytes->append(static_cast<char>(code));
        return true;
    }
    if (code < 0 && code >= -32768) {
        const int u = code + 65536;
        bytes->append(static_cast<char>(u >> 8));
        bytes->append(static_cast<char>(u & 0xFF));
        return true;
    }
    return false;
}

std::optional<int> hexValue(const QString &s)
{
    if (s.isEmpty() || s.size() > 4)
        return std::nullopt;
    int v = 0;
    for (QChar c : s) {
        const int d = QStringLiteral("0123456789ABCDEF").indexOf(c);
        if (d < 0)
            return std::nullopt;
        v = v * 16 + d;
    }
    return v;
}

} // namespace

std::optional<QString> ComplementDigits(const QString &digits)
{
    QString out;
    out.reserve(digits.size());
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        out.append(QChar(u'9' - (c.unicode() - u'0')));
    }
    return out;
}

std::optional<QString> EncodeValue(const QString &plain, QString *error)
{
    if (plain.isEmpty())
        return std::nullopt;
    QString bad;
    const auto codes = charCodes(plain, &bad);
    if (!codes) {
        if (error)
            *error = QStringLiteral("字符“%1”无法以 GBK 编码保存").arg(bad);
        return std::nullopt;
    }
    QString marker;
    marker.reserve(codes->size() * 5);
    for (const int c : *codes) {
        if (c == 13)
            marker += QStringLiteral("ISYHC");
        else if (c == 10)
            marker += QStringLiteral("ISRHC");
        else if (c >= 0) // control characters too get two digits, so every piece has five characters
            marker += QStringLiteral("%1ZRG").arg(c, 2, 16, QChar(u'0')).toUpper();
        else
            marker += QStringLiteral("%1J").arg(-c, 4, 16, QChar(u'0')).toUpper();
    }
    QString decimal;
    decimal.reserve(marker.size() * 2);
    for (QChar c : marker)
        decimal += QString::number(c.unicode());
    std::reverse(decimal.begin(), decimal.end());
    return ComplementDigits(decimal);
}

QString DecodeValue(const QString &stored)
{
    auto decimal = ComplementDigits(stored);
    if (!decimal)
        return {};
    std::reverse(decimal->begin(), decimal->end());

    QString marker;
    marker.reserve(decimal->size() / 2);
    for (qsizetype i = 0; i + 1 < decimal->size(); i += 2)
        marker.append(QChar(decimal->mid(i, 2).toInt()));

    QByteArray bytes;
    // Groups of five from the start, while the start is not beyond the second-to-last character.
    for (qsizetype start = 0; start + 1 < marker.size(); start += 5) {
        QString g = marker.mid(start, 5);
        int code = 0;
        if (g.contains(QStringLiteral("ZRG")))
            g = g.left(2);
        if (g.contains(QStringLiteral("ISYHC"))) {
            code = 13;
        } else if (g.contains(QStringLiteral("ISRHC"))) {
            code = 10;
        } else {
            if (g.contains(u'J'))
                g = u'-' + g.left(4);
            if (g.contains(u'L'))
                g = g.left(4);
            const bool negative = g.startsWith(u'-');
            const auto v = hexValue(negative ? g.mid(1) : g);
            if (!v)
                return {};
            code = negative ? -*v : *v;
        }
        if (!appendCharacterBytes(code, &bytes))
            return {};
    }
    QStringDecoder decoder("GBK");
    const QString out = decoder.decode(bytes);
    if (decoder.hasError() || out.contains(QChar(QChar::ReplacementCharacter)))
        return {};
    return out;
}

} // namespace vozaroz
