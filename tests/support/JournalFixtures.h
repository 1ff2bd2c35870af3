#pragma once

#include "journal/ChequeJournal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vozaroz::test {

// A record with every field set, texts with Chinese, commas, quotes and a line end, printed at
// `printedLocal` (local time, "yyyy-MM-dd HH:mm:ss").
JournalRecord SampleRecord(const QString &payee, qint64 amountFen, const QString &printedLocal);

// The rows of a CSV text (RFC 4180: quoted fields, doubled quotes, CRLF), each as its fields.
QList<QStringList> ParseCsv(const QString &text);

} // namespace vozaroz::test
