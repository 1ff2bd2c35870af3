/*
 * Counts FocusIn events through an event filter, on each given widget or, when the list is empty,
 * on the whole application.
 */
#include "support/FocusCounter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace vozaroz::test {

FocusCounter::FocusCounter(const QList<QWidget *> &watched) : m_everyWidget(watched.isEmpty())
{
    if (m_everyWidget)
        QCoreApplication::instance()->installEventFilter(this);
    for (QWidget *w : watched)
        w->installEventFilter(this);
}

FocusCounter::~FocusCounter()
{
    if (m_everyWidget)
        QCoreApplication::instance()->removeEventFilter(this);
}

int FocusCounter::total() const
{
    int sum = 0;
    for (int n : counts)
        sum += n;
    return sum;
}

bool FocusCounter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        ++counts[watched];
    // Returning false lets every event go on to its target unchanged.
    return false;
}

} // namespace vozaroz::test
