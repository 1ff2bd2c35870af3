/*
 * Paints the cheque register as a table of fixed columns whose widths are shares of the line,
 * summed at paint time. Each page opens with the title, the period, the date made and the page
 * number, then a bold header line. Records are read from the journal in batches, each keyed by the
 * last id of the one before, and a totals line ends the register. RegisterDocument wraps
 * PaintRegister as an A4 landscape document with 12 mm margins. WriteRegisterPdf paints it into an
 * in-memory PDF at 300 dpi and writes the file only once painting has succeeded.
 */
#include "window/JournalRegister.h"

#include "config/SafeFile.h"
#include "journal/JournalColumns.h"
#include "printing/qt/QtPrintSurface.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace vozaroz {

namespace {

// One column of the register: its header, its share of the line's width, how a record becomes its
// cell text, and whether that text is right-aligned.
struct RegisterColumn
{
    const char *header;
    double width; // share of the line
    QString (*text)(const JournalRecord &);
    bool right = false;
};

// Built once and kept. The order of this list is the order of the header and of every row's cells;
// paintLine pairs cell i with column i.
const QList<RegisterColumn> &registerColumns()
{
    using R = const JournalRecord &;
    // The shares sum to 107, so the payee column, for example, gets 17/107 of the page width.
    static const QList<RegisterColumn> columns = {
        {"支票号码", 8, [](R r) { return r.chequeNumber; }},
        {"打印时间", 11, [](R r) { return r.printedLocal.left(16); }},
        {"出票日期", 8, [](R r) { return IssueDateText(r); }},
        {"银行", 10, [](R r) { return r.bankName; }},
        {"出票人账号", 11, [](R r) { return r.payerAccount; }},
        {"收款人", 17, [](R r) { return r.payee; }},
        {"金额", 9, [](R r) { return FenToText(r.amountFen); }, true},
        {"用途", 8, [](R r) { return r.purpose; }},
        {"状态", 6, [](R r) { return RecordStateText(r.state); }},
        {"作废", 8,
         [](R r) {
             // Void with a reason shows the reason, void without one shows "是", and a record that
             // is not void shows nothing.
             return r.isVoid ? r.voidReason.isEmpty() ? QStringLiteral("是") : r.voidReason : QString();
         }},
        {"重打自", 5, [](R r) { return r.reprintOf > 0 ? QString::number(r.reprintOf) : QString(); }},
        {"用户", 6, [](R r) { return r.userName; }},
    };
    return columns;
}

} // namespace

// When only one end of the print date is set, the open end reads "不限".
QString RegisterPeriodText(const JournalFilter &filter)
{
    if (!filter.from.isValid() && !filter.to.isValid())
        return QStringLiteral("全部打印日期");
    const auto day = [](const QDate &d) {
        return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("不限");
    };
    return QStringLiteral("打印日期 %1 至 %2").arg(day(filter.from), day(filter.to));
}

bool PaintRegister(const JournalStore &journal, const JournalFilter &filter, const QDate &printedOn,
                   QPagedPaintDevice &device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The page's paint rectangle in device pixels; its width and height bound every line drawn
    // below.
    const QRectF area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const double dpi = device.logicalDpiY();
    QFont font(SongTypefaceFamily());
    font.setPointSizeF(9);
    QFont headingFont = font;
    headingFont.setPointSizeF(16);
    headingFont.setBold(true);
    // The height of one line: the 9 pt font converted to device pixels, with 60 % spacing added.
    // At 300 dpi that is 9 / 72 × 300 = 37.5 px, times 1.6 = 60 px.
    const double line = 9.0 / 72 * dpi * 1.6;
    double total = 0;
    for (const RegisterColumn &column : registerColumns())
        total += column.width;
    // Draws one line of cells across the page and a rule under it; bold for the header.
    const auto paintLine = [&](double y, const QStringList &cells, bool bold) {
        QFont f = font;
        f.setBold(bold);
        painter.setFont(f);
        double x = 0;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const RegisterColumn &column = registerColumns()[i];
            const double w = area.width() * column.width / total;
            // Each cell is inset 2 px on the left. A right-aligned cell gives up 16 px in all, so
            // an amount stays clear of the next column. The text is elided to the column's width
            // less 4 px.
            painter.drawText(QRectF(x + 2, y, w - (column.right ? 16 : 4), line),
                             Qt::AlignVCenter | (column.right ? Qt::AlignRight : Qt::AlignLeft),
                             painter.fontMetrics().elidedText(cells[i], Qt::ElideRight, int(w - 4)));
            x += w;
        }
        painter.drawLine(QPointF(0, y + line), QPointF(area.width(), y + line));
    };
    QStringList header;
    for (const RegisterColumn &column : registerColumns())
        header << QString::fromUtf8(column.header);
    int pageNumber = 1;
    double y = 0;
    // Title over two line heights, then period and page number sharing the third line, then the
    // header at 3.5 lines; rows begin one line below the header.
    const auto startPage = [&] {
        painter.setFont(headingFont);
        painter.drawText(QRectF(0, 0, area.width(), line * 2), Qt::AlignHCenter | Qt::AlignVCenter,
                         QStringLiteral("支票登记簿"));
        painter.setFont(font);
        painter.drawText(QRectF(0, line * 2, area.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                         RegisterPeriodText(filter));
        painter.drawText(QRectF(0, line * 2, area.width(), line), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("制表日期 %1　第 %2 页")
                             .arg(printedOn.toString(QStringLiteral("yyyy-MM-dd")))
                             .arg(pageNumber));
        y = line * 3.5;
        paintLine(y, header, true);
        y += line;
    };
    startPage();
    // The number of records read from the journal per batch. It is independent of the rows per
    // page.
    constexpr int RowsAtATime = 2000;
    // before = 0 asks for the newest records; each later batch starts after the last id read.
    for (qint64 before = 0;;) {
        const QList<JournalRecord> rows = journal.page(filter, before, RowsAtATime);
        for (const JournalRecord &r : rows) {
            // A new page when this row would leave less than one spare line above the bottom; the
            // heading is repeated with the next page number.
            if (y + line * 2 > area.height()) {
                device.newPage();
                ++pageNumber;
                startPage();
            }
            QStringList cells;
            for (const RegisterColumn &column : registerColumns())
                cells << column.text(r);
            paintLine(y, cells, false);
            y += line;
        }
        // A batch shorter than RowsAtATime is the last one. A batch of exactly that size costs one
        // more query, which returns nothing.
        if (rows.size() < RowsAtATime)
            break;
        before = rows.last().id;
    }
    // The totals line needs the same room. When the last page is full, it goes onto a fresh page
    // with its own heading.
    if (y + line * 2 > area.height()) {
        device.newPage();
        ++pageNumber;
        startPage();
    }
    // The totals are asked of the journal separately from the rows painted above.
    const JournalTotals totals = journal.totals(filter);
    painter.setFont(font);
    painter.drawText(QRectF(0, y + line * 0.5, area.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("合计：已打印 %1 张（不含作废），金额 ￥%2")
                         .arg(totals.count)
                         .arg(FenToText(totals.sumFen)));
    // The result of ending the painter is the result of the whole paint.
    return painter.end();
}

// The filter and the date are copied into the paint function, while the journal is held by
// reference, so it must outlive the returned document.
PagedDocument RegisterDocument(const JournalStore &journal, const JournalFilter &filter,
                               const QDate &printedOn)
{
    return {QStringLiteral("支票登记簿"),
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12),
                        QPageLayout::Millimeter),
            [&journal, filter, printedOn](QPagedPaintDevice &device) {
                return PaintRegister(journal, filter, printedOn, device);
            }};
}

bool WriteRegisterPdf(const JournalStore &journal, const JournalFilter &filter, const QDate &printedOn,
                      const QString &fileName, QString *error)
{
    const PagedDocument document = RegisterDocument(journal, filter, printedOn);
    // The PDF is built in memory, so a failed paint leaves the target file untouched.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in this block and is destroyed before the buffer's bytes are taken
        // below.
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("vozaroz"));
        writer.setTitle(document.title);
        // 300 dots per inch, so the line height works out to 60 px here.
        writer.setResolution(300);
        writer.setPageLayout(document.layout);
        if (!document.paint(writer)) {
            if (error)
                *error = QStringLiteral("无法生成支票登记簿");
            return false;
        }
    }
    // Only Replaced::Done counts as success; every other outcome returns false, with *error as
    // ReplaceFileContent left it.
    return ReplaceFileContent(fileName, buffer.data(), {}, error) == Replaced::Done;
}

} // namespace vozaroz
