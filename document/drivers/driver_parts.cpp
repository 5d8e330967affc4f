/*
 * Helpers the object drivers share: finding a waveform row by name, converting times between
 * stored femtoseconds and text in display units, and the message for a name already in use.
 */
#include "document/drivers/driver_parts.h"

#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/diagram_content.h"
#include "platform/message_service.h"
#include "platform/number_format.h"

Waveform* RowNamed(const DiagramContent& doc, const char* name) {
    SListNode* n = name && name[0] ? FindWaveformByName(name, doc.m_waveforms) : nullptr;
    return n ? static_cast<Waveform*>(n->item) : nullptr;
}

std::string WholeUnits(const DiagramContent& doc, double femtoseconds) {
    // Example: at 1000 fs per display unit, 2600 fs gives 2.6 units, shown as "3".
    return FormatInt(RoundToInt(femtoseconds / doc.ShownUnitFactor()));
}

double TypedTime(const DiagramContent& doc, const std::string& text, const std::string& shown, double stored) {
    return text == shown ? stored : LeadingDouble(text.c_str()) * doc.ShownUnitFactor();
}

void ShowNameInUse() {
    ShowMessage("This name is already in use. Choose a different one", "Error found", kMsgOk | kMsgIconError);
}
