#include "window/WindowBehaviour.h"

namespace vozaroz {

void AttachWindowBehaviour(Frminput &window)
{
    AttachSelectionHandlers(window);
    AttachPanelSwitches(window);
    AttachPrintCommands(window);
}

} // namespace vozaroz
