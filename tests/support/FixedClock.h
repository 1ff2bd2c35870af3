#pragma once

#include "config/Clock.h"

namespace vozaroz::test {

// A clock the test sets: `at` when it is valid; otherwise `day` at the computer's time of day (an
// invalid day stands for a clock that cannot tell the date).
struct FixedClock final : Clock
{
    QDateTime at;
    QDate day = QDate(2026, 12, 5);

    QDateTime now() const override
    {
        if (at.isValid())
            return at;
        return day.isValid() ? QDateTime(day, QTime::currentTime()) : QDateTime();
    }
    QDate today() const override { return at.isValid() ? at.date() : day; }
};

} // namespace vozaroz::test
