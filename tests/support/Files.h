#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace vozaroz::test {

// The bytes of a file; "<missing>" when it cannot be read, so that a missing file never compares
// equal to an empty one.
inline QByteArray ReadFileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Writes a whole file anew; false when it cannot.
inline bool WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace vozaroz::test
