/*
 * Turns the spooler's state of one print job into a status line, an optional failure message and
 * whether watching is over. It watches a job by asking the printer service on a worker thread at
 * each timer tick, one question at a time. The answer comes back on the watch's thread, goes
 * through ReportJobState, then report(), which drops repeats before calling the listener. A
 * finished report stops the timer, and a watch with a parent then deletes itself.
 */
#include "printing/JobWatch.h"

#include <QThread>

namespace vozaroz {

// Completed, Failed and Cancelled end the watch and carry the spooler state; Held, Processing and
// Waiting keep it going with no state.
JobReport ReportJobState(const QString &printer, int job, const SpoolerJobState &state)
{
    // A non-empty reason follows a full-width colon; an empty one adds nothing.
    const QString reason = state.reason.isEmpty() ? QString() : QStringLiteral("：") + state.reason;
    switch (state.kind) {
    case SpoolerJobState::Completed:
        return {QStringLiteral("已打印（作业 %1，打印机 %2）").arg(job).arg(printer), {}, true, state};
    case SpoolerJobState::Failed:
        return {
            QStringLiteral("打印失败（作业 %1）").arg(job),
            QStringLiteral(
                "打印失败：打印机 %1 没有打印完作业 %2%3\n请检查打印机和纸张，再决定是否重新打印这张支票。")
                .arg(printer)
                .arg(job)
                .arg(reason),
            true, state};
    case SpoolerJobState::Cancelled:
        return {QStringLiteral("已取消（作业 %1）").arg(job),
                QStringLiteral("作业 %1 已在打印系统中取消，打印机 %2 没有打印这张支票%3")
                    .arg(job)
                    .arg(printer)
                    .arg(reason),
                true, state};
    case SpoolerJobState::Held:
        return {QStringLiteral("作业 %1 被挂起，没有打印%2").arg(job).arg(reason), {}, false, std::nullopt};
    case SpoolerJobState::Processing:
    case SpoolerJobState::Waiting:
        break;
    }
    // The job goes on waiting; a printer the spooler cannot reach is told at once, not only
    // when the watch ends.
    const QString unreachable =
        state.printerUnreachable
            ? QStringLiteral("打印机 %1 无法连接%2\n作业 %3 还在打印队列中，打印机恢复后会接着打印。"
                             "请检查打印机的电源和连接；若不再需要这张支票，请在打印系统中取消该作业。")
                  .arg(printer)
                  .arg(reason)
                  .arg(job)
            : QString();
    if (state.kind == SpoolerJobState::Processing)
        return {QStringLiteral("作业 %1 正在打印%2").arg(job).arg(reason), unreachable, false, std::nullopt};
    return {QStringLiteral("作业 %1 正在等待打印%2").arg(job).arg(reason), unreachable, false, std::nullopt};
}

JobWatch::JobWatch(PrinterService &printers, QString printer, int job, Listener listener, QObject *parent)
    : QObject(parent), m_printers(printers), m_printer(std::move(printer)), m_job(job),
      m_listener(std::move(listener))
{
    m_age.start();
    m_timer.setInterval(PollMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
    m_timer.start();
    poll();
}

JobWatch::~JobWatch()
{
    m_timer.stop();
    if (!m_question)
        return;
    // The question's thread asks the printer service, which may go with the window: an answering
    // spooler is waited for. One that does not answer is left to finish on its own time; the
    // program's printer service outlives the window.
    m_question->disconnect(this);
    // A thread that ends in time is deleted here; otherwise it deletes itself when done, and being
    // disconnected from this watch, its answer is dropped.
    if (m_question->wait(QuestionWaitMilliseconds))
        delete m_question;
    else
        connect(m_question, &QThread::finished, m_question, &QObject::deleteLater);
}

void JobWatch::poll()
{
    // Ticks do nothing while a question is in flight, so a slow spooler never has two outstanding.
    if (m_done || m_question)
        return;
    if (m_age.hasExpired(WatchMilliseconds)) {
        report({QStringLiteral("作业 %1 两分钟内没有打印完，请查看打印机 %2").arg(m_job).arg(m_printer),
                {},
                true,
                std::nullopt});
        return;
    }
    PrinterService &printers = m_printers;
    const QString printer = m_printer;
    const int job = m_job;
    // The thread writes into shared storage and captures copies rather than members, so it never
    // touches this object.
    auto answer = std::make_shared<std::optional<SpoolerJobState>>();
    m_question =
        QThread::create([&printers, printer, job, answer] { *answer = printers.jobState(printer, job); });
    connect(m_question, &QThread::finished, this, [this, answer] {
        m_answer = *answer;
        answered();
    });
    m_question->start();
}

void JobWatch::answered()
{
    m_question->deleteLater();
    m_question = nullptr;
    // A nullopt answer reports nothing; the next tick asks again.
    if (m_answer)
        report(ReportJobState(m_printer, m_job, *m_answer));
}

void JobWatch::report(const JobReport &report)
{
    if (report.finished) {
        m_done = true;
        m_timer.stop();
    }
    // A failure still unchanged since it was told is not told again.
    JobReport told = report;
    // An unchanged failure is blanked while the job runs on, and an unchanged status with no new
    // failure is not told at all; a finished report is always told.
    if (told.failure == m_lastFailure && !told.finished)
        told.failure.clear();
    if (told.status == m_lastStatus && told.failure.isEmpty() && !told.finished)
        return;
    m_lastStatus = told.status;
    if (!told.failure.isEmpty())
        m_lastFailure = told.failure;
    if (m_listener)
        m_listener(told);
    // A watch without a parent is left for its owner to delete.
    if (m_done && parent())
        deleteLater();
}

} // namespace vozaroz
