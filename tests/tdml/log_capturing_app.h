#pragma once
// Application services for TDML command tests: each Log Output dialog's lines, in order.
#include <string>
#include <vector>

#include "document/model/list.h"
#include "document/scripted_app_services.h"

class LogCapturingApp : public ScriptedAppServices {
public:
    void ShowLogOutput(const ListHeader* lines) override {
        shown.emplace_back();
        for (char* l : SItems<char>(lines)) shown.back().push_back(l);
    }
    std::vector<std::vector<std::string>> shown;
};
