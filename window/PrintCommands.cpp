#include "window/PrintCommands.h"

#include "config/Clock.h"
#include "config/LayoutStore.h"
#include "config/Prompter.h"
#include "journal/JournalStore.h"
#include "printing/JobWatch.h"
#include "printing/ParameterGuide.h"
#include "printing/PrintEngine.h"
#include "printing/PrintPreviewer.h"
#include "printing/PrinterChoice.h"
#include "printing/PrinterService.h"
#include "text/NumericText.h"
#include "window/Frminput.h"
#include "window/FrminputForm.h"
#include "window/JournalCommands.h"
#include "window/entry/IssueDateBoxes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace vozaroz {

namespace {

QString boxText(const Frminput &window, QAnyStringView name)
{
    return window.textBox(name)->text();
}

QString labelText(const Frminput &window, QAnyStringView name)
{
    return window.label(name)->text();
}

// A cheque whose printed rows all stand at 0 would put every field on the left edge: the
// selected pair has no layout yet (none saved, or the file could not be read). Says so and
// returns true then.
bool refuseWithoutLayout(Frminput &window, const ChequeSnapshot &cheque)
{
    for (int r = 0; r < FieldCount; ++r) {
        if (r != static_cast<int>(PrintField::AdditionalInfo) &&
            (NumericValue(cheque.grid[r][0]) != 0 || NumericValue(cheque.grid[r][1]) != 0))
            return false;
    }
    const LayoutStore &store = window.layoutStore();
    window.prompter().showMessage(
        NoLayoutMessage(BankNames().value(store.bankIndex()), ChequeTypeNames().value(store.chequeType())),
        QString::fromUtf16(PrintMessageTitle), MessageIcon::Critical);
    return true;
}

// The print buttons and the printer list take no click while a print is prepared and handed on;
// clicks that arrived meanwhile are delivered, and dropped, before they take clicks again.
void withPrintButtonsLocked(Frminput &window, const std::function<void()> &step)
{
    const QList<QWidget *> controls = {window.printButton(), window.selectPrinterButton(),
                                       window.printerList()};
    for (QWidget *control : controls)
        control->setEnabled(false);
    step();
    QCoreApplication::processEvents();
    for (QWidget *control : controls)
        control->setEnabled(true);
}

void printAndFocus(Frminput &window)
{
    window.printController().print();
}

// What makes two prints the same cheque: bank, type, date, payee, amount and purpose.
QStringList chequeKey(Frminput &window, const ChequeSnapshot &cheque)
{
    const LayoutStore &store = window.layoutStore();
    return {QString::number(store.bankIndex()),
            QString::number(store.chequeType()),
            cheque.dateFigures[0],
            cheque.dateFigures[1],
            cheque.dateFigures[2],
            cheque.payee,
            cheque.amount.text(),
            cheque.purpose};
}

// The one selected entry of the printer list; nullptr unless exactly one is selected.
QListWidgetItem *soleSelectedPrinter(const Frminput &window)
{
    const QList<QListWidgetItem *> selected = window.printerList()->selectedItems();
    return selected.size() == 1 ? selected.first() : nullptr;
}

void confirmAndPrint(Frminput &window, QListWidgetItem *entry, const std::function<void()> &printStep)
{
    QListWidget *list = window.printerList();
    // The printer is switched before the question and stays switched whatever the answer: the
    // label under the buttons names it from then on.
    ConfirmPrinterAndPrint(window.printerService(), window.prompter(), list->row(entry), entry->text(),
                           [&window, &printStep] {
                               window.showCurrentPrinter();
                               printStep();
                           });
    window.showCurrentPrinter();
}

// Closes the printer list; the parameter panel whose place it took comes back when "参数" is on,
// and the focus goes back to "选择机打印", which opened the list.
void closePrinterList(Frminput &window)
{
    window.control(ControlName::PrinterPanel)->setVisible(false);
    window.control(ControlName::ParameterPanel)
        ->setVisible(window.checkBox(ControlName::ParametersCheck)->isChecked());
    window.selectPrinterButton()->setFocus(Qt::OtherFocusReason);
}

// Enter on the list's current entry: that printer becomes the one selection and the focus goes to
// "选择机打印", where a second Enter asks for the confirmation as a second click does.
bool takeCurrentPrinter(Frminput &window)
{
    QListWidget *list = window.printerList();
    QListWidgetItem *entry = list->currentItem();
    if (!entry)
        return false;
    list->clearSelection();
    entry->setSelected(true);
    window.selectPrinterButton()->setFocus(Qt::OtherFocusReason);
    return true;
}

// The printer list's mouse and keys: a double click anywhere in the list (on an entry or below
// the last one), Enter and Escape.
class PrinterListWatcher final : public QObject
{
public:
    explicit PrinterListWatcher(Frminput &window) : QObject(&window), m_window(window) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            PrinterListDoubleClicked(m_window);
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape) {
                closePrinterList(m_window);
                return true;
            }
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && takeCurrentPrinter(m_window))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Frminput &m_window;
};

// After a preview: true when the user asked for a print and the printer to print on is current
// (chosen through the prompter for "选择打印机…").
bool printerAskedFor(Frminput &window, PreviewAnswer answer)
{
    if (answer == PreviewAnswer::PrintElsewhere) {
        const bool chosen = AskForPrinter(window.printerService(), window.prompter());
        window.showCurrentPrinter();
        return chosen;
    }
    return answer == PreviewAnswer::Print;
}

} // namespace

PrintController::PrintController(Frminput &window, PrinterService &printers, Prompter &prompter,
                                 const Clock &clock, JournalController &journal)
    : m_window(window), m_printers(printers), m_prompter(prompter), m_clock(clock), m_journal(journal),
      m_status(window.label(ControlName::PrintStatusLabel))
{
}

PrintController::~PrintController() = default;

void PrintController::watchJob(int job, qint64 record)
{
    if (job <= 0)
        return;
    const QString printer = m_printers.currentPrinterName();
    new JobWatch(
        m_printers, printer, job,
        [this, record](const JobReport &report) {
            m_status->setText(report.status);
            m_journal.jobReported(record, report);
            if (!report.failure.isEmpty())
                m_prompter.showMessage(report.failure, QString::fromUtf16(PrintMessageTitle),
                                       MessageIcon::Warning);
        },
        this);
}

QString PrintController::printedAlreadyQuestion(const JournalRecord &printed) const
{
    const QDateTime at = printed.printedUtc.toLocalTime();
    const QString when = at.date() == m_clock.today() ? at.toString(QStringLiteral("HH:mm"))
                                                      : at.toString(QStringLiteral("M月d日 HH:mm"));
    const QString job = printed.jobId > 0 ? QStringLiteral("作业 %1，").arg(printed.jobId) : QString();
    return QStringLiteral("这张支票已于 %1 打印（%2打印机 %3），确定要再打印一张吗？")
        .arg(when, job, printed.printerName);
}

// The same cheque again prints only when the user says so (否 by default): one the journal holds
// from the last 24 hours, or the last job this window's spooler accepted (when the journal could
// not record it).
bool PrintController::confirmRepeatPrint(const ChequeSnapshot &cheque, const QStringList &key)
{
    if (m_journal.openJournal(false)) {
        const std::optional<qint64> fen = cheque.amount.fen();
        const std::optional<JournalRecord> printed =
            fen ? m_journal.journal().recentPrint(m_window.layoutStore().bankIndex(), cheque.payee, *fen,
                                                  cheque.dateFigures, m_clock.nowUtc().addSecs(-24 * 60 * 60))
                : std::nullopt;
        if (printed)
            return m_prompter.askYesNo(printedAlreadyQuestion(*printed),
                                       QString::fromUtf16(PrintMessageTitle), false);
    }
    if (m_lastKey.isEmpty() || m_lastKey != key)
        return true;
    // The journal that can read the last cheque's record has answered above (a job that failed is
    // no reason to ask); one that cannot now (a server that stopped answering) leaves the window's
    // own memory to ask.
    if (m_lastRecord > 0 && m_journal.journal().record(m_lastRecord))
        return true;
    return m_prompter.askYesNo(
        QStringLiteral("这张支票刚刚已打印（作业 %1），确定要再打印一张吗？").arg(m_lastJob),
        QString::fromUtf16(PrintMessageTitle), false);
}

void PrintController::print()
{
    if (m_busy)
        return;
    m_busy = true;
    withPrintButtonsLocked(m_window, [this] {
        const ChequeSnapshot cheque = TakeChequeSnapshot(m_window);
        if (refuseWithoutLayout(m_window, cheque) || RefuseIssueDateForPrinting(m_window))
            return;
        const QStringList key = chequeKey(m_window, cheque);
        // A reprint was asked about when it was chosen; the original's record is its link.
        const qint64 reprintOf = m_journal.pendingReprint();
        if ((reprintOf == 0 && !confirmRepeatPrint(cheque, key)) || !m_journal.confirmRecordOrPrintWithout())
            return;
        // The amount guards speak before anything is recorded: a cheque they stop never goes out.
        const bool guarded = AmountIsPrintable(cheque) && AmountConsistencyProblem(cheque).isEmpty();
        std::optional<qint64> record = 0;
        if (guarded) {
            const std::optional<QString> number =
                m_journal.askChequeNumber(cheque.drawerAccount, m_window.layoutStore().chequeType());
            if (!number)
                return;
            record = m_journal.beginRecord(cheque, m_printers.currentPrinterName(), *number, reprintOf);
            if (!record)
                return;
        }
        int job = 0;
        const PrintOutcome outcome = PrintCheque(cheque, m_printers, m_prompter, &job,
                                                 guarded ? m_journal.jobTitle() : ChequeJobTitle());
        if (outcome == PrintOutcome::Printed) {
            // The window itself remembers the cheque; with a record, the journal knows how its
            // job ended and speaks first.
            m_lastKey = key;
            m_lastJob = job;
            m_lastRecord = *record;
            m_journal.jobAccepted(*record, job);
            if (job > 0)
                watchJob(job, *record);
            else
                m_journal.jobReported(
                    *record, {m_status->text(), {}, true, SpoolerJobState{SpoolerJobState::Completed, {}}});
        } else if (*record > 0) {
            m_journal.jobNotSent(*record, QStringLiteral("没有交给打印系统"));
        }
        if (guarded)
            m_journal.reprintDone();
        if (FocusAmountBox(outcome))
            m_window.amountBox()->setFocus(Qt::OtherFocusReason);
    });
    m_busy = false;
}

ChequeSnapshot TakeChequeSnapshot(const Frminput &window)
{
    ChequeSnapshot cheque;
    cheque.amount = ChequeAmount(boxText(window, ControlName::AmountBox));
    for (int i = 0; i < 3; ++i)
        cheque.dateFigures[i] = window.dateBox(i)->text();
    cheque.capitalYear = labelText(window, ControlName::CapitalYearLabel);
    cheque.capitalMonth = labelText(window, ControlName::CapitalMonthLabel);
    cheque.capitalDay = labelText(window, ControlName::CapitalDayLabel);
    cheque.payerBank = boxText(window, ControlName::PayerBankBox);
    cheque.payee = boxText(window, ControlName::PayeeBox);
    cheque.drawerAccount = boxText(window, ControlName::AccountBox);
    cheque.capitalAmount = labelText(window, ControlName::CapitalAmountLabel);
    for (int i = 0; i < DigitCellCount; ++i)
        cheque.digits[i] = window.label(ElementName(ControlName::DigitLabels, i))->text();
    cheque.purpose = boxText(window, ControlName::PurposeBox);
    for (int r = 1; r <= FieldCount; ++r) {
        for (int k = 1; k <= ParamCount; ++k)
            cheque.grid[r - 1][k - 1] = window.gridCell(r, k)->text();
    }
    cheque.offsetRight = boxText(window, ControlName::RightOffsetBox);
    cheque.offsetDown = boxText(window, ControlName::DownOffsetBox);
    cheque.capitalForm = window.capitalForm();
    return cheque;
}

void PrintChequeFromWindow(Frminput &window)
{
    printAndFocus(window);
}

void SelectPrinterAndPrint(Frminput &window)
{
    QWidget *printerPanel = window.control(ControlName::PrinterPanel);
    printerPanel->setVisible(true);
    window.control(ControlName::ParameterPanel)->setVisible(false);
    if (QListWidgetItem *entry = soleSelectedPrinter(window)) {
        confirmAndPrint(window, entry, [&window, printerPanel] {
            printerPanel->setVisible(false);
            printAndFocus(window);
        });
        return;
    }
    window.printerList()->setFocus(Qt::OtherFocusReason);
}

void PrinterListDoubleClicked(Frminput &window)
{
    if (QListWidgetItem *entry = soleSelectedPrinter(window))
        confirmAndPrint(window, entry, [&window] { printAndFocus(window); });
    window.control(ControlName::PrinterPanel)->setVisible(false);
}

void PreviewChequeFromWindow(Frminput &window)
{
    const ChequeSnapshot cheque = TakeChequeSnapshot(window);
    if (refuseWithoutLayout(window, cheque) || RefuseIssueDateForPrinting(window))
        return; // the message in place of a void cheque
    PrinterService &printers = window.printerService();
    const PreviewAnswer answer =
        window.previewer().previewCheque(cheque, printers.currentPrinterName(), printers.printableArea());
    // The preview's print is "默认机打印↓" itself, on the printer asked for: the same guards, the
    // same question before the same cheque again, the same journal record and job watch.
    if (printerAskedFor(window, answer))
        printAndFocus(window);
}

CalibrationHeading CalibrationHeadingOf(Frminput &window)
{
    const LayoutStore &store = window.layoutStore();
    return {BankNames().value(store.bankIndex()), ChequeTypeNames().value(store.chequeType()),
            window.clock().today()};
}

void ShowCalibrationSheetFromWindow(Frminput &window)
{
    // Without a layout the sheet shows the sample places: the first step of setting one up.
    const ChequeSnapshot cheque = CalibrationPlaces(TakeChequeSnapshot(window));
    const CalibrationHeading heading = CalibrationHeadingOf(window);
    PrinterService &printers = window.printerService();
    const PreviewAnswer answer = window.previewer().previewCalibrationSheet(
        cheque, heading, printers.currentPrinterName(), printers.printableArea());
    if (!printerAskedFor(window, answer))
        return;
    // A sheet is plain paper, not a cheque: no journal record, no question before a second one.
    int job = 0;
    if (PrintCalibrationSheet(cheque, heading, printers, window.prompter(), &job))
        window.printController().watchJob(job, 0);
}

void AttachPrintCommands(Frminput &window)
{
    QObject::connect(window.printButton(), &QPushButton::clicked, &window,
                     [&window] { PrintChequeFromWindow(window); });
    QObject::connect(window.selectPrinterButton(), &QPushButton::clicked, &window,
                     [&window] { SelectPrinterAndPrint(window); });
    QObject::connect(window.button(ControlName::PreviewButton), &QPushButton::clicked, &window,
                     [&window] { PreviewChequeFromWindow(window); });
    QObject::connect(window.button(ControlName::CalibrateButton), &QPushButton::clicked, &window,
                     [&window] { ShowCalibrationSheetFromWindow(window); });
    QListWidget *list = window.printerList();
    auto *watcher = new PrinterListWatcher(window);
    list->installEventFilter(watcher);             // keys
    list->viewport()->installEventFilter(watcher); // mouse
}

} // namespace vozaroz
