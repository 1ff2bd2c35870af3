#pragma once

#include "journal/ChequeJournal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vozaroz::test {

// A record with every field set, texts with Chinese, commas, quotes and a line end, printed at
// `printedLocal` (local time, "yyyy-MM-dd HH:mm:ss").
JournalRecord SampleRecord(const QString &payee, qint64 amountFen, const QString &printedLocal);

// Five cheques, record 3 void ("打错"); false when the journal cannot be written:
// 1 甲公司 100.00 at 12-01 23:59:59, 2 乙公司 250.50 at 12-02 00:00:00, 3 甲公司 99.99 at 12-03,
// 4 丙甲 1000.00 at 12-03, 5 乙公司 0.01 at 12-31 (all 2026).
bool AppendFiveCheques(JournalStore &journal);

// The filter that takes the records whose payee contains `payee`.
JournalFilter PayeeFilter(const QString &payee);

// The filter of the print days `from` to `to`, the payee containing `payee` and the amount from
// `minFen` to `maxFen` (a negative bound leaves that end open), as a table of filter cases gives it.
JournalFilter DayPayeeAmountFilter(const QDate &from, const QDate &to, const QString &payee, qint64 minFen,
                                   qint64 maxFen);

// One PRAGMA of a database file (e.g. "integrity_check"), read through a connection of its own.
QString PragmaOf(const QString &path, const QString &name);

// The rows of a CSV text (RFC 4180: quoted fields, doubled quotes, CRLF), each as its fields.
QList<QStringList> ParseCsv(const QString &text);

} // namespace vozaroz::test
