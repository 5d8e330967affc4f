#pragma once
// The Add commands: each opens the new object's property dialog filled with its defaults and, on
// OK, adds the object as one recorded action. Cancel records nothing.
class CTimingDoc;

namespace view {

void AddSignal(CTimingDoc& doc);
void AddClock(CTimingDoc& doc);
void AddBus(CTimingDoc& doc);
void AddCustomRuler(CTimingDoc& doc);
void AddWaveformSeparator(CTimingDoc& doc);

}  // namespace view
