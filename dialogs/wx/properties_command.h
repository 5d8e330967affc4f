#pragma once
// The Properties command of a diagram window: the dialog of the selected edge, state or row,
// else of the first row shown. It stands in until the view's own Properties command and double
// click reach the window.
class CTimingDoc;
namespace view {
class CTimingView;
}

// True when a dialog was run.
bool OpenSelectedProperties(CTimingDoc& doc, view::CTimingView& view);
