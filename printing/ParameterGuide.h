#pragma once

// The reference picture behind F2 ("参数[F2参考参数]"): where each row of the parameter grid
// lands on the cheque, so that a user setting up a layout sees which row is which field.

#include "cheque/PrintField.h"

#include <QList>
#include <QString>

namespace vozaroz {

struct ChequeSnapshot;

// One row of the grid on the picture: its place in millimetres on the cheque's page (offsets
// applied, as it prints) and whether that place is the sample's because the row has none yet.
struct GuideMark
{
    PrintField row = PrintField::CapitalDate;
    double x = 0;
    double y = 0;
    bool sample = false;
    QString text; // what the row prints there (a sample where the cheque has nothing yet)
};

// The sample places of the rows, in millimetres: a typical cash or transfer cheque with its stub
// on the left. A row whose left and top places are both 0 in the grid takes these.
ChequeSnapshot WithSamplePlaces(const ChequeSnapshot &cheque, QList<PrintField> *sampled = nullptr);

// The places the calibration sheet shows: with no layout at all (no row has a place), the sample's,
// so that the first sheet printed on plain paper shows where each field would fall; otherwise the
// grid as it stands, as it prints.
ChequeSnapshot CalibrationPlaces(const ChequeSnapshot &cheque);

// The message when a print or preview meets a pair without a layout: that nothing printed, and
// in a few steps how to set a layout up with the calibration sheet and the grid.
QString NoLayoutMessage(const QString &bank, const QString &chequeType);

// One mark per printed row (the additional information never prints), in grid order.
QList<GuideMark> ParameterGuideMarks(const ChequeSnapshot &cheque);

} // namespace vozaroz
