#pragma once

#include <QList>
#include <QPageSize>
#include <QSizeF>
#include <QString>

namespace vozaroz {

// The paper a job asks for: A3 when the queue offers it (the logical page was made for A3
// portrait), otherwise the queue's default paper; A4 when the queue names none.
QPageSize ChequePaper(const QList<QPageSize> &supported, const QPageSize &queueDefault);

// The spooler's media name of a paper: its key for a standard size, "Custom.<w>x<h>mm" for any
// other, since a filter given the bare key "Custom" has no size to work with.
QString SpoolerMediaName(const QPageSize &paper);

} // namespace vozaroz
