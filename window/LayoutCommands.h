#pragma once

namespace vozaroz {

class Frminput;

// "微调和参数保存", the nudge buttons and "设默认银行".
void AttachLayoutCommands(Frminput &window);

// The handlers of "微调和参数保存" and "设默认银行", for the bank and cheque type selected in the
// window's layout store. The save writes the grid and the offsets as that pair's layout, tells the
// user how it went and returns whether it succeeded.
bool SaveLayoutFromGrid(Frminput &window);
void SetStartupDefault(Frminput &window);

} // namespace vozaroz
