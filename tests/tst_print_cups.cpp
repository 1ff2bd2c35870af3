#include "printing/ChequePaper.h"
#include "printing/PrintEngine.h"
#include "printing/PrinterChoice.h"
#include "printing/QtPrintSurface.h"
#include "printing/QtPrinterService.h"
#include "support/CupsQueues.h"
#include "support/PdfWords.h"
#include "support/SampleCheque.h"
#include "support/ScriptedPrompter.h"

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
    void a3WhenTheQueueOffersIt();
    void refusedJobIsReported();
    void goneIndexIsRefused();

private:
    void checkPrintedCheque(const QString &queue, const QString &pdf);

    CupsQueues m_cups;
};

void TestPrintCups::initTestCase()
{
    m_cups = CupsQueues::FromEnvironment();
    if (!m_cups.isSet())
        QSKIP("run through tests/cups/with-pdf-queues.sh, which sets up the CUPS queues");
}

void TestPrintCups::checkPrintedCheque(const QString &queue, const QString &pdf)
{
    // The page is the job's paper, and the origin the top-left of its printable area.
    const QPrinterInfo info = QPrinterInfo::printerInfo(queue);
    QVERIFY(!info.isNull());
    const QSizeF paper = ChequePaper(info.supportedPageSizes(), info.defaultPageSize()).size(QPageSize::Millimeter);
    const QSizeF page = PdfPageSize(pdf);
    QVERIFY2(qAbs(page.width() - paper.width()) < 1 && qAbs(page.height() - paper.height()) < 1,
             qPrintable(QStringLiteral("page %1 x %2 mm").arg(page.width()).arg(page.height())));
    const QString problems = MisplacedOnQueue(queue, pdf, samplePlacement());
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestPrintCups::printersOfTheSystem()
{
    QtPrinterService printers;
    const QStringList names = printers.printerNames();
    QVERIFY(names.contains(m_cups.queueA));
    QVERIFY(names.contains(m_cups.queueB));
    QCOMPARE(printers.defaultPrinterName(), std::optional<QString>(m_cups.queueA));
    QCOMPARE(printers.currentPrinterName(), m_cups.queueA);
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
    QVERIFY(names.contains(m_cups.queueA));
    QVERIFY(names.contains(m_cups.queueB));
    QCOMPARE(defaultName, std::optional<QString>(m_cups.queueA));
}

void TestPrintCups::printsOnDefaultThenOnChosenPrinter()
{
    QtPrinterService printers;
    ScriptedPrompter prompter;
    const ChequeSnapshot cheque = sampleCheque();

    // "默认机打印↓": the default queue.
    QStringList beforeA = PdfFiles(m_cups.outA);
    const QStringList beforeB = PdfFiles(m_cups.outB);
    QCOMPARE(PrintCheque(cheque, printers, prompter), PrintOutcome::Printed);
    const QString first = m_cups.waitForNewPdf(m_cups.outA, beforeA);
    QVERIFY2(!first.isEmpty(), "no output from the default queue");
    checkPrintedCheque(m_cups.queueA, first);
    QCOMPARE(PdfFiles(m_cups.outB), beforeB);

    // "选择机打印": choose the second queue, keep the answer 1.
    beforeA = PdfFiles(m_cups.outA);
    const int index = static_cast<int>(printers.printerNames().indexOf(m_cups.queueB));
    PrintOutcome outcome = PrintOutcome::PrinterFailed;
    QCOMPARE(ConfirmPrinterAndPrint(printers, prompter, index, m_cups.queueB,
                                    [&] { outcome = PrintCheque(cheque, printers, prompter); }),
             PrinterChoice::Confirmed);
    QCOMPARE(outcome, PrintOutcome::Printed);
    const QString second = m_cups.waitForNewPdf(m_cups.outB, beforeB);
    QVERIFY2(!second.isEmpty(), "no output from the chosen queue");
    checkPrintedCheque(m_cups.queueB, second);
    QVERIFY(prompter.messages.isEmpty());

    // The choice stays: the next plain print goes to the second queue too.
    const QStringList afterSecond = PdfFiles(m_cups.outB);
    QCOMPARE(PrintCheque(cheque, printers, prompter), PrintOutcome::Printed);
    QVERIFY(!m_cups.waitForNewPdf(m_cups.outB, afterSecond).isEmpty());
    QCOMPARE(PdfFiles(m_cups.outA), beforeA);
}

void TestPrintCups::a3WhenTheQueueOffersIt()
{
    // A queue whose default paper is A4 but which offers A3 gets an A3 page: the logical page was
    // made for A3 portrait, and on A4 the right-hand fields would miss the paper.
    QCOMPARE(QProcess::execute(QStringLiteral("lpadmin"),
                               {QStringLiteral("-p"), m_cups.queueB, QStringLiteral("-o"), QStringLiteral("PageSize=A4")}),
             0);
    const auto restore = qScopeGuard([this] {
        QProcess::execute(QStringLiteral("lpadmin"),
                          {QStringLiteral("-p"), m_cups.queueB, QStringLiteral("-o"), QStringLiteral("PageSize=A3")});
    });
    QCOMPARE(QPrinterInfo::printerInfo(m_cups.queueB).defaultPageSize().id(), QPageSize::A4);
    QtPrinterService printers;
    QVERIFY(printers.makeCurrent(static_cast<int>(printers.printerNames().indexOf(m_cups.queueB)), nullptr));
    ScriptedPrompter prompter;
    const QStringList before = PdfFiles(m_cups.outB);
    QCOMPARE(PrintCheque(sampleCheque(), printers, prompter), PrintOutcome::Printed);
    const QString pdf = m_cups.waitForNewPdf(m_cups.outB, before);
    QVERIFY2(!pdf.isEmpty(), "no output");
    const QSizeF page = PdfPageSize(pdf);
    QVERIFY2(qAbs(page.width() - 297) < 1 && qAbs(page.height() - 420) < 1,
             qPrintable(QStringLiteral("page %1 x %2 mm").arg(page.width()).arg(page.height())));
    const QString problems = MisplacedOnQueue(m_cups.queueB, pdf, samplePlacement());
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestPrintCups::refusedJobIsReported()
{
    QVERIFY(QProcess::execute(QStringLiteral("cupsreject"), {m_cups.queueB}) == 0);
    QtPrinterService printers;
    QVERIFY(printers.makeCurrent(static_cast<int>(printers.printerNames().indexOf(m_cups.queueB)), nullptr));
    ScriptedPrompter prompter;
    const PrintOutcome outcome = PrintCheque(sampleCheque(), printers, prompter);
    QProcess::execute(QStringLiteral("cupsaccept"), {m_cups.queueB});
    QCOMPARE(outcome, PrintOutcome::PrinterFailed);
    QCOMPARE(prompter.messages.size(), 1);
    QVERIFY2(prompter.messages[0].text.contains(m_cups.queueB), qPrintable(prompter.messages[0].text));
}

void TestPrintCups::goneIndexIsRefused()
{
    QtPrinterService printers;
    QString error;
    QVERIFY(!printers.makeCurrent(static_cast<int>(printers.printerNames().size()), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(printers.currentPrinterName(), m_cups.queueA);
}

QTEST_MAIN(TestPrintCups)
#include "tst_print_cups.moc"
