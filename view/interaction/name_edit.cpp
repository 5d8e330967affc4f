// The view's in-place controls. A second press on a selected name opens the window's editor over
// it; its text comes back to CommitNameEdit once, when Enter is released in it or it loses the
// focus. The corner's time-unit selector hands back the unit chosen.
#include <algorithm>
#include <cstring>

#include "document/model/lookups.h"
#include "document/timing_doc.h"
#include "platform/message_service.h"
#include "view/interaction/view_interaction.h"
#include "view/timing_view.h"

namespace view {
namespace {
constexpr int kEditorHeightPx = 26;
}

void ViewInteraction::StartNameEdit(void* row) {
    auto* w = static_cast<Waveform*>(row);
    m_editingName = w->name;
    const double k = m_view.ScreenDpi() / 2540.0;
    const int bottom = RoundHalf(-m_hover.rowY * k) - m_view.GetVScrollPos();
    const int width = std::max(40, RoundHalf(NameWidth() * k) - 2);
    m_host.ShowNameEditor(1, bottom - kEditorHeightPx, width, kEditorHeightPx, w->name);
}

void ViewInteraction::CommitNameEdit(const std::string& typed) {
    if (m_editingName.empty()) return;
    SListNode* node = FindWaveformByName(m_editingName.c_str(), m_doc.m_waveforms);
    m_editingName.clear();  // closed before anything else, so that a second call does nothing
    m_host.HideNameEditor();
    if (node && !typed.empty()) {
        auto* w = static_cast<Waveform*>(node->item);
        SListNode* other = FindWaveformByName(typed.c_str(), m_doc.m_waveforms);
        if (other && other != node) {
            ShowMessage("This name is already in use. Choose a different one", "Error found", kMsgOk | kMsgIconError);
        } else if (!NamesEqual(typed.c_str(), w->name)) {
            // A change of letter case alone is not recorded.
            Waveform* copy = m_doc.CopyWaveform(w, 1);
            if (!copy) throw -3;
            CopyName(copy->name, typed.c_str());
            m_doc.EditWaveform(copy, w->name, 0);
        }
    }
    m_rowDragFrom = 0;
    AbortToolStep();
    m_view.m_repaintRequested = true;
    m_host.RepaintAll();
}

void ViewInteraction::OnSelchangeTimeUnit(int unit) {
    m_host.HideUnitSelector();
    if (unit < kUnitPs || unit > kUnitS || unit == m_doc.m_diagramSettings.displayUnit) return;
    m_doc.m_diagramSettings.displayUnit = unit;
    m_view.SetUnit(unit);
    m_doc.MarkModified();
    m_doc.UpdateAllViews(nullptr, 0, nullptr);
}

}  // namespace view
