#pragma once
// Measure from Zero and Measure from Ref on the main window's active diagram view, with the
// Measure from Reference dialog.
class CMainFrame;

void RunMeasureFromZero(CMainFrame* frame);
void RunMeasureFromRef(CMainFrame* frame);
// The Measure from Reference dialog itself, whatever the reference time is now.
void RunAskReferenceTime(CMainFrame* frame);
// The active view's reference time (femtoseconds); 0 without a diagram view.
double ActiveReferenceTime(CMainFrame* frame);
