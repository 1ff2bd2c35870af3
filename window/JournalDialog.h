#pragma once

// The journal dialog (打印记录): the printed cheques newest first, filters by print date, payee
// and amount, a footer with the count and sum of the filtered non-void cheques, and the commands
// "导出" (CSV), "作废" (void with a reason) and "重打" (hand the record back to the window).
//
// The table reads the journal through a JournalTableModel, which fetches rows from the store a
// page at a time as the view scrolls, so a journal of many thousand cheques opens at once. Every
// question goes through the Prompter.

#include "journal/JournalStore.h"
#include "window/JournalTableModel.h"

#include <QDialog>
#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace vozaroz {

class Prompter;

class JournalDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(JournalDialog)

public:
    // Called by "重打" with the selected record; the dialog then closes, unless it returns false
    // (the reprint was cancelled: the list stays open).
    using Reprint = std::function<bool(const JournalRecord &)>;

    // `journal` must be open and outlive the dialog. `exportFolder` is where the file dialog of
    // "导出" starts.
    JournalDialog(JournalStore &journal, Prompter &prompter, Reprint reprint, QString exportFolder,
                  QWidget *parent = nullptr);
    ~JournalDialog() override;

    // The filter the boxes describe now; *problem says why an amount box is not used ("" when
    // both are).
    JournalFilter filterFromBoxes(QString *problem = nullptr) const;

    // Reads the filter boxes and fills the table and the footer again.
    void applyFilter();
    // The record of the table's current row; nullopt when no row is selected.
    std::optional<JournalRecord> selectedRecord() const;

    void exportRows();
    void voidSelected();
    void reprintSelected();

    JournalTableModel *model() const { return m_model; }
    QTableView *table() const { return m_table; }
    QLabel *footer() const { return m_footer; }

private:
    void refresh();

    JournalStore &m_journal;
    Prompter &m_prompter;
    Reprint m_reprint;
    QString m_exportFolder;
    JournalFilter m_filter;

    QDateEdit *m_from;
    QDateEdit *m_to;
    QLineEdit *m_payee;
    QLineEdit *m_minAmount;
    QLineEdit *m_maxAmount;
    QTableView *m_table;
    JournalTableModel *m_model;
    QLabel *m_footer;
};

// The footer's text: "共 N 张（不含作废），合计 ￥X".
QString JournalFooterText(const JournalTotals &totals);

} // namespace vozaroz
