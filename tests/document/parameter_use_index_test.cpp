// Under a ParameterUseScope the relationships of a parameter come from one index made at the
// first question: the same relationships, in list order, as the scan over the list gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/document/timing_fixture.h"

namespace {

class ParameterUses : public TimingTest {
protected:
    ParameterUses() {
        AddSignal("a", {{kStateHigh, 10}, {kStateLow, 20}});
        AddRelationship("R1", kRelDelay, "a", 1, "a", 3, "tpd");
        AddRelationship("R2", kRelMeasure, "a", 1, "a", 3, nullptr);
        AddRelationship("R3", kRelConstraint, "a", 1, "a", 3, "TPD");
        AddRelationship("R4", kRelDelay, "a", 1, "a", 3, "tpd2");
        AddRelationship("R5", kRelDelay, "a", 1, "a", 3, "Tpd");
        AddRelationship("R6", kRelDelay, "a", 1, "a", 3, "");
    }
    std::vector<std::string> Users(const char* name) {
        std::vector<std::string> names;
        ListHeader* list = doc.FindRelationshipsUsingParameter(name);
        for (Relationship* r : SItems<Relationship>(list)) names.push_back(r->name);
        if (list) ListDestroy(list, nullptr);
        return names;
    }
};

TEST_F(ParameterUses, TheIndexAnswersAsTheScan) {
    const char* names[] = {"tpd", "TPD", "tpd2", "", "none", nullptr};
    std::vector<std::vector<std::string>> scanned;
    for (const char* n : names) scanned.push_back(Users(n));
    EXPECT_EQ(scanned[0], (std::vector<std::string>{"R1", "R3", "R5"}));
    {
        CTimingDoc::ParameterUseScope outer(doc);
        CTimingDoc::ParameterUseScope inner(doc);
        for (size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(Users(names[i]), scanned[i]) << i;
    }
    // Once the scope is gone, changes are seen again.
    SetHeapText(&static_cast<Relationship*>(SFirst(doc.m_relationships)->item)->valueExpr, "other");
    EXPECT_EQ(Users("tpd"), (std::vector<std::string>{"R3", "R5"}));
}

}  // namespace
