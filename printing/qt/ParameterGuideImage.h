#pragma once

#include "printing/ParameterGuide.h"

#include <QImage>

namespace vozaroz {

// The F2 reference picture: the cheque's page (297 × 65 mm) at `pixelsPerMm`, a 10 mm grid with
// its millimetre figures, and for each mark a crosshair at its place, the grid row's number in a
// disc and the row's caption beside it. Rows placed by the grid are drawn in blue, rows that show
// the sample's place in grey with "（示例）". `heading` goes above the page.
QImage DrawParameterGuide(const QList<GuideMark> &marks, const QString &heading, double pixelsPerMm = 4.0);

} // namespace vozaroz
