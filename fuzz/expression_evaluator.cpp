// Any text handed to the evaluator (parameter expressions come from design and parameter files)
// gives an error or a finite value, and leaves the parameter list as it was.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/expression_evaluator.h"
#include "document/model/list.h"
#include "document/model/records.h"

namespace {
void Add(ListHeader* list, const char* name, const char* expression, double minimum, double maximum, int couple) {
    Parameter* p = NewParameter();
    p->name = CopyHeapText(name);
    p->expression = CopyHeapTextOrNone(expression);
    p->minimum = minimum;
    p->maximum = maximum;
    p->isCouple = couple;
    DListAppend(list, p);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ListHeader* parameters = [] {
        ListHeader* list = ListCreate();
        Add(list, "k", "1", 1, 0, 0);
        Add(list, "P", "[1, 2]", 1, 2, 1);
        Add(list, "f(x, y)", "x * y + k", 0, 0, 0);
        Add(list, "g(a, ...)", "a - 1", 0, 0, 0);
        Add(list, "r(x)", "r(x) + 1", 0, 0, 0);
        return list;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    double first = 0.0, second = 0.0;
    const int status = EvaluateExpression(parameters, text.c_str(), &first, &second, size % 2 ? 8 : -1);
    if (status != kEvalError && status != kEvalSingle && status != kEvalCouple) std::abort();
    if (status != kEvalError && (!std::isfinite(first) || !std::isfinite(second))) std::abort();
    if (ListCount(parameters) != 5) std::abort();
    return 0;
}
