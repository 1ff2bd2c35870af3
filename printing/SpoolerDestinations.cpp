#include "printing/SpoolerDestinations.h"

#include <algorithm>

namespace vozaroz {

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
