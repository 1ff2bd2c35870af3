// The value codec on arbitrary input: decoding never crashes, and every text the encoder
// accepts decodes back to itself.
#include "config/IniValueCodec.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vozaroz;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    // Stored text as it may stand in a file edited by hand.
    const QString decoded = DecodeValue(QString::fromLatin1(bytes));
    if (!decoded.isEmpty()) {
        if (const auto again = EncodeValue(decoded); again && DecodeValue(*again) != decoded)
            std::abort();
    }

    // Plain text of any characters, as a user may type or paste it.
    const QString plain =
        QString::fromUtf16(reinterpret_cast<const char16_t *>(data), static_cast<qsizetype>(size / 2));
    if (const auto stored = EncodeValue(plain)) {
        if (stored->size() != plain.size() * 10 || DecodeValue(*stored) != plain)
            std::abort();
    }
    return 0;
}
