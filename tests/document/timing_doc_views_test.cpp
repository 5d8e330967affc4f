// Broadcasts of the document to its views.
#include <gtest/gtest.h>

#include <cstdio>

#include "document/diagram_views.h"
#include "document/model/list.h"
#include "document/model/records.h"
#include "document/scripted_app_services.h"
#include "document/timing_doc.h"
#include "fake_diagram_view.h"

namespace {

Waveform* AddRow(CTimingDoc& doc, const char* name, std::int32_t kind, bool bitRow) {
    Waveform* w = NewWaveform();
    w->kind = kind;
    CopyName(w->name, name);
    w->bitRow = bitRow ? 1 : 0;
    w->condensed = 1;
    ListAppend(doc.m_waveforms, w);
    return w;
}

// A signal, then an expanded two-bit bus with its bit rows standing above it.
struct BusFixture {
    ScriptedAppServices app;
    CTimingDoc doc;
    Waveform* signal = AddRow(doc, "S", kKindSignal, false);
    Waveform* bit0 = AddRow(doc, "D_0", kKindBus, true);
    Waveform* bit1 = AddRow(doc, "D_1", kKindBus, true);
    Waveform* bus = AddRow(doc, "D[1:0]", kKindBus, false);
    FakeDiagramView a, b;
    BusFixture() {
        bus->condensed = 0;
        bus->bitCount = 2;
        doc.AddView(&a);
        doc.AddView(&b);
    }
};

}  // namespace

// Selecting bit row D_0 with the second argument true makes each view clear its selection first.
// It then redraws the bus D[1:0] and all of that bus's bit rows. The bits come after the bus, in
// the reverse of their list order, which matches the rows standing above the bus.
TEST(TimingDocViews, BitRowWithTheBusFlagRedrawsItsBusAndTheBusBits) {
    BusFixture f;
    f.doc.Views().SelectWaveformInViews(f.bit0, true, false);
    const std::vector<std::string> expected = {"ClearSelection", "Redraw D[1:0]", "Redraw D_1", "Redraw D_0"};
    EXPECT_EQ(f.a.calls, expected);
    EXPECT_EQ(f.b.calls, expected);
}

// With the arguments false and true, only the chosen row is redrawn and the selection is kept. A
// signal selected with true and false clears the selection first and then redraws only itself,
// since it belongs to no bus.
TEST(TimingDocViews, SelectingARowAloneKeepsOrClearsTheSelection) {
    BusFixture f;
    f.doc.Views().SelectWaveformInViews(f.bit0, false, true);
    EXPECT_EQ(f.a.calls, std::vector<std::string>{"Redraw D_0"});
    f.a.calls.clear();
    f.doc.Views().SelectWaveformInViews(f.signal, true, false);
    EXPECT_EQ(f.a.calls, (std::vector<std::string>{"ClearSelection", "Redraw S"}));
}

// The plain View is not a diagram view, so it gets none of the broadcasts, and GetFirstDiagramView
// still returns a, the first diagram view added. ScrollAllViews leaves two calls in each view: a
// scroll-size update, then the scroll itself.
TEST(TimingDocViews, BroadcastsReachEveryDiagramViewOnly) {
    BusFixture f;
    View plain;  // a view that shows no diagram
    f.doc.AddView(&plain);
    EXPECT_EQ(f.doc.Views().GetFirstDiagramView(), &f.a);
    f.doc.Views().InvalidateAllViews();
    f.doc.Views().ClearSelectionInViews();
    f.doc.Views().DrawMarkedWaveformIcons(false);
    f.doc.Views().ScrollAllViews(700, false);
    f.doc.Views().UpdateAllScrollSizes();
    const std::vector<std::string> expected = {"Invalidate", "ClearSelection", "Icon 0", "UpdateScrollSizes",
                                               "Scroll -2 700", "UpdateScrollSizes"};
    EXPECT_EQ(f.a.calls, expected);
    EXPECT_EQ(f.b.calls, expected);
}

// Locals are destroyed in reverse order, so sender is destroyed before the document at the end of
// the block. The document's own destructor must then detach outliving, which lives on past it.
TEST(DocView, ViewsComeAndGoSafely) {
    ScriptedAppServices app;
    FakeDiagramView outliving;
    {
        auto doc = std::make_unique<CTimingDoc>();
        FakeDiagramView sender;
        doc->AddView(&sender);
        doc->AddView(&outliving);
        doc->AddView(&outliving);  // twice is once
        EXPECT_EQ(doc->GetViews().size(), 2u);
        doc->UpdateAllViews(&sender, 7);
        EXPECT_TRUE(sender.calls.empty()) << "the sender is not told of its own change";
        EXPECT_EQ(outliving.calls, std::vector<std::string>{"OnUpdate"});
        // sender goes away first and leaves the document
    }
    EXPECT_EQ(outliving.GetDocument(), nullptr) << "the document detaches the views that outlive it";
}

// The handler deletes the document while OnCloseDocument is still running. The test passes only if
// that call returns without touching the freed document and the view has been detached. A document
// with neither views nor a close handler only marks itself closed.
TEST(DocView, CloseHandlerMayDeleteTheDocument) {
    ScriptedAppServices app;
    FakeDiagramView view;
    auto* doc = new CTimingDoc;
    doc->AddView(&view);
    int closed = 0;
    doc->SetCloseHandler([&closed](Document& d) {
        ++closed;
        delete &d;
    });
    doc->OnCloseDocument();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(view.GetDocument(), nullptr);

    CTimingDoc headless;
    headless.OnCloseDocument();
    EXPECT_TRUE(headless.IsClosed());
}
