#pragma once
// The members of the small dialogs that the document's own commands run (View/Range View,
// Options/Autobackup). The dialogs library's classes for these templates derive from them.
#include <string>

constexpr int kRangeViewTemplate = 159;
constexpr int kAutoBackupTemplate = 428;

// Start and end time, in whole display units, as typed.
struct RangeViewFields {
    std::string m_endTime;
    std::string m_startTime;
};

// Backup interval in minutes and the number of revisions kept, as typed.
struct AutoBackupFields {
    std::string m_minutes;
    std::string m_revisions;
};

class CTimingDoc;
struct TimeBreak;

constexpr int kNameReplaceTemplate = 169;
constexpr int kEndEventValueTemplate = 139;
constexpr int kTimeBreakTemplate = 172;
constexpr int kMeasureRefTemplate = 134;
constexpr int kSnapToClockTemplate = 424;
constexpr int kDiagramPropTemplate = 453;

// Edit/Search && Replace Waveform Name. m_document: the diagram whose names are searched.
struct NameReplaceFields {
    CTimingDoc* m_document = nullptr;
    std::string m_replaceWith;
    std::string m_search;
    int m_caseSensitive = 0;
    int m_includeLocked = 0;
};

// The end of the diagram, in whole display units, and the unit's label.
struct EndEventValueFields {
    std::string m_time;
    std::string m_unitText;
};

// A time break: its time (display units), style (0 curved, 1 wave, 2 dotted) and the break
// edited (none for a new one). OK below 1.0 on an existing break deletes it and answers Cancel.
struct TimeBreakFields {
    CTimingDoc* m_document = nullptr;
    std::string m_time;
    std::string m_unitText;
    int m_style = -1;
    TimeBreak* m_timeBreak = nullptr;
};

// Measure from Reference: the reference time (whole display units) and how it snaps (0 absolute,
// 1 earliest edge, 2 latest edge).
struct MeasureRefFields {
    std::string m_unitText;
    std::string m_time;
    int m_snapMode = -1;
};

// Snap to Clock: the clock (its name in and out; the list of the diagram's shown clocks) and the
// edges snapped to (0 falling, 1 rising, 2 both).
struct SnapToClockFields {
    CTimingDoc* m_document = nullptr;
    int m_clockIndex = -1;
    int m_edgeKind = -1;
    std::string m_clockName;
};

// File/Diagram Properties: the diagram's descriptive texts and its date.
struct DiagramPropFields {
    std::string m_author, m_company, m_revision, m_subject, m_title, m_version, m_documentNumber;
    std::string m_year;
    int m_dayIndex = -1;    // day of the month - 1
    int m_monthIndex = -1;  // 0 January
};
