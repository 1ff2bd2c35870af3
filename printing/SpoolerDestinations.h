#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vozaroz {

// The spooler's destinations ("name" or "name/instance") in the order its library lists them, and
// its default destination ("" when it has none).
struct SpoolerDestinations
{
    QStringList names;
    QString defaultName;
};

// The spooler's English reason told in Chinese for the common cases (not accepting jobs, paused,
// not found, unreachable), with the spooler's own text after it; any other text is kept as it is.
QString SpoolerReasonText(const QString &spoolerText);

// A printer's state as the spooler reports it (printer-state-message and printer-state-reasons)
// told in Chinese, with the spooler's own text after it: "正在连接打印机、缺纸（Out of paper.）".
// Reason keywords are read without their -report, -warning and -error endings; "none" and an
// empty state give "".
QString PrinterStateText(const QString &message, const QStringList &reasons);

// Whether that state says the printer cannot be reached (offline, timed out, not responding,
// unavailable), so that a job for it waits without an end in sight.
bool PrinterUnreachable(const QString &message, const QStringList &reasons);

// Reads what `lpstat -d -e` prints in the C locale; nullopt when the text is not such a listing.
std::optional<SpoolerDestinations> ParseSpoolerDestinations(const QString &lpstatOutput);

} // namespace vozaroz
