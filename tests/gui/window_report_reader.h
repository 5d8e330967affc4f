#pragma once
// The report of its windows that the program under test writes when asked (SIGUSR1, with
// VELMORA_WINDOW_REPORT naming the file): one line per top window, window, grid column, grid
// cell and menu item, each a kind followed by name=value fields.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "program_harness.h"

namespace program_test {

struct ReportLine {
    std::string kind;
    std::map<std::string, std::string> fields;

    std::string operator[](const std::string& name) const {
        const auto it = fields.find(name);
        return it == fields.end() ? std::string() : it->second;
    }
    int Int(const std::string& name) const { return std::atoi((*this)[name].c_str()); }
    bool Flag(const std::string& name) const { return (*this)[name] == "1"; }
    // The middle of its "rect" on the screen.
    std::pair<int, int> Middle() const {
        int x = 0, y = 0, w = 0, h = 0;
        std::sscanf((*this)["rect"].c_str(), "%d,%d,%d,%d", &x, &y, &w, &h);
        return {x + w / 2, y + h / 2};
    }
    // How a failure names it.
    std::string Name() const {
        const std::string control = (*this)["control"];
        return (*this)["class"] + " \"" + (*this)["label"] + "\" id " + (*this)["id"] +
               (control.empty() || control == "-" ? "" : " (control " + control + ")") + " in \"" + (*this)["top"] +
               "\"";
    }
};

using Report = std::vector<ReportLine>;

inline Report ParseReport(std::istream& in) {
    Report report;
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream fields(text);
        ReportLine line;
        std::string field;
        std::getline(fields, line.kind, '\t');
        while (std::getline(fields, field, '\t')) {
            const std::size_t eq = field.find('=');
            if (eq != std::string::npos) line.fields[field.substr(0, eq)] = field.substr(eq + 1);
        }
        report.push_back(std::move(line));
    }
    return report;
}

// Asks the program for a report of what it shows now; empty when none came in time.
inline Report AskReport(pid_t pid, const std::filesystem::path& file, int seconds = 30) {
    std::filesystem::remove(file);
    ::kill(pid, SIGUSR1);
    if (!WaitFor([&] { return std::filesystem::exists(file); }, seconds)) return {};
    std::ifstream in(file);
    return ParseReport(in);
}

template <class Match>
inline std::vector<ReportLine> Lines(const Report& report, const std::string& kind, Match match) {
    std::vector<ReportLine> found;
    for (const ReportLine& line : report)
        if (line.kind == kind && match(line)) found.push_back(line);
    return found;
}

// A program test that reads the program's report of its windows.
class ReportingProgramTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_report = m_home / "windows.txt";
        m_env.push_back("VELMORA_WINDOW_REPORT=" + m_report.string());
    }
    // The report once the program has handled what it was sent.
    Report Ask() {
        WaitUntilIdle(m_display, m_pid);
        return AskReport(m_pid, m_report);
    }
    // Asks until a report shows what is wanted; the last report asked.
    template <class Wanted>
    Report AskUntil(Wanted wanted, int seconds = 30) {
        Report report;
        WaitFor([&] { return wanted(report = Ask()); }, seconds);
        return report;
    }
    // Presses the keys in the window with that title once it shows and the program has settled.
    ::testing::AssertionResult PressIn(const std::string& title, const std::vector<KeySym>& keys) {
        if (!WaitForTitle(title)) return ::testing::AssertionFailure() << "no window \"" << title << "\"";
        WaitUntilIdle(m_display, m_pid);
        if (!PointAt(m_display, title)) return ::testing::AssertionFailure() << "\"" << title << "\" went";
        WaitUntilIdle(m_display, m_pid);
        Press(keys);
        return ::testing::AssertionSuccess();
    }
    fs::path m_report;
    pid_t m_pid = 0;
};

}  // namespace program_test
