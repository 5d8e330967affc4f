#pragma once
// The drivers of the dialogs of the diagram as a whole: Diagram Properties, Search && Replace
// Waveform Name and a time break's properties. Each fills its dialog's fields, runs it through
// the dialog runner and applies what comes back.
class CTimingDoc;

// File/Diagram Properties: the descriptive texts and the date; OK keeps author and company as
// the defaults of new diagrams and marks the diagram modified (no action is recorded).
void EditDiagramProperties(CTimingDoc& doc);
// Edit/Search && Replace Waveform Name: renames the rows, recording "Search & Replace".
void SearchReplaceWaveformName(CTimingDoc& doc);
// The properties of the time break at time (femtoseconds): OK moves and restyles it ("Edit
// Break"); a time below one display unit, or Delete, deletes it ("Delete Break").
void EditTimeBreakProperties(CTimingDoc& doc, double time);
