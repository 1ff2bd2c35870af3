/*
 * Base defaults: the listing is always ready, so waiters are called immediately.
 */
#include "printing/PrinterService.h"

namespace vozaroz {

PrinterListing PrinterService::listing()
{
    return PrinterListing::Listed;
}

void PrinterService::whenListed(QObject *, std::function<void()> answered)
{
    answered();
}

} // namespace vozaroz
