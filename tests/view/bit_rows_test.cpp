// The bit rows of a shown bus: they end where the bus ends, whatever moves the end, and their
// names, which stand for no row of their own, say so when pressed, double-clicked or right-clicked.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/model/lookups.h"
#include "interaction_fixture.h"
#include "saved_diagram.h"
#include "tests/unique_temp.h"

using namespace viewtest;

namespace {

class BitRowsTest : public InteractionTest {
public:
    BitRowsTest() {
        AddSignal("a", {{kStateHigh, 10}, {kStateLow, 30}});
        // D[3:0] holds 5, 6, 7 up to 60 ns, shown as D_0 (top) to D_3 (right above the bus).
        bus = AppendExpandedBus(doc, "D[3:0]", 3, {{kStateValid, 20}, {kStateValid, 20}, {kStateValid, 20}}, 5);
        doc.m_diagramSettings.endOfDiagram = 200 * kNs;
        Make();
        painting = std::make_unique<PaintingView>(*this);
        doc.AddView(painting.get());
    }
    ~BitRowsTest() override {
        doc.RemoveView(painting.get());
        std::filesystem::remove_all(folder);
    }
    Waveform* Bit(int i) const {
        return static_cast<Waveform*>(FindWaveformByName(("D_" + std::to_string(i)).c_str(), doc.m_waveforms)->item);
    }
    std::vector<Waveform*> BusAndBits() const { return {bus, Bit(0), Bit(1), Bit(2), Bit(3)}; }
    static double EndOf(const Waveform* w) {
        double t = GetWaveformStartTime(w);
        for (const Edge* e : SItems<const Edge>(w->edges)) t += e->duration;
        return t;
    }
    std::vector<char> WouldSave() { return viewtest::WouldSave(doc, folder / "scratch.vld"); }

    std::filesystem::path folder = [] {
        const std::filesystem::path p = UniqueTempPath("bit-rows");
        std::filesystem::create_directories(p);
        return p;
    }();
    Waveform* bus;
    std::unique_ptr<PaintingView> painting;
};

// Every way a bit row's end can move moves the bus's end, and the other bits' with it: no bit is
// left unknown (Invalid) where the bus's value is known (a state added to the bus has none yet),
// and one Undo gives back the diagram as it was saved.
TEST_F(BitRowsTest, ABitRowEndsWhereItsBusEnds) {
    const struct {
        const char* name;
        const char* undo;
        double end;  // ns
        std::function<void(BitRowsTest&)> edit;
    } cases[] = {
        {"the top bit row's end dragged out", "Edit Edge", 80, [](BitRowsTest& t) { t.Drag(t.Mid(t.Bit(0)), 60, {70, 80}); }},
        {"the end of the bit row above the bus dragged in", "Edit Edge", 50,
         [](BitRowsTest& t) { t.Drag(t.Mid(t.Bit(3)), 60, {55, 50}); }},
        {"a click right of a bit row's end", "Add State", 90,
         [](BitRowsTest& t) {
             t.Down(90, t.Mid(t.Bit(2)));
             t.Up(90, t.Mid(t.Bit(2)));
         }},
        {"Add State on a bit row", "Add State", 75, [](BitRowsTest& t) { t.doc.Edits().AddState(t.Bit(1), 15 * kNs); }},
        {"the diagram's end moved before the rows' end", nullptr, 45,
         [](BitRowsTest& t) { t.doc.Edits().SetDiagramEnd(45); }},
    };
    const std::vector<char> original = WouldSave();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit(*this);
        ASSERT_NE(UndoText(), "(none)");
        if (c.undo) {
            EXPECT_EQ(UndoText(), c.undo);
        }
        std::vector<bool> unknown;
        for (const Edge* e : SItems<const Edge>(bus->edges))
            unknown.push_back(e->state == kStateInvalid || !e->ValueExpr() || !e->ValueExpr()[0]);
        for (const Waveform* w : BusAndBits()) {
            SCOPED_TRACE(w->name);
            EXPECT_DOUBLE_EQ(EndOf(w), c.end * kNs);
            EXPECT_EQ(ListCount(w->edges), ListCount(bus->edges)) << "each bit shows each of the bus's states";
            if (w == bus) continue;
            std::size_t k = 0;
            for (const Edge* e : SItems<const Edge>(w->edges)) EXPECT_EQ(e->state == kStateInvalid, unknown[k++]) << k;
        }
        doc.History().Undo();
        EXPECT_EQ(Difference(WouldSave(), original), "");
    }
}

// While the end is dragged the bits go with the bus, as they stand once the drag is recorded.
TEST_F(BitRowsTest, WhileABitRowsEndIsDraggedEveryBitGoesWithIt) {
    const double y = Mid(Bit(3));
    Down(60, y);
    Move(70, y, {true});
    for (const Waveform* w : BusAndBits()) EXPECT_DOUBLE_EQ(EndOf(w), 70 * kNs) << w->name;
    Up(70, y);
    EXPECT_EQ(UndoText(), "Edit Edge");
    for (const Waveform* w : BusAndBits()) EXPECT_DOUBLE_EQ(EndOf(w), 70 * kNs) << w->name;
}

// A bit row's name has no properties, menu or move of its own: a press, a double click or a right
// click on it opens nothing, and the status line says why and where to go instead, as a notice
// that the hints of what the mouse passes over next leave readable.
TEST_F(BitRowsTest, ABitRowNameSaysWhyItOpensNothing) {
    const double y = Mid(Bit(2));
    const std::string why = "D_2 is bit 2 of bus D[3:0]: its name has no properties, menu or move; use the bus's name";
    // Off the row and back: the last reason goes with the mouse.
    auto freshOnName = [&] {
        Move(-15, Mid(Bit(0)));
        Move(-15, y);
        ASSERT_EQ(host.status, "Edit Bus");
    };
    freshOnName();
    Down(-15, y);
    Up(-15, y);
    EXPECT_EQ(host.status, why) << "press";
    EXPECT_EQ(host.notice, why);
    EXPECT_TRUE(view->Selection().SelectedWaveforms().empty());
    freshOnName();
    DoubleClick(-15, y);
    EXPECT_TRUE(host.opened.empty());
    EXPECT_EQ(host.status, why) << "double click";
    freshOnName();
    const DevPoint p = At(-15, y);
    ui->OnRButtonUp(p.x, p.y);
    EXPECT_TRUE(host.menus.empty());
    EXPECT_EQ(host.status, why) << "right click";
    // The bus's own name has them.
    Move(-15, Mid(bus));
    DoubleClick(-15, Mid(bus));
    ASSERT_EQ(host.opened.size(), 1u);
    EXPECT_EQ(host.opened[0].object, bus);
}

}  // namespace
