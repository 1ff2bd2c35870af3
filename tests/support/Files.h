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

} // namespace vozaroz::test
