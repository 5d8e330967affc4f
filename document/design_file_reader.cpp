// Reading the design file: every record reader with its chain of older layouts, the settings
// blocks and the top-level sequence. Nothing read from the file can make a reader write past a
// field, allocate more than the file's own size warrants, or build a record of an unknown kind.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>

#include "document/design_file.h"
#include "document/list_name_index.h"
#include "document/model/edge_blocks.h"
#include "document/model/lookups.h"
#include "platform/trace.h"

using namespace design_tag;

namespace {

// Plain integers and colours are taken as stored, with no range check; only the readers below that
// feed heights, bus bits, edge codes or text lengths refuse values, each by throwing
// kDesignBadTag, which ends the whole read.
std::int32_t ReadInt(BinaryReader& in) { return in.ReadInt32(); }
Colour ReadColour(BinaryReader& in) { return in.ReadUInt32(); }
// Values only a damaged file can hold are refused (the limits of design_file.h), so that nothing
// downstream computes with them.

double ReadReal(BinaryReader& in) {
    // A NaN or an infinity is refused here, so every double a record gets from the file is finite.
    const double v = in.ReadDouble();
    if (!std::isfinite(v)) throw kDesignBadTag;
    return v;
}
// The first value goes to x and the second to y, in that order; swapping the arguments would swap
// the stored coordinates.
void ReadPair(BinaryReader& in, double* x, double* y) {
    *x = ReadReal(in);
    *y = ReadReal(in);
}
std::int32_t ReadHeight(BinaryReader& in) {
    // The accepted range runs from 0 to kMaxRowHeight, inclusive: -1 is refused, and so is
    // kMaxRowHeight + 1.
    const std::int32_t h = in.ReadInt32();
    if (h < 0 || h > kMaxRowHeight) throw kDesignBadTag;
    return h;
}
std::int32_t ReadBits(BinaryReader& in) {
    // The range is symmetric, so a negative bit number down to -kMaxBusBits is accepted as readily
    // as a positive one.
    const std::int32_t v = in.ReadInt32();
    if (v < -kMaxBusBits || v > kMaxBusBits) throw kDesignBadTag;
    return v;
}
// A state or label type, which an edge keeps in a byte; the rows' own codes are handed to their
// new edges, so they are held to the same range.
std::int32_t ReadEdgeCode(BinaryReader& in) {
    const std::int32_t v = in.ReadInt32();
    if (!FitsEdgeCode(v)) throw kDesignBadTag;
    return v;
}
// N comes from the array's own type, so the field's declared size bounds the copy without the
// caller passing a length.
template <std::size_t N>
void ReadInline(BinaryReader& in, char (&field)[N]) { ReadStringBuf(in, field, N); }

// Marked noreturn so that callers such as the tag loops need no value or break after calling it.
[[noreturn]] void BadTag() { throw kDesignBadTag; }

// Appends to a singly linked list created on first use; an allocation failure is -3.
void AppendItem(ListHeader*& list, void* item, std::int32_t (*deleter)(void*)) {
    // Creates the list on first use, so a block with no items leaves the list null, unless a block
    // reader creates it separately.
    if (!list) list = ListCreate();
    if (!list || !ListAppend(list, item)) {
        // On failure the item is freed here, so the caller never frees it itself; the reader loops
        // append each record before reading its fields, so a throw during the read leaves the
        // record in the list, where FreeDesignLists frees it with the rest.
        deleter(item);
        throw kDesignNoMemory;
    }
}

void ReadSignalItem(Waveform* w, BinaryReader& in, EdgeBlocks& blocks) {
    // The fields are read in the file's fixed order, each through the reader that checks its
    // range; moving one line would shift every field after it.
    ReadInline(in, w->name);
    w->locked = ReadInt(in);
    w->hidden = ReadInt(in);
    w->slopedEdges = ReadInt(in);
    w->activeLow = ReadInt(in);
    w->bitRow = ReadInt(in);
    w->dashed = ReadInt(in);
    w->height = ReadHeight(in);
    w->initialState = ReadEdgeCode(in);  // its first edge may take it
    w->labelType = ReadInt(in);
    w->labelText = ReadStringDup(in);
    w->risingMin = ReadReal(in);
    w->risingMax = ReadReal(in);
    w->fallingMin = ReadReal(in);
    w->fallingMax = ReadReal(in);
    w->clockOffset = ReadReal(in);
    w->clockPeriod = ReadReal(in);
    w->dutyCycle = ReadInt(in);
    w->gridLineStyle = ReadInt(in);
    w->gridColour = ReadColour(in);
    w->gridAllEdges = ReadInt(in);
    w->gridEdges = ReadInt(in);
    w->gridToEndEvent = ReadInt(in);
    ReadInline(in, w->gridStartWaveform);
    ReadInline(in, w->gridEndWaveform);
    ReadInline(in, w->gridStartEvent);
    ReadInline(in, w->gridEndEvent);
    w->gridLineWidth = ReadInt(in);
    w->condensed = ReadInt(in);
    w->bitCount = ReadBits(in);
    w->msb = ReadBits(in);
    w->lsb = ReadBits(in);
    w->radix = ReadInt(in);
    ReadInline(in, w->initialValue);
    w->gridShown = ReadInt(in);
    ReadInline(in, w->sourceClock);
    w->frequencyFactor = ReadReal(in);
    // A clock row is never locked once read, whatever the file's flag held.
    if (w->kind == kKindClock) w->locked = 0;

    // -1 stands for an extension the file did not carry; the optional tags may appear as kExt4
    // then kExt5, either one alone, or neither, but must come before kSubList.
    w->bitIndex = -1;
    w->arrowHeads = -1;
    std::uint8_t tag = in.ReadByte();
    if (tag == kExt4) {
        w->bitIndex = ReadInt(in);
        tag = in.ReadByte();
    }
    if (tag == kExt5) {
        w->arrowHeads = ReadInt(in);
        tag = in.ReadByte();
    }
    if (tag != kSubList) BadTag();
    tag = in.ReadByte();
    std::int32_t index = 0;
    while (tag != kEnd) {
        if (tag != kEdge) BadTag();
        // The edge list is made at the first edge, so a signal with no edges keeps a null list.
        if (!w->edges && !(w->edges = ListCreate())) throw kDesignNoMemory;
        Edge* e = nullptr;
        try {
            // EdgeBlocks reports its failure by throwing an int; it is turned into kDesignNoMemory
            // like every other allocation failure. The edge's defaults are overwritten by
            // ReadDesignEdge at once.
            e = blocks.Append(w->edges, kLabelDefault, kStateLow, 0.0);
        } catch (int) {
            throw kDesignNoMemory;
        }
        ReadDesignEdge(e, in);
        // Edges are numbered 0, 2, 4 in file order: the third edge gets 4. EdgeIndexFitsRow relies
        // on this spacing when it allows indexes up to twice the edge count.
        e->index = index;
        index += 2;
        tag = in.ReadByte();
        // Each edge may carry its own optional kExt4 text and kExt5 arrow head, in that order,
        // before the next kEdge or kEnd tag.
        if (tag == kExt4) {
            TakeEdgeHeapText(e, &EdgeTexts::text, ReadStringDup(in));
            tag = in.ReadByte();
        }
        if (tag == kExt5) {
            e->arrowHead = ReadInt(in);
            tag = in.ReadByte();
        }
    }
}

void ReadRulerItem(CustomRuler* r, BinaryReader& in) {
    // Like the signal, the ruler's fields follow the file's fixed order, with only the height
    // range-checked.
    r->height = ReadHeight(in);
    r->spanTop = ReadInt(in);
    r->spanBottom = ReadInt(in);
    ReadInline(in, r->name);
    r->startTime = ReadReal(in);
    r->endTime = ReadReal(in);
    r->steps = ReadInt(in);
    r->graduationWidth = ReadInt(in);
    r->barStyle = ReadInt(in);
    r->barColour = ReadColour(in);
    ReadInline(in, r->startWaveform);
    ReadInline(in, r->endWaveform);
    r->verticalLineStyle = ReadInt(in);
    r->verticalLineColour = ReadColour(in);
    r->labelPosition = ReadInt(in);
    r->labelType = ReadInt(in);
    r->font = in.ReadFont();
    r->fontColour = ReadColour(in);
    r->labelText = ReadStringDup(in);
    r->showLabel = ReadInt(in);
    r->hidden = ReadInt(in);
    r->showVerticalLines = ReadInt(in);
    r->locked = ReadInt(in);
    if (in.ReadByte() != kSubList) BadTag();
    // A ruler read with no graduation has no list.
    if (r->graduations && r->graduations->count == 0) {
        ListDestroy(r->graduations, nullptr);
        r->graduations = nullptr;
    }
    // Each graduation is appended before its fields are read, so a failing read leaves it owned by
    // the ruler's list.
    for (std::uint8_t tag = in.ReadByte(); tag != kEnd; tag = in.ReadByte()) {
        if (tag != kGraduation) BadTag();
        RulerGraduation* g = NewRulerGraduation();
        AppendItem(r->graduations, g, FreeRulerGraduation);
        ReadDesignGraduation(g, in);
    }
}

void ReadSeparatorItem(WaveformSeparator* s, std::int32_t code, BinaryReader& in) {
    // The code decides how much of the record the file holds: kKindSeparator has height, style and
    // name only; kFileSeparatorKindV2 adds three integers; kFileSeparatorKind adds the text blocks
    // too.
    s->height = ReadHeight(in);
    s->style = ReadInt(in);
    ReadInline(in, s->name);
    // Older layouts carry no text blocks: theirs take the normal weight, not the zero of a
    // cleared record.
    if (code != kFileSeparatorKind)
        for (SeparatorTextBlock& b : s->blocks) b.font.weight = kFontWeightNormal;
    if (code == kKindSeparator) return;
    s->extendToWorkArea = ReadInt(in);
    s->keptInt1 = ReadInt(in);
    s->keptInt2 = ReadInt(in);
    if (code == kFileSeparatorKindV2) return;
    for (SeparatorTextBlock& b : s->blocks) {
        b.text = ReadStringDup(in);
        b.font = in.ReadFont();
        b.colour = ReadColour(in);
    }
}

// Only 0 and 1 are kept; any other value, such as 7 or -1, becomes 1.
int NormalisePoint(std::int32_t v) { return (v == 0 || v == 1) ? v : 1; }

}  // namespace

bool EdgeIndexFitsRow(const char* rowName, std::int32_t index, const ListHeader* waveforms, ListNameIndex& rows) {
    // Indexes -1 and -2 are allowed, anything lower is refused. A row name not found in the rows
    // is accepted, so only indexes into a known row are bounded: for a row with 3 edges the
    // largest accepted index is 6.
    if (index < -2) return false;
    SListNode* n = rows.Find(waveforms, 0, rowName);
    if (!n) return true;
    const std::int64_t records = ListCount(static_cast<const Waveform*>(n->item)->edges);
    return static_cast<std::int64_t>(index) <= 2 * records;
}

// ---- primitives ----

void ReadStringBuf(BinaryReader& in, char* field, std::size_t capacity) {
    // The whole zero-terminated string is consumed even when it is longer than the field, so the
    // next read starts at the right byte; the excess is dropped. With capacity 4, "ABCDE" is
    // stored as "ABC".
    std::size_t n = 0;
    for (std::uint8_t c = in.ReadByte(); c != 0; c = in.ReadByte())
        if (n + 1 < capacity) field[n++] = static_cast<char>(c);
    // A zero capacity stores nothing at all, not even the terminator.
    if (capacity > 0) field[n] = '\0';
}

std::string ReadCString(BinaryReader& in) {
    // Text longer than kMaxHeapStringLength is refused rather than cut.
    std::string text = in.ReadString();
    if (text.size() > kMaxHeapStringLength) throw kDesignBadTag;
    return text;
}

char* ReadStringDup(BinaryReader& in) {
    std::string text = ReadCString(in);
    // Empty text yields null, so an empty string in the file and an absent one look the same to
    // every caller.
    if (text.empty()) return nullptr;
    return CopyHeapText(text.c_str());
}

// ---- records ----

void ReadDesignEdge(Edge* e, BinaryReader& in) {
    // State and label type are bounded by ReadEdgeCode because the edge keeps them in a byte; the
    // other integers are taken as stored.
    e->state = ReadEdgeCode(in);
    e->locked = ReadInt(in);
    e->gridMark = ReadInt(in);
    e->dashed = ReadInt(in);
    e->duration = ReadReal(in);
    e->labelType = ReadEdgeCode(in);
    TakeEdgeHeapText(e, &EdgeTexts::valueExpr, ReadStringDup(in));
    e->minUncertainty = ReadReal(in);
    e->maxUncertainty = ReadReal(in);
    e->peakCount = ReadInt(in);
    e->gridPosition = ReadInt(in) == 1;  // any other value has meant "at its start"
}

void ReadDesignGraduation(RulerGraduation* g, BinaryReader& in) {
    g->shown = ReadInt(in);
    g->time = ReadReal(in);
    g->location = ReadInt(in);
    g->labelType = ReadInt(in);
    g->text = ReadStringDup(in);
}

void* ReadDesignWaveformItem(BinaryReader& in) {
    // A one-off block store for a single row; ReadRowBlock uses the two-argument form so that all
    // rows of a block share one store.
    EdgeBlocks edges;
    return ReadDesignWaveformItem(in, edges);
}

void* ReadDesignWaveformItem(BinaryReader& in, EdgeBlocks& edges) {
    std::int32_t code = ReadInt(in);
    // A kind this program does not know is laid out as a signal in the file: read it as one, so
    // that the rest of the file still opens. Its code is not kept, since a row whose kind names
    // another object would be taken for it everywhere.
    if (code != kKindSignal && code != kKindClock && code != kKindBus && code != kKindCustomRuler &&
        code != kKindSeparator && code != kFileSeparatorKindV2 && code != kFileSeparatorKind) {
        Trace("Row kind %d is unknown: the row is read as a signal", static_cast<int>(code));
        code = kKindSignal;
    }
    // Each case frees its half-read record before passing the exception on, so a failing read
    // returns nothing and leaks nothing.
    switch (code) {
        case kKindCustomRuler: {
            CustomRuler* r = NewCustomRuler();
            try {
                ReadRulerItem(r, in);
            } catch (...) {
                FreeCustomRuler(r);
                throw;
            }
            return r;
        }
        case kKindSeparator:
        case kFileSeparatorKindV2:
        case kFileSeparatorKind: {
            WaveformSeparator* s = NewWaveformSeparator();
            try {
                ReadSeparatorItem(s, code, in);
            } catch (...) {
                FreeWaveformSeparator(s);
                throw;
            }
            return s;
        }
        default: {
            Waveform* w = NewWaveform();
            // Only signal, clock and bus codes reach here, an unknown code having been turned into
            // kKindSignal above.
            w->kind = code;
            try {
                ReadSignalItem(w, in, edges);
            } catch (...) {
                FreeWaveformItem(w);
                throw;
            }
            return w;
        }
    }
}

void ReadDesignAnnotationV1(Annotation* a, BinaryReader& in) {
    a->hidden = ReadInt(in);
    ReadPair(in, &a->x, &a->y);
    a->boxWidth = ReadReal(in);
    a->boxHeight = ReadReal(in);
    a->keptInt = ReadInt(in);
    a->clearedOnApply = ReadInt(in);
    a->attachMode = ReadInt(in);
    a->snapTarget = ReadInt(in);
    ReadInline(in, a->rowName);
    a->edgeIndex = ReadInt(in);
    a->useDefaultFont = ReadInt(in);
    a->font = in.ReadFont();
    a->colour = ReadColour(in);
    a->text = ReadStringDup(in);
    // The first layout has no anchor mode; it is set to 0 so the record does not keep whatever
    // value it had before.
    a->anchorMode = 0;
}

void ReadDesignAnnotation(Annotation* a, BinaryReader& in) {
    ReadDesignAnnotationV1(a, in);
    // The current layout is the first one followed by one more integer; the later relationship,
    // sample-event and flag layouts extend their predecessors in the same way.
    a->anchorMode = ReadInt(in);
}

void ReadDesignRelationshipV1(Relationship* r, BinaryReader& in) {
    r->relKind = ReadInt(in);
    ReadPair(in, &r->leftTime, &r->laneDepth);
    r->fixedLane = ReadInt(in);
    r->span = ReadReal(in);
    ReadInline(in, r->name);
    r->comment = ReadStringDup(in);
    ReadInline(in, r->startRow);
    r->startEdge = ReadInt(in);
    r->startPoint = NormalisePoint(ReadInt(in));
    ReadInline(in, r->endRow);
    r->endEdge = ReadInt(in);
    r->endPoint = NormalisePoint(ReadInt(in));
    r->arrowHeadStyle = ReadInt(in);
    r->hidden = ReadInt(in);
    r->keptInt = ReadInt(in);
    r->subscriptEffects = ReadInt(in);
    r->labelPosition = ReadInt(in);
    r->labelType = ReadInt(in);
    r->colour = ReadColour(in);
    r->font = in.ReadFont();
    r->labelText = ReadStringDup(in);
    r->valueExpr = ReadStringDup(in);
    r->lineStyle = ReadInt(in);
    // The display name starts as a copy of the name; the second layout overwrites it with the one
    // the file stores.
    CopyName(r->displayName, r->name);
}

void ReadDesignRelationshipV2(Relationship* r, BinaryReader& in) {
    ReadDesignRelationshipV1(r, in);
    ReadInline(in, r->displayName);
    ReadInline(in, r->hostRow);
}

void ReadDesignRelationshipV3(Relationship* r, BinaryReader& in) {
    ReadDesignRelationshipV2(r, in);
    r->newFlag = ReadInt(in);
    // Every element of keptInts is read in turn, so the file holds exactly as many integers as the
    // array has.
    for (std::int32_t& v : r->keptInts) v = ReadInt(in);
}

void ReadDesignRelationship(Relationship* r, BinaryReader& in) {
    ReadDesignRelationshipV3(r, in);
    // The label offset is the only field the current layout adds to the third.
    ReadPair(in, &r->labelOffsetX, &r->labelOffsetY);
}

void ReadDesignTimeBreak(TimeBreak* b, BinaryReader& in) {
    b->time = ReadReal(in);
    b->style = ReadInt(in);
}

void ReadDesignSampleEventV1(SampleEvent* s, BinaryReader& in) {
    s->hidden = ReadInt(in);
    s->fixedLane = ReadInt(in);
    ReadInline(in, s->name);
    ReadInline(in, s->triggerRow);
    s->edge = ReadInt(in);
    ReadInline(in, s->secondRow);
    s->startOffset = ReadReal(in);
    s->time = ReadReal(in);
    s->boxMin = ReadReal(in);
    s->boxMax = ReadReal(in);
    s->transitionsChoice = ReadInt(in);
    s->arrowHeadStyle = ReadInt(in);
    s->boxShape = ReadInt(in);
    s->labelType = ReadInt(in);
    s->font = in.ReadFont();
    s->colour = ReadColour(in);
    s->labelText = ReadStringDup(in);
    s->comment = ReadStringDup(in);
    CopyName(s->displayName, s->name);
    // The first layout has no host row, so it is emptied here; the second layout reads one over
    // it.
    s->hostRow[0] = '\0';
}

void ReadDesignSampleEventV2(SampleEvent* s, BinaryReader& in) {
    ReadDesignSampleEventV1(s, in);
    ReadInline(in, s->hostRow);
}

void ReadDesignSampleEventV3(SampleEvent* s, BinaryReader& in) {
    ReadDesignSampleEventV2(s, in);
    ReadInline(in, s->displayName);
}

void ReadDesignSampleEvent(SampleEvent* s, BinaryReader& in) {
    ReadDesignSampleEventV3(s, in);
    ReadPair(in, &s->labelOffsetX, &s->labelOffsetY);
}

namespace {
void ReadFlagCommon(FlagEvent* f, BinaryReader& in) {
    // The part shared by all three flag layouts, read in this fixed order; the layouts differ only
    // in what follows it.
    f->oldFlagType = ReadInt(in);
    f->storedTop = ReadInt(in);
    f->hidden = ReadInt(in);
    ReadInline(in, f->name);
    ReadInline(in, f->triggerRow);
    ReadInline(in, f->hostRow);
    f->startOffset = ReadReal(in);
    f->time = ReadReal(in);
    f->typeChoice = ReadInt(in);
    f->tackHeadStyle = ReadInt(in);
    f->labelType = ReadInt(in);
    f->font = in.ReadFont();
    f->colour = ReadColour(in);
    f->labelText = ReadStringDup(in);
    f->comment = ReadStringDup(in);
}

void DefaultFlagDisplayName(FlagEvent* f) {
    if (f->displayName[0] == '\0') CopyName(f->displayName, f->name);
}
}  // namespace

int ReadDesignFlagEventV1(FlagEvent* f, BinaryReader& in) {
    ReadFlagCommon(f, in);
    static const char* const kTypes[] = {"Wait", "Pause", "Idle", "Stop", "Interrupt"};
    std::int32_t code = f->oldFlagType;
    // The old numeric type chooses the kind name: 3 gives "Stop", while 0, 5 or -1 fall back to
    // "Wait".
    CopyName(f->flagType, (code >= 1 && code <= 4) ? kTypes[code] : kTypes[0]);
    DefaultFlagDisplayName(f);
    // A first-layout event may be followed by a kFlagType block holding its kind name; when the
    // next byte is not that tag it is already consumed, so it is handed back to the block loop to
    // treat as the next tag.
    std::uint8_t next = in.ReadByte();
    if (next != kFlagType) return next;
    ReadDesignFlagKindName(f, in);
    return -1;
}

void ReadDesignFlagKindName(FlagEvent* f, BinaryReader& in) { ReadInline(in, f->flagType); }

void ReadDesignFlagEventV2(FlagEvent* f, BinaryReader& in) {
    ReadFlagCommon(f, in);
    in.ReadByte();  // the 0xE6 mark, whatever its value
    ReadDesignFlagKindName(f, in);
    // The display name is read after the kind name; when it is empty it takes the flag's name.
    ReadInline(in, f->displayName);
    DefaultFlagDisplayName(f);
}

void ReadDesignFlagEvent(FlagEvent* f, BinaryReader& in) {
    ReadDesignFlagEventV2(f, in);
    ReadPair(in, &f->labelOffsetX, &f->labelOffsetY);
}

void ReadDesignDrawing(Drawing* d, BinaryReader& in) {
    d->drawingKind = ReadInt(in);
    ReadInline(in, d->name);
    ReadPair(in, &d->x1, &d->y1);
    ReadPair(in, &d->x2, &d->y2);
    d->lineWidth = ReadInt(in);
    d->lineStyle = ReadInt(in);
    d->lineColour = ReadColour(in);
    d->filled = ReadInt(in);
    d->hidden = ReadInt(in);
    d->startArrow = ReadInt(in);
    d->endArrow = ReadInt(in);
    d->braceSide = ReadInt(in);
    ReadPair(in, &d->labelOffsetX, &d->labelOffsetY);
    d->font = in.ReadFont();
    d->colour = ReadColour(in);
    d->labelText = ReadStringDup(in);
}

void ReadDesignParameter(Parameter* p, BinaryReader& in) {
    // Empty texts become null pointers, so each of these four may be null after the read.
    p->name = ReadStringDup(in);
    p->expression = ReadStringDup(in);
    p->description = ReadStringDup(in);
    p->unit = ReadStringDup(in);
    p->minimum = ReadReal(in);
    p->maximum = ReadReal(in);
    p->isCouple = ReadInt(in);
    p->valueValid = ReadInt(in);
    // A record holds a reason only while the sheet marks it: beside a valid value, the reason the
    // expression was refused, the stored value being the one in force.
    p->violated = p->valueValid && p->unit && p->unit[0] ? 1 : 0;
}

// ---- settings ----

void ReadDiagramSettingsHead(DiagramSettings& s, BinaryReader& in) {
    // The settings must open with kSettingsHead; anything else refuses the file.
    if (in.ReadByte() != kSettingsHead) BadTag();
    s.zoom = ReadReal(in);
    s.valueUnit = ReadInt(in);
    // The shown unit follows the value unit when that lies in the ps-to-s range and is ns
    // otherwise; the fourth extension block may replace it.
    s.shownUnit = s.valueUnit >= kUnitPs && s.valueUnit <= kUnitS ? s.valueUnit : kUnitNs;
    s.nameColumnWidth = ReadInt(in);
    ReadInline(in, s.markedWaveform);
    s.endOfDiagram = ReadReal(in);
    s.subscriptFirstChar = ReadInt(in);
    s.subscriptOffset = ReadInt(in);
    s.subscriptPercent = ReadInt(in);
    s.undefinedHatch = ReadInt(in);
    s.uncertaintyHatch = ReadInt(in);
}

void ReadDiagramSettingsE1(DiagramSettings& s, BinaryReader& in) {
    s.firstInt = ReadInt(in);
    s.printFontRatio = ReadInt(in);
    s.marginTop = ReadInt(in);
    s.marginBottom = ReadInt(in);
    s.marginLeft = ReadInt(in);
    s.marginRight = ReadInt(in);
    // The counts of texts, fonts and properties come from the arrays' sizes; the properties after
    // kPropRevision are read only by the fourth extension.
    for (std::string& t : s.headerFooterText) t = ReadCString(in);
    for (LogFont& f : s.headerFooterFont) f = in.ReadFont();
    for (int i = kPropTitle; i <= kPropRevision; ++i) s.properties[i] = ReadCString(in);
}

void ReadDiagramSettingsE2(DiagramSettings& s, BinaryReader& in) {
    for (Colour& c : s.headerFooterColour) c = ReadColour(in);
}

void ReadDiagramSettingsE3(DiagramSettings& s, BinaryReader& in) {
    s.breakStyle = ReadInt(in);
    s.gridWidth = ReadInt(in);
    s.gridType = ReadInt(in);
    s.uncertaintyColour = ReadColour(in);
    s.invalidColour = ReadColour(in);
}

void ReadDiagramSettingsE5(DiagramSettings& s, BinaryReader& in) {
    for (std::int32_t& w : s.paramColumnWidths) w = ReadInt(in);
}

void ReadDiagramSettingsE4(DiagramSettings& s, BinaryReader& in) {
    s.day = ReadInt(in);
    s.month = ReadInt(in);
    s.year = ReadInt(in);
    for (int i = kPropDocNumber; i < kPropertyCount; ++i) s.properties[i] = ReadCString(in);
    for (std::int32_t& v : s.fileInts) v = ReadInt(in);
    // fileInts[0] may carry the shown unit offset by kShownUnitMark: a value equal to
    // kShownUnitMark + kUnitPs sets the shown unit to ps and clears that integer; any other value
    // is kept as read.
    if (s.fileInts[0] >= kShownUnitMark + kUnitPs && s.fileInts[0] <= kShownUnitMark + kUnitS) {
        s.shownUnit = s.fileInts[0] - kShownUnitMark;
        s.fileInts[0] = 0;
    }
}

void ReadClipboardOptions(ClipboardOptions& c, BinaryReader& in) {
    c.fromWaveform = ReadCString(in);
    c.toWaveform = ReadCString(in);
    c.timeFrom = ReadInt(in);
    c.timeTo = ReadInt(in);
    c.whatAnnotation = ReadInt(in);
    c.whatCustomRuler = ReadInt(in);
    c.whatDelay = ReadInt(in);
    c.whatEnd = ReadInt(in);
    c.whatName = ReadInt(in);
    c.whatRef = ReadInt(in);
    c.whatRuler = ReadInt(in);
    c.whatSeparator = ReadInt(in);
    c.monochrome = ReadInt(in);
    c.sizeX = ReadInt(in);
    c.sizeY = ReadInt(in);
}

// ---- names ----

int NameInFilterList(const char* name, const ListHeader* names) {
    // A null name is never found, and null entries in the list are skipped.
    if (!name) return 0;
    for (const char* n : SItems<const char>(names))
        if (n && NamesEqual(n, name)) return 1;
    return 0;
}

void FreeDesignLists(DesignLists& l) {
    // Each list is destroyed with its own freer; the parameters form a doubly linked list and are
    // destroyed front to back.
    if (l.parameters) DListDestroy(l.parameters, kDestroyForward, FreeParameter);
    if (l.waveforms) ListDestroy(l.waveforms, FreeWaveformItem);
    if (l.relationships) ListDestroy(l.relationships, FreeRelationship);
    if (l.annotations) ListDestroy(l.annotations, FreeAnnotation);
    if (l.timeBreaks) ListDestroy(l.timeBreaks, FreeTimeBreak);
    if (l.sampleEvents) ListDestroy(l.sampleEvents, FreeSampleEvent);
    if (l.drawings) ListDestroy(l.drawings, FreeDrawing);
    if (l.flagEvents) ListDestroy(l.flagEvents, FreeFlagEvent);
    // The lists are reset to empty so that a second call, or a read that fills them again, starts
    // from null lists.
    l = DesignLists{};
}

// ---- the whole file ----

namespace {

// The settings header and the extension blocks that follow it, each present only after the one
// before it; returns the tag after them.
std::uint8_t ReadSettingsBlocks(DiagramSettings& s, BinaryReader& in) {
    ReadDiagramSettingsHead(s, in);
    std::uint8_t tag = in.ReadByte();
    // The blocks nest: each is read only when the one before it was, and after the fifth-numbered
    // block comes the fourth, not the other way round.
    if (tag == kExt1) {
        ReadDiagramSettingsE1(s, in);
        tag = in.ReadByte();
        // The header and footer colours are zeroed whenever the first extension is present; the
        // second extension then overwrites them if it follows.
        for (Colour& c : s.headerFooterColour) c = 0;
        if (tag == kExt2) {
            ReadDiagramSettingsE2(s, in);
            tag = in.ReadByte();
            if (tag == kExt3) {
                ReadDiagramSettingsE3(s, in);
                tag = in.ReadByte();
                // The parameter column widths get these defaults once the third extension is read;
                // the kExt5 block overwrites them when present.
                const std::int32_t defaults[4] = {80, 250, 90, 400};
                std::memcpy(s.paramColumnWidths, defaults, sizeof defaults);
                if (tag == kExt5) {
                    ReadDiagramSettingsE5(s, in);
                    tag = in.ReadByte();
                    if (tag == kExt4) {
                        ReadDiagramSettingsE4(s, in);
                        tag = in.ReadByte();
                    }
                }
            }
        }
    }
    return tag;
}

// The parameters up to their end tag (the block's own tag already read).
void ReadParameterBlock(DesignLists& lists, BinaryReader& in) {
    // Each parameter joins the list before its fields are read, so a failing read leaves it for
    // FreeDesignLists.
    for (std::uint8_t tag = in.ReadByte(); tag != kEnd; tag = in.ReadByte()) {
        if (tag != kParameter) BadTag();
        Parameter* p = NewParameter();
        if (!lists.parameters) lists.parameters = ListCreate();
        if (!lists.parameters || !DListAppend(lists.parameters, p)) {
            FreeParameter(p);
            throw kDesignNoMemory;
        }
        ReadDesignParameter(p, in);
    }
}

void ReadRowBlock(DesignLists& lists, BinaryReader& in) {
    // The row list exists even when the block holds no rows.
    if (!lists.waveforms) lists.waveforms = ListCreate();
    if (!lists.waveforms) throw kDesignNoMemory;
    // Heights are summed in 64 bits and checked after each row, so a file cannot pile up rows past
    // kMaxDiagramHeight however many it holds.
    std::int64_t totalHeight = 0;
    EdgeBlocks edges;  // the rows' edges share blocks
    for (std::uint8_t tag = in.ReadByte(); tag != kEnd; tag = in.ReadByte()) {
        if (tag != kRow) BadTag();
        void* item = ReadDesignWaveformItem(in, edges);
        AppendItem(lists.waveforms, item, FreeWaveformItem);
        // KindOf picks the record type that holds the height; signal, clock and bus rows are all
        // Waveform records.
        totalHeight += KindOf(item) == kKindCustomRuler  ? static_cast<CustomRuler*>(item)->height
                       : KindOf(item) == kKindSeparator ? static_cast<WaveformSeparator*>(item)->height
                                                        : static_cast<Waveform*>(item)->height;
        if (totalHeight > kMaxDiagramHeight) BadTag();
    }
}

// Read after the rows: each relationship's edge indexes are checked against its rows.
void ReadRelationshipBlock(DesignLists& lists, BinaryReader& in) {
    // The name index serves every lookup in the block; lookups for each relationship go through it
    // instead of scanning the rows.
    ListNameIndex rows(RowNameOf);
    for (std::uint8_t tag = in.ReadByte(); tag != kEnd; tag = in.ReadByte()) {
        // Any of the four layouts may appear in one block; the tag of each record says which one
        // to read.
        if (tag != kRelationshipV1 && tag != kRelationshipV2 && tag != kRelationshipV3 && tag != kRelationship)
            BadTag();
        Relationship* r = NewRelationship();
        AppendItem(lists.relationships, r, FreeRelationship);
        switch (tag) {
            case kRelationshipV1: ReadDesignRelationshipV1(r, in); break;
            case kRelationshipV2: ReadDesignRelationshipV2(r, in); break;
            case kRelationshipV3: ReadDesignRelationshipV3(r, in); break;
            default: ReadDesignRelationship(r, in); break;
        }
        // An index no record of its row can carry is refused, so that no index arithmetic
        // downstream runs past the row.
        if (!EdgeIndexFitsRow(r->startRow, r->startEdge, lists.waveforms, rows) ||
            !EdgeIndexFitsRow(r->endRow, r->endEdge, lists.waveforms, rows))
            BadTag();
    }
}

void ReadAnnotationBlock(DesignLists& lists, const LogFont& annotationFont, BinaryReader& in) {
    // Each annotation gets the smallest id the list does not carry yet. Ids only get taken, so
    // the candidate only grows: one pass over the list, not one per annotation.
    std::set<std::int32_t> usedIds;
    // The annotation list may hold annotations already; their ids are taken before any new one is
    // handed out.
    for (const Annotation* a : SItems<const Annotation>(lists.annotations)) usedIds.insert(a->id);
    std::int32_t nextId = 1;
    for (std::uint8_t tag = in.ReadByte(); tag != kEnd; tag = in.ReadByte()) {
        if (tag != kAnnotationV1 && tag != kAnnotation) BadTag();
        // The annotation starts with the font passed in; its fields are then read over it.
        Annotation* a = NewAnnotation(nullptr, annotationFont);
        while (usedIds.count(nextId)) ++nextId;
        a->id = nextId;
        usedIds.insert(nextId);
        AppendItem(lists.annotations, a, FreeAnnotation);
        if (tag == kAnnotationV1)
            ReadDesignAnnotationV1(a, in);
        else
            ReadDesignAnnotation(a, in);
    }
}

void ReadTimeBreakBlock(DesignLists& lists, BinaryReader& in) {
    for (std::uint8_t tag = in.ReadByte(); tag != kEnd; tag = in.ReadByte()) {
        if (tag != kTimeBreak) BadTag();
        // Time breaks carry no layout versions; any tag other than kTimeBreak refuses the file.
        TimeBreak* b = NewTimeBreak();
        AppendItem(lists.timeBreaks, b, FreeTimeBreak);
        ReadDesignTimeBreak(b, in);
    }
}

void ReadSampleEventBlock(DesignLists& lists, BinaryReader& in) {
    for (std::uint8_t tag = in.ReadByte(); tag != kEnd; tag = in.ReadByte()) {
        // As with relationships, any of the four layouts may appear in one block, chosen per
        // record by its tag.
        if (tag != kSampleEventV1 && tag != kSampleEventV2 && tag != kSampleEventV3 && tag != kSampleEvent) BadTag();
        SampleEvent* e = NewSampleEvent();
        AppendItem(lists.sampleEvents, e, FreeSampleEvent);
        switch (tag) {
            case kSampleEventV1: ReadDesignSampleEventV1(e, in); break;
            case kSampleEventV2: ReadDesignSampleEventV2(e, in); break;
            case kSampleEventV3: ReadDesignSampleEventV3(e, in); break;
            default: ReadDesignSampleEvent(e, in); break;
        }
    }
}

void ReadDrawingBlock(DesignLists& lists, BinaryReader& in) {
    for (std::uint8_t tag = in.ReadByte(); tag != kEnd; tag = in.ReadByte()) {
        if (tag != kDrawing) BadTag();
        // Each drawing is appended before its fields are read, like every other record.
        Drawing* d = NewDrawing();
        AppendItem(lists.drawings, d, FreeDrawing);
        ReadDesignDrawing(d, in);
    }
    // An empty block still marks the drawing list as present.
    if (!lists.drawings) lists.drawings = ListCreate();
    // The list created for an empty block can still fail to allocate, which is reported as out of
    // memory.
    if (!lists.drawings) throw kDesignNoMemory;
}

// The flag events up to their end tag; an event of the first version may have read the tag
// that follows it.
void ReadFlagEventBlock(DesignLists& lists, BinaryReader& in) {
    std::uint8_t tag = in.ReadByte();
    while (tag != kEnd) {
        if (tag != kFlagEventV1 && tag != kFlagEventV2 && tag != kFlagEvent) BadTag();
        FlagEvent* f = NewFlagEvent();
        AppendItem(lists.flagEvents, f, FreeFlagEvent);
        if (tag == kFlagEventV1) {
            int next = ReadDesignFlagEventV1(f, in);
            // A first-layout event that had no kind-name block has already read the next tag and
            // returns it; one that did returns -1, and the next tag is read here.
            tag = next >= 0 ? static_cast<std::uint8_t>(next) : in.ReadByte();
            continue;
        }
        if (tag == kFlagEventV2)
            ReadDesignFlagEventV2(f, in);
        else
            ReadDesignFlagEvent(f, in);
        tag = in.ReadByte();
    }
}

}  // namespace

DesignReadResult ReadDesign(BinaryReader& in, DiagramSettings& s, ClipboardOptions& clip, DesignLists& lists,
                            const LogFont& annotationFont) {
    DesignReadResult result;
    // The file must begin with kStart, followed by the producer text.
    if (in.ReadByte() != kStart) BadTag();
    ReadCString(in);  // the producer text is not used
    // The settings reader returns the tag that follows the settings, so the optional blocks below
    // are decided by it.
    std::uint8_t tag = ReadSettingsBlocks(s, in);
    // The blocks in their order; the clipboard options, the parameters and the drawings may be
    // left out.
    if (tag == kClipboard) {
        ReadClipboardOptions(clip, in);
        result.hadClipboardOptions = true;
        tag = in.ReadByte();
    }
    if (tag == kParameters) {
        ReadParameterBlock(lists, in);
        tag = in.ReadByte();
    }
    // The rows are mandatory and must come before the relationships, whose edge indexes are
    // checked against them.
    if (tag != kRows) BadTag();
    ReadRowBlock(lists, in);
    if (in.ReadByte() != kRelationships) BadTag();
    ReadRelationshipBlock(lists, in);
    if (in.ReadByte() != kAnnotations) BadTag();
    ReadAnnotationBlock(lists, annotationFont, in);
    if (in.ReadByte() != kTimeBreaks) BadTag();
    ReadTimeBreakBlock(lists, in);
    if (in.ReadByte() != kSampleEvents) BadTag();
    ReadSampleEventBlock(lists, in);
    tag = in.ReadByte();
    // The drawing block is optional; when it is absent the drawing list stays as it was.
    if (tag == kDrawings) {
        ReadDrawingBlock(lists, in);
        tag = in.ReadByte();
    }
    // The flag events close the file; no tag after their end is read.
    if (tag != kFlagEvents) BadTag();
    ReadFlagEventBlock(lists, in);
    // The result only records whether the clipboard options were present; everything else is
    // returned through the settings, the options and the lists.
    return result;
}
