/*
 * Turns a four-number file version into "%d.%02d" text, or "X.xx" when it can't be read, and gives
 * out the version and build strings fixed at build time.
 */
#include "document/program_version.h"

#include <cstdio>

#include "program_version_build.h"

namespace {

// Keeps negative values in 0..255: -1 gives 255.
int Mod256(int x) { return ((x % 256) + 256) % 256; }

}  // namespace

std::string VersionTextFromNumbers(int a, int b, int c, int d) {
    char text[32];
    // Example: 1,2,3,4 gives "258.772"; %02d pads but never cuts.
    std::snprintf(text, sizeof text, "%d.%02d", Mod256(a) * 256 + Mod256(b), Mod256(c) * 256 + Mod256(d));
    return text;
}

std::string VersionTextFromFileVersion(const char* fileVersion) {
    int a = 0, b = 0, c = 0, d = 0;
    if (!fileVersion || std::sscanf(fileVersion, "%d,%d,%d,%d", &a, &b, &c, &d) != 4) return "X.xx";
    return VersionTextFromNumbers(a, b, c, d);
}

void GetProgramVersion(std::string* version, std::string* build) {
    if (version) *version = VersionTextFromFileVersion(VELMORA_FILE_VERSION);
    if (build) {
        // Built once on the first call, then copied out.
        static const std::string kBuild = VELMORA_PRIVATE_BUILD;
        *build = kBuild;
    }
}
