#include "window/StartupHooks.h"

namespace vozaroz {

void MirrorIssueDate(Frminput &)
{
    // Not connected yet: the capital date conversions (YearToCapital, MonthToCapital, DayToCapital)
    // are still to come. Until then Labyear, Labmonth and Labday keep their design captions.
}

} // namespace vozaroz
