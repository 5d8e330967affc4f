#pragma once
// DiagramParameters: what the document does with its parameter list (the list itself,
// m_parameters, stays in the document): evaluation, changes and their dependants, and the
// relationships that use a parameter, answered from a kept index while it stands.
// Dependant lists are new doubly linked lists of pointers into m_parameters, ordered so that
// each parameter comes after the ones it names: evaluate them in list order (or with
// ReevaluateParameters). The caller frees the list without an item deleter.
// Definitions: parameter_list.cpp, parameter_dependencies.cpp, parameter_relationships.cpp.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CTimingDoc;
class KeptEdgeTimes;
struct ListHeader;
struct Parameter;
struct Relationship;
struct Waveform;

class DiagramParameters {
public:
    explicit DiagramParameters(CTimingDoc& doc);
    ~DiagramParameters();
    DiagramParameters(const DiagramParameters&) = delete;
    DiagramParameters& operator=(const DiagramParameters&) = delete;

    // The document's parameter list (doubly linked Parameter records); none until the first.
    const ListHeader* List() const;

    // Appends, transitively, every parameter that names an entry of *list, then orders the list.
    void CollectDependentParameters(const char* name, ListHeader** list);
    // The dependants of the deleted parameter; empty when no parameter has the name.
    ListHeader* DeleteParameter(const char* name);
    // The renamed parameter and every parameter naming the old or the new name. Expressions are
    // not rewritten; relationships keep the old name until the caller changes them.
    ListHeader* RenameParameter(const char* oldName, const char* newName);
    // The parameter and its dependants; an empty or none text leaves no expression.
    ListHeader* SetParameterExpression(const char* name, const char* expression);
    // Evaluates every entry of a dependant list in order into its record (user functions are
    // skipped); the number that failed.
    int ReevaluateParameters(ListHeader* dependants);
    // Renames the parameter to the first free "name_n" (n = 1..999); unchanged when none is free.
    void MakeUniqueParameterName(Parameter* parameter);
    // Replaces *list by a new list of the same records sorted by name, any case, stable.
    void SortParameters(ListHeader** list);
    // Relationships whose value expression is the name (any case); none when there are none.
    ListHeader* FindRelationshipsUsingParameter(const char* name);
    bool IsParameterUsedByRelationship(const char* name);
    // True when a delay ending at the transition before *edgeIndex gives it a range.
    bool IsEdgeUncertaintyFromDelay(const Waveform* waveform, const std::int32_t* edgeIndex);
    // The first delay ending at the row's transition whose range gives it its uncertainty; none
    // when there is none.
    const Relationship* DelayGivingUncertainty(const char* row, std::int32_t transition);
    // Whether the value is a range wider than 0.1 fs, which gives the transition a delay ends
    // on its uncertainty.
    bool ValueIsRange(const char* value);
    // An edge has one band: when delay r's value is a range and another delay's range already
    // gives the edge r ends on its band, the refusal ("The uncertainty of this edge is already
    // set by delay '...'"); else empty. Every path that adds a delay or changes its value asks it.
    // replaced: the live delay r is an edited copy of, which r stands for; value: the value r
    // will have (none: its own).
    std::string SecondBandRefusal(const Relationship* r, const Relationship* replaced = nullptr,
                                  const char* value = nullptr);
    // A relationship's value: a parameter's stored values when text names one, else text
    // evaluated over the parameters. An EvalStatus.
    int EvaluateParameterValue(const char* text, double* minimum, double* maximum);
    // 1 when every delay using the parameter still applies (else 0, its message in
    // EvalErrorText); constraints using it get their violated state updated.
    int CheckRelationshipsOfParameter(const char* name);
    // Propagates every delay that uses the parameter; 1 when at least one does. kept: none, or
    // where each record is kept before it is first written (for undo). rangeEnded: the
    // parameter's value was a range and is one value now, so its delays give their ends no band
    // any more.
    int ApplyParameterDelays(const char* name, KeptEdgeTimes* kept, bool rangeEnded = false);
    // Delay r's value is no longer a range: the band of the edge it ends on goes (the record kept
    // in kept first, or else its row copied into *changed, when given), unless another delay's
    // range gives it. The row whose band went, or none.
    Waveform* DropBandOfDelay(const Relationship* r, ListHeader** changed, KeptEdgeTimes* kept = nullptr);
    // The relationships whose value text names one of foldedStems (names folded to lower case and
    // cut before their argument lists), in list order, into out; false (out empty) when an edge
    // value of a bus or bit row names one. Answered from the kept index of what value texts name.
    bool FindRelationshipsNaming(const std::set<std::string>& foldedStems, std::vector<void*>& out);
    // Called by the record of a parameter edit that changed no relationship and no edge, with the
    // edit count read before it began: what is kept about value texts stands through it.
    void KeepParameterUsesThrough(std::uint64_t editBefore);
    // While one lives, FindRelationshipsUsingParameter answers from the kept index of the
    // relationships by value: for checking and applying the relationships of many dependants after
    // one change. Relationships are not added, removed or given another value meanwhile
    // (propagating delays does neither). The index is kept from one scope to the next while the
    // lists hold the same nodes and no edit ran since (EditChanges: code that changes
    // relationships outside the history calls Unreported()).
    class ParameterUseScope {
    public:
        explicit ParameterUseScope(DiagramParameters& parameters);
        ~ParameterUseScope();
        ParameterUseScope(const ParameterUseScope&) = delete;
        ParameterUseScope& operator=(const ParameterUseScope&) = delete;

    private:
        DiagramParameters& m_parameters;
    };
    // Under a ParameterUseScope whose index is made: the relationship list's items in order.
    const std::vector<Relationship*>* ScopedRelationships() const;
    // True while a ParameterUseScope lives.
    bool InUseScope() const { return m_parameterUseDepth > 0; }

private:
    CTimingDoc& m_doc;
    struct ParameterUseIndex;
    std::shared_ptr<ParameterUseIndex> m_parameterUses;  // kept while it stands (see above)
    int m_parameterUseDepth = 0;
    // The kept index, started again when it no longer stands.
    ParameterUseIndex& KeptParameterUses();
};

// The parameter part of doc, for a caller that holds the document only to reach it.
DiagramParameters& ParametersOf(CTimingDoc& doc);
