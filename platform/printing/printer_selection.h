#pragma once
// The printers of the system and the blocks that name one of them for a print job: the device
// names (driver, printer, port, packed as one block with their offsets) and the printer's
// settings. The system's print spooler is reached through PrintSpooler (CUPS in the program,
// a fake in tests).
#include <cstdint>
#include <string>
#include <vector>

struct PrinterInfo {
    std::string name;
    std::string comment;  // empty when the printer has none
    std::string driver;
    std::string port;
    bool network = false;  // the printer belongs to another machine
    bool isDefault = false;
};

class PrintSpooler {
public:
    virtual ~PrintSpooler() = default;
    // Every printer the spooler knows, in its order; empty when there is none (or no spooler).
    virtual std::vector<PrinterInfo> Printers() const = 0;
    // The edges of the named printer's default paper it cannot print on, in millimetres from the
    // left, top, right and bottom edge; false when the spooler does not say.
    virtual bool UnprintableEdges(const std::string& name, double mm[4]) const { return false; }
};

// The installed spooler; with none installed, the system's CUPS.
void SetPrintSpooler(const PrintSpooler* spooler);
const PrintSpooler& GetPrintSpooler();

// Driver, printer and port names packed as one block: four 16-bit words (the offsets of the three
// names and a default flag), then the three names, each with its terminating zero.
struct DevNames {
    std::vector<std::uint8_t> block;
    std::uint16_t Word(int i) const;
    std::uint16_t DriverOffset() const { return Word(0); }
    std::uint16_t DeviceOffset() const { return Word(1); }
    std::uint16_t OutputOffset() const { return Word(2); }
    std::string Driver() const;
    std::string Device() const;
    std::string Output() const;
};
DevNames MakeDevNames(const std::string& driver, const std::string& device, const std::string& port);

// A printer's own settings as this system keeps them: the printer they belong to. The paper,
// orientation and copies live with the print data of the program's printing.
struct DevMode {
    std::string deviceName;
};

// True when a job can go to the named printer without the system's print dialog: the spooler
// lists it. Any other name (none, or a printer the print dialog offers of its own such as printing
// to a file) can only be reached through that dialog; a job sent there directly waits forever.
bool CanPrintWithoutDialog(const std::string& name);

// The named printer's unprintable edges (left, top, right, bottom, millimetres) as its spooler
// reports them; all 0 (and false) for a name the spooler does not list or does not describe.
bool GetUnprintableEdges(const std::string& name, double mm[4]);

// True when the system has a default printer; its name in name (emptied first).
bool GetDefaultPrinterName(std::string& name);
// The device names and settings of the named printer; false (and nothing made) when there is no
// such printer or an output is missing.
bool GetPrinterDevice(const std::string& name, DevNames* names, DevMode* mode);
