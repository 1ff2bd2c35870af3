#include "capital/CapitalDate.h"
#include "config/NumericText.h"
#include "window/Frminput.h"
#include "window/StartupHooks.h"

#include <QLabel>
#include <QLineEdit>

namespace vozaroz {

void MirrorIssueDate(Frminput &window)
{
    // The year as typed; the month and the day by the decimal text of their numeric value.
    const QString year = window.textBox(QStringLiteral("Text1(0)"))->text();
    const double month = NumericValue(window.textBox(QStringLiteral("Text1(1)"))->text());
    const double day = NumericValue(window.textBox(QStringLiteral("Text1(2)"))->text());
    window.label(QStringLiteral("Labyear"))->setText(YearToCapital(year));
    window.label(QStringLiteral("Labmonth"))->setText(MonthToCapital(DecimalText(month), window.capitalForm()));
    window.label(QStringLiteral("Labday"))->setText(DayToCapital(DecimalText(day), window.capitalForm()));
}

} // namespace vozaroz
