/*
 * Serves printers from the spooler. The constructor starts lpstat; the first question about
 * printers waits for its answer, parses it and keeps it for the run, falling back to QPrinterInfo.
 * openSurface checks the printer and the fonts, then sets up a QPrinter that writes one PDF page
 * with the queue's paper and minimum margins into a temporary file. The returned surface hands
 * that file to CUPS, whose client library is loaded only then.
 */
#include "printing/QtPrinterService.h"

#include "printing/QtPrintSurface.h"
#include "printing/SpoolerDestinations.h"

#include <QDir>
#include <QLibrary>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <cups/cups.h>

namespace vozaroz {

namespace {

constexpr const char *JobTitle = "vozaroz-cheque";

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// The device's minimum margins for `paper`, in millimetres: the edges of its printable area.
QMarginsF minimumMargins(const QPrinterInfo &info, const QPageSize &paper)
{
    // A throwaway high-resolution device for the printer, set to the paper, is asked for the
    // minimum margins of that paper.
    QPrinter device(info, QPrinter::HighResolution);
    device.setPageSize(paper);
    QPageLayout layout = device.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    return layout.minimumMargins();
}

// The print spooler's client library, loaded at the first job rather than linked: a start without
// printing then maps neither it nor the many libraries it pulls in.
struct CupsClient
{
    decltype(&cupsPrintFile) printFile = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
};

const CupsClient &cupsClient()
{
    // Resolved once per run, because a function-local static is initialised only once, even across
    // threads. Missing symbols stay null and are reported by submitToSpooler at every job.
    static const CupsClient client = [] {
        const QString name = QStringLiteral("cups");
        CupsClient c;
        c.printFile = reinterpret_cast<decltype(&cupsPrintFile)>(QLibrary::resolve(name, 2, "cupsPrintFile"));
        c.lastErrorString = reinterpret_cast<decltype(&cupsLastErrorString)>(
            QLibrary::resolve(name, 2, "cupsLastErrorString"));
        return c;
    }();
    return client;
}

// Hands a finished PDF page to the spooler queue `printer` (a name, optionally "/instance"); the
// spooler's job id goes to *jobId.
bool submitToSpooler(const QString &printer, const QString &file, const QString &media, int *jobId,
                     QString *error)
{
    const CupsClient &cups = cupsClient();
    if (!cups.printFile || !cups.lastErrorString) {
        setError(error, QStringLiteral("无法载入打印系统 CUPS 的客户端库 libcups.so.2，打印作业没有送出。"));
        return false;
    }
    // Only the queue name goes to the spooler: "office/draft" is sent as "office".
    const QByteArray queue = printer.section(u'/', 0, 0).toLocal8Bit();
    const QByteArray path = QFile::encodeName(file);
    QByteArray mediaName = media.toLocal8Bit();
    // The page already has the queue's paper size: never let a filter fit it to the printable area.
    QByteArray names[] = {"sides", "print-scaling", "fit-to-page", "media"};
    QByteArray values[] = {"one-sided", "none", "false", mediaName};
    // The option structures point into names and values, which must outlive the printFile call
    // below. An empty media value is left out, so the count can be 3.
    cups_option_t options[4];
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        if (values[i].isEmpty())
            continue;
        options[count].name = names[i].data();
        options[count].value = values[i].data();
        ++count;
    }
    // cupsPrintFile returns the new job's id, or 0 when the spooler refused; cupsLastErrorString
    // then holds the reason.
    const int job = cups.printFile(queue.constData(), path.constData(), JobTitle, count, options);
    if (job > 0) {
        *jobId = job;
        return true;
    }
    setError(error, QStringLiteral("打印机“%1”没有接受打印作业：%2")
                        .arg(printer, QString::fromUtf8(cups.lastErrorString())));
    return false;
}

} // namespace

QString PrintFontProblem()
{
    if (!SongTypefaceFamily().isEmpty())
        return {};
    return QStringLiteral("没有找到含汉字的宋体类字体，打印出来的汉字会是空框，所以没有打印。"
                          "请安装字体（如 fonts-arphic-uming）后再打印。");
}

QtPrinterService::QtPrinterService() : m_lpstat(std::make_unique<QProcess>())
{
    // LC_ALL=C keeps lpstat's lines in the English that ParseSpoolerDestinations expects.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    m_lpstat->setProcessEnvironment(environment);
    m_lpstat->setStandardInputFile(QProcess::nullDevice());
    m_lpstat->setStandardErrorFile(QProcess::nullDevice());
    // The process is only started here: -d asks for the default destination and -e for the
    // destination names, and destinations() collects the output.
    m_lpstat->start(QStringLiteral("lpstat"), {QStringLiteral("-d"), QStringLiteral("-e")},
                    QIODevice::ReadOnly);
}

QtPrinterService::~QtPrinterService()
{
    if (m_lpstat && m_lpstat->state() != QProcess::NotRunning) {
        m_lpstat->kill();
        // Kills an lpstat that never answered, so no child process is left when the service goes.
        m_lpstat->waitForFinished(1000);
    }
}

const SpoolerDestinations &QtPrinterService::destinations()
{
    if (m_destinations)
        return *m_destinations;
    // A client that has not answered within 15 s is given up: the run goes on without printers.
    const bool answered = m_lpstat->waitForStarted(15000) && m_lpstat->waitForFinished(15000) &&
                          m_lpstat->exitStatus() == QProcess::NormalExit;
    // Answered means started within 15 s and finished within another 15 s with a normal exit; its
    // output may still be unreadable and parse to nullopt. A timeout instead counts as an answer
    // with no printers, so the QPrinterInfo fallback is skipped.
    if (answered)
        m_destinations = ParseSpoolerDestinations(QString::fromLocal8Bit(m_lpstat->readAllStandardOutput()));
    else if (m_lpstat->error() == QProcess::Timedout)
        m_destinations = SpoolerDestinations{};
    if (m_lpstat->state() != QProcess::NotRunning) {
        m_lpstat->kill();
        m_lpstat->waitForFinished(1000);
    }
    // The process is released in every case, so later calls return the cache without waiting.
    m_lpstat.reset();
    if (!m_destinations) // no lpstat here, or it printed something else
        m_destinations =
            SpoolerDestinations{QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()};
    return *m_destinations;
}

QStringList QtPrinterService::printerNames()
{
    return destinations().names;
}

std::optional<QString> QtPrinterService::defaultPrinterName()
{
    const QString name = destinations().defaultName;
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

bool QtPrinterService::makeCurrent(int index, QString *error)
{
    const QStringList names = printerNames();
    if (index < 0 || index >= names.size()) {
        setError(error, QStringLiteral("系统中已没有第 %1 台打印机。").arg(index + 1));
        return false;
    }
    // Only the name is recorded on success; the printer itself is not opened until a print.
    if (QPrinterInfo::printerInfo(names.at(index)).isNull()) {
        setError(error, QStringLiteral("打印机“%1”已不存在。").arg(names.at(index)));
        return false;
    }
    m_chosen = names.at(index);
    return true;
}

QString QtPrinterService::currentPrinterName()
{
    if (!m_chosen.isEmpty())
        return m_chosen;
    return defaultPrinterName().value_or(QString());
}

std::unique_ptr<PrintSurface> QtPrinterService::openSurface(QString *error)
{
    const QString name = currentPrinterName();
    if (name.isEmpty()) {
        setError(error, QStringLiteral("系统中没有安装打印机，无法打印。请先添加打印机。"));
        return nullptr;
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull()) {
        setError(error, QStringLiteral("打印机“%1”已不存在，无法打印。请选择其他打印机。").arg(name));
        return nullptr;
    }
    if (const QString problem = PrintFontProblem(); !problem.isEmpty()) {
        setError(error, problem);
        return nullptr;
    }

    QPageSize paper = info.defaultPageSize();
    // A queue without a valid default paper is drawn on A4.
    if (!paper.isValid())
        paper = QPageSize(QPageSize::A4);
    const QMarginsF margins = minimumMargins(info, paper);

    // open() creates the file under a unique name. The file is closed at once so QPrinter can
    // write to it by name, and QTemporaryFile keeps it on disk until the object is destroyed.
    auto file = std::make_shared<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("vozaroz-XXXXXX.pdf")));
    if (!file->open()) {
        setError(error, QStringLiteral("无法创建打印用的临时文件：%1").arg(file->errorString()));
        return nullptr;
    }
    file->close();

    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file->fileName());
    printer->setCreator(QStringLiteral("vozaroz"));
    printer->setDocName(QString::fromLatin1(JobTitle));
    printer->setPageLayout(QPageLayout(paper, QPageLayout::Portrait, margins, QPageLayout::Millimeter));

    QPrinter *device = printer.get();
    const QString media = paper.key();
    // The callback holds a share of the temporary file, which keeps the PDF as long as the
    // callback exists. It writes the spooler's job id into m_lastJobId.
    auto submit = [this, name, file, media](QString *why) {
        return submitToSpooler(name, file->fileName(), media, &m_lastJobId, why);
    };
    return std::make_unique<QtPrintSurface>(device, std::move(printer), submit);
}

} // namespace vozaroz
