#include "config/IniValueCodec.h"

// Placeholder until the codec lands.
namespace vozaroz {
std::optional<QString> ComplementDigits(const QString &) { return std::nullopt; }
std::optional<QString> EncodeValue(const QString &, QString *) { return std::nullopt; }
std::optional<QString> EncodeValue(const QString &, Prompter &) { return std::nullopt; }
QString DecodeValue(const QString &) { return {}; }
} // namespace vozaroz
