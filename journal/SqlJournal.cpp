/*
 * Builds each read from the JournalSql statement in this journal's dialect, runs it through the
 * subclass's query() and turns the rows into records, totals, counts or strings. A statement that
 * cannot run reads as nothing found: an empty list, nullopt, zero totals or a count of 0. A caller
 * therefore cannot tell a failed read from an empty journal.
 */
#include "journal/SqlJournal.h"

namespace vozaroz {

// Appends one record per row in the statement's order; when query() gives nullopt the loop never
// runs and the list stays empty.
QList<JournalRecord> SqlJournal::readRecords(const QString &sql, const QVariantList &binds) const
{
    QList<JournalRecord> result;
    std::optional<QSqlQuery> q = query(sql, binds);
    while (q && q->next())
        result.append(JournalRecordFromQuery(*q));
    return result;
}

QList<JournalRecord> SqlJournal::records(const JournalFilter &filter) const
{
    QVariantList binds;
    const QString sql = JournalRecordsSql(filter, m_dialect, &binds);
    return readRecords(sql, binds);
}

QList<JournalRecord> SqlJournal::page(const JournalFilter &filter, qint64 beforeId, int limit) const
{
    // A limit of zero or less asks for no rows, so no statement is run.
    if (limit <= 0)
        return {};
    QVariantList binds;
    const QString sql = JournalPageSql(filter, m_dialect, beforeId, limit, &binds);
    return readRecords(sql, binds);
}

std::optional<JournalRecord> SqlJournal::record(qint64 id) const
{
    std::optional<QSqlQuery> q =
        query(QStringLiteral("SELECT %1 FROM cheques WHERE id = ?").arg(JournalSelectColumns()), {id});
    if (!q || !q->next())
        return std::nullopt;
    return JournalRecordFromQuery(*q);
}

std::optional<JournalRecord> SqlJournal::recentPrint(int bankIndex, const QString &payee, qint64 amountFen,
                                                     const std::array<QString, 3> &issueDate,
                                                     const QDateTime &since) const
{
    QVariantList binds;
    const QString sql = JournalRecentPrintSql(bankIndex, payee, amountFen, since, &binds);
    std::optional<QSqlQuery> q = query(sql, binds);
    // The statement narrows by bank, payee, amount and time; the issue date is matched here, and
    // the first row in the statement's order that matches wins.
    while (q && q->next()) {
        JournalRecord r = JournalRecordFromQuery(*q);
        if (SameIssueDate(r.issueDate, issueDate))
            return r;
    }
    return std::nullopt;
}

JournalTotals SqlJournal::totals(const JournalFilter &filter) const
{
    QVariantList binds;
    const QString sql = JournalTotalsSql(filter, m_dialect, &binds);
    std::optional<QSqlQuery> q = query(sql, binds);
    // No row gives value-initialised totals; otherwise the first two columns fill them in order.
    if (!q || !q->next())
        return {};
    return {q->value(0).toLongLong(), q->value(1).toLongLong()};
}

qint64 SqlJournal::rowCount(const JournalFilter &filter) const
{
    QVariantList binds;
    const QString sql = JournalRowCountSql(filter, m_dialect, &binds);
    std::optional<QSqlQuery> q = query(sql, binds);
    return q && q->next() ? q->value(0).toLongLong() : 0;
}

QList<JournalRecord> SqlJournal::unsettled() const
{
    return readRecords(JournalUnsettledSql(), {});
}

QStringList SqlJournal::usedChequeNumbers(const QString &account) const
{
    QVariantList binds;
    const QString sql = JournalUsedChequeNumbersSql(account, &binds);
    QStringList numbers;
    std::optional<QSqlQuery> q = query(sql, binds);
    while (q && q->next())
        numbers << q->value(0).toString();
    return numbers;
}

std::optional<ChequeBook> SqlJournal::chequeBook(const QString &account, int chequeType) const
{
    QVariantList binds;
    const QString sql = JournalChequeBookSql(account, chequeType, &binds);
    std::optional<QSqlQuery> q = query(sql, binds);
    if (!q || !q->next())
        return std::nullopt;
    // The account and type are the arguments passed back; the statement's first two columns fill
    // the rest.
    return ChequeBook{account, chequeType, q->value(0).toString(), q->value(1).toString()};
}

} // namespace vozaroz
