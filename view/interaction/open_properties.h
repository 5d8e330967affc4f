#pragma once
// What a double click opens: the property dialog of the object, run through the document's
// dialog runner by the object's driver.
#include <functional>

class CTimingDoc;

namespace view {

struct PropertyTarget;

// The dialog template of a target's property dialog (0 for targets the main window handles).
int PropertyTemplate(const PropertyTarget& target);
// The dialog's title, as its template names it.
const char* PropertyDialogTitle(int templateId);

// Opens the target's property dialog; a dialog that the runner cannot make yet is reported
// instead of silently doing nothing.
void OpenProperties(CTimingDoc& doc, const PropertyTarget& target);

// The reference cursor's dialog is the main window's Measure from Ref: the program installs what
// runs it for the active view (none: a double click on the cursor opens nothing).
void SetReferenceTimeAsker(std::function<void()> asker);

}  // namespace view
