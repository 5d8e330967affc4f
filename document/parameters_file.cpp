#include "document/parameters_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "document/design_file.h"
#include "document/design_file_io.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/parameter_list.h"

using namespace design_tag;

namespace {

bool IsWritable(const Parameter* p) { return p && p->name && *p->name && CheckParameterName(p->name) == 0; }

// The couple flag chooses how the value is shown and compared: anything but 0 or 1 is a damaged
// record. The valid flag is read as 0 or 1.
void CheckFlags(Parameter* p) {
    if (p->isCouple != 0 && p->isCouple != 1) throw kDesignBadTag;
    p->valueValid = p->valueValid ? 1 : 0;
}

void ReplaceText(char*& own, char*& read) {
    FreeHeapText(own);
    own = read;
    read = nullptr;
}

}  // namespace

std::vector<std::uint8_t> ParametersFileBytes(const ListHeader* parameters) {
    std::vector<std::uint8_t> bytes;
    BinaryWriter out(bytes);
    out.WriteByte(kParameters);
    for (DListNode* n = DFirst(parameters); n; n = n->next) {
        const auto* p = static_cast<const Parameter*>(n->item);
        if (!IsWritable(p)) continue;
        if (std::isfinite(p->minimum) && std::isfinite(p->maximum)) {
            WriteDesignParameter(p, out);
            continue;
        }
        // The reader refuses values that are no number: such a value goes out as an invalid 0.
        Parameter shown = *p;
        shown.minimum = shown.maximum = 0.0;
        shown.valueValid = 0;
        WriteDesignParameter(&shown, out);
    }
    out.WriteByte(kEnd);
    return bytes;
}

ListHeader* ReadParametersFile(BinaryReader& in) {
    ListHeader* list = ListCreate();
    if (!list) throw kDesignNoMemory;
    try {
        if (in.ReadByte() != kParameters) throw kDesignBadTag;
        for (std::uint8_t tag = in.ReadByte(); tag != kEnd; tag = in.ReadByte()) {
            if (tag != kParameter) throw kDesignBadTag;
            Parameter* p = NewParameter();
            if (!DListAppend(list, p)) {
                FreeParameter(p);
                throw kDesignNoMemory;
            }
            ReadDesignParameter(p, in);
            // A record without a usable name could be neither found nor shown.
            if (!IsWritable(p)) throw kDesignBadTag;
            CheckFlags(p);
        }
        if (!in.AtEnd()) throw kDesignBadTag;
    } catch (...) {
        FreeParameterList(&list);
        throw;
    }
    return list;
}

void MergeParameters(ListHeader** list, ListHeader* read, std::vector<Parameter*>* merged) {
    if (!read) return;
    // Where each read record goes (none: appended; else the parameter that takes its values) is
    // worked out before anything moves, so that running out of memory leaves the list as it was.
    // The list's names are indexed once: a lookup per record would index them again after every
    // append, which made large files take time growing with the square of their size.
    std::vector<Parameter*> takers;
    std::vector<Parameter*> dropped;  // no node for them: freed once no later record names them
    std::vector<char> firstTake;      // by record: the first to take its parameter's values
    try {
        std::unordered_map<std::string, Parameter*> byName;
        for (DListNode* n = DFirst(*list); n; n = n->next)
            if (auto* p = static_cast<Parameter*>(n->item)) byName.emplace(FoldedStem(p->name), p);
        takers.reserve(static_cast<std::size_t>(ListCount(read)));
        dropped.reserve(takers.capacity());
        for (DListNode* n = DFirst(read); n; n = n->next) {
            auto* p = static_cast<Parameter*>(n->item);
            const auto [at, added] = byName.emplace(FoldedStem(p->name), p);
            takers.push_back(added ? nullptr : at->second);
        }
        if (merged) {
            // A name the file holds twice is reported once; the room is taken before anything moves.
            std::unordered_set<const Parameter*> taken;
            std::size_t i = 0;
            for (DListNode* n = DFirst(read); n; n = n->next, ++i)
                firstTake.push_back(taken.insert(takers[i] ? takers[i] : static_cast<Parameter*>(n->item)).second);
            merged->reserve(merged->size() + takers.size());
        }
    } catch (const std::bad_alloc&) {
        FreeParameterList(&read);
        throw;
    }
    if (!*list && DFirst(read)) *list = ListCreate();
    if (!*list) {
        FreeParameterList(&read);
        return;
    }
    std::size_t k = 0;
    while (DListNode* n = DFirst(read)) {
        auto* p = static_cast<Parameter*>(n->item);
        DListRemove(read, n, nullptr);
        if (Parameter* own = takers[k++]) {
            ReplaceText(own->name, p->name);
            ReplaceText(own->expression, p->expression);
            ReplaceText(own->description, p->description);
            ReplaceText(own->unit, p->unit);
            own->minimum = p->minimum;
            own->maximum = p->maximum;
            own->isCouple = p->isCouple;
            own->valueValid = p->valueValid;
            own->violated = p->violated;
            FreeParameter(p);
            if (merged && firstTake[k - 1] && std::find(dropped.begin(), dropped.end(), own) == dropped.end())
                merged->push_back(own);
        } else if (!DListAppend(*list, p)) {
            dropped.push_back(p);
        } else if (merged) {
            merged->push_back(p);
        }
    }
    for (Parameter* p : dropped) FreeParameter(p);
    DListDestroy(read, kDestroyForward, nullptr);
}

std::string ParametersFileOpenError() { return "Cannot Open File"; }

std::string ParametersFileFormatError(const std::string& path) {
    return "Error reading file '" + path + "' \nNot a Velmora valid file";
}

std::string ParametersFileReadError(const std::string& path) { return "Error reading file '" + path + "'"; }

bool ImportParametersFile(const std::string& path, ListHeader** list, std::string* message,
                          std::vector<Parameter*>* merged) {
    // Refused by its size before a byte is read: no parameters file is that large.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > kMaxParametersFileSize) {
        *message = ParametersFileFormatError(path);
        return false;
    }
    try {
        ListHeader* read = nullptr;
        {
            std::vector<std::uint8_t> bytes;
            if (!ReadFileBytes(path, bytes, nullptr, kMaxParametersFileSize)) {
                *message = ParametersFileOpenError();
                return false;
            }
            BinaryReader in(bytes);
            read = ReadParametersFile(in);
        }
        MergeParameters(list, read, merged);
    } catch (int code) {
        *message = code == kDesignBadTag    ? ParametersFileFormatError(path)
                   : code == kDesignNoMemory ? std::string(kNoMoreMemoryText)
                                             : ParametersFileReadError(path);
        return false;
    } catch (const std::bad_alloc&) {
        *message = kNoMoreMemoryText;
        return false;
    }
    return true;
}

bool ExportParametersFile(const std::string& path, const ListHeader* list, std::string* message) {
    if (SaveBytesAtomically(path, ParametersFileBytes(list))) return true;
    *message = ParametersFileOpenError();
    return false;
}
