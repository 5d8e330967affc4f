// The one place that knows which driver edits which kind of record.
#include "document/drivers/object_drivers.h"
#include "document/drivers/waveform_drivers.h"
#include "document/model/records.h"

// Dispatches on the record's kind. The three waveform kinds share one driver, and each other
// listed kind has its own. Returns true once the matching driver has been called, whatever the
// user then chose. A null record or an unlisted kind returns false without calling anything.
bool EditObjectProperties(CTimingDoc& doc, void* object) {
    if (!object) return false;
    switch (KindOf(object)) {
        case kKindSignal:
        case kKindClock:
        case kKindBus: EditWaveformProperties(doc, static_cast<Waveform*>(object)); return true;
        case kKindCustomRuler: EditCustomRulerProperties(doc, static_cast<CustomRuler*>(object)); return true;
        case kKindSeparator: EditSeparatorProperties(doc, static_cast<WaveformSeparator*>(object)); return true;
        case kKindAnnotation: EditAnnotationProperties(doc, static_cast<Annotation*>(object)); return true;
        case kKindRelationship: EditRelationshipProperties(doc, static_cast<Relationship*>(object)); return true;
        case kKindSampleEvent: EditSampleEventProperties(doc, static_cast<SampleEvent*>(object)); return true;
        case kKindFlagEvent: EditFlagEventProperties(doc, static_cast<FlagEvent*>(object)); return true;
        default: return false;
    }
}
