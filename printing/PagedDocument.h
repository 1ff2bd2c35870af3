#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>

class QPagedPaintDevice;

namespace vozaroz {

// Pages the program draws itself, beside the cheque (the cheque register): the name its job goes
// under, the layout of every page, and the painting of all of them on a device of that layout
// (false when it could not be drawn).
struct PagedDocument
{
    QString title;
    QPageLayout layout;
    std::function<bool(QPagedPaintDevice &)> paint;
};

} // namespace vozaroz
