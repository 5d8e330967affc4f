#pragma once
// What the diagram window does for the interaction core: cursors, the timers, the status
// bar, repaints of the feedback and of a live drag's rows, scrolling and the pointer.
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "view/interaction/view_host.h"

namespace view {

class TimingViewWindow;

class TimingViewHost : public ViewHost {
public:
    explicit TimingViewHost(TimingViewWindow& window);
    void SetCursor(int cursor) override;
    void StartTimer(int id, int milliseconds) override;
    void KillTimer(int id) override;
    int DoubleClickTime() const override;
    void SetStatusText(const std::string& text) override;
    void SetHoverText(const std::string& text) override;
    void ShowNotice(const std::string& text) override;
    void RepaintFeedback() override;
    void RepaintRows(const std::vector<Waveform*>& rows) override;
    void RepaintAll() override;
    void ScrollTo(int xPx, int yPx) override;
    void WarpPointer(int xPx, int yPx) override;
    bool HasFocus() const override;
    void OpenProperties(const PropertyTarget& target) override;
    int PopupMenu(const std::vector<MenuItem>& items, int x, int y) override;
    void ShowEditor(InPlaceEditor which, int x, int y, int width, int height, const std::string& text) override;
    void HideEditor(InPlaceEditor which) override;
    std::string EditorText(InPlaceEditor which) const override;
    void TypeIntoEditor(InPlaceEditor which, const std::string& text) override;
    void PressInEditor(InPlaceEditor which, ViewKey key) override;
    void ShowUnitSelector(int x, int y, int width, int unit) override;
    void HideUnitSelector() override;
    TextExtent MeasureText(const std::string& text, const LogFont& font) override;

private:
    TimingViewWindow& m_window;
    wxTimer m_tip;
    wxTimer m_tipEnd;  // how long a tip shown stays
    wxTimer m_editorStart;  // the wait before a click on a selected name or annotation opens its editor
    wxTimer& TimerOf(int id);
    // The name editor and the text editor, each made when first shown, a child of the window.
    wxTextCtrl* m_editors[2] = {};
    wxTextCtrl* MakeEditor(InPlaceEditor which);
    wxChoice* m_unitSelector = nullptr;  // made when first shown
};

}  // namespace view
