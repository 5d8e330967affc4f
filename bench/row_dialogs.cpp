// Dialogs that list the diagram's rows, timed as the user meets them on the benchmarks' generated
// diagram (bench/generated_diagram.h) shown in the program's window: from the command until the
// dialog's window is on the display, filled as the program fills it, and from Cancel until the
// command has returned. The picture dialog (File/Export/Bitmap, which measures what the picture
// shows to offer its height), Print, the Grid dialog of a signal, the sample and flag event
// dialogs; beside them Signal Properties, a dialog that lists no row, as the reference. Also each
// key typed in the picture dialog's Width field, the height it then offers once the typing pauses
// (what the picture shows measured at the width typed) or once other rows are chosen, and a
// change of its first row. Arguments: the signals and the relationships of the diagram. Needs a
// display (run it under Xvfb).
#include <benchmark/benchmark.h>

#include "bench/diagram_counts.h"
#include "bench/diagram_window.h"
#include "bench/display_main.h"
#include "bench/generated_diagram.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <gtk/gtk.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "dialogs/copy_to_clipboard_dlg.h"
#include "dialogs/grid_prop_dlg.h"
#include "dialogs/property_dialogs.h"
#include "dialogs/wx/dialog_window.h"
#include "document/app_services.h"
#include "document/drivers/object_drivers.h"
#include "document/drivers/waveform_drivers.h"
#include "platform/wx/command_ids.h"
#include "view/picture_copy.h"
#include "view/wx/picture_commands.h"
#include "view/wx/print_commands.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// The generated diagram with one sample and one flag event, in the program's window.
struct Scene {
    std::unique_ptr<generated::Diagram> diagram;
    std::unique_ptr<ShownDiagramWindow> shown;  // goes before the document
    SampleEvent* sample = nullptr;
    FlagEvent* flag = nullptr;

    Scene(int rows, int relationships) : diagram(std::make_unique<generated::Diagram>(rows, relationships)) {
        CTimingDoc& doc = *diagram->doc;
        // The picture's options a new diagram takes from the settings (170 x 100 mm).
        doc.m_clipboardOptions = App().Settings().GetClipboardBlock();
        const char* trigger = diagram->signals[0]->name;
        if (!doc.m_sampleEvents) doc.m_sampleEvents = ListCreate();
        sample = NewSampleEvent();
        CopyName(sample->name, "SampleEvent1");
        CopyName(sample->triggerRow, trigger);
        CopyName(sample->hostRow, trigger);
        sample->edge = 1;
        ListAppend(doc.m_sampleEvents, sample);
        if (!doc.m_flagEvents) doc.m_flagEvents = ListCreate();
        flag = NewFlagEvent();
        CopyName(flag->name, "Flag1");
        CopyName(flag->triggerRow, trigger);
        ListAppend(doc.m_flagEvents, flag);
        doc.Layout().RecalcLayout(1);
        shown = std::make_unique<ShownDiagramWindow>(doc, 986, 606);
    }
    ~Scene() { shown.reset(); }
    CTimingDoc& Doc() { return *diagram->doc; }
    view::TimingViewWindow& Window() { return shown->Window(); }
};

// One scene at a time: a 20,000-row diagram holds ten million edges.
Scene& SceneFor(int rows, int relationships) {
    static std::unique_ptr<Scene> scene;
    static std::pair<int, int> made;
    if (!scene || made != std::make_pair(rows, relationships)) {
        scene.reset();
        scene = std::make_unique<Scene>(rows, relationships);
        made = {rows, relationships};
    }
    return *scene;
}

// The dialog window on the display, none while there is none.
DialogWindow* ShownDialog() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<DialogWindow*>(w); d && d->IsShown() && gtk_widget_get_mapped(d->GetHandle()))
            return d;
    return nullptr;
}

void PressButton(wxWindow& dialog, int id) {
    wxWindow* button = dialog.FindWindow(id);
    if (!button) return;
    wxCommandEvent press(wxEVT_BUTTON, id);
    press.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(press);
}

struct OpenClose {
    double openMs = -1.0;  // from the command to the dialog on the display; -1 when it never showed
    double closeMs = 0.0;  // from Cancel until the command returned
};

// Runs command, which shows one modal dialog; once it is on the display, inside runs on it and
// Cancel is pressed.
OpenClose TimeDialog(const std::function<void()>& command, const std::function<void(DialogWindow&)>& inside = {}) {
    OpenClose t;
    Clock::time_point cancelled;
    wxTimer watch;
    const Clock::time_point start = Clock::now();
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        DialogWindow* dialog = ShownDialog();
        if (!dialog) return;
        watch.Stop();
        gdk_display_sync(gdk_display_get_default());
        t.openMs = Ms(start);
        if (inside) inside(*dialog);
        cancelled = Clock::now();
        PressButton(*dialog, wxID_CANCEL);
    });
    watch.Start(1);
    command();
    watch.Stop();
    if (t.openMs >= 0) t.closeMs = Ms(cancelled);
    return t;
}

const std::string& PicturePath() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("velmora-bench-rows-" + std::to_string(::getpid()) + ".png")).string();
    return path;
}

// What the benchmarks open, each through the program's own command or driver.
using Command = std::function<void(Scene&)>;
const std::map<std::string, Command>& Commands() {
    static const std::map<std::string, Command> commands = {
        {"Picture", [](Scene& s) { view::ExportPicture(s.Window(), PicturePath()); }},
        {"Print",
         [](Scene& s) {
             wxCommandEvent print(wxEVT_MENU, WxCommandId(view::kPrintCommand));
             s.Window().GetEventHandler()->ProcessEvent(print);
         }},
        // As the Grid button of Signal Properties opens it.
        {"Grid",
         [](Scene& s) {
             GridBlock grid{};
             OpenGridPropDlg(s.Doc(), s.diagram->signals[1], grid, false);
         }},
        {"SampleEvent", [](Scene& s) { EditSampleEventProperties(s.Doc(), s.sample); }},
        {"FlagEvent", [](Scene& s) { EditFlagEventProperties(s.Doc(), s.flag); }},
        {"SignalReference", [](Scene& s) { EditWaveformProperties(s.Doc(), s.diagram->signals[1]); }},
    };
    return commands;
}

void Report(benchmark::State& state, Scene& s, double openMs, double closeMs, int runs) {
    ReportCounts(state, s.Doc().m_waveforms, s.Doc().m_relationships);
    state.counters["open_ms"] = runs ? openMs / runs : 0.0;
    state.counters["close_ms"] = runs ? closeMs / runs : 0.0;
}

// The dialog opened and cancelled; the iteration's time is the two together.
void OpenAndClose(benchmark::State& state, const std::string& which) {
    Scene& s = SceneFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const Command& command = Commands().at(which);
    double open = 0, close = 0;
    int runs = 0;
    for (auto _ : state) {
        const OpenClose t = TimeDialog([&] { command(s); });
        if (t.openMs < 0) {
            state.SkipWithError("the dialog did not show");
            return;
        }
        state.SetIterationTime((t.openMs + t.closeMs) / 1000.0);
        open += t.openMs;
        close += t.closeMs;
        ++runs;
    }
    Report(state, s, open, close, runs);
}

// The text of a field typed as a key would change it, through the window.
void TypeInto(DialogWindow& dialog, int id, const std::string& text) {
    auto* field = dynamic_cast<wxTextCtrl*>(dialog.ControlWindow(id));
    if (field) field->SetValue(wxString::FromUTF8(text));
}

// Keys typed in the picture dialog's Width field: a digit added, then taken away again; each
// iteration one key, until the field and the dialog have taken it.
void BM_PictureWidthKey(benchmark::State& state) {
    Scene& s = SceneFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    bool typed = false;
    TimeDialog([&] { Commands().at("Picture")(s); },
               [&](DialogWindow& dialog) {
                   const std::string width = dialog.Core().Text(clip_dlg::kWidth);
                   bool longer = false;
                   for (auto _ : state) {
                       longer = !longer;
                       const Clock::time_point t0 = Clock::now();
                       TypeInto(dialog, clip_dlg::kWidth, longer ? width + "0" : width);
                       state.SetIterationTime(Ms(t0) / 1000.0);
                   }
                   typed = true;
               });
    if (!typed) state.SkipWithError("the dialog did not show");
    ReportCounts(state, s.Doc().m_waveforms, s.Doc().m_relationships);
}

// The height the picture dialog offers once the typing pauses (what the picture shows measured
// as the fields stand), the fields changed by change and put back in turn; each iteration one
// offer.
void TimeHeightOffers(benchmark::State& state,
                      const std::function<void(CopyToClipboardFields&, const Dialog&, bool)>& change) {
    Scene& s = SceneFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::string offered;
    bool measured = false;
    TimeDialog([&] { Commands().at("Picture")(s); },
               [&](DialogWindow& dialog) {
                   const auto* picture = dynamic_cast<const CCopyToClipboardDlg*>(&dialog.Core());
                   if (!picture || !picture->m_heightOffer) return;
                   const CopyToClipboardFields opened = *picture;
                   bool changed = false;
                   for (auto _ : state) {
                       changed = !changed;
                       CopyToClipboardFields typed = opened;
                       change(typed, dialog.Core(), changed);
                       const Clock::time_point t0 = Clock::now();
                       offered = picture->m_heightOffer(typed);
                       state.SetIterationTime(Ms(t0) / 1000.0);
                   }
                   measured = true;
               });
    if (!measured) {
        state.SkipWithError("the dialog did not show");
        return;
    }
    state.counters["offered_height"] = std::atof(offered.c_str());
    ReportCounts(state, s.Doc().m_waveforms, s.Doc().m_relationships);
}

// A width typed, then the one the dialog opened with.
void BM_PictureHeightOffer(benchmark::State& state) {
    TimeHeightOffers(state, [](CopyToClipboardFields& typed, const Dialog&, bool changed) {
        if (changed) typed.m_width += "0";
    });
}

// The last row alone chosen, then every row again: the picture's rows are not the diagram's.
void BM_PictureRowsOffer(benchmark::State& state) {
    TimeHeightOffers(state, [](CopyToClipboardFields& typed, const Dialog& dialog, bool changed) {
        if (changed) typed.m_firstWaveform = dialog.State(clip_dlg::kFrom).items.back();
    });
}

// The picture dialog's first row chosen, then the first again; each iteration one choice, with
// the list of last rows filled again and the height offered again.
void BM_PictureFirstRowChosen(benchmark::State& state) {
    Scene& s = SceneFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    bool chose = false;
    TimeDialog([&] { Commands().at("Picture")(s); },
               [&](DialogWindow& dialog) {
                   auto& core = const_cast<Dialog&>(dialog.Core());
                   const int last = static_cast<int>(core.State(clip_dlg::kFrom).items.size()) - 1;
                   bool middle = false;
                   for (auto _ : state) {
                       middle = !middle;
                       const Clock::time_point t0 = Clock::now();
                       core.Select(clip_dlg::kFrom, middle ? last / 2 : 0);
                       state.SetIterationTime(Ms(t0) / 1000.0);
                   }
                   chose = true;
               });
    if (!chose) state.SkipWithError("the dialog did not show");
    ReportCounts(state, s.Doc().m_waveforms, s.Doc().m_relationships);
}

void BM_PictureDialog(benchmark::State& state) { OpenAndClose(state, "Picture"); }
void BM_PrintDialog(benchmark::State& state) { OpenAndClose(state, "Print"); }
void BM_GridDialog(benchmark::State& state) { OpenAndClose(state, "Grid"); }
void BM_SampleEventDialog(benchmark::State& state) { OpenAndClose(state, "SampleEvent"); }
void BM_FlagEventDialog(benchmark::State& state) { OpenAndClose(state, "FlagEvent"); }
void BM_SignalDialogReference(benchmark::State& state) { OpenAndClose(state, "SignalReference"); }

}  // namespace

int main(int argc, char** argv) {
    if (!StartWxOnDisplay(argv[0])) return 1;
    static WxDialogHost dialogHost;
    static HostDialogRunner dialogRunner;
    view::SetPictureDialog(RunCopyToClipboardDlg);
    // Size by size, so that each diagram is made once.
    using Fn = void (*)(benchmark::State&);
    const std::pair<const char*, Fn> dialogs[] = {
        {"BM_SignalDialogReference", BM_SignalDialogReference}, {"BM_PictureDialog", BM_PictureDialog},
        {"BM_PrintDialog", BM_PrintDialog},         {"BM_GridDialog", BM_GridDialog},
        {"BM_SampleEventDialog", BM_SampleEventDialog}, {"BM_FlagEventDialog", BM_FlagEventDialog},
    };
    const std::pair<const char*, Fn> keys[] = {{"BM_PictureWidthKey", BM_PictureWidthKey},
                                               {"BM_PictureHeightOffer", BM_PictureHeightOffer},
                                               {"BM_PictureRowsOffer", BM_PictureRowsOffer},
                                               {"BM_PictureFirstRowChosen", BM_PictureFirstRowChosen}};
    for (const auto& [rows, relationships] : {std::pair{200, 2000}, {2000, 20000}, {20000, 20000}}) {
        for (const auto& [name, fn] : dialogs)
            benchmark::RegisterBenchmark(name, fn)->Args({rows, relationships})->UseManualTime()->Unit(
                benchmark::kMillisecond)->Iterations(3);
        for (const auto& [name, fn] : keys)
            benchmark::RegisterBenchmark(name, fn)->Args({rows, relationships})->UseManualTime()->Unit(
                benchmark::kMillisecond)->Iterations(10);
    }
    return RunBenchmarks(argc, argv);
}
