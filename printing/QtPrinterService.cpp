#include "printing/QtPrinterService.h"

#include "printing/QtPrintSurface.h"

#include <QDir>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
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
    QPrinter device(info, QPrinter::HighResolution);
    device.setPageSize(paper);
    QPageLayout layout = device.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    return layout.minimumMargins();
}

// Hands a finished PDF page to the spooler queue `printer` (a name, optionally "/instance").
bool submitToSpooler(const QString &printer, const QString &file, const QString &media, QString *error)
{
    const QByteArray queue = printer.section(u'/', 0, 0).toLocal8Bit();
    const QByteArray path = QFile::encodeName(file);
    const QByteArray mediaName = media.toLocal8Bit();
    cups_option_t *options = nullptr;
    int count = 0;
    if (!mediaName.isEmpty())
        count = cupsAddOption("media", mediaName.constData(), count, &options);
    count = cupsAddOption("sides", "one-sided", count, &options);
    // The page already has the queue's paper size: never let a filter fit it to the printable area.
    count = cupsAddOption("print-scaling", "none", count, &options);
    count = cupsAddOption("fit-to-page", "false", count, &options);
    const int job = cupsPrintFile(queue.constData(), path.constData(), JobTitle, count, options);
    cupsFreeOptions(count, options);
    if (job > 0)
        return true;
    setError(error, QStringLiteral("打印机“%1”没有接受打印作业：%2")
                        .arg(printer, QString::fromUtf8(cupsLastErrorString())));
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

QStringList QtPrinterService::printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

std::optional<QString> QtPrinterService::defaultPrinterName()
{
    const QString name = QPrinterInfo::defaultPrinterName();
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
    return QPrinterInfo::defaultPrinterName();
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
    if (!paper.isValid())
        paper = QPageSize(QPageSize::A4);
    const QMarginsF margins = minimumMargins(info, paper);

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
    auto submit = [name, file, media](QString *why) {
        return submitToSpooler(name, file->fileName(), media, why);
    };
    return std::make_unique<QtPrintSurface>(device, std::move(printer), submit);
}

} // namespace vozaroz
