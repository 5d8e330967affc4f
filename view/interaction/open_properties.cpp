/*
 * Opens the properties dialog for whatever a PropertyTarget names. PropertyTemplate maps the
 * target's kind, and for a waveform its signal kind, to a template id. PropertyDialogTitle gives
 * each such id a title. OpenProperties calls the reference-time asker, runs the object's own
 * driver, or falls back to creating the template's dialog and tells the user when none can be
 * made. The asker is one stored function that SetReferenceTimeAsker replaces.
 */
#include "view/interaction/open_properties.h"

#include <memory>
#include <string>
#include <utility>

#include "dialogs/page_setup_dlgs.h"
#include "document/diagram_views.h"
#include "document/dialog_runner.h"
#include "document/drivers/diagram_dialogs.h"
#include "document/drivers/object_drivers.h"
#include "document/drivers/shape_drivers.h"
#include "document/drivers/waveform_drivers.h"
#include "document/model/records.h"
#include "platform/message_service.h"
#include "view/interaction/view_interaction.h"

namespace view {

namespace {
std::function<void()>& ReferenceTimeAsker() {
    // A function-local static, so it exists on first use; it stays empty until
    // SetReferenceTimeAsker is called.
    static std::function<void()> asker;
    return asker;
}
}  // namespace

// Each call replaces the previous asker.
void SetReferenceTimeAsker(std::function<void()> asker) { ReferenceTimeAsker() = std::move(asker); }

int PropertyTemplate(const PropertyTarget& t) {
    // Kinds not listed, ReferenceTime among them, give 0, which OpenProperties treats as "no
    // dialog".
    switch (t.kind) {
        case PropertyTarget::HeadersFooters: return 456;
        case PropertyTarget::TimeBreak: return 172;
        case PropertyTarget::Annotation: return 242;
        case PropertyTarget::Relationship: return 238;
        case PropertyTarget::SampleEvent: return 402;
        case PropertyTarget::FlagEvent: return 412;
        case PropertyTarget::Drawing: return 501;
        case PropertyTarget::Graduation: return 370;
        case PropertyTarget::State: return 236;
        case PropertyTarget::ContactBounce: return 432;
        case PropertyTarget::Edge: return 235;
        case PropertyTarget::Separator: return 400;
        case PropertyTarget::CustomRuler: return 348;
        case PropertyTarget::Waveform: {
            // A waveform target without an object is treated as a signal. A clock and a bus get
            // their own ids, and any other kind gets the signal's.
            const int kind = t.object ? KindOf(t.object) : kKindSignal;
            return kind == kKindClock ? 135 : kind == kKindBus ? 137 : 136;
        }
        default: return 0;
    }
}

const char* PropertyDialogTitle(int templateId) {
    // Each id that PropertyTemplate returns has a title here; any other id gives an empty string.
    switch (templateId) {
        case 135: return "Clock Properties";
        case 136: return "Signal Properties";
        case 137: return "Bus Properties";
        case 172: return "Time Break Properties";
        case 235: return "Edge Properties";
        case 236: return "State Properties";
        case 238: return "Delay Properties";
        case 242: return "Annotation Properties";
        case 348: return "Custom Ruler Properties";
        case 370: return "Graduation Marker Properties";
        case 400: return "Waveform Separator Properties";
        case 402: return "Sample Event Properties";
        case 412: return "Flag Event Properties";
        case 432: return "Contact Bounce Properties";
        case 456: return "Print Headers & Footers";
        case 501: return "Drawing Properties";
        default: return "";
    }
}

void OpenProperties(CTimingDoc& doc, const PropertyTarget& target) {
    if (target.kind == PropertyTarget::ReferenceTime) {
        // Handled before the template lookup, since PropertyTemplate gives 0 for this kind. With
        // no asker set, nothing happens.
        if (ReferenceTimeAsker()) ReferenceTimeAsker()();
        return;
    }
    const int id = PropertyTemplate(target);
    // Kinds without a template stop here.
    if (id == 0) return;
    if (target.kind == PropertyTarget::TimeBreak) {
        // A time break is named by its time, not by an object pointer.
        EditTimeBreakProperties(doc, target.time);
        return;
    }
    // The object's driver fills the dialog and applies it through the edit path.
    switch (target.kind) {
        case PropertyTarget::Annotation: EditAnnotationProperties(doc, static_cast<Annotation*>(target.object)); return;
        case PropertyTarget::Relationship:
            EditRelationshipProperties(doc, static_cast<Relationship*>(target.object));
            return;
        case PropertyTarget::SampleEvent: EditSampleEventProperties(doc, static_cast<SampleEvent*>(target.object)); return;
        case PropertyTarget::FlagEvent: EditFlagEventProperties(doc, static_cast<FlagEvent*>(target.object)); return;
        case PropertyTarget::Graduation:
            EditGraduationMarkerProperties(doc, static_cast<CustomRuler*>(target.object), target.index);
            return;
        case PropertyTarget::State: EditStateProperties(doc, static_cast<Waveform*>(target.object), target.index); return;
        case PropertyTarget::Edge: EditEdgeProperties(doc, static_cast<Waveform*>(target.object), target.index); return;
        case PropertyTarget::Separator:
            EditSeparatorProperties(doc, static_cast<WaveformSeparator*>(target.object));
            return;
        case PropertyTarget::CustomRuler: EditCustomRulerProperties(doc, static_cast<CustomRuler*>(target.object)); return;
        case PropertyTarget::Waveform: EditWaveformProperties(doc, static_cast<Waveform*>(target.object)); return;
        case PropertyTarget::Drawing: EditDrawingProperties(doc, static_cast<Drawing*>(target.object)); return;
        case PropertyTarget::HeadersFooters:
            // The page header's height may change with its texts and fonts: the views lay out again.
            if (EditHeadersFooters(doc)) ViewsOf(doc).RedrawAll();
            return;
        case PropertyTarget::ContactBounce:
            EditContactBounceProperties(doc, static_cast<Waveform*>(target.object), target.index);
            return;
        default: break;
    }
    // Objects whose driver is still to come: the user is told so rather than left waiting.
    std::unique_ptr<ModalDialog> dialog = Dialogs().Create(id);
    // Create returns null when no dialog can be made for the id; the message then names it by
    // PropertyDialogTitle.
    if (!dialog) {
        ShowMessage(std::string("The \"") + PropertyDialogTitle(id) + "\" dialog is not available yet.", "Velmora",
                    kMsgOk | kMsgIconInformation);
        return;
    }
    Dialogs().Run(*dialog);
}

}  // namespace view
