#pragma once

#include "printing/PagedDocument.h"
#include "printing/PrintSurface.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace vozaroz {

// A job's state as the spooler tells it, with the reason: while the job waits or prints, the
// state of its printer in Chinese with the spooler's own words after it (PrinterStateText).
struct SpoolerJobState
{
    enum Kind
    {
        Waiting,
        Held,
        Processing,
        Completed,
        Failed,
        Cancelled
    };
    Kind kind = Waiting;
    QString reason;
    bool printerUnreachable = false; // the spooler cannot reach the printer: the job waits on
};

// Whether the installed printers and the default one are known yet.
enum class PrinterListing
{
    Listed,   // the spooler answered (perhaps with no printers)
    Pending,  // asked; the answer has not come yet
    NoAnswer, // the spooler did not answer in time: the run goes on without printers
};

// Every printer the program touches goes through the printer service: the installed printers,
// the default one, which one is current, and a print surface on the current printer.
class PrinterService
{
public:
    virtual ~PrinterService() = default;

    // Whether printerNames() and defaultPrinterName() can answer without waiting on the spooler.
    virtual PrinterListing listing();

    // Calls `answered` in the window's thread once the listing is no longer pending (at once when
    // it is not); never after `context` is destroyed.
    virtual void whenListed(QObject *context, std::function<void()> answered);

    // Device names of the installed printers, in the system's order.
    virtual QStringList printerNames() = 0;

    // The system's default printer; nullopt when there is none.
    virtual std::optional<QString> defaultPrinterName() = 0;

    // Makes printer `index` of printerNames() current. On failure the current printer stays
    // what it was and *error tells why.
    virtual bool makeCurrent(int index, QString *error) = 0;

    // The current printer's name: the default printer until makeCurrent succeeds; "" when none.
    virtual QString currentPrinterName() = 0;

    // Opens one print job on the current printer; nullptr with *error set when that is impossible.
    virtual std::unique_ptr<PrintSurface> openSurface(QString *error) = 0;

    // The printable area, in millimetres, of the paper a job on the current printer would use;
    // nullopt when it is not known (no printer). The preview marks what lies outside it.
    virtual std::optional<QSizeF> printableArea();

    // The state of job `job` of `printer`; nullopt when it cannot be asked (no spooler to ask, or
    // it did not answer). May be called from a thread other than the window's.
    virtual std::optional<SpoolerJobState> jobState(const QString &printer, int job);

    // The newest job of `printer`, finished ones included, sent under the name `title`; nullopt
    // when there is none or the spooler cannot be asked. May be called from another thread.
    virtual std::optional<int> findJob(const QString &printer, const QString &title);

    // Prints a document of the program's own pages on the current printer as one job; false with
    // *error when it could not be handed on, else its job's number goes to *job (0 when unknown).
    // The base prints nothing.
    virtual bool printDocument(const PagedDocument &document, QString *error, int *job);
};

// The name of a cheque's job in the spooler: "vozaroz-cheque", followed by the identity of the
// cheque's record when it has one, so that a job whose number the record never learned (the
// program ended at that moment) can still be found.
QString ChequeJobTitle(const QString &recordUuid = {});

} // namespace vozaroz
