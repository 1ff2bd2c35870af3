#pragma once

#include "printing/PrinterService.h"
#include "printing/SpoolerDestinations.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <chrono>
#include <vector>

class QProcess;
class QTimer;

namespace vozaroz {

// The folder of the print file: the system's temporary folder (TMPDIR), /tmp when TMPDIR names no
// folder.
QString PrintFileFolder();

// For the whole program, the spooler's client included (it fetches a queue's description into the
// temporary folder): TMPDIR becomes /tmp when it names no folder. Called before anything else runs.
void SettleTemporaryFolder();

// The printer service over the system's print spooler (CUPS) through QPrinterInfo and QPrinter.
// A job is drawn into a PDF page of the job's paper (ChequePaper: A3 when the queue offers it,
// otherwise the queue's default paper), with the device's minimum
// margins so that the origin is the top-left corner of its printable area, and handed to the
// spooler without any scaling; a job the spooler refuses is reported with its reason.
//
// The installed printers and the default one are taken once, when the service is made, like the
// window's printer list: from the spooler's command-line client `lpstat`, which runs beside the
// window being built and is not waited for: its answer is handed to whenListed() callers when it
// comes. A spooler that has not answered within `answerTime` is given up (listing() NoAnswer) and
// the run goes on without printers; a question that cannot wait (a print) waits at most until
// then. Asking in a separate process keeps the spooler's client library, and the
// many libraries it pulls in, out of the program until the first printer choice or print (a
// tenth of the memory of the whole start). Without `lpstat`, QPrinterInfo is asked instead.
// Whether a printer still exists is asked anew at each choice and each print.
class QtPrinterService : public PrinterService
{
public:
    explicit QtPrinterService(std::chrono::milliseconds answerTime = std::chrono::seconds(15));
    ~QtPrinterService() override;
    QtPrinterService(const QtPrinterService &) = delete;
    QtPrinterService &operator=(const QtPrinterService &) = delete;

    PrinterListing listing() override;
    void whenListed(QObject *context, std::function<void()> answered) override;
    QStringList printerNames() override;
    std::optional<QString> defaultPrinterName() override;
    bool makeCurrent(int index, QString *error) override;
    QString currentPrinterName() override;
    std::unique_ptr<PrintSurface> openSurface(QString *error) override;
    std::optional<QSizeF> printableArea() override;
    std::optional<SpoolerJobState> jobState(const QString &printer, int job) override;
    std::optional<int> findJob(const QString &printer, const QString &title) override;
    bool printDocument(const PagedDocument &document, QString *error, int *job) override;

private:
    const SpoolerDestinations &destinations();
    void takeAnswer(); // lpstat ended, or could not start
    void giveUp();     // lpstat did not answer in time
    void settle(SpoolerDestinations destinations, PrinterListing listing);

    std::unique_ptr<QProcess> m_lpstat;                // the question to the spooler
    std::unique_ptr<QTimer> m_giveUp;                  // ends the wait for its answer
    QDeadlineTimer m_deadline;                         // the same end, for a wait that blocks
    std::optional<SpoolerDestinations> m_destinations; // its answer, for the whole run
    PrinterListing m_listing = PrinterListing::Pending;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_waiting; // whenListed callers
    QString m_chosen; // the printer made current; "" until a choice: then the default printer
};

// "" when a face with Han characters is installed for "宋体"; otherwise the message for the user:
// printing then stops instead of putting empty boxes on the cheque.
QString PrintFontProblem();

} // namespace vozaroz
