/*
 * Implements the print surface with a QPainter in millimetres on a QPrinter or any paint device,
 * and picks an installed Song-like face for "宋体". Setters check their values and record the reason
 * through fail. The painter is begun lazily by startPage on the first text or line. printText
 * measures ink boxes, tagged with the field from beginField, whenever a printable-area check or
 * measureTexts is on. endDoc runs once: it draws the preview's area edges, ends the painter,
 * applies the fits guard to the measured texts, and only then runs the finisher.
 * SurfaceWithPrinter and OpenPdfSurface bind a surface to a printer it owns.
 */
#include "printing/qt/QtPrintSurface.h"

#include "printing/PrintEngine.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPen>
#include <QPrinter>
#include <cmath>

namespace vozaroz {

namespace {

constexpr double MillimetresPerInch = 25.4;
// Positions further than this from the origin (10 m) are refused like an overflow.
constexpr double LargestPosition = 10000;
// Font sizes above this are refused by setFontSize.
constexpr double LargestFontSize = 2048;
// Text rectangles reach this far, so that nothing is wrapped or clipped.
constexpr double UnboundedMillimetres = 100000;

// The name is compared after trimming and without regard to case, so " simsun " counts as a Song
// name.
bool isSongName(const QString &name)
{
    static const QStringList names = {QStringLiteral("宋体"), QStringLiteral("新宋体"),
                                      QStringLiteral("SimSun"), QStringLiteral("NSimSun")};
    return names.contains(name.trimmed(), Qt::CaseInsensitive);
}

} // namespace

// The order matters, because SongTypefaceFamily returns the first candidate that qualifies.
const QStringList &SongTypefaceCandidates()
{
    static const QStringList candidates = {
        QStringLiteral("SimSun"),
        QStringLiteral("NSimSun"),
        QStringLiteral("宋体"),
        QStringLiteral("新宋体"),
        QStringLiteral("AR PL UMing CN"),
        QStringLiteral("AR PL UMing TW MBE"),
        QStringLiteral("AR PL UMing TW"),
        QStringLiteral("AR PL UMing HK"),
        QStringLiteral("AR PL SungtiL GB"),
        QStringLiteral("Noto Serif CJK SC"),
        QStringLiteral("Noto Serif CJK TC"),
        QStringLiteral("Noto Serif CJK JP"),
        QStringLiteral("Source Han Serif SC"),
        QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("Source Han Sans SC"),
        QStringLiteral("WenQuanYi Zen Hei"),
        QStringLiteral("WenQuanYi Micro Hei"),
        QStringLiteral("Droid Sans Fallback"),
    };
    return candidates;
}

// Candidates form the outer loop, so the list's order wins over the order of installed families.
// The installed family's own spelling is returned. A face counts only if it declares Simplified or
// Traditional Chinese.
QString SongTypefaceFamily()
{
    const QStringList installed = QFontDatabase::families();
    for (const QString &candidate : SongTypefaceCandidates()) {
        for (const QString &family : installed) {
            if (family.compare(candidate, Qt::CaseInsensitive) != 0)
                continue;
            const auto systems = QFontDatabase::writingSystems(family);
            if (systems.contains(QFontDatabase::SimplifiedChinese) ||
                systems.contains(QFontDatabase::TraditionalChinese))
                return family;
        }
    }
    return {};
}

// A Song name with no qualifying face installed is returned unchanged.
QString PrintFontFamily(const QString &name)
{
    if (isSongName(name)) {
        const QString song = SongTypefaceFamily();
        if (!song.isEmpty())
            return song;
    }
    return name;
}

// ExactMatch keeps 297 × 65 mm instead of letting Qt snap it to a nearby standard size. Zero
// margins put the paint origin at the page corner.
QPageLayout ChequePdfPageLayout()
{
    const QPageSize size(QSizeF(ChequePageWidth, ChequePageHeight), QPageSize::Millimeter,
                         QStringLiteral("Cheque %1x%2mm").arg(ChequePageWidth).arg(ChequePageHeight),
                         QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Delegates to the device constructor, which sets the default font, and then records the printer;
// a QPrinter is itself the paint device.
QtPrintSurface::QtPrintSurface(QPrinter *printer, Finisher finisher)
    : QtPrintSurface(static_cast<QPaintDevice *>(printer))
{
    m_printer = printer;
    m_finisher = std::move(finisher);
}

QtPrintSurface::QtPrintSurface(QPaintDevice *device) : m_printer(nullptr), m_device(device)
{
    m_font.setFamily(PrintFontFamily(SongFontName.toString()));
    m_font.setPointSizeF(10);
}

// Ends a painter left active when endDoc never ran or never reached end().
QtPrintSurface::~QtPrintSurface()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool QtPrintSurface::fail(const QString &why)
{
    m_error = why;
    return false;
}

// For example, a printer at 600 dpi gives 23.62 dots per millimetre. A plain device uses its
// logical vertical DPI.
double QtPrintSurface::dotsPerMillimetre() const
{
    return (m_printer ? m_printer->resolution() : m_device->logicalDpiY()) / MillimetresPerInch;
}

// Only the millimetre mode is accepted; any other mode fails with a message.
bool QtPrintSurface::setScaleMode(int mode)
{
    if (mode != ScaleModeMillimetres)
        return fail(QStringLiteral("只支持毫米坐标。"));
    return true;
}

bool QtPrintSurface::setOrientation(int code)
{
    if (code != OrientationPortrait)
        return fail(QStringLiteral("只支持纵向打印。"));
    return true;
}

bool QtPrintSurface::setPaperSize(int)
{
    // The paper is chosen with the page layout before the surface is made (ChequePaper): forcing
    // A3 on a printer without it would have the page scaled or refused, which moves every field.
    return true;
}

// The logical page is the printable area in millimetres; nothing is moved or scaled to fit it.
bool QtPrintSurface::setScaleLeft(double value)
{
    // The scale values are only checked: left and top must be finite, and width and height must
    // also be non-zero. Nothing is stored.
    return std::isfinite(value);
}
bool QtPrintSurface::setScaleTop(double value)
{
    return std::isfinite(value);
}
bool QtPrintSurface::setScaleHeight(double value)
{
    return std::isfinite(value) && value != 0;
}
bool QtPrintSurface::setScaleWidth(double value)
{
    return std::isfinite(value) && value != 0;
}

bool QtPrintSurface::setFontName(const QString &name)
{
    if (name.trimmed().isEmpty())
        return fail(QStringLiteral("字体名为空。"));
    m_font.setFamily(PrintFontFamily(name));
    return true;
}

// The size is accepted only if it is finite and in (0, 2048] points.
bool QtPrintSurface::setFontSize(double points)
{
    if (!std::isfinite(points) || points <= 0 || points > LargestFontSize)
        return fail(QStringLiteral("字号无效。"));
    m_font.setPointSizeF(points);
    return true;
}

bool QtPrintSurface::setFontBold(bool bold)
{
    m_font.setBold(bold);
    return true;
}

bool QtPrintSurface::setFontItalic(bool italic)
{
    m_font.setItalic(italic);
    return true;
}

bool QtPrintSurface::setCurrentX(double x)
{
    // The position is accepted only if it is finite and at most 10000 mm from the origin on either
    // side.
    if (!std::isfinite(x) || std::abs(x) > LargestPosition)
        return fail(QStringLiteral("位置超出范围。"));
    m_x = x;
    return true;
}

bool QtPrintSurface::setCurrentY(double y)
{
    if (!std::isfinite(y) || std::abs(y) > LargestPosition)
        return fail(QStringLiteral("位置超出范围。"));
    m_y = y;
    return true;
}

double QtPrintSurface::lineHeight() const
{
    // Line spacing is measured in device dots and divided back into millimetres.
    return QFontMetricsF(m_font, m_device).lineSpacing() / dotsPerMillimetre();
}

// The job starts with the first text or line.
bool QtPrintSurface::startPage()
{
    // m_started is set even when begin() fails, so begin is not retried. Every later call fails
    // with the same message, and so does any call after endDoc.
    if (m_ended)
        return fail(QStringLiteral("打印作业已结束。"));
    if (!m_started) {
        m_started = true;
        if (!m_painter.begin(m_device))
            m_startFailed = true;
    }
    if (m_startFailed)
        return fail(QStringLiteral("无法开始打印作业。"));
    return true;
}

bool QtPrintSurface::drawLine(double x1, double y1, double x2, double y2, LineInk ink)
{
    if (!startPage())
        return false;
    const double scale = dotsPerMillimetre();
    // 0.1 mm dark lines, 0.05 mm light grey ones.
    const bool light = ink == LineInk::Light;
    // At 600 dpi, a dark line is 2.36 dots wide and a light one 1.18 dots. Flat caps keep lines
    // from running past their end points.
    QPen pen(light ? QColor(170, 170, 170) : QColor(Qt::black), (light ? 0.05 : 0.1) * scale);
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
    m_painter.drawLine(QPointF(x1 * scale, y1 * scale), QPointF(x2 * scale, y2 * scale));
    return true;
}

bool QtPrintSurface::printText(const QString &text)
{
    if (!startPage())
        return false;

    const double scale = dotsPerMillimetre();
    QColor ink = Qt::black;
    // Texts are measured only when an area check or measureTexts is on, and never while drawing
    // page marks. Red ink is used only in the preview's mark mode, when this one text alone fails
    // the area check.
    if ((m_area || m_measure) && !m_pageMarks) {
        if (const std::optional<QRectF> box = inkBox(text)) {
            m_measured.append({m_field, m_digitPlace, *box});
            if (m_area && m_markOnly &&
                !PrintableAreaProblem({m_measured.last()}, QString(), *m_area).isEmpty())
                ink = Qt::red;
        }
    }
    m_painter.setPen(ink);
    m_painter.setFont(m_font);
    // The box is 100 m on a side, so the text is neither wrapped nor clipped.
    const QRectF box(m_x * scale, m_y * scale, UnboundedMillimetres * scale, UnboundedMillimetres * scale);
    m_painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
    // After each text, X returns to 0 and Y moves down one line. The next text starts at the left
    // unless setCurrentX is called.
    m_x = 0;
    m_y += lineHeight();
    return true;
}

void QtPrintSurface::beginField(PrintField row, int digitPlace)
{
    m_field = row;
    m_digitPlace = digitPlace;
    // Starting a field ends page-mark mode, so its texts are measured again.
    m_pageMarks = false;
}

void QtPrintSurface::beginPageMarks()
{
    m_pageMarks = true;
}

void QtPrintSurface::refuseOutsidePrintableArea(const QString &printer)
{
    // Surfaces without a printer have no printable area, so the guard stays off for them.
    if (!m_printer)
        return;
    m_guardedPrinter = printer;
    // The guarded area is the size of the printer's paint rectangle (the page less its margins) in
    // millimetres, taken when the guard is switched on.
    m_area = m_printer->pageLayout().paintRect(QPageLayout::Millimeter).size();
    m_markOnly = false;
}

void QtPrintSurface::measureTexts()
{
    m_measure = true;
}

void QtPrintSurface::markOutsidePrintableArea(const QSizeF &area)
{
    m_area = area;
    m_markOnly = true;
}

// The box of the ink of `text` at the current position with the current font, in millimetres:
// from the first to the last character that is not a space, as high as the face's ascent and
// descent. nullopt for a text of spaces only.
std::optional<QRectF> QtPrintSurface::inkBox(const QString &text) const
{
    // For example, "  12 " gives first = 2 and end = 4. The box then runs from X plus the advance
    // of "  " to X plus the advance of "  12".
    qsizetype first = 0;
    while (first < text.size() && text.at(first).isSpace())
        ++first;
    qsizetype end = text.size();
    while (end > first && text.at(end - 1).isSpace())
        --end;
    if (first == end)
        return std::nullopt;
    const QFontMetricsF metrics(m_font, m_device);
    const double scale = dotsPerMillimetre();
    const double left = m_x + (first > 0 ? metrics.horizontalAdvance(text.left(first)) / scale : 0.0);
    const double right = m_x + metrics.horizontalAdvance(text.left(end)) / scale;
    return QRectF(QPointF(left, m_y), QPointF(right, m_y + metrics.height() / scale));
}

void QtPrintSurface::drawPrintableAreaEdges()
{
    const double scale = dotsPerMillimetre();
    // A width of 0 makes the pen cosmetic: one device pixel wide at any resolution.
    QPen edge(QColor(0, 0, 255), 0, Qt::DashLine);
    m_painter.setPen(edge);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(QRectF(0, 0, m_area->width() * scale, m_area->height() * scale));
}

bool QtPrintSurface::endDoc()
{
    // A second call returns true without doing anything.
    if (m_ended)
        return true;
    m_ended = true;
    if (!m_started)
        return true; // nothing was printed: no job
    if (m_startFailed)
        return fail(QStringLiteral("无法开始打印作业。"));
    // The edges are drawn last, over the texts, while the painter is still active.
    if (m_area && m_markOnly)
        drawPrintableAreaEdges();
    if (!m_painter.end() || (m_printer && m_printer->printerState() == QPrinter::Error))
        return fail(QStringLiteral("打印页没有写完。"));
    // The fits guard runs after the page has been ended. A failure therefore stops the finisher,
    // so the finished page is not handed on.
    if (!m_guardedPrinter.isEmpty()) {
        const QString problem = PrintableAreaProblem(m_measured, m_guardedPrinter, *m_area);
        if (!problem.isEmpty())
            return fail(problem);
    }
    if (m_finisher) {
        QString why;
        // The finisher runs only when everything before it succeeded, and m_job gets its job
        // number.
        if (!m_finisher(&why, &m_job))
            return fail(why);
    }
    return true;
}

void QtPrintSurface::setJobTitle(const QString &title)
{
    // The document name can only be changed before the painter has started.
    if (m_printer && !m_started)
        m_printer->setDocName(title);
}

namespace {

// The printer of a SurfaceWithPrinter. A base class of it, so that the printer is made before the
// surface that draws on it and goes after it.
struct PrinterHolder
{
    std::unique_ptr<QPrinter> printer;
};

class SurfaceOnItsPrinter final : private PrinterHolder, public QtPrintSurface
{
public:
    // Base classes are built in declaration order, so PrinterHolder::printer is already set when
    // the surface reads it here.
    SurfaceOnItsPrinter(std::unique_ptr<QPrinter> printer, Finisher finisher)
        : PrinterHolder{std::move(printer)}, QtPrintSurface(PrinterHolder::printer.get(), std::move(finisher))
    {
    }
};

} // namespace

std::unique_ptr<QtPrintSurface> SurfaceWithPrinter(std::unique_ptr<QPrinter> printer,
                                                   QtPrintSurface::Finisher finisher)
{
    return std::make_unique<SurfaceOnItsPrinter>(std::move(printer), std::move(finisher));
}

std::unique_ptr<QtPrintSurface> OpenPdfSurface(const QString &fileName)
{
    // The output uses high resolution, the cheque's 297 × 65 mm page layout and "vozaroz" as the
    // PDF's creator. There is no finisher, so endDoc just ends the file.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(fileName);
    printer->setPageLayout(ChequePdfPageLayout());
    printer->setCreator(QStringLiteral("vozaroz"));
    return SurfaceWithPrinter(std::move(printer));
}

} // namespace vozaroz
