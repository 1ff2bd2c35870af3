/*
 * Gives the controls of a freshly built window their handlers by calling each feature's Attach
 * function in turn. Each call connects its own feature's controls, including the date, payee,
 * amount and purpose boxes that join the shared entry-box handling.
 */
#include "window/WindowBehaviour.h"

#include "window/CapitalFormOption.h"
#include "window/DesktopCommands.h"
#include "window/JournalCommands.h"
#include "window/LayoutCommands.h"
#include "window/LayoutView.h"
#include "window/PrintCommands.h"
#include "window/entry/AmountBox.h"
#include "window/entry/IssueDateBoxes.h"
#include "window/entry/PayeeBoxes.h"
#include "window/entry/PurposeBoxes.h"

namespace vozaroz {

void AttachWindowBehaviour(Frminput &window)
{
    AttachSelectionHandlers(window);
    AttachPanelSwitches(window);
    AttachLayoutCommands(window);
    AttachLayoutView(window);
    AttachPrintCommands(window);
    AttachJournalCommands(window);
    AttachIssueDateEntry(window);
    AttachPayeeEntry(window);
    AttachAmountEntry(window);
    AttachPurposeEntry(window);
    AttachCapitalFormOption(window);
    AttachDesktopCommands(window);
}

} // namespace vozaroz
