#include "document/parameters_file.h"

#include <cmath>
#include <cstdio>

#include "document/design_file.h"
#include "document/design_file_io.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/parameter_list.h"

using namespace design_tag;

namespace {

bool IsWritable(const Parameter* p) { return p && p->name && *p->name && CheckParameterName(p->name) == 0; }

// Flags read as 0 or 1.
void NormaliseRead(Parameter* p) {
    p->isCouple = p->isCouple ? 1 : 0;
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
            NormaliseRead(p);
        }
        if (!in.AtEnd()) throw kDesignBadTag;
    } catch (...) {
        FreeParameterList(&list);
        throw;
    }
    return list;
}

void MergeParameters(ListHeader** list, ListHeader* read) {
    if (!read) return;
    while (DListNode* n = DFirst(read)) {
        auto* p = static_cast<Parameter*>(n->item);
        DListRemove(read, n, nullptr);
        if (!*list) *list = ListCreate();
        if (!*list) {
            FreeParameter(p);
            continue;
        }
        if (DListNode* same = FindParameterByName(p->name, *list)) {
            auto* own = static_cast<Parameter*>(same->item);
            ReplaceText(own->name, p->name);
            ReplaceText(own->expression, p->expression);
            ReplaceText(own->description, p->description);
            ReplaceText(own->unit, p->unit);
            own->minimum = p->minimum;
            own->maximum = p->maximum;
            own->isCouple = p->isCouple;
            own->valueValid = p->valueValid;
            own->violated = 0;
            FreeParameter(p);
        } else if (!DListAppend(*list, p)) {
            FreeParameter(p);
        }
    }
    DListDestroy(read, kDestroyForward, nullptr);
}

std::string ParametersFileOpenError() { return "Cannot Open File"; }

std::string ParametersFileFormatError(const std::string& path) {
    return "Error reading file '" + path + "' \nNot a Velmora valid file";
}

std::string ParametersFileReadError(const std::string& path) { return "Error reading file '" + path + "'"; }

bool ImportParametersFile(const std::string& path, ListHeader** list, std::string* message) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) {
        *message = ParametersFileOpenError();
        return false;
    }
    ListHeader* read = nullptr;
    try {
        BinaryReader in(bytes);
        read = ReadParametersFile(in);
    } catch (int code) {
        *message = code == kDesignBadTag ? ParametersFileFormatError(path) : ParametersFileReadError(path);
        return false;
    }
    MergeParameters(list, read);
    return true;
}

bool ExportParametersFile(const std::string& path, const ListHeader* list, std::string* message) {
    if (SaveBytesAtomically(path, ParametersFileBytes(list))) return true;
    *message = ParametersFileOpenError();
    return false;
}
