#pragma once
// The Edit menu's commands on what is selected in a diagram view (lock, hide, delete,
// properties, smooth levels), Grow Region and the Delete keys. Each calls one document operation,
// which records its action, or changes the view's state only.
#include <string>

#include "platform/doc_view.h"

class CTimingDoc;

namespace view {

class CTimingView;
class ViewSelectionState;
class ViewInteraction;
struct PropertyTarget;

namespace edit_cmd {
constexpr int kGrowRegion = 32770;
constexpr int kDelete = 32815;
constexpr int kLockWaveform = 32816;
constexpr int kHide = 32834;
constexpr int kProperties = 32841;
constexpr int kSmoothLevels = 32848;
constexpr int kModifyEndEvent = 32831;
}  // namespace edit_cmd

// The dialog Edit/Properties opens for the selection: the one selected row, else the first
// selected object (an edge or state by its row and record); kind None when nothing suits.
PropertyTarget SelectedPropertyTarget(const ViewSelectionState& selection);

class EditCommands {
public:
    EditCommands(CTimingView& view, CTimingDoc& doc, ViewInteraction& interaction);

    bool OnCommand(int id);
    bool OnUpdateCommand(int id, CommandState& state) const;

    // The Delete command and keys: the selected rows, else the selected objects one by one.
    void DeleteSelectedItems();
    // Whether Delete has something to act on: selected rows, or a selected state or object
    // (a selected edge, time break or graduation is not deleted).
    bool CanDelete() const;

private:
    void LockOrHide(bool lock);
    // Edit/Modify end event: the End Event Value dialog moves the end-of-diagram marker.
    void ModifyEndEvent();

    CTimingView& m_view;
    CTimingDoc& m_doc;
    ViewInteraction& m_interaction;
    // The main menu's texts of Lock and Hide, which tell what the last use of each did.
    std::string m_lockText = "&Lock Waveform";
    std::string m_hideText = "&Hide";
};

}  // namespace view
