#include <gtest/gtest.h>

#include "platform/printing/printer_selection.h"

namespace {
class FakeSpooler : public PrintSpooler {
public:
    std::vector<PrinterInfo> printers;
    std::vector<double> edges;  // left, top, right, bottom of every printer; none when empty
    std::vector<PrinterInfo> Printers() const override { return printers; }
    bool UnprintableEdges(const std::string&, double mm[4]) const override {
        if (edges.size() != 4) return false;
        for (int i = 0; i < 4; ++i) mm[i] = edges[static_cast<std::size_t>(i)];
        return true;
    }
};

struct Installed {
    FakeSpooler spooler;
    Installed() { SetPrintSpooler(&spooler); }
    ~Installed() { SetPrintSpooler(nullptr); }
};
}  // namespace

TEST(PrinterSelection, DeviceNamesPackDriverPrinterAndPort) {
    Installed s;
    s.spooler.printers = {{"P", "", "D", "O", false, false}};
    DevNames names;
    DevMode mode;
    ASSERT_TRUE(GetPrinterDevice("P", &names, &mode));
    EXPECT_EQ(names.DriverOffset(), 8);
    EXPECT_EQ(names.DeviceOffset(), 10);
    EXPECT_EQ(names.OutputOffset(), 12);
    EXPECT_EQ(names.Word(3), 0);  // not the default
    EXPECT_EQ(std::vector<std::uint8_t>(names.block.begin() + 8, names.block.end()),
              (std::vector<std::uint8_t>{'D', 0, 'P', 0, 'O', 0}));
    EXPECT_EQ(names.Device(), "P");
    EXPECT_EQ(mode.deviceName, "P");
}

TEST(PrinterSelection, UnknownPrinterMakesNothingAndTheDefaultIsFound) {
    Installed s;
    s.spooler.printers = {{"office", "Laser", "", "", false, false}, {"lab", "", "", "", true, true}};
    DevNames names;
    DevMode mode;
    EXPECT_FALSE(GetPrinterDevice("nowhere", &names, &mode));
    EXPECT_TRUE(names.block.empty());
    EXPECT_FALSE(GetPrinterDevice("office", &names, nullptr));
    std::string name = "stale";
    EXPECT_TRUE(GetDefaultPrinterName(name));
    EXPECT_EQ(name, "lab");
    s.spooler.printers.clear();
    EXPECT_FALSE(GetDefaultPrinterName(name));
    EXPECT_EQ(name, "");
}

// A job goes straight to a printer only when the spooler lists it: any other name (none, or the
// print dialog's own file printer) would leave a direct job waiting for it for ever.
TEST(PrinterSelection, OnlyTheSpoolersPrintersAreReachedWithoutTheDialog) {
    Installed s;
    s.spooler.printers = {{"office", "Laser", "", "", false, true}};
    EXPECT_TRUE(CanPrintWithoutDialog("office"));
    EXPECT_FALSE(CanPrintWithoutDialog(""));
    EXPECT_FALSE(CanPrintWithoutDialog("Print to File"));
    EXPECT_FALSE(CanPrintWithoutDialog("Office"));
    s.spooler.printers.clear();
    EXPECT_FALSE(CanPrintWithoutDialog("office"));
}

// A printer's unprintable edges come from its spooler; a name it does not list (the file printer)
// prints to the paper's edge.
TEST(PrinterSelection, UnprintableEdgesComeFromTheSpoolersPrinter) {
    Installed s;
    s.spooler.printers = {{"office", "Laser", "", "", false, true}};
    s.spooler.edges = {4.2, 6.35, 4.2, -1.0};
    double mm[4];
    ASSERT_TRUE(GetUnprintableEdges("office", mm));
    EXPECT_DOUBLE_EQ(mm[0], 4.2);
    EXPECT_DOUBLE_EQ(mm[1], 6.35);
    EXPECT_DOUBLE_EQ(mm[3], 0.0);  // nothing negative
    EXPECT_FALSE(GetUnprintableEdges("Print to File", mm));
    EXPECT_DOUBLE_EQ(mm[0] + mm[1] + mm[2] + mm[3], 0.0);
    s.spooler.edges.clear();
    EXPECT_FALSE(GetUnprintableEdges("office", mm));
}
