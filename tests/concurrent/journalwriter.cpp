// A second program on the same journal, for the tests of several programs and users at once.
//   journalwriter append FOLDER PAYEE     as the print path does: asks whether a record can be
//                                          written, then writes one with that payee; exit 3 with
//                                          the reason on standard error when it cannot
//   journalwriter hold FOLDER SECONDS     opens the journal, prints "open", holds it SECONDS, then
//                                          writes a record with the payee "held"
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || (args[1] != QLatin1String("append") && args[1] != QLatin1String("hold"))) {
        std::fprintf(stderr,
                     "usage: journalwriter append FOLDER PAYEE | journalwriter hold FOLDER SECONDS\n");
        return 2;
    }
    ChequeJournal journal(JournalFilePath(args[2]));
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
