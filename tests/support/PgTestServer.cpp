/*
 * Reads the private PostgreSQL server's settings from the state file named by VOZAROZ_PG_STATE,
 * creates uniquely named databases on it and returns their URLs, and runs the server script with a
 * command on the same state file. NewDatabase and ServerCommand take the PgTestServer that
 * PrivateServer returns.
 */
#include "support/PgTestServer.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace vozaroz::test {

std::optional<PgTestServer> PrivateServer()
{
    const QString stateFile = qEnvironmentVariable("VOZAROZ_PG_STATE");
    QFile file(stateFile);
    if (stateFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    PgTestServer server;
    server.stateFile = stateFile;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // A line without '=' gives -1, so key and value are both the whole line; such keys match
        // no name and are skipped.
        const qsizetype equals = line.indexOf('=');
        const QByteArray key = line.left(equals);
        const QString value = QString::fromLocal8Bit(line.mid(equals + 1));
        if (key == "PG_BIN")
            server.bin = value;
        else if (key == "PG_SOCKET")
            server.socket = value;
        else if (key == "PG_PORT")
            server.port = value.toInt();
        else if (key == "PG_USER")
            server.user = value;
        else if (key == "PG_PASSWORD")
            server.password = value;
    }
    // Without a socket folder or a nonzero port the file is taken as describing no usable server.
    if (server.socket.isEmpty() || server.port == 0)
        return std::nullopt;
    return server;
}

QString NewDatabase(const PgTestServer &server, bool loopback)
{
    // Id128 gives 32 hex digits without braces or dashes, so the name needs no quoting in CREATE
    // DATABASE.
    const QString name = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128);
    const QString connection = QStringLiteral("test-admin-") + name;
    bool made = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(server.socket);
        db.setPort(server.port);
        db.setUserName(server.user);
        db.setDatabaseName(QStringLiteral("postgres"));
        made = db.open() && QSqlQuery(db).exec(QStringLiteral("CREATE DATABASE ") + name);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (!made)
        return {};
    if (loopback)
        return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3").arg(server.user).arg(server.port).arg(name);
    return QStringLiteral("postgresql://%1@:%2/%3?host=%4")
        .arg(server.user)
        .arg(server.port)
        .arg(name, server.socket);
}

bool ServerCommand(const PgTestServer &server, const QString &command)
{
    return QProcess::execute(QStringLiteral("bash"),
                             {QStringLiteral(PG_SERVER_SCRIPT), command, server.stateFile}) == 0;
}

} // namespace vozaroz::test
