/*
 * A layout editor over the main window's grid. LayoutCanvas renders the calibration sheet of the
 * window's current cheque into an image and keeps the measured text boxes and field anchors for
 * picking. It maps between view pixels and page millimetres with PageMapping, and writes drags and
 * arrow-key moves back into the grid cells of the window. Any edit or toggle in the window makes
 * the canvas dirty, and it renders again on its next paint or query. LayoutView follows the
 * window's bank, cheque type and printer, shows a status line, and runs the background-scan steps:
 * choose a file, mark two points, enter their distance and the first point's place, then save and
 * reload.
 */
#include "window/LayoutView.h"

#include "config/LayoutStore.h"
#include "config/Prompter.h"
#include "config/SafeFile.h"
#include "printing/CalibrationSheet.h"
#include "printing/PrintEngine.h"
#include "printing/PrinterService.h"
#include "printing/qt/QtPrintSurface.h"
#include "text/NumericText.h"
#include "window/ControlNames.h"
#include "window/Frminput.h"
#include "window/PrintCommands.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace vozaroz {

namespace {

constexpr double ViewMargin = 12;    // pixels round the page
// Text boxes are grown by this much on every side when hit-testing a click.
constexpr double PickSlack = 0.8;    // millimetres round a text that still pick it
constexpr double SmallStep = 0.5;    // millimetres an arrow key moves a field
constexpr double LargeStep = 5;      // with Shift
constexpr double ScanOpacity = 0.35; // the scan is drawn lightly under the fields
const QString ScanTitle = QStringLiteral("背景图");

QRectF pageRect()
{
    return QRectF(0, 0, ChequePageWidth, ChequePageHeight);
}

// "12.5, 3" (or with a full-width comma, or a blank between) as a point; nullopt otherwise.
std::optional<QPointF> readPlace(const QString &text)
{
    // A comma, ASCII or full-width, with optional blanks around it, or blanks alone, separates the
    // two numbers. "12.5 , 3" and "12.5 3" both give two parts; "1,2,3" gives three and is
    // refused.
    static const QRegularExpression separator(QStringLiteral("\\s*[,，]\\s*|\\s+"));
    const QStringList parts = text.trimmed().split(separator);
    if (parts.size() != 2)
        return std::nullopt;
    const std::optional<double> x = StrictNumber(parts[0]);
    const std::optional<double> y = StrictNumber(parts[1]);
    // Both numbers must parse strictly, be finite, and be no larger in magnitude than
    // ScanLargestMillimetres.
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y) || std::abs(*x) > ScanLargestMillimetres ||
        std::abs(*y) > ScanLargestMillimetres)
        return std::nullopt;
    return QPointF(*x, *y);
}

// The image of a scan's bytes, turned upright as its camera recorded; a null image when it cannot
// be read, with the reason in *error.
QImage decodeScan(const QByteArray &bytes, ScanFormat format, QString *error)
{
    // The bytes are copied because QBuffer needs a modifiable array. The reader is given the
    // format already detected, so it does not guess one from the data.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format == ScanFormat::Png ? "png" : "jpeg");
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}

void drawCross(QPainter &painter, QPointF at, double half)
{
    painter.drawLine(at - QPointF(half, 0), at + QPointF(half, 0));
    painter.drawLine(at - QPointF(0, half), at + QPointF(0, half));
}

} // namespace

// PageMapping

PageMapping::PageMapping(QPointF origin, double scale) : m_origin(origin), m_scale(scale) {}

// The scale is whichever of the two directions fits the page inside the margins more tightly,
// never below 0.1 pixels per millimetre. The origin centres the scaled page in the view.
PageMapping PageMapping::Fitting(const QSizeF &view, double margin)
{
    const double scale = std::max(0.1, std::min((view.width() - 2 * margin) / ChequePageWidth,
                                                (view.height() - 2 * margin) / ChequePageHeight));
    const QPointF origin((view.width() - ChequePageWidth * scale) / 2,
                         (view.height() - ChequePageHeight * scale) / 2);
    return PageMapping(origin, scale);
}

QPointF PageMapping::toView(QPointF mm) const
{
    return m_origin + mm * m_scale;
}

QRectF PageMapping::toView(const QRectF &mm) const
{
    return QRectF(toView(mm.topLeft()), mm.size() * m_scale);
}

// The inverse of toView: view pixels back to page millimetres.
QPointF PageMapping::toPage(QPointF pixels) const
{
    return (pixels - m_origin) / m_scale;
}

// The same mapping as toView, as a transform for the painter.
QTransform PageMapping::pageToView() const
{
    return QTransform(m_scale, 0, 0, m_scale, m_origin.x(), m_origin.y());
}

// Text boxes are searched from last to first, so the text drawn last wins where boxes overlap. If
// no box takes the point, the nearest anchor within slack plus CrosshairHalf is chosen; at equal
// distance the later anchor wins, because the test is <=.
std::optional<PrintField> RowAt(const QList<MeasuredText> &texts, const QList<FieldAnchor> &anchors,
                                QPointF mm, double slack)
{
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        if (it->box.adjusted(-slack, -slack, slack, slack).contains(mm))
            return it->row;
    }
    std::optional<PrintField> nearest;
    double best = slack + CrosshairHalf;
    for (const FieldAnchor &anchor : anchors) {
        const QPointF d = anchor.at - mm;
        const double distance = std::hypot(d.x(), d.y());
        if (distance <= best) {
            best = distance;
            nearest = anchor.row;
        }
    }
    return nearest;
}

// Each field once, in the order its first anchor appears.
QList<PrintField> RowsInOrder(const QList<FieldAnchor> &anchors)
{
    QList<PrintField> rows;
    for (const FieldAnchor &anchor : anchors) {
        if (!rows.contains(anchor.row))
            rows.append(anchor.row);
    }
    return rows;
}

// LayoutCanvas

LayoutCanvas::LayoutCanvas(Frminput &window, QWidget *parent) : QWidget(parent), m_window(window)
{
    setObjectName(QStringLiteral("layoutCanvas"));
    // Strong focus lets the canvas take arrow keys and Tab. With mouse tracking off, move events
    // arrive only while a button is held.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setMinimumSize(600, 180);
}

PageMapping LayoutCanvas::mapping() const
{
    return PageMapping::Fitting(size(), ViewMargin);
}

void LayoutCanvas::setPrintableArea(std::optional<QSizeF> area)
{
    m_area = area;
    invalidate();
}

void LayoutCanvas::selectRow(std::optional<PrintField> row)
{
    // Selecting the row already selected emits nothing.
    if (m_selected == row)
        return;
    m_selected = row;
    update();
    emit selectionChanged();
}

// Each of these three accessors renders first if the canvas is dirty, so it returns what the
// current grid gives.
const QList<MeasuredText> &LayoutCanvas::shownTexts()
{
    if (m_dirty)
        render();
    return m_texts;
}

const QList<FieldAnchor> &LayoutCanvas::shownAnchors()
{
    if (m_dirty)
        render();
    return m_anchors;
}

const QList<PrintField> &LayoutCanvas::unplacedRows()
{
    if (m_dirty)
        render();
    return m_unplaced;
}

void LayoutCanvas::setScan(const QImage &image, std::optional<QTransform> toPage)
{
    m_scan = image;
    m_scanToPage = toPage;
    update();
}

void LayoutCanvas::startMarking(const QImage &image)
{
    // A new scan to mark clears any marks and ends any press or drag in progress.
    m_pending = image;
    m_marks.clear();
    m_pressed = m_dragging = false;
    update();
    emit markingChanged();
}

void LayoutCanvas::stopMarking()
{
    m_pending = QImage();
    m_marks.clear();
    update();
    emit markingChanged();
}

// Fits the pending image inside the view's margins, keeping its aspect. The scale is in page
// millimetres per image pixel, and the image's top-left corner is placed at the page point under
// the view's margin corner.
QTransform LayoutCanvas::pendingToPage() const
{
    if (m_pending.isNull())
        return {};
    // As large as the view holds it, for marks as exact as the eye makes them.
    const PageMapping map = mapping();
    const QPointF corner = map.toPage(QPointF(ViewMargin, ViewMargin));
    const double scale = std::min((width() - 2 * ViewMargin) / map.scale() / m_pending.width(),
                                  (height() - 2 * ViewMargin) / map.scale() / m_pending.height());
    return QTransform(scale, 0, 0, scale, corner.x(), corner.y());
}

void LayoutCanvas::invalidate()
{
    m_dirty = true;
    update();
}

LayoutGrid LayoutCanvas::currentGrid() const
{
    return TakeChequeSnapshot(m_window).grid;
}

void LayoutCanvas::render()
{
    // Cleared first, so anything this render triggers does not render again.
    m_dirty = false;
    // The sheet is drawn at a whole number of dots an inch, the only resolutions an image keeps
    // exactly; the view then scales the image the little that is left.
    const double dpr = devicePixelRatioF();
    // Example: at 4 view pixels per millimetre and a device pixel ratio of 1, 4 × 25.4 = 101.6
    // rounds to 102 dpi, about 4.016 dots per mm. Resolutions below 48 dpi are raised to 48.
    const int dpi = std::max(48, static_cast<int>(std::lround(mapping().scale() * dpr * 25.4)));
    m_sheetDotsPerMm = dpi / 25.4;
    QImage image(static_cast<int>(std::ceil(ChequePageWidth * m_sheetDotsPerMm)),
                 static_cast<int>(std::ceil(ChequePageHeight * m_sheetDotsPerMm)),
                 QImage::Format_ARGB32_Premultiplied);
    // 102 dpi gives lround(102 / 0.0254) = 4016 dots per metre.
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::transparent);

    const ChequeSnapshot cheque = TakeChequeSnapshot(m_window);
    const LayoutStore &store = m_window.layoutStore();
    // The sheet's heading names the selected bank and cheque type and today's date.
    const CalibrationHeading heading{BankNames().value(store.bankIndex()),
                                     ChequeTypeNames().value(store.chequeType()), QDate::currentDate()};
    QtPrintSurface surface(&image);
    // Asked for before rendering, so the surface records each text's box for picking and
    // highlighting.
    surface.measureTexts();
    if (m_area)
        surface.markOutsidePrintableArea(*m_area);
    RenderCalibrationSheet(surface, cheque, heading);
    m_texts = surface.measuredTexts();
    m_sheet = image;

    m_anchors.clear();
    m_unplaced.clear();
    // A field with both coordinates becomes an anchor. A field missing either is listed once as
    // unplaced, and showStatus reports it.
    for (const PlacedField &field : ChequeFields(CalibrationCheque(cheque))) {
        if (field.x && field.y)
            m_anchors.append({field.row, QPointF(*field.x, *field.y)});
        else if (!m_unplaced.contains(field.row))
            m_unplaced.append(field.row);
    }
}

void LayoutCanvas::paintEvent(QPaintEvent *)
{
    if (m_dirty)
        render();
    const PageMapping map = mapping();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(200, 200, 200));
    // While marking, only the pending image and its marks are drawn. The crosses are drawn after
    // the transform is reset, so they stay 10 px long at any scale.
    if (marking()) {
        // The new scan alone, and the marks set on it.
        const QTransform toView = pendingToPage() * map.pageToView();
        painter.setTransform(toView);
        painter.drawImage(QPointF(0, 0), m_pending);
        painter.resetTransform();
        painter.setPen(QPen(Qt::red, 2));
        for (const QPointF &mark : std::as_const(m_marks))
            drawCross(painter, toView.map(mark), 10);
        return;
    }
    painter.fillRect(map.toView(pageRect()), Qt::white);
    // The stored scan is drawn at ScanOpacity under the sheet, through its own image-to-page
    // transform and then the page-to-view mapping.
    if (!m_scan.isNull() && m_scanToPage) {
        painter.save();
        painter.setOpacity(ScanOpacity);
        painter.setTransform(*m_scanToPage * map.pageToView());
        painter.drawImage(QPointF(0, 0), m_scan);
        painter.restore();
    }

    // The sheet's size in millimetres comes from its pixel size and its dots per mm, so the image
    // lands exactly on the page rectangle.
    const QSizeF sheetSize(m_sheet.width() / m_sheetDotsPerMm, m_sheet.height() / m_sheetDotsPerMm);
    painter.drawImage(map.toView(QRectF(QPointF(0, 0), sheetSize)), m_sheet);
    if (m_selected) {
        painter.setPen(QPen(QColor(0, 90, 255), 1.5));
        painter.setBrush(QColor(0, 90, 255, 40));
        // A field can have several texts; each of its boxes is outlined, 2 px larger than the
        // text.
        for (const MeasuredText &text : std::as_const(m_texts)) {
            if (text.row == *m_selected)
                painter.drawRect(map.toView(text.box).adjusted(-2, -2, 2, 2));
        }
    }
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(map.toView(pageRect()));
}

void LayoutCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The sheet's resolution follows the view's scale, so any resize renders it again.
    invalidate();
}

void LayoutCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    const QPointF mm = mapping().toPage(event->position());
    if (marking()) {
        // The click is mapped from page millimetres into the pending image's pixels. Up to two
        // marks are taken, and only inside the image. The second mark emits marksSet.
        const QPointF onImage = pendingToPage().inverted().map(mm);
        if (m_marks.size() < 2 && QRectF(m_pending.rect()).contains(onImage)) {
            m_marks.append(onImage);
            update();
            emit markingChanged();
            if (m_marks.size() == 2)
                emit marksSet();
        }
        return;
    }
    // Rendered before picking, so the hit test uses the boxes of the current grid.
    if (m_dirty)
        render();
    selectRow(RowAt(m_texts, m_anchors, mm, PickSlack));
    // A press that selects nothing starts no drag.
    m_pressed = m_selected.has_value();
    m_dragging = false;
    m_pressAt = event->position();
    // The grid at the press. Each move applies the whole offset from the press to this snapshot,
    // so moves never add up on each other.
    m_gridAtPress = currentGrid();
}

void LayoutCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !m_selected)
        return QWidget::mouseMoveEvent(event);
    // Until the pointer has travelled the platform's drag distance, a press is only a selection.
    if (!m_dragging && (event->position() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragging = true;
    const PageMapping map = mapping();
    const QPointF moved = map.toPage(event->position()) - map.toPage(m_pressAt);
    writeRow(*m_selected,
             WithEdits(m_gridAtPress, MovedRowCells(m_gridAtPress, *m_selected, moved.x(), moved.y())));
}

void LayoutCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
        m_dragging = false;
    }
    QWidget::mouseReleaseEvent(event);
}

void LayoutCanvas::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_dragging && m_selected) {
        // Escape during a drag puts the field back where the drag began.
        writeRow(*m_selected, m_gridAtPress);
        m_pressed = m_dragging = false;
        return;
    }
    if (event->key() == Qt::Key_Escape && marking()) {
        stopMarking();
        return;
    }
    // Shift takes each arrow step to LargeStep instead of SmallStep.
    const double step = event->modifiers().testFlag(Qt::ShiftModifier) ? LargeStep : SmallStep;
    switch (event->key()) {
    case Qt::Key_Left:
        return moveSelected(-step, 0);
    case Qt::Key_Right:
        return moveSelected(step, 0);
    case Qt::Key_Up:
        return moveSelected(0, -step);
    case Qt::Key_Down:
        return moveSelected(0, step);
    default:
        QWidget::keyPressEvent(event);
    }
}

bool LayoutCanvas::focusNextPrevChild(bool next)
{
    // Tab goes through the fields in printing order, then on to the dialog's buttons.
    if (marking())
        return QWidget::focusNextPrevChild(next);
    // Example with fields A, B and C. With nothing selected, Tab picks A and Shift-Tab picks C.
    // Tab on C falls past the end, clears the selection and passes focus on to the next widget.
    const QList<PrintField> rows = RowsInOrder(shownAnchors());
    const qsizetype at = m_selected ? rows.indexOf(*m_selected) : -1;
    const qsizetype to = next ? at + 1 : (at < 0 ? rows.size() - 1 : at - 1);
    if (to < 0 || to >= rows.size()) {
        selectRow(std::nullopt);
        return QWidget::focusNextPrevChild(next);
    }
    selectRow(rows[to]);
    return true;
}

void LayoutCanvas::moveSelected(double dx, double dy)
{
    // Keys do nothing while the mouse is held, so they cannot conflict with a drag.
    if (!m_selected || marking() || m_pressed)
        return;
    const LayoutGrid grid = currentGrid();
    writeRow(*m_selected, WithEdits(grid, MovedRowCells(grid, *m_selected, dx, dy)));
}

void LayoutCanvas::writeRow(PrintField row, const LayoutGrid &grid)
{
    // Grid cells are numbered from 1 and the grid's rows follow the PrintField values, so the row
    // index is the field's value plus one.
    const int r = static_cast<int>(row) + 1;
    for (int k = 1; k <= ParamCount; ++k) {
        QLineEdit *cell = m_window.gridCell(r, k);
        const QString &text = grid[r - 1][k - 1];
        // Only cells whose text differs are written.
        if (cell->text() != text)
            Frminput::SetBoxText(cell, text);
    }
    invalidate();
    emit selectionChanged();
}

// LayoutView

LayoutView::LayoutView(Frminput &window)
    : QDialog(&window), m_window(window), m_canvas(new LayoutCanvas(window, this)),
      m_status(new QLabel(this)), m_scanNote(new QLabel(this)), m_printerNote(new QLabel(this)),
      m_refresh(new QTimer(this)), m_scanButton(new QPushButton(QStringLiteral("背景图…"), this)),
      m_removeButton(new QPushButton(QStringLiteral("移除背景图"), this))
{
    setObjectName(QStringLiteral("LayoutView"));
    // The dialog deletes itself when closed; ShowLayoutView then builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(true);
    m_scanButton->setObjectName(QStringLiteral("layoutScanButton"));
    m_scanButton->setToolTip(QStringLiteral("选一张此银行此类支票的空白支票扫描图或照片（PNG、JPEG），"
                                            "标出其上两点并输入两点的距离，图即按比例放在版面下；不会打印"));
    m_removeButton->setObjectName(QStringLiteral("layoutScanRemoveButton"));
    m_status->setObjectName(QStringLiteral("layoutStatus"));
    m_scanNote->setObjectName(QStringLiteral("layoutScanNote"));
    m_printerNote->setObjectName(QStringLiteral("layoutPrinterNote"));
    for (QLabel *label : {m_status, m_scanNote, m_printerNote}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    // The printer note alone stays on one line.
    m_printerNote->setWordWrap(false);
    m_scanNote->setStyleSheet(QStringLiteral("color: #b00000"));
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setAutoDefault(false);
    m_scanButton->setAutoDefault(false);
    m_removeButton->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_scanButton);
    buttons->addWidget(m_removeButton);
    buttons->addWidget(m_scanNote, 1);
    buttons->addWidget(m_printerNote);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_canvas, 1);
    layout->addWidget(m_status);
    resize(1260, 440);

    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_scanButton, &QPushButton::clicked, this, &LayoutView::chooseScan);
    connect(m_removeButton, &QPushButton::clicked, this, &LayoutView::removeScan);
    connect(m_canvas, &LayoutCanvas::selectionChanged, this, &LayoutView::showStatus);
    connect(m_canvas, &LayoutCanvas::markingChanged, this, &LayoutView::showStatus);
    // The marks are answered after the click that set the second one has been handled.
    connect(m_canvas, &LayoutCanvas::marksSet, this, &LayoutView::finishMarking, Qt::QueuedConnection);

    // Whatever changes the grid, the offsets or the cheque's texts is drawn again; another bank or
    // cheque type brings its own page and scan.
    // A new layout writes sixty cells: they are taken in once, when the window is done.
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(0);
    connect(m_refresh, &QTimer::timeout, this, [this] {
        followPair();
        showStatus();
    });
    const auto redraw = [this] {
        m_canvas->invalidate();
        m_refresh->start();
    };
    // Every line edit and radio button of the window triggers a redraw, whatever it belongs to.
    for (QLineEdit *box : window.findChildren<QLineEdit *>())
        connect(box, &QLineEdit::textChanged, this, redraw);
    for (QRadioButton *button : window.findChildren<QRadioButton *>())
        connect(button, &QRadioButton::toggled, this, redraw);

    followPrinter();
    followPair();
    showStatus();
    m_canvas->setFocus(Qt::OtherFocusReason);
}

void LayoutView::changeEvent(QEvent *event)
{
    // Back from the window: the captions the window writes when a box is left are drawn too, and
    // the printable area of the printer chosen meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_canvas->invalidate();
        followPrinter();
    }
    QDialog::changeEvent(event);
}

void LayoutView::followPrinter()
{
    PrinterService &printers = m_window.printerService();
    const QString printer = printers.currentPrinterName();
    // m_printer is unset before the first call, so the first call always sets the area. After
    // that, the area is only read again when the printer name changes. An empty name means no
    // area.
    if (m_printer && *m_printer == printer)
        return;
    m_printer = printer;
    const std::optional<QSizeF> area = printer.isEmpty() ? std::nullopt : printers.printableArea();
    m_canvas->setPrintableArea(area);
    m_printerNote->setText(
        area ? QStringLiteral("蓝色虚线：打印机 %1 的可打印区域，区域外的项为红色").arg(printer)
             : QStringLiteral("打印机的可打印区域未知，未画出"));
}

void LayoutView::followPair()
{
    const LayoutStore &store = m_window.layoutStore();
    // The same bank and cheque type leave everything as it is.
    if (store.bankIndex() == m_bank && store.chequeType() == m_type)
        return;
    m_bank = store.bankIndex();
    m_type = store.chequeType();
    setWindowTitle(
        QStringLiteral("版式编辑 — %1 %2").arg(BankNames().value(m_bank), ChequeTypeNames().value(m_type)));
    // Any marking and selection belong to the previous bank and type, so both are dropped before
    // its scan is loaded.
    m_canvas->stopMarking();
    m_canvas->selectRow(std::nullopt);
    m_canvas->invalidate();
    loadScan();
}

void LayoutView::loadScan()
{
    QString error;
    std::optional<StoredScan> stored = LoadLayoutScan(m_window.programFolder(), m_bank, m_type, &error);
    QImage image;
    if (stored) {
        image = decodeScan(stored->image, stored->record.format, &error);
        // A decoded image whose size differs from the size saved with its placement is not shown.
        if (!image.isNull() && image.size() != stored->record.imageSize) {
            error = QStringLiteral("背景图的大小与其比例文件不符");
            image = QImage();
        }
    }
    // The scan is placed only when its image decoded; stored is set in that case.
    m_canvas->setScan(image, image.isNull() ? std::nullopt : ScanToPage(stored->record.placement));
    m_scanNote->setText(error.isEmpty() ? QString() : QStringLiteral("背景图未显示：") + error);
    // The remove button is also enabled when only an error was reported, so a stored scan that
    // cannot be shown can still be removed.
    m_removeButton->setEnabled(!image.isNull() || !error.isEmpty());
    showStatus();
}

void LayoutView::chooseScan()
{
    const QString path =
        m_window.prompter().openFileName(QStringLiteral("背景图：空白支票的扫描图或照片"),
                                         QStringLiteral("图片 (*.png *.jpg *.jpeg *.PNG *.JPG *.JPEG)"));
    if (path.isEmpty())
        return;
    // The file chosen may be reached through links (a home folder on another disk); what is read
    // is a regular file, so a FIFO or device cannot hold the program up.
    const QString target = QFileInfo(path).canonicalFilePath();
    QByteArray bytes;
    QString why;
    const ReadOutcome read = ReadPlainFile(target.isEmpty() ? path : target, ScanImageSizeCap, &bytes, &why);
    if (read != ReadOutcome::Read) {
        m_window.prompter().showMessage(
            QStringLiteral("无法读取 %1：%2")
                .arg(QDir::toNativeSeparators(path),
                     read == ReadOutcome::Missing ? QStringLiteral("文件不存在") : why),
            ScanTitle, MessageIcon::Warning);
        return;
    }
    // The format comes from the bytes, whatever the file's extension.
    const std::optional<ScanFormat> format = ScanFormatOf(bytes);
    if (!format) {
        m_window.prompter().showMessage(
            QStringLiteral("%1 不是 PNG 或 JPEG 图片。").arg(QDir::toNativeSeparators(path)), ScanTitle,
            MessageIcon::Warning);
        return;
    }
    const QImage image = decodeScan(bytes, *format, &why);
    if (image.isNull()) {
        m_window.prompter().showMessage(
            QStringLiteral("无法读取图片 %1：%2").arg(QDir::toNativeSeparators(path), why), ScanTitle,
            MessageIcon::Warning);
        return;
    }
    // The bytes and their format are kept until the marks are answered, and it is these bytes that
    // SaveLayoutScan saves.
    m_pendingBytes = bytes;
    m_pendingFormat = *format;
    m_canvas->startMarking(image);
    m_canvas->setFocus(Qt::OtherFocusReason);
}

void LayoutView::finishMarking()
{
    const QList<QPointF> marks = m_canvas->marks();
    // Nothing is done if marking ended before the queued signal arrived, for example through
    // Escape, or if there are not exactly two marks.
    if (!m_canvas->marking() || marks.size() != 2)
        return;
    Prompter &prompter = m_window.prompter();
    const auto abandon = [this] {
        m_canvas->stopMarking();
        m_pendingBytes.clear();
    };
    const QPointF along = marks[1] - marks[0];
    // Marks closer than ScanShortestMarkPixels in image pixels are refused, and the user has to
    // choose the scan again.
    if (std::hypot(along.x(), along.y()) < ScanShortestMarkPixels) {
        prompter.showMessage(QStringLiteral("两个点离得太近，请重新选择背景图并标出相距较远的两点。"),
                             ScanTitle, MessageIcon::Warning);
        return abandon();
    }
    double distance = 0;
    for (;;) {
        const QString answer =
            prompter.inputBox(QStringLiteral("两点在支票上的实际距离（毫米）："), ScanTitle, QString());
        // An empty answer at either question abandons the scan.
        if (answer.trimmed().isEmpty())
            return abandon();
        // Text that is not a number reads as 0, which the range check refuses; the question is
        // then asked again.
        distance = StrictNumber(answer).value_or(0);
        if (std::isfinite(distance) && distance > 0 && distance <= ScanLargestMillimetres)
            break;
        prompter.showMessage(QStringLiteral("距离应为 0 到 1000 之间的毫米数，例如 250。"), ScanTitle,
                             MessageIcon::Warning);
    }
    QPointF place;
    for (;;) {
        const QString answer =
            prompter.inputBox(QStringLiteral("第一点在版面上的位置（毫米，向右, 向下），支票左上角为 0, 0："),
                              ScanTitle, QStringLiteral("0, 0"));
        if (answer.trimmed().isEmpty())
            return abandon();
        if (const std::optional<QPointF> read = readPlace(answer)) {
            place = *read;
            break;
        }
        prompter.showMessage(QStringLiteral("位置应为两个毫米数，以逗号分开，例如 12, 5。"), ScanTitle,
                             MessageIcon::Warning);
    }
    const QImage image = m_canvas->pendingScan();
    // The image size saved here is what loadScan compares the decoded image against.
    const ScanRecord record{m_pendingFormat, image.size(), {marks[0], marks[1], distance, place}};
    QString error;
    if (!SaveLayoutScan(m_window.programFolder(), m_bank, m_type, m_pendingBytes, record, &error)) {
        prompter.showMessage(QStringLiteral("背景图未能保存：") + error, ScanTitle, MessageIcon::Critical);
        return abandon();
    }
    // Once saved, the pending scan is dropped and the saved one is loaded the same way as at
    // start.
    abandon();
    loadScan();
}

void LayoutView::removeScan()
{
    // The answer defaults to no.
    if (!m_window.prompter().askYesNo(QStringLiteral("移除此银行此类支票的背景图？"), ScanTitle, false))
        return;
    QString error;
    if (!RemoveLayoutScan(m_window.programFolder(), m_bank, m_type, &error))
        m_window.prompter().showMessage(QStringLiteral("背景图未能移除：") + error, ScanTitle,
                                        MessageIcon::Critical);
    // Reloaded whether or not the removal succeeded, so the view shows what is stored now.
    loadScan();
}

void LayoutView::showStatus()
{
    if (m_canvas->marking()) {
        static const QString steps[] = {
            QStringLiteral("标出第一点：在图上点击支票上一条横线（如上边）的左端。Esc 取消。"),
            QStringLiteral("标出第二点：点击同一条横线的右端。"),
            QStringLiteral("请输入两点的距离。"),
        };
        // The step shown follows the number of marks: none, one, then two or more.
        m_status->setText(steps[std::min<qsizetype>(m_canvas->marks().size(), 2)]);
        return;
    }
    QStringList unplaced;
    for (const PrintField row : m_canvas->unplacedRows())
        unplaced << RowName(row);
    const QString missing = unplaced.isEmpty()
                                ? QString()
                                : QStringLiteral("\n未显示：%1（参数表中的位置不是数字，无法按位置打印）")
                                      .arg(unplaced.join(QStringLiteral("、")));
    const std::optional<PrintField> row = m_canvas->selectedRow();
    if (!row) {
        m_status->setText(
            QStringLiteral("点击一项选中它，拖动或用方向键移动（每步 0.5 毫米，按住 Shift 每步 "
                           "5 毫米），Tab 换下一项。改动写进参数表，按“微调和参数保存”才保存。") +
            missing);
        return;
    }
    const int r = static_cast<int>(*row) + 1;
    const auto cell = [this, r](int k) { return m_window.gridCell(r, k)->text(); };
    QString where;
    // The two date fields use cells 1, 3 and 5 for the year, month and day and cell 2 for the top.
    // Every other field uses cell 1 for the left and cell 2 for the top.
    if (*row == PrintField::CapitalDate || *row == PrintField::StubIssueDate) {
        where = QStringLiteral("年 %1  月 %2  日 %3  上距 %4").arg(cell(1), cell(3), cell(5), cell(2));
    } else {
        where = QStringLiteral("左边距 %1  上距 %2").arg(cell(1), cell(2));
    }
    m_status->setText(
        QStringLiteral("%1：%2（另加整体微调 右移 %3、下移 %4）")
            .arg(RowName(*row), where, m_window.rightOffsetBox()->text(), m_window.downOffsetBox()->text()) +
        missing);
}

LayoutView *ShowLayoutView(Frminput &window)
{
    // An existing dialog, found by the object name set in its constructor, is raised instead of
    // opening a second one.
    auto *view = window.findChild<LayoutView *>(QStringLiteral("LayoutView"), Qt::FindDirectChildrenOnly);
    if (!view) {
        view = new LayoutView(window);
        view->show();
    }
    view->raise();
    view->activateWindow();
    return view;
}

void AttachLayoutView(Frminput &window)
{
    QObject::connect(window.button(ControlName::LayoutViewButton), &QPushButton::clicked, &window,
                     [&window] { ShowLayoutView(window); });
}

} // namespace vozaroz
