/*
 * Paints a framed panel with an optional caption set into its top line; setTitle repaints, and the
 * constructor makes the panel opaque.
 */
#include "window/Panel.h"

#include <QPainter>

namespace vozaroz {

Panel::Panel(const QString &title, QWidget *parent) : QWidget(parent), m_title(title)
{
    // Opaque: a panel covers what lies under it (the fine-tune panel the default printer's name).
    setAutoFillBackground(true);
}

void Panel::setTitle(const QString &title)
{
    m_title = title;
    update();
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    // With a caption, the frame's top drops by half a text height, so the line runs through the
    // middle of the caption.
    const int lineTop = m_title.isEmpty() ? 0 : metrics.height() / 2;
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, lineTop, -1, -1));
    if (!m_title.isEmpty()) {
        const QRect caption(6, 0, metrics.horizontalAdvance(m_title) + 4, metrics.height());
        // Filling the caption box with the window colour hides the frame line behind the text.
        painter.fillRect(caption, palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(caption, Qt::AlignCenter, m_title);
    }
}

} // namespace vozaroz
