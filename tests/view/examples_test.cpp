// The example diagrams of resources/examples: built here from the records, saved with the
// program's own design writer, read back and painted; with VELMORA_EXAMPLES_OUT set the files are
// also written into that folder (that is how the shipped examples are made).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "document/design_files.h"
#include "document/model/list.h"
#include "document/timing_doc.h"
#include "view/recording_surface.h"
#include "view/timing_doc_source.h"
#include "view/timing_view.h"
#include "view_fixture.h"

using namespace view;

namespace {

struct Builder {
    CTimingDoc& doc;
    ListHeader*& Ensure(ListHeader*& list) {
        if (!list) list = ListCreate();
        return list;
    }
    Waveform* Row(const char* name, int kind, int initial, std::initializer_list<std::pair<int, double>> recs) {
        Waveform* w = viewtest::AppendRow(doc.m_waveforms, name, kind, initial, recs);
        w->risingMin = w->risingMax = w->fallingMin = w->fallingMax = -1.0;
        w->labelType = kLabelBlank;
        w->gridLineWidth = 1;
        w->bitIndex = -1;
        return w;
    }
    Waveform* Clock(const char* name, double periodNs, double offsetNs) {
        Waveform* w = Row(name, kKindClock, kStateLow, {});
        w->clockPeriod = periodNs * 1e6;
        w->clockOffset = offsetNs * 1e6;
        w->dutyCycle = 50;
        w->risingMin = w->risingMax = w->fallingMin = w->fallingMax = 0.0;
        return w;
    }
    Edge* At(Waveform* w, int index) {
        for (Edge* e : SItems<Edge>(w->edges))
            if (e->index == index) return e;
        return nullptr;
    }
    Relationship* Rel(const char* name, int kind, const char* s, int se, const char* e, int ee, const char* host) {
        Relationship* r = NewRelationship();
        r->relKind = kind;
        CopyName(r->name, name);
        CopyName(r->startRow, s);
        r->startEdge = se;
        CopyName(r->endRow, e);
        r->endEdge = ee;
        CopyName(r->hostRow, host);
        r->labelType = kLabelName;
        r->font = MakeLogFont("Arial", 10);
        r->arrowHeadStyle = kind == kRelDelay ? 0 : 1;
        ListAppend(Ensure(doc.m_relationships), r);
        return r;
    }
    void Annotate(double ns, double depth, const char* text) {
        Annotation* a = NewAnnotation(doc.m_annotations, MakeLogFont("Arial", 10));
        a->x = ns * 1e6;
        a->y = depth;
        a->useDefaultFont = 1;
        a->edgeIndex = kAnyEdge;
        SetHeapText(&a->text, text);
        ListAppend(Ensure(doc.m_annotations), a);
    }
};

void Setup(CTimingDoc& doc, double endNs) {
    doc.ApplyDefaultSettings();
    doc.m_diagramSettings.endOfDiagram = endNs * 1e6;
    doc.m_diagramSettings.displayUnit = kUnitNs;
    doc.m_diagramSettings.zoom = 1.0;
}

// A synchronous bus write: clock, request and acknowledge, a data bus, relationships, a break.
void BuildBusWrite(CTimingDoc& doc) {
    Setup(doc, 400);
    doc.m_diagramSettings.properties[kPropTitle] = "Bus write cycle";
    doc.m_diagramSettings.headerFooterText[0] = "%title";
    doc.m_diagramSettings.headerFooterText[5] = "Velmora example";
    Builder b{doc};
    b.Clock("CLK", 40, 0);
    Waveform* req = b.Row("REQ", kKindSignal, kStateLow, {{kStateLow, 45}, {kStateHigh, 120}, {kStateLow, 235}});
    req->slopedEdges = 1;
    Waveform* ack = b.Row("ACK", kKindSignal, kStateLow, {{kStateLow, 85}, {kStateHigh, 120}, {kStateLow, 195}});
    ack->slopedEdges = 1;
    b.At(ack, 2)->minUncertainty = 3e6;
    b.At(ack, 2)->maxUncertainty = 5e6;
    Waveform* data = b.Row("DATA[7:0]", kKindBus, kStateInvalid,
                           {{kStateInvalid, 60}, {kStateValid, 140}, {kStateInvalid, 40}, {kStateHighZ, 160}});
    data->bitCount = 8;
    data->msb = 7;
    data->radix = 1;
    data->labelType = kLabelValue;
    SetEdgeExpressionText(b.At(data, 2), "165");
    b.At(data, 2)->labelType = kLabelValue;
    b.Row("IRQ_N", kKindSignal, kStateHigh, {{kStateHigh, 150}, {kStateLow, 10}, {kStateHigh, 240}})->activeLow = 1;
    b.Rel("tREQ", kRelDelay, "REQ", 1, "ACK", 1, "ACK");
    b.Rel("tSU", kRelSetup, "DATA[7:0]", 1, "REQ", 1, "DATA[7:0]");
    Relationship* hold = b.Rel("tH", kRelConstraint, "ACK", 3, "DATA[7:0]", 3, "DATA[7:0]");
    hold->labelPosition = 1;
    TimeBreak* br = NewTimeBreak();
    br->time = 330e6;
    br->style = 0;
    ListAppend(b.Ensure(doc.m_timeBreaks), br);
    b.Annotate(230, 6800, "Acknowledge\r\nreleases the bus");
    doc.RegenerateClocksAndLayout();
}

// Events, rulers, separators, drawings and the other states.
void BuildEventsAndDrawings(CTimingDoc& doc) {
    Setup(doc, 300);
    Builder b{doc};
    WaveformSeparator* sep = NewWaveformSeparator();
    CopyName(sep->name, "@&-Spacer1");
    sep->extendToWorkArea = 1;
    sep->style = 1;
    SetHeapText(&sep->blocks[0].text, "<B>Inputs</B>");
    sep->blocks[0].font = MakeLogFont("Arial", 10);
    ListAppend(doc.m_waveforms, sep);
    b.Clock("SCLK", 25, 10);
    Waveform* key = b.Row("KEY", kKindSignal, kStateHigh, {{kStateHigh, 40}, {kStateBounce, 20}, {kStateLow, 140}, {kStateHigh, 100}});
    b.At(key, 2)->peakCount = 3;
    Waveform* oe = b.Row("OE", kKindSignal, kStateHighZ, {{kStateHighZ, 60}, {kStateLow, 80}, {kStateHigh, 60}, {kStateHighZ, 100}});
    b.At(oe, 4)->locked = 1;
    b.Row("SDA", kKindSignal, kStateHigh, {{kStateHigh, 70}, {kStateLow, 90}, {kStateValid, 50}, {kStateHigh, 90}});
    CustomRuler* ruler = NewCustomRuler();
    CopyName(ruler->name, "@&-Ruler1");
    ruler->height = 700;
    ruler->startTime = 0;
    ruler->endTime = 300e6;
    ruler->barStyle = 1;
    ruler->font = MakeLogFont("Arial", 10);
    CopyName(ruler->startWaveform, "Ruler");
    CopyName(ruler->endWaveform, "SCLK");
    ruler->verticalLineStyle = 3;
    ruler->graduationWidth = 1;
    ruler->labelType = kLabelText;
    ruler->labelPosition = 1;
    const char* names[] = {"Idle", "Start", "Transfer", "Stop"};
    double at = 0;
    for (const char* n : names) {
        RulerGraduation* g = NewRulerGraduation();
        g->time = at;
        SetHeapText(&g->text, n);
        ListAppend(ruler->graduations, g);
        at += 75e6;
    }
    ListAppend(doc.m_waveforms, ruler);

    SampleEvent* s = NewSampleEvent();
    CopyName(s->name, "sample");
    CopyName(s->triggerRow, "SCLK");
    s->edge = 5;
    CopyName(s->secondRow, "SDA");
    CopyName(s->hostRow, "SDA");
    s->time = 180e6;
    s->boxMin = 5e6;
    s->boxMax = 10e6;
    s->boxShape = 1;
    s->labelType = kLabelName;
    s->font = MakeLogFont("Arial", 10);
    ListAppend(b.Ensure(doc.m_sampleEvents), s);
    const int heads[] = {1, 4, 7};
    const double times[] = {100, 160, 260};
    for (int i = 0; i < 3; ++i) {
        FlagEvent* f = NewFlagEvent();
        CopyName(f->name, (std::string("F") + std::to_string(i + 1)).c_str());
        CopyName(f->flagType, "Wait");
        CopyName(f->triggerRow, "KEY");
        CopyName(f->hostRow, "OE");
        f->time = times[i] * 1e6;
        f->tackHeadStyle = heads[i];
        f->labelType = kLabelName;
        f->font = MakeLogFont("Arial", 10);
        f->labelOffsetY = kLabelOffsetDefaultY;
        ListAppend(b.Ensure(doc.m_flagEvents), f);
    }
    auto drawing = [&](int kind, double x1, double y1, double x2, double y2, const char* label) {
        Drawing* d = NewDrawing();
        d->drawingKind = kind;
        d->x1 = x1 * 1e6, d->y1 = y1, d->x2 = x2 * 1e6, d->y2 = y2;
        d->lineWidth = 1;
        d->lineColour = Rgb(0, 0, 160);
        d->colour = Rgb(0, 0, 160);
        d->font = MakeLogFont("Arial", 9);
        d->labelOffsetY = kLabelOffsetDefaultY;
        if (label) SetHeapText(&d->labelText, label);
        ListAppend(b.Ensure(doc.m_drawings), d);
        return d;
    };
    drawing(kDrawArrow, 200, 7300, 240, 7300, "window")->endArrow = 1;
    drawing(kDrawBrace, 60, 6900, 140, 6900, "OE active");
    drawing(kDrawBox, 10, 2300, 55, 3000, nullptr)->lineStyle = 2;
    b.Annotate(10, 7600, "Free text with <I>italic</I> and sub<SUB>script</SUB>");
    doc.RegenerateClocksAndLayout();
}

struct Example {
    const char* file;
    std::function<void(CTimingDoc&)> build;
};

}  // namespace

TEST(Examples, SaveReadBackAndPaintTheSame) {
    const Example examples[] = {{"bus_write.vld", BuildBusWrite}, {"events_and_drawings.vld", BuildEventsAndDrawings}};
    const char* out = std::getenv("VELMORA_EXAMPLES_OUT");
    const std::filesystem::path tmp = std::filesystem::temp_directory_path() / "velmora_examples_test";
    std::filesystem::create_directories(tmp);
    for (const Example& ex : examples) {
        CTimingDoc doc;
        ex.build(doc);
        const std::string path = (tmp / ex.file).string();
        ASSERT_TRUE(doc.Files().StoreDesign(path)) << ex.file;
        if (out) {
            ASSERT_TRUE(doc.Files().StoreDesign((std::filesystem::path(out) / ex.file).string()));
        }
        CTimingDoc back;
        back.ApplyDefaultSettings();
        ASSERT_TRUE(back.Files().LoadDesign(path)) << ex.file;
        auto paint = [](CTimingDoc& d) {
            TimingDocSource source(d);
            CTimingView view(source, ViewEnvironment{});
            view.OnInitialUpdate();
            view.SetZoom(1.0);
            RecordingSurface dc;
            view.OnDraw(dc);
            std::multiset<std::string> texts;
            for (const RecordedOp* op : dc.OfKind(OpKind::Text)) texts.insert(op->text);
            return std::make_pair(dc.Ops().size(), texts);
        };
        const auto a = paint(doc), b = paint(back);
        EXPECT_EQ(a.second, b.second) << ex.file;
        EXPECT_EQ(a.first, b.first) << ex.file;
        EXPECT_GT(a.second.size(), 10u) << ex.file;
    }
    std::filesystem::remove_all(tmp);
}
