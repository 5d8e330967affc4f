#pragma once
// What the diagram view's window does for the interaction core: cursor, capture, timers,
// repaint, the status bar, pointer warping and scrolling. The wx window implements it; tests
// use a fake that records the requests.
#include <string>
#include <vector>

#include "document/model/records.h"

#include "platform/menu_item.h"
#include "view/draw_surface.h"

namespace view {

struct PropertyTarget;

enum class InPlaceEditor { Name, Text };
// The keys the view and its editors act on.
enum class ViewKey { Escape, Enter, Delete, Left, Right, Up, Down, Home, End, A, Other };

class ViewHost {
public:
    virtual ~ViewHost() = default;
    virtual void SetCursor(int cursor) = 0;  // a CursorId
    // One-shot timers by id; each runs out once (ViewInteraction::OnTimer) unless killed first.
    virtual void StartTimer(int id, int milliseconds) = 0;
    virtual void KillTimer(int id) = 0;
    // The longest time between the two clicks of a double click, in milliseconds.
    virtual int DoubleClickTime() const { return 500; }
    virtual void SetStatusText(const std::string& text) = 0;
    // The hint of what the pointer is over, which leaves a notice readable for a while.
    virtual void SetHoverText(const std::string& text) { SetStatusText(text); }
    // Why a click did nothing: the pointer's hints leave it readable for a while.
    virtual void ShowNotice(const std::string& text) { SetStatusText(text); }
    // The feedback set changed: the window draws the cached picture and the set again.
    virtual void RepaintFeedback() = 0;
    // The records of these rows changed (a live drag): repaint their bands.
    virtual void RepaintRows(const std::vector<Waveform*>& rows) = 0;
    virtual void RepaintAll() = 0;
    // Scroll to a position in pixels.
    virtual void ScrollTo(int xPx, int yPx) {}
    virtual void WarpPointer(int xPx, int yPx) {}
    // Whether the keyboard focus is in a diagram view.
    virtual bool HasFocus() const { return true; }
    // The property dialog of an object (a double click).
    virtual void OpenProperties(const PropertyTarget& target) = 0;
    // Shows a popup menu at a client point until it closes; the command chosen, 0 for none.
    virtual int PopupMenu(const std::vector<MenuItem>& items, int x, int y) { return 0; }
    // The in-place editors (a single-line one for a row's name, a multi-line one for an
    // annotation's text): shown over a client rectangle holding a text ("\n" between lines), and
    // hidden. The window hands the keys released in an editor to ViewInteraction::OnEditorKeyUp
    // and the loss of its focus to CommitEditor; the core reads the text when it commits.
    virtual void ShowEditor(InPlaceEditor which, int x, int y, int width, int height, const std::string& text) {}
    virtual void HideEditor(InPlaceEditor which) {}
    virtual std::string EditorText(InPlaceEditor which) const { return {}; }
    // Text typed into an open editor as if typed there: over what it has selected (all of it
    // when it has just opened), the caret after it.
    virtual void TypeIntoEditor(InPlaceEditor which, const std::string& text) {}
    // A key pressed in an open editor as if pressed there: Delete (and Backspace) removes what is
    // selected, or the letter after the caret; Left and Home put the caret at the start, Right
    // and End at the end.
    virtual void PressInEditor(InPlaceEditor which, ViewKey key) {}
    // The time-unit selector ("ps" to "s") at a client point, showing a unit; its choice comes
    // back to ViewInteraction::OnSelchangeTimeUnit.
    virtual void ShowUnitSelector(int x, int y, int width, int unit) {}
    virtual void HideUnitSelector() {}
    // The extent of a text in a font (logical units), for the tip, the time label and the strip.
    virtual TextExtent MeasureText(const std::string& text, const LogFont& font) = 0;
};

}  // namespace view
