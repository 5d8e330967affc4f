#pragma once
// The members of the Contact Bounce, Clock Cycles and Drawing Properties dialogs, as their
// drivers fill and read them.
#include <string>

#include "platform/font_colour.h"

class CTimingDoc;
struct Drawing;
struct Edge;
struct Waveform;

constexpr int kContactBouncePropTemplate = 432;
constexpr int kClockCyclesPropTemplate = 435;
constexpr int kDrawingPropTemplate = 501;

struct ContactBouncePropFields {
    std::string m_endJitter;    // whole display units
    std::string m_startJitter;  // whole display units
    std::string m_peaks;
    std::string m_bounceTime;  // whole display units
    // As filled: left so, the stored times are kept exactly.
    std::string m_shownBounceTime, m_shownEndJitter, m_shownStartJitter, m_shownPeaks;
    int m_carriedMark = 0;     // edge fields carried back unchanged
    int m_carriedValue = -1;
    Waveform* m_waveform = nullptr;
    const Edge* m_nextEdge = nullptr;  // the state after the bounce, or none
    double m_unitFactor = 1.0;         // femtoseconds per display unit
    // An edited bounce's length, in femtoseconds (0 for a new one): it grows into the state
    // after it, and one left as shown is kept as it is stored.
    double m_ownLength = 0.0;
    bool Unchanged() const {
        return m_bounceTime == m_shownBounceTime && m_endJitter == m_shownEndJitter &&
               m_startJitter == m_shownStartJitter && m_peaks == m_shownPeaks;
    }
};

struct ClockCyclesPropFields {
    std::string m_duty;           // percent
    std::string m_fallingJitter;  // whole display units
    std::string m_risingJitter;
    std::string m_frequency;  // kHz, MHz or GHz by m_unitIndex
    std::string m_period;     // us, ns or ps by m_unitIndex
    std::string m_periods;
    int m_unitIndex = -1;  // 0 kHz/us, 1 MHz/ns, 2 GHz/ps, -1 none (a ms or s display unit)
    int m_updating = 0;
    double m_displayUnitFactor = 1e6;  // femtoseconds per display unit (jitters are in it)
};

struct DrawingPropFields {
    Colour m_fontColour = 0;
    int m_style = 0;  // 0-5
    Colour m_colour = 0;
    int m_endArrow = 0;
    int m_startArrow = 0;
    std::string m_label;
    std::string m_widthText;
    int m_braceSide = -1;  // 0 up or left, 1 down or right
    int m_hidden = 0;
    int m_filled = 0;
    int m_drawingKind = 1;  // 1 line, 2 brace, 3 box
    std::string m_caption;
    LogFont m_font{};
    int m_horizontal = 0;  // both points at one depth: the brace opens left or right
    Drawing* m_drawing = nullptr;  // the drawing edited; none for a new one
};
