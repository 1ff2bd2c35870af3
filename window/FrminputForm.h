#pragma once

#include <QHash>
#include <QString>

class QFont;
class QWidget;

namespace vozaroz {

// Window geometry is kept in twips, as the form was designed: 15 twips are one pixel at 96 dpi.
inline constexpr int TwipsPerPixel = 15;
int TwipsToPixels(int twips);

// The client area of the window in twips.
inline constexpr int FormWidthTwips = 14880;
inline constexpr int FormHeightTwips = 8370;

// The face of the window and its dialogs: a Song face first, as on the cheque; 12 pixels is the
// form's design size (9 points at 96 dpi).
QFont ProgramFont();

// How many pixels a face draws "_" below its descent (0 for most faces; 1 for the program's at
// 12 pixels): a row or label only as high as the font cuts the underscore off.
int UnderscoreOverhang(const QFont &font);

// The dynamic property of a text box that holds its design typing limit (absent: no limit).
inline constexpr char DesignMaxLengthProperty[] = "designMaxLength";

// Name of element `index` of a control array: ElementName(ControlName::DateBoxes, 0) is "Text1(0)".
QString ElementName(QStringView array, int index);

// Name of a cell of the parameter grid, row 1..FieldCount, cell 0..ParamCount (cell 0 is the
// row's caption): GridCellName(3, 5) is "Txtset3(5)".
QString GridCellName(int row, int cell);

// Builds every control of the window into `window` from the form tables, with its design caption,
// place, visibility and limits, and returns the controls by name.
QHash<QString, QWidget *> BuildFrminputForm(QWidget *window);

} // namespace vozaroz
