#pragma once

// The tests' private PostgreSQL server (tests/postgres/pg-server.sh, started once for all tests by
// the fixture postgres_server), and databases of their own on it.

#include <QString>
#include <optional>

namespace vozaroz::test {

struct PgTestServer
{
    QString bin;      // the server's programs
    QString socket;   // the Unix socket folder
    int port = 0;     // the loopback port (and the socket's number)
    QString user;     // a superuser
    QString password; // its password over the loopback port
    QString stateFile;
};

// The running private server; nullopt when the fixture did not start one (no root, no server
// installed), and the test then skips.
std::optional<PgTestServer> PrivateServer();

// Makes a new, empty database on the server and returns its URL for --journal, over the Unix
// socket ("postgresql://user@:port/name?host=/socket/folder"), or over the loopback port when
// `loopback` (the password then comes from PGPASSWORD); "" when it cannot be made.
QString NewDatabase(const PgTestServer &server, bool loopback = false);

// Runs `pg-server.sh command` on the server (halt, resume); true when it succeeded.
bool ServerCommand(const PgTestServer &server, const QString &command);

} // namespace vozaroz::test
