#include "printing/qt/QtPrinterService.h"

#include "printing/ChequePaper.h"
#include "printing/SpoolerDestinations.h"
#include "printing/qt/QtPrintSurface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QTimer>
#include <algorithm>
#include <cups/cups.h>
#include <utility>
#include <vector>

namespace vozaroz {

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// The page of a job on `info`: the job's paper, portrait, with the device's minimum margins for
// that paper in millimetres, so that the paint rectangle is its printable area.
QPageLayout jobPageLayout(const QPrinterInfo &info)
{
    const QPageSize paper = ChequePaper(info.supportedPageSizes(), info.defaultPageSize());
    QPrinter device(info, QPrinter::HighResolution);
    device.setPageSize(paper);
    QPageLayout layout = device.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    return QPageLayout(paper, QPageLayout::Portrait, layout.minimumMargins(), QPageLayout::Millimeter);
}

// The print spooler's client library, loaded at the first job rather than linked: a start without
// printing then maps neither it nor the many libraries it pulls in.
struct CupsClient
{
    decltype(&cupsPrintFile) printFile = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
    // A job's state: one Get-Job-Attributes or Get-Printer-Attributes request.
    decltype(&ippNewRequest) newRequest = nullptr;
    decltype(&ippAddString) addString = nullptr;
    decltype(&ippAddStrings) addStrings = nullptr;
    decltype(&cupsDoRequest) doRequest = nullptr;
    decltype(&ippFindAttribute) findAttribute = nullptr;
    decltype(&ippGetInteger) getInteger = nullptr;
    decltype(&ippGetString) getString = nullptr;
    decltype(&ippGetCount) getCount = nullptr;
    decltype(&ippDelete) deleteMessage = nullptr;
    decltype(&cupsSetServer) setServer = nullptr;
    decltype(&cupsServer) server = nullptr;
    decltype(&cupsLastError) lastError = nullptr;
    // The jobs of a queue, finished ones included.
    decltype(&cupsGetJobs2) getJobs = nullptr;
    decltype(&cupsFreeJobs) freeJobs = nullptr;

    bool canAsk() const
    {
        return newRequest && addString && addStrings && doRequest && findAttribute && getInteger &&
               getString && getCount && deleteMessage;
    }
};

template <typename F> void resolve(F &function, const char *symbol)
{
    function = reinterpret_cast<F>(QLibrary::resolve(QStringLiteral("cups"), 2, symbol));
}

const CupsClient &cupsClient()
{
    static const CupsClient client = [] {
        CupsClient c;
        resolve(c.printFile, "cupsPrintFile");
        resolve(c.lastErrorString, "cupsLastErrorString");
        resolve(c.newRequest, "ippNewRequest");
        resolve(c.addString, "ippAddString");
        resolve(c.addStrings, "ippAddStrings");
        resolve(c.doRequest, "cupsDoRequest");
        resolve(c.findAttribute, "ippFindAttribute");
        resolve(c.getInteger, "ippGetInteger");
        resolve(c.getString, "ippGetString");
        resolve(c.getCount, "ippGetCount");
        resolve(c.deleteMessage, "ippDelete");
        resolve(c.setServer, "cupsSetServer");
        resolve(c.server, "cupsServer");
        resolve(c.lastError, "cupsLastError");
        resolve(c.getJobs, "cupsGetJobs2");
        resolve(c.freeJobs, "cupsFreeJobs");
        return c;
    }();
    return client;
}

// The attributes `names` of the job or printer at `uri`; nullptr when the spooler did not answer.
ipp_t *askSpooler(const CupsClient &cups, ipp_op_t operation, const char *uriName, const QByteArray &uri,
                  const std::vector<const char *> &names)
{
    ipp_t *request = cups.newRequest(operation);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uriName, nullptr, uri.constData());
    cups.addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                    static_cast<int>(names.size()), nullptr, names.data());
    return cups.doRequest(CUPS_HTTP_DEFAULT, request, "/");
}

QStringList stringsOf(const CupsClient &cups, ipp_t *response, const char *name)
{
    QStringList values;
    if (ipp_attribute_t *attribute = cups.findAttribute(response, name, IPP_TAG_ZERO)) {
        for (int i = 0; i < cups.getCount(attribute); ++i) {
            const QString value = QString::fromUtf8(cups.getString(attribute, i, nullptr)).trimmed();
            if (!value.isEmpty() && value != QLatin1String("none"))
                values << value;
        }
    }
    return values;
}

int integerOf(const CupsClient &cups, ipp_t *response, const char *name)
{
    ipp_attribute_t *attribute = cups.findAttribute(response, name, IPP_TAG_ENUM);
    return attribute ? cups.getInteger(attribute, 0) : 0;
}

// "" when the print service answers; otherwise why it cannot be reached, for the user. The
// server's address is read anew (CUPS_SERVER, client.conf), as a new process would.
QString printServiceProblem()
{
    const CupsClient &cups = cupsClient();
    if (!cups.canAsk() || !cups.setServer || !cups.server || !cups.lastError || !cups.lastErrorString)
        return {};
    cups.setServer(nullptr);
    ipp_t *answer = cups.doRequest(CUPS_HTTP_DEFAULT, cups.newRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    if (answer) {
        cups.deleteMessage(answer);
        return {};
    }
    if (cups.lastError() != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE &&
        cups.lastError() != IPP_STATUS_ERROR_INTERNAL)
        return {}; // it answered: there is just no default printer
    return QStringLiteral("无法连接打印服务 CUPS：%1（服务器 "
                          "%2）。请确认打印服务已启动，或请管理员检查打印服务器的设置。")
        .arg(SpoolerReasonText(QString::fromUtf8(cups.lastErrorString())), QString::fromUtf8(cups.server()));
}

// The spooler's words for a state: its message, else its reason keywords; a text that the
// program cannot tell in Chinese is introduced in Chinese, never shown alone in English.
QString reasonOf(const QStringList &message, const QStringList &reasons)
{
    const QString spooler = message.isEmpty() ? reasons.join(QStringLiteral(", ")) : message.join(u' ');
    const QString read = SpoolerReasonText(spooler);
    if (read.isEmpty() || read != spooler.trimmed())
        return read;
    return QStringLiteral("打印服务的说明（英文）：%1").arg(read);
}

// A PDF file written whole ends with its end-of-file marker, perhaps followed by a line end.
bool endsWithEofMarker(QFile &file)
{
    constexpr qint64 tail = 32;
    if (!file.seek(std::max<qint64>(0, file.size() - tail)))
        return false;
    return file.read(tail).trimmed().endsWith("%%EOF");
}

// "" when the print file `path` was written whole; otherwise why not, naming its folder. A file
// cut short (a full temporary folder) would print a blank or broken page, or filter errors.
QString writtenFileProblem(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    QFile file(path);
    const bool whole = file.open(QIODevice::ReadOnly) && file.size() > 0 && endsWithEofMarker(file);
    if (whole)
        return {};
    const qint64 size = file.size();
    // Less room than a cheque page takes: the folder filled up while the page was written.
    constexpr qint64 PageRoom = 256 * 1024;
    const QStorageInfo storage(folder);
    QString reason;
    if (storage.isValid() && storage.bytesAvailable() < PageRoom)
        reason = QStringLiteral("临时文件夹空间不足（%1，剩余 %2 字节），打印文件只写了 %3 字节")
                     .arg(QDir::toNativeSeparators(folder))
                     .arg(storage.bytesAvailable())
                     .arg(size);
    else
        reason = QStringLiteral("临时文件夹 %1 中的打印文件不完整（%2 字节，没有文件结尾）")
                     .arg(QDir::toNativeSeparators(folder))
                     .arg(size);
    return QStringLiteral("打印文件写入失败：%1。支票没有送到打印机。请腾出临时文件夹的空间后再打印。")
        .arg(reason);
}

// Hands a finished PDF page to the spooler queue `printer` (a name, optionally "/instance").
bool submitToSpooler(const QString &printer, const QString &file, const QString &media, const QString &title,
                     QString *error, int *jobId)
{
    const CupsClient &cups = cupsClient();
    if (!cups.printFile || !cups.lastErrorString) {
        setError(error, QStringLiteral("无法载入打印系统 CUPS 的客户端库 libcups.so.2，打印作业没有送出。"));
        return false;
    }
    const QByteArray queue = printer.section(u'/', 0, 0).toLocal8Bit();
    const QByteArray path = QFile::encodeName(file);
    QByteArray mediaName = media.toLocal8Bit();
    // The page already has the job's paper size: never let a filter fit it to the printable area.
    QByteArray names[] = {"sides", "print-scaling", "fit-to-page", "media"};
    QByteArray values[] = {"one-sided", "none", "false", mediaName};
    cups_option_t options[4];
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        if (values[i].isEmpty())
            continue;
        options[count].name = names[i].data();
        options[count].value = values[i].data();
        ++count;
    }
    const int job =
        cups.printFile(queue.constData(), path.constData(), title.toUtf8().constData(), count, options);
    if (job > 0) {
        *jobId = job;
        return true;
    }
    setError(error, QStringLiteral("打印机“%1”没有接受打印作业：%2")
                        .arg(printer, SpoolerReasonText(QString::fromUtf8(cups.lastErrorString()))));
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

QtPrinterService::QtPrinterService(std::chrono::milliseconds answerTime)
    : m_lpstat(std::make_unique<QProcess>()), m_giveUp(std::make_unique<QTimer>()), m_deadline(answerTime)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    m_lpstat->setProcessEnvironment(environment);
    m_lpstat->setStandardInputFile(QProcess::nullDevice());
    m_lpstat->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(m_lpstat.get(), &QProcess::finished, m_lpstat.get(), [this] { takeAnswer(); });
    QObject::connect(m_lpstat.get(), &QProcess::errorOccurred, m_lpstat.get(),
                     [this](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart)
                             takeAnswer();
                     });
    m_giveUp->setSingleShot(true);
    QObject::connect(m_giveUp.get(), &QTimer::timeout, m_giveUp.get(), [this] { giveUp(); });
    m_giveUp->start(answerTime);
    m_lpstat->start(QStringLiteral("lpstat"), {QStringLiteral("-d"), QStringLiteral("-e")},
                    QIODevice::ReadOnly);
}

QtPrinterService::~QtPrinterService()
{
    m_lpstat->disconnect();
    if (m_lpstat->state() != QProcess::NotRunning) {
        m_lpstat->kill();
        m_lpstat->waitForFinished(1000);
    }
}

void QtPrinterService::takeAnswer()
{
    if (m_listing != PrinterListing::Pending)
        return;
    std::optional<SpoolerDestinations> answer;
    if (m_lpstat->exitStatus() == QProcess::NormalExit && m_lpstat->error() != QProcess::FailedToStart)
        answer = ParseSpoolerDestinations(QString::fromLocal8Bit(m_lpstat->readAllStandardOutput()));
    if (!answer) // no lpstat here, or it printed something else
        answer =
            SpoolerDestinations{QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()};
    settle(std::move(*answer), PrinterListing::Listed);
}

void QtPrinterService::giveUp()
{
    if (m_listing != PrinterListing::Pending)
        return;
    if (m_lpstat->state() != QProcess::NotRunning) {
        m_lpstat->disconnect();
        m_lpstat->kill();
        m_lpstat->waitForFinished(1000);
    }
    settle(SpoolerDestinations{}, PrinterListing::NoAnswer);
}

void QtPrinterService::settle(SpoolerDestinations destinations, PrinterListing listing)
{
    m_destinations = std::move(destinations);
    m_listing = listing;
    m_giveUp->stop();
    const auto waiting = std::exchange(m_waiting, {});
    for (const auto &[context, answered] : waiting) {
        if (context)
            answered();
    }
}

PrinterListing QtPrinterService::listing()
{
    return m_listing;
}

void QtPrinterService::whenListed(QObject *context, std::function<void()> answered)
{
    if (m_listing != PrinterListing::Pending)
        answered();
    else
        m_waiting.emplace_back(context, std::move(answered));
}

const SpoolerDestinations &QtPrinterService::destinations()
{
    if (m_listing == PrinterListing::Pending) {
        // A question that cannot go on without the answer (a print) waits for it, up to the
        // time the whole question was given.
        if (m_lpstat->state() != QProcess::NotRunning)
            m_lpstat->waitForFinished(static_cast<int>(std::max<qint64>(1, m_deadline.remainingTime())));
        if (m_lpstat->state() == QProcess::NotRunning)
            takeAnswer();
        else
            giveUp();
    }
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
    if (QPrinterInfo::printerInfo(names.at(index)).isNull()) {
        if (const QString problem = printServiceProblem(); !problem.isEmpty()) {
            setError(error,
                     QStringLiteral("打印服务没有应答，无法选用打印机“%1”。").arg(names.at(index)) + problem);
            return false;
        }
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

QString PrintFileFolder()
{
    // Qt gives "" for a TMPDIR that names no folder, and a file name on "" lands in the working
    // folder.
    const QString temp = QDir::tempPath();
    if (QDir::isAbsolutePath(temp) && QFileInfo(temp).isDir())
        return temp;
    return QStringLiteral("/tmp");
}

void SettleTemporaryFolder()
{
    const QByteArray temp = qgetenv("TMPDIR");
    if (!temp.isEmpty() && !(temp.startsWith('/') && QFileInfo(QFile::decodeName(temp)).isDir()))
        qputenv("TMPDIR", "/tmp");
}

namespace {

// The current printer's description; a null one with *error set when there is no printer to print on.
QPrinterInfo printerToPrintOn(const QString &name, QString *error)
{
    if (name.isEmpty()) {
        const QString problem = printServiceProblem();
        setError(error, problem.isEmpty() ? QStringLiteral("系统中没有安装打印机，无法打印。请先添加打印机。")
                                          : problem);
        return {};
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull()) {
        // Not found may mean that nobody answered the question.
        if (const QString problem = printServiceProblem(); !problem.isEmpty())
            setError(error, QStringLiteral("打印服务没有应答，无法在打印机“%1”上打印。").arg(name) + problem);
        else
            setError(error, QStringLiteral("打印机“%1”已不存在，无法打印。请选择其他打印机。").arg(name));
        return {};
    }
    if (const QString problem = PrintFontProblem(); !problem.isEmpty()) {
        setError(error, problem);
        return {};
    }
    return info;
}

// A new empty file in PrintFileFolder() for a job's pages; nullptr with *error when none can be made.
std::shared_ptr<QTemporaryFile> newPrintFile(QString *error)
{
    auto file = std::make_shared<QTemporaryFile>(
        QDir(PrintFileFolder()).filePath(QStringLiteral("vozaroz-XXXXXX.pdf")));
    if (!file->open()) {
        setError(error, QStringLiteral("无法创建打印用的临时文件：%1").arg(file->errorString()));
        return nullptr;
    }
    file->close();
    return file;
}

// A printer that writes the pages of the job `title` as PDF to `file`, on pages of `layout`.
std::unique_ptr<QPrinter> printerWriting(const QTemporaryFile &file, const QString &title,
                                         const QPageLayout &layout)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file.fileName());
    printer->setCreator(QStringLiteral("vozaroz"));
    printer->setDocName(title);
    printer->setPageLayout(layout);
    return printer;
}

// Hands the written file to the spooler queue `printer` as the job `title` on the paper of
// `layout`; a file not written to its end is removed instead, and *error says why.
bool sendPrintFile(const QString &printer, QTemporaryFile &file, const QPageLayout &layout,
                   const QString &title, QString *error, int *job)
{
    if (const QString problem = writtenFileProblem(file.fileName()); !problem.isEmpty()) {
        file.remove();
        setError(error, problem);
        return false;
    }
    return submitToSpooler(printer, file.fileName(), SpoolerMediaName(layout.pageSize()), title, error, job);
}

} // namespace

bool QtPrinterService::printDocument(const PagedDocument &document, QString *error, int *job)
{
    const QString name = currentPrinterName();
    if (printerToPrintOn(name, error).isNull())
        return false;
    const std::shared_ptr<QTemporaryFile> file = newPrintFile(error);
    if (!file)
        return false;
    if (!document.paint(*printerWriting(*file, document.title, document.layout))) {
        setError(error, QStringLiteral("%1没有画完，没有送到打印机。").arg(document.title));
        return false;
    }
    int sent = 0;
    if (!sendPrintFile(name, *file, document.layout, document.title, error, &sent))
        return false;
    if (job)
        *job = sent;
    return true;
}

std::unique_ptr<PrintSurface> QtPrinterService::openSurface(QString *error)
{
    const QString name = currentPrinterName();
    const QPrinterInfo info = printerToPrintOn(name, error);
    if (info.isNull())
        return nullptr;

    const QPageLayout page = jobPageLayout(info);

    const std::shared_ptr<QTemporaryFile> file = newPrintFile(error);
    if (!file)
        return nullptr;
    auto printer = printerWriting(*file, ChequeJobTitle(), page);
    // The printer lives as long as the surface that calls this.
    auto submit = [name, file, page, device = printer.get()](QString *why, int *job) {
        return sendPrintFile(name, *file, page, device->docName(), why, job);
    };
    auto surface = SurfaceWithPrinter(std::move(printer), submit);
    surface->refuseOutsidePrintableArea(name);
    return surface;
}

std::optional<SpoolerJobState> QtPrinterService::jobState(const QString &printer, int job)
{
    const CupsClient &cups = cupsClient();
    if (!cups.canAsk())
        return std::nullopt;
    ipp_t *jobAnswer = askSpooler(cups, IPP_OP_GET_JOB_ATTRIBUTES, "job-uri",
                                  "ipp://localhost/jobs/" + QByteArray::number(job),
                                  {"job-state", "job-state-reasons", "job-printer-state-message"});
    if (!jobAnswer)
        return std::nullopt;
    const int state = integerOf(cups, jobAnswer, "job-state");
    const QString jobReason = reasonOf(stringsOf(cups, jobAnswer, "job-printer-state-message"),
                                       stringsOf(cups, jobAnswer, "job-state-reasons"));
    cups.deleteMessage(jobAnswer);

    switch (state) {
    case IPP_JSTATE_COMPLETED:
        return SpoolerJobState{SpoolerJobState::Completed, {}};
    case IPP_JSTATE_CANCELED:
        return SpoolerJobState{SpoolerJobState::Cancelled, jobReason};
    case IPP_JSTATE_ABORTED:
    case IPP_JSTATE_STOPPED:
        return SpoolerJobState{SpoolerJobState::Failed, jobReason};
    case IPP_JSTATE_HELD:
        return SpoolerJobState{SpoolerJobState::Held, jobReason};
    default:
        break;
    }
    // Waiting or printing: the printer's own state tells what the job waits for (connecting,
    // offline, out of paper). Stopped by hand ("paused") the job waits; stopped by an error the
    // job will not print until someone mends the printer.
    const SpoolerJobState::Kind kind =
        state == IPP_JSTATE_PROCESSING ? SpoolerJobState::Processing : SpoolerJobState::Waiting;
    const QByteArray queue = printer.section(u'/', 0, 0).toUtf8();
    ipp_t *printerAnswer =
        askSpooler(cups, IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", "ipp://localhost/printers/" + queue,
                   {"printer-state", "printer-state-message", "printer-state-reasons"});
    if (!printerAnswer)
        return SpoolerJobState{kind, jobReason};
    const bool stopped = integerOf(cups, printerAnswer, "printer-state") == IPP_PSTATE_STOPPED;
    QStringList reasons = stringsOf(cups, printerAnswer, "printer-state-reasons");
    const QString message = stringsOf(cups, printerAnswer, "printer-state-message").join(u' ');
    cups.deleteMessage(printerAnswer);
    const QString printerReason = PrinterStateText(message, reasons);
    const bool unreachable = PrinterUnreachable(message, reasons);
    const bool paused = reasons.contains(QStringLiteral("paused"));
    const bool error = std::any_of(reasons.begin(), reasons.end(),
                                   [](const QString &r) { return r.endsWith(QLatin1String("-error")); });
    if (stopped && error && !paused)
        return SpoolerJobState{SpoolerJobState::Failed, printerReason, unreachable};
    if (stopped) {
        return SpoolerJobState{
            kind,
            QStringLiteral("打印机已停用（%1）")
                .arg(printerReason.isEmpty() ? reasonOf({message}, reasons) : printerReason),
            unreachable};
    }
    return SpoolerJobState{kind, printerReason.isEmpty() ? jobReason : printerReason, unreachable};
}

std::optional<int> QtPrinterService::findJob(const QString &printer, const QString &title)
{
    const CupsClient &cups = cupsClient();
    if (!cups.getJobs || !cups.freeJobs)
        return std::nullopt;
    cups_job_t *jobs = nullptr;
    const QByteArray queue = printer.section(u'/', 0, 0).toUtf8();
    const int count = cups.getJobs(CUPS_HTTP_DEFAULT, &jobs, queue.constData(), 0, CUPS_WHICHJOBS_ALL);
    std::optional<int> found;
    for (int i = 0; i < count; ++i) {
        if (jobs[i].title && QString::fromUtf8(jobs[i].title) == title && jobs[i].id > found.value_or(0))
            found = jobs[i].id;
    }
    if (count > 0)
        cups.freeJobs(count, jobs);
    return found;
}

std::optional<QSizeF> QtPrinterService::printableArea()
{
    const QString name = currentPrinterName();
    if (name.isEmpty())
        return std::nullopt;
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return std::nullopt;
    return jobPageLayout(info).paintRect(QPageLayout::Millimeter).size();
}

} // namespace vozaroz
