#pragma once

namespace vozaroz {

class Frminput;

// "微调和参数保存", the nudge buttons and "设默认银行".
void AttachLayoutCommands(Frminput &window);

// The handlers of "微调和参数保存" and "设默认银行".
void SaveLayoutFromGrid(Frminput &window);
// Saves the grid and the offsets as the layout of bank/type and tells the user how it went.
bool SaveLayoutOf(Frminput &window, int bank, int type);
void SetStartupDefault(Frminput &window);

} // namespace vozaroz
