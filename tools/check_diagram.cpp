// Reads a design file and lists its signal and bus rows with their states, its relationships and
// its parameters, one a line, the way the program judges them: a setup, hold or constraint whose measured distance its value does not
// allow is "violated" (the window draws it red). Exits 1 when one is, 2 when the file does not
// open. The help pictures' walk-through checks the diagram it made with it.
// Usage: velmora_check_diagram file.vld
#include <cmath>
#include <cstdio>

#include "document/delay_propagation.h"
#include "document/design_files.h"
#include "document/diagram_timing.h"
#include "document/edge_timing.h"
#include "document/model/list.h"
#include "document/model/records.h"
#include "document/timing_doc.h"

namespace {

const char* KindName(std::int32_t kind) {
    switch (kind) {
        case kRelDelay: return "delay";
        case kRelSetup: return "setup";
        case kRelHold: return "hold";
        case kRelConstraint: return "constraint";
        case kRelMeasure: return "measure";
        default: return "other";
    }
}

const char* StateName(std::int32_t state) {
    static const char* const names[] = {"H", "L", "Z", "V", "X", "B"};
    return state >= 0 && state <= kStateBounce ? names[state] : "?";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s file.vld\n", argv[0]);
        return 2;
    }
    CTimingDoc doc;
    if (!doc.Files().LoadDesign(argv[1])) {
        std::fprintf(stderr, "%s: does not open\n", argv[1]);
        return 2;
    }
    int violated = 0;
    const double unit = doc.ValueUnitFactor();
    // Each state as level:start-end in display units, so that a walk-through can check its clicks.
    for (void* item : SItems<void>(doc.m_waveforms)) {
        if (KindOf(item) != kKindSignal && KindOf(item) != kKindBus) continue;
        const Waveform* w = static_cast<const Waveform*>(item);
        std::printf("row %s", w->name);
        for (const Edge* e : SItems<Edge>(w->edges)) {
            const double start = GetEdgeTime(w, e->index) / unit;
            std::printf(" %s:%g-%g", StateName(e->state), start, start + e->duration / unit);
        }
        std::printf("\n");
    }
    for (Relationship* r : SItems<Relationship>(doc.m_relationships)) {
        Waveform *start = nullptr, *end = nullptr;
        double s = 0.0, e = 0.0;
        doc.Timing().GetRelationshipEdgeTimes(r, &start, &end, &s, &e);
        // As the window measures it for its colour: in whole display units.
        const double measured = std::round((e - s) / unit);
        const bool ok = doc.Delays().CheckConstraintValue(r, static_cast<std::int32_t>(measured)) != 0;
        violated += ok ? 0 : 1;
        std::printf("relationship %s %s from %s to %s value %s measured %g %s\n", KindName(r->relKind), r->name,
                    r->startRow, r->endRow, r->valueExpr ? r->valueExpr : "(none)", measured, ok ? "ok" : "violated");
    }
    for (Parameter* p : DItems<Parameter>(doc.m_parameters))
        std::printf("parameter %s = %s\n", p->name, p->expression ? p->expression : "");
    return violated ? 1 : 0;
}
