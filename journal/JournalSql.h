#pragma once

// The SQL that every kind of journal writes alike: the columns a query reads, a record from its
// row, the WHERE clause of a filter, and how a recorded issue date compares with one typed.

#include "journal/JournalSchema.h"
#include "journal/JournalStore.h"

#include <QVariantList>

class QSqlQuery;

namespace vozaroz {

// Every column of the table, the id first, as "id,printed_local,…".
const QString &JournalSelectColumns();

// A record from a row of "SELECT <JournalSelectColumns()>".
JournalRecord JournalRecordFromQuery(const QSqlQuery &query);

// Closes the named connection of Qt SQL, if there is one, and removes it.
void CloseSqlConnection(const QString &connection);

// "?,?,…" for `count` values.
QString SqlPlaceholders(qsizetype count);

// The WHERE clause of a filter ("" when it takes every record), with its values appended to binds.
QString JournalWhereClause(const JournalFilter &filter, SqlDialect dialect, QVariantList *binds);

// The statements of the journal's reads, with their values appended to binds: the records the
// filter takes, newest first; a page of them older than record `beforeId` (0: from the newest);
// the count and sum in fen of the non-void ones; the non-void prints of one bank, payee and amount
// since a moment, newest first (SameIssueDate then picks the date).
QString JournalRecordsSql(const JournalFilter &filter, SqlDialect dialect, QVariantList *binds);
QString JournalPageSql(const JournalFilter &filter, SqlDialect dialect, qint64 beforeId, int limit,
                       QVariantList *binds, const QString &columns = JournalSelectColumns());
// The columns of JournalSelectColumns() with NULL in place of those JournalCsv does not show: an
// export's page reads only what it writes.
const QString &JournalCsvSelectColumns();
QString JournalTotalsSql(const JournalFilter &filter, SqlDialect dialect, QVariantList *binds);
QString JournalRecentPrintSql(int bankIndex, const QString &payee, qint64 amountFen, const QDateTime &since,
                              QVariantList *binds);

// The statements of the cheque register: how many records the filter takes; a record's state
// (with its job id when `jobId` > 0 and the spooler's words when `words` is not null); the records
// whose job was not seen to end, oldest first; the cheque numbers an account's records hold, but
// those of a print that failed or was cancelled; an account's cheque book and setting it.
QString JournalRowCountSql(const JournalFilter &filter, SqlDialect dialect, QVariantList *binds);
QString JournalSetStateSql(qint64 id, RecordState state, int jobId, const QString &words,
                           QVariantList *binds);
QString JournalUnsettledSql();
QString JournalUsedChequeNumbersSql(const QString &account, QVariantList *binds);
QString JournalChequeBookSql(const QString &account, int chequeType, QVariantList *binds);
QString JournalSetChequeBookSql(const ChequeBook &book, QVariantList *binds);

// Whether two issue dates as typed are one date: year, month and day compared as numbers, so that
// 2024-03-05 is 2024-3-5.
bool SameIssueDate(const std::array<QString, 3> &a, const std::array<QString, 3> &b);

} // namespace vozaroz
