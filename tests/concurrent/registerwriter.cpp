// One program printing into a journal shared with others, as the print path does: for each of N
// cheques it asks whether the record can be written, then writes it with the payee "PREFIX-i"
// and the job id i.
//   registerwriter URL FOLDER PREFIX N   the journal on the server at URL, or with URL "-" the
//                                        journal of the program folder FOLDER; exit 0 when all N
//                                        were written, 3 with the reason when one could not be
#include "journal/JournalStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>

using namespace vozaroz;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: registerwriter URL|- FOLDER PREFIX N\n");
        return 2;
    }
    const std::unique_ptr<JournalStore> journal =
        MakeJournalStore(args[2], args[1] == QLatin1String("-") ? QString() : args[1]);
    const int count = args[4].toInt();
    for (int i = 1; i <= count; ++i) {
        QString error;
        if (!journal->canRecord(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 3;
        }
        JournalRecord r;
        r.setPrintedAt(QDateTime::currentDateTime());
        r.payee = QStringLiteral("%1-%2").arg(args[3]).arg(i);
        r.amount = QStringLiteral("1.00");
        r.amountFen = 100;
        r.jobId = i;
        if (!journal->append(r, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 3;
        }
    }
    return 0;
}
