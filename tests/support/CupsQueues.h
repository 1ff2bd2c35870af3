#pragma once

#include "printing/ChequePaper.h"
#include "printing/qt/QtPrintSurface.h"
#include "support/PdfWords.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

namespace vozaroz::test {

// The PDF files in a cups-pdf output folder, by name.
inline QStringList PdfFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// The jobs still waiting in a queue as `lpstat -o` lists them; empty once the queue is idle.
inline QString QueuedJobs(const QString &queue)
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue});
    if (!lpstat.waitForFinished(30000))
        return QStringLiteral("lpstat did not answer");
    return QString::fromLocal8Bit(lpstat.readAllStandardOutput()).trimmed();
}

// Every job the queue has had, the finished ones included; -1 when lpstat does not answer.
inline int JobsEver(const QString &queue)
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"),
                 {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), queue});
    if (!lpstat.waitForFinished(30000))
        return -1;
    return static_cast<int>(
        QString::fromLocal8Bit(lpstat.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size());
}

// The texts of a printed page checked against where the engine puts them, within 0.5 mm, from
// the top-left of the queue's printable area; empty when every text is in place.
inline QString MisplacedOnQueue(const QString &queue, const QString &pdf, const QList<PlacedText> &expected)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(queue);
    if (info.isNull())
        return QStringLiteral("no printer ") + queue;
    QPrinter device(info, QPrinter::HighResolution);
    device.setPageSize(ChequePaper(info.supportedPageSizes(), info.defaultPageSize()));
    QPageLayout layout = device.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QPointF origin(layout.minimumMargins().left(), layout.minimumMargins().top());

    QString error;
    const QList<PdfWord> words = ReadPdfWords(pdf, &error);
    if (words.isEmpty())
        return error;
    PlacementCheck check{0.5, origin, {}};
    check.lineBoxHeight = [&device](double points) {
        QFont font(SongTypefaceFamily());
        font.setPointSizeF(points);
        return QFontMetricsF(font, &device).height() / device.resolution() * 25.4;
    };
    return MisplacedTexts(words, expected, check);
}

// The two cups-pdf queues that tests/cups/with-pdf-queues.sh sets up (the first one the system
// default) and the folders their files land in.
struct CupsQueues
{
    QString queueA;
    QString queueB;
    QString outA;
    QString outB;
    QString queueChinese; // a queue named in Chinese (财务室激光打印机-<pid>)
    QString outChinese;

    static CupsQueues FromEnvironment()
    {
        return {qEnvironmentVariable("VOZAROZ_CUPS_QUEUE_A"),  qEnvironmentVariable("VOZAROZ_CUPS_QUEUE_B"),
                qEnvironmentVariable("VOZAROZ_CUPS_OUT_A"),    qEnvironmentVariable("VOZAROZ_CUPS_OUT_B"),
                qEnvironmentVariable("VOZAROZ_CUPS_QUEUE_CN"), qEnvironmentVariable("VOZAROZ_CUPS_OUT_CN")};
    }
    bool isSet() const { return !queueA.isEmpty() && !queueB.isEmpty(); }

    // The spooler writes the file under the job's name, first with 0 bytes, and it is complete
    // once the job has left the queue: waits for a new file that is not empty, whose size stays
    // the same for a moment, while no job of the folder's queue is left. Empty after 90 s.
    QString waitForNewPdf(const QString &folder, const QStringList &before) const
    {
        const QString queue = folder == outA ? queueA : folder == outB ? queueB : queueChinese;
        QDeadlineTimer deadline(90 * 1000);
        qint64 lastSize = -1;
        while (!deadline.hasExpired()) {
            QString candidate;
            for (const QString &name : PdfFiles(folder)) {
                if (!before.contains(name))
                    candidate = QDir(folder).filePath(name);
            }
            if (!candidate.isEmpty()) {
                const qint64 size = QFileInfo(candidate).size();
                if (size > 0 && size == lastSize && QueuedJobs(queue).isEmpty())
                    return candidate;
                lastSize = size;
            }
            QTest::qWait(300);
        }
        return {};
    }
};

} // namespace vozaroz::test
