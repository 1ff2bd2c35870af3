// The profile reader and writer on an arbitrary file: random writes and deletes are checked
// against a simple model. Every read agrees with the model, and each write changes the file only
// around the one entry it touches.
#include "config/ProfileFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whether `after` is `before` less some whole lines, each a line of `key` ("key = …").
bool lessLinesOfKey(const QByteArray &before, const QByteArray &after, const QByteArray &key)
{
    qsizetype b = 0;
    qsizetype a = 0;
    while (b < before.size()) {
        qsizetype end = b;
        while (end < before.size() && before[end] != '\n' && before[end] != '\r')
            ++end;
        if (end < before.size() && before[end] == '\r')
            ++end;
        if (end < before.size() && before[end] == '\n')
            ++end;
        const QByteArrayView line = QByteArrayView(before).sliced(b, end - b);
        if (QByteArrayView(after).sliced(a).startsWith(line)) {
            a += line.size();
        } else {
            const qsizetype eq = line.indexOf('=');
            if (eq < 0 || line.first(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
                return false;
        }
        b = end;
    }
    return a == after.size();
}

// Number of line breaks in a piece of the file.
qsizetype lineBreaks(QByteArrayView v)
{
    return v.count('\n') + v.count('\r');
}

// A value wrapped in a pair of the same quotes reads without them, as the Windows profile
// functions read it.
QString withoutQuotes(const QString &v)
{
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.sliced(1, v.size() - 2);
    return v;
}

void checkAt(bool ok, const char *what, int line)
{
    if (!ok) {
        std::fprintf(stderr, "broken at line %d: %s\n", line, what);
        std::abort();
    }
}
#define check(condition) checkAt((condition), #condition, __LINE__)

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vozaroz;
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chaqueconfig.ini"));
    FuzzedDataProvider fdp(data, size);

    const std::string initial = fdp.ConsumeRandomLengthString(4096);
    {
        QFile f(path);
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(initial.data(), static_cast<qsizetype>(initial.size()));
    }
    // Reading whatever the file holds never crashes.
    for (const char *section : {"defaultload", "dicts", "a", ""})
        (void)ReadIniValue(path, QString::fromLatin1(section), QStringLiteral("bank"));

    static const QStringList sections{QStringLiteral("option-3-1-2"), QStringLiteral("OPTION-3-1-2"),
                                      QStringLiteral("dicts"), QStringLiteral("a"), QStringLiteral("中文")};
    static const QStringList keys{QStringLiteral("P1"), QStringLiteral("p1"), QStringLiteral("person"),
                                  QStringLiteral("k"), QStringLiteral("键")};
    QHash<QString, std::optional<QString>> model; // lower-case "section\nkey" -> value written

    while (fdp.remaining_bytes() > 0) {
        const QString section = sections[fdp.ConsumeIntegralInRange<int>(0, int(sections.size()) - 1)];
        const QString key = keys[fdp.ConsumeIntegralInRange<int>(0, int(keys.size()) - 1)];
        std::optional<QString> value;
        if (fdp.ConsumeBool())
            value = QString::fromStdString(fdp.ConsumeRandomLengthString(64)).trimmed();

        const QByteArray before = readAll(path);
        QString error;
        const bool ok = WriteIniValue(path, section, key, value, &error);
        const QByteArray after = readAll(path);
        if (!ok) {
            check(after == before); // a refused write changes nothing
            continue;
        }
        model[(section + u'\n' + key).toLower()] = value;

        // A deletion takes out lines of that key and nothing else. Any other write changes only
        // the bytes around the entry: a common head and tail, and between them at most one old
        // line removed and at most a section header, a key line and a line end added.
        if (!value) {
            check(lessLinesOfKey(before, after, ToGbk(key).value_or(QByteArray())));
        } else {
            qsizetype head = 0;
            while (head < before.size() && head < after.size() && before[head] == after[head])
                ++head;
            qsizetype tail = 0;
            while (tail < before.size() - head && tail < after.size() - head &&
                   before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
                ++tail;
            check(lineBreaks(QByteArrayView(before).sliced(head, before.size() - head - tail)) <= 2);
            check(lineBreaks(QByteArrayView(after).sliced(head, after.size() - head - tail)) <= 6);
        }
        for (auto it = model.cbegin(); it != model.cend(); ++it) {
            const auto parts = it.key().split(u'\n');
            const QString read = ReadIniValue(path, parts[0], parts[1]);
            QString expected = it.value().value_or(QString());
            expected.remove(QChar(u'\0'));
            check(read == expected.trimmed() || read == expected ||
                  read == withoutQuotes(expected.trimmed()));
        }
    }
    return 0;
}
