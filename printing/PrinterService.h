#pragma once

#include "printing/PrintSurface.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace vozaroz {

// Every printer the program touches goes through the printer service: the installed printers,
// the default one, which one is current, and a print surface on the current printer.
class PrinterService
{
public:
    virtual ~PrinterService() = default;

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

    // The spooler's id of the last job it accepted from a surface of this service; 0 before any.
    virtual int lastJobId() = 0;
};

} // namespace vozaroz
