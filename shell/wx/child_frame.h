#pragma once
// The frame of one document inside the main window (a tab on this platform). Its client area
// splits into up to 2 x 2 panes, each a view of the document; placement values of the last
// window of each kind are kept in the settings store.
#include <array>
#include <memory>
#include <string>

#include <wx/mdi.h>

#include "shell/menu_model.h"

class Document;
class View;
class wxSplitterWindow;

class CChildFrame : public wxMDIChildFrame {
public:
    CChildFrame(wxMDIParentFrame* parent, Document& doc, const std::string& documentName, MenuKind menu);
    ~CChildFrame() override;

    Document* GetDocument() const { return m_doc; }
    MenuKind GetMenuKind() const { return m_menu; }
    // The view window that has (or last had) the focus, else the first pane.
    wxWindow* GetActivePane() const;
    bool IsSplit() const;
    // Splits into 2 x 2 panes, or back to one.
    void ToggleSplit();
    // Called when the document's title changed.
    void RefreshTitle();
    // As the window goes: a diagram window writes its placement only when it is the last child
    // window; log and parameters windows always do.
    void SavePlacementOnClose(int childFrameCount);
    // The frame keeps a closed document until its view windows are gone.
    void AdoptDocument(std::unique_ptr<Document> doc);
    // Store value names of this kind of window.
    const char* DimensionsValueName() const;

private:
    // Smallest pane a split leaves: room for both scroll bars and a little of the diagram.
    int MinimumPaneSize() const { return FromDIP(64); }
    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnUpdateUi(wxUpdateUIEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    void OnActivate(wxActivateEvent& event);
    void SavePlacement();
    // The title, cut to fit its tab; the whole of it in the tab's tip.
    void ShowTitle(const std::string& title);
    // A diagram pane takes the tool over from its siblings when the user turns to it.
    void WatchPane(wxWindow* pane);

    Document* m_doc;
    std::string m_documentName;
    MenuKind m_menu;
    wxSplitterWindow* m_columns = nullptr;  // left and right column
    std::array<wxSplitterWindow*, 2> m_rows{};  // each column's top and bottom pane
    std::array<wxWindow*, 4> m_panes{};  // row x 2 + column
    wxWindow* m_activePane = nullptr;
    bool m_routing = false;
    std::unique_ptr<View> m_titleView;  // follows the document's title for the frame's caption
    std::unique_ptr<Document> m_closedDoc;
};
