#pragma once

// What a desktop program is expected to have, beside the cheque: Ctrl+P, F1 and its help page, the
// 关于 box, the F2 reference picture, the window's icon, and the window's place and size kept
// between starts in the user's own configuration (never in the settings file).

#include <QString>

class QIcon;
class QListWidget;
class QPoint;
class QWidget;

namespace vozaroz {

class Frminput;

// The program's icon (the sizes of the menu entry's icon, built into the program).
QIcon ProgramIcon();

// The text of the 关于 box: the program, its version and what it does.
QString AboutText();

// F1: the Chinese help page built into the program, in a window of its own beside the main window
// (not modal); a second F1 brings the same window to the front. Returns it.
QWidget *ShowHelpWindow(Frminput &window);

// 关于: through the window's prompter.
void ShowAbout(Frminput &window);

// F2 without a Para.jpg of the user's own: the reference picture drawn from the grid as it stands
// (ParameterGuide.h), in a window of its own beside the main window (not modal), drawn anew at each
// F2. Returns it.
QWidget *ShowParameterGuide(Frminput &window);

// The file that keeps the window's place and size between starts: window.conf in the user's
// configuration folder of the program.
QString WindowStateFile();

// Puts the window where it was at the end of the last run (when `stateFile` holds a place that
// lies on a screen now), and in every case fits it into the available area of its screen.
void RestoreWindowPlace(QWidget &window, const QString &stateFile);
void SaveWindowPlace(const QWidget &window, const QString &stateFile);

// The whole text of the row at `viewportPos` of a list when the list is too narrow to show it, as
// its tooltip shows it (plain text); "" when the row fits or there is none. The payee, purpose and
// printer lists show these tooltips.
QString WholeNameTip(const QListWidget &list, const QPoint &viewportPos);

// Ctrl+P (prints as "默认机打印↓" does, once per press), F1, and the context menu's 帮助 and 关于.
void AttachDesktopCommands(Frminput &window);

} // namespace vozaroz
