#pragma once
// The diagram object records: plain heap records with their allocators and item deleters.
// The program and the TDML library build and read the same records, so field order and
// meaning here are shared by both. Records that stand in a mixed or kind-tested list start
// with a 32-bit kind code (ObjectKind); read it with KindOf.
//
// Strings: a name or short text is an inline, always zero-terminated array (copy into it only
// with CopyName/CopyInlineText, which cut long texts); a longer text is a heap copy owned by the
// record (CopyHeapText/SetHeapText), none (nullptr) meaning empty. An edge keeps its heap texts
// in a block of their own (EdgeTexts), set only through SetEdgeHeapText/TakeEdgeHeapText.
//
// Records are plain malloc blocks: make them only with the allocators below (a copy is an
// allocator's record assigned from the original, then its heap texts and lists copied anew) and
// free them only with the deleters. Edges are the exception to plain blocks: they carry a hidden
// word before the record and may live many to a block (edge_blocks.h).
//
// Fields marked "runtime" are not stored in the design file; layout and drawing recompute them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/model/list.h"
#include "platform/font_colour.h"

// ---- codes ----

enum ObjectKind : std::int32_t {
    kKindSignal = 0,
    kKindClock = 1,
    kKindBus = 2,
    kKindCustomRuler = 3,
    kKindAnnotation = 4,
    kKindRelationship = 5,
    kKindSeparator = 6,
    kKindSampleEvent = 7,
    kKindFlagEvent = 8,
    kKindTimeBreak = 9,
    kKindDrawing = 10,
};

enum EdgeState : std::int32_t {
    kStateHigh = 0,
    kStateLow = 1,
    kStateHighZ = 2,
    kStateValid = 3,
    kStateInvalid = 4,
    kStateBounce = 5,  // contact bounce
};

enum RelationshipKind : std::int32_t {
    kRelDelay = 0,
    kRelConstraint = 1,
    kRelGuarantee = 2,
    kRelMeasure = 3,
    kRelSetup = 4,
    kRelHold = 5,
};

enum LabelType : std::int32_t {
    kLabelDefault = -1,  // the waveform's (or ruler's) default
    kLabelBlank = 0,
    kLabelSkip = 1,
    kLabelTime = 2,
    kLabelValue = 3,
    kLabelSequential = 4,
    kLabelText = 5,
    kLabelIncrement = 6,
    kLabelUncertainty = 7,
    kLabelMeasure = 8,
    kLabelName = 9,
    kLabelComment = 10,
    kLabelMargin = 11,
};

enum TimeUnit : std::int32_t {
    kUnitPs = 0,
    kUnitNs = 1,
    kUnitUs = 2,
    kUnitMs = 3,
    kUnitS = 4,
};

// Femtoseconds in one display unit; a code outside 0..4 counts as ns so no caller divides by 0.
inline double TimeUnitFemtoseconds(std::int32_t unit) {
    switch (unit) {
        case kUnitPs: return 1e3;
        case kUnitNs: return 1e6;
        case kUnitUs: return 1e9;
        case kUnitMs: return 1e12;
        case kUnitS: return 1e15;
        default: return 1e6;
    }
}

// The unit's label as the diagram shows it ("ps" .. "s"); a code outside 0..4 counts as ns.
inline const char* TimeUnitLabel(std::int32_t unit) {
    static const char* const labels[] = {"ps", "ns", "us", "ms", "s"};
    return unit >= kUnitPs && unit <= kUnitS ? labels[unit] : "ns";
}

constexpr int kNameSize = 80;         // inline names and row references (79 characters + zero)
constexpr int kEventNumberSize = 10;  // grid start/end event numbers

// The label offset's vertical value at or above this means "default place".
constexpr double kLabelOffsetDefaultLimit = 999999.0;
constexpr double kLabelOffsetDefaultY = 1000000.0;
inline bool IsLabelAtDefaultPlace(double offsetY) { return offsetY >= kLabelOffsetDefaultLimit; }

constexpr double kUncertaintyUnset = -1.0;
constexpr std::int32_t kMaxClockRecords = 501;  // a clock's records as its settings make them, at most
constexpr std::int32_t kAnyEdge = -2;        // annotation edge index: attached to no edge in particular
constexpr std::int32_t kAutomaticLane = -1;  // fixed lane of relationships and sample events

// The kind code of any record that starts with one.
inline std::int32_t KindOf(const void* item) { return *static_cast<const std::int32_t*>(item); }
inline bool IsWaveformKind(std::int32_t kind) { return kind == kKindSignal || kind == kKindClock || kind == kKindBus; }

// ---- records ----

// Signal, clock or bus: one row of the waveform list.
struct Waveform {
    std::int32_t kind;          // kKindSignal, kKindClock or kKindBus
    std::int32_t deletionMark;  // runtime: set while a deletion collects derived clocks
    char name[kNameSize];
    std::int32_t locked;  // a clock is never locked after a load
    std::int32_t hidden;
    std::int32_t slopedEdges;
    std::int32_t activeLow;  // name drawn inverted
    std::int32_t bitRow;     // one bit of the expanded bus that follows it
    std::int32_t gridShown;
    std::int32_t dashed;      // default of the edges' dashed flags
    std::int32_t arrowHeads;  // bit 0 falling, bit 1 rising; -1 when a file does not carry it
    std::int32_t height;
    std::int32_t laneCount;     // runtime: relationship lanes given by the layout
    std::int32_t initialState;  // EdgeState before the first edge (clock: 0 = starts high)
    std::int32_t labelType;     // LabelType of the edge labels
    char* labelText;            // heap: the row's "Text/Value" label text
    double risingMin;           // default uncertainties (a clock's jitter), femtoseconds
    double risingMax;
    double fallingMin;
    double fallingMax;
    std::int32_t gridLineStyle;
    Colour gridColour;
    std::int32_t gridAllEdges;
    std::int32_t gridEdges;  // bit 0 falling, bit 4 rising
    std::int32_t gridToEndEvent;
    char gridStartWaveform[kNameSize];
    char gridEndWaveform[kNameSize];
    char gridStartEvent[kEventNumberSize];  // decimal texts
    char gridEndEvent[kEventNumberSize];
    std::int32_t gridLineWidth;  // 1..10
    double clockOffset;          // femtoseconds
    double clockPeriod;          // femtoseconds
    std::int32_t dutyCycle;      // percent
    char sourceClock[kNameSize];  // empty for a base clock
    double frequencyFactor;       // derived period = source period / factor
    std::int32_t condensed;       // bus drawn as one row; signals and clocks carry 1
    std::int32_t bitCount;
    std::int32_t msb;
    std::int32_t lsb;
    std::int32_t radix;     // 0 decimal, 1 hexadecimal, 2 binary, 3 ASCII
    std::int32_t bitIndex;  // of a bit row; -1 unset
    char initialValue[kNameSize];
    ListHeader* edges;           // Edge records in time order; none until the first edge
    std::int32_t connectionId;   // runtime, TDML export
    std::int32_t signalId;       // runtime, TDML export
    std::int32_t firstEdgeId;    // runtime, TDML export
    // Runtime: a value no other state of any row's edges ever had; taken anew (StampEdges, through
    // a commit) whenever the edge records may have changed, so that caches of edge times can tell.
    std::uint64_t edgeStamp;
};

struct CustomRuler {
    std::int32_t kind;  // kKindCustomRuler
    std::int32_t height;
    std::int32_t spanTop;     // graduation lines' depths, smaller first, as loaded (a view keeps its own)
    std::int32_t spanBottom;
    char alias[kNameSize];  // alternative lookup name (not stored)
    char name[kNameSize];
    double startTime;
    double endTime;
    std::int32_t steps;
    std::int32_t graduationWidth;
    std::int32_t barStyle;
    Colour barColour;
    char startWaveform[kNameSize];
    char endWaveform[kNameSize];
    std::int32_t verticalLineStyle;
    Colour verticalLineColour;
    std::int32_t labelPosition;
    std::int32_t labelType;
    LogFont font;
    Colour fontColour;
    char* labelText;
    std::int32_t showLabel;
    std::int32_t hidden;
    std::int32_t showVerticalLines;
    std::int32_t locked;
    ListHeader* graduations;  // RulerGraduation records
};

// A graduation is known by its number: its place in the ruler's list from 0.
struct RulerGraduation {
    std::int32_t shown;
    double time;
    std::int32_t location;
    std::int32_t labelType;  // -1: the ruler's default
    char* text;
};

struct SeparatorTextBlock {
    char* text;
    LogFont font;
    Colour colour;
};

struct WaveformSeparator {
    std::int32_t kind;  // kKindSeparator (51, older 50 or 6 in design files)
    std::int32_t height;
    std::int32_t style;
    std::int32_t hidden;
    std::int32_t extendToWorkArea;
    std::int32_t keptInt1;  // carried unchanged
    std::int32_t keptInt2;
    char name[kNameSize];
    std::int32_t connectionId;  // runtime, TDML export
    SeparatorTextBlock blocks[3];
};

// The heap texts of one edge, owned by it. Few edges have any, so they stand apart from the record:
// an edge carries one pointer to them, none while it has none.
struct EdgeTexts {
    char* shownLabel;  // runtime: the label as the document last worked it out (a view fits its own)
    char* text;        // the edge's value text
    char* valueExpr;   // none when empty
};
struct Edge;
// Sets one of the edge's texts as SetHeapText does (a copy, none for none or empty).
void SetEdgeHeapText(Edge* edge, char* EdgeTexts::*field, const char* text);
// Hands the edge an owned heap text (none clears), freeing the one it had.
void TakeEdgeHeapText(Edge* edge, char* EdgeTexts::*field, char* owned);
// Both make the edge's block of texts only for a text that is not none, and throw -3 when memory
// runs out (the owned text then freed, the edge's texts as they were).
// Frees the edge's texts and their block (the edge then has none).
void FreeEdgeTexts(Edge* edge);
// Gives edge copies of the texts of src; what edge pointed to before is not freed (it is the
// original's after a whole-record assignment). Out of memory throws -3, edge then having none.
void CopyEdgeTexts(Edge* edge, const Edge* src);

// One edge of a waveform together with the state that it starts. A large diagram holds millions
// of them, so the record is kept small: no padding holes, codes in bytes and yes/no flags in bits
// (a flag takes any non-zero value as 1). The design file keeps every field as a 32-bit value; its
// reader refuses codes that do not fit here (kMinEdgeCode..kMaxEdgeCode).
struct Edge {
    std::int32_t index;  // even 0, 2, 4 ... in list order (not stored)
    std::int8_t state;      // EdgeState
    std::int8_t labelType;  // LabelType; -1: the waveform's default
    bool locked : 1;
    bool gridMark : 1;
    bool dashed : 1;
    bool arrowHead : 1;
    bool gridPosition : 1;  // contact bounce: grid line at its end, else at its start
    std::int32_t peakCount;  // contact bounce: number of peaks
    std::int32_t exportId;   // runtime, TDML library
    EdgeTexts* texts;        // heap; none until one of the texts is set
    double duration;         // femtoseconds, length of the state this edge starts (bounce: bounce time)
    double minUncertainty;   // -1.0 unset (bounce: end jitter)
    double maxUncertainty;   // -1.0 unset (bounce: start jitter)

    // The texts; none when the edge has no such text.
    const char* ShownLabel() const { return texts ? texts->shownLabel : nullptr; }
    const char* Text() const { return texts ? texts->text : nullptr; }
    const char* ValueExpr() const { return texts ? texts->valueExpr : nullptr; }
};
static_assert(sizeof(Edge) == 48, "an edge record grew: every edge of a large diagram pays for it");
// The codes an edge can carry (state, label type).
constexpr std::int32_t kMinEdgeCode = -128;
constexpr std::int32_t kMaxEdgeCode = 127;
inline bool FitsEdgeCode(std::int32_t code) { return code >= kMinEdgeCode && code <= kMaxEdgeCode; }

struct Annotation {
    std::int32_t kind;  // kKindAnnotation
    std::int32_t id;    // 1.. unique within the list (not stored; given anew on load)
    void* editor;       // set while the text is edited in place; then not drawn (not stored)
    std::int32_t hidden;
    double x;  // top-left corner of the text: time, femtoseconds
    double y;  // and depth
    double boxWidth;   // text block as a time span: as loaded; a view keeps it as it paints it
    double boxHeight;  // as a depth span
    std::int32_t keptInt;         // carried unchanged by the property dialog
    std::int32_t clearedOnApply;  // cleared when the property dialog applies
    std::int32_t attachMode;      // 0 free, 1 locked, 2 snap
    std::int32_t snapTarget;      // 0 to edge, 1 to waveform
    char rowName[kNameSize];
    std::int32_t edgeIndex;  // transition; kAnyEdge = any
    std::int32_t drawn;      // not stored; 0 while the mouse moves it
    std::int32_t useDefaultFont;
    LogFont font;
    Colour colour;
    char* text;  // heap, lines separated by CR LF
    std::int32_t anchorMode;  // 0 follow the anchor row; 1..5 one-time placement request
    char anchorRow[kNameSize];      // runtime
    std::int32_t anchorDistance;    // runtime
};

struct Relationship {
    std::int32_t kind;     // kKindRelationship
    std::int32_t relKind;  // RelationshipKind
    // What a screen paint reads of thousands of relationships stands together at the front.
    std::int32_t hidden;
    std::int32_t lineStyle;
    double labelOffsetY;
    // Stored as the arrow was last painted: a view keeps where it paints the arrow and the file
    // takes it from there; these are what was loaded (or made).
    double leftTime;       // earlier end time
    double laneDepth;      // depth of the arrow's lane
    double span;           // later minus earlier end time (negative when reversed)
    // The label's place and extent are the view's (worked out by its paint).
    char name[kNameSize];         // unique identifier
    char displayName[kNameSize];  // shown and edited; empty reads as the identifier
    char* comment;                // heap; label template of the Comment label type
    char startRow[kNameSize];
    std::int32_t startEdge;   // transition number
    std::int32_t startPoint;  // 0 earliest, 1 latest
    std::int32_t endPoint;
    char endRow[kNameSize];
    std::int32_t fixedLane;  // kAutomaticLane
    char hostRow[kNameSize];
    std::int32_t endEdge;
    std::int32_t visited;  // runtime
    std::int32_t arrowHeadStyle;
    std::int32_t keptInt;  // carried unchanged
    std::int32_t subscriptEffects;
    std::int32_t newFlag;  // 1 from the allocator, cleared when the property dialog applies
    std::int32_t labelPosition;
    std::int32_t labelType;
    char* labelText;  // heap, formatted label; stored
    char* valueExpr;  // heap, parameter name or expression; none when empty
    LogFont font;
    Colour colour;
    std::int32_t keptInts[3];
    double labelOffsetX;
};

struct SampleEvent {
    std::int32_t kind;  // kKindSampleEvent
    std::int32_t hidden;
    char name[kNameSize];
    char displayName[kNameSize];  // empty = the name
    char triggerRow[kNameSize];
    std::int32_t edge;
    char secondRow[kNameSize];
    // The label's place and extent are the view's (worked out by its paint).
    std::int32_t fixedLane;  // kAutomaticLane
    char hostRow[kNameSize];
    double startOffset;  // femtoseconds
    double time;         // femtoseconds; the lane it is drawn in is the view's
    double boxMin;       // femtoseconds
    double boxMax;
    std::int32_t transitionsChoice;
    std::int32_t arrowHeadStyle;
    std::int32_t boxShape;
    std::int32_t labelType;
    LogFont font;
    Colour colour;
    char* labelText;  // heap, stored
    char* comment;    // heap
    double labelOffsetX;
    double labelOffsetY;
};

struct FlagEvent {
    std::int32_t kind;         // kKindFlagEvent
    std::int32_t oldFlagType;  // older files: 0 Wait, 1 Pause, 2 Idle, 3 Stop, 4 Interrupt
    std::int32_t storedTop;    // depth of the flag's top; 0 = automatic
    std::int32_t hidden;
    char flagType[kNameSize];
    char name[kNameSize];
    char displayName[kNameSize];  // empty = the name
    char triggerRow[kNameSize];
    char hostRow[kNameSize];
    double startOffset;  // femtoseconds
    double time;         // femtoseconds; the flag's top and its label's place are the view's
    std::int32_t typeChoice;
    std::int32_t tackHeadStyle;
    std::int32_t labelType;
    LogFont font;
    Colour colour;
    char* labelText;  // heap, stored
    char* comment;    // heap
    double labelOffsetX;
    double labelOffsetY;
};

struct TimeBreak {
    std::int32_t kind;  // kKindTimeBreak
    double time;        // femtoseconds
    std::int32_t style;  // 0 Curved, 1 Wave, 2 Dotted
};

enum DrawingKind : std::int32_t {
    kDrawLine = 0,  // also any value not listed
    kDrawArrow = 1,
    kDrawBrace = 2,
    kDrawBox = 3,
};

struct Drawing {
    std::int32_t kind;         // kKindDrawing
    std::int32_t drawingKind;  // DrawingKind
    char name[kNameSize];      // "@&-Draw%d"
    double x1;
    double y1;
    double x2;
    double y2;
    std::int32_t lineWidth;
    std::int32_t lineStyle;
    Colour lineColour;
    std::int32_t filled;
    std::int32_t hidden;
    std::int32_t startArrow;
    std::int32_t endArrow;
    std::int32_t braceSide;  // 1 up or left, 0 down or right
    double labelOffsetX;
    double labelOffsetY;
    LogFont font;
    Colour colour;
    char* labelText;  // heap; its place and extent are the view's (worked out by its paint)
};

// An item of the doubly linked parameter list.
struct Parameter {
    char* name;  // "f" or "f(a, b)"
    char* expression;
    char* description;
    char* unit;
    std::int32_t tempArgValue;  // runtime
    std::int32_t valueValid;
    std::int32_t isCouple;
    std::int32_t violated;
    std::int32_t keptInt;
    std::int32_t recomputeMark;  // runtime
    double minimum;  // or the value
    double maximum;
    std::int32_t ccId;  // runtime, TDML export: 0 = none yet
    char* ccComment;    // runtime heap text of the TDML export
};

// Lines of text (warnings and errors) of an import or export; items are heap strings.
using MessageList = ListHeader;

// The ruler and separator must fit wherever a waveform-list item is expected.
static_assert(sizeof(CustomRuler) <= sizeof(Waveform));
static_assert(sizeof(WaveformSeparator) <= sizeof(Waveform));

// ---- allocators: every field initialised; out of memory throws the integer -3 ----

Waveform* NewWaveform();
// A fresh edge stamp, never handed out before; a commit's Modify gives the row one.
std::uint64_t NextEdgeStamp();
// The last stamp handed out: rows with a newer stamp changed their edges since it was read.
std::uint64_t LastEdgeStamp();
// Gives the record (if any) a fresh edge stamp and notes which record took it
// (RecordsStampedSince). The edge records of a row are written only under a commit
// (document/commit.h), which holds an EdgeWriteScope: in debug builds a stamp with none open
// asserts.
void StampEdges(Waveform* w);
// The same without asking for a commit, for a record being built (new, a copy, read from a
// file, its records numbered as it is put together), which no edit has to answer for.
void StampBuiltRecord(Waveform* w);
// Held by a commit while it may write edge records, on the thread that writes them.
class EdgeWriteScope {
public:
    EdgeWriteScope();
    ~EdgeWriteScope();
    EdgeWriteScope(const EdgeWriteScope&) = delete;
    EdgeWriteScope& operator=(const EdgeWriteScope&) = delete;
};
// Whether an EdgeWriteScope is open on this thread.
bool EdgeWritesOpen();
// Adds to records every record given a stamp newer than stamp by StampEdges, newest first (one
// may come more than once). Some may have been freed since: compare them, never read through
// them. False when more stamps were given since than are remembered.
bool RecordsStampedSince(std::uint64_t stamp, std::vector<const Waveform*>& records);
CustomRuler* NewCustomRuler();
RulerGraduation* NewRulerGraduation();
WaveformSeparator* NewWaveformSeparator();
Edge* NewEdge(const char* valueExpr, std::int32_t labelType, std::int32_t state, double duration);
Annotation* NewAnnotation(const ListHeader* annotations, const LogFont& font);
Relationship* NewRelationship();
SampleEvent* NewSampleEvent();
FlagEvent* NewFlagEvent();
TimeBreak* NewTimeBreak();
Drawing* NewDrawing();
Parameter* NewParameter();

// ---- item deleters: free the owned strings and lists, then the record; always 0 ----

std::int32_t FreeWaveformItem(void* item);  // any waveform-list item, by kind
std::int32_t FreeCustomRuler(void* item);
std::int32_t FreeRulerGraduation(void* item);
std::int32_t FreeWaveformSeparator(void* item);
std::int32_t FreeEdge(void* item);
std::int32_t FreeAnnotation(void* item);
std::int32_t FreeRelationship(void* item);
std::int32_t FreeSampleEvent(void* item);
std::int32_t FreeFlagEvent(void* item);
std::int32_t FreeDrawing(void* item);
std::int32_t FreeTimeBreak(void* item);  // also for other records without owned strings
std::int32_t FreeParameter(void* item);
std::int32_t FreeHeapTextItem(void* item);  // items that are heap strings (message and name lists)

// ---- other operations ----

// The smallest id from 1 up that no annotation of the list carries (past 499 when all are taken,
// so ids never repeat).
std::int32_t NextFreeAnnotationId(const ListHeader* annotations);
SListNode* FindAnnotationNodeById(const ListHeader* annotations, std::int32_t id);

// Replaces the edge's value expression with a heap copy of text; empty or none leaves none.
void SetEdgeExpressionText(Edge* edge, const char* text);

// Appends one line (continuation lines get ten leading blanks; CR becomes a blank).
void AppendMessageLine(MessageList* list, const char* text, int firstLine);
// Appends a text of one or more lines, creating the list when the slot is empty.
void AddMessageText(MessageList** slot, const char* text);

// ---- string helpers for the records ----

// A heap copy of text (none for none); out of memory throws -3. Free with FreeHeapText.
char* CopyHeapText(const char* text);
// A heap copy, or none when text is none or empty.
char* CopyHeapTextOrNone(const char* text);
void FreeHeapText(char* text);
// Frees *slot and stores a heap copy of text (none when text is none or empty).
void SetHeapText(char** slot, const char* text);

// Copies text (none = empty) into dst of the given capacity, cut to capacity - 1 bytes.
void CopyInlineText(char* dst, std::size_t capacity, const char* text);
template <std::size_t N>
void CopyName(char (&dst)[N], const char* text) { CopyInlineText(dst, N, text); }
