#include "window/WindowBehaviour.h"

namespace vozaroz {

void AttachWindowBehaviour(Frminput &window)
{
    AttachSelectionHandlers(window);
    AttachPanelSwitches(window);
    AttachLayoutCommands(window);
    AttachPrintCommands(window);
}

} // namespace vozaroz
