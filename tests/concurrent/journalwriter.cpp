// A second program on the same journal, for the tests of several programs and users at once.
//   journalwriter append FOLDER PAYEE     as the print path does: asks whether a record can be
//                                          written, then writes one with that payee; exit 3 with
//                                          the reason on standard error when it cannot
//   journalwriter hold FOLDER SECONDS     opens the journal, prints "open", holds it SECONDS, then
//                                          writes a record with the payee "held"
//   journalwriter view FOLDER CSV         as a reader: opens the journal, prints what it holds
//                                          ("readonly=… records=… count=… sum=… payee=…
//                                          canRecord=…" and why it cannot record), exports it to CSV
//   journalwriter print FOLDER COUNT      as COUNT prints of the window do, one after the other: a
//                                          record 正在发送 with the next number of the account's
//                                          book (another if a program took that one meanwhile),
//                                          then 已打印; the payees "<pid>-<n>"
#include "journal/ChequeJournal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <cstdio>

using namespace vozaroz;

namespace {

int append(ChequeJournal &journal, const QString &payee)
{
    QString error;
    if (!journal.canRecord(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 3;
    }
    JournalRecord r;
    r.setPrintedAt(QDateTime::currentDateTime());
    r.payee = payee;
    r.amount = QStringLiteral("1.00");
    r.amountFen = 100;
    if (!journal.append(r, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}

// The account and book the print command uses.
const QString PrintAccount = QStringLiteral("0210-3");

int print(ChequeJournal &journal, int count)
{
    QString error;
    if (!journal.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const ChequeBook book{PrintAccount, 1, QStringLiteral("00000001"), QStringLiteral("00009999")};
    if (!journal.chequeBook(PrintAccount, 1) && !journal.setChequeBook(book, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    for (int n = 1; n <= count; ++n) {
        JournalRecord r;
        r.setPrintedAt(QDateTime::currentDateTime());
        r.payee = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(n);
        r.amount = QStringLiteral("1.00");
        r.amountFen = 100;
        r.payerAccount = PrintAccount;
        r.chequeType = 1;
        r.state = RecordState::Sending;
        bool written = false;
        for (int attempt = 0; attempt < 50 && !written; ++attempt) {
            if (!journal.canRecord(&error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 3;
            }
            r.chequeNumber = NextChequeNumber(book, journal.usedChequeNumbers(PrintAccount));
            written = journal.append(r, &error);
        }
        if (!written ||
            !journal.setState(r.id, RecordState::Printed, 1000 + n, QStringLiteral("已打印"), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    return 0;
}

int view(ChequeJournal &journal, const QString &csv)
{
    QString error;
    if (!journal.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const JournalTotals totals = journal.totals();
    JournalFilter ofYi;
    ofYi.payee = QStringLiteral("乙");
    QString why;
    const bool can = journal.canRecord(&why);
    std::printf("readonly=%d records=%d count=%lld sum=%lld payee=%d canRecord=%d %s\n",
                journal.isReadOnly() ? 1 : 0, static_cast<int>(journal.records().size()),
                static_cast<long long>(totals.count), static_cast<long long>(totals.sumFen),
                static_cast<int>(journal.records(ofYi).size()), can ? 1 : 0, qPrintable(why));
    if (!journal.exportCsv({}, csv, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || (args[1] != QLatin1String("append") && args[1] != QLatin1String("hold") &&
                             args[1] != QLatin1String("print") && args[1] != QLatin1String("view"))) {
        std::fprintf(stderr, "usage: journalwriter append FOLDER PAYEE | journalwriter hold FOLDER SECONDS | "
                             "journalwriter print FOLDER COUNT\n");
        return 2;
    }
    ChequeJournal journal(JournalFilePath(args[2]));
    if (args[1] == QLatin1String("view"))
        return view(journal, args[3]);
    if (args[1] == QLatin1String("print"))
        return print(journal, args[3].toInt());
    if (args[1] == QLatin1String("append"))
        return append(journal, args[3]);
    QString error;
    if (!journal.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("open\n");
    std::fflush(stdout);
    QThread::sleep(args[3].toInt());
    return append(journal, QStringLiteral("held"));
}
