#pragma once
// Parameters files (".vlv"): a diagram's parameter list on its own, so that parameters can be
// carried from one diagram to another. The records are the design file's parameter records:
// 0x0B, one 0x18 record per parameter, 0xFE, and nothing after it.
//
// Reading is all or nothing: the whole file is read and checked into a list of its own before
// anything is merged, so a damaged or foreign file leaves the diagram's list as it was.
#include <cstdint>
#include <string>
#include <vector>

#include "document/model/list.h"
#include "platform/binary_stream.h"

struct Parameter;

// Largest parameters file read: 100,000 parameters take about 5 MB.
constexpr long long kMaxParametersFileSize = 64LL * 1024 * 1024;

// The file's bytes for the list (none: an empty list). Parameters without a name are left
// out: the reader refuses them.
std::vector<std::uint8_t> ParametersFileBytes(const ListHeader* parameters);

// Reads a whole parameters file into a new doubly linked list of Parameter records (empty for
// an empty file). Throws the design file's codes: -1 short read, -2 a tag, a record or trailing
// bytes the format does not allow (a record without a name, a name that is no parameter name,
// over-long texts, a couple flag other than 0 or 1), -3 out of memory; nothing is left allocated then.
ListHeader* ReadParametersFile(BinaryReader& in);

// Merges what was read into *list (created when none): a parameter of the same name (case and
// argument list ignored) takes every value and text of the read one, keeping its place; others
// are appended in file order. Takes the records of read over and frees its nodes. Throws
// std::bad_alloc, before anything moved (read freed, *list as it was), when memory runs out.
// merged (when given) gets the records of *list that took a read one's values, once each, in
// file order.
void MergeParameters(ListHeader** list, ListHeader* read, std::vector<Parameter*>* merged = nullptr);

// Messages of the two commands ("%s" the file name).
std::string ParametersFileOpenError();
std::string ParametersFileFormatError(const std::string& path);  // 62025
std::string ParametersFileReadError(const std::string& path);    // 62024

// Reads path and merges it into *list. False, with the message for the user in *message and
// *list untouched, when the file cannot be read, is not a parameters file (a file larger than
// kMaxParametersFileSize is refused as one before it is read) or does not fit in memory.
bool ImportParametersFile(const std::string& path, ListHeader** list, std::string* message,
                          std::vector<Parameter*>* merged = nullptr);
// Writes the list to path through a temporary file; false with the message when it failed.
bool ExportParametersFile(const std::string& path, const ListHeader* list, std::string* message);
