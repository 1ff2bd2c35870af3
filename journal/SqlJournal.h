#pragma once

// The reads that every journal kept in SQL makes alike, with the statements of JournalSql in its
// dialect: an implementation only runs a statement (query()) on its connection.

#include "journal/JournalSql.h"
#include "journal/JournalStore.h"

#include <QSqlQuery>

namespace vozaroz {

class SqlJournal : public JournalStore
{
public:
    QList<JournalRecord> records(const JournalFilter &filter = {}) const override;
    QList<JournalRecord> page(const JournalFilter &filter, qint64 beforeId, int limit) const override;
    std::optional<JournalRecord> record(qint64 id) const override;
    std::optional<JournalRecord> recentPrint(int bankIndex, const QString &payee, qint64 amountFen,
                                             const std::array<QString, 3> &issueDate,
                                             const QDateTime &since) const override;
    JournalTotals totals(const JournalFilter &filter = {}) const override;
    qint64 rowCount(const JournalFilter &filter) const override;
    QList<JournalRecord> unsettled() const override;
    QStringList usedChequeNumbers(const QString &account) const override;
    std::optional<ChequeBook> chequeBook(const QString &account, int chequeType) const override;

protected:
    explicit SqlJournal(SqlDialect dialect) : m_dialect(dialect) {}
    SqlDialect dialect() const { return m_dialect; }

    // Runs a statement that reads, forward only, with its values bound in order; nullopt when the
    // journal is not open or the statement failed (a read that fails finds nothing).
    virtual std::optional<QSqlQuery> query(const QString &sql, const QVariantList &binds = {}) const = 0;

private:
    QList<JournalRecord> readRecords(const QString &sql, const QVariantList &binds) const;

    SqlDialect m_dialect;
};

} // namespace vozaroz
