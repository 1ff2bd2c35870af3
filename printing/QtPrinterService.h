#pragma once

#include "printing/PrinterService.h"

namespace vozaroz {

// The printer service over the system's print spooler (CUPS) through QPrinterInfo and QPrinter.
// A job is drawn into a PDF page of the queue's own paper size, with the device's minimum
// margins so that the origin is the top-left corner of its printable area, and handed to the
// spooler without any scaling; a job the spooler refuses is reported with its reason.
class QtPrinterService final : public PrinterService
{
public:
    QtPrinterService() = default;
    QtPrinterService(const QtPrinterService &) = delete;
    QtPrinterService &operator=(const QtPrinterService &) = delete;

    QStringList printerNames() override;
    std::optional<QString> defaultPrinterName() override;
    bool makeCurrent(int index, QString *error) override;
    QString currentPrinterName() override;
    std::unique_ptr<PrintSurface> openSurface(QString *error) override;

private:
    QString m_chosen; // the printer made current; "" until a choice: then the default printer
};

// "" when a face with Han characters is installed for "宋体"; otherwise the message for the user:
// printing then stops instead of putting empty boxes on the cheque.
QString PrintFontProblem();

} // namespace vozaroz
