// OK on a property dialog whose fields nobody touched changes nothing: every stored field of the
// saved diagram stays as it was, the diagram does not show as modified and Undo has nothing new.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "dialogs/clock_prop_dlg.h"
#include "dialogs/dialog_base.h"
#include "dialogs/property_dialogs.h"
#include "dialogs/ruler_prop_dlg.h"
#include "dialogs/separator_prop_dlg.h"
#include "document/drivers/diagram_dialogs.h"
#include "document/drivers/object_drivers.h"
#include "document/drivers/shape_drivers.h"
#include "document/drivers/waveform_drivers.h"
#include "document/design_files.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/object_copies.h"
#include "document/model/lookups.h"
#include "document/scripted_app_services.h"
#include "document/timing_doc.h"
#include "platform/message_service.h"
#include "settings/settings_store.h"
#include "tests/document/design_fields.h"

namespace {

namespace fs = std::filesystem;

// One object's dialog, opened through its driver.
struct Opening {
    std::string what;
    std::function<void(CTimingDoc&)> open;
};

// Every object of a diagram with a property dialog, found by position so that each opening
// finds its object again in a freshly loaded copy.
std::vector<Opening> EveryObjectDialog(const CTimingDoc& doc) {
    std::vector<Opening> out;
    auto nth = [](const ListHeader* list, int n) {
        SListNode* node = SFirst(list);
        while (node && n-- > 0) node = node->next;
        return node ? node->item : nullptr;
    };
    int i = 0;
    for (const void* item : SItems<const void>(doc.m_waveforms)) {
        const int at = i++;
        const std::string name = GetObjectNamePtr(item);
        out.push_back({"dialog of '" + name + "'",
                       [=](CTimingDoc& d) { EditObjectProperties(d, nth(d.m_waveforms, at)); }});
        if (KindOf(item) == kKindCustomRuler) {
            const auto* ruler = static_cast<const CustomRuler*>(item);
            for (int g = 0; g < static_cast<int>(ListCount(ruler->graduations)); ++g)
                out.push_back({"graduation " + std::to_string(g) + " of '" + name + "'", [=](CTimingDoc& d) {
                                   EditGraduationMarkerProperties(d, static_cast<CustomRuler*>(nth(d.m_waveforms, at)), g);
                               }});
        }
        if (!IsWaveformKind(KindOf(item))) continue;
        for (const Edge* e : SItems<const Edge>(static_cast<const Waveform*>(item)->edges)) {
            const std::int32_t index = e->index;
            const std::string record = " record " + std::to_string(index) + " of '" + name + "'";
            auto row = [=](CTimingDoc& d) { return static_cast<Waveform*>(nth(d.m_waveforms, at)); };
            if (e->state == kStateBounce) {
                out.push_back({"bounce" + record, [=](CTimingDoc& d) { EditContactBounceProperties(d, row(d), index); }});
                continue;
            }
            out.push_back({"edge" + record, [=](CTimingDoc& d) { EditEdgeProperties(d, row(d), index); }});
            out.push_back({"state" + record, [=](CTimingDoc& d) { EditStateProperties(d, row(d), index); }});
        }
    }
    auto each = [&](const ListHeader* list, const char* kind, auto edit) {
        const int count = static_cast<int>(ListCount(list));
        for (int n = 0; n < count; ++n)
            out.push_back({std::string(kind) + " " + std::to_string(n), [=](CTimingDoc& d) { edit(d, n); }});
    };
    each(doc.m_relationships, "relationship", [=](CTimingDoc& d, int n) { EditObjectProperties(d, nth(d.m_relationships, n)); });
    each(doc.m_annotations, "annotation", [=](CTimingDoc& d, int n) { EditObjectProperties(d, nth(d.m_annotations, n)); });
    each(doc.m_sampleEvents, "sample event", [=](CTimingDoc& d, int n) { EditObjectProperties(d, nth(d.m_sampleEvents, n)); });
    each(doc.m_flagEvents, "flag", [=](CTimingDoc& d, int n) { EditObjectProperties(d, nth(d.m_flagEvents, n)); });
    each(doc.m_drawings, "drawing", [=](CTimingDoc& d, int n) {
        EditDrawingProperties(d, static_cast<Drawing*>(nth(d.m_drawings, n)));
    });
    each(doc.m_timeBreaks, "time break", [=](CTimingDoc& d, int n) {
        EditTimeBreakProperties(d, static_cast<const TimeBreak*>(nth(d.m_timeBreaks, n))->time);
    });
    return out;
}

class UnchangedOk : public ::testing::Test {
protected:
    UnchangedOk() {
        // The flag dialog keeps its list of types in the settings store: a file of the test's own.
        store = fs::temp_directory_path() / ("velmora-unchanged-" + std::to_string(::getpid()) + ".ini");
        fs::remove(store);
        SetSettingsFilePaths(store.string(), "");
    }
    ~UnchangedOk() override {
        SetSettingsFilePaths("", "");
        fs::remove(store);
        for (const std::string& p : saved) fs::remove(p);
    }

    static std::string Example(const char* file) {
        const fs::path data = VELMORA_TEST_DATA;
        const fs::path examples = data / ".." / ".." / "resources" / "examples";
        return (fs::exists(examples / file) ? examples / file : data / file).string();
    }

    // The diagram's stored fields as a save writes them.
    design_fields::Fields SavedFields(CTimingDoc& doc) {
        const std::string path = (fs::temp_directory_path() / ("velmora-unchanged-" + std::to_string(::getpid()) + "-" +
                                                                std::to_string(saved.size()) + ".vld"))
                                     .string();
        saved.push_back(path);
        EXPECT_TRUE(doc.Files().StoreDesign(path));
        CTimingDoc reread;
        EXPECT_TRUE(reread.Files().LoadDesign(path));
        return design_fields::AllFields(reread);
    }

    // Opens the dialog on a fresh copy of the file, presses OK on it as it opened (after first,
    // which may open and OK a dialog of its own), and says what changed: messages shown, a
    // dialog left open, the modified mark, an Undo step, and every stored field that differs.
    std::string OkUnchanged(const std::string& file, const Opening& opening, std::function<void(Dialog&)> first = {}) {
        CTimingDoc doc;
        if (!doc.Files().LoadDesign(file)) return "cannot load";
        const design_fields::Fields before = SavedFields(doc);
        messages.Clear();
        bool refused = false;
        host.Then([&](Dialog& d) {
            if (first) first(d);
            d.Press(kIdOk);
            if (d.IsOpen()) {
                refused = true;
                d.Cancel();
            }
        });
        opening.open(doc);
        std::string out;
        for (const std::string& m : messages.Texts()) out += "message: " + m + "\n";
        if (refused) out += "OK refused\n";
        if (doc.IsModified()) out += "shows as modified\n";
        if (doc.History().UndoDescription()) out += std::string("Undo: ") + doc.History().UndoDescription() + "\n";
        return out + design_fields::Differences(before, SavedFields(doc));
    }

    fs::path store;
    std::vector<std::string> saved;
    ScriptedAppServices app;
    ScopedMessageCapture messages;
    ScriptedDialogHost host;
    HostDialogRunner runner;
};

TEST_F(UnchangedOk, EveryObjectOfTheExamplesKeepsItsDiagramOnAnUnchangedOk) {
    for (const char* file : {"bus_write.vld", "events_and_drawings.vld", "sram_read.vld"}) {
        const std::string path = Example(file);
        CTimingDoc doc;
        ASSERT_TRUE(doc.Files().LoadDesign(path)) << file;
        const std::vector<Opening> openings = EveryObjectDialog(doc);
        EXPECT_GT(openings.size(), 10u) << file;
        for (const Opening& o : openings) EXPECT_EQ(OkUnchanged(path, o), "") << file << ": " << o.what;
    }
}

// The rows' dialogs left the diagram's default grid line style and width at the row's, so that
// the next save carried another grid type.
TEST_F(UnchangedOk, ASignalLeftAsItWasKeepsTheDiagramsGridDefaults) {
    CTimingDoc doc;
    ASSERT_TRUE(doc.Files().LoadDesign(Example("bus_write.vld")));
    Waveform* req = static_cast<Waveform*>(SFirst(doc.m_waveforms)->next->item);
    ASSERT_NE(req->gridLineStyle, doc.m_diagramSettings.gridType);  // the fault needs them apart
    const DiagramSettings before = doc.m_diagramSettings;
    host.Then([](Dialog& d) { d.Press(kIdOk); });
    EditWaveformProperties(doc, req);
    EXPECT_EQ(doc.m_diagramSettings.gridType, before.gridType);
    EXPECT_EQ(doc.m_diagramSettings.gridWidth, before.gridWidth);
}

// Each of these recorded a step of its own on an OK that changed nothing.
TEST_F(UnchangedOk, SignalClockEdgeAndFlagRecordNothingWhenLeftAsTheyWere) {
    const std::string bus = Example("bus_write.vld"), events = Example("events_and_drawings.vld");
    auto row = [](CTimingDoc& d, const char* name) { return static_cast<Waveform*>(d.FindWaveformNode(name)->item); };
    const Opening cases[] = {
        {"signal", [&](CTimingDoc& d) { EditWaveformProperties(d, row(d, "REQ")); }},
        {"clock", [&](CTimingDoc& d) { EditWaveformProperties(d, row(d, "CLK")); }},
        {"edge", [&](CTimingDoc& d) { EditEdgeProperties(d, row(d, "REQ"), 2); }},
    };
    for (const Opening& c : cases) EXPECT_EQ(OkUnchanged(bus, c), "") << c.what;
    const Opening flag{"flag", [](CTimingDoc& d) { EditFlagEventProperties(d, static_cast<FlagEvent*>(SFirst(d.m_flagEvents)->item)); }};
    EXPECT_EQ(OkUnchanged(events, flag), "") << flag.what;
}

// A clock derived from another with an offset of its own (TXC_D, from CLK250 at half its
// frequency, 2 ns later): Derived ... and OK on both dialogs keep its offset and its jitters.
TEST_F(UnchangedOk, ADerivedClockKeepsItsOwnOffsetThroughAnUnchangedDerivedOk) {
    const std::string file = Example("rgmii_tx.vld");
    CTimingDoc doc;
    ASSERT_TRUE(doc.Files().LoadDesign(file));
    const Waveform* txcd = static_cast<const Waveform*>(doc.FindWaveformNode("TXC_D")->item);
    ASSERT_STREQ(txcd->sourceClock, "CLK250");
    ASSERT_NE(txcd->clockOffset, static_cast<const Waveform*>(doc.FindWaveformNode("CLK250")->item)->clockOffset);
    const Opening clock{"TXC_D", [](CTimingDoc& d) {
                            EditWaveformProperties(d, static_cast<Waveform*>(d.FindWaveformNode("TXC_D")->item));
                        }};
    EXPECT_EQ(OkUnchanged(file, clock,
                          [&](Dialog& d) {
                              const std::string offset = d.Text(clock_dlg::kOffset);
                              host.Then([](Dialog& derived) { derived.Press(kIdOk); });
                              d.Click(clock_dlg::kDerived);
                              EXPECT_EQ(d.Text(clock_dlg::kOffset), offset);
                          }),
              "");
}

// What edits leave and the dialogs could not show as they are: graduations between whole display
// units, a signal made a bus (its initial state no bus choice), a measure holding a value (its
// dialog shows none). An unchanged OK keeps each as it is.
TEST_F(UnchangedOk, WhatTheDialogsCannotShowStaysAsItIsOnAnUnchangedOk) {
    const std::string file = (fs::temp_directory_path() / ("velmora-unchanged-made-" + std::to_string(::getpid()) + ".vld")).string();
    saved.push_back(file);
    {
        CTimingDoc doc;
        ASSERT_TRUE(doc.Files().LoadDesign(Example("bus_write.vld")));
        CustomRuler* ruler = NewCustomRuler();
        CopyName(ruler->name, "@&-Ruler9");
        ruler->endTime = 100.5 * doc.ShownUnitFactor();
        ruler->steps = 4;
        RebuildRulerGraduations(ruler, -1);
        ListAppend(doc.m_waveforms, ruler);
        Waveform* req = static_cast<Waveform*>(doc.FindWaveformNode("REQ")->item);
        ASSERT_EQ(req->kind, kKindSignal);
        doc.Edits().ConvertWaveform(req, kKindBus);
        Relationship* measure = NewRelationship();
        measure->relKind = kRelMeasure;
        CopyName(measure->name, "M9");
        CopyName(measure->startRow, "REQ");
        CopyName(measure->endRow, "ACK");
        measure->startEdge = measure->endEdge = 1;
        SetHeapText(&measure->valueExpr, "5");
        ListAppend(doc.m_relationships, measure);
        ASSERT_TRUE(doc.Files().StoreDesign(file));
    }
    auto ruler = [](CTimingDoc& d) { return static_cast<CustomRuler*>(d.FindWaveformNode("@&-Ruler9")->item); };
    std::vector<Opening> cases = {
        {"bus made of a signal", [](CTimingDoc& d) { EditWaveformProperties(d, static_cast<Waveform*>(d.FindWaveformNode("REQ")->item)); }},
        {"measure with a value", [](CTimingDoc& d) {
             EditObjectProperties(d, FindRelationshipByName("M9", d.m_relationships)->item);
         }},
    };
    for (int g = 0; g < 4; ++g)
        cases.push_back({"graduation " + std::to_string(g), [=](CTimingDoc& d) { EditGraduationMarkerProperties(d, ruler(d), g); }});
    for (const Opening& c : cases) EXPECT_EQ(OkUnchanged(file, c), "") << c.what;
}

// The shipped ruler has no steps and the separator is lower than a row may be made: both are the
// program's own and pass their dialogs' checks as they are.
TEST_F(UnchangedOk, TheShippedRulerAndSeparatorPassTheirOwnChecks) {
    const std::string file = Example("events_and_drawings.vld");
    CTimingDoc doc;
    ASSERT_TRUE(doc.Files().LoadDesign(file));
    const Opening cases[] = {
        {"ruler", [](CTimingDoc& d) { EditCustomRulerProperties(d, static_cast<CustomRuler*>(d.FindWaveformNode("@&-Ruler1")->item)); }},
        {"separator", [](CTimingDoc& d) { EditSeparatorProperties(d, static_cast<WaveformSeparator*>(d.FindWaveformNode("@&-Spacer1")->item)); }},
    };
    for (const Opening& c : cases) EXPECT_EQ(OkUnchanged(file, c), "") << c.what;
    // Typed, a step is still judged.
    messages.Clear();
    host.Then([](Dialog& d) {
        d.Type(ruler_dlg::kSteps, "x");
        d.Press(kIdOk);
        d.Cancel();
    });
    EditCustomRulerProperties(doc, static_cast<CustomRuler*>(doc.FindWaveformNode("@&-Ruler1")->item));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"'Step' should be numeric and not negative"});
}

}  // namespace
