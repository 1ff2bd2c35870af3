#pragma once

#include <QStringList>

namespace vozaroz {

class Frminput;

// The payee box Text2(1), the payer-bank and account boxes Text2(0) and Text2(2), and the payee
// dictionary in Listman and Listman2 (loaded at start-up by LoadPayeeDictionary).

// The Text2 boxes, the payee list and Cmdselectman. Leaving the payer-bank or account box, or the
// grid's 内容 cell of its row, puts its value into the other two places (Frminput::showPartyValue).
void AttachPayeeEntry(Frminput &window);

// The start-up step that reads the payee dictionary into Listman and Listman2.
void LoadPayeeDictionary(Frminput &window);

// Shows stored payee names in Listman and Listman2 (numbered from 1), in place of what they held.
void ShowPayeeDictionary(Frminput &window, const QStringList &stored);

// Asks whether to add a name that the dictionary does not hold yet (input box "将加入词库吗",
// title "提示:", pre-filled "1") and, when the answer is 1, stores the whole list with the name
// added and appends it to Listman and Listman2. Nothing is asked for a name already present, a
// name with ",", or a full list. A write that fails is reported and the lists stay as they were.
void OfferPayeeForDictionary(Frminput &window, const QString &name);

// Enter in an empty payee box: Cmdselectman becomes visible and the default button, Listman is
// shown with its first name selected when none is, and takes the focus; an open purpose list and
// its button are hidden (ListPick).
void OpenPayeeList(Frminput &window);

// Cmdselectman or a double click on Listman: the selected name ("" when none is) into the payee
// box and its two labels; the focus goes to the amount and the list and its button are hidden.
void TakePayeeFromList(Frminput &window);

} // namespace vozaroz
