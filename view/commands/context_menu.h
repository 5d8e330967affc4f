#pragma once
// The diagram view's context menu: which menu suits the object under the mouse, its items in
// order with their texts, greying, check marks and pictures, built as data for the window to
// show natively.
#include <vector>

#include "document/model/records.h"
#include "platform/menu_item.h"

class CTimingDoc;

namespace view {

// On what the menu was opened (0: none).
enum ContextTarget : int {
    kContextNone = 0,
    kContextEdge = 1,
    kContextRow = 2,
    kContextRelationship = 3,
    kContextAnnotation = 4,
    kContextTimeBreak = 5,
    kContextState = 6,
    kContextSampleEvent = 7,
    kContextFlagEvent = 8,
    kContextDrawing = 9,
};

namespace context_cmd {
constexpr int kLabelBlank = 32901;
constexpr int kLabelMargin = 32913;
constexpr int kLockEdge = 32915;
constexpr int kUndo = 32916;
constexpr int kProperties = 32917;
constexpr int kDelete = 32918;
constexpr int kLock = 32919;
constexpr int kHide = 32920;
constexpr int kCut = 32921;
constexpr int kCopy = 32922;
constexpr int kPaste = 32923;
constexpr int kMove = 32924;
constexpr int kSelectValue = 32925;
constexpr int kAttachFree = 32926;
constexpr int kAttachSnapToWaveform = 32930;
constexpr int kFont = 32932;
constexpr int kBreakCurve = 32933;
constexpr int kBreakDotted = 32935;
// The commands whose pictures the items show.
constexpr int kUndoPicture = 32856;
constexpr int kLockPicture = 32816;
constexpr int kHidePicture = 32834;
constexpr int kShowPicture = 32833;
}  // namespace context_cmd

// The label type a label command sets, and the command of a label type (any other type: Name).
int LabelTypeOfCommand(int id);
int LabelCommandOf(int labelType);

// What the menu is about, as the view found it under the mouse.
struct ContextSubject {
    int target = kContextNone;
    void* object = nullptr;  // the row (edge, state, row targets) or the object; none for a break
    Edge* record = nullptr;  // the edge's or the state's record
    TimeBreak* timeBreak = nullptr;
};

// The items of the menu of a subject (empty: no menu). pasteAvailable: something was cut or copied.
std::vector<MenuItem> BuildContextMenu(const CTimingDoc& doc, const ContextSubject& subject, bool pasteAvailable);

}  // namespace view
