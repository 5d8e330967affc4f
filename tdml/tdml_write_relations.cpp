// TDML writer: relationships, time breaks, sample events, flag events and annotations.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "platform/number_format.h"
#include "tdml/inout_state.h"
#include "tdml/tdml_write.h"

namespace inout {

namespace {

// The state's waveform list, or null when the state holds no pointer to one.
const ListHeader* Waveforms() { return S().waveforms ? *S().waveforms : nullptr; }

// Null for a null or empty name, or when no waveform in the list carries that name.
Waveform* FindWave(const char* name) {
    if (!name || !*name) return nullptr;
    SListNode* n = FindWaveformByName(name, Waveforms());
    return n ? static_cast<Waveform*>(n->item) : nullptr;
}

// The element id of the record that transition n opens (index n + 1), or 0.
std::int32_t EdgeIdByIndex(const char* signal, std::int32_t n) {
    Waveform* w = FindWave(signal);
    // Only -1 and odd transition numbers name an edge record; even numbers and anything below -1
    // give 0.
    if (!w || n < -1 || n % 2 == 0) return 0;
    // Two transitions per record: n = -1 gives k = 0 (the first record), n = 1 gives k = 1, and n
    // = 5 gives k = 3.
    const std::int64_t k = (static_cast<std::int64_t>(n) + 1) / 2;
    std::int64_t i = 0;
    // Walks to the k-th record; a k past the last record falls through to 0, and a record without
    // an export id also yields 0.
    for (Edge* e : SItems<Edge>(w->edges))
        if (i++ == k) return e->exportId;
    return 0;
}

// The edge starting exactly at `time` (fs, within half a display unit), or with exact false the
// last edge starting at or before it; the waveform's start id before its first edge.
std::int32_t EdgeIdAtTime(const Waveform* w, double time, bool exact, double* found) {
    // A clock's first edge starts at its offset, any other row's at 0; each later edge starts
    // where the one before it ended.
    double t = w->kind == kKindClock ? w->clockOffset : 0.0;
    // Half a display unit in fs: with unitFs 1000 the tolerance is 500.
    const double tol = S().unitFs * 0.5;
    std::int32_t best = 0;
    double bestTime = 0.0;
    // The waveform's start id stands at time 0 and serves a non-exact search for any time no
    // earlier than -tol.
    if (!exact && time + tol >= 0.0 && w->firstEdgeId) {
        best = w->firstEdgeId;
        bestTime = 0.0;
    }
    for (Edge* e : SItems<Edge>(w->edges)) {
        if (exact) {
            // Exact: the first edge with an export id whose start lies strictly within tol of the
            // time.
            if (e->exportId && std::fabs(t - time) < tol) {
                *found = t;
                return e->exportId;
            }
        } else if (t <= time + tol && e->exportId) {
            best = e->exportId;
            bestTime = t;
        }
        t += e->duration;
    }
    // On a miss, `found` is left as the caller set it.
    if (best) *found = bestTime;
    return best;
}

std::int32_t FindEdgeIdAtTime(const char* signal, double time, bool* exactFound, double* found) {
    // The exact pass runs over every candidate row before the non-exact pass, so an exact hit on a
    // later row beats a nearest-earlier edge on the first. With no row named, rows are tried in
    // list order and only waveform kinds count.
    for (int pass = 0; pass < 2; ++pass) {
        bool exact = pass == 0;
        if (signal && *signal) {
            if (Waveform* w = FindWave(signal))
                if (std::int32_t id = EdgeIdAtTime(w, time, exact, found)) {
                    *exactFound = exact;
                    return id;
                }
        } else {
            for (void* item : SItems<void>(Waveforms())) {
                if (!IsWaveformKind(KindOf(item))) continue;
                if (std::int32_t id = EdgeIdAtTime(static_cast<Waveform*>(item), time, exact, found)) {
                    *exactFound = exact;
                    return id;
                }
            }
        }
    }
    *exactFound = false;
    return 0;
}

// The value goes in as given: callers pass free text through Esc, numbers through FormatInt or
// FileTime.
std::string UdLine(const char* key, const std::string& value) {
    return std::string("      <user.defined><key>") + key + "</key><user.value>" + value +
           "</user.value></user.defined>\n";
}

// One shape for every relationship kind that WriteRelationship writes. The strings are borrowed
// from the caller's record, or from OutBreak's local name, and must outlive that call; sourceEdge
// and targetEdge are transition numbers as EdgeIdByIndex reads them.
struct RelationshipOut {
    const char* name = "";
    const char* displayName = "";
    int type = 0;
    const char* sourceRow = nullptr;
    std::int32_t sourceEdge = 0;
    double time = 0.0;  // fs, for the time-based kinds
    const char* targetRow = nullptr;
    std::int32_t targetEdge = 0;
    std::int32_t ccId = 0;
    std::int32_t labelType = -1;
    std::int32_t hidden = 0;
    const char* hostRow = nullptr;
    const char* flagType = nullptr;
    std::int32_t fixedLane = -1;
    double startOffset = 0.0;
    std::int32_t startPoint = 0;
    std::int32_t endPoint = -1;
    std::int32_t subscript = 0;
    const char* comment = nullptr;
    const char* expression = nullptr;
    std::int32_t arrowHeadStyle = -1;  // -1: not written
    std::int32_t labelPosition = 0;
    std::int32_t typeChoice = -1;  // a flag's; -1: not written
    std::int32_t breakStyle = -1;  // a time break's; -1: not written
    const SampleEvent* sample = nullptr;  // its window, for a sample event
};

// A flag is "Wait" only when its flag type names Wait, otherwise "Sample"; any kind not listed,
// time breaks included, writes "Break".
const char* TypeText(const RelationshipOut& r) {
    switch (r.type) {
        case kRelDelay: return "Delay";
        case kRelConstraint: return "Constraint";
        case kRelGuarantee: return "Guarantee";
        case kRelMeasure: return "Measure";
        case kRelSetup: return "Setup";
        case kRelHold: return "Hold";
        case kKindSampleEvent: return "SampleEvent";
        case kKindFlagEvent: return (r.flagType && NamesEqual(r.flagType, "Wait")) ? "Wait" : "Sample";
        default: return "Break";
    }
}

void ReportMissing(const char* type, const char* name, const char* what) {
    // For example: WARNING: Delay 'd1' refers to ..., not exported.
    Log(std::string("WARNING: ") + type + " '" + name + "' " + what + ", not exported");
}

// Returns 0, 1 when a write failed; a relationship whose rows or edges are missing is reported
// and left out rather than pointing at nothing.
std::int32_t WriteRelationship(const RelationshipOut& r) {
    const char* type = TypeText(r);
    // Every type at or below kRelHold counts as two-edge, so the sample, flag and break kinds must
    // number above it; OutDelay clamps its types into kRelDelay..kRelHold.
    const bool twoEdge = r.type <= kRelHold;
    std::string first, second;
    if (twoEdge) {
        // Both ends resolve through transition numbers. A miss at either end drops the whole
        // relationship with a warning and returns 0, so a skipped item is not a write failure.
        std::int32_t a = EdgeIdByIndex(r.sourceRow, r.sourceEdge), b = EdgeIdByIndex(r.targetRow, r.targetEdge);
        if (!a || !b) {
            ReportMissing(type, r.name, "refers to a row or edge that is not a waveform edge of the diagram");
            return 0;
        }
        first = FormatElementId(a);
        second = FormatElementId(b);
    } else {
        // A time break names no row. Every other one-edge kind needs its target row to be a
        // waveform, whose signal id becomes target.signal.ptr.
        if (r.type != kKindTimeBreak) {
            Waveform* target = FindWave(r.targetRow);
            if (!target) {
                ReportMissing(type, r.name, "refers to a row that is not a waveform of the diagram");
                return 0;
            }
            first = FormatElementId(target->signalId);
        }
        std::int32_t e = 0;
        if (r.type == kKindSampleEvent) {
            // A sample event's edge comes from its trigger row's transition number. Flags and
            // breaks are placed by time, and a break's search spans all waveforms.
            e = EdgeIdByIndex(r.sourceRow, r.sourceEdge);
        } else {
            // Other readers place the item at the earliest time of the edge element it points at
            // (the edge at or before its time); ours takes the time itself ("Time").
            bool exact = false;
            double found = 0.0;
            e = FindEdgeIdAtTime(r.type == kKindTimeBreak ? nullptr : r.sourceRow, r.time, &exact, &found);
            // Where the element has an earlier start as other readers see it, that start is used.
            // A warning follows when the placement misses the time by more than max(1 fs, 1e-9 of
            // the time): 1 fs for 2e6 fs, 1e4 fs for 1e13 fs.
            const auto early = S().earlyElementStarts.find(e);
            const double placed = early == S().earlyElementStarts.end() ? found : early->second;
            // The number logged is the placed time in display units, rounded half away from zero:
            // 1500 fs with unitFs 1000 logs 2.
            if (e && std::fabs(placed - r.time) > std::max(1.0, std::fabs(r.time) * 1e-9))
                LogOtherReaders(std::string("WARNING: TDML incompatibility - ") + type + " '" + r.name +
                                "' snapped to closest source edge #" +
                                FormatInt(static_cast<long long>(RoundHalfAway(placed / S().unitFs))));
        }
        // No edge at all, not even a start id, drops the item.
        if (!e) {
            ReportMissing(type, r.name, "refers to a row or edge that is not a waveform edge of the diagram");
            return 0;
        }
        // A flag of any other type is written as Sample; its own type still travels in the
        // FlagType value below.
        second = FormatElementId(e);
        // Other readers know the flag types Wait and Sample only.
        if (r.type == kKindFlagEvent && r.flagType && *r.flagType && !NamesEqual(r.flagType, type))
            LogOtherReaders(std::string("WARNING: TDML incompatibility - Flag '") + r.name + "' of type '" +
                            r.flagType + "' has no equivalent in TDML, written as '" + type + "'");
    }
    // The id is taken only after every check has passed, so a dropped relationship uses up no
    // element id.
    std::string s = std::string("    <relationship type=\"") + type + "\" id=\"" + NextElementId() + "\"";
    s += " tdml.cc.ptr=\"" + FormatElementId(r.ccId) + "\" show=\"" + (r.hidden ? "0" : "1") + "\"";
    Waveform* host = twoEdge ? FindWave(r.hostRow) : nullptr;
    // containing.signal.ptr is written only for two-edge kinds whose host row names a waveform.
    s += host ? " containing.signal.ptr=\"" + FormatElementId(host->signalId) + "\">\n" : std::string(">\n");
    if (r.fixedLane != -1) s += UdLine("yfixedpos", FormatInt(r.fixedLane));
    if (r.type == kKindSampleEvent) {
        // The offset is written only above 1 fs; a sample event always carries its end time, taken
        // from r.time.
        if (r.startOffset > 1.0) s += UdLine("SampleEventOffset", FileTime(r.startOffset));
        s += UdLine("SampleEventEndTime", FileTime(r.time));
    } else if (r.type == kKindFlagEvent && r.startOffset > 1.0) {
        s += UdLine("SampleEventOffset", FileTime(r.startOffset));
    }
    // A start point of 0 reads as inside the measure.
    if (twoEdge) s += UdLine("InsideMeasure", r.startPoint == 0 ? "True" : "False");
    // An end point of 1 or more reads as Latest, 0 as Earliest, and a negative one is not written.
    if (twoEdge && r.endPoint >= 0) s += UdLine("EndPoint", r.endPoint ? "Latest" : "Earliest");
    if (twoEdge && r.subscript) s += UdLine("Subscript", "True");
    // What a round trip needs besides the standard's attributes.
    if (r.type != kKindTimeBreak) s += UdLine("Name", Esc(r.name));
    if (r.displayName && *r.displayName) s += UdLine("DisplayName", Esc(r.displayName));
    if (r.flagType) s += UdLine("FlagType", Esc(r.flagType));
    // Flags and breaks store their own time; other readers place them at the pointed edge instead
    // (see above).
    if (r.type == kKindFlagEvent || r.type == kKindTimeBreak) s += UdLine("Time", FileTime(r.time));
    if (r.comment && *r.comment) s += UdLine("Comment", Esc(r.comment));
    if (r.arrowHeadStyle >= 0) s += UdLine("ArrowHeadStyle", FormatInt(r.arrowHeadStyle));
    if (r.labelPosition != 0) s += UdLine("LabelPosition", FormatInt(r.labelPosition));
    if (r.typeChoice >= 0) s += UdLine("FlagTypeChoice", FormatInt(r.typeChoice));
    if (r.breakStyle >= 0) s += UdLine("BreakStyle", FormatInt(r.breakStyle));
    if (const SampleEvent* e = r.sample) {
        // Before and after go out as a pair whenever either one is positive.
        if (e->boxMin > 0.0 || e->boxMax > 0.0) {
            s += UdLine("SampleWindowBefore", FileTime(e->boxMin));
            s += UdLine("SampleWindowAfter", FileTime(e->boxMax));
        }
        if (e->boxShape) s += UdLine("SampleWindowShape", FormatInt(e->boxShape));
        if (e->transitionsChoice) s += UdLine("SampleTransitions", FormatInt(e->transitionsChoice));
        if (e->hostRow[0]) s += UdLine("HostRow", Esc(e->hostRow));
    }
    if (r.expression && *r.expression) s += UdLine("Expression", Esc(r.expression));
    // A two-edge kind names both edges. A break names only its edge. Other one-edge kinds name the
    // target row's signal and the edge.
    if (twoEdge)
        s += "      <two.edge source.e=\"" + first + "\" target.e=\"" + second + "\"></two.edge>\n";
    else if (r.type == kKindTimeBreak)
        s += "      <one.edge e.ptr=\"" + second + "\"></one.edge>\n";
    else
        s += "      <one.edge target.signal.ptr=\"" + first + "\" e.ptr=\"" + second + "\"></one.edge>\n";
    s += std::string("      <relationship.label label.type=\"") + LabelTypeKeyword(r.labelType, true) +
         "\"></relationship.label>\n    </relationship>\n";
    // A failed write returns 1 here, unlike the -5 of the exported calls.
    return Out(s) ? 0 : 1;
}

void SetDescription(std::int32_t ccId, const char* text) {
    // Every internal cc entry carrying the id gets the text, so a comment label travels as that
    // entry's description.
    for (Parameter* p : DItems<Parameter>(S().internalCc))
        if (p->ccId == ccId) SetHeapText(&p->description, text);
}

// "Break%d" with the first number that no internal cc entry carries.
std::string UniqueCcName(const char* prefix) {
    // With Break1 and Break2 taken, the result is Break3; entries without a name are ignored.
    for (int n = 1;; ++n) {
        std::string name = prefix + std::to_string(n);
        bool taken = false;
        for (Parameter* p : DItems<Parameter>(S().internalCc))
            if (p->name && NamesEqual(p->name, name.c_str())) {
                taken = true;
                break;
            }
        if (!taken) return name;
    }
}

}  // namespace

std::int32_t OutStartRelation(double endTime) {
    State& st = S();
    // -4 until the writer is bound to an output, as in every exported call below.
    if (!st.bound) return -4;
    // Clears each parameter's cc id, so OutDelay hands out fresh ids for this export.
    for (Parameter* p : DItems<Parameter>(st.parameters ? *st.parameters : nullptr)) p->ccId = 0;
    // The end time in display units: 5e6 fs with unitFs 1000 gives 5000, registered under "end"
    // for the End relationship to point at.
    double v = endTime / st.unitFs;
    std::int32_t cc = AddInternalCc("end", v, v, 1, 1);
    std::string s = "  <edge.relationships>\n    <relationship type=\"End\" id=\"" + NextElementId() + "\"";
    s += " tdml.cc.ptr=\"" + FormatElementId(cc) + "\" show=\"1\">\n";
    s += "      <one.edge></one.edge>\n      <relationship.label label.type=\"default\"></relationship.label>\n"
         "    </relationship>\n";
    // -5 when the output write fails.
    return Out(s) ? 0 : -5;
}

std::int32_t OutDelay(Relationship* rel) {
    State& st = S();
    if (!st.bound) return -4;
    // A null record writes nothing and counts as done.
    if (!rel) return 0;
    RelationshipOut r;
    r.name = rel->name;
    r.displayName = rel->displayName;
    r.type = rel->relKind;
    // Any kind outside kRelDelay..kRelHold is written as Delay.
    if (r.type < kRelDelay || r.type > kRelHold) r.type = kRelDelay;
    if (rel->relKind == kRelMeasure) {
        // A measure gets an internal cc entry named after it rather than a parameter.
        r.ccId = AddInternalCc(rel->name, 0, 0, 0, 0);
    } else {
        DListNode* n = FindParameterByName(rel->valueExpr, st.parameters ? *st.parameters : nullptr);
        if (n) {
            auto* p = static_cast<Parameter*>(n->item);
            // A parameter's cc id is assigned on its first use, so every relationship naming that
            // parameter points at the same cc entry.
            if (!p->ccId) p->ccId = st.idCounter++;
            r.ccId = p->ccId;
        } else {
            // A value that names no parameter (a number or an expression) travels as it stands.
            r.ccId = AddInternalCc(rel->name, 0, 0, 0, 0);
            // The expression goes out as the Expression value; the cc entry only names it.
            r.expression = rel->valueExpr;
        }
    }
    r.sourceRow = rel->startRow;
    r.sourceEdge = rel->startEdge;
    r.targetRow = rel->endRow;
    r.targetEdge = rel->endEdge;
    r.labelType = rel->labelType;
    r.hidden = rel->hidden;
    r.hostRow = rel->hostRow;
    r.fixedLane = rel->fixedLane;
    r.startPoint = rel->startPoint;
    r.endPoint = rel->endPoint;
    r.subscript = rel->subscriptEffects;
    r.comment = rel->comment;
    // A style of 0 leaves -1, so nothing is written.
    if (rel->arrowHeadStyle != 0) r.arrowHeadStyle = rel->arrowHeadStyle;
    r.labelPosition = rel->labelPosition;
    return WriteRelationship(r);
}

std::int32_t OutBreak(TimeBreak* br) {
    State& st = S();
    if (!st.bound) return -4;
    if (!br) return 0;
    std::string name = UniqueCcName("Break");
    RelationshipOut r;
    r.name = name.c_str();
    r.type = kKindTimeBreak;
    r.ccId = AddInternalCc(name.c_str(), 0, 0, 0, 0);
    r.time = br->time;
    r.labelType = 0;
    // Each break keeps its own style (a break pasted from another diagram keeps that one's).
    if (br->style >= 0 && br->style <= 2) r.breakStyle = br->style;
    return WriteRelationship(r);
}

std::int32_t OutEvent(SampleEvent* ev) {
    State& st = S();
    if (!st.bound) return -4;
    if (!ev) return 0;
    RelationshipOut r;
    r.name = ev->name;
    r.displayName = ev->displayName;
    r.type = kKindSampleEvent;
    r.ccId = AddInternalCc(ev->name, 0, 0, 0, 0);
    // With a comment label, the comment also becomes the cc entry's description.
    if (ev->labelType == kLabelComment && ev->comment) SetDescription(r.ccId, ev->comment);
    r.sourceRow = ev->triggerRow;
    r.sourceEdge = ev->edge;
    r.targetRow = ev->secondRow;
    r.time = ev->time;
    r.labelType = ev->labelType;
    r.hidden = ev->hidden;
    r.fixedLane = ev->fixedLane;
    r.startOffset = ev->startOffset;
    r.comment = ev->comment;
    r.arrowHeadStyle = ev->arrowHeadStyle;
    // Gives WriteRelationship the event's window, shape, transitions and host row.
    r.sample = ev;
    return WriteRelationship(r);
}

std::int32_t OutFlag(FlagEvent* fl) {
    State& st = S();
    if (!st.bound) return -4;
    if (!fl) return 0;
    RelationshipOut r;
    r.name = fl->name;
    r.displayName = fl->displayName;
    r.type = kKindFlagEvent;
    r.ccId = AddInternalCc(fl->name, 0, 0, 0, 0);
    if (fl->labelType == kLabelComment && fl->comment) SetDescription(r.ccId, fl->comment);
    r.sourceRow = fl->triggerRow;
    r.time = fl->time;
    // The host row is the target, so a flag whose host row is not a waveform is dropped; the
    // trigger row directs the time search.
    r.targetRow = fl->hostRow;
    r.labelType = fl->labelType;
    r.hidden = fl->hidden;
    r.flagType = fl->flagType;
    r.startOffset = fl->startOffset;
    r.comment = fl->comment;
    // The tack-head style is written as ArrowHeadStyle, and only when it is 0 or more.
    r.arrowHeadStyle = fl->tackHeadStyle;
    r.typeChoice = fl->typeChoice;
    return WriteRelationship(r);
}

std::int32_t OutEndRelation() {
    if (!S().bound) return -4;
    // Closes the element that OutStartRelation opened.
    return Out("  </edge.relationships>\n") ? 0 : -5;
}

std::int32_t OutAnnotation(Annotation* a) {
    State& st = S();
    if (!st.bound) return -4;
    if (!a) return 0;
    // Its element id becomes font.ptr.
    std::int32_t font = RegisterFont(a->font, a->colour);
    double x = a->x;
    double y = RoundHalfAway(a->y);
    std::int32_t edgeId = 0;
    // An attach mode other than 0 means attached: the row and transition must resolve to a
    // waveform edge, or the annotation is written as free text.
    if (a->attachMode != 0) {
        Waveform* w = FindWave(a->rowName);
        edgeId = EdgeIdByIndex(a->rowName, a->edgeIndex);
        if (w && edgeId) {
            // Offsets from the edge and from the row, as the standard reads them.
            double t = (w->kind == kKindClock) ? w->clockOffset : 0.0;
            const std::int64_t k = (static_cast<std::int64_t>(a->edgeIndex) + 1) / 2;
            std::int64_t i = 0;
            for (Edge* e : SItems<Edge>(w->edges)) {
                if (i++ == k) break;
                t += e->duration;
            }
            x -= t;
            // y becomes relative to the page rather than to the row top.
            y += GetWaveformTop(w, Waveforms(), 1, g_defaultWaveformHeight);
        } else {
            Log(std::string("WARNING: Annotation attached to '") + a->rowName +
                "', which is not a waveform edge of the diagram: written as free text");
            edgeId = 0;
        }
    }
    // Steps of -500, truncated toward zero: y 1250 gives -2 and y -700 gives 1.
    long long yOffset = static_cast<long long>(y) / -500;
    std::string s = "  <annotation x.offset=\"" + FileTime(x) + "\" y.offset=\"" + FormatInt(yOffset) + "\"";
    if (edgeId) s += " e.ptr=\"" + FormatElementId(edgeId) + "\"";
    s += " font.ptr=\"" + FormatElementId(font) + "\">\n";
    // xpos and ypos keep the unadjusted position (ypos to two decimals), which our reader takes
    // instead of the offsets.
    s += "    <user.defined><key>xpos</key><user.value>" + FileTime(a->x) + "</user.value></user.defined>\n";
    s += "    <user.defined><key>ypos</key><user.value>" + FormatFixed(a->y, 2) + "</user.value></user.defined>\n";
    // AttachMode is written only when the attachment resolved.
    if (edgeId) s += "    <user.defined><key>AttachMode</key><user.value>" + FormatInt(a->attachMode) +
                     "</user.value></user.defined>\n";
    if (a->useDefaultFont) s += "    <user.defined><key>DefaultFont</key><user.value>True</user.value></user.defined>\n";
    if (a->snapTarget) s += "    <user.defined><key>SnapTarget</key><user.value>" + FormatInt(a->snapTarget) +
                            "</user.value></user.defined>\n";
    // A free annotation keeps the edge it names, which attaching it again starts from.
    if (!edgeId && (a->rowName[0] || a->edgeIndex != kAnyEdge)) {
        s += "    <user.defined><key>TieRow</key><user.value>" + Esc(a->rowName) + "</user.value></user.defined>\n";
        s += "    <user.defined><key>TieEdge</key><user.value>" + FormatInt(a->edgeIndex) +
             "</user.value></user.defined>\n";
    }
    s += "    <code.listing id=\"" + NextElementId() + "\">\n";
    if (a->text && *a->text) {
        std::string text = a->text;
        // The standard's offsets are in coarse steps from a reference that other readers lay
        // out their own way; ours takes xpos and ypos.
        std::string head = text.size() >= 15 ? text.substr(0, 15) + "..." : text;
        for (char& c : head)
            if (c == '\r' || c == '\n') c = ' ';  // one line of the log, as the import writes it
        LogOtherReaders("WARNING: Annotation positioning incompatibility with TDML - Annotation '" + head +
                        "' has been displaced");
        // Splits on CRLF into line elements, so a lone LF stays inside a line. Empty pieces
        // between CRLF pairs are written, but an empty final piece is not: "a\r\n\r\nb" gives a,
        // an empty line and b, while "a\r\n" gives only a.
        std::size_t pos = 0;
        for (;;) {
            std::size_t crlf = text.find("\r\n", pos);
            std::string piece = text.substr(pos, crlf == std::string::npos ? std::string::npos : crlf - pos);
            if (crlf == std::string::npos) {
                if (!piece.empty()) s += "      <line>" + Esc(piece) + "</line>\n";
                break;
            }
            s += "      <line>" + Esc(piece) + "</line>\n";
            pos = crlf + 2;
        }
    }
    s += "    </code.listing>\n  </annotation>\n";
    // -5 when the output write fails.
    return Out(s) ? 0 : -5;
}

}  // namespace inout
