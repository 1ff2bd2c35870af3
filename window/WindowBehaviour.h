#pragma once

namespace vozaroz {

class Frminput;

// Connects the controls of a freshly built window to their handlers. Each feature attaches its
// own controls from its own file; AttachWindowBehaviour calls them all, once, from the window's
// constructor.
void AttachWindowBehaviour(Frminput &window);

void AttachSelectionHandlers(Frminput &window); // bank and type buttons, "选银行"
void AttachPanelSwitches(Frminput &window);     // "参数", "切换"
void AttachLayoutCommands(Frminput &window);    // "微调和参数保存", the nudge buttons, "设默认银行"

// The entry boxes of the input panel.
void AttachIssueDateEntry(Frminput &window); // the date boxes Text1(0..2)
void AttachPayeeEntry(Frminput &window);     // the Text2 boxes, the payee list and Cmdselectman
void AttachAmountEntry(Frminput &window);    // the amount box Text3(0)
void AttachPurposeEntry(Frminput &window);   // the Text4 boxes, the purpose list, Cmdusefor, Label7
void AttachCapitalFormOption(Frminput &window); // "规范大写"

// The handlers of "微调和参数保存" and "设默认银行".
void SaveLayoutFromGrid(Frminput &window);
// Saves the grid and the offsets as the layout of bank/type and tells the user how it went.
bool SaveLayoutOf(Frminput &window, int bank, int type);
void SetStartupDefault(Frminput &window);

void AttachPrintCommands(Frminput &window);     // "默认机打印↓", "选择机打印", List1, "预览"

} // namespace vozaroz
