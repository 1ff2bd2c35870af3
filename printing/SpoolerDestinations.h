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

// Reads what `lpstat -d -e` prints in the C locale; nullopt when the text is not such a listing.
std::optional<SpoolerDestinations> ParseSpoolerDestinations(const QString &lpstatOutput);

} // namespace vozaroz
