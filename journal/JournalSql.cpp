#include "journal/JournalSql.h"

#include "journal/JournalColumns.h"

#include <QSqlQuery>

namespace vozaroz {

const QString &JournalSelectColumns()
{
    static const QString names = QStringLiteral("id,") + JournalValueColumnNames().join(u',');
    return names;
}

JournalRecord JournalRecordFromQuery(const QSqlQuery &query)
{
    JournalRecord r;
    int i = 0;
    for (const JournalColumnInfo &column : JournalColumns())
        column.load(r, query.value(i++));
    return r;
}

QString SqlPlaceholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(u',');
}

QString JournalWhereClause(const JournalFilter &filter, SqlDialect dialect, QVariantList *binds)
{
    QStringList terms;
    if (filter.from.isValid()) {
        terms << QStringLiteral("printed_local >= ?");
        binds->append(filter.from.toString(Qt::ISODate));
    }
    if (filter.to.isValid()) {
        terms << QStringLiteral("printed_local < ?");
        binds->append(filter.to.addDays(1).toString(Qt::ISODate));
    }
    if (!filter.payee.isEmpty()) {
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
    return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

QString JournalRecordsSql(const JournalFilter &filter, SqlDialect dialect, QVariantList *binds)
{
    return QStringLiteral("SELECT %1 FROM cheques%2 ORDER BY id DESC")
        .arg(JournalSelectColumns(), JournalWhereClause(filter, dialect, binds));
}

QString JournalPageSql(const JournalFilter &filter, SqlDialect dialect, qint64 beforeId, int limit,
                       QVariantList *binds)
{
    QString where = JournalWhereClause(filter, dialect, binds);
    if (beforeId > 0) {
        where += where.isEmpty() ? QStringLiteral(" WHERE id < ?") : QStringLiteral(" AND id < ?");
        binds->append(beforeId);
    }
    binds->append(limit);
    return QStringLiteral("SELECT %1 FROM cheques%2 ORDER BY id DESC LIMIT ?")
        .arg(JournalSelectColumns(), where);
}

QString JournalTotalsSql(const JournalFilter &filter, SqlDialect dialect, QVariantList *binds)
{
    QString where = JournalWhereClause(filter, dialect, binds);
    where += where.isEmpty() ? QStringLiteral(" WHERE voided = 0") : QStringLiteral(" AND voided = 0");
    // A server sums whole numbers as a decimal: the sum is read as a whole number in both.
    return QStringLiteral("SELECT count(*), CAST(coalesce(sum(amount_fen), 0) AS BIGINT) FROM cheques") +
           where;
}

QString JournalRecentPrintSql(int bankIndex, const QString &payee, qint64 amountFen, const QDateTime &since,
                              QVariantList *binds)
{
    *binds << bankIndex << payee << amountFen << JournalUtcText(since);
    return QStringLiteral("SELECT %1 FROM cheques WHERE bank_index = ? AND payee = ? AND amount_fen = ?"
                          " AND voided = 0 AND printed_utc >= ? ORDER BY id DESC")
        .arg(JournalSelectColumns());
}

bool SameIssueDate(const std::array<QString, 3> &a, const std::array<QString, 3> &b)
{
    const auto number = [](const QString &figures) { return figures.trimmed().toInt(); };
    return number(a[0]) == number(b[0]) && number(a[1]) == number(b[1]) && number(a[2]) == number(b[2]);
}

} // namespace vozaroz
