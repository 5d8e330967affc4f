#pragma once
// One random run of edits on a diagram, driven the way a user drives the program: the view's
// mouse code (drags, clicks, double clicks, the name column, the context menu), the Add, Insert,
// State and Edit commands, the Delete key, the property dialogs through their drivers (fields
// left as they opened, changed, or typed wrong), the parameters spreadsheet, File/Save, Undo and
// Redo. Each step is followed by the checks (random_edit_checks.cpp); the steps themselves are in
// random_edit_steps.cpp, the diagrams and the test in random_edits_test.cpp.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dialogs/dialog_base.h"
#include "dialogs/property_dialogs.h"
#include "interaction_fixture.h"
#include "platform/message_service.h"
#include "saved_diagram.h"
#include "tests/document/design_fields.h"

namespace random_edits {

namespace fs = std::filesystem;

// A small generator of our own, so that a seed replays the same run on every library.
struct Random {
    std::uint64_t state;
    explicit Random(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<std::uint32_t>(state >> 16);
    }
    int Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<std::uint32_t>(n)) : 0; }
    bool OneIn(int n) { return Below(n) == 0; }
    // A point of the range in steps of a ten-thousandth, so that moves land between whole units.
    double Between(double low, double high) { return low + (high - low) * Below(10001) / 10000.0; }
    template <class T>
    T& Pick(std::vector<T>& items) {
        return items[Below(static_cast<int>(items.size()))];
    }
};

std::string Number(double v);

// How a dialog the driver meets is answered.
enum class DialogAnswer {
    kAsOpened,  // OK without touching a field
    kChanged,   // one to three fields changed to values a user would type, then OK
    kWrong,     // fields given values a user may type by mistake (junk, empty, out of range), then OK
    kCancel,
};

// The dialogs of a run: each is answered as the step asked (its own fill, or an answer), and a
// dialog whose OK the program refused (it stays open) is cancelled and counted. Dialogs opened
// from a dialog (a font, a grid) are answered OK or Cancel as they open.
class DriverDialogs : public DialogHost {
public:
    using Fill = std::function<void(Dialog&)>;
    explicit DriverDialogs(Random& random);
    ~DriverDialogs() override;
    DriverDialogs(const DriverDialogs&) = delete;
    DriverDialogs& operator=(const DriverDialogs&) = delete;

    int RunModal(Dialog& dialog) override;
    bool PickColour(Colour& colour) override;

    // The next dialog (of this step) gets fill before OK; those after it, the step's answer.
    void Next(Fill fill) { m_fills.push_back(std::move(fill)); }
    void Answer(DialogAnswer answer) { m_answer = answer; }
    // A new step: no fills left, the answer back to kChanged, the counts cleared.
    void NewStep();
    // The fields a change may pick besides the fields of the template: names of rows, parameters.
    void SetNames(std::vector<std::string> rows, std::vector<std::string> parameters) {
        m_rows = std::move(rows);
        m_parameters = std::move(parameters);
    }

    // The dialogs of the step and what was done in them, for the log: " {...}", or "".
    std::string Done() const;
    int opened = 0;                  // dialogs run this step (outermost only)
    int refused = 0;                 // OKs the program refused this step
    std::vector<std::string> done;   // what was typed or picked, for the log

private:
    void ChangeFields(Dialog& d, bool wrong);
    std::string NewText(const std::string& was, bool wrong);

    Random& m_random;
    DialogHost* m_previous;
    std::vector<Fill> m_fills;
    DialogAnswer m_answer = DialogAnswer::kChanged;
    int m_depth = 0;
    std::vector<std::string> m_rows, m_parameters;
};

// The kinds of step; a run draws them from shuffled decks, so that every kind comes in every run
// of a deck's length or more.
struct StepKind {
    const char* name;
    int cards;  // copies in a deck
    std::string (*run)(class EditRun&);
    std::vector<std::int32_t> codes;  // the action kinds it draws when it succeeds
};
const std::vector<StepKind>& StepKinds();

// A diagram opened from a copy of a file, in a view painted after every change, driven by one seed.
class EditRun : public viewtest::InteractionTest {
public:
    EditRun(const fs::path& file, std::uint64_t seed);
    ~EditRun() override;
    void TestBody() override {}
    using TimingTest::app;

    // Runs the steps; "" when every check held, else what failed first.
    std::string Run(int steps);
    // Steps of the kinds that draw the action kinds given, a few tries each, until each is drawn;
    // "" when every check held.
    std::string Chase(const std::set<std::int32_t>& codes, int tries);
    std::string Steps() const;

    bool opened = false;
    int recorded = 0;  // steps that recorded an edit
    // How many records of each action kind the run's steps made, followers of a step included.
    std::map<std::int32_t, int> drawn;
    std::vector<std::string> log;
    // What faults being mended elsewhere the run met (see the flags below).
    std::vector<std::string> knownFaults;

    // ---- what the steps use (random_edit_steps.cpp) ----
    Random random;
    DriverDialogs dialogs{random};
    HostDialogRunner runner;
    ScopedMessageCapture messages;
    fs::path folder;

    double Unit() const;       // the unit the diagram shows its times in, in femtoseconds
    double ValueUnit() const;  // the unit its values read in, in femtoseconds
    double End() const;
    // Rows shown (editable: neither locked nor a clock).
    std::vector<Waveform*> Rows(bool editable);
    std::vector<Waveform*> Clocks();
    // The rows of the list of a kind (kKindCustomRuler, kKindSeparator), shown.
    std::vector<void*> RowsOfKind(std::int32_t kind);
    // The records of a row that end inside the diagram: {record index, end time in fs}.
    std::vector<std::pair<std::int32_t, double>> Ends(const Waveform* w) const;
    // The records of a row that lie inside the diagram: {record index, start time in fs}.
    std::vector<std::pair<std::int32_t, double>> States(const Waveform* w) const;
    std::vector<Relationship*> Relationships(bool delaysOnly);
    double Middle(const void* row);
    // The mouse, at a time (fs) and depth; the name column at a depth.
    void MouseTo(double t, double depth, bool held, view::MouseFlags flags = {});
    void Press(double t, double depth, view::MouseFlags flags = {});
    void Release(double t, double depth, view::MouseFlags flags = {});
    void Click(double t, double depth, view::MouseFlags flags = {});
    void Drag(double from, double to, double depth);
    void DragTo(double t0, double d0, double t1, double d1);
    // Double click: the dialog the window opens for what is under the mouse; false when none.
    bool DoubleClick(double t, double depth);
    void NameClick(const void* row, view::MouseFlags flags = {});
    bool NameDoubleClick(const void* row);
    void RightClick(double t, double depth, std::function<int(const std::vector<MenuItem>&)> choose);
    void Key(view::ViewKey key);
    // A menu command, when the menus offer it (false when greyed).
    bool Command(int id);
    void ClearSelection();
    // The hover at a point, after the mouse moved there.
    const view::HitResult& HoverAt(double t, double depth);
    // A point where the hover finds object (on its label when label); false when none found.
    bool PointOn(const void* object, bool label, double* t, double* depth);
    // A point on the transition (odd index) of a row.
    bool PointOnEdge(Waveform* w, std::int32_t transition, double* t);
    // The history's place, after a step within the step made a record: what a save writes there
    // is kept, so that undo and redo to it are checked too.
    void Known(std::int32_t sequence, const std::string& what);
    // The diagram as its save would be once a step that shows another unit for a while switches
    // back (the file keeps the unit shown).
    std::vector<char> Snapshot(const std::string& name);
    int homeUnit = 0;  // the unit shown between steps
    // The state the step must leave: the diagram as it was at sequence (a refusal, a dialog OK'd
    // as it opened).
    void MustLeaveAsAt(std::int32_t sequence, const std::string& why);
    // The state a value the spreadsheet refused must leave: the diagram as at sequence, or one
    // step more that gives the parameter named the text typed and its mark ("!" with the reason)
    // and changes nothing else: the value in force, every edge, band and relationship stay.
    void MustOnlyMarkAsAt(std::int32_t sequence, const std::string& parameter, const std::string& why);
    // Within a step of several edits: holds what was asked so far by MustLeaveAsAt, before the
    // next edit.
    void HoldToMustLeave();
    std::int32_t Sequence() const;
    // The display unit switched as a click on the selector above the names switches it.
    void SwitchUnit(int unit);
    int NextUnit() const;
    // What the window does once a command is over: paint again when asked to.
    void Idle();
    // Ends what a step left: a tool, an editor, a selection.
    void BackToPointer();

    // The file merged by File/Merge Diagrams.
    fs::path mergeSource;
    // A step is making what it edits: the dialogs of that are answered as they open.
    bool providing = false;

private:
    // One step (of the kind given, else a random one), then the checks; "" when they held.
    std::string Step(const StepKind* forced = nullptr);
    std::string Edit();
    void CountDrawn();
    // Records the history gained in this step so far.
    int NewRecords() const;

    // ---- checks (random_edit_checks.cpp) ----
    std::string Explain(const std::vector<char>& now, const std::vector<char>& expected);
    // The fields of a saved diagram, read back (the file kept as name in the run's folder).
    design_fields::Fields FieldsOf(const std::vector<char>& bytes, const char* name);
    // "" when now differs from the state at sequence only by the text and mark of parameter.
    std::string OnlyMarked(const std::vector<char>& now, std::int32_t sequence, const std::string& parameter);
    // The diagram agrees with itself, asked of a document read from its save.
    std::string Whole(const fs::path& saved, const std::vector<char>& now);
    std::string LanesAsLaidOutAfresh();
    std::string BitRowFieldChanged();
    void KeepBitRowFields();
    std::map<std::string, design_fields::Fields> BitRowFields();
    std::string NewDanglingReference();
    // "" when the failure is what a fault being mended elsewhere leaves (said in knownFaults).
    std::string Borne(const std::string& failure);
    void NoteBitRowDialog();
    std::string stepAction;  // the edit an Undo or Redo step undid or redid
    std::string lastKind;    // the kind of the step drawn last
    std::string UnitSwitchRewritesNothing(const std::vector<char>& now);

    std::unique_ptr<viewtest::PaintingView> painting;
    std::vector<char> file_;                           // the file as last saved
    std::int32_t savedAt = 0;                          // the history's place when it was saved
    std::map<std::int32_t, std::vector<char>> states;  // what a save writes at each history place
    std::set<std::int32_t> unknown;                    // places a step passed without its state kept
    std::map<std::int32_t, std::string> actions;       // the edit that led to each history place
    std::map<std::string, design_fields::Fields> bitRows;  // each bit row's own fields, as last seen
    std::int32_t mustLeaveAt = -1;                     // the step must leave the diagram as at this place
    std::string mustLeaveWhy;
    std::string mustLeaveMarked;                       // the parameter a refused value may mark, if any
    std::string stepFailure;                           // what a check within the step found
    // "" when the diagram (saved as now) is as MustLeaveAsAt asked; the ask is then done.
    std::string LeftAsItMust(const std::vector<char>& now);
    std::string atStart;                               // what was not whole as opened
    std::int32_t newestSeen = 0;                       // the newest record CountDrawn has counted
    std::vector<int> deck;                             // the step kinds left to draw
    std::set<std::string> formerBitRows;               // names of the rows that were bit rows or shown buses
    std::set<std::string> borne;                       // dangling references a known fault left
    bool bitRowDialogSeen = false;                     // a step ran the Edge or State dialog on a bit row
    bool refusedValueSeen = false;                     // the spreadsheet held a value it refused
};

// The checks of a diagram that need no run.
// The references that name a row, or a transition, the diagram does not have; none when all do.
std::vector<std::string> DanglingReferences(const CTimingDoc& doc);
// Every shown bus's bit rows hold what expanding the bus afresh gives (the rows of doc are
// built afresh, which the check then holds).
std::string BitRowsAsTheirBusExpands(CTimingDoc& doc);
// The parameters spreadsheet's cells over two diagrams: "" when they show the same.
std::string SheetDifference(CTimingDoc& shown, CTimingDoc& reopened);

// Faults other branches are mending. Until each lands (its flag true), what it leaves is said in
// the run's known faults and borne, not failed on.
// Delete State keeps relationships and events on a transition it took away.
constexpr bool kDeleteStateMended = true;
// A value the spreadsheet refused reaches the file (which then loses its mark).
constexpr bool kRefusedValuesMended = true;
// References to bit rows that a bus no longer shows (renamed, condensed, deleted).
constexpr bool kBusReferencesMended = true;

}  // namespace random_edits
