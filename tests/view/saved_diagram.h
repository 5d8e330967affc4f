#pragma once
// A view that does what the window does after each change (the view's updater, then a paint, so
// that a save takes the arrows and boxes as painted), and the saved bytes a test compares: the
// file a save wrote, what a save would write now, and the "*" of the title.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/design_files.h"
#include "document/diagram_view_sink.h"
#include "interaction_fixture.h"
#include "view/view_painted_geometry.h"
#include "view/view_updater.h"

namespace viewtest {

struct PaintingView : DiagramViewSink {
    // Made as the window is shown: its first paint fits the diagram and updates the view, which
    // anchors the annotations to their rows before any edit moves the rows.
    explicit PaintingView(InteractionTest& t) : test(t), geometry(t.view->Caches()), updater(t.doc, *t.view) {
        OnUpdate(nullptr, 0, nullptr);
    }
    void OnUpdate(View*, std::intptr_t, void*) override { OnDiagramChanged(ChangeSet{}); }
    void OnDiagramChanged(const ChangeSet& change) override {
        // The window measures the annotations it places and anchors before its paint.
        RecordingSurface measure(60000, 12000, 2540.0);
        updater.Update(change, &measure);
        test.ui->OnDocumentChanged();
        test.Paint();
    }
    // A row drawn again, or the view made invalid, is laid out whole, as the window does.
    void RedrawWaveformRow(Waveform*, bool) override { InvalidateView(); }
    void InvalidateView() override {
        test.ui->OnDocumentChanged();
        test.view->Caches().DropLayout();
        test.Paint();
    }
    // A new extent (a row added at the end): the window takes it, and paints again once the
    // command that changed it is over (PaintIfAsked).
    void UpdateScrollSizes() override {
        updater.TakeExtent();
        test.view->Selection().ClearSelection();
        paintAsked = true;
    }
    void PaintIfAsked() {
        if (!paintAsked) return;
        paintAsked = false;
        test.Paint();
    }
    const PaintedGeometry* Painted() const override { return &geometry; }
    bool GestureUnderway() const override { return test.ui->GestureUnderway(); }
    void EndGesture() override { test.ui->EndGesture(); }
    InteractionTest& test;
    ViewPaintedGeometry geometry;
    ViewUpdater updater;
    bool paintAsked = false;
};

inline std::vector<char> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// File/Save: the diagram's file, now its save point.
inline std::vector<char> SaveDiagram(CTimingDoc& doc) {
    EXPECT_TRUE(doc.Files().OnFileSave());
    return ReadBytes(doc.GetPathName());
}
// What a save would write now, leaving the save point alone.
inline std::vector<char> WouldSave(CTimingDoc& doc, const std::filesystem::path& scratch) {
    std::string error;
    EXPECT_TRUE(doc.Files().StoreDesign(scratch.string(), &error)) << error;
    return ReadBytes(scratch);
}
inline bool Starred(const CTimingDoc& doc) { return !doc.GetTitle().empty() && doc.GetTitle().back() == '*'; }
// "" when the two files are the same, else where they part.
inline std::string Difference(const std::vector<char>& file, const std::vector<char>& other) {
    if (file == other) return "";
    std::size_t at = 0;
    while (at < file.size() && at < other.size() && file[at] == other[at]) ++at;
    return "byte " + std::to_string(at) + " of " + std::to_string(file.size()) + " and " + std::to_string(other.size());
}

}  // namespace viewtest
