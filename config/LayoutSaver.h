#pragma once

#include "config/LayoutStore.h"

#include <QString>
#include <array>
#include <optional>

namespace vozaroz {

// The editable copy of one layout as the window holds it: the two offset boxes and the 60 grid
// cells (row 1..12, cell 1..5), all as text.
struct GridValues
{
    QString right;
    QString down;
    std::array<std::array<QString, ParamCount>, FieldCount> cells;
};

// Writes the offsets and the 60 cells of bank/type, every value encoded, as one atomic rewrite
// of the settings file: either all 62 entries are written or none. An empty text removes its
// key. A text that code page 936 cannot represent, or an offset outside -32768..32767 (which
// the loader could not read back), refuses the whole save, and *error names the field. Returns false with the
// reason in *error.
bool SaveLayout(const QString &settingsPath, int bank, int type, const GridValues &values, QString *error);

// Stores bank and type as the start-up default, as plain decimal text ("Bank", "Chaquetype").
bool SaveStartupDefault(const QString &settingsPath, int bank, int type, QString *error);

// The loader reads an offset as a whole number of millimetres (halves to the even neighbour), and
// so does every older copy of the program on the same file. An offset box text whose numeric value
// has a fraction (-1.5) is therefore stored as the whole number it would load as ("-2"), so that
// what was saved is what prints after the next start; nullopt for any other text, which is stored
// as typed.
std::optional<QString> WholeOffsetText(const QString &text);

// The numeric value of an offset text plus delta, as the shortest decimal text (5 - 1 gives 4,
// abc + 1 gives 1, 2.5 + 1 gives 3.5).
QString NudgedOffset(const QString &text, double delta);

} // namespace vozaroz
