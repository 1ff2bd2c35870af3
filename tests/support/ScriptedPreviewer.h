#pragma once

#include "printing/CalibrationSheet.h"
#include "printing/PrintEngine.h"
#include "printing/PrintPreviewer.h"

#include <QList>

namespace vozaroz::test {

// Records every preview the window asks for and answers from a queue; with none queued, the
// preview is closed, as a user pressing Escape would.
class ScriptedPreviewer final : public PrintPreviewer
{
public:
    struct Shown
    {
        bool calibration = false; // the calibration sheet, else the cheque
        ChequeSnapshot cheque;
        CalibrationHeading heading; // for the calibration sheet
        QString currentPrinter;
        std::optional<QSizeF> printableArea;
    };

    PreviewAnswer previewCheque(const ChequeSnapshot &cheque, const QString &currentPrinter,
                                std::optional<QSizeF> printableArea) override
    {
        shown.append({false, cheque, {}, currentPrinter, printableArea});
        return answer();
    }
    PreviewAnswer previewCalibrationSheet(const ChequeSnapshot &cheque, const CalibrationHeading &heading,
                                          const QString &currentPrinter,
                                          std::optional<QSizeF> printableArea) override
    {
        shown.append({true, cheque, heading, currentPrinter, printableArea});
        return answer();
    }
    PreviewAnswer previewDocument(const PagedDocument &document, const QString &currentPrinter) override
    {
        documents.append({document.title, currentPrinter});
        return answer();
    }

    QList<Shown> shown;
    struct Document
    {
        QString title;
        QString currentPrinter;
    };
    QList<Document> documents;    // the documents of the program's own pages previewed
    QList<PreviewAnswer> answers; // queued answers

private:
    PreviewAnswer answer() { return answers.isEmpty() ? PreviewAnswer::Closed : answers.takeFirst(); }
};

} // namespace vozaroz::test
