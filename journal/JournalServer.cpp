/*
 * Parses a PostgreSQL address for the journal server into user, host, port, database and a
 * ';'-joined string of passed-on options. Any address that carries a password, an unknown
 * parameter or a value that is not one plain word is refused, with the reason in the user's words.
 * ChosenJournalServer takes the address from the command line when one is given, else from the
 * settings file.
 */
#include "journal/JournalServer.h"

#include "config/ProfileFile.h"
#include "config/SettingsKeys.h"

#include <QRegularExpression>
#include <QUrl>

namespace vozaroz {

namespace {

// Percent-decoding works on the UTF-8 bytes, so "%2Frun%2Fpostgresql" gives "/run/postgresql" and
// encoded Chinese text gives back its characters.
QString decoded(const QString &part)
{
    return QUrl::fromPercentEncoding(part.toUtf8());
}

} // namespace

std::optional<JournalServerAddress> ParseJournalServer(const QString &url, QString *error)
{
    // Every refusal returns through this lambda, which fills *error only when the caller passed
    // one.
    auto refuse = [&](const QString &why) -> std::optional<JournalServerAddress> {
        if (error)
            *error = QStringLiteral("打印记录服务器的地址 %1 无法使用：%2").arg(url, why);
        return std::nullopt;
    };
    static const QRegularExpression scheme(QStringLiteral("^postgres(ql)?://"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString rest = url.trimmed();
    const QRegularExpressionMatch match = scheme.match(rest);
    if (!match.hasMatch())
        return refuse(QStringLiteral("应以 postgresql:// 开头"));
    rest = rest.mid(match.capturedLength());
    JournalServerAddress address;
    address.shown = url.trimmed();
    QString query;
    // The query is cut off before the path is looked for, since a query value may itself hold '/'.
    if (const qsizetype mark = rest.indexOf(u'?'); mark >= 0) {
        query = rest.mid(mark + 1);
        rest = rest.left(mark);
    }
    QString authority = rest;
    if (const qsizetype slash = rest.indexOf(u'/'); slash >= 0) {
        authority = rest.left(slash);
        address.database = decoded(rest.mid(slash + 1));
    }
    // The last '@' ends the user part, so an '@' earlier in it stays part of the user name. Any
    // ':' before it would be a password.
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0) {
        const QString user = authority.left(at);
        if (user.contains(u':'))
            return refuse(QStringLiteral("密码不写在地址里，请写在 ~/.pgpass 中或用 PGPASSWORD 给出"));
        address.user = decoded(user);
        authority = authority.mid(at + 1);
    }
    // "[::1]:5432", "host:5432", "%2Frun%2Fpostgresql"
    QString host = authority;
    QString port;
    // A bracketed host keeps its own colons: "[::1]:5432" gives host "::1" and port "5432". Text
    // after ']' that is not ":port" is refused.
    if (host.startsWith(u'[')) {
        const qsizetype close = host.indexOf(u']');
        if (close < 0)
            return refuse(QStringLiteral("主机地址不完整"));
        port = host.mid(close + 1);
        host = host.mid(1, close - 1);
        if (!port.isEmpty() && !port.startsWith(u':'))
            return refuse(QStringLiteral("主机地址不完整"));
        port = port.mid(1);
    } else if (const qsizetype colon = host.lastIndexOf(u':'); colon >= 0) {
        port = host.mid(colon + 1);
        host = host.left(colon);
    }
    address.host = decoded(host);
    if (!port.isEmpty()) {
        bool ok = false;
        address.port = port.toInt(&ok);
        // Ports outside 1–65535 are refused, such as "0" or "70000", as is a non-number.
        if (!ok || address.port <= 0 || address.port > 65535)
            return refuse(QStringLiteral("端口 %1 无效").arg(port));
    }
    // Keywords passed on to the client library as they are; a value is one plain word, so that it
    // cannot add a keyword of its own.
    static const QStringList passed = {QStringLiteral("host"),
                                       QStringLiteral("hostaddr"),
                                       QStringLiteral("sslmode"),
                                       QStringLiteral("sslrootcert"),
                                       QStringLiteral("application_name"),
                                       QStringLiteral("target_session_attrs")};
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.,:/-]+$"));
    QStringList options;
    for (const QString &pair : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(u'=');
        // For a pair with no '=', left(-1) yields the whole pair as key and the value is empty,
        // which the plain-word check then refuses.
        const QString key = decoded(pair.left(equals));
        const QString value = equals < 0 ? QString() : decoded(pair.mid(equals + 1));
        if (key == QLatin1String("password"))
            return refuse(QStringLiteral("密码不写在地址里，请写在 ~/.pgpass 中或用 PGPASSWORD 给出"));
        if (!passed.contains(key))
            return refuse(QStringLiteral("不支持参数 %1").arg(key));
        if (!plain.match(value).hasMatch())
            return refuse(QStringLiteral("参数 %1 的值无效").arg(key));
        // A host given in the query replaces the one from the authority.
        if (key == QLatin1String("host"))
            address.host = value;
        else
            options << key + u'=' + value;
    }
    address.options = options.join(u';');
    return address;
}

QString ChosenJournalServer(const QString &programFolder, const QString &commandLine)
{
    // A non-blank command-line address wins over the settings file, trimmed of surrounding spaces.
    if (!commandLine.trimmed().isEmpty())
        return commandLine.trimmed();
    return ReadIniValue(SettingsFilePath(programFolder), JournalSection.toString(),
                        JournalServerKey.toString());
}

} // namespace vozaroz
