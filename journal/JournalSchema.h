#pragma once

// The journal's schema, one list of steps for every kind of journal: step n brings schema version
// n - 1 to n. The table's columns come from JournalColumns() (journal/JournalColumns.h), each
// added by the step of its `since`; the SQL types there are SQLite's, and PostgreSQL gets the
// same columns in its own types. Each step may add indexes and, on a server, the trigger that
// tells listening programs of a change.

#include <QList>
#include <QString>
#include <QStringList>

namespace vozaroz {

// The schema version this program writes.
// 1: the table; 2: the spooler's job state; 3: the record's uuid; 4: the cheque register (state,
// cheque number unique per payer account, reprint link, user, computer, capital form, cheque books).
inline constexpr int JournalSchemaVersion = 4;

enum class SqlDialect
{
    Sqlite,
    Postgres,
};

// The statements of each step, step 1 first (JournalSchemaVersion steps).
QList<QStringList> JournalSchemaSteps(SqlDialect dialect);

// A column's type and constraints of JournalColumns() in the dialect's words: SQLite's as written;
// for PostgreSQL "INTEGER PRIMARY KEY AUTOINCREMENT" is BIGSERIAL, INTEGER is BIGINT, and TEXT
// compares byte by byte (COLLATE "C"), as SQLite compares it.
QString JournalSqlType(const char *sqliteType, SqlDialect dialect);

// The channel a server journal notifies on each change of the table.
inline constexpr const char16_t *JournalNotifyChannel = u"vozaroz_journal";

// A new record's identity: a random UUID as lower-case text without braces.
QString NewRecordUuid();

} // namespace vozaroz
