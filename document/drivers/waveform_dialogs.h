#pragma once
// The members of the property dialogs of waveform rows, edges and states, as the drivers fill
// and read them. The dialogs library's classes for these templates derive from them; each holds
// the document it was opened for, so that its checks and its Apply act on that diagram.
#include <functional>
#include <string>

#include "document/drivers/label_type_choices.h"
#include "platform/font_colour.h"

class CTimingDoc;
class DiagramContent;
struct SListNode;
struct Waveform;

constexpr int kClockPropTemplate = 135;
constexpr int kSignalPropTemplate = 136;
constexpr int kBusPropTemplate = 137;
constexpr int kEdgePropTemplate = 235;
constexpr int kStatePropTemplate = 236;
constexpr int kDerivedClockTemplate = 429;
constexpr int kGridPropTemplate = 349;

// An edge state to the position of the five state radios (contact bounce shows as invalid) and
// back.
int StateChoiceIndex(int state);
int StateFromChoiceIndex(int position);

// The time unit of the Clock dialog's radio pairs (0 KHz/us, 1 MHz/ns, 2 GHz/ps): its
// femtoseconds and its label.
double PairUnitFemtoseconds(int unitIndex);
const char* PairUnitLabel(int unitIndex);

// The Frequency and Period fields of the clock dialogs, linked as 1000 over each other (KHz with
// us, MHz with ns, GHz with ps), the period read as its text times unit femtoseconds, as the
// appliers read it. Each text has the fewest decimals that give the same period, so that a
// frequency typed reads back as typed: the period's for a frequency, the frequency's for a
// period; "0" for no positive number.
std::string PeriodOfFrequencyText(const std::string& frequency, double unit);
std::string FrequencyOfPeriodText(const std::string& period, double unit);

// A waveform's edge grid as the Clock, Signal and Edge dialogs keep it.
struct GridBlock {
    std::string from = "First";  // first row: "First" or a name (79 characters)
    std::string to = "Last";     // last row: "Last" or a name
    int style = 1;               // 0 none, 1-5 the dash styles
    int edges = 17;              // 1 falling, 16 rising
    int width = 1;               // 1..10
    int allEdges = 1;
    int endEvent = 0;
    Colour colour = 0;
    std::string start = "1";  // edge numbers (9 characters)
    std::string end = "1";
};
GridBlock GridBlockOf(const Waveform& w);
void WriteGridBlock(const GridBlock& g, Waveform& w);

// What the three row dialogs share.
struct RowPropFields {
    DiagramContent* m_document = nullptr;
    Waveform* m_waveform = nullptr;  // the row edited; none for a new one
    std::string m_name;
    std::string m_heightText;  // in the system unit
    std::string m_shownHeight;  // as filled: left so, the stored height is kept exactly
    int m_hidden = 0;
    int m_sloped = 0;
    int m_activeLow = 0;
    int m_locked = 0;
    int m_labelIndex = -1;
    std::string m_labelText;
    LabelTypeChoices m_labelTypes;
    int m_dashedIndex = -1;
    int m_dashedInitialize = 0;
    GridBlock m_gridBlock;
};

// A signal's or bus's default uncertainties, as typed (display unit), and as the filler showed
// them: a text left as shown keeps the stored value exactly.
struct UncertaintyFields {
    std::string m_fallingEarliest, m_fallingLatest, m_risingEarliest, m_risingLatest;
    std::string m_shownUncertainty[4];  // falling earliest, falling latest, rising earliest, rising latest
    int m_resetEdgeUncertainty = 0;
};

struct ClockPropFields : RowPropFields {
    std::string m_duty;
    std::string m_fallingJitter;
    std::string m_risingJitter;
    std::string m_frequency;
    std::string m_offset;  // display units
    std::string m_period;  // in the time unit of the radio pair
    int m_unitIndex = -1;  // 0 KHz/us, 1 MHz/ns, 2 GHz/ps
    int m_grid = 0;
    int m_inverted = 0;
    int m_arrowFalling = 0;
    int m_arrowRising = 0;
    int m_arrowInitialize = 0;
    std::string m_sourceClock;
    double m_factor = 1.0;
    // The texts as filled: a text the user left alone keeps the stored value.
    std::string m_shownOffset, m_shownRisingJitter, m_shownFallingJitter;
    // Set by the driver of an existing clock: why the clock as the fields now stand could not be
    // applied (the delays on it could not follow), empty when it can. The dialog's checks ask it
    // so that a refusal leaves the dialog open with what was typed.
    std::function<std::string()> m_timingRefusal;
};

struct SignalPropFields : RowPropFields, UncertaintyFields {
    int m_initialState = -1;
    int m_grid = 0;
    int m_arrowFalling = 0;
    int m_arrowRising = 0;
    int m_arrowInitialize = 0;
};

struct BusPropFields : RowPropFields, UncertaintyFields {
    int m_expanded = -1;
    std::string m_initialValue;
    std::string m_lsbText;
    std::string m_msbText;
    std::string m_bitCountText;
    int m_initialState = -1;  // 0 Z, 1 valid, 2 invalid
    int m_radix = -1;
};

struct EdgePropFields {
    CTimingDoc* m_document = nullptr;
    int m_locked = 0;
    int m_labelIndex = -1;
    std::string m_earliestText;  // display unit, or "Default"
    std::string m_latestText;
    std::string m_timeText;  // whole display units, or the time as shown
    std::string m_shownTime;  // the edge's time as shown: left so, the edge stays where it is
    std::string m_labelText;
    int m_showGrid = 0;
    int m_arrowHead = 0;
    int m_edgeIndex = 0;
    Waveform* m_waveform = nullptr;
    SListNode* m_edgeNode = nullptr;
    LabelTypeChoices m_labelTypes;
    // The row's grid (it belongs to the row, not to the edge) as Show Grid and Grid ... leave it:
    // applied to the row with the edge, in the same step.
    int m_rowGridShown = 0;
    GridBlock m_rowGrid;
    double m_initialUncertaintySum = 0.0;
    int m_initialTime = 0;
    // The bounds as filled: a text left as shown keeps the stored bound exactly.
    std::string m_shownEarliest, m_shownLatest;
    // The bounds are not the edge's own (a bit row's bus or a delay's range gives them, and the
    // dialog shows them greyed): whatever the fields hold, the stored ones stay.
    bool m_bandGiven = false;
    bool EarliestKept() const { return m_bandGiven || m_earliestText == m_shownEarliest; }
    bool LatestKept() const { return m_bandGiven || m_latestText == m_shownLatest; }
    // The time text is still as it was shown (the edge's own time, whole or not).
    bool TimeKept() const { return m_timeText == m_shownTime; }
    // The time asked for, in whole display units: the edge's own (rounded) when left as shown.
    int TypedTime() const;
};

struct StatePropFields {
    CTimingDoc* m_document = nullptr;
    int m_labelIndex = -1;
    int m_stateIndex = -1;
    std::string m_labelText;
    int m_dashed = 0;
    int m_edgeIndex = 0;
    Waveform* m_waveform = nullptr;
    SListNode* m_edgeNode = nullptr;
    LabelTypeChoices m_labelTypes;
};
