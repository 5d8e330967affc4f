/*
 * Plain int constants known at compile time, so they can serve as case labels in a command switch;
 * kAll gathers the whole set for code that must treat each tool command alike.
 */
#pragma once
// The command ids of the view's Add, Insert and State menus and of the tool palette's tools.
#include <array>

namespace view::tool_cmd {
// The ids are not contiguous (for example, nothing lies between 32802 and 32809), so no range test
// can stand in for a membership check against kAll.
constexpr int kAddClock = 32801;
constexpr int kAddSignal = 32802;
constexpr int kStateHigh = 32809;
constexpr int kStateLow = 32810;
constexpr int kStateHighZ = 32811;
constexpr int kStateValid = 32812;
constexpr int kStateInvalid = 32813;
constexpr int kAddBus = 32818;
constexpr int kInsertDelay = 32820;
constexpr int kInsertTimeBreak = 32824;
constexpr int kInsertAnnotation = 32825;
constexpr int kAddCustomRuler = 32826;
constexpr int kInsertFlagEvent = 32844;
constexpr int kInsertPulse = 32846;
constexpr int kInsertRelationship = 32847;
constexpr int kInsertSampleEvent = 32861;
constexpr int kAddWaveformSeparator = 32867;
constexpr int kInsertContactBounce = 32868;
constexpr int kInsertClockCycles = 32869;
constexpr int kInsertMeasure = 32878;
constexpr int kDrawLine = 32885;
constexpr int kDrawBrace = 32886;
constexpr int kDrawBox = 32887;

// The element type and count are deduced, giving std::array<int, 23>; an id added above reaches
// kAll only if it is also listed here.
inline constexpr std::array kAll = {kAddClock,          kAddSignal,          kStateHigh,         kStateLow,
                             kStateHighZ,        kStateValid,         kStateInvalid,      kAddBus,
                             kInsertDelay,       kInsertTimeBreak,    kInsertAnnotation,  kAddCustomRuler,
                             kInsertFlagEvent,   kInsertPulse,        kInsertRelationship, kInsertSampleEvent,
                             kAddWaveformSeparator, kInsertContactBounce, kInsertClockCycles, kInsertMeasure,
                             kDrawLine,          kDrawBrace,          kDrawBox};
}  // namespace view::tool_cmd
