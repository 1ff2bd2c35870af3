// Writes journal records in a loop, as fast as it can, until it is killed. Record n carries n in
// every field that can hold it: payee "收款人n", amount n fen, purpose and additional information
// "n", job id n, so that a half-written record would show as a row whose fields disagree.
#include "journal/ChequeJournal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>

int main(int argc, char *argv[])
{
    using namespace vozaroz;
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: journalstorm FOLDER\n");
        return 2;
    }
    ChequeJournal journal(JournalFilePath(QString::fromLocal8Bit(argv[1])));
    QString error;
    if (!journal.open(&error)) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(error));
        return 1;
    }
    for (qint64 n = journal.totals().count + 1;; ++n) {
        JournalRecord r;
        r.setPrintedAt(QDateTime::currentDateTime());
        const QString text = QString::number(n);
        r.payee = QStringLiteral("收款人") + text;
        r.amount = FenToText(n);
        r.amountFen = n;
        r.purpose = r.additionalInfo = text;
        r.jobId = static_cast<int>(n);
        if (!journal.append(r, &error)) {
            std::fprintf(stderr, "append failed: %s\n", qPrintable(error));
            return 1;
        }
    }
}
