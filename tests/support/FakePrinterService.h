#pragma once

#include "printing/PrinterService.h"

#include <functional>

namespace vozaroz::test {

// A printer service with a fixed list of printers. Surfaces come from `surfaceFactory`
// (nullptr when it is not set), so a test can hand out recording surfaces.
class FakePrinterService final : public PrinterService
{
public:
    QStringList printerNames() override { return names; }
    std::optional<QString> defaultPrinterName() override { return defaultName; }
    bool makeCurrent(int index, QString *error) override
    {
        if (index < 0 || index >= names.size() || failMakeCurrent) {
            if (error)
                *error = QStringLiteral("printer %1 is gone").arg(index);
            return false;
        }
        current = names[index];
        return true;
    }
    QString currentPrinterName() override
    {
        return current.isEmpty() ? defaultName.value_or(QString()) : current;
    }
    std::unique_ptr<PrintSurface> openSurface(QString *error) override
    {
        ++openCount;
        if (surfaceFactory)
            return surfaceFactory(currentPrinterName());
        if (error)
            *error = QStringLiteral("no surface");
        return nullptr;
    }

    // The spooler's answer about every job; asked from the job watch's thread.
    std::optional<SpoolerJobState> jobState(const QString &, int) override { return jobAnswer; }
    std::optional<QSizeF> printableArea() override { return area; }

    QStringList names;
    std::optional<QString> defaultName;
    QString current;
    bool failMakeCurrent = false;
    int openCount = 0;
    std::function<std::unique_ptr<PrintSurface>(const QString &printer)> surfaceFactory;
    std::optional<SpoolerJobState> jobAnswer;
    std::optional<QSizeF> area; // the printable area of every printer; none: not known
};

} // namespace vozaroz::test
