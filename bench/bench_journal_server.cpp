// Median times of the journal on a PostgreSQL server, over its Unix socket: writing one record,
// and the journal dialog's first rows on the screen and its footer's totals with 1,000,000 records
// (DialogTiming.h). Starts a private server for itself
// (tests/postgres/pg-server.sh, as root) and stops it afterwards; says so and exits 0 where it
// cannot start one.
#include "journal/PgJournal.h"
#include "window/JournalDialog.h"

#include "DialogTiming.h"
#include "FullSettings.h"
#include "SampleJournalRecord.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace vozaroz;

namespace {

// The table size every dialog and totals timing runs at: the 201 appended records plus RecordCount
// - 201 server-side copies, and each totals call must count exactly this many.
constexpr int RecordCount = 1000000;

// Gives the text after "key=" on the first line that begins with it, or an empty string when no
// line does: with "PG_PORT=5433" and key PG_PORT it gives "5433", and a missing PG_PORT becomes
// port 0 through toInt.
QString stateValue(const QByteArray &state, const QByteArray &key)
{
    for (const QByteArray &line : state.split('\n')) {
        if (line.startsWith(key + '='))
            return QString::fromLocal8Bit(line.mid(key.size() + 1));
    }
    return {};
}

// Runs SQL on the database through a connection of its own.
bool runSql(const QString &socket, int port, const QString &database, const QStringList &statements)
{
    // The connection lives in its own block so that every handle to "bench-admin" is gone before
    // removeDatabase drops the name; the journal keeps its own connection apart from this one.
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-admin"));
        db.setHostName(socket);
        db.setPort(port);
        db.setUserName(QStringLiteral("vozaroz"));
        db.setDatabaseName(database);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString &sql : statements) {
            // A failed open leaves ok false, so no statement runs; the first failing statement
            // prints its error and skips the rest.
            if (ok && !q.exec(sql)) {
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
                ok = false;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-admin"));
    return ok;
}

int measure(const QString &socket, int port)
{
    const QString database = QStringLiteral("bench");
    // CREATE DATABASE needs a connection to a database that already exists, hence "postgres" and
    // not the new one.
    if (!runSql(socket, port, QStringLiteral("postgres"), {QStringLiteral("CREATE DATABASE bench")}))
        return 1;
    // The host part is empty and the socket folder goes in the host parameter, so the journal
    // connects over the Unix socket on the given port.
    const QString url = QStringLiteral("postgresql://vozaroz@:%1/%2?host=%3").arg(port).arg(database, socket);
    QTemporaryDir folder;
    PgJournal journal(url, folder.path());
    QString error;
    if (!journal.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    QList<qint64> writing;
    // Each timer covers only append, not building the sample record; any failure ends the
    // benchmark with status 1.
    for (int i = 0; i < 201; ++i) {
        JournalRecord r = bench::SampleJournalRecord(i);
        QElapsedTimer timer;
        timer.start();
        if (!journal.append(r, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        writing.append(timer.nsecsElapsed());
    }

    // Up to RecordCount records, copies of the first with their own payee, amount, print day (up to
    // 50 a day) and uuid, written by the server in one statement.
    QElapsedTimer filling;
    filling.start();
    // The insert copies row id 1 once for each g: g / 50 moves the print day on by one every 50
    // rows (g = 120 lands two days after the first), the payee cycles through 997 names, and
    // amount_fen is 100 + (g * 37) % 10000000, so g = 3 gives 211. VACUUM ANALYZE refreshes the
    // table's statistics before any read is timed.
    if (!runSql(
            socket, port, database,
            {QStringLiteral(
                 "INSERT INTO cheques (printed_local, printed_utc, bank_index, bank_name, cheque_type,"
                 " cheque_type_name, issue_year, issue_month, issue_day, issue_date_capital, payee, amount,"
                 " amount_fen, capital_amount, purpose, additional_info, printer_name, job_id, offset_right,"
                 " offset_down, program_version, uuid)"
                 " SELECT to_char(date '2021-01-01' + (g / 50), 'YYYY-MM-DD') || ' 09:30:00', printed_utc,"
                 " bank_index, bank_name, cheque_type, cheque_type_name, issue_year, issue_month, issue_day,"
                 " issue_date_capital, '北京收款人' || (g % 997) || '有限公司', amount, 100 + g * 37 % "
                 "10000000,"
                 " capital_amount, purpose, additional_info, printer_name, g, offset_right, offset_down,"
                 " program_version, gen_random_uuid()::text"
                 " FROM cheques, generate_series(1, %1) AS g WHERE id = 1")
                 .arg(RecordCount - 201),
             QStringLiteral("VACUUM ANALYZE cheques")})) {
        return 1;
    }
    std::printf("bench_journal_server: filled %d records in %.1f s\n", RecordCount,
                filling.elapsed() / 1000.0);

    bench::SilentPrompter prompter;
    const std::optional<bench::DialogMedians> opening =
        bench::MedianDialogOpening(journal, prompter, folder.path());
    if (!opening) {
        std::fprintf(stderr, "the dialog shows no records\n");
        return 1;
    }
    QList<qint64> firstPage;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer timer;
        timer.start();
        // Each of the 21 runs must return a full page of 256 rows, or the run ends with status 1.
        const QList<JournalRecord> rows = journal.page({}, 0, 256);
        firstPage.append(timer.nsecsElapsed());
        if (rows.size() != 256)
            return 1;
    }
    QList<qint64> totalling;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer timer;
        timer.start();
        // The count check sits inside the timed span; totals that miss any of the million rows end
        // the run.
        if (journal.totals().count != RecordCount)
            return 1;
        totalling.append(timer.nsecsElapsed());
    }
    std::printf(
        "bench_journal_server: one record written over the Unix socket: median %.2f ms (201 records)\n",
        bench::MedianMs(writing));
    std::printf("bench_journal_server: %d records, the dialog open with its first rows on the screen: median "
                "%.1f ms (its footer's totals, counted after the rows show: %.1f ms); the first 256 rows "
                "alone: median %.1f ms; the footer's totals alone: median %.1f ms\n",
                RecordCount, opening->rowsMs, opening->footerMs, bench::MedianMs(firstPage),
                bench::MedianMs(totalling));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir stateFolder;
    const QString state = stateFolder.filePath(QStringLiteral("state"));
    qputenv("VOZAROZ_PG_DURABLE", "1"); // every commit waits for the disk, as on a real server
    // A failing start script gives status 1. A start that leaves no state file means no private
    // server here, which is reported and gives 0.
    if (QProcess::execute(QStringLiteral("bash"),
                          {QStringLiteral(PG_SERVER_SCRIPT), QStringLiteral("start"), state}) != 0)
        return 1;
    QFile file(state);
    if (!file.open(QIODevice::ReadOnly)) {
        std::printf("bench_journal_server: no private PostgreSQL server here (needs root and postgresql)\n");
        return 0;
    }
    const QByteArray content = file.readAll();
    // The stop script runs whatever measure returns. The journal and its folder are destroyed
    // inside measure before the server is stopped.
    const int status = measure(stateValue(content, "PG_SOCKET"), stateValue(content, "PG_PORT").toInt());
    QProcess::execute(QStringLiteral("bash"),
                      {QStringLiteral(PG_SERVER_SCRIPT), QStringLiteral("stop"), state});
    return status;
}
