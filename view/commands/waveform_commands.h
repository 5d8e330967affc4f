#pragma once
// The view's commands on whole waveforms and on the diagram: copy, cut and paste of rows,
// annotations and drawings through the temporary design file, conversion of a signal or clock,
// Select all Waveforms, Merge Diagrams, Snap to Clock and the parameters spreadsheet. Each is a
// thin step in front of a document operation; what it decides is which objects go in and when the
// command is enabled.
#include "platform/doc_view.h"
#include "view/timing_view.h"

class CTimingDoc;

namespace view {

class ViewHost;

namespace view_cmd {
constexpr int kEditCopyWaveform = 57634;
constexpr int kEditCutWaveform = 57635;
constexpr int kEditPasteWaveform = 57637;
constexpr int kEditConvertWaveform = 32866;
constexpr int kConvertToSignal = 32862;
constexpr int kConvertToCustomRuler = 32863;
constexpr int kSelectAllWaveforms = 32873;
constexpr int kFileMergeDiagrams = 32874;
constexpr int kOptionsSnapToClock = 32794;
constexpr int kParametersSpreadsheet = 32781;
constexpr int kAddVariable = 32807;
}  // namespace view_cmd

// Cuts or copies the objects (a list the call takes): a cut clears the view's marks first, since
// what is cut is gone.
void CutOrCopyObjects(ViewSelectionState& selection, CTimingDoc& doc, ListHeader* objects, bool cut);

class WaveformCommands {
public:
    WaveformCommands(CTimingView& view, CTimingDoc& doc, ViewHost& host) : m_view(view), m_doc(doc), m_host(host) {}

    // paste: where pasted annotations and drawings land (time in whole display units, depth).
    // False for ids that are not these commands.
    bool OnCommand(int id, DiagPoint paste, bool pointerTool);
    bool OnUpdateCommand(int id, CommandState& state, bool pointerTool) const;

private:
    // Every selection item is of the kind (and there is at least one).
    bool SelectionIsAll(int kind) const;
    bool CanCopy() const;
    void CopyOrCut(bool cut);
    // The single selected row when it is of the kind; none otherwise.
    Waveform* SingleSelected(int kind) const;
    void Convert(int fromKind, int toKind);
    void SelectAllWaveforms();
    void SnapToClock();

    CTimingView& m_view;
    CTimingDoc& m_doc;
    ViewHost& m_host;
};

}  // namespace view
