#include "printing/CalibrationSheet.h"

#include "printing/PrintEngine.h"
#include "printing/PrintSurface.h"

#include <algorithm>
#include <utility>

namespace vozaroz {

namespace {

constexpr double PageWidth = 297;
constexpr double PageHeight = 65;
constexpr double CaptionSize = 5;  // points
constexpr double RulerNumberSize = 5;
constexpr double HeadingSize = 7;

QString rowCaption(PrintField row)
{
    switch (row) {
    case PrintField::CapitalDate:
        return QStringLiteral("出票日期");
    case PrintField::PayerBankName:
        return QStringLiteral("付款行名称");
    case PrintField::Payee:
        return QStringLiteral("收款人");
    case PrintField::DrawerAccount:
        return QStringLiteral("出票人账号");
    case PrintField::AmountInWords:
        return QStringLiteral("人民币大写");
    case PrintField::AmountInFigures:
        return QStringLiteral("小写金额");
    case PrintField::Purpose:
        return QStringLiteral("用途");
    case PrintField::AdditionalInfo:
        return QStringLiteral("附加信息");
    case PrintField::StubIssueDate:
        return QStringLiteral("存根日期");
    case PrintField::StubPayee:
        return QStringLiteral("存根收款人");
    case PrintField::StubAmount:
        return QStringLiteral("存根金额");
    case PrintField::StubPurpose:
        return QStringLiteral("存根用途");
    }
    return {};
}

void fillEmpty(QString &text, const char16_t *sample)
{
    if (text.isEmpty())
        text = QString::fromUtf16(sample);
}

void printAt(PrintSurface &surface, double x, double y, double size, const QString &text)
{
    surface.setFontSize(size);
    surface.setCurrentX(x);
    surface.setCurrentY(y);
    surface.printText(text);
}

void drawRulerAndGrid(PrintSurface &surface)
{
    for (int mm = 10; mm < PageWidth; mm += 10)
        surface.drawLine(mm, 0, mm, PageHeight, LineInk::Light);
    for (int mm = 10; mm < PageHeight; mm += 10)
        surface.drawLine(0, mm, PageWidth, mm, LineInk::Light);
    const auto tick = [](int mm) {
        return mm % 10 == 0 ? RulerTickTenMm : mm % 5 == 0 ? RulerTickFiveMm : RulerTickMm;
    };
    for (int mm = 0; mm <= PageWidth; ++mm)
        surface.drawLine(mm, 0, mm, tick(mm), LineInk::Dark);
    for (int mm = 0; mm <= PageHeight; ++mm)
        surface.drawLine(0, mm, tick(mm), mm, LineInk::Dark);
    for (int mm = 10; mm < PageWidth; mm += 10)
        printAt(surface, mm + 0.4, RulerTickMm + 0.2, RulerNumberSize, QString::number(mm));
    for (int mm = 10; mm < PageHeight; mm += 10)
        printAt(surface, RulerTickFiveMm + 0.6, mm + 0.2, RulerNumberSize, QString::number(mm));
}

} // namespace

ChequeSnapshot CalibrationCheque(const ChequeSnapshot &cheque)
{
    ChequeSnapshot sample = cheque;
    const bool noAmount = std::all_of(cheque.digits.begin(), cheque.digits.end(),
                                      [](const QString &d) { return d.isEmpty(); });
    if (noAmount || cheque.capitalAmount.isEmpty()) {
        sample.amount = QStringLiteral("1234.50");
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
    fillEmpty(sample.purpose, u"货款");
    return sample;
}

bool RenderCalibrationSheet(PrintSurface &surface, const ChequeSnapshot &cheque, const CalibrationHeading &heading)
{
    surface.setScaleMode(ScaleModeMillimetres);
    surface.setFontName(QStringLiteral("宋体"));
    surface.setFontBold(false);
    surface.setFontItalic(false);
    SetupPrinterPage(surface);

    // The ruler, grid, captions and heading cover the whole 297 × 65 mm page, wider than many a
    // printer's paper: the paper cuts them off at its edge. Only the fields' texts face the
    // printable-area guard, so the sheet prints wherever the cheque of the same layout prints, and is
    // refused with the same message where the cheque would be.
    surface.beginPageMarks();
    drawRulerAndGrid(surface);

    double size = 10; // the size RenderCheque starts with
    bool digitsCaptioned = false;
    for (const PlacedField &field : ChequeFields(CalibrationCheque(cheque))) {
        const double textSize = field.fontSize.value_or(size);
        size = FontSizeAfter(field, size);
        if (!field.x || !field.y)
            continue; // a place the print cannot compute has no anchor to show
        const double x = *field.x, y = *field.y;
        surface.beginPageMarks();
        surface.drawLine(x - CrosshairHalf, y, x + CrosshairHalf, y, LineInk::Dark);
        surface.drawLine(x, y - CrosshairHalf, x, y + CrosshairHalf, LineInk::Dark);
        // The caption beside the upper arm, between the cross and the text above it; the digit grid
        // has it once, at its first (highest) cell.
        if (field.digitPlace < 0 || !std::exchange(digitsCaptioned, true))
            printAt(surface, x + 0.6, y - CrosshairHalf - 0.2, CaptionSize, rowCaption(field.row));
        surface.beginField(field.row, field.digitPlace);
        printAt(surface, x, y, textSize, field.text);
    }

    surface.beginPageMarks();

    const QString line = QStringLiteral("校准页  银行：%1  支票类型：%2  右移：%3 mm  下移：%4 mm  日期：%5")
                             .arg(heading.bank, heading.chequeType,
                                  cheque.offsetRight.isEmpty() ? QStringLiteral("0") : cheque.offsetRight,
                                  cheque.offsetDown.isEmpty() ? QStringLiteral("0") : cheque.offsetDown,
                                  heading.date.toString(QStringLiteral("yyyy-MM-dd")));
    printAt(surface, 12, PageHeight - 5, HeadingSize, line);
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
