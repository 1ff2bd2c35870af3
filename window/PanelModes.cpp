/*
 * Builds the panel positions from where the panels stand now; the simple-mode places are computed
 * here in pixels from twip offsets.
 */
#include "window/PanelModes.h"

#include "window/FrminputForm.h"

namespace vozaroz {

PanelPositions RecordPanelPositions(const QRect &input, const QPoint &small, const QPoint &param,
                                    int line29Top)
{
    const int edge = TwipsToPixels(10);
    PanelPositions p;
    p.inputNormal = input.topLeft();
    p.inputSimple = QPoint(edge, edge);
    p.inputHeight = input.height();
    p.smallNormal = small;
    // The top is the input panel's height plus 50 twips, measured from 0 rather than from the
    // input panel's own top.
    p.smallSimple = QPoint(edge, input.height() + TwipsToPixels(50));
    p.paramNormal = param;
    p.paramSimple = QPoint(edge, line29Top);
    return p;
}

} // namespace vozaroz
