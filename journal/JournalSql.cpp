/*
 * Builds the SQL text and bound values for the journal's reads and writes; SqlDialect picks
 * between SQLite's functions and the server's where they differ. Each builder appends its values
 * to `binds` in the order of its "?" marks, so the caller binds them by position. Builders that
 * start from JournalWhereClause get the filter's values first and their own after. Column lists
 * come from JournalColumns(), so a row selected with JournalSelectColumns() maps back, position by
 * position, through JournalRecordFromQuery.
 */
#include "journal/JournalSql.h"

#include "journal/JournalColumns.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace vozaroz {

// Built once, on the first call. "id" comes first and the value columns follow in table order,
// which is exactly the order of JournalColumns() that JournalRecordFromQuery walks.
const QString &JournalSelectColumns()
{
    static const QString names = QStringLiteral("id,") + JournalValueColumnNames().join(u',');
    return names;
}

// Reads by position: the i-th value of the row goes through the i-th column's load. The query must
// therefore select columns in the order of JournalColumns(), as JournalSelectColumns() and
// JournalCsvSelectColumns() both do.
JournalRecord JournalRecordFromQuery(const QSqlQuery &query)
{
    JournalRecord r;
    int i = 0;
    for (const JournalColumnInfo &column : JournalColumns())
        column.load(r, query.value(i++));
    return r;
}

// database(connection, false) looks the connection up without opening it. The connection is closed
// before removeDatabase drops the name, and a name Qt does not know returns at once.
void CloseSqlConnection(const QString &connection)
{
    if (!QSqlDatabase::contains(connection))
        return;
    QSqlDatabase::database(connection, false).close();
    QSqlDatabase::removeDatabase(connection);
}

// A count of 0 gives "", and 3 gives "?,?,?".
QString SqlPlaceholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(u',');
}

// Every term that takes a value appends exactly one bind, in the order of its "?", and the terms
// are joined with AND.
QString JournalWhereClause(const JournalFilter &filter, SqlDialect dialect, QVariantList *binds)
{
    QStringList terms;
    if (filter.from.isValid()) {
        terms << QStringLiteral("printed_local >= ?");
        binds->append(filter.from.toString(Qt::ISODate));
    }
    if (filter.to.isValid()) {
        terms << QStringLiteral("printed_local < ?");
        // The end day is inclusive. printed_local is "yyyy-MM-dd HH:mm:ss", which sorts as text,
        // so for a `to` of 2024-03-05 the test is printed_local < "2024-03-06", and "2024-03-05
        // 23:59:59" passes. In the same way, "2024-03-05" is not greater than any time on that
        // day.
        binds->append(filter.to.addDays(1).toString(Qt::ISODate));
    }
    if (!filter.payee.isEmpty()) {
        // A case-sensitive substring test: SQLite's instr and PostgreSQL's strpos both return 0
        // when the text is not found.
        terms << (dialect == SqlDialect::Sqlite ? QStringLiteral("instr(payee, ?) > 0")
                                                : QStringLiteral("strpos(payee, ?) > 0"));
        binds->append(filter.payee);
    }
    if (filter.minFen) {
        terms << QStringLiteral("amount_fen >= ?");
        binds->append(*filter.minFen);
    }
    if (filter.maxFen) {
        terms << QStringLiteral("amount_fen <= ?");
        binds->append(*filter.maxFen);
    }
    // The issue date as a number yyyymmdd from the three boxes' figures (their leading digits; a
    // box without any counts as 0, as SQLite's CAST reads it).
    const auto figures = [dialect](const char *column) {
        // On the server, the regex keeps up to nine leading digits. A box with no leading digit
        // gives NULL, which coalesce turns into 0, matching SQLite's CAST. For example, "03" gives
        // 3 and "x" gives 0.
        return dialect == SqlDialect::Sqlite
                   ? QStringLiteral("CAST(%1 AS INTEGER)").arg(QLatin1String(column))
                   : QStringLiteral("coalesce(CAST(substring(%1 from '^[0-9]{1,9}') AS BIGINT), 0)")
                         .arg(QLatin1String(column));
    };
    // For example, boxes "2024", "3" and "05" give 2024*10000 + 3*100 + 5 = 20240305, which is
    // compared with the typed bounds.
    const QString issueNumber = QStringLiteral("(%1 * 10000 + %2 * 100 + %3)")
                                    .arg(figures("issue_year"), figures("issue_month"), figures("issue_day"));
    // For 2024-03-05 this gives 20240305, the same scale as issueNumber.
    const auto dateNumber = [](const QDate &d) { return d.year() * 10000 + d.month() * 100 + d.day(); };
    if (filter.issueFrom.isValid()) {
        terms << issueNumber + QStringLiteral(" >= ?");
        binds->append(dateNumber(filter.issueFrom));
    }
    if (filter.issueTo.isValid()) {
        terms << issueNumber + QStringLiteral(" <= ?");
        binds->append(dateNumber(filter.issueTo));
    }
    if (!filter.bankName.isEmpty()) {
        terms << QStringLiteral("bank_name = ?");
        binds->append(filter.bankName);
    }
    // The account and cheque-number filters are substring tests, so "12" finds "0012345".
    const auto contains = [dialect](const char *column) {
        return (dialect == SqlDialect::Sqlite ? QStringLiteral("instr(%1, ?) > 0")
                                              : QStringLiteral("strpos(%1, ?) > 0"))
            .arg(QLatin1String(column));
    };
    if (!filter.account.isEmpty()) {
        terms << contains("payer_account");
        binds->append(filter.account);
    }
    if (!filter.chequeNumber.isEmpty()) {
        terms << contains("cheque_no");
        binds->append(filter.chequeNumber);
    }
    if (filter.state) {
        terms << QStringLiteral("state = ?");
        binds->append(RecordStateCode(*filter.state));
    }
    // An empty filter gives "". A filter with `from` and `payee` gives " WHERE printed_local >= ?
    // AND instr(payee, ?) > 0" on SQLite, with two binds.
    return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

QString JournalRecordsSql(const JournalFilter &filter, SqlDialect dialect, QVariantList *binds)
{
    return QStringLiteral("SELECT %1 FROM cheques%2 ORDER BY id DESC")
        .arg(JournalSelectColumns(), JournalWhereClause(filter, dialect, binds));
}

// Keyset paging: the next page passes the last id of the previous one as beforeId, and 0 or less
// starts from the highest id. The limit is bound last because LIMIT ? follows the WHERE values in
// the text.
QString JournalPageSql(const JournalFilter &filter, SqlDialect dialect, qint64 beforeId, int limit,
                       QVariantList *binds, const QString &columns)
{
    QString where = JournalWhereClause(filter, dialect, binds);
    if (beforeId > 0) {
        where += where.isEmpty() ? QStringLiteral(" WHERE id < ?") : QStringLiteral(" AND id < ?");
        binds->append(beforeId);
    }
    binds->append(limit);
    return QStringLiteral("SELECT %1 FROM cheques%2 ORDER BY id DESC LIMIT ?").arg(columns, where);
}

// Every position is kept, so rows still line up with JournalColumns(); a column the CSV does not
// show is selected as NULL. The two columns after the issue date are kept as well, because that
// field joins year, month and day.
const QString &JournalCsvSelectColumns()
{
    static const QString names = [] {
        QStringList names;
        const QList<JournalColumnInfo> &columns = JournalColumns();
        for (qsizetype i = 0; i < columns.size(); ++i) {
            // The issue date's field reads the two columns after its own.
            const bool shown = columns[i].csvHeader ||
                               (i >= 1 && columns[i - 1].csvForm == CsvForm::IssueDate) ||
                               (i >= 2 && columns[i - 2].csvForm == CsvForm::IssueDate);
            names << (shown ? QString::fromLatin1(columns[i].sqlName) : QStringLiteral("NULL"));
        }
        return names.join(u',');
    }();
    return names;
}

// Filters first, then keeps only records that are not void and whose state is 'printed'. With no
// records, the count is 0 and coalesce makes the sum 0.
QString JournalTotalsSql(const JournalFilter &filter, SqlDialect dialect, QVariantList *binds)
{
    QString where = JournalWhereClause(filter, dialect, binds);
    // Only a cheque the spooler printed counts.
    where += where.isEmpty() ? QStringLiteral(" WHERE voided = 0 AND state = 'printed'")
                             : QStringLiteral(" AND voided = 0 AND state = 'printed'");
    // A server sums whole numbers as a decimal: the sum is read as a whole number in both.
    return QStringLiteral("SELECT count(*), CAST(coalesce(sum(amount_fen), 0) AS BIGINT) FROM cheques") +
           where;
}

// The binds follow the "?" order: bank, payee, amount, then `since` as UTC text. printed_utc is
// stored in the same ISO form, so comparing the texts compares the times.
QString JournalRecentPrintSql(int bankIndex, const QString &payee, qint64 amountFen, const QDateTime &since,
                              QVariantList *binds)
{
    *binds << bankIndex << payee << amountFen << JournalUtcText(since);
    return QStringLiteral(
               "SELECT %1 FROM cheques WHERE bank_index = ? AND payee = ? AND amount_fen = ?"
               " AND voided = 0 AND state NOT IN ('failed', 'cancelled', 'spoiled') AND printed_utc >= ?"
               " ORDER BY id DESC")
        .arg(JournalSelectColumns());
}

QString JournalRowCountSql(const JournalFilter &filter, SqlDialect dialect, QVariantList *binds)
{
    return QStringLiteral("SELECT count(*) FROM cheques") + JournalWhereClause(filter, dialect, binds);
}

// jobId 0 or less leaves job_id as it is. A null `words` leaves job_state as it is, while ""
// clears it.
QString JournalSetStateSql(qint64 id, RecordState state, int jobId, const QString &words, QVariantList *binds)
{
    QString sql = QStringLiteral("UPDATE cheques SET state = ?");
    binds->append(RecordStateCode(state));
    if (jobId > 0) {
        sql += QStringLiteral(", job_id = ?");
        binds->append(jobId);
    }
    if (!words.isNull()) {
        sql += QStringLiteral(", job_state = ?");
        binds->append(words);
    }
    sql += QStringLiteral(" WHERE id = ?");
    binds->append(id);
    return sql;
}

// Ascending id, so the oldest unsettled record comes first.
QString JournalUnsettledSql()
{
    return QStringLiteral("SELECT %1 FROM cheques WHERE state IN ('sending', 'unconfirmed') ORDER BY id")
        .arg(JournalSelectColumns());
}

// A spoiled cheque's number still counts as used; only failed and cancelled prints release their
// number. JournalStore::usedChequeNumbers applies the same rule.
QString JournalUsedChequeNumbersSql(const QString &account, QVariantList *binds)
{
    binds->append(account);
    return QStringLiteral("SELECT cheque_no FROM cheques WHERE payer_account = ? AND cheque_no <> '' "
                          "AND state NOT IN ('failed', 'cancelled')");
}

QString JournalChequeBookSql(const QString &account, int chequeType, QVariantList *binds)
{
    *binds << account << chequeType;
    return QStringLiteral("SELECT first_no, last_no FROM cheque_books WHERE account = ? AND cheque_type = ?");
}

// An upsert that keeps one row per (account, cheque_type); ON CONFLICT needs a unique key over
// those two columns.
QString JournalSetChequeBookSql(const ChequeBook &book, QVariantList *binds)
{
    *binds << book.account << book.chequeType << book.first << book.last;
    return QStringLiteral(
        "INSERT INTO cheque_books (account, cheque_type, first_no, last_no) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (account, cheque_type) DO UPDATE SET first_no = excluded.first_no, "
        "last_no = excluded.last_no");
}

// Each box is trimmed and read with toInt, and text that is not a number reads as 0. So "03"
// equals "3", and " 5" equals "5".
bool SameIssueDate(const std::array<QString, 3> &a, const std::array<QString, 3> &b)
{
    const auto number = [](const QString &figures) { return figures.trimmed().toInt(); };
    return number(a[0]) == number(b[0]) && number(a[1]) == number(b[1]) && number(a[2]) == number(b[2]);
}

} // namespace vozaroz
