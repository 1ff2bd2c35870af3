#include "journal/JournalSchema.h"

#include "journal/JournalColumns.h"

#include <QRegularExpression>
#include <QUuid>

namespace vozaroz {

namespace {

// What a step adds beside its columns.
QStringList extraStatements(int version, SqlDialect dialect)
{
    const bool server = dialect == SqlDialect::Postgres;
    switch (version) {
    case 1: {
        QStringList statements{
            QStringLiteral("CREATE INDEX cheques_printed_local ON cheques(printed_local)")};
        if (server) {
            statements << QStringLiteral("CREATE FUNCTION cheques_notify() RETURNS trigger LANGUAGE plpgsql "
                                         "AS $$BEGIN PERFORM pg_notify('%1', ''); RETURN NULL; END$$")
                              .arg(QString::fromUtf16(JournalNotifyChannel))
                       << QStringLiteral("CREATE TRIGGER cheques_changed AFTER INSERT OR UPDATE OR DELETE "
                                         "ON cheques FOR EACH STATEMENT EXECUTE FUNCTION cheques_notify()");
        }
        return statements;
    }
    case 3: {
        // Records written before this version have no identity ("") and stay out of the index.
        QStringList statements{
            QStringLiteral("CREATE UNIQUE INDEX cheques_uuid ON cheques(uuid) WHERE uuid <> ''")};
        // The totals of the dialog's footer read this index alone on a server, not the whole table.
        if (server)
            statements << QStringLiteral(
                "CREATE INDEX cheques_totals ON cheques(printed_local) INCLUDE (amount_fen) "
                "WHERE voided = 0");
        return statements;
    }
    case 4: {
        // Older records were written once their job was accepted; one whose job was seen to fail
        // says so in its job state. A cheque number is unique for an account among the leaves
        // used (not those of a print that failed or was cancelled).
        QStringList statements{
            QStringLiteral("UPDATE cheques SET state = 'failed' WHERE job_state LIKE '打印失败%'"),
            QStringLiteral("CREATE UNIQUE INDEX cheques_number ON cheques(payer_account, cheque_no) "
                           "WHERE cheque_no <> '' AND state NOT IN ('failed', 'cancelled')"),
            QStringLiteral("CREATE INDEX cheques_state ON cheques(state, id)"),
            QStringLiteral("CREATE TABLE cheque_books (account %1, cheque_type %2, first_no %1, last_no %1, "
                           "PRIMARY KEY (account, cheque_type))")
                .arg(JournalSqlType("TEXT NOT NULL", dialect), JournalSqlType("INTEGER NOT NULL", dialect))};
        // The totals read this index alone, never the rows: only printed cheques count now.
        if (server)
            statements << QStringLiteral("DROP INDEX cheques_totals")
                       << QStringLiteral("CREATE INDEX cheques_totals ON cheques(printed_local) "
                                         "INCLUDE (amount_fen) WHERE voided = 0 AND state = 'printed'");
        else
            statements << QStringLiteral(
                "CREATE INDEX cheques_totals ON cheques(state, voided, printed_local, amount_fen)");
        return statements;
    }
    default:
        return {};
    }
}

} // namespace

QString JournalSqlType(const char *sqliteType, SqlDialect dialect)
{
    QString type = QString::fromLatin1(sqliteType);
    if (dialect == SqlDialect::Sqlite)
        return type;
    type.replace(QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"),
                 QStringLiteral("BIGSERIAL PRIMARY KEY"));
    static const QRegularExpression integer(QStringLiteral("\\bINTEGER\\b"));
    static const QRegularExpression text(QStringLiteral("\\bTEXT\\b"));
    type.replace(integer, QStringLiteral("BIGINT"));
    type.replace(text, QStringLiteral("TEXT COLLATE \"C\""));
    return type;
}

QList<QStringList> JournalSchemaSteps(SqlDialect dialect)
{
    QList<QStringList> steps;
    for (int version = 1; version <= JournalSchemaVersion; ++version) {
        QStringList definitions;
        for (const JournalColumnInfo &column : JournalColumns()) {
            if (column.since == version)
                definitions << QString::fromLatin1(column.sqlName) + u' ' +
                                   JournalSqlType(column.sqlType, dialect);
        }
        QStringList statements;
        if (version == 1) {
            statements
                << QStringLiteral("CREATE TABLE cheques (%1)").arg(definitions.join(QStringLiteral(", ")));
        } else {
            for (const QString &definition : definitions)
                statements << QStringLiteral("ALTER TABLE cheques ADD COLUMN ") + definition;
        }
        steps << statements + extraStatements(version, dialect);
    }
    return steps;
}

QString NewRecordUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace vozaroz
