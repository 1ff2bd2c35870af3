#pragma once

namespace vozaroz {

class Frminput;

// Connects the controls of a freshly built window to their handlers. Each feature attaches its
// own controls from its own file; AttachWindowBehaviour calls them all, once, from the window's
// constructor.
void AttachWindowBehaviour(Frminput &window);

void AttachSelectionHandlers(Frminput &window); // bank and type buttons, "选银行"
void AttachPanelSwitches(Frminput &window);     // "参数", "切换"

} // namespace vozaroz
