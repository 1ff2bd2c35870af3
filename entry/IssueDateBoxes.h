#pragma once

namespace vozaroz {

class Frminput;

// The date guard of printing and of the preview, on the window as it stands (CheckIssueDate):
// when the issue date cannot print, tells the user why, gives the focus to the date box to
// correct and returns true; nothing may then print.
bool RefuseIssueDateForPrinting(Frminput &window);

} // namespace vozaroz
