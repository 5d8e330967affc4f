#pragma once
// The program's version text ("%d.%02d") and build text, named in design files, the splash and
// About windows and the update check.
#include <string>

// "%d.%02d" of (a x 256 + b) and (c x 256 + d), each number taken modulo 256.
std::string VersionTextFromNumbers(int a, int b, int c, int d);
// The version text of a file-version string "a,b,c,d" (blanks before each number allowed);
// "X.xx" when four numbers cannot be read.
std::string VersionTextFromFileVersion(const char* fileVersion);
// The program's own version and build texts, from the numbers fixed when it was built.
void GetProgramVersion(std::string* version, std::string* build);
