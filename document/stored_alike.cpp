#include "document/stored_alike.h"

#include <cstdint>
#include <vector>

#include "document/design_file.h"

namespace {

// A value the file cannot hold makes the writer refuse: such a record counts as changed, so
// that the edit goes on and meets the writer's refusal at the next save as any edit does.
template <class T, class Write>
bool SameBytes(const T* a, const T* b, Write write) {
    if (!a || !b) return a == b;
    std::vector<std::uint8_t> first, second;
    try {
        BinaryWriter outA(first), outB(second);
        write(a, outA);
        write(b, outB);
    } catch (const DesignValueError&) {
        return false;
    }
    return first == second;
}

}  // namespace

bool StoredAlike(const void* a, const void* b) {
    return SameBytes(a, b, [](const void* item, BinaryWriter& out) { WriteDesignWaveformItem(item, nullptr, out); });
}
bool StoredAlike(const Edge* a, const Edge* b) { return SameBytes(a, b, WriteDesignEdge); }
bool StoredAlike(const RulerGraduation* a, const RulerGraduation* b) { return SameBytes(a, b, WriteDesignGraduation); }
bool StoredAlike(const Annotation* a, const Annotation* b) {
    return SameBytes(a, b, [](const Annotation* x, BinaryWriter& out) { WriteDesignAnnotation(x, nullptr, out); });
}
bool StoredAlike(const Relationship* a, const Relationship* b) {
    return SameBytes(a, b, [](const Relationship* x, BinaryWriter& out) { WriteDesignRelationship(x, nullptr, out); });
}
bool StoredAlike(const SampleEvent* a, const SampleEvent* b) { return SameBytes(a, b, WriteDesignSampleEvent); }
bool StoredAlike(const FlagEvent* a, const FlagEvent* b) { return SameBytes(a, b, WriteDesignFlagEvent); }
bool StoredAlike(const Drawing* a, const Drawing* b) { return SameBytes(a, b, WriteDesignDrawing); }
