// The capital date on arbitrary text: nothing crashes and only capital digits, "拾" and the
// fallback "-" come out; leaving a date box with any three texts gives a defined result.
#include "capital/CapitalDate.h"
#include "entry/DateEntry.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QString>
#include <cstdlib>

namespace {

bool onlyDateCapitals(const QString &text)
{
    static const QString alphabet = QStringLiteral("零壹贰叁肆伍陆柒捌玖拾-");
    for (QChar c : text)
        if (!alphabet.contains(c))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vozaroz;
    FuzzedDataProvider fdp(data, size);
    const QString year = QString::fromStdString(fdp.ConsumeRandomLengthString(16));
    const QString month = QString::fromStdString(fdp.ConsumeRandomLengthString(8));
    const QString day = QString::fromStdString(fdp.ConsumeRandomLengthString(8));

    const QString capitals =
        YearToCapital(year) + MonthToCapital(month) + DayToCapital(day) + DigitToCapital(year.left(1));
    if (!onlyDateCapitals(capitals) || YearToCapital(year).size() % 4 != 0)
        std::abort();
    for (DateBox box : {DateBox::Year, DateBox::Month, DateBox::Day})
        (void)LeaveDateBox(box, year, month, day);
    return 0;
}
