/*
 * Draws the parameter-grid reference picture into a white RGB32 image: a band with the heading and
 * a legend, then the cheque page with a light 10 mm grid and ruler figures in the margin, then a
 * crosshair, a numbered disc, a caption and a shortened sample text for each mark. Every place
 * goes through one millimetre-to-pixel mapping whose origin is Margin pixels in from the left and
 * HeadingHeight plus Margin pixels down, so the page, grid and marks line up. Fonts come from
 * guideFont.
 */
#include "printing/qt/ParameterGuideImage.h"

#include "printing/PrintEngine.h"
#include "printing/qt/QtPrintSurface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace vozaroz {

namespace {

constexpr int HeadingHeight = 48; // pixels above the page for the heading and the legend
constexpr int Margin = 28;        // pixels round the page for the ruler figures

// The size is rounded, then raised to at least 8 pixels: 7.4 gives 8 and 12.6 gives 13. The family
// goes through PrintFontFamily, so "宋体" becomes an installed face that has Han characters.
QFont guideFont(double pixelSize, bool bold = false)
{
    QFont font(PrintFontFamily(QStringLiteral("宋体")));
    font.setPixelSize(qMax(8, qRound(pixelSize)));
    font.setBold(bold);
    return font;
}

} // namespace

QImage DrawParameterGuide(const QList<GuideMark> &marks, const QString &heading, double pixelsPerMm)
{
    const QSizeF page(ChequePageWidth * pixelsPerMm, ChequePageHeight * pixelsPerMm);
    // For the 297 × 65 mm page at 4 pixels per millimetre, the page is 1188 × 260 pixels and the
    // image is 1244 × 364: the margin on both sides, plus the heading band above.
    QImage image(qCeil(page.width()) + 2 * Margin, qCeil(page.height()) + HeadingHeight + 2 * Margin,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    painter.setPen(Qt::black);
    painter.setFont(guideFont(16, true));
    painter.drawText(QRectF(Margin, 4, page.width(), 22), Qt::AlignLeft | Qt::AlignVCenter, heading);
    painter.setFont(guideFont(12));
    painter.drawText(QRectF(Margin, 24, page.width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("圆圈中的数字是参数表的行号；蓝色为参数表中已填的位置，"
                                    "灰色为该行尚未填写时的示例位置。刻度单位：毫米。"));

    const QPointF origin(Margin, HeadingHeight + Margin);
    // Maps millimetres on the page to image pixels. For example, (20, 10) at 4 px/mm gives (28 +
    // 80, 76 + 40) = (108, 116).
    const auto at = [&](double xMm, double yMm) {
        return origin + QPointF(xMm * pixelsPerMm, yMm * pixelsPerMm);
    };
    // The page, a 10 mm grid and its figures.
    painter.setPen(QPen(QColor(225, 225, 225), 1));
    // The grid starts at 10 and stops short of the page's width and height, because the lines at
    // the edges would fall under the black border drawn next.
    for (int x = 10; x < ChequePageWidth; x += 10)
        painter.drawLine(at(x, 0), at(x, ChequePageHeight));
    for (int y = 10; y < ChequePageHeight; y += 10)
        painter.drawLine(at(0, y), at(ChequePageWidth, y));
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawRect(QRectF(origin, page));
    painter.setFont(guideFont(10));
    painter.setPen(QColor(110, 110, 110));
    // Figures run every 20 mm along the top, each centred in a 40-pixel box in the margin above
    // its line. Down the left they run every 10 mm, right-aligned in the margin.
    for (int x = 0; x <= ChequePageWidth; x += 20)
        painter.drawText(QRectF(at(x, 0) - QPointF(20, Margin - 4), QSizeF(40, Margin - 6)), Qt::AlignCenter,
                         QString::number(x));
    for (int y = 0; y <= ChequePageHeight; y += 10)
        painter.drawText(QRectF(at(0, y) - QPointF(Margin, 8), QSizeF(Margin - 4, 16)),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(y));

    const QFont captionFont = guideFont(13, true);
    const QFont textFont = guideFont(11);
    const QFont numberFont = guideFont(11, true);
    const double disc = 18;
    for (const GuideMark &mark : marks) {
        // Sample marks (a row not yet filled) are grey; marks placed by the grid are blue. The
        // same colour is used for the crosshair, the disc and both texts.
        const QColor colour = mark.sample ? QColor(128, 128, 128) : QColor(0, 0, 220);
        const QPointF p = at(mark.x, mark.y);
        painter.setPen(QPen(colour, 1.5));
        painter.drawLine(p - QPointF(6, 0), p + QPointF(6, 0));
        painter.drawLine(p - QPointF(0, 6), p + QPointF(0, 6));
        // The row number in a disc left of and above the place.
        const QRectF discRect(p.x() - disc - 2, p.y() - disc - 2, disc, disc);
        painter.setBrush(colour);
        painter.drawEllipse(discRect);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::white);
        painter.setFont(numberFont);
        // Rows are counted from zero, but the disc shows the grid's row number from 1.
        painter.drawText(discRect, Qt::AlignCenter, QString::number(static_cast<int>(mark.row) + 1));
        // The caption beside the disc, the sample text under the crosshair.
        painter.setPen(colour);
        painter.setFont(captionFont);
        QString caption = RowName(mark.row);
        if (mark.sample)
            caption += QStringLiteral("（示例）");
        painter.drawText(QPointF(p.x() + 3, p.y() - 5), caption);
        painter.setFont(textFont);
        // The sample text sits one line under the caption and is cut with an ellipsis at 60 mm of
        // page width, which is 240 pixels at 4 px/mm.
        painter.drawText(QPointF(p.x() + 3, p.y() + QFontMetricsF(textFont).ascent() + 2),
                         QFontMetricsF(textFont).elidedText(mark.text, Qt::ElideRight, 60 * pixelsPerMm));
    }
    return image;
}

} // namespace vozaroz
