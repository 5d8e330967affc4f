/*
 * Answers questions about printers through one spooler: the installed PrintSpooler, or else a CUPS
 * one built on first use. Each query asks the spooler for its current list, so a name is checked
 * afresh each time. Edges and device blocks are only produced for a name the spooler lists.
 * DevNames packs the driver, device and port names into one byte block behind little-endian 16-bit
 * offsets.
 */
#include "platform/printing/printer_selection.h"

#include <cups/cups.h>

namespace {
// The system's printers as CUPS lists them.
class CupsSpooler : public PrintSpooler {
public:
    // The list that cupsGetDests2 allocates is freed only after every field has been copied into
    // strings, so nothing returned points into CUPS memory.
    std::vector<PrinterInfo> Printers() const override {
        std::vector<PrinterInfo> out;
        cups_dest_t* dests = nullptr;
        const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        for (int i = 0; i < count; ++i) {
            const cups_dest_t& d = dests[i];
            if (d.instance) continue;  // an instance is the same printer with other options
            PrinterInfo p;
            p.name = d.name ? d.name : "";
            auto option = [&d](const char* key) {
                const char* v = cupsGetOption(key, d.num_options, d.options);
                return std::string(v ? v : "");
            };
            p.comment = option("printer-info");
            p.driver = option("printer-make-and-model");
            p.port = option("device-uri");
            // printer-type is read as a decimal bit mask; a missing option reads as 0, which means
            // not remote.
            p.network = (std::strtol(option("printer-type").c_str(), nullptr, 10) & CUPS_PRINTER_REMOTE) != 0;
            p.isDefault = d.is_default != 0;
            out.push_back(std::move(p));
        }
        cupsFreeDests(count, dests);
        return out;
    }
    bool UnprintableEdges(const std::string& name, double mm[4]) const override {
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
        if (!dest) return false;
        cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
        cups_size_t size{};
        // Margins are copied only when both the destination info and the default media are found;
        // otherwise mm is left untouched and false is returned.
        const bool known = info && cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, 0, &size);
        if (known) {
            // CUPS gives the margins of its media in hundredths of a millimetre.
            mm[0] = size.left / 100.0;
            mm[1] = size.top / 100.0;
            mm[2] = size.right / 100.0;
            mm[3] = size.bottom / 100.0;
        }
        if (info) cupsFreeDestInfo(info);
        cupsFreeDests(1, dest);
        return known;
    }
};

const PrintSpooler* g_spooler = nullptr;

const PrinterInfo* Find(const std::vector<PrinterInfo>& printers, const std::string& name) {
    for (const PrinterInfo& p : printers)
        if (p.name == name) return &p;
    return nullptr;
}
}  // namespace

void SetPrintSpooler(const PrintSpooler* spooler) { g_spooler = spooler; }

const PrintSpooler& GetPrintSpooler() {
    static const CupsSpooler cups;
    return g_spooler ? *g_spooler : cups;
}

bool GetUnprintableEdges(const std::string& name, double mm[4]) {
    // mm is zeroed first, so every false return leaves all four edges at 0. Negative edges are
    // clamped to 0.
    for (int i = 0; i < 4; ++i) mm[i] = 0.0;
    if (!CanPrintWithoutDialog(name)) return false;
    double edges[4] = {0.0, 0.0, 0.0, 0.0};
    if (!GetPrintSpooler().UnprintableEdges(name, edges)) return false;
    for (int i = 0; i < 4; ++i) mm[i] = edges[i] > 0.0 ? edges[i] : 0.0;
    return true;
}

bool CanPrintWithoutDialog(const std::string& name) {
    return !name.empty() && Find(GetPrintSpooler().Printers(), name) != nullptr;
}

// A block too short for word i gives 0, so an empty block makes every name read from offset 0 as
// empty.
std::uint16_t DevNames::Word(int i) const {
    const std::size_t at = static_cast<std::size_t>(i) * 2;
    if (block.size() < at + 2) return 0;
    return static_cast<std::uint16_t>(block[at] | (block[at + 1] << 8));
}

namespace {
// Reading stops at a zero byte or at the end of the block, so a missing terminator or an offset
// past the end gives a shorter or empty string.
std::string TextAt(const std::vector<std::uint8_t>& block, std::size_t at) {
    std::string s;
    for (; at < block.size() && block[at]; ++at) s += static_cast<char>(block[at]);
    return s;
}
}  // namespace

std::string DevNames::Driver() const { return TextAt(block, DriverOffset()); }
std::string DevNames::Device() const { return TextAt(block, DeviceOffset()); }
std::string DevNames::Output() const { return TextAt(block, OutputOffset()); }

DevNames MakeDevNames(const std::string& driver, const std::string& device, const std::string& port) {
    DevNames n;
    n.block.assign(8, 0);
    // The offsets follow the 8-byte header; e.g. driver "ab" and device "cde" put the driver at 8,
    // the device at 11 and the port at 15, and the fourth word stays 0.
    const std::size_t words[3] = {8, 8 + driver.size() + 1, 8 + driver.size() + 1 + device.size() + 1};
    for (int i = 0; i < 3; ++i) {
        n.block[static_cast<std::size_t>(i) * 2] = static_cast<std::uint8_t>(words[i] & 0xFF);
        n.block[static_cast<std::size_t>(i) * 2 + 1] = static_cast<std::uint8_t>((words[i] >> 8) & 0xFF);
    }
    for (const std::string* s : {&driver, &device, &port}) {
        n.block.insert(n.block.end(), s->begin(), s->end());
        n.block.push_back(0);
    }
    return n;
}

bool GetDefaultPrinterName(std::string& name) {
    name.clear();
    for (const PrinterInfo& p : GetPrintSpooler().Printers())
        if (p.isDefault) {
            name = p.name;
            return true;
        }
    return false;
}

bool GetPrinterDevice(const std::string& name, DevNames* names, DevMode* mode) {
    if (!names || !mode) return false;
    const std::vector<PrinterInfo> printers = GetPrintSpooler().Printers();
    const PrinterInfo* p = Find(printers, name);
    if (!p) return false;
    *names = MakeDevNames(p->driver, p->name, p->port);
    mode->deviceName = p->name;
    return true;
}
