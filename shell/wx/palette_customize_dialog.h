#pragma once
// The tool palette's customise dialog: the buttons that may be added on one side, the palette's
// buttons in order on the other; the palette follows every change at once, and Reset brings back
// the buttons it had when the dialog opened.
#include <wx/dialog.h>

#include "shell/tool_palette_layout.h"

class CCustomToolBar;
class wxListView;
class wxButton;

class PaletteCustomizeDialog : public wxDialog {
public:
    explicit PaletteCustomizeDialog(CCustomToolBar* palette);

    PaletteCustomizer& Model() { return m_model; }

private:
    void Fill(int currentSelection);
    void Apply(int currentSelection);
    void OnAdd();
    void OnRemove();
    void OnMove(bool up);
    void OnReset();
    void UpdateButtons();
    // Fills a list with the entries' pictures and names.
    void FillList(wxListView* list, const PaletteLayout& entries);

    CCustomToolBar* m_palette;
    PaletteCustomizer m_model;
    PaletteLayout m_available;
    wxListView* m_availableList = nullptr;
    wxListView* m_currentList = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_remove = nullptr;
    wxButton* m_up = nullptr;
    wxButton* m_down = nullptr;
    wxButton* m_reset = nullptr;
};
