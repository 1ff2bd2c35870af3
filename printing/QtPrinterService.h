#pragma once

#include "printing/PrinterService.h"
#include "printing/SpoolerDestinations.h"

class QProcess;

namespace vozaroz {

// The printer service over the system's print spooler (CUPS) through QPrinterInfo and QPrinter.
// A job is drawn into a PDF page of the queue's own paper size, with the device's minimum
// margins so that the origin is the top-left corner of its printable area, and handed to the
// spooler without any scaling; a job the spooler refuses is reported with its reason.
//
// The installed printers and the default one are taken once, when the service is made, like the
// window's printer list: from the spooler's command-line client `lpstat`, which runs beside the
// window being built. Asking in a separate process keeps the spooler's client library, and the
// many libraries it pulls in, out of the program until the first printer choice or print (a
// tenth of the memory of the whole start). Without `lpstat`, QPrinterInfo is asked instead.
// Whether a printer still exists is asked anew at each choice and each print.
class QtPrinterService final : public PrinterService
{
public:
    QtPrinterService();
    ~QtPrinterService() override;
    QtPrinterService(const QtPrinterService &) = delete;
    QtPrinterService &operator=(const QtPrinterService &) = delete;

    QStringList printerNames() override;
    std::optional<QString> defaultPrinterName() override;
    bool makeCurrent(int index, QString *error) override;
    QString currentPrinterName() override;
    std::unique_ptr<PrintSurface> openSurface(QString *error) override;
    int lastJobId() override { return m_lastJobId; }

private:
    const SpoolerDestinations &destinations();

    std::unique_ptr<QProcess> m_lpstat;                // the question to the spooler, until answered
    std::optional<SpoolerDestinations> m_destinations; // its answer, for the whole run
    QString m_chosen; // the printer made current; "" until a choice: then the default printer
    int m_lastJobId = 0;
};

// "" when a face with Han characters is installed for "宋体"; otherwise the message for the user:
// printing then stops instead of putting empty boxes on the cheque.
QString PrintFontProblem();

} // namespace vozaroz
