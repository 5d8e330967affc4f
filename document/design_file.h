#pragma once
// The binary design file ("vld"): one-byte tags, each followed by a fixed sequence of fields, lists
// closed by 0xFE. Also the layout of backups, of the temporary file of cut and paste, and of the
// parameter record of the parameters file. Field orders below are the file's, not the records'.
//
// Readers throw the integer -1 when the data ends early, -2 on a tag that is not the expected one
// (or a value the file cannot hold), -3 when out of memory.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "document/bus_values.h"
#include "document/diagram_settings.h"
#include "document/model/list.h"
#include "document/model/records.h"
#include "document/model/text_limits.h"
#include "platform/binary_stream.h"
#include "settings/clipboard_options.h"

class ListNameIndex;

class EdgeBlocks;
class PaintedGeometry;

constexpr int kDesignShortRead = -1;
constexpr int kDesignBadTag = -2;
constexpr int kDesignNoMemory = -3;
// What the user is told of any file read that ran out of memory (kDesignNoMemory or a
// std::bad_alloc); the read then changed nothing.
constexpr const char* kNoMoreMemoryText = "No More Memory";

namespace design_tag {
constexpr std::uint8_t kStart = 0x01;
constexpr std::uint8_t kSampleEvents = 0x04;
constexpr std::uint8_t kRows = 0x05;
constexpr std::uint8_t kRelationships = 0x06;
constexpr std::uint8_t kAnnotations = 0x07;
constexpr std::uint8_t kTimeBreaks = 0x08;
constexpr std::uint8_t kSubList = 0x09;
constexpr std::uint8_t kFlagEvents = 0x0A;
constexpr std::uint8_t kParameters = 0x0B;
constexpr std::uint8_t kDrawings = 0x0C;
constexpr std::uint8_t kSettingsHead = 0x0F;
constexpr std::uint8_t kEdge = 0x10;
constexpr std::uint8_t kGraduation = 0x11;
constexpr std::uint8_t kRow = 0x12;
constexpr std::uint8_t kAnnotationV1 = 0x13;
constexpr std::uint8_t kTimeBreak = 0x14;
constexpr std::uint8_t kRelationshipV1 = 0x15;
constexpr std::uint8_t kSampleEventV1 = 0x16;
constexpr std::uint8_t kFlagEventV1 = 0x17;
constexpr std::uint8_t kParameter = 0x18;
constexpr std::uint8_t kAnnotation = 0x19;
constexpr std::uint8_t kRelationshipV2 = 0x1A;
constexpr std::uint8_t kSampleEventV2 = 0x1B;
constexpr std::uint8_t kSampleEventV3 = 0x1C;
constexpr std::uint8_t kFlagEventV2 = 0x1D;
constexpr std::uint8_t kRelationshipV3 = 0x1E;
constexpr std::uint8_t kFlagEvent = 0x1F;
constexpr std::uint8_t kSampleEvent = 0x21;
constexpr std::uint8_t kRelationship = 0x22;
constexpr std::uint8_t kDrawing = 0x23;
constexpr std::uint8_t kClipboard = 0x71;
constexpr std::uint8_t kExt1 = 0xE1;
constexpr std::uint8_t kExt2 = 0xE2;
constexpr std::uint8_t kExt3 = 0xE3;
constexpr std::uint8_t kExt4 = 0xE4;
constexpr std::uint8_t kExt5 = 0xE5;
constexpr std::uint8_t kFlagType = 0xE6;
constexpr std::uint8_t kEnd = 0xFE;
}  // namespace design_tag

// Row kind codes of the file; a separator is 6 in memory but written as 51.
constexpr std::int32_t kFileSeparatorKind = 51;
constexpr std::int32_t kFileSeparatorKindV2 = 50;

// What the file can hold, for the reader and the writer alike: the reader refuses a value beyond
// these (only a damaged file holds one), and the writer refuses to write one with a message rather
// than leave a file its own reader would refuse. Times and positions must be finite numbers.
constexpr std::size_t kMaxHeapStringLength = kMaxFieldTextLength;  // longest text
constexpr std::int32_t kMaxRowHeight = 100000;                      // hundredths of a millimetre
constexpr std::int64_t kMaxDiagramHeight = 200000000;               // all rows together
// kMaxBusBits (bus_values.h) bounds bit counts and indices, either sign.

// Whether a relationship's edge index can name a transition of the row of that name: -1 leaves
// the initial state, 2k-1 opens record 2k, kEndOfEdges (-2) is the end of the records. A row
// that is not in the list accepts any index from -2 (nothing is looked up through it). The rows
// are found through rows, an index over the list (RowNameOf), so that a whole file's
// relationships cost one pass over the rows.
bool EdgeIndexFitsRow(const char* rowName, std::int32_t index, const ListHeader* waveforms, ListNameIndex& rows);

// Thrown by the writer for a value the file cannot hold; what() says which and why.
struct DesignValueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The object lists of one diagram as the design file carries them. A none list is written as an
// empty block; the reader creates a list on its first element (the waveform list is created at
// once). The parameter list is doubly linked, the others singly.
struct DesignLists {
    ListHeader* parameters = nullptr;
    ListHeader* waveforms = nullptr;
    ListHeader* relationships = nullptr;
    ListHeader* annotations = nullptr;
    ListHeader* timeBreaks = nullptr;
    ListHeader* sampleEvents = nullptr;
    ListHeader* drawings = nullptr;
    ListHeader* flagEvents = nullptr;
};

// Destroys every list with its deleters and sets them to none.
void FreeDesignLists(DesignLists& lists);

// ---- stream primitives of the format ----

// An inline text field of the given capacity: the characters and one zero. A longer text in a
// damaged or foreign file is cut to capacity - 1 characters (the rest is consumed).
void ReadStringBuf(BinaryReader& in, char* field, std::size_t capacity);
// A heap string: none for an empty text.
char* ReadStringDup(BinaryReader& in);
std::string ReadCString(BinaryReader& in);
void WriteStringOrEmpty(BinaryWriter& out, const char* text);

// ---- record readers: the tag has been read by the caller ----

void ReadDesignEdge(Edge* edge, BinaryReader& in);
void ReadDesignGraduation(RulerGraduation* grad, BinaryReader& in);
// Reads the kind code, the item of that kind with its sub-list and their tags, and returns the new
// item (a Waveform, CustomRuler or WaveformSeparator). A kind code it does not know is read as a
// signal (the file's layout for other kinds), with a trace line.
void* ReadDesignWaveformItem(BinaryReader& in);
// The same, its edges made in the given blocks (a reader of many rows shares them).
void* ReadDesignWaveformItem(BinaryReader& in, EdgeBlocks& edges);
void ReadDesignAnnotationV1(Annotation* a, BinaryReader& in);
void ReadDesignAnnotation(Annotation* a, BinaryReader& in);
void ReadDesignRelationshipV1(Relationship* r, BinaryReader& in);
void ReadDesignRelationshipV2(Relationship* r, BinaryReader& in);
void ReadDesignRelationshipV3(Relationship* r, BinaryReader& in);
void ReadDesignRelationship(Relationship* r, BinaryReader& in);
void ReadDesignTimeBreak(TimeBreak* b, BinaryReader& in);
void ReadDesignSampleEventV1(SampleEvent* s, BinaryReader& in);
void ReadDesignSampleEventV2(SampleEvent* s, BinaryReader& in);
void ReadDesignSampleEventV3(SampleEvent* s, BinaryReader& in);
void ReadDesignSampleEvent(SampleEvent* s, BinaryReader& in);
// An old flag (0x17): returns the byte that followed it when that was not 0xE6 (then the caller's
// next tag), otherwise reads the flag type and returns -1.
int ReadDesignFlagEventV1(FlagEvent* f, BinaryReader& in);
void ReadDesignFlagKindName(FlagEvent* f, BinaryReader& in);
void ReadDesignFlagEventV2(FlagEvent* f, BinaryReader& in);
void ReadDesignFlagEvent(FlagEvent* f, BinaryReader& in);
void ReadDesignDrawing(Drawing* d, BinaryReader& in);
void ReadDesignParameter(Parameter* p, BinaryReader& in);

// ---- record writers: each writes its own tag first ----

void WriteDesignEdge(const Edge* edge, BinaryWriter& out);
void WriteDesignGraduation(const RulerGraduation* grad, BinaryWriter& out);
// Arrows, annotation boxes and ruler spans are written where painted shows them, when it has them.
void WriteDesignWaveformItem(const void* item, const PaintedGeometry* painted, BinaryWriter& out);
void WriteDesignAnnotation(const Annotation* a, const PaintedGeometry* painted, BinaryWriter& out);
void WriteDesignRelationship(const Relationship* r, const PaintedGeometry* painted, BinaryWriter& out);
void WriteDesignTimeBreak(const TimeBreak* b, BinaryWriter& out);
void WriteDesignSampleEvent(const SampleEvent* s, BinaryWriter& out);
void WriteDesignFlagEvent(const FlagEvent* f, BinaryWriter& out);
void WriteDesignDrawing(const Drawing* d, BinaryWriter& out);
void WriteDesignParameter(const Parameter* p, BinaryWriter& out);

// ---- settings blocks ----

// The head's unit is the value unit, the one every build reads the values in. The shown unit,
// when it is another, travels in the first of the three integers of extension 0xE4, which
// earlier builds keep as they read it and use for nothing: marked, so that no other number there
// reads as a unit, and only where that integer holds 0 (whatever else it holds stays).
constexpr std::int32_t kShownUnitMark = 0x53550000;

void ReadDiagramSettingsHead(DiagramSettings& s, BinaryReader& in);  // reads the 0x0F tag itself
void ReadDiagramSettingsE1(DiagramSettings& s, BinaryReader& in);
void ReadDiagramSettingsE2(DiagramSettings& s, BinaryReader& in);
void ReadDiagramSettingsE3(DiagramSettings& s, BinaryReader& in);
void ReadDiagramSettingsE5(DiagramSettings& s, BinaryReader& in);
void ReadDiagramSettingsE4(DiagramSettings& s, BinaryReader& in);
void WriteDiagramSettings(const DiagramSettings& s, BinaryWriter& out);
void ReadClipboardOptions(ClipboardOptions& c, BinaryReader& in);  // after the 0x71 tag
void WriteClipboardOptions(const ClipboardOptions& c, BinaryWriter& out);

// 1 when the name list (items are heap names) holds the name, case ignored; else 0.
int NameInFilterList(const char* name, const ListHeader* names);

// The producer text of a file written by this program.
std::string DesignProducerText(const std::string& version, const std::string& build);

// Writes a whole design file. With a selection name list only the listed rows, annotations
// ("@&-Annot%d") and drawings are written and the other lists are empty blocks. Relationship
// arrows and annotation boxes are written where painted shows them, when it has them.
void WriteDesign(BinaryWriter& out, const std::string& producer, const ListHeader* selectionNames,
                 bool writeClipboard, const ClipboardOptions& clipboard, const DiagramSettings& settings,
                 const DesignLists& lists, const PaintedGeometry* painted = nullptr);

// What a read found besides the lists.
struct DesignReadResult {
    bool hadClipboardOptions = false;
};

// Reads a whole design file: the header, the settings (fields missing from older files keep the
// defaults of the rules of the format), the clipboard options when present, and every list,
// appended to `lists`. On a throw the objects read so far stay in `lists`.
DesignReadResult ReadDesign(BinaryReader& in, DiagramSettings& settings, ClipboardOptions& clipboard,
                            DesignLists& lists, const LogFont& annotationFont);
