/*
 * Lets the user pick the printer through the prompter, either from a list entry followed by a
 * confirmation or by typing its number, and words the current printer for the window. Both picks
 * switch only through PrinterService::makeCurrent. Every failure is shown as a warning before the
 * function returns.
 */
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
    // The index is trusted only while its entry still has the same name; otherwise the name is
    // searched for. With names now A and C and entry 2 "C", index 2 is past the end, and C is
    // found at 1.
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
    // An empty print step still counts as confirmed.
    if (printStep)
        printStep();
    return PrinterChoice::Confirmed;
}

bool AskForPrinter(PrinterService &printers, Prompter &prompter)
{
    const QString title = QString::fromUtf16(PrintMessageTitle);
    const QStringList names = printers.printerNames();
    if (names.isEmpty()) {
        prompter.showMessage(QStringLiteral("系统中没有安装打印机，无法打印。请先添加打印机。"), title,
                             MessageIcon::Warning);
        return false;
    }
    QString prompt = QStringLiteral("在哪台打印机上打印？请输入序号：");
    for (int i = 0; i < names.size(); ++i)
        prompt += QStringLiteral("\n%1  %2").arg(i + 1).arg(names.at(i));
    const int current = static_cast<int>(names.indexOf(printers.currentPrinterName()));
    // The current printer's number is pre-filled; when it is not listed, indexOf gives -1 and the
    // prompt offers 1.
    const QString answer = prompter.inputBox(prompt, title, QString::number(qMax(current, 0) + 1)).trimmed();
    // An empty answer after trimming is taken as a cancel and shows nothing.
    if (answer.isEmpty())
        return false; // cancelled
    bool isNumber = false;
    // The numbers shown start at 1, so the answer "2" picks names[1]; "0", or text that is no
    // number, fails the check below.
    const int index = answer.toInt(&isNumber) - 1;
    QString error;
    if (!isNumber || index < 0 || index >= names.size())
        error = QStringLiteral("没有序号为“%1”的打印机，未打印。").arg(answer);
    else if (!printers.makeCurrent(index, &error))
        error = QStringLiteral("无法选用打印机“%1”：%2").arg(names.at(index), error);
    if (!error.isEmpty()) {
        prompter.showMessage(error, title, MessageIcon::Warning);
        return false;
    }
    return true;
}

QString CurrentPrinterText(const QString &current, const std::optional<QString> &systemDefault)
{
    if (current.isEmpty())
        return QStringLiteral("系统没有默认打印机");
    const QString text = QStringLiteral("当前打印机：") + current;
    if (!systemDefault)
        return text + QStringLiteral("（系统没有默认打印机）");
    if (*systemDefault != current)
        return text + QStringLiteral("（系统默认：%1）").arg(*systemDefault);
    return text;
}

} // namespace vozaroz
