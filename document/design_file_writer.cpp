// Writing the design file: every record field by field, in the file's own field order.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "document/design_file.h"
#include "document/list_name_index.h"
#include "document/model/lookups.h"
#include "document/model/parameter_marks.h"
#include "document/painted_geometry.h"
#include "platform/number_format.h"

using namespace design_tag;

namespace {

// Each integer field is written as a 32-bit value, and a flag is written the same way.
void WriteInt(BinaryWriter& out, std::int32_t v) { out.WriteInt32(v); }
void WriteColour(BinaryWriter& out, Colour c) { out.WriteUInt32(c); }
// Throws DesignValueError, so the caller gets the message and writing stops at the refused field,
// leaving whatever bytes were already written.
[[noreturn]] void Refuse(const std::string& what) { throw DesignValueError(what); }
// NaN and both infinities are refused before any byte of the value is written, so a time that came
// out of a division by zero never reaches the file.
void WriteReal(BinaryWriter& out, double v) {
    if (!std::isfinite(v)) Refuse("A time or position of the diagram is not a number.");
    out.WriteDouble(v);
}
// The x value is written before the y value, and each one is checked on its own.
void WritePair(BinaryWriter& out, double x, double y) {
    WriteReal(out, x);
    WriteReal(out, y);
}
// The accepted range is 0 to kMaxRowHeight, both ends included. The row name is only used to build
// the message.
void WriteHeight(BinaryWriter& out, const char* row, std::int32_t h) {
    if (h < 0 || h > kMaxRowHeight)
        Refuse("Row '" + std::string(row) + "' is " + std::to_string(h) + " high; a row is at most " +
               std::to_string(kMaxRowHeight) + ".");
    WriteInt(out, h);
}
// The range is symmetric, so negative bit numbers down to -kMaxBusBits are accepted. Bit count,
// msb and lsb all share this one bound.
void WriteBits(BinaryWriter& out, const char* row, std::int32_t v) {
    if (v < -kMaxBusBits || v > kMaxBusBits)
        Refuse("Bus '" + std::string(row) + "' has a bit number of " + std::to_string(v) + "; a bus has at most " +
               std::to_string(kMaxBusBits) + " bits.");
    WriteInt(out, v);
}
// Reads the height field of whichever record the item is, so the total diagram height can be
// summed before writing. Every kind other than ruler and separator is read as a Waveform.
std::int32_t RowHeight(const void* item) {
    switch (KindOf(item)) {
        case kKindCustomRuler: return static_cast<const CustomRuler*>(item)->height;
        case kKindSeparator: return static_cast<const WaveformSeparator*>(item)->height;
        default: return static_cast<const Waveform*>(item)->height;
    }
}
// The size is the character count without the terminator. A text of exactly kMaxHeapStringLength
// characters is still accepted.
void RefuseLongText(std::size_t size) {
    if (size > kMaxHeapStringLength)
        Refuse("A text of " + std::to_string(size) + " characters is longer than the " +
               std::to_string(kMaxHeapStringLength) + " a design file holds.");
}
// Up to its first zero, as the reader takes it back.
void WriteText(BinaryWriter& out, const std::string& text) {
    // The limit is checked against the whole string, bytes after an embedded zero included. So a
    // text can be refused even when the part actually written would fit.
    RefuseLongText(text.size());
    // c_str() makes the write stop at the first zero byte.
    out.WriteString(text.c_str());
}
// An inline field is written from its array, never past its capacity.
template <std::size_t N>
void WriteInline(BinaryWriter& out, const char (&field)[N]) {
    // At most N-1 bytes are taken, so the field plus its terminator fits the reader's array. For
    // example, a char[32] with no zero inside writes 31 bytes and then a zero. No length check is
    // needed, because the capacity already bounds the size.
    std::size_t n = strnlen(field, N - 1);
    out.WriteBytes(field, n);
    out.WriteByte(0);
}

// Writes signal and bus rows. The field order is fixed here, and the name goes to the range checks
// only so that a refusal can say which row it was.
void WriteSignalItem(const Waveform* w, BinaryWriter& out) {
    WriteInline(out, w->name);
    WriteInt(out, w->locked);
    WriteInt(out, w->hidden);
    WriteInt(out, w->slopedEdges);
    WriteInt(out, w->activeLow);
    WriteInt(out, w->bitRow);
    WriteInt(out, w->dashed);
    WriteHeight(out, w->name, w->height);
    WriteInt(out, w->initialState);
    WriteInt(out, w->labelType);
    WriteStringOrEmpty(out, w->labelText);
    WriteReal(out, w->risingMin);
    WriteReal(out, w->risingMax);
    WriteReal(out, w->fallingMin);
    WriteReal(out, w->fallingMax);
    WriteReal(out, w->clockOffset);
    WriteReal(out, w->clockPeriod);
    WriteInt(out, w->dutyCycle);
    WriteInt(out, w->gridLineStyle);
    WriteColour(out, w->gridColour);
    WriteInt(out, w->gridAllEdges);
    WriteInt(out, w->gridEdges);
    WriteInt(out, w->gridToEndEvent);
    WriteInline(out, w->gridStartWaveform);
    WriteInline(out, w->gridEndWaveform);
    WriteInline(out, w->gridStartEvent);
    WriteInline(out, w->gridEndEvent);
    WriteInt(out, w->gridLineWidth);
    WriteInt(out, w->condensed);
    WriteBits(out, w->name, w->bitCount);
    WriteBits(out, w->name, w->msb);
    WriteBits(out, w->name, w->lsb);
    WriteInt(out, w->radix);
    WriteInline(out, w->initialValue);
    WriteInt(out, w->gridShown);
    WriteInline(out, w->sourceClock);
    WriteReal(out, w->frequencyFactor);
    // The kExt4 and kExt5 markers each come just before the field they introduce, inside the row
    // record.
    out.WriteByte(kExt4);
    WriteInt(out, w->bitIndex);
    out.WriteByte(kExt5);
    WriteInt(out, w->arrowHeads);
    // The edges follow as a sub-list. Each edge carries its own kEdge tag, and the list is closed
    // with kEnd.
    out.WriteByte(kSubList);
    for (const Edge* e : SItems<Edge>(w->edges)) WriteDesignEdge(e, out);
    out.WriteByte(kEnd);
}

void WriteRulerItem(const CustomRuler* r, const PaintedGeometry* painted, BinaryWriter& out) {
    WriteHeight(out, r->name, r->height);
    // Both values start at 0 before SpanOf is asked for the span the ruler covers in the painted
    // geometry.
    int top = 0, bottom = 0;
    SpanOf(painted, r, &top, &bottom);
    WriteInt(out, top);
    WriteInt(out, bottom);
    WriteInline(out, r->name);
    WriteReal(out, r->startTime);
    WriteReal(out, r->endTime);
    WriteInt(out, r->steps);
    WriteInt(out, r->graduationWidth);
    WriteInt(out, r->barStyle);
    WriteColour(out, r->barColour);
    WriteInline(out, r->startWaveform);
    WriteInline(out, r->endWaveform);
    WriteInt(out, r->verticalLineStyle);
    WriteColour(out, r->verticalLineColour);
    WriteInt(out, r->labelPosition);
    WriteInt(out, r->labelType);
    out.WriteFont(r->font);
    WriteColour(out, r->fontColour);
    WriteStringOrEmpty(out, r->labelText);
    WriteInt(out, r->showLabel);
    WriteInt(out, r->hidden);
    WriteInt(out, r->showVerticalLines);
    WriteInt(out, r->locked);
    // Graduations are written as a sub-list closed by kEnd, in the same way as a signal's edges.
    out.WriteByte(kSubList);
    for (const RulerGraduation* g : SItems<RulerGraduation>(r->graduations)) WriteDesignGraduation(g, out);
    out.WriteByte(kEnd);
}

// A separator has no sub-list and no closing kEnd. Its record ends after its text blocks.
void WriteSeparatorItem(const WaveformSeparator* s, BinaryWriter& out) {
    WriteHeight(out, s->name, s->height);
    WriteInt(out, s->style);
    WriteInline(out, s->name);
    WriteInt(out, s->extendToWorkArea);
    WriteInt(out, s->keptInt1);
    WriteInt(out, s->keptInt2);
    // No block count is written. Each block is written as text, then font, then colour, as many
    // times as s->blocks holds.
    for (const SeparatorTextBlock& b : s->blocks) {
        WriteStringOrEmpty(out, b.text);
        out.WriteFont(b.font);
        WriteColour(out, b.colour);
    }
}

}  // namespace

void WriteStringOrEmpty(BinaryWriter& out, const char* text) {
    // Every edge has two: measured once, copied as they are.
    if (!text) return out.WriteByte(0);
    const std::size_t size = std::strlen(text);
    RefuseLongText(size);
    out.WriteBytes(text, size);
    out.WriteByte(0);
}

// The kEdge tag opens the record and nothing closes it. The closing kEnd is written once for the
// whole list by the row writer.
void WriteDesignEdge(const Edge* e, BinaryWriter& out) {
    out.WriteByte(kEdge);
    WriteInt(out, e->state);
    WriteInt(out, e->locked);
    WriteInt(out, e->gridMark);
    WriteInt(out, e->dashed);
    WriteReal(out, e->duration);
    WriteInt(out, e->labelType);
    // The value expression and the text are taken through accessors rather than as fields.
    WriteStringOrEmpty(out, e->ValueExpr());
    WriteReal(out, e->minUncertainty);
    WriteReal(out, e->maxUncertainty);
    WriteInt(out, e->peakCount);
    WriteInt(out, e->gridPosition);
    out.WriteByte(kExt4);
    WriteStringOrEmpty(out, e->Text());
    out.WriteByte(kExt5);
    WriteInt(out, e->arrowHead);
}

// Like an edge, a graduation is opened by its own tag and is not closed on its own.
void WriteDesignGraduation(const RulerGraduation* g, BinaryWriter& out) {
    out.WriteByte(kGraduation);
    WriteInt(out, g->shown);
    WriteReal(out, g->time);
    WriteInt(out, g->location);
    WriteInt(out, g->labelType);
    WriteStringOrEmpty(out, g->text);
}

// Each row starts with kRow and a kind number. A separator is written with kFileSeparatorKind in
// place of its in-memory kind, while rulers and waveforms keep their own kind number.
void WriteDesignWaveformItem(const void* item, const PaintedGeometry* painted, BinaryWriter& out) {
    out.WriteByte(kRow);
    std::int32_t kind = KindOf(item);
    if (kind == kKindCustomRuler) {
        WriteInt(out, kKindCustomRuler);
        WriteRulerItem(static_cast<const CustomRuler*>(item), painted, out);
    } else if (kind == kKindSeparator) {
        WriteInt(out, kFileSeparatorKind);
        WriteSeparatorItem(static_cast<const WaveformSeparator*>(item), out);
    } else {
        WriteInt(out, kind);
        WriteSignalItem(static_cast<const Waveform*>(item), out);
    }
}

// The position comes from the annotation, but its width and height are taken from the painted
// geometry.
void WriteDesignAnnotation(const Annotation* a, const PaintedGeometry* painted, BinaryWriter& out) {
    out.WriteByte(kAnnotation);
    WriteInt(out, a->hidden);
    WritePair(out, a->x, a->y);
    const BoxGeometry box = BoxOf(painted, a);
    WriteReal(out, box.width);
    WriteReal(out, box.height);
    WriteInt(out, a->keptInt);
    WriteInt(out, a->clearedOnApply);
    WriteInt(out, a->attachMode);
    WriteInt(out, a->snapTarget);
    WriteInline(out, a->rowName);
    WriteInt(out, a->edgeIndex);
    WriteInt(out, a->useDefaultFont);
    out.WriteFont(a->font);
    WriteColour(out, a->colour);
    WriteStringOrEmpty(out, a->text);
    WriteInt(out, a->anchorMode);
}

void WriteDesignRelationship(const Relationship* r, const PaintedGeometry* painted, BinaryWriter& out) {
    out.WriteByte(kRelationship);
    WriteInt(out, r->relKind);
    // The left time, lane depth and span of the arrow come from the painted geometry, not from the
    // relationship record.
    const ArrowGeometry arrow = ArrowOf(painted, r);
    WritePair(out, arrow.leftTime, arrow.laneDepth);
    WriteInt(out, r->fixedLane);
    WriteReal(out, arrow.span);
    WriteInline(out, r->name);
    WriteStringOrEmpty(out, r->comment);
    WriteInline(out, r->startRow);
    WriteInt(out, r->startEdge);
    WriteInt(out, r->startPoint);
    WriteInline(out, r->endRow);
    WriteInt(out, r->endEdge);
    WriteInt(out, r->endPoint);
    WriteInt(out, r->arrowHeadStyle);
    WriteInt(out, r->hidden);
    WriteInt(out, r->keptInt);
    WriteInt(out, r->subscriptEffects);
    WriteInt(out, r->labelPosition);
    WriteInt(out, r->labelType);
    WriteColour(out, r->colour);
    out.WriteFont(r->font);
    WriteStringOrEmpty(out, r->labelText);
    WriteStringOrEmpty(out, r->valueExpr);
    WriteInt(out, r->lineStyle);
    WriteInline(out, r->displayName);
    WriteInline(out, r->hostRow);
    WriteInt(out, r->newFlag);
    // Every kept integer is written in array order, with no count in front.
    for (std::int32_t v : r->keptInts) WriteInt(out, v);
    WritePair(out, r->labelOffsetX, r->labelOffsetY);
}

void WriteDesignTimeBreak(const TimeBreak* b, BinaryWriter& out) {
    out.WriteByte(kTimeBreak);
    WriteReal(out, b->time);
    WriteInt(out, b->style);
}

void WriteDesignSampleEvent(const SampleEvent* s, BinaryWriter& out) {
    out.WriteByte(kSampleEvent);
    WriteInt(out, s->hidden);
    WriteInt(out, s->fixedLane);
    WriteInline(out, s->name);
    WriteInline(out, s->triggerRow);
    WriteInt(out, s->edge);
    WriteInline(out, s->secondRow);
    WriteReal(out, s->startOffset);
    WriteReal(out, s->time);
    WriteReal(out, s->boxMin);
    WriteReal(out, s->boxMax);
    WriteInt(out, s->transitionsChoice);
    WriteInt(out, s->arrowHeadStyle);
    WriteInt(out, s->boxShape);
    WriteInt(out, s->labelType);
    out.WriteFont(s->font);
    WriteColour(out, s->colour);
    WriteStringOrEmpty(out, s->labelText);
    WriteStringOrEmpty(out, s->comment);
    WriteInline(out, s->hostRow);
    WriteInline(out, s->displayName);
    WritePair(out, s->labelOffsetX, s->labelOffsetY);
}

void WriteDesignFlagEvent(const FlagEvent* f, BinaryWriter& out) {
    out.WriteByte(kFlagEvent);
    WriteInt(out, f->oldFlagType);
    WriteInt(out, f->storedTop);
    WriteInt(out, f->hidden);
    WriteInline(out, f->name);
    WriteInline(out, f->triggerRow);
    WriteInline(out, f->hostRow);
    WriteReal(out, f->startOffset);
    WriteReal(out, f->time);
    WriteInt(out, f->typeChoice);
    WriteInt(out, f->tackHeadStyle);
    WriteInt(out, f->labelType);
    out.WriteFont(f->font);
    WriteColour(out, f->colour);
    WriteStringOrEmpty(out, f->labelText);
    WriteStringOrEmpty(out, f->comment);
    // kFlagType opens the extension that holds the flag type and the display name.
    out.WriteByte(kFlagType);
    WriteInline(out, f->flagType);
    // An empty display name shows the name, and reads back as it: written so, the file saved
    // again after a reopen is the same.
    WriteInline(out, f->displayName[0] ? f->displayName : f->name);
    WritePair(out, f->labelOffsetX, f->labelOffsetY);
}

void WriteDesignDrawing(const Drawing* d, BinaryWriter& out) {
    out.WriteByte(kDrawing);
    WriteInt(out, d->drawingKind);
    WriteInline(out, d->name);
    WritePair(out, d->x1, d->y1);
    WritePair(out, d->x2, d->y2);
    WriteInt(out, d->lineWidth);
    WriteInt(out, d->lineStyle);
    WriteColour(out, d->lineColour);
    WriteInt(out, d->filled);
    WriteInt(out, d->hidden);
    WriteInt(out, d->startArrow);
    WriteInt(out, d->endArrow);
    WriteInt(out, d->braceSide);
    WritePair(out, d->labelOffsetX, d->labelOffsetY);
    out.WriteFont(d->font);
    WriteColour(out, d->colour);
    WriteStringOrEmpty(out, d->labelText);
}

// Writes the name, expression, description and the optional unit as texts, then the range and the
// two flags.
void WriteDesignParameter(const Parameter* p, BinaryWriter& out) {
    out.WriteByte(kParameter);
    WriteStringOrEmpty(out, p->name);
    WriteStringOrEmpty(out, p->expression);
    WriteStringOrEmpty(out, p->description);
    // The reason only with the mark it explains: the reader marks a valid value kept beside one.
    WriteStringOrEmpty(out, ParameterIsMarked(*p) ? p->unit : nullptr);
    WriteReal(out, p->minimum);
    WriteReal(out, p->maximum);
    WriteInt(out, p->isCouple);
    WriteInt(out, p->valueValid);
}

// Writes the settings block. The marker order is the file's own: kExt5 with the column widths
// comes before kExt4.
void WriteDiagramSettings(const DiagramSettings& s, BinaryWriter& out) {
    out.WriteByte(kSettingsHead);
    WriteReal(out, s.zoom);
    WriteInt(out, s.valueUnit);
    WriteInt(out, s.nameColumnWidth);
    WriteInline(out, s.markedWaveform);
    WriteReal(out, s.endOfDiagram);
    WriteInt(out, s.subscriptFirstChar);
    WriteInt(out, s.subscriptOffset);
    WriteInt(out, s.subscriptPercent);
    WriteInt(out, s.undefinedHatch);
    WriteInt(out, s.uncertaintyHatch);

    out.WriteByte(kExt1);
    WriteInt(out, s.firstInt);
    WriteInt(out, s.printFontRatio);
    WriteInt(out, s.marginTop);
    WriteInt(out, s.marginBottom);
    WriteInt(out, s.marginLeft);
    WriteInt(out, s.marginRight);
    // All header and footer texts are written first, then all their fonts; the two are not
    // interleaved.
    for (const std::string& t : s.headerFooterText) WriteText(out, t);
    for (const LogFont& f : s.headerFooterFont) out.WriteFont(f);
    // Only the properties from kPropTitle to kPropRevision, inclusive, are written here. The rest
    // wait for the kExt4 block.
    for (int i = kPropTitle; i <= kPropRevision; ++i) WriteText(out, s.properties[i]);

    out.WriteByte(kExt2);
    for (Colour c : s.headerFooterColour) WriteColour(out, c);

    out.WriteByte(kExt3);
    WriteInt(out, s.breakStyle);
    WriteInt(out, s.gridWidth);
    WriteInt(out, s.gridType);
    WriteColour(out, s.uncertaintyColour);
    WriteColour(out, s.invalidColour);

    out.WriteByte(kExt5);
    for (std::int32_t w : s.paramColumnWidths) WriteInt(out, w);

    out.WriteByte(kExt4);
    WriteInt(out, s.day);
    WriteInt(out, s.month);
    WriteInt(out, s.year);
    // These are the remaining properties, from kPropDocNumber up to, but not including,
    // kPropertyCount.
    for (int i = kPropDocNumber; i < kPropertyCount; ++i) WriteText(out, s.properties[i]);
    // The first kept integer carries the shown unit only when that unit differs from the value
    // unit and the slot is still 0. For example, a value unit of 0, a shown unit of 2 and a slot
    // of 0 write kShownUnitMark + 2. Otherwise the kept value is written unchanged.
    WriteInt(out, s.shownUnit != s.valueUnit && s.fileInts[0] == 0 ? kShownUnitMark + s.shownUnit : s.fileInts[0]);
    WriteInt(out, s.fileInts[1]);
    WriteInt(out, s.fileInts[2]);
}

// The clipboard options have no tag of their own. The kClipboard byte written by WriteDesign comes
// before them.
void WriteClipboardOptions(const ClipboardOptions& c, BinaryWriter& out) {
    WriteText(out, c.fromWaveform);
    WriteText(out, c.toWaveform);
    WriteInt(out, c.timeFrom);
    WriteInt(out, c.timeTo);
    WriteInt(out, c.whatAnnotation);
    WriteInt(out, c.whatCustomRuler);
    WriteInt(out, c.whatDelay);
    WriteInt(out, c.whatEnd);
    WriteInt(out, c.whatName);
    WriteInt(out, c.whatRef);
    WriteInt(out, c.whatRuler);
    WriteInt(out, c.whatSeparator);
    WriteInt(out, c.monochrome);
    WriteInt(out, c.sizeX);
    WriteInt(out, c.sizeY);
}

// Builds the producer line from a fixed prefix followed by the version and build. For example,
// "1.2" and "7" end the line with "1.2 (Build:7)".
std::string DesignProducerText(const std::string& version, const std::string& build) {
    return "Velmora V " + version + " (Build:" + build + ")";
}

void WriteDesign(BinaryWriter& out, const std::string& producer, const ListHeader* selectionNames,
                 bool writeClipboard, const ClipboardOptions& clipboard, const DiagramSettings& settings,
                 const DesignLists& lists, const PaintedGeometry* painted) {
    // A non-null name list means only a selection is written. In that case the parameter,
    // relationship, time break, sample event and flag event sections are written empty, with only
    // their open and close bytes. Rows, annotations and drawings are filtered by name.
    const bool selection = selectionNames != nullptr;
    out.WriteByte(kStart);
    out.WriteString(producer);
    WriteDiagramSettings(settings, out);
    if (writeClipboard) {
        out.WriteByte(kClipboard);
        WriteClipboardOptions(clipboard, out);
    }

    out.WriteByte(kParameters);
    if (!selection)
        for (DListNode* n = DFirst(lists.parameters); n; n = n->next)
            WriteDesignParameter(static_cast<const Parameter*>(n->item), out);
    out.WriteByte(kEnd);

    // Rows go straight to the output, however many edges they hold: the writer gathers the
    // small fields into large writes itself.
    out.WriteByte(kRows);
    // The total is 64-bit, so summing many 32-bit heights cannot overflow before it is compared.
    // Note that the total check runs before WriteHeight checks each row on its own.
    std::int64_t totalHeight = 0;
    const auto write = [&](const void* item) {
        totalHeight += RowHeight(item);
        if (totalHeight > kMaxDiagramHeight)
            Refuse("The rows are " + std::to_string(totalHeight) + " high together; a diagram is at most " +
                   std::to_string(kMaxDiagramHeight) + ".");
        WriteDesignWaveformItem(item, painted, out);
    };
    // Tells whether a row's name is in the selection list.
    const auto listed = [&](const void* item) { return NameInFilterList(GetObjectNamePtr(item), selectionNames); };
    // A shown bus goes with the bit rows standing above it, each with its own fields.
    std::vector<const void*> bitRows;
    for (const void* item : SItems<const void>(lists.waveforms)) {
        // Rulers and separators get no Waveform pointer here, so they never count as bit rows or
        // buses.
        const auto* w = IsWaveformKind(KindOf(item)) ? static_cast<const Waveform*>(item) : nullptr;
        if (!selection) {
            write(item);
        } else if (w && w->bitRow) {
            // A bit row is held back until the next row that is not a bit row decides whether it
            // is written.
            bitRows.push_back(item);
        } else {
            // For a listed bus that is not condensed, every held bit row is written whether it is
            // listed or not. For example, with bit rows b0 and b1 before a listed bus B, the
            // output is b0, b1, B. If B is condensed, only the listed ones among b0 and b1 are
            // written.
            const bool shownBus = w && w->kind == kKindBus && !w->condensed && listed(item);
            for (const void* row : bitRows)
                if (shownBus || listed(row)) write(row);
            bitRows.clear();
            if (listed(item)) write(item);
        }
    }
    // Bit rows with no row after them are written only if they are listed themselves.
    for (const void* row : bitRows)
        if (listed(row)) write(row);
    out.WriteByte(kEnd);

    out.WriteByte(kRelationships);
    // One name index is built for the whole list and reused for both ends of every relationship.
    ListNameIndex rows(RowNameOf);
    if (!selection)
        for (const Relationship* r : SItems<const Relationship>(lists.relationships)) {
            // A relationship left tied beyond its row's edges (a clock shortened since) would
            // make the file one its reader refuses.
            for (const auto& [row, edge] : {std::pair{r->startRow, r->startEdge}, std::pair{r->endRow, r->endEdge}})
                if (!EdgeIndexFitsRow(row, edge, lists.waveforms, rows))
                    Refuse("Relationship '" + std::string(r->name) + "' is tied to edge " + std::to_string(edge) +
                           " of '" + row + "', which that row does not have.");
            WriteDesignRelationship(r, painted, out);
        }
    out.WriteByte(kEnd);

    out.WriteByte(kAnnotations);
    for (const Annotation* a : SItems<const Annotation>(lists.annotations)) {
        if (selection) {
            // In a selection, an annotation is matched by a name built from its id. snprintf
            // truncates that name to the 32-byte buffer.
            char name[32];
            std::snprintf(name, sizeof name, "@&-Annot%d", a->id);
            if (!NameInFilterList(name, selectionNames)) continue;
        }
        WriteDesignAnnotation(a, painted, out);
    }
    out.WriteByte(kEnd);

    out.WriteByte(kTimeBreaks);
    if (!selection)
        for (const TimeBreak* b : SItems<const TimeBreak>(lists.timeBreaks)) WriteDesignTimeBreak(b, out);
    out.WriteByte(kEnd);

    out.WriteByte(kSampleEvents);
    if (!selection)
        for (const SampleEvent* s : SItems<const SampleEvent>(lists.sampleEvents)) WriteDesignSampleEvent(s, out);
    out.WriteByte(kEnd);

    // Drawings are the only section left out entirely, tags included, when there is no list.
    if (lists.drawings) {
        out.WriteByte(kDrawings);
        for (const Drawing* d : SItems<const Drawing>(lists.drawings))
            if (!selection || NameInFilterList(d->name, selectionNames)) WriteDesignDrawing(d, out);
        out.WriteByte(kEnd);
    }

    // Flag events are the last section and end the file body.
    out.WriteByte(kFlagEvents);
    if (!selection)
        for (const FlagEvent* f : SItems<const FlagEvent>(lists.flagEvents)) WriteDesignFlagEvent(f, out);
    out.WriteByte(kEnd);
}
