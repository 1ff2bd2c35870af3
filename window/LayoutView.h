#pragma once

// The layout view (版式编辑…): the page of the selected bank and cheque type drawn to scale the way
// the calibration sheet draws it (every field at its grid position plus the offsets, sample texts
// where a box is empty, the millimetre ruler), the printable area of the current printer outlined,
// and under it, lightly, a scan of a blank cheque of that bank and type.
//
// How data flows through it: the view reads the cheque and the grid from the window every time it
// draws (TakeChequeSnapshot) and draws them with the print engine's own geometry on an image
// (QtPrintSurface). A drag or an arrow key works out the row's new position cells (MovedRowCells)
// and writes them into the window's grid; nothing else is written, so the grid stays the one source
// of the layout, the window's unsaved-edits question covers the moves, and only 微调和参数保存
// stores them. The scan and its scale live in files of their own (LayoutScan.h).

#include "cheque/PrintField.h"
#include "config/LayoutScan.h"
#include "printing/LayoutMove.h"
#include "printing/PrintableArea.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;

namespace vozaroz {

class Frminput;

// Millimetres of the page and pixels of the view: the page's top-left corner at `origin`, `scale`
// pixels a millimetre.
class PageMapping
{
public:
    PageMapping() = default;
    PageMapping(QPointF origin, double scale);

    // The largest scale at which the cheque's page with `margin` pixels round it fits `view`, the
    // page in the middle.
    static PageMapping Fitting(const QSizeF &view, double margin);

    QPointF toView(QPointF mm) const;
    QRectF toView(const QRectF &mm) const;
    QPointF toPage(QPointF pixels) const;
    // The same as a transform, for a painter.
    QTransform pageToView() const;
    double scale() const { return m_scale; }

private:
    QPointF m_origin;
    double m_scale = 1;
};

// Where a field's text is anchored on the page (the calibration sheet's crosshair).
struct FieldAnchor
{
    PrintField row = PrintField::CapitalDate;
    QPointF at;
};

// The row of the field at `mm`: the last drawn text whose box, widened by `slack` mm, holds it;
// otherwise the nearest anchor within `slack` + the crosshair's half length. nullopt for none.
std::optional<PrintField> RowAt(const QList<MeasuredText> &texts, const QList<FieldAnchor> &anchors,
                                QPointF mm, double slack);

// The rows in the order the cheque prints them, each once, among `anchors`: the order the Tab key
// goes through the fields.
QList<PrintField> RowsInOrder(const QList<FieldAnchor> &anchors);

// The drawing, the mouse and the keys of the layout view.
class LayoutCanvas final : public QWidget
{
    Q_OBJECT

public:
    explicit LayoutCanvas(Frminput &window, QWidget *parent = nullptr);

    // How the page lies in the view at its present size.
    PageMapping mapping() const;

    // The printable area outlined, in millimetres; none when it is not known.
    void setPrintableArea(std::optional<QSizeF> area);

    // The field that the arrow keys move; none before one is picked.
    std::optional<PrintField> selectedRow() const { return m_selected; }
    void selectRow(std::optional<PrintField> row);

    // The texts and anchors as last drawn (millimetres).
    const QList<MeasuredText> &shownTexts();
    const QList<FieldAnchor> &shownAnchors();
    // The rows with a text the print cannot place (a position cell that is no number): not shown.
    const QList<PrintField> &unplacedRows();

    // The scan under the page and what takes its pixels to millimetres; a null image for none.
    void setScan(const QImage &image, std::optional<QTransform> toPage);
    const QImage &scan() const { return m_scan; }
    std::optional<QTransform> scanToPage() const { return m_scanToPage; }

    // Marking two points on a new scan: the image is shown fitted to the page, and the next two
    // clicks mark its points (image pixels); then marksSet() is emitted. Escape ends it.
    void startMarking(const QImage &image);
    void stopMarking();
    bool marking() const { return !m_pending.isNull(); }
    const QImage &pendingScan() const { return m_pending; }
    const QList<QPointF> &marks() const { return m_marks; }
    // Where the new scan lies while its points are marked.
    QTransform pendingToPage() const;

    // The cheque or the grid changed: draw again.
    void invalidate();

signals:
    void selectionChanged();
    void marksSet();
    void markingChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void render();
    LayoutGrid currentGrid() const;
    void writeRow(PrintField row, const LayoutGrid &grid);
    void moveSelected(double dx, double dy);

    Frminput &m_window;
    std::optional<QSizeF> m_area;
    bool m_dirty = true;
    QImage m_sheet;
    double m_sheetDotsPerMm = 1;
    QList<MeasuredText> m_texts;
    QList<FieldAnchor> m_anchors;
    QList<PrintField> m_unplaced;
    std::optional<PrintField> m_selected;

    // A drag: the grid at the press, where the press was, and whether it moved yet.
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressAt;
    LayoutGrid m_gridAtPress;

    QImage m_scan;
    std::optional<QTransform> m_scanToPage;
    QImage m_pending;
    QList<QPointF> m_marks;
};

// The dialog: the canvas, 背景图… and 移除背景图 above it, and a line that tells what is selected
// and how to move it. It follows the window: another bank or cheque type shows that pair's page and
// scan.
class LayoutView final : public QDialog
{
    Q_OBJECT

public:
    explicit LayoutView(Frminput &window);

    LayoutCanvas *canvas() const { return m_canvas; }
    QLabel *statusLine() const { return m_status; }
    QPushButton *scanButton() const { return m_scanButton; }
    QPushButton *removeScanButton() const { return m_removeButton; }

    // 背景图…: choose an image, then mark its two points.
    void chooseScan();
    // 移除背景图: after a question, the scan of the pair is removed.
    void removeScan();

protected:
    void changeEvent(QEvent *event) override;

private:
    void followPair();
    void followPrinter();
    void loadScan();
    void finishMarking();
    void showStatus();

    Frminput &m_window;
    LayoutCanvas *m_canvas;
    QLabel *m_status;
    QLabel *m_scanNote;
    QLabel *m_printerNote;
    QTimer *m_refresh;
    std::optional<QString> m_printer; // the printer whose printable area is outlined
    QPushButton *m_scanButton;
    QPushButton *m_removeButton;
    int m_bank = -1;
    int m_type = -1;
    // The new scan while its points are marked.
    QByteArray m_pendingBytes;
    ScanFormat m_pendingFormat = ScanFormat::Png;
};

// Opens the layout view of the window, or raises the one already open; returns it.
LayoutView *ShowLayoutView(Frminput &window);

// 版式编辑… opens the layout view.
void AttachLayoutView(Frminput &window);

} // namespace vozaroz
