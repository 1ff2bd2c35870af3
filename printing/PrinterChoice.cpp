#include "printing/PrinterChoice.h"

#include "config/Prompter.h"
#include "printing/PrintEngine.h"
#include "printing/PrinterService.h"

namespace vozaroz {

PrinterChoice ConfirmPrinterAndPrint(PrinterService &printers, Prompter &prompter, int index,
                                     const QString &entryText, const std::function<void()> &printStep)
{
    const QString title = QString::fromUtf16(PrintMessageTitle);
    const QStringList names = printers.printerNames();
    int position = index;
    if (position < 0 || position >= names.size() || names.at(position) != entryText)
        position = static_cast<int>(names.indexOf(entryText));

    QString error;
    if (position < 0) {
        error = QStringLiteral("打印机“%1”已不存在或已改名，仍使用当前打印机“%2”。")
                    .arg(entryText, printers.currentPrinterName());
    } else if (!printers.makeCurrent(position, &error)) {
        error = QStringLiteral("无法选用打印机“%1”：%2").arg(entryText, error);
    }
    if (!error.isEmpty()) {
        prompter.showMessage(error, title, MessageIcon::Warning);
        return PrinterChoice::SwitchFailed;
    }

    const QString prompt =
        QStringLiteral("你选择打印机是:") + entryText + QStringLiteral(",确认在此打印机上马上打印不？");
    if (prompter.inputBox(prompt, title, QStringLiteral("1")) != QStringLiteral("1"))
        return PrinterChoice::NotConfirmed;
    if (printStep)
        printStep();
    return PrinterChoice::Confirmed;
}

} // namespace vozaroz
