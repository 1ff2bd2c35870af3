/*
 * Lets a start-up benchmark stop at the window's first paint and report its peak memory.
 * QuitWhenShown attaches a filter that quits the event loop after the first Paint event.
 * PrintPeakMemory reads VmHWM from /proc/self/status.
 */
#include "StartupProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace vozaroz::bench {

namespace {
class FirstPaint final : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // Quitting is queued rather than immediate, so the paint under way finishes first;
            // m_seen keeps later paints from queueing more quits.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        // Returns the base result, false, so the paint event still reaches the window.
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};
} // namespace

void QuitWhenShown(QWidget *window)
{
    // The filter's parent is the window, so it is deleted with the window.
    window->installEventFilter(new FirstPaint(window));
}

void PrintPeakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return;
    // Prints only the number, so "VmHWM:   12345 kB" becomes "peak-rss-kb 12345"; nothing is
    // printed when the file cannot be opened.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            std::printf("peak-rss-kb %s\n", line.mid(6).trimmed().split(' ').first().constData());
    }
    std::fflush(stdout);
}

} // namespace vozaroz::bench
