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

bool SameIssueDate(const std::array<QString, 3> &a, const std::array<QString, 3> &b)
{
    const auto number = [](const QString &figures) { return figures.trimmed().toInt(); };
    return number(a[0]) == number(b[0]) && number(a[1]) == number(b[1]) && number(a[2]) == number(b[2]);
}

} // namespace vozaroz
