#pragma once

#include <QString>
#include <optional>

namespace vozaroz {

// The reversible digit encoding of layout values in the settings file.

// Every digit d becomes 9 - d; nullopt when the text holds a non-digit.
std::optional<QString> ComplementDigits(const QString &digits);

// Plain text to stored digits. The empty text gives an absent value (nullopt), and so does a
// text that code page 936 cannot represent: then *error names the character.
std::optional<QString> EncodeValue(const QString &plain, QString *error = nullptr);

// Stored digits to plain text; "" for anything that does not decode.
QString DecodeValue(const QString &stored);

} // namespace vozaroz
