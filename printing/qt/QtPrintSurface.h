#pragma once

#include "printing/PrintSurface.h"
#include "printing/PrintableArea.h"

#include <QFont>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QPaintDevice;
class QPrinter;
class QPageLayout;

namespace vozaroz {

// The faces tried, in this order, for the font name "宋体": Song and Ming faces first, then other
// faces with Han characters. Fontconfig does not map "宋体" by itself.
const QStringList &SongTypefaceCandidates();

// The first installed face of SongTypefaceCandidates() that has Han characters; "" when none has.
// Needs a QGuiApplication.
QString SongTypefaceFamily();

// The face actually used for a font name: "宋体" (and SimSun, 新宋体, NSimSun) become
// SongTypefaceFamily() when there is one; any other name is kept.
QString PrintFontFamily(const QString &name);

// The page of PDF output: 297 × 65 mm, portrait, no margins, so the origin is the page corner.
QPageLayout ChequePdfPageLayout();

// A print surface that draws with a QPainter on a QPrinter (a device or a PDF file) whose page
// layout is already set. One logical unit is one millimetre, the origin is the top-left corner of
// the printer's paint rectangle (the page less its margins), nothing is scaled. A text is placed
// by the top-left of its first character; then X goes to 0 and Y down by the font's line
// spacing. Font sizes are points. The painter starts with the first text; EndDoc finishes the
// page and then runs the finisher (for instance, hand the file to the spooler).
class QtPrintSurface : public PrintSurface
{
public:
    // Hands the finished page on; false with *error set when it could not, otherwise *job is the
    // spooler's job number (0 when there is none).
    using Finisher = std::function<bool(QString *error, int *job)>;

    // `printer` must outlive the surface; the surface never owns it.
    explicit QtPrintSurface(QPrinter *printer, Finisher finisher = {});
    // A surface that draws on `device` (an image the layout view shows) at the device's resolution:
    // no printer, no job; EndDoc finishes the drawing.
    explicit QtPrintSurface(QPaintDevice *device);
    ~QtPrintSurface() override;
    QtPrintSurface(const QtPrintSurface &) = delete;
    QtPrintSurface &operator=(const QtPrintSurface &) = delete;

    bool setScaleMode(int mode) override;
    bool setOrientation(int code) override;
    bool setPaperSize(int code) override;
    bool setScaleLeft(double value) override;
    bool setScaleTop(double value) override;
    bool setScaleHeight(double value) override;
    bool setScaleWidth(double value) override;
    bool setFontName(const QString &name) override;
    bool setFontSize(double points) override;
    bool setFontBold(bool bold) override;
    bool setFontItalic(bool italic) override;
    double currentX() const override { return m_x; }
    double currentY() const override { return m_y; }
    bool setCurrentX(double x) override;
    bool setCurrentY(double y) override;
    bool printText(const QString &text) override;
    bool drawLine(double x1, double y1, double x2, double y2, LineInk ink) override;
    void beginField(PrintField row, int digitPlace) override;
    void beginPageMarks() override;
    bool endDoc() override;

    // The fits guard of a job: every text is measured as it is printed, and EndDoc hands nothing
    // on when any of them lies outside the printer's printable area (the page less its minimum
    // margins); errorText() then names the fields. Page marks (beginPageMarks) are not measured.
    void refuseOutsidePrintableArea(const QString &printer);
    // The preview's mark: the edges of the printable area `area` (millimetres) of the printer the
    // cheque would go to are drawn, and every text outside it is drawn in red.
    void markOutsidePrintableArea(const QSizeF &area);
    // Every text of a field is measured, without a check (the layout view finds fields by them).
    void measureTexts();
    // The texts measured so far (only while measureTexts or one of the two checks above is on).
    const QList<MeasuredText> &measuredTexts() const { return m_measured; }
    QString errorText() const override { return m_error; }
    int jobId() const override { return m_job; }
    void setJobTitle(const QString &title) override;

    // The font the next text is drawn with.
    QFont font() const { return m_font; }
    // Height of one line of the current font, in millimetres.
    double lineHeight() const;

private:
    bool fail(const QString &why);
    bool startPage();
    double dotsPerMillimetre() const;
    std::optional<QRectF> inkBox(const QString &text) const;
    void drawPrintableAreaEdges();

    QPrinter *m_printer;
    QPaintDevice *m_device; // the printer, or what the surface draws on without one
    Finisher m_finisher;
    QPainter m_painter;
    QFont m_font;
    double m_x = 0;
    double m_y = 0;
    bool m_started = false;
    bool m_ended = false;
    bool m_startFailed = false;
    QString m_error;
    PrintField m_field = PrintField::CapitalDate;
    int m_digitPlace = -1;
    bool m_pageMarks = false;     // the texts are page marks, not fields: not measured
    QString m_guardedPrinter;     // the printer of the fits guard; "" when it is off
    std::optional<QSizeF> m_area; // the printable area texts are measured against
    bool m_markOnly = false;      // preview: mark what lies outside instead of refusing
    bool m_measure = false;       // measure the texts without a check
    QList<MeasuredText> m_measured;
    int m_job = 0;
};

// A surface together with a printer made for it alone (a PDF file, a spooler job's file): the
// printer lives exactly as long as the surface.
std::unique_ptr<QtPrintSurface> SurfaceWithPrinter(std::unique_ptr<QPrinter> printer,
                                                   QtPrintSurface::Finisher finisher = {});

// A surface that writes one page of 297 × 65 mm to a PDF file.
std::unique_ptr<QtPrintSurface> OpenPdfSurface(const QString &fileName);

} // namespace vozaroz
