#pragma once
// The members of the property dialogs of relationships, annotations, custom rulers and their
// graduations, waveform separators, sample events and flags, as the drivers fill and read them.
// The dialogs library's classes for these templates derive from them; each holds the document it
// was opened for, so that its checks, its Apply and its Delete act on that diagram.
#include <string>

#include "document/drivers/label_type_choices.h"
#include "platform/font_colour.h"

class CTimingDoc;
class DiagramContent;
struct Annotation;
struct CustomRuler;
struct FlagEvent;
struct Relationship;
struct SampleEvent;
struct Waveform;
struct WaveformSeparator;

constexpr int kDelayPropTemplate = 238;
constexpr int kAnnotationPropTemplate = 242;
constexpr int kCustomRulerPropTemplate = 348;
constexpr int kGraduationPropTemplate = 370;
constexpr int kSeparatorPropTemplate = 400;
constexpr int kSampleEventPropTemplate = 402;
constexpr int kFlagEventPropTemplate = 412;

// The dialog kind of the Delay Properties dialog: one value for the whole constraint family.
constexpr int kDelayDialogDelay = 0;
constexpr int kDelayDialogMeasure = 3;
constexpr int kDelayDialogConstraint = 10;

// The label types each of these dialogs offers.
LabelTypeChoices RelationshipLabelChoices(int dialogKind);
LabelTypeChoices CustomRulerLabelChoices();
LabelTypeChoices GraduationLabelChoices();
LabelTypeChoices EventLabelChoices();

struct DelayPropFields {
    CTimingDoc* m_document = nullptr;
    int m_style = 0;      // line style 0-5
    Colour m_colour = 0;
    int m_arrowHead = 0;  // 0-3
    std::string m_comment;
    int m_hidden = 0;
    int m_labelIndex = -1;
    std::string m_endEdgeText;
    std::string m_startEdgeText;
    int m_labelPosition = -1;  // 0 Middle, 1 Top, 2 Bottom
    std::string m_value;
    int m_subscript = 0;
    int m_fromBound = -1;  // 0 earliest, 1 latest
    int m_toBound = -1;
    int m_typeIndex = -1;  // 0 hold, 1 setup, 2 constraint; -1 still to be chosen
    std::string m_name;    // the shown name
    int m_defaultPosition = 0;
    LabelTypeChoices m_labelTypes;
    LogFont m_font{};
    int m_kind = kDelayDialogDelay;
    std::string m_caption;
    Waveform* m_startWaveform = nullptr;
    int m_startEdge = 0;  // transition numbers
    Waveform* m_endWaveform = nullptr;
    int m_endEdge = 0;
    Relationship* m_relationship = nullptr;  // none while inserting
    double m_measured = 0.0;  // distance of the two edges, in units of the value
};

struct AnnotationPropFields {
    CTimingDoc* m_document = nullptr;
    int m_useDefaultFont = 0;
    int m_target = -1;  // 0 to edge, 1 to waveform
    int m_mode = -1;    // 0 free, 1 locked, 2 snap
    std::string m_text;  // lines separated by CR LF
    int m_hidden = 0;
    int m_carriedFlag = 0;
    Annotation* m_annotation = nullptr;  // none for a new one
    LogFont m_font{};
    Colour m_color = 0;
};

struct CustomRulerPropFields {
    DiagramContent* m_document = nullptr;
    int m_gridStyle = 0;
    Colour m_gridColour = 0;
    Colour m_barColour = 0;
    std::string m_barEnd;  // whole display units
    int m_fromIndex = -1;
    std::string m_heightText;  // system unit
    std::string m_shownHeight;  // as filled: left so, the stored height is kept exactly
    // As filled: left so, the stored values are kept exactly and not judged again by the checks.
    std::string m_shownSteps, m_shownWidth, m_shownBarStart, m_shownBarEnd;
    int m_hidden = 0;
    int m_labelIndex = -1;
    int m_labelPosition = -1;  // 0 Boundary, 1 Center
    std::string m_steps;
    std::string m_labelText;
    int m_toIndex = -1;
    int m_barType = -1;  // 0 None, 1 Line, 2 Box
    std::string m_width;
    int m_locked = 0;
    std::string m_gridEnd;  // checked, not stored
    std::string m_gridStart = "0";
    int m_initialize = 0;
    std::string m_barStart = "0";
    CustomRuler* m_ruler = nullptr;  // none when adding
    std::string m_name;
    LogFont m_font{};
    Colour m_fontColour = 0;
    std::string m_startSignal;
    std::string m_endSignal;
    LabelTypeChoices m_labelTypes;
};

struct GraduationPropFields {
    DiagramContent* m_document = nullptr;
    int m_labelIndex = -1;
    int m_labelPosition = -1;  // 0 Boundary, 1 Center, 2 Default
    std::string m_labelText;
    std::string m_time;  // whole display units
    std::string m_shownTime;  // as filled: left so, the stored time is kept exactly
    int m_hidden = 0;
    CustomRuler* m_ruler = nullptr;
    int m_gradIndex = -1;
    LabelTypeChoices m_labelTypes;
};

struct SeparatorPropFields {
    CTimingDoc* m_document = nullptr;
    WaveformSeparator* m_separator = nullptr;
    std::string m_name;
    int m_style = 0;  // the style list's position: styles 1-5 shown as items "1"-"5"
    std::string m_heightText;
    std::string m_shownHeight;
    int m_extendToWorkarea = 0;
};

// What the sample-event and flag dialogs share.
struct EventPropFields {
    CTimingDoc* m_document = nullptr;
    Colour m_colour = 0;
    std::string m_comment;
    int m_hidden = 0;
    int m_labelIndex = -1;
    std::string m_name;
    std::string m_endText;  // a time (display units) when unclocked, else a number of transitions
    std::string m_startOffset;  // whole display units
    int m_triggerIndex = -1;
    int m_edgeKind = -1;  // 0 falling, 1 rising, 2 both
    int m_defaultPosition = 0;
    LogFont m_font{};
    Waveform* m_startWaveform = nullptr;
    Waveform* m_endWaveform = nullptr;
    std::string m_triggerName;
    std::string m_transitions;
    LabelTypeChoices m_labelTypes;
};

struct SampleEventPropFields : EventPropFields {
    int m_arrowHead = 0;  // 0-3
    std::string m_boxMin, m_boxMax;  // whole display units
    int m_boxShape = -1;  // 0 Oval, 1 Box
    SampleEvent* m_sampleEvent = nullptr;  // none for a new one
    int m_startEdge = 0;
    double m_endTime = 0.0;
    int m_fixedLane = -1;
    std::string m_hostRow;
    int m_startUnits = 0;
    int m_endUnits = 0;
    // As filled: texts left as shown keep the stored times exactly.
    std::string m_shownBoxMin, m_shownBoxMax, m_shownOffset;
    double m_filledEndTime = 0.0;
};

struct FlagEventPropFields : EventPropFields {
    int m_tackHead = 0;  // 0-7
    int m_flagTypeIndex = -1;
    FlagEvent* m_flagEvent = nullptr;  // none for a new one
    double m_time = 0.0;
    double m_baseTime = 0.0;
    std::string m_flagType;
    int m_typeCount = 0;
    std::string m_shownOffset;
};
