#pragma once

// The one place the program reads the date and the time: today's date, and the current moment in
// local time and in UTC. The program runs on SystemClock(); a test gives the window, the journal's
// commands and the dialog a clock of its own.

#include <QDate>
#include <QDateTime>

namespace vozaroz {

class Clock
{
public:
    virtual ~Clock();

    // The current moment in local time.
    virtual QDateTime now() const = 0;
    // Today's local date; invalid when the clock cannot tell it.
    virtual QDate today() const;
    // The current moment in UTC.
    QDateTime nowUtc() const;
};

// The computer's clock.
const Clock &SystemClock();

} // namespace vozaroz
