/*
 * Writes, on SIGUSR1, a tab-separated text describing each shown top-level window and the tree of
 * its non-top-level children. WindowReportText walks wxTopLevelWindows and writes a top line and
 * the frame's menu bar for each one. ReportWindow then recurses through the children, adding grid
 * cells and MDI child menu bars as it meets them. Every record is one line of key=value fields, so
 * Field strips tabs and line ends from any text. WriteReport fills a side file and renames it into
 * place.
 */
#include "shell/wx/window_report.h"

#include <csignal>
#include <cxxabi.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <typeinfo>

#include <wx/grid.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include "dialogs/wx/dialog_window.h"
#include "shell/wx/signals_to_loop.h"

namespace {

// Texts stay on their field: tabs and line ends become blanks.
std::string Field(const wxString& text) {
    // Works on the UTF-8 bytes; the three replaced characters are single bytes, so no multi-byte
    // sequence is touched.
    std::string s = text.utf8_string();
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return s;
}

// The window's class as the code names it.
std::string TypeName(const wxWindow& window) {
    const char* mangled = typeid(window).name();
    int status = 0;
    // Falls back to the mangled name when demangling fails (status not 0 or no buffer); std::free
    // accepts the null that a failure leaves.
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

// Whether the update of commands, which the idle time sends each window with its own id, would
// grey the window: asked as the toolkit asks, climbing to the frames.
bool GreyedByUpdate(wxWindow& window) {
    // The probe carries the window's own id and goes through the window's own handler chain; it
    // counts as greyed only when some handler called Enable(false), since GetSetEnabled stays
    // false when none touched it.
    wxUpdateUIEvent probe(window.GetId());
    probe.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(probe);
    return probe.GetSetEnabled() && !probe.GetEnabled();
}

// The dialog's control the window shows ("-" none), and the state the dialog gives it: "1"
// enabled, "0" greyed, "-" none given.
std::string ControlOf(const DialogWindow* dialog, const wxWindow& window) {
    // An id of 0 from ControlId, or no dialog at all, is reported as no control.
    const int id = dialog ? dialog->ControlId(&window) : 0;
    return id ? std::to_string(id) : "-";
}
std::string CoreState(const DialogWindow* dialog, const wxWindow& window) {
    const int id = dialog ? dialog->ControlId(&window) : 0;
    if (!id) return "-";
    // Asks the dialog's core, not the toolkit window, so this can differ from the enabled fields
    // of the same window line.
    return dialog->Core().IsEnabled(id) ? "1" : "0";
}

// Separators are skipped; each item's path is its parent's path plus its label, so an item Open in
// menu File comes out as path=File/Open with parent=File. The shown value is the bar's on-screen
// state, handed unchanged to every item and submenu.
void ReportMenu(std::ostream& out, const std::string& top, const wxMenu& menu, const std::string& path, bool shown) {
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator()) continue;
        const std::string here = path + "/" + Field(item->GetItemLabelText());
        out << "menu\ttop=" << top << "\tpath=" << here << "\tparent=" << path << "\tid=" << item->GetId()
            << "\tshown=" << shown << "\tenabled=" << item->IsEnabled() << "\n";
        if (const wxMenu* sub = item->GetSubMenu()) ReportMenu(out, top, *sub, here, shown);
    }
}

void ReportMenuBar(std::ostream& out, const std::string& top, const wxMenuBar* bar) {
    // A frame or MDI child without a menu bar yields no lines.
    if (!bar) return;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        ReportMenu(out, top, *bar->GetMenu(i), Field(bar->GetMenuLabelText(i)), bar->IsShownOnScreen());
}

// A grid's column titles, and each cell's text and place on the screen.
void ReportCells(std::ostream& out, wxGrid& grid) {
    // All column titles come first, then the cells row by row.
    for (int col = 0; col < grid.GetNumberCols(); ++col)
        out << "column\tid=" << grid.GetId() << "\tcol=" << col << "\tlabel=" << Field(grid.GetColLabelValue(col))
            << "\n";
    for (int row = 0; row < grid.GetNumberRows(); ++row)
        for (int col = 0; col < grid.GetNumberCols(); ++col) {
            const wxRect cell = grid.CellToRect(row, col);
            // CellToRect gives unscrolled grid coordinates; CalcScrolledPosition moves them into
            // the grid window's client area and ClientToScreen onto the screen. Only the origin is
            // converted; width and height stay as given.
            const wxPoint at = grid.GetGridWindow()->ClientToScreen(grid.CalcScrolledPosition(cell.GetPosition()));
            out << "cell\tid=" << grid.GetId() << "\trow=" << row << "\tcol=" << col
                << "\ttext=" << Field(grid.GetCellValue(row, col)) << "\trect=" << at.x << "," << at.y << ","
                << cell.width << "," << cell.height << "\n";
        }
}

void ReportWindow(std::ostream& out, const std::string& top, const DialogWindow* dialog, wxWindow& window,
                  const wxWindow* focus, const wxWindow* activeChild) {
    const wxRect r = window.GetScreenRect();
    // The enabled field is the window's own flag, while effective also counts disabled parents.
    // The active field can only be 1 under an MDI parent, since other tops pass a null active
    // child.
    out << "window\ttop=" << top << "\tclass=" << TypeName(window)
        << "\tid=" << window.GetId() << "\tlabel=" << Field(window.GetLabel()) << "\tshown=" << window.IsShownOnScreen()
        << "\tenabled=" << window.IsThisEnabled() << "\teffective=" << window.IsEnabled()
        << "\tgreyed=" << GreyedByUpdate(window) << "\tcontrol=" << ControlOf(dialog, window)
        << "\tcore=" << CoreState(dialog, window)
        << "\tfocus=" << (&window == focus) << "\tactive=" << (&window == activeChild) << "\trect=" << r.x << ","
        << r.y << "," << r.width << "," << r.height << "\n";
    if (auto* grid = dynamic_cast<wxGrid*>(&window)) ReportCells(out, *grid);
    // An MDI child's menu bar is reported under the outer top window's title, after the child's
    // own window line.
    if (auto* child = dynamic_cast<wxMDIChildFrame*>(&window)) ReportMenuBar(out, top, child->GetMenuBar());
    // Top-level children are skipped here because the outer loop over wxTopLevelWindows reports
    // them as tops of their own.
    for (wxWindow* inner : window.GetChildren())
        if (!inner->IsTopLevel()) ReportWindow(out, top, dialog, *inner, focus, activeChild);
}

// The report of the windows shown now.
std::string WindowReportText() {
    std::ostringstream out;
    // Read once, so every window's focus field is compared with the same window.
    const wxWindow* focus = wxWindow::FindFocus();
    for (wxWindow* top : wxTopLevelWindows) {
        // Hidden windows and windows already queued for deletion are left out.
        if (!top->IsShown() || top->IsBeingDeleted()) continue;
        const std::string title = Field(top->GetLabel());
        const auto* parent = dynamic_cast<const wxMDIParentFrame*>(top);
        out << "top\ttitle=" << title << "\tclass=" << TypeName(*top) << "\n";
        if (auto* frame = dynamic_cast<wxFrame*>(top)) ReportMenuBar(out, title, frame->GetMenuBar());
        // The dialog cast is null for tops that are not a DialogWindow, which makes the control
        // and core fields of their whole tree "-".
        ReportWindow(out, title, dynamic_cast<const DialogWindow*>(top), *top, focus,
                     parent ? parent->GetActiveChild() : nullptr);
    }
    return out.str();
}

void WriteReport(const std::string& path) {
    // The report is written beside the target and renamed over it, so a reader watching the path
    // sees either nothing new or a complete report.
    const std::string part = path + ".part";
    {
        // The stream closes at the end of this block, flushing the text before the rename below.
        std::ofstream out(part);
        out << WindowReportText();
    }
    std::rename(part.c_str(), path.c_str());
}

}  // namespace

void InstallWindowReport() {
    const char* path = std::getenv("VELMORA_WINDOW_REPORT");
    // With the variable unset or empty, no signal handler is installed.
    if (!path || !*path) return;
    // The path is copied into the handler, so later changes to the environment do not move the
    // report.
    RunOnSignals({SIGUSR1}, [file = std::string(path)] { WriteReport(file); });
}
