#pragma once

// The cheque register (支票登记簿) on paper: the records a filter takes, one line each, on A4
// landscape pages with a heading that names the period and a last line with the totals of the
// cheques that printed.

#include "journal/JournalStore.h"
#include "printing/PagedDocument.h"

#include <QString>

class QPagedPaintDevice;

namespace vozaroz {

// The heading's period: "打印日期 2026-12-01 至 2026-12-31", "全部打印日期" when open at both ends.
QString RegisterPeriodText(const JournalFilter &filter);

// Paints the register on `device` (a new page for each page of rows); the rows are read from the
// journal a page at a time. `printedOn` is the day the register is made, for its heading.
bool PaintRegister(const JournalStore &journal, const JournalFilter &filter, const QDate &printedOn,
                   QPagedPaintDevice &device);

// The register as a document of A4 landscape pages, to preview and print; it reads `journal`
// whenever it is painted.
PagedDocument RegisterDocument(const JournalStore &journal, const JournalFilter &filter,
                               const QDate &printedOn);

// The register as a PDF file, written as a new file renamed onto the name (a link or another kind
// of file under that name is refused); false with *error otherwise.
bool WriteRegisterPdf(const JournalStore &journal, const JournalFilter &filter, const QDate &printedOn,
                      const QString &fileName, QString *error);

} // namespace vozaroz
