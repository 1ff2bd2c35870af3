// The print path through real printer drivers: PostScript PPDs of an installed driver package on
// queues whose socket backend sends the job to a loopback listener that this test holds, one
// listener for every queue. The captured PostScript is read for its page size and rendered with
// Ghostscript at 600 dpi; every field must lie where the same cheque lies when drawn straight at
// the printable area's corner, within 0.1 mm. A dot-matrix driver prints on a custom paper.
// Runs through tests/cups/with-pdf-queues.sh, whose scheduler it shares.

#include "printing/ChequePaper.h"
#include "printing/PrintEngine.h"
#include "printing/qt/QtPrintSurface.h"
#include "printing/qt/QtPrinterService.h"
#include "support/CupsQueues.h"
#include "support/SampleCheque.h"
#include "support/ScriptedPrompter.h"

#include <QImage>
#include <QImageReader>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

using namespace vozaroz;
using namespace vozaroz::test;

namespace {

// PostScript printers of the openprinting-ppds package: A4, Letter and Legal only (printable
// area on A4 from 12 × 12.24 pt), and the same maker's model that also takes A3.
const QString A4OnlyDriver = QStringLiteral("openprinting-ppds:0/ppd/openprinting/Brother/BR2600CN_GPL.ppd");
const QString A3Driver = QStringLiteral("openprinting-ppds:0/ppd/openprinting/Brother/BR3450CN_GPL.ppd");
// A 24-pin dot-matrix printer: foomatic-rip with Ghostscript's ESC/P driver, any paper size.
const QString DotMatrixDriver =
    QStringLiteral("foomatic-db-compressed-ppds:0/ppd/foomatic-ppd/Epson-LQ-850-lq850.ppd");

constexpr double Dpi = 600;
constexpr double PixelsPerMm = Dpi / 25.4;

// Takes what a printer's socket backend sends: one job per connection, complete when the
// backend closes it.
class Listener final : public QObject
{
public:
    Listener()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                auto *received = new QByteArray;
                connect(socket, &QTcpSocket::readyRead, socket,
                        [socket, received] { *received += socket->readAll(); });
                connect(socket, &QTcpSocket::disconnected, this, [this, socket, received] {
                    *received += socket->readAll();
                    jobs.append(*received);
                    delete received;
                    socket->deleteLater();
                });
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return m_server.serverPort(); }

    QList<QByteArray> jobs;

private:
    QTcpServer m_server;
};

// A queue on `driver` with `paper` as its default paper whose backend writes to the listener;
// removed with its jobs with the object.
class DriverQueue
{
public:
    DriverQueue(const QString &suffix, const QString &driver, quint16 port,
                const QString &paper = QStringLiteral("A4"))
        : name(QStringLiteral("vozaroz-test-%1-%2").arg(suffix).arg(QCoreApplication::applicationPid()))
    {
        QProcess lpadmin;
        lpadmin.start(QStringLiteral("lpadmin"),
                      {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                       QStringLiteral("socket://127.0.0.1:%1").arg(port), QStringLiteral("-m"), driver,
                       QStringLiteral("-o"), QStringLiteral("PageSize=") + paper});
        ok = lpadmin.waitForFinished(30000) && lpadmin.exitCode() == 0;
        error = QString::fromLocal8Bit(lpadmin.readAllStandardError());
    }
    ~DriverQueue()
    {
        QProcess::execute(QStringLiteral("cancel"), {QStringLiteral("-a"), name});
        QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
    }
    DriverQueue(const DriverQueue &) = delete;
    DriverQueue &operator=(const DriverQueue &) = delete;

    QString name;
    QString error;
    bool ok = false;
};

// The page size a PostScript job asks for, in points: the last PageSize the page device is given.
QSizeF postScriptPageSize(const QByteArray &job)
{
    static const QRegularExpression pageSize(QStringLiteral(R"(/PageSize\s*\[\s*([\d.]+)\s+([\d.]+)\s*\])"));
    QSizeF size;
    for (auto m = pageSize.globalMatch(QString::fromLatin1(job)); m.hasNext();) {
        const auto match = m.next();
        size = QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
    }
    return size;
}

// Ghostscript's page at 600 dpi, in grey; a null image when it cannot render the job.
QImage renderPostScript(const QByteArray &job, const QTemporaryDir &scratch, QString *error)
{
    // The job may start with the printer's own command language; the PostScript follows.
    const qsizetype start = job.indexOf("%!PS");
    QFile ps(scratch.filePath(QStringLiteral("job.ps")));
    if (start < 0 || !ps.open(QIODevice::WriteOnly) || ps.write(job.mid(start)) < 0) {
        *error = QStringLiteral("no PostScript in the job");
        return {};
    }
    ps.close();
    const QString png = scratch.filePath(QStringLiteral("job.png"));
    QProcess gs;
    gs.start(QStringLiteral("gs"),
             {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
              QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=pnggray"), QStringLiteral("-r600"),
              QStringLiteral("-sOutputFile=") + png, ps.fileName()});
    if (!gs.waitForFinished(60000) || gs.exitCode() != 0) {
        *error = QStringLiteral("gs: ") + QString::fromLocal8Bit(gs.readAllStandardError());
        return {};
    }
    return QImage(png).convertToFormat(QImage::Format_Grayscale8);
}

// The cheque drawn straight onto a page of `paper` whose origin is the printable area's corner
// `margins` away, rendered at 600 dpi: where every field belongs.
QImage referencePage(const ChequeSnapshot &cheque, const QPageSize &paper, const QMarginsF &margins,
                     const QTemporaryDir &scratch, QString *error)
{
    const QString pdf = scratch.filePath(QStringLiteral("reference.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageLayout(QPageLayout(paper, QPageLayout::Portrait, margins, QPageLayout::Millimeter));
        QtPrintSurface surface(&printer);
        if (!RenderCheque(surface, cheque)) {
            *error = surface.errorText();
            return {};
        }
    }
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-gray"),
                    QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                    scratch.filePath(QStringLiteral("reference"))});
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0) {
        *error = QStringLiteral("pdftoppm: ") + QString::fromLocal8Bit(pdftoppm.readAllStandardError());
        return {};
    }
    return QImage(scratch.filePath(QStringLiteral("reference.png")))
        .convertToFormat(QImage::Format_Grayscale8);
}

// The ink (darker than mid-grey) inside `window` of `page`; null when there is none.
QRect inkIn(const QImage &page, const QRect &window)
{
    const QRect area = window.intersected(page.rect());
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar *line = page.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            if (line[x] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return left == INT_MAX ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Each text's ink on `printed` against its ink on `reference`, in a window around where it
// belongs (`origin`: the printable area's corner on the page, mm); empty when all lie within
// `tolerance` mm.
QString misplacedInk(const QImage &printed, const QImage &reference, const QList<PlacedText> &placement,
                     QPointF origin, double tolerance)
{
    if (printed.size() != reference.size())
        return QStringLiteral("page %1 x %2 px, expected %3 x %4")
            .arg(printed.width())
            .arg(printed.height())
            .arg(reference.width())
            .arg(reference.height());
    QStringList problems;
    for (const PlacedText &text : placement) {
        const double em = text.points * 25.4 / 72;
        const QRectF mm(origin.x() + text.x - 1, origin.y() + text.y - 1, text.text.size() * em + 2,
                        1.6 * em + 2);
        const QRect window((mm.topLeft() * PixelsPerMm).toPoint(),
                           (mm.bottomRight() * PixelsPerMm).toPoint());
        const QRect want = inkIn(reference, window), got = inkIn(printed, window);
        if (want.isNull() || got.isNull()) {
            problems << QStringLiteral("%1: no ink (printed %2, reference %3)")
                            .arg(text.text)
                            .arg(!got.isNull())
                            .arg(!want.isNull());
            continue;
        }
        const double off =
            std::max({std::abs(got.left() - want.left()), std::abs(got.top() - want.top()),
                      std::abs(got.right() - want.right()), std::abs(got.bottom() - want.bottom())}) /
            PixelsPerMm;
        if (off > tolerance)
            problems << QStringLiteral("%1 off by %2 mm").arg(text.text).arg(off, 0, 'f', 3);
    }
    return problems.join(QStringLiteral("; "));
}

} // namespace

class TestPrintDrivers final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fieldsInPlaceOnA3PostScript();
    void outsideOnA4PostScriptSendsNothing();
    void customPaperOnDotMatrix();

private:
    int indexOf(QtPrinterService &printers, const QString &queue);

    std::unique_ptr<Listener> m_listener;
};

void TestPrintDrivers::initTestCase()
{
    if (!CupsQueues::FromEnvironment().isSet())
        QSKIP("run through tests/cups/with-pdf-queues.sh, which sets up the CUPS scheduler");
    if (!QFile::exists(QStringLiteral("/usr/lib/cups/driver/openprinting-ppds")) ||
        QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
        QSKIP("openprinting-ppds or ghostscript is not installed (scripts/install-deps.sh)");
    QImageReader::setAllocationLimit(512); // an A3 page at 600 dpi
    m_listener = std::make_unique<Listener>();
    QVERIFY(m_listener->port() != 0);
}

int TestPrintDrivers::indexOf(QtPrinterService &printers, const QString &queue)
{
    return static_cast<int>(printers.printerNames().indexOf(queue));
}

void TestPrintDrivers::fieldsInPlaceOnA3PostScript()
{
    // The queue's default paper is A4; the driver offers A3, so the job asks for A3.
    DriverQueue queue(QStringLiteral("ps-a3"), A3Driver, m_listener->port());
    QVERIFY2(queue.ok, qPrintable(queue.error));
    const QPrinterInfo info = QPrinterInfo::printerInfo(queue.name);
    QCOMPARE(info.defaultPageSize().id(), QPageSize::A4);
    QtPrinterService printers;
    QVERIFY(printers.makeCurrent(indexOf(printers, queue.name), nullptr));
    ScriptedPrompter prompter;
    const qsizetype before = m_listener->jobs.size();
    QCOMPARE(PrintCheque(sampleCheque(), printers, prompter), PrintOutcome::Printed);
    QTRY_COMPARE_WITH_TIMEOUT(m_listener->jobs.size(), before + 1, 60000);
    const QByteArray job = m_listener->jobs.last();

    const QSizeF points = postScriptPageSize(job);
    QVERIFY2(qAbs(points.width() - 842) < 1 && qAbs(points.height() - 1191) < 1,
             qPrintable(QStringLiteral("page %1 x %2 pt").arg(points.width()).arg(points.height())));

    // The printable area's corner as the driver states it, the cheque drawn there straight.
    QPrinter device(info, QPrinter::HighResolution);
    device.setPageSize(QPageSize(QPageSize::A3));
    QPageLayout layout = device.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF margins = layout.minimumMargins();
    QTemporaryDir scratch;
    QString error;
    const QImage printed = renderPostScript(job, scratch, &error);
    QVERIFY2(!printed.isNull(), qPrintable(error));
    const QImage reference =
        referencePage(sampleCheque(), QPageSize(QPageSize::A3), margins, scratch, &error);
    QVERIFY2(!reference.isNull(), qPrintable(error));
    const QString problems =
        misplacedInk(printed, reference, samplePlacement(), QPointF(margins.left(), margins.top()), 0.1);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestPrintDrivers::outsideOnA4PostScriptSendsNothing()
{
    // On A4 the driver's printable area is 201.5 mm wide from 4.2 mm: the 角 and 分 digits of a
    // grid reaching X 208 miss it, so no job is sent and the message names them.
    DriverQueue queue(QStringLiteral("ps-a4"), A4OnlyDriver, m_listener->port());
    QVERIFY2(queue.ok, qPrintable(queue.error));
    QtPrinterService printers;
    QVERIFY(printers.makeCurrent(indexOf(printers, queue.name), nullptr));
    ScriptedPrompter prompter;
    const int jobsBefore = JobsEver(queue.name);
    const qsizetype received = m_listener->jobs.size();
    QCOMPARE(PrintCheque(chequeReachingX208(), printers, prompter), PrintOutcome::PrinterFailed);
    QCOMPARE(JobsEver(queue.name), jobsBefore);
    QTest::qWait(200); // bounded on purpose: checks that nothing reaches the listener
    QCOMPARE(m_listener->jobs.size(), received);
    QCOMPARE(prompter.messages.size(), 1);
    const QString message = prompter.messages[0].text;
    QVERIFY2(message.contains(QStringLiteral("打印机 %1 的可打印区域为 ").arg(queue.name)),
             qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("角、分 两位超出右边 ")), qPrintable(message));
    QVERIFY2(!message.contains(QStringLiteral("付款行")) && !message.contains(QStringLiteral("收款人")),
             qPrintable(message));
}

void TestPrintDrivers::customPaperOnDotMatrix()
{
    // A queue whose default paper is a custom size prints there: the job completes and the
    // printer receives the driver's output, no Ghostscript error text.
    if (!QFile::exists(QStringLiteral("/usr/lib/cups/driver/foomatic-db-compressed-ppds")))
        QSKIP("foomatic-db-compressed-ppds is not installed (scripts/install-deps.sh)");
    DriverQueue queue(QStringLiteral("escp"), DotMatrixDriver, m_listener->port(),
                      QStringLiteral("Custom.297x65mm"));
    QVERIFY2(queue.ok, qPrintable(queue.error));
    const QSizeF paper = QPrinterInfo::printerInfo(queue.name).defaultPageSize().size(QPageSize::Millimeter);
    QVERIFY2(qAbs(paper.width() - 297) < 0.5 && qAbs(paper.height() - 65) < 0.5,
             qPrintable(QStringLiteral("default paper %1 x %2 mm").arg(paper.width()).arg(paper.height())));
    QtPrinterService printers;
    QVERIFY(printers.makeCurrent(indexOf(printers, queue.name), nullptr));
    ScriptedPrompter prompter;
    const qsizetype before = m_listener->jobs.size();
    int job = 0;
    const PrintOutcome outcome = PrintCheque(sampleCheque(), printers, prompter, &job);
    QVERIFY2(outcome == PrintOutcome::Printed, qPrintable(prompter.messages.value(0).text));
    QTRY_COMPARE_WITH_TIMEOUT(m_listener->jobs.size(), before + 1, 60000);
    const QByteArray output = m_listener->jobs.last();
    QVERIFY2(output.size() > 1000 && output.contains("\x1b@"), output.left(2000).constData()); // ESC/P
    for (const char *error : {"Error", "error", "GPL Ghostscript", "Unrecoverable"})
        QVERIFY2(!output.contains(error), output.left(2000).constData());
    QTRY_VERIFY_WITH_TIMEOUT(printers.jobState(queue.name, job).value_or(SpoolerJobState{}).kind ==
                                 SpoolerJobState::Completed,
                             30000);
}

QTEST_MAIN(TestPrintDrivers)
#include "tst_print_drivers.moc"
