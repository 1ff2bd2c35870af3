#pragma once

namespace vozaroz {

class Frminput;

// The issue-date boxes Text1(0..2): the capital date and the stub's date line on leaving a box,
// the arrow keys along the entry path, and Enter as a Tab keystroke.
void AttachIssueDateEntry(Frminput &window);

// The capital date labels Labyear, Labmonth and Labday from the date boxes, in the capital forms
// in force (at start-up when today's date cannot be read, and again when the forms change).
void MirrorIssueDate(Frminput &window);

// The date guard of printing and of the preview, on the window as it stands (CheckIssueDate):
// when the issue date cannot print, tells the user why, gives the focus to the date box to
// correct and returns true; nothing may then print.
bool RefuseIssueDateForPrinting(Frminput &window);

} // namespace vozaroz
