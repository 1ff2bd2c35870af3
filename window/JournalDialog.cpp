#include "window/JournalDialog.h"

#include "config/Prompter.h"
#include "config/SafeFile.h"

#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace vozaroz {

namespace {

const QDate NoDate(2000, 1, 1); // the date boxes' lowest value, shown as "不限"

QString title()
{
    return QStringLiteral("打印记录");
}

QDateEdit *dateBox(const char *name, QWidget *parent)
{
    auto *box = new QDateEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box->setCalendarPopup(true);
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

QPushButton *commandButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

QString JournalFooterText(const JournalTotals &totals)
{
    return QStringLiteral("共 %1 张（不含作废），合计 ￥%2").arg(totals.count).arg(FenToText(totals.sumFen));
}

JournalDialog::JournalDialog(JournalStore &journal, Prompter &prompter, Reprint reprint, QString exportFolder,
                             QWidget *parent)
    : QDialog(parent), m_journal(journal), m_prompter(prompter), m_reprint(std::move(reprint)),
      m_exportFolder(std::move(exportFolder))
{
    setObjectName(QStringLiteral("JournalDialog"));
    setWindowTitle(title());
    resize(1040, 560);

    m_from = dateBox("JournalFrom", this);
    m_to = dateBox("JournalTo", this);
    m_payee = textBox("JournalPayee", QStringLiteral("收款人包含"), this);
    m_minAmount = textBox("JournalMinAmount", QStringLiteral("最小"), this);
    m_maxAmount = textBox("JournalMaxAmount", QStringLiteral("最大"), this);
    m_minAmount->setMaximumWidth(100);
    m_maxAmount->setMaximumWidth(100);
    QPushButton *search = commandButton("JournalSearch", QStringLiteral("查询"), this);

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("打印日期："), this));
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("至"), this));
    filters->addWidget(m_to);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(QStringLiteral("收款人："), this));
    filters->addWidget(m_payee, 1);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(QStringLiteral("金额："), this));
    filters->addWidget(m_minAmount);
    filters->addWidget(new QLabel(QStringLiteral("至"), this));
    filters->addWidget(m_maxAmount);
    filters->addWidget(search);

    m_model = new JournalTableModel(m_journal, this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("JournalTable"));
    m_table->setModel(m_model);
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
    QPushButton *voidButton = commandButton("JournalVoid", QStringLiteral("作废"), this);
    QPushButton *reprintButton = commandButton("JournalReprint", QStringLiteral("重打"), this);
    QPushButton *closeButton = commandButton("JournalClose", QStringLiteral("关闭"), this);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_footer, 1);
    bottom->addWidget(exportButton);
    bottom->addWidget(voidButton);
    bottom->addWidget(reprintButton);
    bottom->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_table, 1);
    layout->addLayout(bottom);

    connect(search, &QPushButton::clicked, this, &JournalDialog::applyFilter);
    for (QLineEdit *box : {m_payee, m_minAmount, m_maxAmount})
        connect(box, &QLineEdit::returnPressed, this, &JournalDialog::applyFilter);
    for (QDateEdit *box : {m_from, m_to})
        connect(box, &QDateEdit::dateChanged, this, &JournalDialog::applyFilter);
    connect(exportButton, &QPushButton::clicked, this, &JournalDialog::exportRows);
    connect(voidButton, &QPushButton::clicked, this, &JournalDialog::voidSelected);
    connect(reprintButton, &QPushButton::clicked, this, &JournalDialog::reprintSelected);
    connect(m_table, &QTableView::doubleClicked, this, &JournalDialog::reprintSelected);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    applyFilter();

    m_table->hideColumn(static_cast<int>(JournalColumn::Id));
    const int widths[] = {0, 110, 80, 90, 180, 90, 90, 140, 100};
    for (int c = 1; c < static_cast<int>(std::size(widths)); ++c)
        m_table->setColumnWidth(c, widths[c]);
}

JournalDialog::~JournalDialog() = default;

JournalFilter JournalDialog::filterFromBoxes(QString *problem) const
{
    JournalFilter filter;
    if (m_from->date() != NoDate)
        filter.from = m_from->date();
    if (m_to->date() != NoDate)
        filter.to = m_to->date();
    filter.payee = m_payee->text().trimmed();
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
    QString problem;
    m_filter = filterFromBoxes(&problem);
    refresh();
    if (!problem.isEmpty())
        m_footer->setText(m_footer->text() + QStringLiteral("　") + problem);
}

void JournalDialog::refresh()
{
    m_model->setFilter(m_filter);
    m_footer->setText(JournalFooterText(m_journal.totals(m_filter)));
}

std::optional<JournalRecord> JournalDialog::selectedRecord() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows(static_cast<int>(JournalColumn::Id));
    if (rows.isEmpty())
        return std::nullopt;
    const std::optional<JournalRecord> shown = m_model->recordAt(rows.first().row());
    if (!shown)
        return std::nullopt;
    // As the journal holds it now (another program may have voided it since).
    return m_journal.record(shown->id);
}

void JournalDialog::exportRows()
{
    const QString suggested =
        QDir(m_exportFolder)
            .filePath(QStringLiteral("打印记录-%1.csv")
                          .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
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
    QString error;
    if (!m_journal.exportCsv(m_filter, fileName, &error)) {
        m_prompter.showMessage(QStringLiteral("打印记录未能导出：") + error, title(), MessageIcon::Warning);
        return;
    }
    m_prompter.showMessage(QStringLiteral("打印记录已导出到：\n") + QDir::toNativeSeparators(fileName),
                           title(), MessageIcon::Information);
}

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
    const int row = m_table->currentIndex().row();
    QString error;
    if (!m_journal.voidRecord(record->id, reason, &error))
        m_prompter.showMessage(error, title(), MessageIcon::Warning);
    refresh();
    while (row >= m_model->rowCount() && m_model->canFetchMore())
        m_model->fetchMore();
    m_table->selectRow(row);
}

void JournalDialog::reprintSelected()
{
    const std::optional<JournalRecord> record = selectedRecord();
    if (!record)
        return;
    if (m_reprint && !m_reprint(*record))
        return;
    accept();
}

} // namespace vozaroz
