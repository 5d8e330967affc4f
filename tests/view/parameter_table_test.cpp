// The printed parameter table on a recording surface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "document/expression_evaluator.h"
#include "document/model/records.h"
#include "view/print/parameter_table.h"
#include "view/recording_surface.h"

using namespace view;

namespace {
// Copies a C string into malloc'd memory so each Parameter gets its own copy of the text. A null
// input gives null, as tC's missing expression does.
char* Dup(const char* s) {
    if (!s) return nullptr;
    char* out = static_cast<char*>(std::malloc(std::strlen(s) + 1));
    std::strcpy(out, s);
    return out;
}

// Owns a fresh parameter list and a print job that points at it. The destructor destroys the list
// forward with FreeParameter, so every Parameter added lives exactly as long as the Table. The
// title and the 12-point Courier New font are set for every test.
struct Table {
    ListHeader* list = ListCreate();
    ParameterTableJob job;
    Table() {
        job.parameters = list;
        job.font = MakeLogFont("Courier New", 12);
        job.title = "Bus cycle";
    }
    ~Table() {
        DListDestroy(list, kDestroyForward, FreeParameter);
    }
    // Stores one value as both minimum and maximum, so a plain parameter prints a single number. A
    // couple is made afterwards by setting isCouple and raising maximum, as tD does. Passing valid
    // as false stands for an expression that could not be evaluated.
    Parameter* Add(const char* name, const char* expr, double value, bool valid = true, bool violated = false) {
        Parameter* p = NewParameter();
        p->name = Dup(name);
        p->expression = Dup(expr);
        p->minimum = p->maximum = value;
        p->valueValid = valid;
        p->violated = violated;
        DListAppend(list, p);
        return p;
    }
};

// The first two numbers are the paper's size in millimetres: the pages-across check divides the
// table width by 210.
const PrinterMetrics kA4{210, 297, 827, 1169, 100.0, 100.0};
}  // namespace

TEST(ParameterTable, RowsCarryListPositionsMarksAndValues) {
    Table t;
    t.job.format = NumberFormat{2};
    t.Add("tA", "2+3", 5);
    t.Add("tB", "tX*2", 1, false);       // not evaluable: "?" and its stored value
    t.Add("tC", nullptr, 7, true, true);  // violated: "!"
    Parameter* couple = t.Add("tD", "1,2", 1);
    couple->isCouple = 1;
    couple->maximum = 2;
    // Starting at list position 1 skips tA, which leaves three rows out of four parameters.
    t.job.first = 1;
    RecordingSurface dc(827, 1169, 100.0);
    const ParameterTableMeasures m = MeasureParameterTable(dc, t.job);
    EXPECT_EQ(m.count, 3);
    DrawParameterTable(dc, t.job, m);
    EXPECT_TRUE(dc.Texts("tA").empty());
    EXPECT_EQ(dc.Texts("1").size(), 1u);  // the position in the whole list, not the table's row
    EXPECT_EQ(dc.Texts("?").size(), 1u);
    EXPECT_EQ(dc.Texts("?")[0]->pts[0].y, dc.Texts("tB")[0]->pts[0].y);
    EXPECT_EQ(dc.Texts("!")[0]->pts[0].y, dc.Texts("tC")[0]->pts[0].y);
    EXPECT_EQ(dc.Texts("1.00").size(), 1u);
    EXPECT_EQ(dc.Texts("1.00,2.00").size(), 1u);
    EXPECT_EQ(dc.Texts("VALUE")[0]->pts[0].x, (m.c + m.s + m.n + m.e + 50) * 100);
    EXPECT_EQ(dc.Texts("VALUE")[0]->font.weight, kFontWeightBold);
}

TEST(ParameterTable, EmptyRangeAndGridSwitches) {
    Table t;
    t.Add("tA", "1", 1);
    // Position 5 lies past the only parameter, so the range is empty and count is 0.
    t.job.first = 5;
    RecordingSurface dc(827, 1169, 100.0);
    ParameterTableMeasures m = MeasureParameterTable(dc, t.job);
    EXPECT_EQ(m.count, 0);
    t.job.horizontalGrid = t.job.verticalGrid = false;
    DrawParameterTable(dc, t.job, m);
    // Title, column titles and an empty frame h + 2 mm high; only that line under the titles.
    ASSERT_EQ(dc.OfKind(OpKind::Rectangle).size(), 1u);
    const LRect frame = dc.OfKind(OpKind::Rectangle)[0]->Bounds();
    EXPECT_EQ(frame.top - frame.bottom, (m.h + 2) * 100);
    EXPECT_EQ(dc.OfKind(OpKind::Line).size(), 1u);
    EXPECT_EQ(dc.Texts("DESCRIPTION").size(), 1u);

    // The table goes back to the whole list, which now holds two parameters, with both grids on.
    t.job.first = 0;
    t.Add("tB", "2", 2);
    t.job.horizontalGrid = t.job.verticalGrid = true;
    dc.Clear();
    m = MeasureParameterTable(dc, t.job);
    DrawParameterTable(dc, t.job, m);
    EXPECT_EQ(dc.OfKind(OpKind::Line).size(), 1u + 5u + 1u);  // titles, five columns, one row between
}

// The pages across are the table width in millimetres rounded up to whole 210 mm papers; for
// example, 450 mm gives (450 + 209) / 210 = 3. Page 2 is the second paper across, since there is
// one page down. Its origin is 210 mm at 100 units per millimetre.
TEST(ParameterTable, WideTablesGoOnAcrossWholePapers) {
    Table t;
    std::string longName(400, 'x');  // far wider than one paper
    t.Add(longName.c_str(), "1", 1);
    RecordingSurface dc(827, 1169, 100.0);
    const ParameterTableMeasures m = MeasureParameterTable(dc, t.job);
    const PageLayout pages = ParameterTablePages(m, kA4);
    EXPECT_EQ(pages.pagesAcross, (m.WidthMm() + 209) / 210);
    EXPECT_GE(pages.pagesAcross, 2);
    EXPECT_EQ(pages.pagesDown, 1);
    RecordingSurface second(827, 1169, 100.0);
    PrintParameterTablePage(second, t.job, m, pages, kA4, 2);
    EXPECT_EQ(second.Origin().x, 21000);  // the next paper width, no overlap
}
