#pragma once
// The main window's help: topics by command, popup texts at the mouse, F1 over a toolbar button,
// and What's This mode, in which each click on a button shows its popup text and a click on a
// diagram shows what lies there, until Escape or the Pointer button ends it.
#include <wx/gdicmn.h>

class wxWindow;
class CMainFrame;

void ShowCommandHelp(wxWindow* caller, int command);
void ShowCommandPopupHelp(wxWindow* caller, int command, const wxPoint& screenPoint);
// Help/Contents (F1): the topic of the toolbar button under the mouse, else the contents.
void OnHelpContents(wxWindow* caller);

// Help/What's This: the mode starts and lasts until Escape, the Pointer button or the frame's end.
void RunWhatsThisMode(CMainFrame* frame);
void StopWhatsThisMode();
