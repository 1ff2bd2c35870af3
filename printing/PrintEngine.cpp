#include "printing/PrintEngine.h"

#include "capital/CapitalAmount.h"

#include "cheque/ChequeAmount.h"
#include "config/Prompter.h"
#include "printing/PrintSurface.h"
#include "printing/PrinterService.h"
#include "text/NumericText.h"

#include <cmath>
#include <optional>

namespace vozaroz {

namespace {

constexpr double DigitGridFontSize = 10;

using Position = std::optional<double>;

// Strict reading of Pk of a row: the whole cell must be one number.
Position strictCell(const ChequeSnapshot &cheque, PrintField row, int k)
{
    return StrictNumber(cheque.cell(row, k));
}

// Lenient reading: the leading number, 0 when there is none. Infinite when the number is too
// large for a double, which makes every position computed from it fail.
double lenient(const QString &text)
{
    return NumericValue(text);
}

// a + b, failing when either part failed or the result is no longer a finite number.
Position add(Position a, Position b)
{
    if (!a || !b)
        return std::nullopt;
    const double sum = *a + *b;
    if (!std::isfinite(sum))
        return std::nullopt;
    return sum;
}

// One field: font size when the line gives one, then X, then Y, then the text. A position that
// could not be computed is a failed assignment: the surface keeps the position the previous
// text left.
void printField(PrintSurface &surface, const PlacedField &field)
{
    surface.beginField(field.row, field.digitPlace);
    if (field.fontSize)
        surface.setFontSize(*field.fontSize);
    if (field.x)
        surface.setCurrentX(*field.x);
    if (field.y)
        surface.setCurrentY(*field.y);
    surface.printText(field.text);
}

// The condition of the payer bank and the account: the numeric value of P5 is not 0. A test
// that cannot be decided (a number too large) fails, and a failed test prints the field.
bool switchedOn(const QString &p5)
{
    const double value = lenient(p5);
    if (!std::isfinite(value))
        return true;
    return value != 0.0;
}

void addDigitGrid(QList<PlacedField> &fields, const ChequeSnapshot &cheque, Position right, Position down)
{
    const Position first = strictCell(cheque, PrintField::AmountInFigures, 1);
    const double spacing = lenient(cheque.cell(PrintField::AmountInFigures, 3));
    const Position top = add(down, strictCell(cheque, PrintField::AmountInFigures, 2));
    for (int i = DigitCellCount - 1; i >= 0; --i) {
        const QString &digit = cheque.digits[i];
        if (digit.isEmpty())
            continue;
        const double step = (DigitCellCount - 1 - i) * spacing; // NaN for 0 × infinity
        const Position x = add(add(first, std::isfinite(step) ? Position(step) : std::nullopt), right);
        fields.append({PrintField::AmountInFigures, i, std::nullopt, x, top, digit});
    }
}

bool sameDigitCells(const ChequeSnapshot &cheque)
{
    const std::optional<DigitCells> expected = DigitCellsOf(cheque.amount.text());
    return expected && *expected == cheque.digits;
}

} // namespace

void PrintSurface::beginField(PrintField, int) {}

void PrintSurface::beginPageMarks() {}

bool PrintSurface::drawLine(double, double, double, double, LineInk)
{
    return false;
}

int PrintSurface::jobId() const
{
    return 0;
}

void PrintSurface::setJobTitle(const QString &) {}

std::optional<int> PrinterService::findJob(const QString &, const QString &)
{
    return std::nullopt;
}

bool PrinterService::printDocument(const PagedDocument &, QString *error, int *)
{
    if (error)
        *error = QStringLiteral("这台打印机不能打印这份文件。");
    return false;
}

QString ChequeJobTitle(const QString &recordUuid)
{
    const QString title = QStringLiteral("vozaroz-cheque");
    return recordUuid.isEmpty() ? title : title + u' ' + recordUuid;
}

std::optional<QSizeF> PrinterService::printableArea()
{
    return std::nullopt;
}

std::optional<SpoolerJobState> PrinterService::jobState(const QString &, int)
{
    return std::nullopt;
}

bool AmountIsPrintable(const ChequeSnapshot &cheque)
{
    return cheque.amount.fen().has_value();
}

QString DigitCellsProblem(const ChequeSnapshot &cheque)
{
    if (sameDigitCells(cheque))
        return {};
    return QStringLiteral("小写金额格与金额框中的金额不一致，未打印。请在金额框中重新输入金额。");
}

QString CapitalAmountProblem(const ChequeSnapshot &cheque)
{
    if (!cheque.capitalAmount.isEmpty() && cheque.amount.fen() &&
        cheque.capitalAmount == AmountToCapital(cheque.amount.reading().amount, false, cheque.capitalForm))
        return {};
    return QStringLiteral("大写金额与金额框中的金额不一致，未打印。请在金额框中重新输入金额。");
}

QString AmountConsistencyProblem(const ChequeSnapshot &cheque)
{
    QString problem = DigitCellsProblem(cheque);
    if (problem.isEmpty())
        problem = CapitalAmountProblem(cheque);
    return problem;
}

bool SetupPrinterPage(PrintSurface &surface)
{
    return surface.setOrientation(OrientationPortrait) && surface.setScaleMode(ScaleModeMillimetres) &&
           surface.setPaperSize(PaperA3) && surface.setScaleLeft(0) && surface.setScaleTop(0) &&
           surface.setScaleHeight(ChequePageHeight) && surface.setScaleWidth(ChequePageWidth);
}

QList<PlacedField> ChequeFields(const ChequeSnapshot &cheque)
{
    const auto strict = [&cheque](PrintField row, int k) { return strictCell(cheque, row, k); };
    const auto finite = [](double v) { return std::isfinite(v) ? Position(v) : std::nullopt; };
    const Position right = finite(lenient(cheque.offsetRight));
    const Position down = finite(lenient(cheque.offsetDown));

    QList<PlacedField> fields;
    for (const PrintedField &f : PrintedFields()) {
        if (f.switchable && !switchedOn(cheque.cell(f.row, 5)))
            continue;
        const QStringList texts = f.texts(cheque);
        const auto field = [&](Position x, Position y, const QString &text) {
            fields.append({f.row, -1, f.fontSize, add(right, x), add(down, y), text});
        };
        switch (f.shape) {
        case FieldShape::DateParts: {
            // The capital date's year reads its left edge leniently, the stub date's strictly.
            const Position yearLeft =
                f.row == PrintField::CapitalDate ? finite(lenient(cheque.cell(f.row, 1))) : strict(f.row, 1);
            const Position top = strict(f.row, 2);
            field(yearLeft, top, texts.value(0));
            field(strict(f.row, 3), top, texts.value(1));
            field(strict(f.row, 5), top, texts.value(2));
            break;
        }
        case FieldShape::Text:
            field(strict(f.row, 1), strict(f.row, 2), texts.value(0));
            break;
        case FieldShape::DigitRow:
            // The digit grid sets size 10 (FontSizeAfter); the rows after it keep that size.
            addDigitGrid(fields, cheque, right, down);
            break;
        case FieldShape::NotPrinted:
            break;
        }
    }
    return fields;
}

double FontSizeAfter(const PlacedField &field, double size)
{
    if (field.row == PrintField::AmountInWords)
        return DigitGridFontSize;
    return field.fontSize.value_or(size);
}

bool RenderCheque(PrintSurface &surface, const ChequeSnapshot &cheque)
{
    // Each call is one step: a failed step is dropped and the next one runs.
    surface.setScaleMode(ScaleModeMillimetres);
    surface.setFontName(SongFontName.toString());
    surface.setFontSize(10);
    surface.setFontBold(false);
    surface.setFontItalic(false);

    SetupPrinterPage(surface);

    for (const PlacedField &field : ChequeFields(cheque)) {
        printField(surface, field);
        if (field.row == PrintField::AmountInWords)
            surface.setFontSize(DigitGridFontSize);
    }
    return surface.endDoc();
}

PrintOutcome PrintCheque(const ChequeSnapshot &cheque, PrinterService &printers, Prompter &prompter, int *job,
                         const QString &jobTitle)
{
    if (const QString &noAmount = cheque.amount.reading().message; !noAmount.isEmpty()) {
        prompter.showMessage(noAmount, QString::fromUtf16(PrintMessageTitle), MessageIcon::Warning);
        return PrintOutcome::AmountNotPositive;
    }
    const QString problem = AmountConsistencyProblem(cheque);
    if (!problem.isEmpty()) {
        prompter.showMessage(problem, QString::fromUtf16(PrintMessageTitle), MessageIcon::Warning);
        return PrintOutcome::AmountsDisagree;
    }

    const auto render = [&cheque](PrintSurface &surface) { return RenderCheque(surface, cheque); };
    if (!PrintOnCurrentPrinter(printers, prompter, render, job, jobTitle))
        return PrintOutcome::PrinterFailed;
    return PrintOutcome::Printed;
}

bool PrintOnCurrentPrinter(PrinterService &printers, Prompter &prompter,
                           const std::function<bool(PrintSurface &)> &render, int *job,
                           const QString &jobTitle)
{
    QString error;
    std::unique_ptr<PrintSurface> surface = printers.openSurface(&error);
    if (!surface) {
        if (error.isEmpty())
            error = QStringLiteral("无法打开打印机，未打印。");
        prompter.showMessage(error, QString::fromUtf16(PrintMessageTitle), MessageIcon::Warning);
        return false;
    }
    surface->setJobTitle(jobTitle);
    if (!render(*surface)) {
        error = surface->errorText();
        if (error.isEmpty())
            error = QStringLiteral("打印作业没有送到打印机。");
        prompter.showMessage(error, QString::fromUtf16(PrintMessageTitle), MessageIcon::Warning);
        return false;
    }
    if (job)
        *job = surface->jobId();
    return true;
}

bool FocusAmountBox(PrintOutcome outcome)
{
    return outcome == PrintOutcome::AmountNotPositive || outcome == PrintOutcome::AmountsDisagree;
}

} // namespace vozaroz
