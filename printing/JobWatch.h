#pragma once

#include "printing/PrinterService.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

class QThread;

namespace vozaroz {

// What the window shows of a job: a line for the status label and, when the job failed or its
// printer cannot be reached, a message for the user ("" otherwise). `finished` once nothing more
// will follow.
struct JobReport
{
    QString status;
    QString failure;
    bool finished = false;
    // How the job ended when the spooler said so (completed, failed or cancelled); nullopt while
    // it goes on and when the watch gave up on it.
    std::optional<SpoolerJobState> ending;
};

// The report for a state of job `job` on `printer`; a state that did not change since the last
// report still gives the same report.
JobReport ReportJobState(const QString &printer, int job, const SpoolerJobState &state);

// Follows one job after the spooler accepted it: asks its state every half second, each question
// in a thread of its own so that a slow spooler never holds up the window, and reports each
// change until the job completes, fails, or two minutes have passed; with a parent it then
// deletes itself.
class JobWatch final : public QObject
{
public:
    using Listener = std::function<void(const JobReport &)>;

    JobWatch(PrinterService &printers, QString printer, int job, Listener listener,
             QObject *parent = nullptr);
    ~JobWatch() override;

    static constexpr int PollMilliseconds = 500;
    static constexpr int WatchMilliseconds = 2 * 60 * 1000;
    // How long going away waits for a question still on its way.
    static constexpr int QuestionWaitMilliseconds = 2000;

private:
    void poll();
    void answered();
    void report(const JobReport &report);

    PrinterService &m_printers;
    QString m_printer;
    int m_job;
    Listener m_listener;
    QTimer m_timer;
    QElapsedTimer m_age;
    QThread *m_question = nullptr;
    std::optional<SpoolerJobState> m_answer;
    QString m_lastStatus;
    QString m_lastFailure;
    bool m_done = false;
};

} // namespace vozaroz
