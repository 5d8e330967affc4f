#pragma once
// Bus values written in a radix, bit strings, and the bit-level helpers that keep an expanded bus
// and its bit rows consistent. The derivations themselves are BusRows' (bus_rows.h).
#include <cstdint>
#include <set>
#include <string>

#include "document/model/records.h"

enum BusRadix : std::int32_t {
    kRadixDec = 0,
    kRadixHex = 1,
    kRadixBin = 2,
    kRadixAscii = 3,
};

constexpr int kMaxBusBits = 1024;
constexpr double kBusEdgeMerge = 100.0;  // femtoseconds: closer bit-row edges are one bus edge
constexpr char kBusValueError[] = "!ERR";

class DiagramContent;

// text becomes the value in the radix (0 Dec, 1 Hex, 2 Bin) or "!ERR", parameters named in it
// taken from the diagram; Ascii (3) leaves it and returns 1. Returns the evaluation's status.
int FormatValueInRadix(const DiagramContent& diagram, std::string& text, double* value, int radix, int bitWidth);
// Bits hi..lo of a bus record as a bit string (most significant first), or "!ERR".
std::string GetEdgeBitSlice(const DiagramContent& diagram, const Edge* e, int width, int lo, int hi);

// A bus's bit range is usable when 1 <= width <= 1024 and 0 <= lsb <= msb < width.
bool IsBusBitRangeValid(const Waveform* bus);

// Bits hi..lo of a bit text that carries a one-character prefix (see the derivations for the
// extra character a two-character "B#" prefix gives).
std::string ExtractBits(const std::string& text, int width, int lo, int hi);

// The first record whose end (records laid from 0.0) lies after t - 100 fs, or none; when it
// starts less than 100 fs from s its own non-negative uncertainties come back (else 0.0).
Edge* FindEdgeCoveringTime(const Waveform* w, double t, double s, double* minOut, double* maxOut);

// Inserts t unless a time within 100 fs (inclusive) is already there.
void InsertEdgeTime(std::set<double>& times, double t);

// The base of bit-row names: the bus name up to its first "[".
std::string BusBaseName(const char* busName);
// The name of the bus's bit row of that bit: its base name, "_" and the bit.
std::string BitRowName(const char* busName, int bit);
// Whether the bus, as it stands, shows a bit row of that bit (it is expanded and the bit lies in
// its range).
bool ShowsBitRow(const Waveform* bus, int bit);
