#include "printing/PrintEngine.h"
#include "printing/PrinterChoice.h"
#include "printing/QtPrintSurface.h"
#include "printing/QtPrinterService.h"
#include "support/PdfWords.h"
#include "support/SampleCheque.h"
#include "support/ScriptedPrompter.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QtTest>

using namespace vozaroz;
using namespace vozaroz::test;

// The real print path: QtPrinterService, a CUPS scheduler and two cups-pdf queues that
// tests/cups/with-pdf-queues.sh sets up (the first one the system default).
class TestPrintCups final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printersOfTheSystem();
    void printersWithoutTheSpoolerClient();
    void printsOnDefaultThenOnChosenPrinter();
    void refusedJobIsReported();
    void goneIndexIsRefused();

private:
    QString waitForNewPdf(const QString &folder, const QStringList &before);
    void checkPrintedCheque(const QString &queue, const QString &pdf);
    static QStringList pdfFiles(const QString &folder);
    static QString queuedJobs(const QString &queue);

    QString m_queueA, m_queueB, m_outA, m_outB;
};

void TestPrintCups::initTestCase()
{
    m_queueA = qEnvironmentVariable("VOZAROZ_CUPS_QUEUE_A");
    m_queueB = qEnvironmentVariable("VOZAROZ_CUPS_QUEUE_B");
    m_outA = qEnvironmentVariable("VOZAROZ_CUPS_OUT_A");
    m_outB = qEnvironmentVariable("VOZAROZ_CUPS_OUT_B");
    if (m_queueA.isEmpty() || m_queueB.isEmpty())
        QSKIP("run through tests/cups/with-pdf-queues.sh, which sets up the CUPS queues");
}

QStringList TestPrintCups::pdfFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// The spooler writes the file under the job's name, first with 0 bytes, and it is complete once
// the job has left the queue: wait for a new file that is not empty, whose size stays the same
// for a moment, while no job of the queue is left.
QString TestPrintCups::waitForNewPdf(const QString &folder, const QStringList &before)
{
    const QString queue = folder == m_outA ? m_queueA : m_queueB;
    QDeadlineTimer deadline(90 * 1000);
    qint64 lastSize = -1;
    while (!deadline.hasExpired()) {
        QString candidate;
        for (const QString &name : pdfFiles(folder)) {
            if (!before.contains(name))
                candidate = QDir(folder).filePath(name);
        }
        if (!candidate.isEmpty()) {
            const qint64 size = QFileInfo(candidate).size();
            if (size > 0 && size == lastSize && queuedJobs(queue).isEmpty())
                return candidate;
            lastSize = size;
        }
        QTest::qWait(300);
    }
    return {};
}

QString TestPrintCups::queuedJobs(const QString &queue)
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue});
    if (!lpstat.waitForFinished(30000))
        return QStringLiteral("lpstat did not answer");
    return QString::fromLocal8Bit(lpstat.readAllStandardOutput()).trimmed();
}

void TestPrintCups::checkPrintedCheque(const QString &queue, const QString &pdf)
{
    // The page is the queue's own paper, and the origin the top-left of its printable area.
    const QPrinterInfo info = QPrinterInfo::printerInfo(queue);
    QVERIFY(!info.isNull());
    const QSizeF paper = info.defaultPageSize().size(QPageSize::Millimeter);
    const QSizeF page = PdfPageSize(pdf);
    QVERIFY2(qAbs(page.width() - paper.width()) < 1 && qAbs(page.height() - paper.height()) < 1,
             qPrintable(QStringLiteral("page %1 x %2 mm").arg(page.width()).arg(page.height())));
    QPrinter device(info, QPrinter::HighResolution);
    device.setPageSize(info.defaultPageSize());
    QPageLayout layout = device.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QPointF origin(layout.minimumMargins().left(), layout.minimumMargins().top());

    QString error;
    const QList<PdfWord> words = ReadPdfWords(pdf, &error);
    QVERIFY2(!words.isEmpty(), qPrintable(error));
    PlacementCheck check{0.5, origin, {}};
    check.lineBoxHeight = [&device](double points) {
        QFont font(SongTypefaceFamily());
        font.setPointSizeF(points);
        return QFontMetricsF(font, &device).height() / device.resolution() * 25.4;
    };
    const QString problems = MisplacedTexts(words, samplePlacement(), check);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestPrintCups::printersOfTheSystem()
{
    QtPrinterService printers;
    const QStringList names = printers.printerNames();
    QVERIFY(names.contains(m_queueA));
    QVERIFY(names.contains(m_queueB));
    QCOMPARE(printers.defaultPrinterName(), std::optional<QString>(m_queueA));
    QCOMPARE(printers.currentPrinterName(), m_queueA);
    // The service asks the spooler's client; the answer is the one Qt's own listing gives.
    QCOMPARE(names, QPrinterInfo::availablePrinterNames());
    QCOMPARE(printers.defaultPrinterName().value_or(QString()), QPrinterInfo::defaultPrinterName());
}

void TestPrintCups::printersWithoutTheSpoolerClient()
{
    // Where `lpstat` cannot be run, the service asks Qt's listing itself.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    QtPrinterService printers;
    const QStringList names = printers.printerNames();
    const std::optional<QString> defaultName = printers.defaultPrinterName();
    qputenv("PATH", path);
    QVERIFY(names.contains(m_queueA));
    QVERIFY(names.contains(m_queueB));
    QCOMPARE(defaultName, std::optional<QString>(m_queueA));
}

void TestPrintCups::printsOnDefaultThenOnChosenPrinter()
{
    QtPrinterService printers;
    ScriptedPrompter prompter;
    const ChequeSnapshot cheque = sampleCheque();

    // "默认机打印↓": the default queue.
    QStringList beforeA = pdfFiles(m_outA);
    const QStringList beforeB = pdfFiles(m_outB);
    QCOMPARE(PrintCheque(cheque, printers, prompter), PrintOutcome::Printed);
    const QString first = waitForNewPdf(m_outA, beforeA);
    QVERIFY2(!first.isEmpty(), "no output from the default queue");
    checkPrintedCheque(m_queueA, first);
    QCOMPARE(pdfFiles(m_outB), beforeB);

    // "选择机打印": choose the second queue, keep the answer 1.
    beforeA = pdfFiles(m_outA);
    const int index = static_cast<int>(printers.printerNames().indexOf(m_queueB));
    PrintOutcome outcome = PrintOutcome::PrinterFailed;
    QCOMPARE(ConfirmPrinterAndPrint(printers, prompter, index, m_queueB,
                                    [&] { outcome = PrintCheque(cheque, printers, prompter); }),
             PrinterChoice::Confirmed);
    QCOMPARE(outcome, PrintOutcome::Printed);
    const QString second = waitForNewPdf(m_outB, beforeB);
    QVERIFY2(!second.isEmpty(), "no output from the chosen queue");
    checkPrintedCheque(m_queueB, second);
    QVERIFY(prompter.messages.isEmpty());

    // The choice stays: the next plain print goes to the second queue too.
    const QStringList afterSecond = pdfFiles(m_outB);
    QCOMPARE(PrintCheque(cheque, printers, prompter), PrintOutcome::Printed);
    QVERIFY(!waitForNewPdf(m_outB, afterSecond).isEmpty());
    QCOMPARE(pdfFiles(m_outA), beforeA);
}

void TestPrintCups::refusedJobIsReported()
{
    QVERIFY(QProcess::execute(QStringLiteral("cupsreject"), {m_queueB}) == 0);
    QtPrinterService printers;
    QVERIFY(printers.makeCurrent(static_cast<int>(printers.printerNames().indexOf(m_queueB)), nullptr));
    ScriptedPrompter prompter;
    const PrintOutcome outcome = PrintCheque(sampleCheque(), printers, prompter);
    QProcess::execute(QStringLiteral("cupsaccept"), {m_queueB});
    QCOMPARE(outcome, PrintOutcome::PrinterFailed);
    QCOMPARE(prompter.messages.size(), 1);
    QVERIFY2(prompter.messages[0].text.contains(m_queueB), qPrintable(prompter.messages[0].text));
}

void TestPrintCups::goneIndexIsRefused()
{
    QtPrinterService printers;
    QString error;
    QVERIFY(!printers.makeCurrent(static_cast<int>(printers.printerNames().size()), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(printers.currentPrinterName(), m_queueA);
}

QTEST_MAIN(TestPrintCups)
#include "tst_print_cups.moc"
