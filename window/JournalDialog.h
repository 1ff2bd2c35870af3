#pragma once

// The journal dialog (打印记录): the cheque register, newest first, with filters by print date
// (and the presets 今天, 本月, 上月, 本年), issue date, bank, payer account, cheque number, payee,
// amount and state; a footer with the count and sum of the filtered cheques that printed
// (已打印, not void), filled in once the table shows its rows; and the commands "导出" (CSV), "支票簿" (the
// book in use for an account), "登记废票" (a spoiled leaf, recorded void without printing), "作废" (void with
// a reason) and "重打" (hand the record back to the window, which asks first).
//
// The table reads the journal through a JournalTableModel, a page at a time as the view scrolls,
// so a journal of many thousand cheques opens at once. About once a second the dialog asks the
// journal whether any program wrote to it and then reads it again; the selection follows the
// record's id, never the row number. Every question goes through the Prompter.

#include "journal/JournalStore.h"
#include "printing/PagedDocument.h"
#include "window/JournalTableModel.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace vozaroz {

class Clock;
class Prompter;

struct JournalDialogOptions
{
    // Called by "重打" with the selected record; the dialog then closes, unless it returns false
    // (the reprint was cancelled: the list stays open).
    std::function<bool(const JournalRecord &)> reprint;
    // Where the file dialog of "导出" starts.
    QString exportFolder;
    // The bank, cheque type, payer bank and account the window has selected, and who prints: a
    // spoiled leaf and a cheque book are recorded for them.
    JournalRecord leaf;
    // Called by "打印登记簿" with the register of the filtered rows: its preview and its print.
    std::function<void(const PagedDocument &)> printRegister;
};

// The presets of the print date.
enum class DatePreset
{
    All,
    Today,
    ThisMonth,
    LastMonth,
    ThisYear,
};
// The first and last day of a preset around `today` (invalid dates for All).
std::pair<QDate, QDate> DatePresetRange(DatePreset preset, const QDate &today);

class JournalDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(JournalDialog)

public:
    // How often the dialog asks the journal whether another program wrote to it.
    static constexpr int RefreshMilliseconds = 1000;

    // `journal` must be open and outlive the dialog.
    JournalDialog(JournalStore &journal, Prompter &prompter, const Clock &clock, JournalDialogOptions options,
                  QWidget *parent = nullptr);
    ~JournalDialog() override;

    // The filter the boxes describe now; *problem says why an amount box is not used ("" when
    // both are).
    JournalFilter filterFromBoxes(QString *problem = nullptr) const;

    // Reads the filter boxes and fills the table and the footer again.
    void applyFilter();
    // Sets the print date boxes to a preset and applies the filter.
    void applyPreset(DatePreset preset);
    // Reads the journal again with the same filter when another program wrote to it; true when
    // it did.
    bool refreshIfChanged();
    // The record of the table's current row as the journal holds it now; nullopt when no row is
    // selected.
    std::optional<JournalRecord> selectedRecord() const;
    // Selects the row of record `id`, reading further pages as needed; false when the filter
    // does not take it.
    bool selectRecord(qint64 id);

    void exportRows();
    void voidSelected();
    void reprintSelected();
    void recordSpoiledLeaf();
    void setChequeBook();
    // "登记簿PDF": the register of the filtered records as a PDF file (JournalRegister.h).
    void registerToPdf();
    void printRegister();

    // Whether the footer still waits for its totals: they are counted once the table has shown
    // its rows (a count over a large journal takes longer than its first page), "正在合计…" until
    // then.
    bool totalsPending() const { return m_totalsDue; }

    JournalTableModel *model() const { return m_model; }
    QTableView *table() const { return m_table; }
    QLabel *footer() const { return m_footer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void showTotals();
    QString footerProblem() const;
    qint64 selectedId() const;

    JournalStore &m_journal;
    Prompter &m_prompter;
    const Clock &m_clock;
    JournalDialogOptions m_options;
    JournalFilter m_filter;
    QString m_problem;
    qint64 m_stamp = 0;

    QComboBox *m_preset;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QDateEdit *m_issueFrom;
    QDateEdit *m_issueTo;
    QComboBox *m_bank;
    QLineEdit *m_account;
    QLineEdit *m_number;
    QLineEdit *m_payee;
    QLineEdit *m_minAmount;
    QLineEdit *m_maxAmount;
    QComboBox *m_state;
    QTableView *m_table;
    JournalTableModel *m_model;
    QLabel *m_footer;
    QTimer *m_poll;
    QTimer *m_totalsLater; // the footer's totals when no paint of the table comes
    bool m_totalsDue = false;
};

// The footer's text: "共 N 张（已打印，不含作废），合计 ￥X".
QString JournalFooterText(const JournalTotals &totals);

} // namespace vozaroz
