/*
 * Builds the journal dialog: two rows of filter boxes, a table over JournalTableModel, a footer
 * with the totals, and the command buttons. Every filter change goes through applyFilter, which
 * reads the boxes into m_filter and then calls refresh. refresh resets the model, notes the
 * journal's change stamp and defers the totals until the table has painted. A poll timer compares
 * that stamp and refreshes when the journal changed under the dialog. The commands read the
 * selected record afresh from the journal; writes go through the journal and are followed by a
 * refresh, and 重打 hands the record to the options' reprint callback.
 */
#include "window/JournalDialog.h"

#include "config/Clock.h"
#include "config/LayoutStore.h"
#include "config/Prompter.h"
#include "config/SafeFile.h"
#include "window/JournalRegister.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace vozaroz {

namespace {

// dateOf turns this value back into an invalid QDate, which the filter takes as no bound on that
// side.
const QDate NoDate(2000, 1, 1); // the date boxes' lowest value, shown as "不限"

QString title()
{
    return QStringLiteral("打印记录");
}

// A date box that may show "不限": Tab leaves it then (there is no section to go to), and its
// calendar, in Chinese whatever the locale, opens at today's month rather than at 不限's.
class LimitDateEdit final : public QDateEdit
{
public:
    // The calendar gets the same Chinese locale as the box; the event filter lets eventFilter
    // below see the calendar's Show event.
    LimitDateEdit(const Clock &clock, QWidget *parent) : QDateEdit(parent), m_clock(clock)
    {
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        setLocale(chinese);
        setCalendarPopup(true);
        calendarWidget()->setLocale(chinese);
        calendarWidget()->installEventFilter(this);
    }

protected:
    // While the box shows 不限 it is at its minimum date, so QDateEdit's own handling is bypassed
    // and focus moves on to the next widget.
    bool focusNextPrevChild(bool next) override
    {
        if (date() == minimumDate())
            return QWidget::focusNextPrevChild(next);
        return QDateEdit::focusNextPrevChild(next);
    }
    // Only when the popup opens on 不限 is the page moved to today's month; an invalid today leaves
    // the page where it is. The event is still passed on to QDateEdit.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == calendarWidget() && event->type() == QEvent::Show && date() == minimumDate()) {
            const QDate today = m_clock.today();
            if (today.isValid())
                calendarWidget()->setCurrentPage(today.year(), today.month());
        }
        return QDateEdit::eventFilter(watched, event);
    }

private:
    const Clock &m_clock;
};

// With NoDate as both the minimum and the starting date, the special value text makes each new box
// start out showing 不限, which means unbounded.
QDateEdit *dateBox(const char *name, const Clock &clock, QWidget *parent)
{
    auto *box = new LimitDateEdit(clock, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box->setMinimumDate(NoDate);
    box->setSpecialValueText(QStringLiteral("不限"));
    box->setDate(NoDate);
    return box;
}

QLineEdit *textBox(const char *name, const QString &placeholder, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setPlaceholderText(placeholder);
    box->setClearButtonEnabled(true);
    return box;
}

// Auto-default is off, so Return pressed in a filter box runs only that box's returnPressed
// (applyFilter) and does not also click one of the dialog's buttons.
QPushButton *commandButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

QDate dateOf(const QDateEdit *box)
{
    return box->date() == NoDate ? QDate() : box->date();
}

// The rows read at most to find a record again after a refresh.
constexpr int SelectionSearchRows = 100000;

// How long the footer's totals wait at most for the table to paint its rows.
constexpr int TotalsAfterMilliseconds = 250;

} // namespace

// 全部 returns a pair of invalid dates, which applyPreset shows as 不限. With today on the 15th of a
// 30-day month, 本月 gives the 1st to the 30th. 上月 gives the previous month's 1st to the day before
// this month's 1st. In January it therefore gives December 1 to December 31 of the year before.
std::pair<QDate, QDate> DatePresetRange(DatePreset preset, const QDate &today)
{
    const QDate monthStart(today.year(), today.month(), 1);
    switch (preset) {
    case DatePreset::All:
        break;
    case DatePreset::Today:
        return {today, today};
    case DatePreset::ThisMonth:
        return {monthStart, monthStart.addMonths(1).addDays(-1)};
    case DatePreset::LastMonth:
        return {monthStart.addMonths(-1), monthStart.addDays(-1)};
    case DatePreset::ThisYear:
        return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
    }
    return {};
}

// The count is printed as it comes, and the sum in fen is turned into text by FenToText.
QString JournalFooterText(const JournalTotals &totals)
{
    return QStringLiteral("已打印 %1 张（不含作废），合计 ￥%2")
        .arg(totals.count)
        .arg(FenToText(totals.sumFen));
}

// The constructor builds the widgets and connects them, then runs the first filter before sizing
// the columns, so the widths fit the first rows. It starts polling last.
JournalDialog::JournalDialog(JournalStore &journal, Prompter &prompter, const Clock &clock,
                             JournalDialogOptions options, QWidget *parent)
    : QDialog(parent), m_journal(journal), m_prompter(prompter), m_clock(clock), m_options(std::move(options))
{
    setObjectName(QStringLiteral("JournalDialog"));
    setWindowTitle(title());
    resize(1180, 600);

    // The activated index is cast straight to DatePreset, so these items must keep that enum's
    // order: All, Today, ThisMonth, LastMonth, ThisYear.
    m_preset = new QComboBox(this);
    m_preset->setObjectName(QStringLiteral("JournalPreset"));
    m_preset->addItems({QStringLiteral("全部"), QStringLiteral("今天"), QStringLiteral("本月"),
                        QStringLiteral("上月"), QStringLiteral("本年")});
    m_from = dateBox("JournalFrom", clock, this);
    m_to = dateBox("JournalTo", clock, this);
    m_issueFrom = dateBox("JournalIssueFrom", clock, this);
    m_issueTo = dateBox("JournalIssueTo", clock, this);
    m_bank = new QComboBox(this);
    m_bank->setObjectName(QStringLiteral("JournalBank"));
    // Index 0 means no bank filter; for any other index filterFromBoxes takes the item text as the
    // bank name.
    m_bank->addItem(QStringLiteral("全部银行"));
    m_bank->addItems(BankNames());
    m_account = textBox("JournalAccount", QStringLiteral("账号包含"), this);
    m_number = textBox("JournalNumber", QStringLiteral("号码包含"), this);
    m_payee = textBox("JournalPayee", QStringLiteral("收款人包含"), this);
    m_minAmount = textBox("JournalMinAmount", QStringLiteral("最小"), this);
    m_maxAmount = textBox("JournalMaxAmount", QStringLiteral("最大"), this);
    m_minAmount->setMaximumWidth(100);
    m_maxAmount->setMaximumWidth(100);
    m_state = new QComboBox(this);
    m_state->setObjectName(QStringLiteral("JournalState"));
    m_state->addItem(QStringLiteral("全部状态"));
    // Each state item carries its RecordState as int data, which filterFromBoxes reads back. The
    // 全部状态 item at index 0 has no data and is skipped there.
    for (const RecordState state : {RecordState::Printed, RecordState::Sending, RecordState::Failed,
                                    RecordState::Cancelled, RecordState::Unconfirmed, RecordState::Spoiled})
        m_state->addItem(RecordStateText(state), static_cast<int>(state));
    QPushButton *search = commandButton("JournalSearch", QStringLiteral("查询"), this);

    auto *filters = new QGridLayout;
    int column = 0;
    // `column` advances by each widget's span and is reset to 0 before the second row. The amount
    // boxes and 查询 then take the next three columns of that row.
    const auto add = [&](int row, QWidget *widget, int span = 1) {
        filters->addWidget(widget, row, column, 1, span);
        column += span;
    };
    const auto label = [this](const QString &text) { return new QLabel(text, this); };
    add(0, label(QStringLiteral("打印日期：")));
    add(0, m_preset);
    add(0, m_from);
    add(0, label(QStringLiteral("至")));
    add(0, m_to);
    add(0, label(QStringLiteral("出票日期：")));
    add(0, m_issueFrom);
    add(0, label(QStringLiteral("至")));
    add(0, m_issueTo);
    add(0, label(QStringLiteral("状态：")));
    add(0, m_state);
    column = 0;
    add(1, label(QStringLiteral("银行：")));
    add(1, m_bank);
    add(1, label(QStringLiteral("账号：")));
    add(1, m_account, 2);
    add(1, label(QStringLiteral("支票号码：")));
    add(1, m_number);
    add(1, label(QStringLiteral("收款人：")));
    add(1, m_payee, 2);
    add(1, label(QStringLiteral("金额：")));
    auto *amounts = new QHBoxLayout;
    amounts->addWidget(m_minAmount);
    amounts->addWidget(label(QStringLiteral("至")));
    amounts->addWidget(m_maxAmount);
    amounts->addWidget(search);
    filters->addLayout(amounts, 1, column, 1, 3);

    m_model = new JournalTableModel(m_journal, this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("JournalTable"));
    m_table->setModel(m_model);
    // Only one whole row can be selected, so selectedId takes the first of the selected rows.
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setStretchLastSection(true);

    m_footer = new QLabel(this);
    m_footer->setObjectName(QStringLiteral("JournalFooter"));
    m_footer->setTextFormat(Qt::PlainText); // it repeats what was typed in the amount boxes
    QPushButton *exportButton = commandButton("JournalExport", QStringLiteral("导出"), this);
    QPushButton *registerButton = commandButton("JournalRegisterPdf", QStringLiteral("登记簿PDF"), this);
    QPushButton *printRegisterButton =
        commandButton("JournalRegisterPrint", QStringLiteral("打印登记簿"), this);
    // printRegister calls m_options.printRegister without checking it, so the button is enabled
    // only when that callback is set.
    printRegisterButton->setEnabled(bool(m_options.printRegister));
    QPushButton *bookButton = commandButton("JournalBook", QStringLiteral("支票簿"), this);
    QPushButton *spoiledButton = commandButton("JournalSpoiled", QStringLiteral("登记废票"), this);
    QPushButton *voidButton = commandButton("JournalVoid", QStringLiteral("作废"), this);
    QPushButton *reprintButton = commandButton("JournalReprint", QStringLiteral("重打"), this);
    QPushButton *closeButton = commandButton("JournalClose", QStringLiteral("关闭"), this);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_footer, 1);
    for (QPushButton *button : {exportButton, registerButton, printRegisterButton, bookButton, spoiledButton,
                                voidButton, reprintButton, closeButton})
        bottom->addWidget(button);
    // A read-only journal disables only the three commands that write to it. Export, the register
    // and 重打 stay available.
    if (m_journal.isReadOnly()) {
        for (QPushButton *button : {bookButton, spoiledButton, voidButton})
            button->setEnabled(false);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_table, 1);
    layout->addLayout(bottom);

    connect(search, &QPushButton::clicked, this, &JournalDialog::applyFilter);
    for (QLineEdit *box : {m_account, m_number, m_payee, m_minAmount, m_maxAmount})
        connect(box, &QLineEdit::returnPressed, this, &JournalDialog::applyFilter);
    for (QDateEdit *box : {m_from, m_to, m_issueFrom, m_issueTo})
        connect(box, &QDateEdit::dateChanged, this, &JournalDialog::applyFilter);
    for (QComboBox *box : {m_bank, m_state})
        connect(box, &QComboBox::currentIndexChanged, this, &JournalDialog::applyFilter);
    // activated fires only on a user's choice, so the setCurrentIndex call inside applyPreset does
    // not call it again.
    connect(m_preset, &QComboBox::activated, this,
            [this](int index) { applyPreset(static_cast<DatePreset>(index)); });
    connect(exportButton, &QPushButton::clicked, this, &JournalDialog::exportRows);
    connect(bookButton, &QPushButton::clicked, this, &JournalDialog::setChequeBook);
    connect(registerButton, &QPushButton::clicked, this, &JournalDialog::registerToPdf);
    connect(printRegisterButton, &QPushButton::clicked, this, &JournalDialog::printRegister);
    connect(spoiledButton, &QPushButton::clicked, this, &JournalDialog::recordSpoiledLeaf);
    connect(voidButton, &QPushButton::clicked, this, &JournalDialog::voidSelected);
    connect(reprintButton, &QPushButton::clicked, this, &JournalDialog::reprintSelected);
    connect(m_table, &QTableView::doubleClicked, this, &JournalDialog::reprintSelected);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    // The footer's totals follow the table's rows: once the table has painted them, or a moment
    // later when it does not paint (a dialog not shown).
    m_totalsLater = new QTimer(this);
    m_totalsLater->setSingleShot(true);
    m_totalsLater->setInterval(TotalsAfterMilliseconds);
    connect(m_totalsLater, &QTimer::timeout, this, &JournalDialog::showTotals);
    // The viewport's paint events reach eventFilter, which brings the totals forward to just after
    // the rows are drawn.
    m_table->viewport()->installEventFilter(this);

    applyFilter();

    m_table->hideColumn(static_cast<int>(JournalColumn::Id));
    m_table->resizeColumnsToContents();

    // Every RefreshMilliseconds the change stamp is compared, and the table is refreshed only when
    // the journal has changed.
    m_poll = new QTimer(this);
    m_poll->setInterval(RefreshMilliseconds);
    connect(m_poll, &QTimer::timeout, this, &JournalDialog::refreshIfChanged);
    m_poll->start();
}

JournalDialog::~JournalDialog() = default;

// Text boxes are trimmed, and an empty one sets no condition. An amount box that is empty gives no
// bound. One that AmountTextToFen cannot read also gives no bound, but its text is named in
// `problem`. For example, "abc" and "12x" give 金额“abc”“12x”不是金额…. `problem` may be null.
JournalFilter JournalDialog::filterFromBoxes(QString *problem) const
{
    JournalFilter filter;
    filter.from = dateOf(m_from);
    filter.to = dateOf(m_to);
    filter.issueFrom = dateOf(m_issueFrom);
    filter.issueTo = dateOf(m_issueTo);
    if (m_bank->currentIndex() > 0)
        filter.bankName = m_bank->currentText();
    filter.account = m_account->text().trimmed();
    filter.chequeNumber = m_number->text().trimmed();
    filter.payee = m_payee->text().trimmed();
    if (m_state->currentIndex() > 0)
        filter.state = static_cast<RecordState>(m_state->currentData().toInt());
    QStringList refused;
    auto amount = [&refused](const QLineEdit *box) -> std::optional<qint64> {
        if (box->text().trimmed().isEmpty())
            return std::nullopt;
        const std::optional<qint64> fen = AmountTextToFen(box->text());
        if (!fen)
            refused << box->text().trimmed();
        return fen;
    };
    filter.minFen = amount(m_minAmount);
    filter.maxFen = amount(m_maxAmount);
    if (problem)
        *problem =
            refused.isEmpty()
                ? QString()
                : QStringLiteral("金额“%1”不是金额，未按它筛选。").arg(refused.join(QStringLiteral("”“")));
    return filter;
}

void JournalDialog::applyFilter()
{
    // The problem text is kept so that each later refresh repeats it in the footer until the boxes
    // are read again.
    m_filter = filterFromBoxes(&m_problem);
    refresh();
}

void JournalDialog::applyPreset(DatePreset preset)
{
    // An invalid end of the range (全部) is shown as 不限. The combo box is set again so that a preset
    // applied from code also shows which preset is in use.
    const auto [from, to] = DatePresetRange(preset, m_clock.today());
    const QSignalBlocker blockFrom(m_from);
    const QSignalBlocker blockTo(m_to);
    m_from->setDate(from.isValid() ? from : NoDate);
    m_to->setDate(to.isValid() ? to : NoDate);
    m_preset->setCurrentIndex(static_cast<int>(preset));
    applyFilter();
}

// Returns 0 when nothing is selected or when the model has no record for the selected row.
qint64 JournalDialog::selectedId() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows(static_cast<int>(JournalColumn::Id));
    if (rows.isEmpty())
        return 0;
    const std::optional<JournalRecord> shown = m_model->recordAt(rows.first().row());
    return shown ? shown->id : 0;
}

// The selected id is read before setFilter, because resetting the model loses the selection. The
// stamp is taken before the rows are read, so a change made in between shows as a new stamp at the
// next poll. The footer shows 正在合计… until showTotals runs, either after the next paint or after
// TotalsAfterMilliseconds.
void JournalDialog::refresh()
{
    const qint64 selected = selectedId();
    m_stamp = m_journal.changeStamp();
    m_model->setFilter(m_filter);
    m_totalsDue = true;
    m_footer->setText(QStringLiteral("正在合计…") + footerProblem());
    m_totalsLater->start();
    if (selected > 0)
        selectRecord(selected);
}

QString JournalDialog::footerProblem() const
{
    // A full-width space separates the problem from the totals or from 正在合计….
    return m_problem.isEmpty() ? QString() : QStringLiteral("　") + m_problem;
}

// m_totalsDue makes the paint path and the timer compute the totals once per refresh. Later
// paints, such as those from scrolling, do not recompute them.
void JournalDialog::showTotals()
{
    if (!m_totalsDue)
        return;
    m_totalsDue = false;
    m_totalsLater->stop();
    m_footer->setText(JournalFooterText(m_journal.totals(m_filter)) + footerProblem());
}

bool JournalDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The rows are on the screen once this paint is done: the totals come right after it.
    if (watched == m_table->viewport() && event->type() == QEvent::Paint && m_totalsDue)
        QTimer::singleShot(0, this, &JournalDialog::showTotals);
    return QDialog::eventFilter(watched, event);
}

// Returns whether the journal had changed and the table was refreshed.
bool JournalDialog::refreshIfChanged()
{
    if (m_journal.changeStamp() == m_stamp)
        return false;
    refresh();
    return true;
}

// Scans the rows loaded so far and fetches more until the id is found. It gives up when nothing
// more can be fetched, or when the last loaded row's id is below the one sought (rows are newest
// first), or once SelectionSearchRows rows are loaded. On giving up it clears the selection rather
// than leave another row selected. After each fetch the scan starts again from row 0.
bool JournalDialog::selectRecord(qint64 id)
{
    // Newest first: the record's row is among those read once a row older than it is.
    for (;;) {
        const int rows = m_model->rowCount();
        for (int row = 0; row < rows; ++row) {
            const std::optional<JournalRecord> r = m_model->recordAt(row);
            if (r && r->id == id) {
                m_table->selectRow(row);
                m_table->scrollTo(m_model->index(row, 1));
                return true;
            }
        }
        // With no rows loaded this asks for row -1; in that case only canFetchMore and the row
        // limit decide whether to stop.
        const std::optional<JournalRecord> last = m_model->recordAt(rows - 1);
        if (!m_model->canFetchMore() || (last && last->id < id) || rows >= SelectionSearchRows) {
            m_table->clearSelection();
            return false;
        }
        m_model->fetchMore();
    }
}

std::optional<JournalRecord> JournalDialog::selectedRecord() const
{
    const qint64 id = selectedId();
    if (id == 0)
        return std::nullopt;
    // As the journal holds it now (another program may have voided it since).
    return m_journal.record(id);
}

// The suggested name is 打印记录-<today>.csv in the export folder. A name that exists but is not a
// regular file is refused with the reason, and nothing is written. An existing file is replaced
// only when the user answers yes; the question's default is no.
void JournalDialog::exportRows()
{
    const QString suggested =
        QDir(m_options.exportFolder)
            .filePath(
                QStringLiteral("打印记录-%1.csv").arg(m_clock.today().toString(QStringLiteral("yyyyMMdd"))));
    const QString fileName = m_prompter.saveFileName(QStringLiteral("导出打印记录"), suggested,
                                                     QStringLiteral("CSV 文件 (*.csv)"));
    if (fileName.isEmpty())
        return;
    const NameKind kind = KindOfName(fileName);
    if (kind != NameKind::Missing && kind != NameKind::Regular) {
        m_prompter.showMessage(QStringLiteral("打印记录未能导出：%1\n%2，未写入任何内容。")
                                   .arg(QDir::toNativeSeparators(fileName), NotAPlainFileReason(kind)),
                               title(), MessageIcon::Warning);
        return;
    }
    if (kind == NameKind::Regular &&
        !m_prompter.askYesNo(
            QStringLiteral("文件 %1 已存在。要替换它吗？").arg(QDir::toNativeSeparators(fileName)), title(),
            false))
        return;
    // Page by page, with a progress bar that can stop it; the window answers meanwhile.
    QProgressDialog progress(QStringLiteral("正在导出打印记录…"), QStringLiteral("取消"), 0, 100, this);
    progress.setWindowTitle(title());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    // The poll is stopped because processEvents below would otherwise let a refresh reset the
    // model while the export is running.
    m_poll->stop();
    QString error;
    bool cancelled = false;
    const bool done = m_journal.exportCsv(m_filter, fileName, &error, [&](qint64 rows, qint64 total) {
        // The bar shows the share of rows written; for example, 250 of 1000 rows gives 25. A total
        // of 0 shows the bar full. Returning false stops the export once 取消 has been pressed.
        progress.setValue(total > 0 ? static_cast<int>(rows * 100 / total) : 100);
        QCoreApplication::processEvents();
        cancelled = progress.wasCanceled();
        return !cancelled;
    });
    progress.reset();
    m_poll->start();
    if (cancelled)
        return; // nothing was changed
    if (!done) {
        m_prompter.showMessage(QStringLiteral("打印记录未能导出：") + error, title(), MessageIcon::Warning);
        return;
    }
    m_prompter.showMessage(QStringLiteral("打印记录已导出到：\n") + QDir::toNativeSeparators(fileName),
                           title(), MessageIcon::Information);
}

void JournalDialog::printRegister()
{
    // The register covers exactly the rows of the current filter, dated today.
    m_options.printRegister(RegisterDocument(m_journal, m_filter, m_clock.today()));
}

void JournalDialog::registerToPdf()
{
    const QString suggested = QDir(m_options.exportFolder)
                                  .filePath(QStringLiteral("支票登记簿-%1.pdf")
                                                .arg(m_clock.today().toString(QStringLiteral("yyyyMMdd"))));
    const QString fileName =
        m_prompter.saveFileName(QStringLiteral("支票登记簿"), suggested, QStringLiteral("PDF 文件 (*.pdf)"));
    if (fileName.isEmpty())
        return;
    // Only an existing regular file asks about replacing it. Any other failure, such as a name
    // that is a folder, is reported by WriteRegisterPdf through `error`.
    const NameKind kind = KindOfName(fileName);
    if (kind == NameKind::Regular &&
        !m_prompter.askYesNo(
            QStringLiteral("文件 %1 已存在。要替换它吗？").arg(QDir::toNativeSeparators(fileName)), title(),
            false))
        return;
    QString error;
    if (!WriteRegisterPdf(m_journal, m_filter, m_clock.today(), fileName, &error)) {
        m_prompter.showMessage(QStringLiteral("支票登记簿未能保存：") + error, title(), MessageIcon::Warning);
        return;
    }
    m_prompter.showMessage(QStringLiteral("支票登记簿已保存到：\n") + QDir::toNativeSeparators(fileName),
                           title(), MessageIcon::Information);
}

// The record is read as the journal holds it now, so an already void record is reported instead of
// being voided twice. An empty or cancelled reason changes nothing. The table is refreshed whether
// or not voiding succeeded.
void JournalDialog::voidSelected()
{
    const std::optional<JournalRecord> record = selectedRecord();
    if (!record)
        return;
    if (record->isVoid) {
        m_prompter.showMessage(QStringLiteral("这张支票已经作废。"), title(), MessageIcon::Information);
        return;
    }
    const QString reason = m_prompter
                               .inputBox(QStringLiteral("作废收款人为“%1”、金额 %2 的支票。\n作废原因：")
                                             .arg(record->payee, record->amount),
                                         QStringLiteral("作废"), QString())
                               .trimmed();
    if (reason.isEmpty())
        return;
    QString error;
    if (!m_journal.voidRecord(record->id, reason, &error))
        m_prompter.showMessage(error, title(), MessageIcon::Warning);
    refresh();
}

void JournalDialog::reprintSelected()
{
    const std::optional<JournalRecord> record = selectedRecord();
    if (!record)
        return;
    // When the callback refuses the record (the user said no or the window could not take its
    // values), the dialog stays open. Without a callback the dialog closes anyway. A double-click
    // on a row comes here too.
    if (m_options.reprint && !m_options.reprint(*record))
        return;
    accept();
}

// The payer account and cheque type come from the options' leaf, and the current book's numbers
// are offered as defaults. An empty first or last number cancels the command.
void JournalDialog::setChequeBook()
{
    const JournalRecord &leaf = m_options.leaf;
    const QString type = leaf.chequeTypeName.isEmpty() ? QStringLiteral("支票") : leaf.chequeTypeName;
    const std::optional<ChequeBook> current = m_journal.chequeBook(leaf.payerAccount, leaf.chequeType);
    const QString first = m_prompter
                              .inputBox(QStringLiteral("出票人账号 %1 的%2：正在使用的支票簿的第一张号码：")
                                            .arg(leaf.payerAccount, type),
                                        QStringLiteral("支票簿"), current ? current->first : QString())
                              .trimmed();
    if (first.isEmpty())
        return;
    const QString last = m_prompter
                             .inputBox(QStringLiteral("这本支票簿的最后一张号码："), QStringLiteral("支票簿"),
                                       current ? current->last : QString())
                             .trimmed();
    if (last.isEmpty())
        return;
    const ChequeBook book{leaf.payerAccount, leaf.chequeType, first, last};
    // An empty NextChequeNumber with no used numbers means the book holds no leaf at all, which
    // the message describes as the first number being larger than the last.
    if (!IsChequeNumber(first) || !IsChequeNumber(last) || NextChequeNumber(book, {}).isEmpty()) {
        m_prompter.showMessage(
            QStringLiteral("支票簿的号码应是数字，第一张不大于最后一张：%1 – %2").arg(first, last),
            QStringLiteral("支票簿"), MessageIcon::Warning);
        return;
    }
    QString error;
    if (!m_journal.setChequeBook(book, &error)) {
        m_prompter.showMessage(error, title(), MessageIcon::Warning);
        return;
    }
    // After saving, the next unused number (or 已用完) is reported, together with at most the first
    // 20 gaps before it.
    const QStringList used = m_journal.usedChequeNumbers(leaf.payerAccount);
    const QStringList gaps = ChequeNumberGaps(book, used);
    QString told = QStringLiteral("支票簿 %1 – %2 已登记。下一张：%3")
                       .arg(first, last,
                            NextChequeNumber(book, used).isEmpty() ? QStringLiteral("（已用完）")
                                                                   : NextChequeNumber(book, used));
    if (!gaps.isEmpty())
        told += QStringLiteral("\n未登记的号码：") + gaps.mid(0, 20).join(QStringLiteral("、"));
    m_prompter.showMessage(told, QStringLiteral("支票簿"), MessageIcon::Information);
}

// The next unused number of the book is offered, if there is a book. A non-numeric number, or one
// the account has already used, is refused with the reason. 填写错误 is the default reason, and an
// empty reason cancels.
void JournalDialog::recordSpoiledLeaf()
{
    JournalRecord leaf = m_options.leaf;
    const std::optional<ChequeBook> book = m_journal.chequeBook(leaf.payerAccount, leaf.chequeType);
    const QStringList used = m_journal.usedChequeNumbers(leaf.payerAccount);
    const QString number =
        m_prompter
            .inputBox(QStringLiteral("出票人账号 %1：作废的空白支票的号码：").arg(leaf.payerAccount),
                      QStringLiteral("登记废票"), book ? NextChequeNumber(*book, used) : QString())
            .trimmed();
    if (number.isEmpty())
        return;
    if (!IsChequeNumber(number) || used.contains(number)) {
        m_prompter.showMessage(
            IsChequeNumber(number)
                ? QStringLiteral("出票人账号 %1 的支票号码 %2 已经登记过。").arg(leaf.payerAccount, number)
                : QStringLiteral("“%1”不是支票号码：号码只由数字组成。").arg(number),
            QStringLiteral("登记废票"), MessageIcon::Warning);
        return;
    }
    const QString reason =
        m_prompter
            .inputBox(QStringLiteral("作废原因："), QStringLiteral("登记废票"), QStringLiteral("填写错误"))
            .trimmed();
    if (reason.isEmpty())
        return;
    // The new record starts from the options' leaf and is void from the start: its void time is
    // the same as its print time.
    leaf.setPrintedAt(m_clock.now());
    leaf.chequeNumber = number;
    leaf.state = RecordState::Spoiled;
    leaf.isVoid = true;
    leaf.voidReason = reason;
    leaf.voidedUtc = leaf.printedUtc;
    QString error;
    if (!m_journal.append(leaf, &error)) {
        m_prompter.showMessage(error, title(), MessageIcon::Warning);
        return;
    }
    // refresh puts back the previous selection first; selectRecord then moves the selection to the
    // record given by leaf.id.
    refresh();
    selectRecord(leaf.id);
}

} // namespace vozaroz
