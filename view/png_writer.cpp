#include "view/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include "document/design_file_io.h"

namespace view {
namespace {

constexpr std::uint32_t kRgbMask = 0x00FFFFFFu;
constexpr std::uint32_t kNoColour = 0xFFFFFFFFu;  // never a masked pixel
constexpr std::size_t kPaletteColours = 256;
// Rows are packed in strips of about this many bytes: enough for deflate's 32 KB window to find
// its matches, small enough to share out among threads and to keep each thread's rows in cache.
constexpr std::size_t kStripBytes = std::size_t{1} << 20;
constexpr std::size_t kStripsPerThread = 4;
// The zlib stream is cut into IDAT chunks of at most this many bytes.
constexpr std::size_t kIdatBytes = std::size_t{1} << 20;

// A picture's rows as 0x00RRGGBB words (the top byte may hold anything).
class PixelRows {
public:
    PixelRows(int width, int height) : width_(width), height_(height) {}
    virtual ~PixelRows() = default;
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Row y, either in place or put into scratch (Width() words).
    virtual const std::uint32_t* Row(int y, std::uint32_t* scratch) const = 0;

private:
    int width_;
    int height_;
};

class WordRows : public PixelRows {
public:
    explicit WordRows(const PixelWords& words) : PixelRows(words.width, words.height), words_(words) {}
    const std::uint32_t* Row(int y, std::uint32_t* scratch) const override {
        const std::uint8_t* row = words_.data + static_cast<std::size_t>(y) * words_.stride;
        if (reinterpret_cast<std::uintptr_t>(row) % alignof(std::uint32_t) == 0)
            return reinterpret_cast<const std::uint32_t*>(row);
        std::memcpy(scratch, row, static_cast<std::size_t>(Width()) * sizeof(std::uint32_t));
        return scratch;
    }

private:
    PixelWords words_;
};

class RgbRows : public PixelRows {
public:
    explicit RgbRows(const RasterImage& image) : PixelRows(image.width, image.height), pixels_(image.pixels.data()) {}
    const std::uint32_t* Row(int y, std::uint32_t* scratch) const override {
        const std::uint8_t* p = pixels_ + static_cast<std::size_t>(y) * Width() * 3;
        for (int x = 0; x < Width(); ++x, p += 3) scratch[x] = (p[0] << 16) | (p[1] << 8) | p[2];
        return scratch;
    }

private:
    const std::uint8_t* pixels_;
};

// An 8-bit picture: an index past its palette is black.
class IndexRows : public PixelRows {
public:
    explicit IndexRows(const RasterImage& image) : PixelRows(image.width, image.height), pixels_(image.pixels.data()) {
        colours_.fill(0);
        for (std::size_t i = 0; i < colours_.size() && i < image.palette.size(); ++i)
            colours_[i] = (RedOf(image.palette[i]) << 16) | (GreenOf(image.palette[i]) << 8) | BlueOf(image.palette[i]);
    }
    const std::uint32_t* Row(int y, std::uint32_t* scratch) const override {
        const std::uint8_t* p = pixels_ + static_cast<std::size_t>(y) * Width();
        for (int x = 0; x < Width(); ++x) scratch[x] = colours_[p[x]];
        return scratch;
    }

private:
    const std::uint8_t* pixels_;
    std::array<std::uint32_t, 256> colours_;
};

// A thread's walk down a strip of rows, which tells when a row repeats the one before it: most
// rows of a diagram do, and what was worked out for that row holds for them.
class RowWalk {
public:
    explicit RowWalk(const PixelRows& rows)
        : rows_(rows), scratch_{std::vector<std::uint32_t>(rows.Width()), std::vector<std::uint32_t>(rows.Width())} {}
    void Restart() { last_ = nullptr; }
    // Row y; repeated tells whether it is the row read just before, pixel for pixel.
    const std::uint32_t* Read(int y, bool& repeated) {
        const std::uint32_t* row = rows_.Row(y, scratch_[flip_].data());
        flip_ ^= 1;
        repeated = last_ && std::memcmp(row, last_, scratch_[0].size() * sizeof(std::uint32_t)) == 0;
        last_ = row;
        return row;
    }

private:
    const PixelRows& rows_;
    std::vector<std::uint32_t> scratch_[2];  // a row read into one stays whole while the next is read
    int flip_ = 0;
    const std::uint32_t* last_ = nullptr;
};

// Colours and their palette numbers, by open addressing: a quarter full at most.
class ColourTable {
public:
    ColourTable() { keys_.fill(kNoColour); }
    // Adds the colour as number index; false when it was there already.
    bool Add(std::uint32_t colour, std::uint8_t index) {
        std::size_t s = Slot(colour);
        while (keys_[s] != kNoColour) {
            if (keys_[s] == colour) return false;
            s = (s + 1) % keys_.size();
        }
        keys_[s] = colour;
        numbers_[s] = index;
        return true;
    }
    // The number of a colour that is there.
    std::uint8_t Number(std::uint32_t colour) const {
        std::size_t s = Slot(colour);
        while (keys_[s] != colour) s = (s + 1) % keys_.size();
        return numbers_[s];
    }

private:
    static std::size_t Slot(std::uint32_t colour) { return (colour * 2654435761u) >> 22; }
    std::array<std::uint32_t, 1024> keys_;
    std::array<std::uint8_t, 1024> numbers_{};
};

std::thread StartThread(std::function<void()> work) { return std::thread(std::move(work)); }

// Runs work(strip, worker) for every strip, on up to threads threads (fewer when the system
// starts fewer); false when any work failed (threw).
bool ForEachStrip(std::size_t strips, unsigned threads, const StartHelper& start,
                  const std::function<bool(std::size_t, unsigned)>& work) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    auto run = [&](unsigned worker) {
        try {
            for (std::size_t s = next++; s < strips && !failed; s = next++)
                if (!work(s, worker)) failed = true;
        } catch (...) {
            failed = true;
        }
    };
    std::vector<std::thread> helpers;
    try {
        helpers.reserve(threads);
        for (unsigned t = 1; t < threads; ++t) helpers.push_back(start([&run, t] { run(t); }));
    } catch (...) {
        // No memory for another stack, or no thread left: the strips go to those that started.
    }
    run(0);
    for (std::thread& t : helpers) t.join();
    return !failed;
}

// The colours of the picture in ascending order; once more than 256 are found, some of them
// only (more than 256 still).
std::vector<std::uint32_t> Colours(const PixelRows& rows, int stripRows, std::size_t strips, unsigned threads,
                                   const StartHelper& start) {
    std::vector<std::vector<std::uint32_t>> found(strips);
    std::atomic<bool> tooMany{false};
    std::vector<RowWalk> walks(threads, RowWalk(rows));
    ForEachStrip(strips, threads, start, [&](std::size_t strip, unsigned worker) {
        ColourTable seen;
        std::vector<std::uint32_t>& mine = found[strip];
        RowWalk& walk = walks[worker];
        walk.Restart();
        const int end = std::min(rows.Height(), static_cast<int>(strip + 1) * stripRows);
        for (int y = static_cast<int>(strip) * stripRows; y < end && !tooMany; ++y) {
            bool repeated = false;
            const std::uint32_t* row = walk.Read(y, repeated);
            if (repeated) continue;
            std::uint32_t last = kNoColour;
            for (int x = 0; x < rows.Width(); ++x) {
                const std::uint32_t c = row[x] & kRgbMask;
                if (c == last) continue;
                last = c;
                if (!seen.Add(c, 0)) continue;
                mine.push_back(c);
                if (mine.size() > kPaletteColours) {
                    tooMany = true;
                    break;
                }
            }
        }
        return true;
    });
    std::vector<std::uint32_t> all;
    for (const std::vector<std::uint32_t>& mine : found) all.insert(all.end(), mine.begin(), mine.end());
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

int PaethPredictor(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Row of bytes (bpp bytes a pixel) filtered into out (the filter byte, then the bytes) by the
// filter whose bytes add up to the least as signed values, the usual guess of what packs best.
void FilterRow(const std::uint8_t* row, const std::uint8_t* prior, std::size_t n, int bpp, std::uint8_t* out,
               std::vector<std::uint8_t>& trial) {
    trial.resize(n);
    unsigned long best = ~0ul;
    for (std::uint8_t type = 0; type < 5; ++type) {
        unsigned long sum = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const int a = i >= static_cast<std::size_t>(bpp) ? row[i - bpp] : 0;
            const int b = prior[i];
            const int c = i >= static_cast<std::size_t>(bpp) ? prior[i - bpp] : 0;
            int predicted = 0;
            switch (type) {
            case 1: predicted = a; break;
            case 2: predicted = b; break;
            case 3: predicted = (a + b) / 2; break;
            case 4: predicted = PaethPredictor(a, b, c); break;
            default: break;
            }
            trial[i] = static_cast<std::uint8_t>(row[i] - predicted);
            sum += static_cast<unsigned long>(std::abs(static_cast<int>(static_cast<std::int8_t>(trial[i]))));
        }
        if (sum < best) {
            best = sum;
            out[0] = type;
            std::memcpy(out + 1, trial.data(), n);
        }
    }
}

// One strip's rows packed as a piece of a raw deflate stream that the next strip's piece continues.
struct PackedStrip {
    std::vector<std::uint8_t> bytes;
    uLong adler = 1;  // of the filtered rows
    std::size_t rawBytes = 0;
};

// A thread's deflate state and room for one strip packed, kept from strip to strip.
class StripPacker {
public:
    explicit StripPacker(int level) : level_(level) {}
    ~StripPacker() {
        if (ready_) deflateEnd(&z_);
    }
    StripPacker(const StripPacker&) = delete;
    StripPacker& operator=(const StripPacker&) = delete;

    // The filtered rows packed; the last strip ends the stream, any other ends on a byte boundary.
    bool Pack(const std::vector<std::uint8_t>& raw, bool last, PackedStrip& out) {
        if (!ready_) {
            if (deflateInit2(&z_, level_, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
            ready_ = true;
        } else if (deflateReset(&z_) != Z_OK) {
            return false;
        }
        const std::size_t bound = deflateBound(&z_, static_cast<uLong>(raw.size())) + 64;
        if (room_.size() < bound) room_.resize(bound);
        z_.next_in = const_cast<Bytef*>(raw.data());
        z_.avail_in = static_cast<uInt>(raw.size());
        z_.next_out = room_.data();
        z_.avail_out = static_cast<uInt>(room_.size());
        const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
        for (;;) {
            const int r = deflate(&z_, flush);
            if (r == Z_STREAM_ERROR) return false;
            if (last ? r == Z_STREAM_END : z_.avail_in == 0 && z_.avail_out > 0) break;
            if (z_.avail_out == 0) {  // not expected past deflateBound, but never cut short
                const std::size_t used = room_.size();
                room_.resize(used * 2);
                z_.next_out = room_.data() + used;
                z_.avail_out = static_cast<uInt>(used);
            }
        }
        out.bytes.assign(room_.begin(), room_.begin() + static_cast<std::ptrdiff_t>(z_.total_out));
        out.adler = adler32(1, raw.data(), static_cast<uInt>(raw.size()));
        out.rawBytes = raw.size();
        return true;
    }

private:
    int level_;
    bool ready_ = false;
    z_stream z_{};
    std::vector<std::uint8_t> room_;
};

void PutU32Be(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data, std::size_t n) {
    PutU32Be(out, static_cast<std::uint32_t>(n));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (n) out.insert(out.end(), data, data + n);
    PutU32Be(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(n + 4))));
}

// The zlib stream's header: deflate with a 32 KB window, and the level it was packed at.
std::array<std::uint8_t, 2> ZlibHeader(int level) {
    const int levelFlag = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    const unsigned cmf = 0x78, flg = static_cast<unsigned>(levelFlag) << 6;
    return {static_cast<std::uint8_t>(cmf), static_cast<std::uint8_t>(flg + 31 - (cmf * 256 + flg) % 31)};
}

std::vector<std::uint8_t> Encode(const PixelRows& rows, int level, unsigned threads, const StartHelper& start) {
    level = std::clamp(level, 0, 9);
    const int width = rows.Width(), height = rows.Height();
    const std::size_t rgbRowBytes = static_cast<std::size_t>(width) * 3 + 1;
    const int stripRows = static_cast<int>(std::clamp<std::size_t>(kStripBytes / rgbRowBytes, 1, height));
    const std::size_t strips = (static_cast<std::size_t>(height) + stripRows - 1) / stripRows;
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    // A thread takes a few strips at least: starting one costs more than packing a strip or two.
    threads = static_cast<unsigned>(std::clamp<std::size_t>(strips / kStripsPerThread, 1, threads));

    const std::vector<std::uint32_t> colours = Colours(rows, stripRows, strips, threads, start);
    const bool indexed = colours.size() <= kPaletteColours;
    ColourTable numbers;
    for (std::size_t i = 0; indexed && i < colours.size(); ++i) numbers.Add(colours[i], static_cast<std::uint8_t>(i));
    const int bpp = indexed ? 1 : 3;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * bpp;
    // Palette rows, and rows packed fast, are left unfiltered: flat areas and lines pack as well so.
    const bool filtered = !indexed && level > 1;

    struct Scratch {
        Scratch(const PixelRows& rows, int level) : walk(rows), packer(level) {}
        RowWalk walk;
        StripPacker packer;
        std::vector<std::uint8_t> raw, row, prior, trial;
    };
    std::vector<std::unique_ptr<Scratch>> scratch;
    for (unsigned t = 0; t < threads; ++t) scratch.push_back(std::make_unique<Scratch>(rows, level));
    std::vector<PackedStrip> packed(strips);
    // Row y's bytes into out; false when the row repeats the one read before, and out was left alone.
    auto bytesOf = [&](int y, Scratch& s, std::uint8_t* out) {
        bool repeated = false;
        const std::uint32_t* row = s.walk.Read(y, repeated);
        if (repeated) return false;
        if (indexed) {
            std::uint32_t last = kNoColour;
            std::uint8_t number = 0;
            for (int x = 0; x < width; ++x) {
                const std::uint32_t c = row[x] & kRgbMask;
                if (c != last) {
                    last = c;
                    number = numbers.Number(c);
                }
                out[x] = number;
            }
        } else {
            for (int x = 0; x < width; ++x, out += 3) {
                out[0] = static_cast<std::uint8_t>(row[x] >> 16);
                out[1] = static_cast<std::uint8_t>(row[x] >> 8);
                out[2] = static_cast<std::uint8_t>(row[x]);
            }
        }
        return true;
    };
    const bool done = ForEachStrip(strips, threads, start, [&](std::size_t strip, unsigned worker) {
        Scratch& s = *scratch[worker];
        s.walk.Restart();
        const int begin = static_cast<int>(strip) * stripRows, end = std::min(height, begin + stripRows);
        s.raw.resize(static_cast<std::size_t>(end - begin) * (rowBytes + 1));
        if (filtered) {
            s.row.resize(rowBytes);
            s.prior.assign(rowBytes, 0);
            if (begin > 0) bytesOf(begin - 1, s, s.prior.data());
        }
        std::uint8_t* out = s.raw.data();
        for (int y = begin; y < end; ++y, out += rowBytes + 1) {
            if (!filtered) {
                out[0] = 0;
                if (!bytesOf(y, s, out + 1)) std::memcpy(out + 1, out - rowBytes, rowBytes);
                continue;
            }
            if (!bytesOf(y, s, s.row.data())) s.row = s.prior;
            FilterRow(s.row.data(), s.prior.data(), rowBytes, bpp, out, s.trial);
            std::swap(s.row, s.prior);
        }
        return s.packer.Pack(s.raw, strip + 1 == strips, packed[strip]);
    });
    if (!done) return {};

    std::vector<std::uint8_t> stream;
    std::size_t streamBytes = 6;
    for (const PackedStrip& p : packed) streamBytes += p.bytes.size();
    stream.reserve(streamBytes);
    const std::array<std::uint8_t, 2> header = ZlibHeader(level);
    stream.insert(stream.end(), header.begin(), header.end());
    uLong adler = 1;
    for (PackedStrip& p : packed) {
        stream.insert(stream.end(), p.bytes.begin(), p.bytes.end());
        adler = adler32_combine(adler, p.adler, static_cast<z_off_t>(p.rawBytes));
        std::vector<std::uint8_t>().swap(p.bytes);
    }
    PutU32Be(stream, static_cast<std::uint32_t>(adler));

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.reserve(stream.size() + 3 * colours.size() + 256);
    std::vector<std::uint8_t> ihdr;
    PutU32Be(ihdr, static_cast<std::uint32_t>(width));
    PutU32Be(ihdr, static_cast<std::uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, static_cast<std::uint8_t>(indexed ? 3 : 2), 0, 0, 0});  // depth, colour type, ...
    PutChunk(png, "IHDR", ihdr.data(), ihdr.size());
    if (indexed) {
        std::vector<std::uint8_t> plte;
        for (std::uint32_t c : colours)
            plte.insert(plte.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                                     static_cast<std::uint8_t>(c)});
        PutChunk(png, "PLTE", plte.data(), plte.size());
    }
    for (std::size_t at = 0; at < stream.size(); at += kIdatBytes)
        PutChunk(png, "IDAT", stream.data() + at, std::min(kIdatBytes, stream.size() - at));
    PutChunk(png, "IEND", nullptr, 0);
    return png;
}

bool Save(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
    if (bytes.empty()) {
        if (error) *error = "There is no picture to write.";
        return false;
    }
    return SaveBytesAtomically(path, bytes, error);
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const RasterImage& image, int level, unsigned threads) {
    return EncodePng(image, level, threads, StartThread);
}

std::vector<std::uint8_t> EncodePng(const RasterImage& image, int level, unsigned threads, const StartHelper& start) {
    if (!FillsPicture(image)) return {};
    if (image.bitCount == 8) return Encode(IndexRows(image), level, threads, start);
    return Encode(RgbRows(image), level, threads, start);
}

std::vector<std::uint8_t> EncodePng(const PixelWords& image, int level, unsigned threads) {
    if (image.width <= 0 || image.height <= 0 || !image.data ||
        image.stride < static_cast<std::size_t>(image.width) * 4)
        return {};
    return Encode(WordRows(image), level, threads, StartThread);
}

bool SavePngFile(const std::string& path, const RasterImage& image, int level, std::string* error) {
    return Save(path, EncodePng(image, level), error);
}

bool SavePngFile(const std::string& path, const PixelWords& image, int level, std::string* error) {
    return Save(path, EncodePng(image, level), error);
}

}  // namespace view
