#pragma once

// How long the user waits for the journal dialog, timed alike for every kind of journal: from the
// start (constructing the dialog, or applying a filter) until its table's rows are on the screen
// (the table painted and the paint of the window done), and until its footer shows the totals,
// which are counted after the rows are shown.
#include "config/Clock.h"
#include "window/JournalDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTableView>
#include <QThread>
#include <algorithm>
#include <optional>

namespace vozaroz::bench {

struct DialogTimes
{
    qint64 rowsNs = -1;   // until the rows are painted
    qint64 footerNs = -1; // until the footer has its totals
};

// Watches every event of the program: the rows are shown once the table's viewport painted them
// and the next event that is not a paint comes (the window's paint is then done and flushed).
class RowsShownWatch final : public QObject
{
public:
    RowsShownWatch(const JournalDialog &dialog, const QElapsedTimer &timer) : m_dialog(dialog), m_timer(timer)
    {
        qApp->installEventFilter(this);
    }
    ~RowsShownWatch() override { qApp->removeEventFilter(this); }
    qint64 shownNs() const { return m_shownNs; }
    // The moment events were last processed, when no event came after the paint.
    void settle()
    {
        if (m_painted && m_shownNs < 0)
            m_shownNs = m_timer.nsecsElapsed();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_shownNs >= 0)
            return false;
        if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest) {
            if (watched == m_dialog.table()->viewport())
                m_painted = true;
        } else if (m_painted) {
            m_shownNs = m_timer.nsecsElapsed();
        }
        return false;
    }

private:
    const JournalDialog &m_dialog;
    const QElapsedTimer &m_timer;
    bool m_painted = false;
    qint64 m_shownNs = -1;
};

// Processes events until the dialog's rows are shown and its footer has the totals (at most 30 s).
inline DialogTimes WaitUntilShown(const JournalDialog &dialog, const QElapsedTimer &timer,
                                  RowsShownWatch &watch)
{
    DialogTimes times;
    QElapsedTimer limit;
    limit.start();
    while ((watch.shownNs() < 0 || dialog.totalsPending()) && limit.elapsed() < 30000) {
        QApplication::processEvents();
        watch.settle();
        if (!dialog.totalsPending() && times.footerNs < 0)
            times.footerNs = timer.nsecsElapsed();
        if (watch.shownNs() < 0 || dialog.totalsPending())
            QThread::usleep(100);
    }
    times.rowsNs = watch.shownNs();
    if (times.footerNs < 0 && !dialog.totalsPending())
        times.footerNs = timer.nsecsElapsed();
    // The totals may come before the paint is seen to end; the footer is never earlier than the rows.
    if (times.footerNs >= 0 && times.rowsNs > times.footerNs)
        times.footerNs = times.rowsNs;
    return times;
}

// Opens the journal dialog on `journal` and times it to its rows and its totals; rowsNs is -1
// when it shows no rows.
inline DialogTimes TimeDialogOpening(JournalStore &journal, Prompter &prompter, const QString &folder)
{
    QElapsedTimer timer;
    timer.start();
    JournalDialog dialog(journal, prompter, SystemClock(), {{}, folder, {}, {}});
    RowsShownWatch watch(dialog, timer);
    dialog.show();
    DialogTimes times = WaitUntilShown(dialog, timer, watch);
    if (dialog.model()->rowCount() == 0)
        times.rowsNs = -1;
    return times;
}

// The median of times in nanoseconds, in milliseconds.
inline double MedianMs(QList<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    return ns[ns.size() / 2] / 1e6;
}

struct DialogMedians
{
    double rowsMs = 0;
    double footerMs = 0;
};

// Opens the journal dialog 21 times: the medians of its rows and its totals; nullopt when it shows
// no rows.
inline std::optional<DialogMedians> MedianDialogOpening(JournalStore &journal, Prompter &prompter,
                                                        const QString &folder)
{
    QList<qint64> rows;
    QList<qint64> footer;
    for (int i = 0; i < 21; ++i) {
        const DialogTimes times = TimeDialogOpening(journal, prompter, folder);
        if (times.rowsNs < 0 || times.footerNs < 0)
            return std::nullopt;
        rows.append(times.rowsNs);
        footer.append(times.footerNs);
    }
    return DialogMedians{MedianMs(rows), MedianMs(footer)};
}

// Applies the dialog's filter as its boxes stand and times it to the rows and the totals.
inline DialogTimes TimeFilter(JournalDialog &dialog)
{
    QElapsedTimer timer;
    timer.start();
    RowsShownWatch watch(dialog, timer);
    dialog.applyFilter();
    return WaitUntilShown(dialog, timer, watch);
}

} // namespace vozaroz::bench
