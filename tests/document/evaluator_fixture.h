#pragma once
// A parameter list to evaluate against, freed with its records.
#include <gtest/gtest.h>

#include "document/expression_evaluator.h"
#include "document/model/list.h"
#include "document/model/records.h"

class ParameterListFixture : public ::testing::Test {
protected:
    ParameterListFixture() : m_list(ListCreate()) {}
    ~ParameterListFixture() override {
        if (m_list) DListDestroy(m_list, kDestroyForward, FreeParameter);
    }

    // A parameter with an expression (none for nullptr) and the value it was last given.
    Parameter* Add(const char* name, const char* expression = nullptr, double minimum = 0.0, double maximum = 0.0,
                   bool couple = false) {
        Parameter* p = NewParameter();
        p->name = CopyHeapText(name);
        p->expression = CopyHeapTextOrNone(expression);
        p->minimum = minimum;
        p->maximum = maximum;
        p->isCouple = couple ? 1 : 0;
        DListAppend(m_list, p);
        return p;
    }

    struct Result {
        int status;
        double first;
        double second;
    };
    Result Eval(const char* text, int bitWidth = -1) {
        Result r{0, -99.0, -99.0};
        r.status = EvaluateExpression(m_list, text, &r.first, &r.second, bitWidth);
        return r;
    }

    ListHeader* m_list;
};
