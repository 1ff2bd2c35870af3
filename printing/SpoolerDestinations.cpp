/*
 * Reads the spooler's own words for the user and for the program. SpoolerReasonText and
 * PrinterStateText turn free messages and printer state-reason keywords into Chinese, keeping the
 * original text in parentheses. PrinterUnreachable tells from the same inputs whether the printer
 * cannot be reached. ParseSpoolerDestinations turns the output of `lpstat -d -e` into the
 * destination names and the default one.
 */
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
        {{QStringLiteral("unable to connect"), QStringLiteral("not responding"),
          QStringLiteral("connection refused"), QStringLiteral("unavailable"),
          QStringLiteral("bad file descriptor"), QStringLiteral("unable to locate")},
         u"无法连接打印机或打印服务"},
    };
    const QString text = spoolerText.trimmed();
    // Cases are tried in order, and the first clue found, ignoring case, wins: "Printer not
    // accepting jobs" becomes "打印机不接受新的打印作业（Printer not accepting jobs）".
    for (const Case &c : cases) {
        for (const QString &clue : c.clues) {
            if (text.contains(clue, Qt::CaseInsensitive))
                return QStringLiteral("%1（%2）").arg(QString::fromUtf16(c.chinese), text);
        }
    }
    // Without a match, the trimmed text comes back unchanged, which is how PrinterStateText tells
    // that nothing was read.
    return text;
}

namespace {

// A reason keyword without its severity ending.
QString reasonKeyword(const QString &reason)
{
    QString keyword = reason.trimmed().toLower();
    // Only one ending is removed: "Media-Jam-Error" becomes "media-jam".
    for (const char *ending : {"-report", "-warning", "-error"}) {
        if (keyword.endsWith(QLatin1String(ending)))
            return keyword.chopped(static_cast<qsizetype>(qstrlen(ending)));
    }
    return keyword;
}

} // namespace

QString PrinterStateText(const QString &message, const QStringList &reasons)
{
    static const QList<std::pair<QString, const char16_t *>> words = {
        {QStringLiteral("connecting-to-device"), u"正在连接打印机"},
        {QStringLiteral("offline"), u"打印机脱机"},
        {QStringLiteral("timed-out"), u"打印机连接超时"},
        {QStringLiteral("paused"), u"打印机已暂停"},
        {QStringLiteral("shutdown"), u"打印机已关闭"},
        {QStringLiteral("stopping"), u"打印机正在停止"},
        {QStringLiteral("stopped-partly"), u"打印机部分停止"},
        {QStringLiteral("media-empty"), u"缺纸"},
        {QStringLiteral("media-needed"), u"需要放纸"},
        {QStringLiteral("media-low"), u"纸张不多"},
        {QStringLiteral("media-jam"), u"卡纸"},
        {QStringLiteral("input-tray-missing"), u"纸盒未装好"},
        {QStringLiteral("cover-open"), u"机盖打开"},
        {QStringLiteral("door-open"), u"机门打开"},
        {QStringLiteral("interlock-open"), u"机盖打开"},
        {QStringLiteral("toner-empty"), u"墨粉用完"},
        {QStringLiteral("toner-low"), u"墨粉不足"},
        {QStringLiteral("marker-supply-empty"), u"墨水用完"},
        {QStringLiteral("marker-supply-low"), u"墨水不足"},
        {QStringLiteral("spool-area-full"), u"打印机存储已满"},
        {QStringLiteral("other"), u"打印机有其他问题"},
    };
    QStringList chinese;
    QStringList keywords;
    for (const QString &reason : reasons) {
        const QString keyword = reasonKeyword(reason);
        // Empty reasons and "none" are neither shown nor translated.
        if (keyword.isEmpty() || keyword == QLatin1String("none"))
            continue;
        // Every other reason is kept as written, known or not, for the fallback text below.
        keywords << reason.trimmed();
        const auto known = std::find_if(words.begin(), words.end(),
                                        [&keyword](const auto &w) { return w.first == keyword; });
        // Reasons with the same words count once: cover-open and interlock-open give 机盖打开 a single
        // time.
        if (known != words.end() && !chinese.contains(QString::fromUtf16(known->second)))
            chinese << QString::fromUtf16(known->second);
    }
    // The spooler's message wins over the keywords; with neither of them, the result is "".
    const QString spooler =
        message.trimmed().isEmpty() ? keywords.join(QStringLiteral(", ")) : message.trimmed();
    if (spooler.isEmpty())
        return {};
    if (chinese.isEmpty()) {
        // No reason the program knows: the message read for its common cases.
        const QString read = SpoolerReasonText(spooler);
        // Reason "foo-error" with no message gives "打印机状态（foo-error）", since foo is unknown and
        // the text matches no case.
        return read != spooler ? read : QStringLiteral("打印机状态（%1）").arg(spooler);
    }
    // "media-empty-error" and "cover-open-warning" with no message give
    // "缺纸、机盖打开（media-empty-error, cover-open-warning）".
    return QStringLiteral("%1（%2）").arg(chinese.join(u'、'), spooler);
}

bool PrinterUnreachable(const QString &message, const QStringList &reasons)
{
    // Unreachable either by a reason keyword or by a clue anywhere in the message, ignoring case.
    for (const QString &reason : reasons) {
        const QString keyword = reasonKeyword(reason);
        if (keyword == QLatin1String("offline") || keyword == QLatin1String("timed-out") ||
            keyword == QLatin1String("shutdown"))
            return true;
    }
    for (const char *clue : {"not responding", "unavailable", "unable to connect", "connection refused",
                             "may not exist", "offline", "unable to locate", "timed out"}) {
        if (message.contains(QLatin1String(clue), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

std::optional<SpoolerDestinations> ParseSpoolerDestinations(const QString &lpstatOutput)
{
    static const QString defaultPrefix = QStringLiteral("system default destination: ");
    SpoolerDestinations listed;
    // Empty output is a valid listing with no printers and no default, not a failure.
    const QStringList lines = lpstatOutput.split(u'\n', Qt::SkipEmptyParts);
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        // The prefix is matched exactly, and the rest of the line is the default's name. Any other
        // line with a space or colon, apart from the no-default line, rejects the whole output,
        // which sends QtPrinterService to its QPrinterInfo fallback.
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
        // Sorts by the name before '/' first and then by everything after it, both ignoring case.
        // A bare name has an empty instance and comes first: "a", "A/x", "b".
        const int byName = a.section(u'/', 0, 0).compare(b.section(u'/', 0, 0), Qt::CaseInsensitive);
        if (byName != 0)
            return byName < 0;
        return a.section(u'/', 1).compare(b.section(u'/', 1), Qt::CaseInsensitive) < 0;
    });
    return listed;
}

} // namespace vozaroz
