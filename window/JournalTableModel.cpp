/*
 * Keeps the records read so far for the current filter, newest first, and serves them to a table
 * view. setFilter resets the rows and reads the first page. The view then calls canFetchMore and
 * fetchMore as it scrolls, and each call appends the next page, keyed by the last id held. m_atEnd
 * starts true, so nothing is fetched before the first setFilter, and it stays false until the
 * store returns a short page.
 */
#include "window/JournalTableModel.h"

#include "journal/JournalColumns.h"

#include <QBrush>

namespace vozaroz {

JournalTableModel::JournalTableModel(const JournalStore &store, QObject *parent)
    : QAbstractTableModel(parent), m_store(store), m_header(JournalDialogHeader())
{
}

void JournalTableModel::setFilter(const JournalFilter &filter)
{
    // The reset makes the view drop every index before the rows go. The first page is then added
    // through fetchMore as an ordinary insert.
    beginResetModel();
    m_filter = filter;
    m_rows.clear();
    m_atEnd = false;
    endResetModel();
    fetchMore();
}

std::optional<JournalRecord> JournalTableModel::recordAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return std::nullopt;
    return m_rows[row];
}

int JournalTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int JournalTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(JournalColumn::Count);
}

QVariant JournalTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const JournalRecord &record = m_rows[index.row()];
    const auto column = static_cast<JournalColumn>(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return JournalDialogText(record, column);
    case Qt::ForegroundRole:
        // Void records are drawn grey; every other record uses the view's default colour.
        return record.isVoid ? QVariant(QBrush(Qt::gray)) : QVariant();
    case Qt::TextAlignmentRole:
        return column == JournalColumn::Amount ? QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter)
                                               : QVariant();
    default:
        return {};
    }
}

QVariant JournalTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_header.size())
        return m_header[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool JournalTableModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_atEnd;
}

void JournalTableModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || m_atEnd)
        return;
    const QList<JournalRecord> page =
        m_store.page(m_filter, m_rows.isEmpty() ? 0 : m_rows.last().id, PageSize);
    // A page of exactly PageSize rows leaves m_atEnd false; the next fetch then returns nothing
    // and sets it.
    m_atEnd = page.size() < PageSize;
    if (page.isEmpty())
        return;
    beginInsertRows({}, static_cast<int>(m_rows.size()), static_cast<int>(m_rows.size() + page.size() - 1));
    m_rows.append(page);
    endInsertRows();
}

} // namespace vozaroz
