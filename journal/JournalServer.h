#pragma once

// Which journal the program writes: the SQLite file in the program folder, or a PostgreSQL server
// named by `--journal postgresql://user@host:port/dbname` on the command line or by server= in
// the [journal] section of the settings file (the command line first). The password is never
// part of either: the server's client library reads ~/.pgpass or PGPASSWORD.

#include <QString>
#include <optional>

namespace vozaroz {

// A server journal's address, read from its URL.
struct JournalServerAddress
{
    QString user;     // "" → the client library's default (the login name)
    QString host;     // a host name, an address, or a Unix socket folder (starting with "/")
    int port = -1;    // -1 → 5432
    QString database; // "" → the user's name
    QString options;  // further connection keywords from the URL's query, "key=value;…"
    QString shown;    // the URL as the user is told it
};

// Reads "postgresql://[user@][host][:port][/dbname][?host=/socket/folder&sslmode=…]" (also
// "postgres://"); the host may be a socket folder written with %2F for "/". A password in the
// URL, or a query keyword the program does not pass on, is refused: nullopt with *error in words
// for the user.
std::optional<JournalServerAddress> ParseJournalServer(const QString &url, QString *error);

// The server the command line named (`commandLine`, its --journal option; "" when it named none),
// else server= of the settings file in `programFolder`; "" for the SQLite journal in the folder.
QString ChosenJournalServer(const QString &programFolder, const QString &commandLine);

} // namespace vozaroz
