#include "printing/SpoolerDestinations.h"

#include <algorithm>

namespace vozaroz {

QString SpoolerReasonText(const QString &spoolerText)
{
    struct Case
    {
        QStringList clues;
        const char16_t *chinese;
    };
    static const QList<Case> cases = {
        {{QStringLiteral("not accepting jobs"), QStringLiteral("rejecting")}, u"打印机不接受新的打印作业"},
        {{QStringLiteral("paused"), QStringLiteral("stopped"), QStringLiteral("disabled")}, u"打印机已暂停"},
        {{QStringLiteral("not found"), QStringLiteral("does not exist"), QStringLiteral("no such")},
         u"找不到这台打印机"},
        {{QStringLiteral("unable to connect"), QStringLiteral("not responding"), QStringLiteral("connection refused"),
          QStringLiteral("unavailable"), QStringLiteral("bad file descriptor"), QStringLiteral("unable to locate")},
         u"无法连接打印机或打印服务"},
    };
    const QString text = spoolerText.trimmed();
    for (const Case &c : cases) {
        for (const QString &clue : c.clues) {
            if (text.contains(clue, Qt::CaseInsensitive))
                return QStringLiteral("%1（%2）").arg(QString::fromUtf16(c.chinese), text);
        }
    }
    return text;
}

std::optional<SpoolerDestinations> ParseSpoolerDestinations(const QString &lpstatOutput)
{
    static const QString defaultPrefix = QStringLiteral("system default destination: ");
    SpoolerDestinations listed;
    const QStringList lines = lpstatOutput.split(u'\n', Qt::SkipEmptyParts);
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(defaultPrefix))
            listed.defaultName = line.mid(defaultPrefix.size()).trimmed();
        else if (line.startsWith(QStringLiteral("no system default destination")))
            continue;
        else if (line.contains(u' ') || line.contains(u':'))
            return std::nullopt; // not a listing this reader knows
        else
            listed.names.append(line);
    }
    // The order in which the spooler's library lists its destinations: by name, then instance.
    std::stable_sort(listed.names.begin(), listed.names.end(), [](const QString &a, const QString &b) {
        const int byName = a.section(u'/', 0, 0).compare(b.section(u'/', 0, 0), Qt::CaseInsensitive);
        if (byName != 0)
            return byName < 0;
        return a.section(u'/', 1).compare(b.section(u'/', 1), Qt::CaseInsensitive) < 0;
    });
    return listed;
}

} // namespace vozaroz
