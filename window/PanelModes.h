#pragma once

#include <QPoint>
#include <QRect>

namespace vozaroz {

// Where the movable panels stand in the normal arrangement and in the simple mode, in pixels.
// Recorded once at start-up (RememberPanelPositions) and read by the simple-mode switch.
struct PanelPositions
{
    QPoint inputNormal, inputSimple; // FraWritein left, top
    int inputHeight = 0;             // the same in both modes
    QPoint smallNormal, smallSimple; // Frasmall left, top
    QPoint paramNormal, paramSimple; // Frame1 left, top
    bool operator==(const PanelPositions &) const = default;
};

// The positions for the panels as they stand now: the simple mode puts the input panel at the top
// left (10 twips in), the fine-tune panel 50 twips below the input panel's height and the parameter
// panel at the height of the title line `Line29`, all at the left edge.
PanelPositions RecordPanelPositions(const QRect &input, const QPoint &small, const QPoint &param,
                                    int line29Top);

} // namespace vozaroz
