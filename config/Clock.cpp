/*
 * Provides the computer clock behind SystemClock(). today() and nowUtc() are derived from now(),
 * so a subclass that overrides only now() changes all three.
 */
#include "config/Clock.h"

namespace vozaroz {

namespace {

class ComputerClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace

Clock::~Clock() = default;

QDate Clock::today() const
{
    return now().date();
}

QDateTime Clock::nowUtc() const
{
    return now().toUTC();
}

const Clock &SystemClock()
{
    static const ComputerClock clock;
    return clock;
}

} // namespace vozaroz
