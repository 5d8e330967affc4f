#include <gtest/gtest.h>

#include "platform/printing/printer_selection.h"

namespace {
class FakeSpooler : public PrintSpooler {
public:
    std::vector<PrinterInfo> printers;
    std::vector<PrinterInfo> Printers() const override { return printers; }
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
