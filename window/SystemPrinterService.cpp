/*
 * Lists the installed printers through QPrinterInfo and remembers the one chosen by its position
 * in that list. makeCurrent stores the printer's name, not its index.
 */
#include "window/SystemPrinterService.h"

#include "window/PendingPrintSurface.h"

#include <QPrinterInfo>

namespace vozaroz {

QStringList SystemPrinterService::printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

std::optional<QString> SystemPrinterService::defaultPrinterName()
{
    const QString name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

bool SystemPrinterService::makeCurrent(int index, QString *error)
{
    const QStringList names = printerNames();
    // The index counts from zero, but the message counts from one. With three printers, index 3
    // reports printer 4 and leaves the current printer unchanged.
    if (index < 0 || index >= names.size()) {
        if (error)
            *error = QStringLiteral("没有第 %1 台打印机").arg(index + 1);
        return false;
    }
    m_current = names[index];
    return true;
}

QString SystemPrinterService::currentPrinterName()
{
    // Until makeCurrent succeeds, the system default stands in; with no default the result is "".
    return m_current.isEmpty() ? defaultPrinterName().value_or(QString()) : m_current;
}

std::unique_ptr<PrintSurface> SystemPrinterService::openSurface(QString *error)
{
    if (error)
        *error = QStringLiteral("打印尚未接通");
    return nullptr;
}

} // namespace vozaroz
