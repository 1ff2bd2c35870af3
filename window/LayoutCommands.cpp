// The fine-tune panel and the start-up default: saving the grid and the offsets of the selected
// bank and cheque type, the four nudge buttons, and "设默认银行".

#include "window/LayoutCommands.h"

#include "config/LayoutSaver.h"
#include "config/Prompter.h"
#include "window/Frminput.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vozaroz {

namespace {

// The title of this file's messages.
const QString PromptTitle = QStringLiteral("提示：");

// Replaces the offset box's text by NudgedOffset of that text and delta.
void nudge(Frminput &window, QAnyStringView box, double delta)
{
    QLineEdit *offset = window.textBox(box);
    Frminput::SetBoxText(offset, NudgedOffset(offset->text(), delta));
}

} // namespace

// Saves for the bank and cheque type the layout store has selected, and reports the outcome
// through the window's prompter.
bool SaveLayoutFromGrid(Frminput &window)
{
    const LayoutStore &store = window.layoutStore();
    const int bank = store.bankIndex();
    const int type = store.chequeType();
    QString unread;
    if (!store.maySaveLayout(bank, type, &unread)) {
        // The grid does not hold this pair's stored layout: a save would overwrite it.
        window.prompter().showMessage(QStringLiteral("保存失败：此银行和支票类型的参数未能从配置文件读取（%"
                                                     "1），为免覆盖已保存的参数，未保存任何参数。"
                                                     "请修正配置文件后重新选择该银行和支票类型。")
                                          .arg(unread),
                                      PromptTitle, MessageIcon::Critical);
        return false;
    }
    // An offset with a fraction is stored as the whole number the next load gives; the box then
    // shows that number, so the next cheque prints where the next start will print it.
    GridValues values = window.gridValues();
    // One entry per offset that was changed to a whole number, for the success message.
    QStringList wholeOffsets;
    // When WholeOffsetText gives a whole number for the text, the change is noted as "field old →
    // new" and the text in the values to save is replaced by it.
    const auto storeWhole = [&wholeOffsets](QString &text, const QString &field) {
        if (const std::optional<QString> whole = WholeOffsetText(text)) {
            wholeOffsets << QStringLiteral("%1 %2 → %3").arg(field, text.trimmed(), *whole);
            text = *whole;
        }
    };
    storeWhole(values.right, QStringLiteral("右移"));
    storeWhole(values.down, QStringLiteral("下移"));
    QString error;
    // The values saved are the grid with its offsets already rounded; on failure the boxes keep
    // what the user typed.
    if (!SaveLayout(store.settingsPath(), bank, type, values, &error)) {
        window.prompter().showMessage(QStringLiteral("保存失败：") + error, PromptTitle,
                                      MessageIcon::Critical);
        return false;
    }
    QString saved = QStringLiteral("保存成功!");
    // The boxes are rewritten only when an offset was rounded, and only after the save succeeded.
    if (!wholeOffsets.isEmpty()) {
        Frminput::SetBoxText(window.rightOffsetBox(), values.right);
        Frminput::SetBoxText(window.downOffsetBox(), values.down);
        saved += QStringLiteral("\n整体微调按整毫米保存：") + wholeOffsets.join(QStringLiteral("，"));
    }
    // The window is told the layout was saved only on success.
    window.markLayoutSaved();
    window.prompter().showMessage(saved, PromptTitle, MessageIcon::Information);
    return true;
}

void SetStartupDefault(Frminput &window)
{
    // Both selection panels are made visible before the default is saved.
    window.control(ControlName::BankPanel)->setVisible(true);
    window.control(ControlName::ChequeTypePanel)->setVisible(true);
    const int bank = window.layoutStore().bankIndex();
    const int type = window.layoutStore().chequeType();
    QString error;
    if (!SaveStartupDefault(window.layoutStore().settingsPath(), bank, type, &error)) {
        window.prompter().showMessage(QStringLiteral("默认银行未能保存：") + error, QStringLiteral("提示您:"),
                                      MessageIcon::Critical);
        return;
    }
    window.prompter().showMessage(QStringLiteral("下次启动的默认为:") + window.bankButton(bank)->text() +
                                      QStringLiteral("的") + window.typeButton(type)->text(),
                                  QStringLiteral("提示您:"), MessageIcon::Information);
}

void AttachLayoutCommands(Frminput &window)
{
    // Connects a named button's clicked signal with the window as context, so the connection ends
    // with the window.
    const auto onClick = [&window](QAnyStringView name, auto handler) {
        QObject::connect(window.button(name), &QPushButton::clicked, &window, handler);
    };
    onClick(ControlName::SaveButton, [&window] { SaveLayoutFromGrid(window); });
    onClick(ControlName::SetDefaultButton, [&window] { SetStartupDefault(window); });
    // Up and down change the down offset, left and right change the right offset, by −1 or +1
    // through NudgedOffset.
    onClick(ControlName::UpButton, [&window] { nudge(window, ControlName::DownOffsetBox, -1); });
    onClick(ControlName::DownButton, [&window] { nudge(window, ControlName::DownOffsetBox, 1); });
    onClick(ControlName::LeftButton, [&window] { nudge(window, ControlName::RightOffsetBox, -1); });
    onClick(ControlName::RightButton, [&window] { nudge(window, ControlName::RightOffsetBox, 1); });
}

} // namespace vozaroz
