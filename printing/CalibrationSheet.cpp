#include "printing/CalibrationSheet.h"

#include "entry/PurposeEntry.h"
#include "printing/PrintEngine.h"
#include "printing/PrintSurface.h"

#include <QPointF>
#include <QRectF>
#include <algorithm>
#include <array>
#include <utility>

namespace vozaroz {

namespace {

constexpr double CaptionSize = 5; // points
constexpr double RulerNumberSize = 5;
constexpr double HeadingSize = 7;
constexpr double MillimetresPerPoint = 25.4 / 72;
constexpr QPointF HeadingPlace(12, ChequePageHeight - 5);
// A caption keeps this far from a crosshair's arms, and at least half of it from the rulers,
// other crosshairs, texts and captions.
constexpr double CaptionOffset = 0.6;
constexpr double CaptionClearance = 0.3;

void fillEmpty(QString &text, QStringView sample)
{
    if (text.isEmpty())
        text = sample.toString();
}

void printAt(PrintSurface &surface, QPointF place, double size, const QString &text)
{
    surface.setFontSize(size);
    surface.setCurrentX(place.x());
    surface.setCurrentY(place.y());
    surface.printText(text);
}

// Where the ruler's number for `mm` stands: below the top ticks, right of the left ones.
QPointF topNumberPlace(int mm)
{
    return {mm + 0.4, RulerTickMm + 0.2};
}
QPointF leftNumberPlace(int mm)
{
    return {RulerTickFiveMm + 0.6, mm + 0.2};
}

void drawRulerAndGrid(PrintSurface &surface)
{
    for (int mm = 10; mm < ChequePageWidth; mm += 10)
        surface.drawLine(mm, 0, mm, ChequePageHeight, LineInk::Light);
    for (int mm = 10; mm < ChequePageHeight; mm += 10)
        surface.drawLine(0, mm, ChequePageWidth, mm, LineInk::Light);
    const auto tick = [](int mm) {
        return mm % 10 == 0 ? RulerTickTenMm : mm % 5 == 0 ? RulerTickFiveMm : RulerTickMm;
    };
    for (int mm = 0; mm <= ChequePageWidth; ++mm)
        surface.drawLine(mm, 0, mm, tick(mm), LineInk::Dark);
    for (int mm = 0; mm <= ChequePageHeight; ++mm)
        surface.drawLine(0, mm, tick(mm), mm, LineInk::Dark);
    for (int mm = 10; mm < ChequePageWidth; mm += 10)
        printAt(surface, topNumberPlace(mm), RulerNumberSize, QString::number(mm));
    for (int mm = 10; mm < ChequePageHeight; mm += 10)
        printAt(surface, leftNumberPlace(mm), RulerNumberSize, QString::number(mm));
}

// The box a text takes at `place` in a Song face of `points`: Han and full-width characters one
// em wide, the others half an em, the line one em high and a little more.
QRectF textBox(QPointF place, double points, const QString &text)
{
    const double em = points * MillimetresPerPoint;
    double width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x2E80 ? em : em / 2;
    return QRectF(place, QSizeF(width, em * 1.1));
}

// A field the sheet shows: its anchor and the size its text prints in.
struct AnchoredField
{
    PlacedField field;
    QPointF anchor;
    double textSize = 0;
};

// The fields whose place the print can compute, in printing order; the others have no anchor.
QList<AnchoredField> anchoredFields(const ChequeSnapshot &cheque)
{
    QList<AnchoredField> anchored;
    double size = 10; // the size RenderCheque starts with
    for (const PlacedField &field : ChequeFields(cheque)) {
        const double textSize = field.fontSize.value_or(size);
        size = FontSizeAfter(field, size);
        if (field.x && field.y)
            anchored.append({field, QPointF(*field.x, *field.y), textSize});
    }
    return anchored;
}

// The two arms of the crosshair at `anchor`; a line has no width: its box is the line itself.
std::array<QRectF, 2> crosshairArms(QPointF anchor)
{
    return {QRectF(anchor.x() - CrosshairHalf, anchor.y(), 2 * CrosshairHalf, 0),
            QRectF(anchor.x(), anchor.y() - CrosshairHalf, 0, 2 * CrosshairHalf)};
}

bool overlaps(const QRectF &a, const QRectF &b)
{
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

// What a caption must keep clear of: the rulers' ticks and numbers, the heading line, every
// crosshair's arms and every field's text.
QList<QRectF> sheetObstacles(const QList<AnchoredField> &fields)
{
    QList<QRectF> obstacles = {
        QRectF(0, 0, ChequePageWidth, RulerTickTenMm),
        QRectF(0, 0, RulerTickTenMm, ChequePageHeight),
        QRectF(HeadingPlace,
               QSizeF(ChequePageWidth - HeadingPlace.x(), textBox({}, HeadingSize, QString()).height())),
    };
    for (int mm = 10; mm < ChequePageWidth; mm += 10)
        obstacles << textBox(topNumberPlace(mm), RulerNumberSize, QString::number(mm));
    for (int mm = 10; mm < ChequePageHeight; mm += 10)
        obstacles << textBox(leftNumberPlace(mm), RulerNumberSize, QString::number(mm));
    for (const AnchoredField &f : fields) {
        const auto arms = crosshairArms(f.anchor);
        obstacles << arms[0] << arms[1] << textBox(f.anchor, f.textSize, f.field.text);
    }
    return obstacles;
}

// The top-left corner of a caption of the crosshair at `anchor`: the first of the places round the
// cross (upper right, upper left, lower left, then further out past the arms' ends) whose box lies
// on the page and keeps clear of every obstacle but the cross itself; the upper right one when
// none does.
QPointF captionPlace(QPointF anchor, const QSizeF &size, const QList<QRectF> &obstacles)
{
    const double x = anchor.x(), y = anchor.y(), w = size.width(), h = size.height();
    const double right = x + CaptionOffset, left = x - CaptionOffset - w;
    const QPointF places[] = {
        {right, y - CaptionOffset - h},
        {left, y - CaptionOffset - h},
        {left, y + CaptionOffset},
        {right + CrosshairHalf, y - CaptionOffset - h},
        {right, y - CrosshairHalf - CaptionOffset - h},
        {left, y - CrosshairHalf - CaptionOffset - h},
        {left, y + CrosshairHalf + CaptionOffset},
    };
    const auto ownArms = crosshairArms(anchor);
    for (const QPointF &place : places) {
        const QRectF box(place, size);
        if (box.left() < 0 || box.top() < 0 || box.right() > ChequePageWidth ||
            box.bottom() > ChequePageHeight)
            continue;
        const QRectF clear =
            box.adjusted(-CaptionClearance, -CaptionClearance, CaptionClearance, CaptionClearance);
        const bool free = std::none_of(obstacles.begin(), obstacles.end(), [&](const QRectF &obstacle) {
            return obstacle != ownArms[0] && obstacle != ownArms[1] && overlaps(clear, obstacle);
        });
        if (free)
            return place;
    }
    return places[0];
}

} // namespace

ChequeSnapshot CalibrationCheque(const ChequeSnapshot &cheque)
{
    ChequeSnapshot sample = cheque;
    const bool noAmount =
        std::all_of(cheque.digits.begin(), cheque.digits.end(), [](const QString &d) { return d.isEmpty(); });
    if (noAmount || cheque.capitalAmount.isEmpty()) {
        sample.amount = ChequeAmount(QStringLiteral("1234.50"));
        sample.capitalAmount = QStringLiteral("壹仟贰佰叁拾肆元伍角");
        const QString digits = QStringLiteral("123450");
        sample.digits = {};
        for (qsizetype i = 0; i < digits.size(); ++i)
            sample.digits[static_cast<size_t>(i)] = digits.at(digits.size() - 1 - i);
        sample.digits[static_cast<size_t>(digits.size())] = QStringLiteral("￥");
    }
    fillEmpty(sample.capitalYear, u"贰零贰陆");
    fillEmpty(sample.capitalMonth, u"零壹");
    fillEmpty(sample.capitalDay, u"零壹");
    fillEmpty(sample.dateFigures[0], u"2026");
    fillEmpty(sample.dateFigures[1], u"1");
    fillEmpty(sample.dateFigures[2], u"1");
    fillEmpty(sample.payerBank, u"付款行名称");
    fillEmpty(sample.payee, u"收款人名称");
    fillEmpty(sample.drawerAccount, u"0123456789");
    fillEmpty(sample.purpose, PurposeCodes.back().purpose); // 货款
    return sample;
}

bool RenderCalibrationSheet(PrintSurface &surface, const ChequeSnapshot &cheque,
                            const CalibrationHeading &heading)
{
    surface.setScaleMode(ScaleModeMillimetres);
    surface.setFontName(SongFontName.toString());
    surface.setFontBold(false);
    surface.setFontItalic(false);
    SetupPrinterPage(surface);

    // The ruler, grid, captions and heading cover the whole 297 × 65 mm page, wider than many a
    // printer's paper: the paper cuts them off at its edge. Only the fields' texts face the
    // printable-area guard, so the sheet prints wherever the cheque of the same layout prints, and is
    // refused with the same message where the cheque would be.
    surface.beginPageMarks();
    drawRulerAndGrid(surface);

    const QList<AnchoredField> fields = anchoredFields(CalibrationCheque(cheque));
    QList<QRectF> obstacles = sheetObstacles(fields);
    std::array<bool, FieldCount> captioned{};
    for (const auto &[field, anchor, textSize] : fields) {
        surface.beginPageMarks();
        for (const QRectF &arm : crosshairArms(anchor))
            surface.drawLine(arm.left(), arm.top(), arm.right(), arm.bottom(), LineInk::Dark);
        // The caption beside the cross, clear of the rulers, the other crosses, the texts and the
        // captions placed before it; a row of several texts has it once, at its first: the
        // digit grid at its highest cell, a date at its year.
        if (!std::exchange(captioned[static_cast<size_t>(field.row)], true)) {
            const QString caption = RowName(field.row);
            const QPointF place = captionPlace(anchor, textBox({}, CaptionSize, caption).size(), obstacles);
            obstacles << textBox(place, CaptionSize, caption);
            printAt(surface, place, CaptionSize, caption);
        }
        surface.beginField(field.row, field.digitPlace);
        printAt(surface, anchor, textSize, field.text);
    }

    surface.beginPageMarks();

    const QString line = QStringLiteral("校准页  银行：%1  支票类型：%2  右移：%3 mm  下移：%4 mm  日期：%5")
                             .arg(heading.bank, heading.chequeType,
                                  cheque.offsetRight.isEmpty() ? QStringLiteral("0") : cheque.offsetRight,
                                  cheque.offsetDown.isEmpty() ? QStringLiteral("0") : cheque.offsetDown,
                                  heading.date.toString(QStringLiteral("yyyy-MM-dd")));
    printAt(surface, HeadingPlace, HeadingSize, line);
    return surface.endDoc();
}

bool PrintCalibrationSheet(const ChequeSnapshot &cheque, const CalibrationHeading &heading,
                           PrinterService &printers, Prompter &prompter, int *job)
{
    const auto render = [&cheque, &heading](PrintSurface &surface) {
        return RenderCalibrationSheet(surface, cheque, heading);
    };
    return PrintOnCurrentPrinter(printers, prompter, render, job);
}

} // namespace vozaroz
