#pragma once

// The journal dialog's table over a JournalStore: the records a filter takes, newest first, in the
// columns of JournalColumn with the dialog's header (JournalColumns()). The records are read from
// the store a page at a time as the view scrolls (canFetchMore/fetchMore), so a journal of many
// thousand cheques opens at once. Void records are grey, amounts right-aligned.

#include "journal/JournalStore.h"

#include <QAbstractTableModel>
#include <QList>

namespace vozaroz {

class JournalTableModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(JournalTableModel)

public:
    // The rows read from the store at a time.
    static constexpr int PageSize = 256;

    // `store` must outlive the model.
    explicit JournalTableModel(const JournalStore &store, QObject *parent = nullptr);

    // Shows the records `filter` takes, from the newest on, read again from the store.
    void setFilter(const JournalFilter &filter);
    // The record of row `row` as it was read; nullopt for a row the model does not have.
    std::optional<JournalRecord> recordAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

private:
    const JournalStore &m_store;
    JournalFilter m_filter;
    QList<JournalRecord> m_rows;
    QStringList m_header;
    bool m_atEnd = true; // the store has no more rows for the filter
};

} // namespace vozaroz
