#pragma once

#include <QStringList>

namespace vozaroz {

class Frminput;

// Pieces of the start-up sequence that belong to the entry fields; Frminput::runStartup calls
// them at their place. A failing action inside them is told with Frminput::reportStartupFailure.

// Step 6: the capital date labels Labyear, Labmonth and Labday from the date boxes.
void MirrorIssueDate(Frminput &window);

// Before step 6: the option "规范大写" from the settings file into Chkstandardcapital and the
// window's capital forms.
void LoadCapitalFormOption(Frminput &window);

// Step 13: the payee dictionary into Listman and Listman2.
void LoadPayeeDictionary(Frminput &window);

// Shows stored payee names in Listman and Listman2 (numbered from 1), in place of what they held.
void ShowPayeeDictionary(Frminput &window, const QStringList &stored);

} // namespace vozaroz
