#pragma once

#include "printing/PrinterService.h"

#include <QBuffer>
#include <QPdfWriter>
#include <functional>

namespace vozaroz::test {

// A printer service with a fixed list of printers. Surfaces come from `surfaceFactory`
// (nullptr when it is not set), so a test can hand out recording surfaces.
class FakePrinterService final : public PrinterService
{
public:
    QStringList printerNames() override { return names; }
    std::optional<QString> defaultPrinterName() override { return defaultName; }
    bool makeCurrent(int index, QString *error) override
    {
        if (index < 0 || index >= names.size() || failMakeCurrent) {
            if (error)
                *error = QStringLiteral("printer %1 is gone").arg(index);
            return false;
        }
        current = names[index];
        return true;
    }
    QString currentPrinterName() override
    {
        return current.isEmpty() ? defaultName.value_or(QString()) : current;
    }
    std::unique_ptr<PrintSurface> openSurface(QString *error) override
    {
        ++openCount;
        if (surfaceFactory)
            return surfaceFactory(currentPrinterName());
        if (error)
            *error = QStringLiteral("no surface");
        return nullptr;
    }

    // The spooler's answer about every job; asked from the job watch's thread.
    std::optional<SpoolerJobState> jobState(const QString &, int) override { return jobAnswer; }
    std::optional<QSizeF> printableArea() override { return area; }
    // A document prints as a PDF kept in `documents`, with job number 7.
    bool printDocument(const PagedDocument &document, QString *error, int *job) override
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setPageLayout(document.layout);
            if (!document.paint(writer)) {
                if (error)
                    *error = QStringLiteral("not painted");
                return false;
            }
        }
        documents.append({currentPrinterName(), document.title, buffer.data()});
        if (job)
            *job = 7;
        return true;
    }

    QStringList names;
    std::optional<QString> defaultName;
    QString current;
    bool failMakeCurrent = false;
    int openCount = 0;
    std::function<std::unique_ptr<PrintSurface>(const QString &printer)> surfaceFactory;
    std::optional<SpoolerJobState> jobAnswer;
    std::optional<QSizeF> area; // the printable area of every printer; none: not known
    struct Document
    {
        QString printer;
        QString title;
        QByteArray pdf;
    };
    QList<Document> documents; // the documents printed, in order
};

} // namespace vozaroz::test
