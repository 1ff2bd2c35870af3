/*
 * Runs the cheque printing path against a real CUPS scheduler whose cups-pdf queues write each job
 * as a PDF. QtPrinterService lists and chooses the queues, and PrintCheque renders a sample cheque
 * and sends it. The tests then wait for the new PDF in a queue's output folder and check its page
 * size and where the text landed. Queue names and output folders come from
 * CupsQueues::FromEnvironment in initTestCase, and without them every test is skipped. Many tests
 * change system state (queue options, disabled or rejecting queues, environment variables, mounts)
 * and undo it through qScopeGuard or a destructor, so a failing check still restores it.
 */
#include "printing/ChequePaper.h"
#include "printing/JobWatch.h"
#include "printing/PrintEngine.h"
#include "printing/PrinterChoice.h"
#include "printing/qt/QtPrintSurface.h"
#include "printing/qt/QtPrinterService.h"
#include "support/CupsQueues.h"
#include "support/PdfWords.h"
#include "support/SampleCheque.h"
#include "support/ScriptedPrompter.h"

#include <QLibrary>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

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
    void printsOnTheChineseNamedQueue();
    void printersWithoutTheSpoolerClient();
    void printsOnDefaultThenOnChosenPrinter();
    void a3WhenTheQueueOffersIt();
    void outsideThePrintableAreaNothingIsSent();
    void fullTemporaryFolderSendsNothing();
    void missingTemporaryFolderPrintsFromTmp();
    void jobIsFollowed_data();
    void jobIsFollowed();
    void unreachableServiceIsToldAsSuch();
    void refusedJobIsReported();
    void goneIndexIsRefused();
    void documentOfPagesPrintsAsOneJob();

private:
    // Checks a PDF printed on queue: its page size against the paper ChequePaper picks for that
    // queue, and the text positions against samplePlacement.
    void checkPrintedCheque(const QString &queue, const QString &pdf);

    // Set once in initTestCase and read by every test; holds the queue names and the folder each
    // queue writes its PDFs to.
    CupsQueues m_cups;
};

// A skip in initTestCase skips every test of the class, so a run outside the setup script reports
// skips rather than failures.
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
    // ChequePaper chooses from the sizes the queue supports and its default size, the same choice
    // the print path makes. The check allows 1 mm either way on each side.
    const QSizeF paper =
        ChequePaper(info.supportedPageSizes(), info.defaultPageSize()).size(QPageSize::Millimeter);
    const QSizeF page = PdfPageSize(pdf);
    QVERIFY2(qAbs(page.width() - paper.width()) < 1 && qAbs(page.height() - paper.height()) < 1,
             qPrintable(QStringLiteral("page %1 x %2 mm").arg(page.width()).arg(page.height())));
    // An empty result means every expected text was found where samplePlacement puts it.
    const QString problems = MisplacedOnQueue(queue, pdf, samplePlacement());
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestPrintCups::printersOfTheSystem()
{
    QtPrinterService printers;
    const QStringList names = printers.printerNames();
    QVERIFY(names.contains(m_cups.queueA));
    QVERIFY(names.contains(m_cups.queueB));
    QVERIFY2(names.contains(m_cups.queueChinese), qPrintable(names.join(u',')));
    // Queue A is the system default, and a fresh service starts with it as the current printer.
    QCOMPARE(printers.defaultPrinterName(), std::optional<QString>(m_cups.queueA));
    QCOMPARE(printers.currentPrinterName(), m_cups.queueA);
    // The service asks the spooler's client; the answer holds the printers Qt's own listing gives,
    // in an order of its own (a Chinese name sorts differently in the two).
    QStringList sortedNames = names;
    QStringList qtNames = QPrinterInfo::availablePrinterNames();
    sortedNames.sort();
    qtNames.sort();
    QCOMPARE(sortedNames, qtNames);
    // value_or turns "no default" into an empty string, the form in which Qt reports it.
    QCOMPARE(printers.defaultPrinterName().value_or(QString()), QPrinterInfo::defaultPrinterName());
}

void TestPrintCups::printsOnTheChineseNamedQueue()
{
    QtPrinterService printers;
    // makeCurrent takes an index into printerNames, so the queue is first looked up by name;
    // nullptr means no error text is wanted.
    const int index = static_cast<int>(printers.printerNames().indexOf(m_cups.queueChinese));
    QVERIFY(index >= 0);
    QVERIFY(printers.makeCurrent(index, nullptr));
    QCOMPARE(printers.currentPrinterName(), m_cups.queueChinese);
    ScriptedPrompter prompter;
    // Listing the folder before printing lets waitForNewPdf tell this job's file from older ones.
    const QStringList before = PdfFiles(m_cups.outChinese);
    QCOMPARE(PrintCheque(sampleCheque(), printers, prompter), PrintOutcome::Printed);
    const QString pdf = m_cups.waitForNewPdf(m_cups.outChinese, before);
    QVERIFY2(!pdf.isEmpty(), "no output from the Chinese-named queue");
    checkPrintedCheque(m_cups.queueChinese, pdf);
    QVERIFY(prompter.messages.isEmpty());
}

void TestPrintCups::printersWithoutTheSpoolerClient()
{
    // Where `lpstat` cannot be run, the service asks Qt's listing itself.
    const QByteArray path = qgetenv("PATH");
    // With PATH pointing nowhere, lpstat cannot be found. PATH is restored before the checks,
    // because a failing QVERIFY returns at once and would leave it broken.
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
    // Queue B's folder is listed too, so that the check below can show the first print reached
    // only queue A.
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
    // The callback runs the print only once the choice is confirmed. It stores the print result in
    // outcome, so the choice and the print are checked separately.
    QCOMPARE(ConfirmPrinterAndPrint(printers, prompter, index, m_cups.queueB,
                                    [&] { outcome = PrintCheque(cheque, printers, prompter); }),
             PrinterChoice::Confirmed);
    QCOMPARE(outcome, PrintOutcome::Printed);
    // beforeB still holds the right list, since nothing has reached queue B until this print.
    const QString second = m_cups.waitForNewPdf(m_cups.outB, beforeB);
    QVERIFY2(!second.isEmpty(), "no output from the chosen queue");
    checkPrintedCheque(m_cups.queueB, second);
    QVERIFY(prompter.messages.isEmpty());

    // The choice stays: the next plain print goes to the second queue too.
    const QStringList afterSecond = PdfFiles(m_cups.outB);
    QCOMPARE(PrintCheque(cheque, printers, prompter), PrintOutcome::Printed);
    QVERIFY(!m_cups.waitForNewPdf(m_cups.outB, afterSecond).isEmpty());
    // Compared with the list taken before the chosen-printer print: neither later print went to
    // queue A.
    QCOMPARE(PdfFiles(m_cups.outA), beforeA);
}

void TestPrintCups::a3WhenTheQueueOffersIt()
{
    // A queue whose default paper is A4 but which offers A3 gets an A3 page: the logical page was
    // made for A3 portrait, and on A4 the right-hand fields would miss the paper.
    QCOMPARE(
        QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-p"), m_cups.queueB,
                                                      QStringLiteral("-o"), QStringLiteral("PageSize=A4")}),
        0);
    // Runs even when a check below fails, setting queue B's default paper back to A3.
    const auto restore = qScopeGuard([this] {
        QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-p"), m_cups.queueB,
                                                      QStringLiteral("-o"), QStringLiteral("PageSize=A3")});
    });
    // Confirms that the default really changed to A4 before printing, so that the A3 page below
    // comes from the queue offering A3 and not from its default.
    QCOMPARE(QPrinterInfo::printerInfo(m_cups.queueB).defaultPageSize().id(), QPageSize::A4);
    QtPrinterService printers;
    QVERIFY(printers.makeCurrent(static_cast<int>(printers.printerNames().indexOf(m_cups.queueB)), nullptr));
    ScriptedPrompter prompter;
    const QStringList before = PdfFiles(m_cups.outB);
    QCOMPARE(PrintCheque(sampleCheque(), printers, prompter), PrintOutcome::Printed);
    const QString pdf = m_cups.waitForNewPdf(m_cups.outB, before);
    QVERIFY2(!pdf.isEmpty(), "no output");
    const QSizeF page = PdfPageSize(pdf);
    // 297 × 420 mm is A3 portrait.
    QVERIFY2(qAbs(page.width() - 297) < 1 && qAbs(page.height() - 420) < 1,
             qPrintable(QStringLiteral("page %1 x %2 mm").arg(page.width()).arg(page.height())));
    const QString problems = MisplacedOnQueue(m_cups.queueB, pdf, samplePlacement());
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

namespace {

// A cups-pdf queue whose driver offers no A3 and leaves margins of 18 pt (6.35 mm) on A4, its
// default: a printable area of 197.3 × 284.3 mm. Removed with the object.
class A4OnlyQueue
{
public:
    // The process id in the name keeps queues of concurrent runs apart.
    A4OnlyQueue() : name(QStringLiteral("vozaroz-test-a4-%1").arg(QCoreApplication::applicationPid()))
    {
        // The cups-pdf PPD is copied with every line mentioning A3 dropped, A4's imageable area
        // set to 18 pt in from each edge of the 595 × 842 pt page, and every default set to A4.
        QFile source(QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"));
        // Each early return leaves ok false, which the test checks before using the queue.
        if (!m_dir.isValid() || !source.open(QIODevice::ReadOnly))
            return;
        QByteArrayList lines;
        for (QByteArray line : source.readAll().split('\n')) {
            if (line.contains("A3"))
                continue;
            if (line.startsWith("*ImageableArea A4/"))
                line = "*ImageableArea A4/A4: \"18 18 577 824\"";
            if (line.startsWith("*DefaultPageSize") || line.startsWith("*DefaultPageRegion") ||
                line.startsWith("*DefaultImageableArea") || line.startsWith("*DefaultPaperDimension"))
                line = line.left(line.indexOf(':') + 1) + " A4";
            lines << line;
        }
        const QString ppd = m_dir.filePath(QStringLiteral("a4only.ppd"));
        QFile out(ppd);
        if (!out.open(QIODevice::WriteOnly) || out.write(lines.join('\n')) < 0)
            return;
        out.close();
        QDir(m_dir.path()).mkdir(QStringLiteral("out"));
        outFolder = m_dir.filePath(QStringLiteral("out"));
        // The temporary folder becomes traversable by other users and the output folder writable
        // by them, so that a process running as another user can write the PDFs there.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther);
        QFile::setPermissions(outFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                             QFileDevice::WriteOther | QFileDevice::ExeOther);
        // The queue's own cups-pdf configuration file, naming the folder to write to; it is
        // removed again in the destructor.
        QFile conf(confPath());
        if (!conf.open(QIODevice::WriteOnly) ||
            conf.write("Out " + outFolder.toLocal8Bit() + "\nGrp lpadmin\n") < 0)
            return;
        conf.close();
        // -E enables the queue and lets it accept jobs; ok is true only when lpadmin exits with 0.
        ok = QProcess::execute(QStringLiteral("lpadmin"),
                               {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                QStringLiteral("cups-pdf:/") + name, QStringLiteral("-P"), ppd,
                                QStringLiteral("-o"),
                                QStringLiteral("pdftops-renderer-default=pdftocairo")}) == 0;
    }
    // Runs even after a partial construction: it cancels any jobs left, deletes the queue and
    // removes its configuration file.
    ~A4OnlyQueue()
    {
        QProcess::execute(QStringLiteral("cancel"), {QStringLiteral("-a"), name});
        QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
        QFile::remove(confPath());
    }
    A4OnlyQueue(const A4OnlyQueue &) = delete;
    A4OnlyQueue &operator=(const A4OnlyQueue &) = delete;

    QString name;
    QString outFolder;
    bool ok = false;

private:
    QString confPath() const { return QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(name); }
    QTemporaryDir m_dir;
};

} // namespace

void TestPrintCups::outsideThePrintableAreaNothingIsSent()
{
    // On A4 with 6.35 mm margins the printable area is 197.3 mm wide: the 元, 角 and 分 digits
    // of a grid reaching X 208 miss the paper, so nothing is sent and the user is told which
    // fields lie outside. The same queue prints a cheque that fits, at the printable area's corner.
    A4OnlyQueue queue;
    QVERIFY(queue.ok);
    QtPrinterService printers;
    QVERIFY(printers.makeCurrent(static_cast<int>(printers.printerNames().indexOf(queue.name)), nullptr));
    ScriptedPrompter prompter;
    // A job count unchanged after the print shows that nothing reached the spooler at all.
    const int jobsBefore = JobsEver(queue.name);
    QCOMPARE(PrintCheque(chequeReachingX208(), printers, prompter), PrintOutcome::PrinterFailed);
    QCOMPARE(JobsEver(queue.name), jobsBefore);
    QCOMPARE(prompter.messages.size(), 1);
    const QString message = prompter.messages[0].text;
    QVERIFY2(
        message.contains(QStringLiteral("打印机 %1 的可打印区域为 197.3 × 284.3 毫米；").arg(queue.name)),
        qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("元、角、分 三位超出右边 ")), qPrintable(message));
    QVERIFY2(!message.contains(QStringLiteral("付款行")) && !message.contains(QStringLiteral("收款人")),
             qPrintable(message));
    // The refused print leaves no print file behind in the temporary folder.
    QVERIFY(QDir(QDir::tempPath()).entryList({QStringLiteral("vozaroz-*.pdf")}).isEmpty());

    ChequeSnapshot fits = chequeReachingX208();
    // A grid start of 140 instead of 220 moves the digit grid 80 mm to the left, inside the
    // printable area.
    fits.cell(PrintField::AmountInFigures, 1) = QStringLiteral("140");
    prompter.messages.clear();
    QCOMPARE(PrintCheque(fits, printers, prompter), PrintOutcome::Printed);
    QVERIFY(prompter.messages.isEmpty());
    // The queue is new, so any PDF in its folder is this job's.
    const QString pdf = m_cups.waitForNewPdf(queue.outFolder, {});
    QVERIFY2(!pdf.isEmpty(), "no output");
    QList<PlacedText> placement = samplePlacement();
    // The expected positions are moved to match: texts at X 243 to 275 shift left by 80, and the
    // text at 212 is expected at 152.
    for (PlacedText &text : placement) {
        if (text.x >= 243 && text.x < 276)
            text.x -= 80; // the digit grid, from 220 + 2 to 140 + 2
        else if (text.x == 212)
            text.x = 152;
    }
    const QString problems = MisplacedOnQueue(queue.name, pdf, placement);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestPrintCups::fullTemporaryFolderSendsNothing()
{
    // A temporary folder with 8 KB free cuts the print file short: such a file is never handed to
    // the spooler (it would print a blank page or stop the queue), the user is told the folder and
    // the reason, and the file is gone.
    if (geteuid() != 0)
        QSKIP("needs root to mount a small tmpfs");
    // A fresh mount point, so that the tmpfs hides nothing else.
    QTemporaryDir mountPoint;
    QVERIFY(mountPoint.isValid());
    const QString folder = mountPoint.path();
    QCOMPARE(QProcess::execute(QStringLiteral("mount"),
                               {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                QStringLiteral("size=64k"), QStringLiteral("tmpfs"), folder}),
             0);
    const QByteArray previousTmp = qgetenv("TMPDIR");
    // Runs even when a check fails, putting TMPDIR back and unmounting the tmpfs.
    const auto restore = qScopeGuard([&] {
        qputenv("TMPDIR", previousTmp);
        QProcess::execute(QStringLiteral("umount"), {folder});
    });
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    // 64 KB of tmpfs minus a 56 KB filler leaves 8 KB free for the print file.
    filler.write(QByteArray(56 * 1024, 'x'));
    filler.close();
    // The print file is made under TMPDIR, so it now lands on the nearly full mount.
    qputenv("TMPDIR", QFile::encodeName(folder));

    QtPrinterService printers;
    ScriptedPrompter prompter;
    const int jobsBefore = JobsEver(m_cups.queueA);
    QCOMPARE(PrintCheque(sampleCheque(), printers, prompter), PrintOutcome::PrinterFailed);
    QCOMPARE(JobsEver(m_cups.queueA), jobsBefore);
    QCOMPARE(prompter.messages.size(), 1);
    const QString message = prompter.messages[0].text;
    QVERIFY2(message.startsWith(QStringLiteral("打印文件写入失败：临时文件夹空间不足")), qPrintable(message));
    QVERIFY2(message.contains(folder), qPrintable(message));
    // Only the filler is left, so the partly written print file was removed.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("filler")});
}

void TestPrintCups::missingTemporaryFolderPrintsFromTmp()
{
    // TMPDIR names no folder: the print file goes to /tmp, never into the working folder (here a
    // read-only one, so that a print file made there would fail the print).
    if (geteuid() != 0)
        QSKIP("needs root to mount a read-only tmpfs");
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QCOMPARE(QProcess::execute(QStringLiteral("mount"),
                               {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                QStringLiteral("ro,size=64k"), QStringLiteral("tmpfs"), work.path()}),
             0);
    const QByteArray previousTmp = qgetenv("TMPDIR");
    // The working folder is saved too, because the test moves into the read-only mount.
    const QString previousFolder = QDir::currentPath();
    const auto restore = qScopeGuard([&] {
        QDir::setCurrent(previousFolder);
        qputenv("TMPDIR", previousTmp);
        QProcess::execute(QStringLiteral("umount"), {work.path()});
    });
    // TMPDIR names a folder that does not exist, and the working folder is read-only.
    qputenv("TMPDIR", "/nonexistent/vozaroz-tmp");
    QVERIFY(QDir::setCurrent(work.path()));
    QCOMPARE(PrintFileFolder(), QStringLiteral("/tmp"));

    QtPrinterService printers;
    ScriptedPrompter prompter;
    // The spooler's client cannot fetch the queue's PPD without a temporary folder either, so the
    // queue's paper is taken as A4 here: a cheque that fits it.
    ChequeSnapshot fits = chequeReachingX208();
    fits.cell(PrintField::AmountInFigures, 1) = QStringLiteral("140");
    const int jobsBefore = JobsEver(m_cups.queueA);
    const PrintOutcome outcome = PrintCheque(fits, printers, prompter);
    // The messages are checked first, so that a failing print shows its message in the test
    // output.
    QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.messages.value(0).text));
    QCOMPARE(outcome, PrintOutcome::Printed);
    // Exactly one job more shows the cheque was sent once.
    QCOMPARE(JobsEver(m_cups.queueA), jobsBefore + 1);
}

void TestPrintCups::jobIsFollowed_data()
{
    QTest::addColumn<QString>("queue");  // "a", "b" (disabled while the job waits) or "unreachable"
    QTest::addColumn<QString>("status"); // what the status line says at the end (its start)
    QTest::addColumn<bool>("failed");

    QTest::newRow("completed") << "a"
                               << "已打印（作业 " << false;
    QTest::newRow("disabled queue waits") << "b"
                                          << "作业 " << false;
    QTest::newRow("backend cannot connect, job aborted") << "unreachable"
                                                         << "打印失败（作业 " << true;
}

void TestPrintCups::jobIsFollowed()
{
    QFETCH(QString, queue);
    QFETCH(QString, status);
    QFETCH(bool, failed);

    // The unreachable printer: a socket backend to a closed loopback port that gives up after 2 s,
    // and a queue that aborts the job when its backend fails.
    const QString unreachable =
        QStringLiteral("vozaroz-test-down-%1").arg(QCoreApplication::applicationPid());
    // Queue A for "a", queue B for "b"; replaced below for "unreachable".
    QString name = queue == QLatin1String("a") ? m_cups.queueA : m_cups.queueB;
    if (queue == QLatin1String("unreachable")) {
        name = unreachable;
        // Port 9 on the loopback address has nothing listening, contimeout=2 makes the backend
        // give up after 2 s, and abort-job ends the job when that happens.
        QCOMPARE(QProcess::execute(QStringLiteral("lpadmin"),
                                   {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                    QStringLiteral("socket://127.0.0.1:9/?contimeout=2"),
                                    QStringLiteral("-m"), QStringLiteral("lsb/usr/cups-pdf/CUPS-PDF_opt.ppd"),
                                    QStringLiteral("-o"), QStringLiteral("printer-error-policy=abort-job")}),
                 0);
    }
    // A disabled queue keeps the job waiting instead of printing it.
    if (queue == QLatin1String("b"))
        QCOMPARE(QProcess::execute(QStringLiteral("cupsdisable"), {name}), 0);
    // Cancels every job left on the queue, re-enables queue B and deletes the temporary
    // unreachable queue.
    const auto restore = qScopeGuard([&] {
        QProcess::execute(QStringLiteral("cancel"), {QStringLiteral("-a"), name});
        if (queue == QLatin1String("b"))
            QProcess::execute(QStringLiteral("cupsenable"), {name});
        if (name == unreachable)
            QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
    });

    QtPrinterService printers;
    QVERIFY(printers.makeCurrent(static_cast<int>(printers.printerNames().indexOf(name)), nullptr));
    ScriptedPrompter prompter;
    int job = 0;
    // The job number comes back through the last argument and must be a real one.
    QCOMPARE(PrintCheque(sampleCheque(), printers, prompter, &job), PrintOutcome::Printed);
    QVERIFY(job > 0);
    QList<JobReport> reports;
    // Each report the watch makes is kept, so the test can look at the latest.
    JobWatch watch(printers, name, job, [&reports](const JobReport &report) { reports.append(report); });
    // Queue B's job never finishes while the queue is disabled. The test waits only for a report
    // that says the job is waiting and the queue is disabled, then stops.
    if (queue == QLatin1String("b")) {
        QTRY_VERIFY_WITH_TIMEOUT(!reports.isEmpty(), 10000);
        QVERIFY2(reports.last().status.contains(QStringLiteral("等待打印")) &&
                     reports.last().status.contains(QStringLiteral("已停用")),
                 qPrintable(reports.last().status));
        QVERIFY(!reports.last().finished);
        return;
    }
    // Waits up to 60 s for a finished report, long enough for the 2 s backend timeout and the
    // abort.
    QTRY_VERIFY_WITH_TIMEOUT(!reports.isEmpty() && reports.last().finished, 60000);
    const JobReport &last = reports.last();
    // The status is the row's prefix followed by the job number, such as "已打印（作业 " then 42 for job
    // 42.
    QVERIFY2(last.status.startsWith(status + QString::number(job)), qPrintable(last.status));
    QCOMPARE(!last.failure.isEmpty(), failed);
    if (failed) {
        QVERIFY2(last.failure.startsWith(QStringLiteral("打印失败：打印机 %1").arg(name)),
                 qPrintable(last.failure));
        QVERIFY2(
            last.failure.contains(QStringLiteral("无法连接打印机或打印服务（The printer is not responding")),
            qPrintable(last.failure));
    }
}

void TestPrintCups::unreachableServiceIsToldAsSuch()
{
    // A print service that cannot be reached is not "no printer installed".
    const QByteArray previous = qgetenv("CUPS_SERVER");
    // Port 1 on the loopback address, where no print service answers.
    qputenv("CUPS_SERVER", "127.0.0.1:1");
    const auto restore = qScopeGuard([&] {
        if (previous.isNull())
            qunsetenv("CUPS_SERVER");
        else
            qputenv("CUPS_SERVER", previous);
        // The spooler's client library of this process reads the address anew.
        using SetServer = void (*)(const char *);
        // resolve returns null when no cups library of major version 2 can be loaded, and the
        // reset is then skipped.
        if (auto setServer =
                reinterpret_cast<SetServer>(QLibrary::resolve(QStringLiteral("cups"), 2, "cupsSetServer")))
            setServer(nullptr);
    });
    QtPrinterService printers;
    // With the service unreachable, the list of printers is empty.
    QVERIFY(printers.printerNames().isEmpty());
    ScriptedPrompter prompter;
    // The print still fails with one message naming CUPS and the address, rather than reporting
    // that no printer is installed.
    QCOMPARE(PrintCheque(sampleCheque(), printers, prompter), PrintOutcome::PrinterFailed);
    QCOMPARE(prompter.messages.size(), 1);
    QVERIFY2(prompter.messages[0].text.startsWith(QStringLiteral("无法连接打印服务 CUPS：")),
             qPrintable(prompter.messages[0].text));
    QVERIFY2(prompter.messages[0].text.contains(QStringLiteral("127.0.0.1")),
             qPrintable(prompter.messages[0].text));
}

void TestPrintCups::refusedJobIsReported()
{
    // The queue stays enabled but refuses new jobs.
    QVERIFY(QProcess::execute(QStringLiteral("cupsreject"), {m_cups.queueB}) == 0);
    QtPrinterService printers;
    QVERIFY(printers.makeCurrent(static_cast<int>(printers.printerNames().indexOf(m_cups.queueB)), nullptr));
    ScriptedPrompter prompter;
    const PrintOutcome outcome = PrintCheque(sampleCheque(), printers, prompter);
    // Acceptance is restored before any check, because a failing check would return early and
    // leave the queue refusing jobs.
    QProcess::execute(QStringLiteral("cupsaccept"), {m_cups.queueB});
    QCOMPARE(outcome, PrintOutcome::PrinterFailed);
    QCOMPARE(prompter.messages.size(), 1);
    QVERIFY2(prompter.messages[0].text.contains(m_cups.queueB), qPrintable(prompter.messages[0].text));
    QVERIFY2(prompter.messages[0].text.contains(QStringLiteral("打印机不接受新的打印作业（")),
             qPrintable(prompter.messages[0].text));
}

void TestPrintCups::goneIndexIsRefused()
{
    QtPrinterService printers;
    QString error;
    // An index equal to the number of printers is one past the last. It must be refused with an
    // error text, and the current printer must stay queue A.
    QVERIFY(!printers.makeCurrent(static_cast<int>(printers.printerNames().size()), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(printers.currentPrinterName(), m_cups.queueA);
}

// A document of the program's own pages (the register) goes to the current printer as one job on
// its own paper, A4 (the spooler turns the landscape pages onto the sheet as the printer takes it),
// every page of it.
void TestPrintCups::documentOfPagesPrintsAsOneJob()
{
    QtPrinterService printers;
    QCOMPARE(printers.currentPrinterName(), m_cups.queueA);
    // A title, an A4 landscape layout with 12 mm margins, and a painter callback that draws two
    // pages and returns true.
    const PagedDocument document{QStringLiteral("支票登记簿"),
                                 QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                             QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter),
                                 [](QPagedPaintDevice &device) {
                                     QPainter painter(&device);
                                     painter.setFont(QFont(SongTypefaceFamily(), 14));
                                     painter.drawText(QPointF(100, 200), QStringLiteral("支票登记簿 第一页"));
                                     // Starts the second page of the same device, so both pages
                                     // belong to one document.
                                     device.newPage();
                                     painter.drawText(QPointF(100, 200), QStringLiteral("支票登记簿 第二页"));
                                     return true;
                                 }};
    const QStringList before = PdfFiles(m_cups.outA);
    QString error;
    int job = 0;
    QVERIFY2(printers.printDocument(document, &error, &job), qPrintable(error));
    QVERIFY(job > 0);
    const QString pdf = m_cups.waitForNewPdf(m_cups.outA, before);
    QVERIFY2(!pdf.isEmpty(), "no output from the queue");
    const QSizeF page = PdfPageSize(pdf);
    // Either orientation is accepted, within 2 mm, since the spooler may turn the landscape pages.
    QVERIFY2(qAbs(std::max(page.width(), page.height()) - 297) < 2 &&
                 qAbs(std::min(page.width(), page.height()) - 210) < 2,
             qPrintable(QStringLiteral("%1 x %2 mm").arg(page.width()).arg(page.height())));
    QStringList words;
    for (const PdfWord &word : ReadPdfWords(pdf, &error))
        words << word.text;
    // Both page texts in the one PDF show that the two pages went out as a single job.
    QVERIFY2(words.contains(QStringLiteral("第一页")) && words.contains(QStringLiteral("第二页")),
             qPrintable(words.join(u' ')));
}

QTEST_MAIN(TestPrintCups)
#include "tst_print_cups.moc"
