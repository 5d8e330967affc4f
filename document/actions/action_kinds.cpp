// The one table of action kinds: every family's kinds, found by do-code.
#include <array>

#include "document/actions/action_kind.h"

namespace {

constexpr std::int32_t kLastCode = kActEditDrawing;

struct KindTable {
    std::array<const ActionKind*, kLastCode + 1> byCode{};
    KindTable() {
        for (auto family : {RowActionKinds, EdgeActionKinds, StateActionKinds, RelationshipActionKinds,
                            EventActionKinds, AnnotationAndDrawingActionKinds, DocumentActionKinds})
            for (const ActionKind& k : family())
                if (k.code > 0 && k.code <= kLastCode) byCode[k.code] = &k;
    }
};

}  // namespace

const ActionKind* FindActionKind(std::int32_t code) {
    static const KindTable table;
    return code > 0 && code <= kLastCode ? table.byCode[code] : nullptr;
}
