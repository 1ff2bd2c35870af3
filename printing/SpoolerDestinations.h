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

// Reads what `lpstat -d -e` prints in the C locale; nullopt when the text is not such a listing.
std::optional<SpoolerDestinations> ParseSpoolerDestinations(const QString &lpstatOutput);

} // namespace vozaroz
