// The example diagrams of resources/examples: built here from the records, saved with the
// program's own design writer, read back and painted; with VELMORA_EXAMPLES_OUT set the files are
// also written into that folder (that is how the shipped examples are made).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "document/app_services.h"
#include "document/design_file.h"
#include "document/design_files.h"
#include "document/model/list.h"
#include "document/model/unique_names.h"
#include "document/relationship_layout.h"
#include "document/timing_doc.h"
#include "view/picture_render.h"
#include "view/print/diagram_print_job.h"
#include "view/recording_surface.h"
#include "view/timing_doc_source.h"
#include "view/timing_view.h"
#include "view/view_painted_geometry.h"
#include "view_fixture.h"
#include "tests/unique_temp.h"

using namespace view;

namespace {

// Helpers that append records to the document's lists for the example builders; each list that is
// still null is created on first use, so a builder can start from a document whose lists were
// never made.
struct Builder {
    CTimingDoc& doc;
    // Returns a reference to the list pointer itself, so the result can go straight to ListAppend
    // and the document keeps the newly created list.
    ListHeader*& Ensure(ListHeader*& list) {
        if (!list) list = ListCreate();
        return list;
    }
    // Every row the examples build passes through here, so these defaults are what the example
    // files store unless the caller changes them afterwards. The records give a state and the time
    // since the previous transition, so {{low, 45}, {high, 120}, {low, 235}} puts REQ's
    // transitions at 45, 165 and 400 ns.
    Waveform* Row(const char* name, int kind, int initial, std::initializer_list<std::pair<int, double>> recs) {
        Waveform* w = viewtest::AppendRow(doc.m_waveforms, name, kind, initial, recs);
        w->risingMin = w->risingMax = w->fallingMin = w->fallingMax = -1.0;
        w->labelType = kLabelBlank;
        w->gridLineWidth = 1;
        w->bitIndex = -1;
        return w;
    }
    // Times are held at 1e6 per ns: a 40 ns period is stored as 4e7. The rise and fall times must
    // be set after Row, which has already set them to -1.0.
    Waveform* Clock(const char* name, double periodNs, double offsetNs) {
        Waveform* w = Row(name, kKindClock, kStateLow, {});
        w->clockPeriod = periodNs * 1e6;
        w->clockOffset = offsetNs * 1e6;
        w->dutyCycle = 50;
        w->risingMin = w->risingMax = w->fallingMin = w->fallingMax = 0.0;
        return w;
    }
    // Looks up an edge by its index field rather than by its position in the list, and gives
    // nullptr when no edge has that index. The callers dereference the result directly, so they
    // only pass indexes the row holds.
    Edge* At(Waveform* w, int index) {
        for (Edge* e : SItems<Edge>(w->edges))
            if (e->index == index) return e;
        return nullptr;
    }
    // Delays get arrow head style 0 and every other kind gets 1. The relationship list is created
    // here if this is the diagram's first relationship.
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
    // The time is converted to model units, while the depth is stored as given, in the diagram's
    // vertical units.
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

// The defaults are applied first so that the settings below override them; for example, 400 ns
// becomes an end of diagram of 4e8.
void Setup(CTimingDoc& doc, double endNs) {
    doc.ApplyDefaultSettings();
    doc.m_diagramSettings.endOfDiagram = endNs * 1e6;
    doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
    doc.m_diagramSettings.zoom = 1.0;
}

// A synchronous bus write: clock, request and acknowledge, a data bus, relationships, a break.
void BuildBusWrite(CTimingDoc& doc) {
    // Every row below has durations that add up to this 400 ns end, so each one runs to the end of
    // the diagram.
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
    // Index 2 is ACK's second record, the rise at 85 ns. Its uncertainty window runs from 3 to 5
    // ns.
    b.At(ack, 2)->minUncertainty = 3e6;
    b.At(ack, 2)->maxUncertainty = 5e6;
    Waveform* data = b.Row("DATA[7:0]", kKindBus, kStateInvalid,
                           {{kStateInvalid, 60}, {kStateValid, 140}, {kStateInvalid, 40}, {kStateHighZ, 160}});
    data->bitCount = 8;
    data->msb = 7;
    data->radix = 1;
    data->labelType = kLabelValue;
    // The bus's second record, valid from 60 ns, is shown with the value text set here.
    SetEdgeExpressionText(b.At(data, 2), "165");
    b.At(data, 2)->labelType = kLabelValue;
    b.Row("IRQ_N", kKindSignal, kStateHigh, {{kStateHigh, 150}, {kStateLow, 10}, {kStateHigh, 240}})->activeLow = 1;
    // Runs from REQ's first edge to ACK's first edge and is hosted on ACK's row.
    b.Rel("tREQ", kRelDelay, "REQ", 1, "ACK", 1, "ACK");
    b.Rel("tSU", kRelSetup, "DATA[7:0]", 1, "REQ", 1, "DATA[7:0]");
    // Goes from ACK's third edge (400 ns) to DATA's third edge (240 ns) and is drawn on the bus's
    // row.
    Relationship* hold = b.Rel("tH", kRelConstraint, "ACK", 3, "DATA[7:0]", 3, "DATA[7:0]");
    hold->labelPosition = 1;
    // The break sits at 330 ns, inside the last records of every row.
    TimeBreak* br = NewTimeBreak();
    br->time = 330e6;
    br->style = 0;
    ListAppend(b.Ensure(doc.m_timeBreaks), br);
    // The text holds a CR LF pair between its two parts.
    b.Annotate(230, 6800, "Acknowledge\r\nreleases the bus");
    // Runs once every record is in place, so the regeneration sees the whole diagram.
    doc.Layout().RegenerateClocksAndLayout();
}

// Events, rulers, separators, drawings and the other states.
void BuildEventsAndDrawings(CTimingDoc& doc) {
    // Every row's durations below add up to this 300 ns end.
    Setup(doc, 300);
    Builder b{doc};
    // The separator is appended directly rather than through Row because it is not a Waveform,
    // which also makes it the first entry of the row list.
    WaveformSeparator* sep = NewWaveformSeparator();
    CopyName(sep->name, "@&-Spacer1");
    sep->extendToWorkArea = 1;
    sep->style = 1;
    SetHeapText(&sep->blocks[0].text, "<B>Inputs</B>");
    sep->blocks[0].font = MakeLogFont("Arial", 10);
    ListAppend(doc.m_waveforms, sep);
    // With a 25 ns period and a 10 ns offset, the clock is stored as 2.5e7 and 1e7.
    b.Clock("SCLK", 25, 10);
    // KEY changes at 40, 60, 200 and 300 ns. Edge 2 is the bounce record, and that record is the
    // one given three peaks.
    Waveform* key = b.Row("KEY", kKindSignal, kStateHigh, {{kStateHigh, 40}, {kStateBounce, 20}, {kStateLow, 140}, {kStateHigh, 100}});
    b.At(key, 2)->peakCount = 3;
    // OE's fourth record is the one that starts at 200 ns, and it is locked.
    Waveform* oe = b.Row("OE", kKindSignal, kStateHighZ, {{kStateHighZ, 60}, {kStateLow, 80}, {kStateHigh, 60}, {kStateHighZ, 100}});
    b.At(oe, 4)->locked = 1;
    b.Row("SDA", kKindSignal, kStateHigh, {{kStateHigh, 70}, {kStateLow, 90}, {kStateValid, 50}, {kStateHigh, 90}});
    // The ruler is appended after SDA, so it stands below every signal row. Its span covers the
    // whole 300 ns diagram.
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
    // The four graduations fall at 0, 75, 150 and 225 ns, because at advances 75e6 per name.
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

    // The sample event is triggered on SCLK's fifth edge, sits at 180 ns and is hosted on SDA. Its
    // box runs from 5 to 10 ns.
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
    // This builds F1 to F3 at 100, 160 and 260 ns, with head styles 1, 4 and 7 in that order.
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
    // The name is made before the drawing is appended, so each new name is checked against the
    // drawings already in the list only; the three drawings come out named @&-Draw1 to @&-Draw3.
    // Ensure creates the list on the first call.
    auto drawing = [&](int kind, double x1, double y1, double x2, double y2, const char* label) {
        Drawing* d = NewDrawing();
        d->drawingKind = kind;
        d->x1 = x1 * 1e6, d->y1 = y1, d->x2 = x2 * 1e6, d->y2 = y2;
        d->lineWidth = 1;
        d->lineStyle = 1;  // solid, as the drawing tool starts
        d->lineColour = Rgb(0, 0, 160);
        d->colour = Rgb(0, 0, 160);
        d->font = MakeLogFont("Arial", 9);
        d->labelOffsetY = kLabelOffsetDefaultY;
        if (label) SetHeapText(&d->labelText, label);
        MakeUniqueName(kKindDrawing, d->name, b.Ensure(doc.m_drawings));  // as the program names a new one
        ListAppend(doc.m_drawings, d);
        return d;
    };
    // Each call returns the drawing so that one field can be set after the defaults. The box's
    // lineStyle of 2 replaces the 1 set inside the lambda.
    drawing(kDrawArrow, 200, 7300, 240, 7300, "window")->endArrow = 1;
    drawing(kDrawBrace, 60, 6900, 140, 6900, "OE active");
    drawing(kDrawBox, 10, 2300, 55, 3000, nullptr)->lineStyle = 2;
    b.Annotate(10, 7600, "Free text with <I>italic</I> and sub<SUB>script</SUB>");
    doc.Layout().RegenerateClocksAndLayout();
}

struct Example {
    const char* file;
    std::function<void(CTimingDoc&)> build;
};

}  // namespace

// Each example is stored, read back into a fresh document and painted from both documents. The
// test compares the drawn texts as a multiset, so order is ignored but repeats still count, and it
// also compares the total operation count; the check for more than 10 texts makes sure the paint
// actually drew the diagram.
TEST(Examples, SaveReadBackAndPaintTheSame) {
    const Example examples[] = {{"bus_write.vld", BuildBusWrite}, {"events_and_drawings.vld", BuildEventsAndDrawings}};
    // This is null unless the variable is set, and in that case nothing is written outside the
    // temporary folder.
    const char* out = std::getenv("VELMORA_EXAMPLES_OUT");
    const std::filesystem::path tmp = UniqueTempPath("examples");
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
        // The reading document starts from the defaults, as the built one did in Setup.
        back.ApplyDefaultSettings();
        ASSERT_TRUE(back.Files().LoadDesign(path)) << ex.file;
        // A new view is made for each document, so no cache from one paint carries over to the
        // other.
        auto paint = [](CTimingDoc& d) {
            TimingDocSource source(d);
            CTimingView view(source, ViewEnvironment{});
            view.OnInitialUpdate();
            view.Transform().SetZoom(1.0);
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


// Every record of the diagram, byte for byte: rows with their edges (index included), rulers with
// their graduations, relationships, events, flags, annotations and drawings; the texts of edges
// and graduations by value.
std::vector<std::string> RecordBytes(const CTimingDoc& doc) {
    // The raw bytes catch a change in any field, including pointer fields, which are compared by
    // address. Heap texts are compared as strings instead, with a null text recorded as "(none)".
    std::vector<std::string> out;
    auto take = [&out](const void* p, std::size_t size) { out.emplace_back(static_cast<const char*>(p), size); };
    for (const void* item : SItems<const void>(doc.m_waveforms)) {
        const std::int32_t kind = KindOf(item);
        if (kind == kKindCustomRuler) {
            const auto* r = static_cast<const CustomRuler*>(item);
            take(r, sizeof *r);
            for (const RulerGraduation* g : SItems<RulerGraduation>(r->graduations)) {
                take(g, sizeof *g);
                out.emplace_back(g->text ? g->text : "(none)");
            }
        } else if (kind == kKindSeparator) take(item, sizeof(WaveformSeparator));
        // Rulers and separators were taken above; every other entry that is not a waveform kind
        // adds nothing.
        if (!IsWaveformKind(kind)) continue;
        const auto* w = static_cast<const Waveform*>(item);
        take(w, sizeof *w);
        for (const Edge* e : SItems<Edge>(w->edges)) {
            // The texts block is cleared in a copy so that the record itself is left untouched.
            // The three texts are added by value instead.
            Edge copy = *e;
            copy.texts = nullptr;  // a block the paint could make anew: the texts are compared by value
            take(&copy, sizeof copy);
            for (const char* text : {e->ShownLabel(), e->Text(), e->ValueExpr()}) out.emplace_back(text ? text : "(none)");
        }
    }
    for (const Relationship* r : SItems<Relationship>(doc.m_relationships)) take(r, sizeof *r);
    for (const SampleEvent* e : SItems<SampleEvent>(doc.m_sampleEvents)) take(e, sizeof *e);
    for (const FlagEvent* f : SItems<FlagEvent>(doc.m_flagEvents)) take(f, sizeof *f);
    for (const Annotation* a : SItems<Annotation>(doc.m_annotations)) take(a, sizeof *a);
    for (const Drawing* d : SItems<Drawing>(doc.m_drawings)) take(d, sizeof *d);
    return out;
}

// The paint reads the model and writes nothing into it: every record holds the same bytes after
// paints at three zooms (one cutting bus values short), a print and a picture (the geometry and
// the fitted labels a paint keeps are the view's), and the view has the labels' extents, measured
// again at each zoom.
TEST(Examples, PaintingLeavesTheRecordsAsTheyWere) {
    const PrinterMetrics a4{210, 297, 827, 1169, 100.0, 100.0};
    for (const auto& build : {BuildBusWrite, BuildEventsAndDrawings}) {
        CTimingDoc doc;
        build(doc);
        TimingDocSource source(doc);
        SettingsRecord settings;
        CTimingView view(source, ViewEnvironment{&settings});
        view.Transform().SetClientSize(1200, 800);
        view.OnInitialUpdate();
        // What the window does after a change, before it paints: the annotations' anchors.
        RecordingSurface measure;
        // Run before the starting bytes are taken, so anchors set here count as part of the
        // starting state; the paints afterwards must not change them.
        view.Renderer().PlaceAnnotations(measure);
        const std::vector<std::string> before = RecordBytes(doc);
        ASSERT_GT(before.size(), 20u);
        std::vector<double> widths;
        bool cut = false;
        // The cut flag is gathered across all three zooms, while the widths are summed per zoom.
        // At zoom 3 a label of the same measured size spans less time than at zoom 1, so widths[0]
        // must exceed widths[1].
        for (double zoom : {1.0, 3.0, 0.05}) {
            view.Transform().SetZoom(zoom);
            RecordingSurface dc;
            view.OnDraw(dc);
            EXPECT_GT(dc.Ops().size(), 10u);
            EXPECT_EQ(RecordBytes(doc), before) << "zoom " << zoom;
            double width = 0;
            for (const Relationship* r : SItems<Relationship>(doc.m_relationships))
                width += view.Caches().Labels().Of(r).width;
            for (const SampleEvent* e : SItems<SampleEvent>(doc.m_sampleEvents))
                width += view.Caches().Labels().Of(e).width;
            for (const FlagEvent* f : SItems<FlagEvent>(doc.m_flagEvents)) width += view.Caches().Labels().Of(f).width;
            for (const Drawing* d : SItems<Drawing>(doc.m_drawings)) width += view.Caches().Labels().Of(d).width;
            widths.push_back(width);
            for (const void* item : SItems<const void>(doc.m_waveforms))
                if (IsWaveformKind(KindOf(item)))
                    for (const Edge* e : SItems<Edge>(static_cast<const Waveform*>(item)->edges))
                        if (const FittedLabel* f = view.Caches().Fitted().Find(e)) cut = cut || f->truncated;
        }
        EXPECT_GT(widths[0], widths[1]) << "a label spans less time at a larger zoom";
        // Only the bus write example has bus values long enough to be truncated.
        if (build == BuildBusWrite) {
            EXPECT_TRUE(cut) << "a bus value cut short";
        }

        {
            // The job lives in this scope, so the check after it runs once the job has been
            // destroyed. The output hook passes each print context to the app and resets it to a
            // default context when given null.
            DiagramPrintJob job(view, settings, PrintChoices{});
            job.onOutput = [](const PrintContext* o) { App().SetOutput(o ? *o : PrintContext{}); };
            RecordingSurface measure(827, 1169, 100.0);
            const int pages = job.Begin(measure, a4);
            ASSERT_GE(pages, 1);
            RecordingSurface page(827, 1169, 100.0);
            job.PrintPage(page, 1);
            EXPECT_GT(page.Ops().size(), 10u);
            EXPECT_EQ(RecordBytes(doc), before) << "while printing";
        }
        EXPECT_EQ(RecordBytes(doc), before) << "after printing";

        RecordingSurface picture(643, 378, 96.0), screen(8, 8, 96.0);
        // The end time is divided by femtoseconds per unit to give it in shown units: with ns, 3e8
        // / 1e6 = 300.
        const PictureGeometry g = ComputePictureGeometry(doc.m_clipboardOptions, source.NameColumnWidth(),
                                                         source.EndTime() / TimeUnitFemtoseconds(source.Unit()), {96, 96});
        RenderPicture(view, picture, screen, g);
        EXPECT_GT(picture.Ops().size(), 10u);
        EXPECT_EQ(RecordBytes(doc), before) << "a picture";
    }
}

// What the view painted of arrows and annotation boxes is what the design file stores.
TEST(Examples, TheFileStoresTheArrowsAndBoxesAsPainted) {
    CTimingDoc doc;
    BuildEventsAndDrawings(doc);
    TimingDocSource source(doc);
    CTimingView view(source, ViewEnvironment{});
    view.OnInitialUpdate();
    view.Transform().SetZoom(1.0);
    RecordingSurface dc;
    // This paint fills the caches that ViewPaintedGeometry reads, so the writer stores the arrows
    // and boxes as they were painted.
    view.OnDraw(dc);
    std::vector<std::uint8_t> bytes;
    BinaryWriter out(bytes);
    const ViewPaintedGeometry painted(view.Caches());
    WriteDesign(out, "test", nullptr, false, doc.m_clipboardOptions, doc.m_diagramSettings,
                {doc.m_parameters, doc.m_waveforms, doc.m_relationships, doc.m_annotations, doc.m_timeBreaks,
                 doc.m_sampleEvents, doc.m_drawings, doc.m_flagEvents},
                &painted);
    const std::filesystem::path path = std::filesystem::path(UniqueTempPath("painted-arrows").string() + ".vld");
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    CTimingDoc back;
    back.ApplyDefaultSettings();
    ASSERT_TRUE(back.Files().LoadDesign(path.string()));
    std::filesystem::remove(path);
    ASSERT_EQ(ListCount(back.m_relationships), ListCount(doc.m_relationships));
    // The loaded relationships are walked in step with the built ones; the counts are already
    // asserted equal, so b never runs past the end.
    const SListNode* b = SFirst(back.m_relationships);
    for (const Relationship* r : SItems<Relationship>(doc.m_relationships)) {
        const auto* read = static_cast<const Relationship*>(b->item);
        const PaintedPlace& place = view.Caches().Places().Of(r);
        SCOPED_TRACE(r->name);
        // A nonzero span makes sure the comparison below is not simply zero against zero.
        EXPECT_NE(place.span, 0.0);
        EXPECT_DOUBLE_EQ(read->leftTime, place.t);
        EXPECT_DOUBLE_EQ(read->laneDepth, place.depth);
        EXPECT_DOUBLE_EQ(read->span, place.span);
        b = b->next;
    }
    const auto* note = static_cast<const Annotation*>(SFirst(back.m_annotations)->item);
    const DiagPoint box = view.Caches().AnnotationBox(static_cast<const Annotation*>(SFirst(doc.m_annotations)->item));
    // A positive width shows that the paint gave the note a box, so the stored size is compared
    // against a real one.
    EXPECT_GT(box.t, 0.0);
    EXPECT_DOUBLE_EQ(note->boxWidth, box.t);
    EXPECT_DOUBLE_EQ(note->boxHeight, box.depth);
}
