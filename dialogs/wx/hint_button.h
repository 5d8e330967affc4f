#pragma once
// The spreadsheet's small picture button: a 16 x 16 picture in a flat square whose frame rises
// while the mouse is over it and sinks while it is pressed; after half a second of rest a light
// yellow box shows its hint. Released while enabled, it tells its owner its index.
#include <functional>
#include <memory>

#include <wx/bmpbndl.h>
#include <wx/timer.h>
#include <wx/window.h>

class wxPopupWindow;

class CHintButton : public wxWindow {
public:
    CHintButton(wxWindow* parent, int id, int index, const wxString& hint, const wxBitmapBundle& picture,
                std::function<void(int)> pressed);
    ~CHintButton() override;

    // A disabled button ignores clicks and shows its picture greyed.
    void SetDisabled(bool disabled);
    bool IsDisabled() const { return m_disabled; }
    bool IsHintShown() const { return m_hint != nullptr; }
    // What the hint timer does (tests call it instead of waiting).
    void ShowHint();

private:
    enum class Frame { None, Raised, Sunken };
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnDown(wxMouseEvent& event);
    void OnUp(wxMouseEvent& event);
    void HideHint();

    int m_index;
    wxString m_hintText;
    wxBitmapBundle m_picture;
    std::function<void(int)> m_pressed;
    wxTimer m_timer;
    wxPopupWindow* m_hint = nullptr;
    Frame m_frame = Frame::None;
    bool m_disabled = false;
};
