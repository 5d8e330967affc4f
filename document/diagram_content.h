#pragma once
// DiagramContent: what one timing diagram holds — its object lists, its own settings block, its
// clipboard picture options and the number format its values are shown with — and the lookups
// that read nothing but these. Code that only reads or fills the diagram (dialogs, drivers' helpers,
// the view's sources) takes this rather than the whole document.
//
// The document derives from it and owns the lists: it makes the row list and frees every list.
#include <cstdint>

#include "document/diagram_settings.h"
#include "platform/number_format.h"
#include "settings/clipboard_options.h"

class CTimingDoc;
struct ListHeader;
struct SListNode;
struct Waveform;
struct TimeBreak;

class DiagramContent {
public:
    DiagramContent(const DiagramContent&) = delete;
    DiagramContent& operator=(const DiagramContent&) = delete;

    DiagramSettings m_diagramSettings;
    ClipboardOptions m_clipboardOptions;
    NumberFormat m_numberFormat;  // how its values are shown: the settings' "Number of Decimals"
    ListHeader* m_annotations = nullptr;    // Annotation; none until the first one
    ListHeader* m_relationships = nullptr;  // Relationship; none until the first one
    ListHeader* m_waveforms = nullptr;      // Waveform, CustomRuler, WaveformSeparator in display order; never none
    ListHeader* m_sampleEvents = nullptr;
    ListHeader* m_flagEvents = nullptr;
    ListHeader* m_drawings = nullptr;
    ListHeader* m_timeBreaks = nullptr;     // TimeBreak
    ListHeader* m_parameters = nullptr;     // doubly linked Parameter records; none until the first

    double ValueUnitFactor() const;  // femtoseconds of the value unit (DiagramSettings)
    double ShownUnitFactor() const;  // femtoseconds of the shown unit

    // The item of that name: separators and rulers by their own names, waveforms by theirs.
    SListNode* FindWaveformNode(const char* name, const ListHeader* list = nullptr) const;
    SListNode* FindClockDerivedFrom(const char* clockName) const;
    SListNode* FindFlagOnRow(const char* rowName) const;
    SListNode* FindSampleEventOnRow(const char* rowName) const;
    void CountWaveformKinds(std::int32_t* clocks, std::int32_t* signals, std::int32_t* buses) const;
    SListNode* FindClockGridByWaveform(const char* name) const;
    SListNode* FindRulerByWaveform(const char* name) const;
    SListNode* FindTimeBreakNodeAt(double time, const ListHeader* list = nullptr) const;
    TimeBreak* FindTimeBreakAt(double time) const;

    // The transition's time widened by its uncertainty: the latest when late, else the earliest.
    double GetEdgeTimeBound(const Waveform* w, std::int32_t transition, int late) const;
    // kind 0 falling, 1 rising, 2 any; the n-th such edge after (n > 0) or before (n < 0) time.
    double FindEdgeTimeFrom(const Waveform* w, double time, std::int32_t kind, std::int32_t n) const;
    double FindNearestEdgeTime(double time, std::int32_t n) const;

protected:
    // Only the document makes and ends one; its destructor frees the lists.
    DiagramContent() = default;
    ~DiagramContent() = default;
};

// The contents of doc, for a caller that holds the document only to read or fill the diagram.
DiagramContent& ContentOf(CTimingDoc& doc);
const DiagramContent& ContentOf(const CTimingDoc& doc);
