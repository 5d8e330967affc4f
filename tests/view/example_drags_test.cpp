// Drags on the shipped example with events and drawings, through the view's interaction: its
// drawings, named as the program names new ones or left without names as other tools' files
// leave them, and an edge drag after rows were added with no paint between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/design_files.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/model/lookups.h"
#include "interaction_fixture.h"

using namespace viewtest;

namespace {

class ExampleDragTest : public InteractionTest {
public:
    void Open(const char* file) {
        ASSERT_TRUE(doc.Files().LoadDesign(std::string(VELMORA_TEST_DATA) + "/../../resources/examples/" + file));
        Make(doc.m_diagramSettings.zoom);
    }
    std::vector<Drawing*> Drawings() const {
        std::vector<Drawing*> all;
        for (Drawing* d : SItems<Drawing>(doc.m_drawings)) all.push_back(d);
        return all;
    }
    static std::vector<double> Points(const std::vector<Drawing*>& drawings) {
        std::vector<double> p;
        for (const Drawing* d : drawings) p.insert(p.end(), {d->x1, d->y1, d->x2, d->y2});
        return p;
    }
    Waveform* Row(const char* name) const { return static_cast<Waveform*>(FindWaveformByName(name, doc.m_waveforms)->item); }
};

class ExampleDrawingTest : public ExampleDragTest, public ::testing::WithParamInterface<bool> {};

// Each drawing, named or not, is the one a drag moves, a double click opens and Delete takes, and
// Undo gives it back at its place.
TEST_P(ExampleDrawingTest, EachDrawingIsTheOneThatMovesOpensAndComesBack) {
    const bool named = GetParam();
    {
        Open("events_and_drawings.vld");
        std::vector<Drawing*> drawings = Drawings();
        ASSERT_EQ(drawings.size(), 3u);
        if (named) {
            for (std::size_t i = 0; i < drawings.size(); ++i)
                EXPECT_STREQ(drawings[i]->name, ("@&-Draw" + std::to_string(i + 1)).c_str());
        } else {
            for (Drawing* d : drawings) d->name[0] = '\0';
        }
        const std::vector<double> before = Points(drawings);
        for (std::size_t i = 0; i < drawings.size(); ++i) {
            SCOPED_TRACE(i);
            Drawing* d = drawings[i];
            // A quarter along its top line: off its handles and its label.
            const double ns = (d->x1 + (d->x2 - d->x1) / 4) / kNs, depth = d->y1;
            Drag(depth, ns, {ns + 10});
            ASSERT_EQ(UndoText(), "Move Draw");
            std::vector<double> moved = before;
            moved[4 * i] += 10 * kNs, moved[4 * i + 2] += 10 * kNs;
            EXPECT_EQ(Points(drawings), moved);
            doc.History().Undo();
            Paint();
            EXPECT_EQ(Points(drawings), before);

            host.opened.clear();
            Move(ns, depth);
            DoubleClick(ns, depth);
            ASSERT_EQ(host.opened.size(), 1u);
            EXPECT_EQ(host.opened[0].kind, PropertyTarget::Drawing);
            EXPECT_EQ(host.opened[0].object, d);

            // Selected by a click and deleted: the others stay; Undo puts it back in its place.
            Down(ns, depth);
            Up(ns, depth);
            ui->OnKeyUp(ViewKey::Delete);
            std::vector<Drawing*> left = drawings;
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            EXPECT_EQ(Drawings(), left);
            doc.History().Undo();
            Paint();
            drawings = Drawings();
            ASSERT_EQ(drawings.size(), 3u);
            EXPECT_EQ(Points(drawings), before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(NamedOrNot, ExampleDrawingTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "AsShipped" : "WithoutNames"; });

// Rows added with no paint since (the add actions only scroll the views), then an edge drag: the
// view takes the moved row's times with the lanes as they are now, not those laid out for the
// rows before.
TEST_F(ExampleDragTest, AnEdgeDragAfterRowsWereAddedWithNoPaintBetween) {
    Open("events_and_drawings.vld");
    Waveform* sda = Row("SDA");
    doc.Edits().AddState(sda, 20 * kNs);
    Waveform* w = NewWaveform();
    CopyName(w->name, "Sig1");
    w->edges = ListCreate();
    AddEdge(nullptr, kLabelDefault, w->edges, kStateHigh, 50 * kNs);
    doc.Edits().AddWaveform(w);
    // SDA's fourth state starts at 210 ns: pressed on its start, moved, the model changes live.
    const double depth = Mid(sda);
    Down(210, depth);
    Move(214, depth, {true});
    Move(218, depth, {true});
    EXPECT_EQ(ui->Mode(), ToolDragEdge);
    Up(218, depth);
    EXPECT_EQ(UndoText(), "Edit Edge");
    EXPECT_EQ(view->Caches().Lanes().rows.size(), static_cast<std::size_t>(ListCount(doc.m_waveforms)));
}

}  // namespace
