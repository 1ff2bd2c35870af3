#pragma once

#include "printing/PrinterService.h"

namespace vozaroz {

// The installed printers as the system lists them (QPrinterInfo). A stand-in until the printing
// layer's own service is connected: it lists printers and tracks the current one, but opens no
// print surface.
class SystemPrinterService final : public PrinterService
{
public:
    QStringList printerNames() override;
    std::optional<QString> defaultPrinterName() override;
    bool makeCurrent(int index, QString *error) override;
    QString currentPrinterName() override;
    std::unique_ptr<PrintSurface> openSurface(QString *error) override;

private:
    QString m_current;
};

} // namespace vozaroz
