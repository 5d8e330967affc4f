#pragma once
// Whole design files on disk: read into memory in one go, and written through a temporary file in
// the same folder that is renamed over the old one only once every byte is on disk, so that a
// failed save never damages the previous file.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/binary_stream.h"

// Largest file read whole (far beyond any diagram; keeps a wrong file from taking all memory).
constexpr long long kMaxReadFileSize = 4LL * 1024 * 1024 * 1024;

// Reads the whole regular file; false with the system's reason in *error when it cannot be read
// (a device, pipe or folder is refused) or holds more than maxSize bytes. Throws std::bad_alloc
// when its bytes do not fit in memory (out then empty, nothing left open).
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out, std::string* error = nullptr,
                   long long maxSize = kMaxReadFileSize);

// Opens the regular file for reading in pieces (BinaryReader over it), refusing what
// ReadFileBytes refuses; none with the system's reason in *error. The caller closes it.
std::FILE* OpenFileForReading(const std::string& path, std::string* error = nullptr,
                              long long maxSize = kMaxReadFileSize);

// The name of a save's temporary file beside path: path, ".saving-" and six random letters or
// digits (the XXXXXX that mkostemp fills in). When that is longer than the folder takes a name,
// the file's name in it is cut as NameThatFits cuts it.
std::string SaveTempPattern(const std::string& path);
// A name for a file beside path that ends in suffix: the file's name and suffix, or, when that is
// longer than the folder takes a name, the file's name cut at the start of a character with "~"
// and eight hex digits of the whole name's hash before suffix, so that cut names of files whose
// names begin alike stay apart. The same path and suffix always give the same name.
std::string NameThatFits(const std::string& path, const std::string& suffix);
// Removes the temporary files that saves of path killed mid-write left beside it (only regular
// files of this user named by SaveTempPattern). Every save does it first.
void RemoveLeftoverSaves(const std::string& path);

// Writes bytes to path atomically: a temporary file beside it, flushed to disk, then renamed over
// path. The file keeps the permissions of the one it replaces. On failure the temporary file is
// removed, path is untouched, and *error holds the system's reason.
bool SaveBytesAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                         std::string* error = nullptr);

// How a save hands bytes to its temporary file, as write(2) does: the count taken, or -1 with
// errno. None is the system's own; a stand-in plays a full disk or a short device.
using FileWrite = std::function<ssize_t(int fd, const void* data, std::size_t size)>;

// The same, with the content streamed by write (which may throw; the temporary file is then removed
// and the exception passed on). A writer that reports a failed write fails the save, as does a
// file write that fails or takes nothing.
bool SaveAtomically(const std::string& path, const std::function<void(BinaryWriter&)>& write,
                    std::string* error = nullptr, const FileWrite& fileWrite = {});
