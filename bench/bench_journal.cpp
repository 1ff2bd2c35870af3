// Median times of the journal of printed cheques with 100,000 records (or the count given as the
// first argument): opening the journal dialog until its first rows are on the screen, and until its
// footer's totals, which are counted after the rows show (DialogTiming.h); applying a filter in the
// dialog (the same two); the totals of a filter alone; writing one more record (one transaction, on
// disk); and the export's rows per second with how far its peak memory rises over the memory in use
// before it.
#include "journal/ChequeJournal.h"
#include "window/JournalDialog.h"

#include "DialogTiming.h"
#include "FullSettings.h"
#include "SampleJournalRecord.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace vozaroz;

namespace {

int RecordCount = 100000;

// A figure of this program's memory from /proc/self/status ("VmHWM:", the peak resident memory,
// or "VmRSS:", the resident memory now), in KiB.
long memoryKib(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// Starts the peak resident memory again from the memory in use now (the filling's peak is gone).
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Fills the journal up to RecordCount records in one transaction of a second connection: the
// first record is written by the journal, the others are copies of it with their own payee,
// amount and print day (up to 50 a day over five and a half years).
bool fill(ChequeJournal &journal)
{
    JournalRecord first = bench::SampleJournalRecord(0);
    QString error;
    if (!journal.append(first, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(journal.path());
        ok = db.open();
        QSqlQuery q(db);
        QStringList columns;
        QStringList values; // each copy gets an identity of its own: the uuid is unique
        ok = ok && q.exec(QStringLiteral("PRAGMA table_info(cheques)"));
        while (ok && q.next()) {
            const QString name = q.value(1).toString();
            if (name == QStringLiteral("id"))
                continue;
            columns << name;
            values << (name == QStringLiteral("uuid") ? QStringLiteral("lower(hex(randomblob(16)))") : name);
        }
        const QString list = columns.join(u',');
        const QString copied = values.join(u',');
        ok = ok && db.transaction();
        while (ok) {
            ok = q.exec(QStringLiteral("SELECT count(*) FROM cheques")) && q.next();
            const int have = q.value(0).toInt();
            if (!ok || have >= RecordCount)
                break;
            ok = q.exec(QStringLiteral("INSERT INTO cheques (%1) SELECT %2 FROM cheques LIMIT %3")
                            .arg(list, copied)
                            .arg(RecordCount - have));
        }
        ok = ok && q.exec(QStringLiteral(
                       "UPDATE cheques SET payee = '北京收款人' || (id % 997) || '有限公司',"
                       " amount_fen = 100 + id * 37 % 10000000,"
                       " amount = printf('%.2f', (100 + id * 37 % 10000000) / 100.0), job_id = id,"
                       " printed_local = date('2021-01-01', '+' || (id / 50) || ' days') || ' 09:30:00'"));
        ok = ok && db.commit();
        ok = ok && q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        if (!ok)
            std::fprintf(stderr, "fill failed: %s\n", qPrintable(q.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc > 1)
        RecordCount = QString::fromLocal8Bit(argv[1]).toInt();
    QTemporaryDir dir;
    ChequeJournal journal(JournalFilePath(dir.path()));
    if (!fill(journal))
        return 1;
    bench::SilentPrompter prompter;

    const std::optional<bench::DialogMedians> opening =
        bench::MedianDialogOpening(journal, prompter, dir.path());
    if (!opening) {
        std::fprintf(stderr, "the dialog shows no records\n");
        return 1;
    }

    QList<qint64> filtering;
    QList<qint64> filteringFooter;
    {
        JournalDialog dialog(journal, prompter, SystemClock(), {{}, dir.path(), {}, {}});
        dialog.show();
        while (dialog.totalsPending())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        auto *payee = dialog.findChild<QLineEdit *>(QStringLiteral("JournalPayee"));
        auto *minAmount = dialog.findChild<QLineEdit *>(QStringLiteral("JournalMinAmount"));
        auto *maxAmount = dialog.findChild<QLineEdit *>(QStringLiteral("JournalMaxAmount"));
        auto *from = dialog.findChild<QDateEdit *>(QStringLiteral("JournalFrom"));
        auto *to = dialog.findChild<QDateEdit *>(QStringLiteral("JournalTo"));
        for (int i = 0; i < 21; ++i) {
            // Alternately a payee, an amount range, a date range and everything at once.
            payee->setText(i % 4 == 0 || i % 4 == 3 ? QStringLiteral("收款人%1有").arg(i * 13 % 997)
                                                    : QString());
            minAmount->setText(i % 4 == 1 || i % 4 == 3 ? QStringLiteral("1000") : QString());
            maxAmount->setText(i % 4 == 1 || i % 4 == 3 ? QStringLiteral("%1.50").arg(2000 + i * 100)
                                                        : QString());
            const bool dates = i % 4 == 2 || i % 4 == 3;
            {
                const QSignalBlocker blockFrom(from);
                const QSignalBlocker blockTo(to);
                from->setDate(dates ? QDate(2022, 3, 1) : from->minimumDate());
                to->setDate(dates ? QDate(2022, 6, 30) : to->minimumDate());
            }
            const bench::DialogTimes times = bench::TimeFilter(dialog);
            filtering.append(times.rowsNs);
            filteringFooter.append(times.footerNs);
        }
    }

    QList<qint64> summing;
    for (int i = 0; i < 21; ++i) {
        JournalFilter filter;
        if (i % 2)
            filter.minFen = 100000;
        if (i % 3 == 0) {
            filter.from = QDate(2022, 3, 1);
            filter.to = QDate(2023, 6, 30);
        }
        QElapsedTimer timer;
        timer.start();
        const JournalTotals totals = journal.totals(filter);
        summing.append(timer.nsecsElapsed());
        if (totals.count == 0) {
            std::fprintf(stderr, "no totals\n");
            return 1;
        }
    }

    // The whole journal exported once; how far its peak memory rises over what was in use.
    resetPeak();
    const long peakBefore = memoryKib("VmRSS:");
    QElapsedTimer exportTimer;
    exportTimer.start();
    QString exportError;
    if (!journal.exportCsv({}, dir.filePath(QStringLiteral("export.csv")), &exportError)) {
        std::fprintf(stderr, "%s\n", qPrintable(exportError));
        return 1;
    }
    const double exportSeconds = exportTimer.nsecsElapsed() / 1e9;
    const long peakGrowth = memoryKib("VmHWM:") - peakBefore;

    QList<qint64> writing;
    for (int i = 0; i < 101; ++i) {
        JournalRecord r = bench::SampleJournalRecord(RecordCount + i);
        QString error;
        QElapsedTimer timer;
        timer.start();
        if (!journal.append(r, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        writing.append(timer.nsecsElapsed());
    }

    std::printf("journal of %d records: open the dialog to its first rows on the screen median %.3f ms "
                "(its footer's totals, counted after the rows show, %.3f ms), apply a filter to its rows "
                "median %.3f ms (totals %.3f ms), totals alone median %.3f ms, write one record median "
                "%.3f ms, export %.0f rows/s (its peak memory %ld KiB over the memory in use before it)\n",
                RecordCount, opening->rowsMs, opening->footerMs, bench::MedianMs(filtering),
                bench::MedianMs(filteringFooter), bench::MedianMs(summing), bench::MedianMs(writing),
                RecordCount / exportSeconds, peakGrowth);
    return 0;
}
