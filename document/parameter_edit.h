#pragma once
// A change of the parameter list made in place (the parameters spreadsheet's and the Parameters
// Properties dialog's edits), recorded in the diagram's history as one "Modif Parameters"
// action, so that Undo and Redo reach it from the diagram as from the spreadsheet.
//
//     ParameterEdit edit(doc);      // before the change: a copy of the list
//     ... change doc.m_parameters ...
//     edit.Commit();                // records the list as it is now (a rename: Renamed first)
//
// An edit that changed only parameter values (changed: the parameters evaluated again) says so
// before Commit: the views then lay out and repaint only the relationships whose value names one
// of them and the rows whose edges moved since the edit began, unless a bus's edge value names one
// (then, as after any other edit, everything).
//
// An edit that is never committed records nothing (the change stays, unrecorded: callers commit
// on every path that changed the list).
#include <cstdint>
#include <string>
#include <vector>

#include "document/commit.h"
#include "document/kept_edge_times.h"

class CTimingDoc;
struct ListHeader;
struct Parameter;

//
// The record keeps what the edit changed: when it kept every parameter's name in place, only the
// parameters whose texts, flags or values changed, before and after (the whole lists otherwise).
// The Modif Parameters record's first number when its lists hold only the parameters that changed,
// each under the name it has in the list before and after (else they hold the whole lists).
constexpr std::int32_t kModifParametersChangedOnly = 1;

class ParameterEdit {
public:
    explicit ParameterEdit(CTimingDoc& doc);
    ~ParameterEdit();
    ParameterEdit(const ParameterEdit&) = delete;
    ParameterEdit& operator=(const ParameterEdit&) = delete;

    // The relationships valued by oldName now name newName (reported as renamed in place): undo
    // names them back.
    void Renamed(const std::string& oldName, const std::string& newName);
    // Only the values of the parameters of changed (a dependant list) changed.
    void ValuesChanged(const ListHeader* changed);
    // Where the edit's delays keep each record before they first write it: undo puts back the
    // records as they were, and the rows a delay added a record to whole. An edit that wrote
    // nothing there moved no delay, and its undo and redo move none either.
    KeptEdgeTimes& Kept() { return m_kept; }
    // The edit propagated every delay rather than keeping what they wrote: its undo and redo
    // propagate them all again.
    void PropagatedAll() { m_propagatedAll = true; }
    // Records the change as already made (nothing when the list is as it was); true when it did.
    bool Commit();

private:
    // What a parameter's copy keeps (CopyParameter), its texts in one buffer for all of them
    // rather than a heap record per parameter.
    struct Image {
        // Where each text starts in m_texts, ended by a zero; -1 for none.
        std::int64_t name = -1, expression = -1, description = -1, unit = -1;
        std::int32_t valueValid = 0, isCouple = 0, violated = 0;
        double minimum = 0.0, maximum = 0.0;
    };
    Image ImageOf(const Parameter& p);
    const char* TextAt(std::int64_t at) const { return at < 0 ? nullptr : m_texts.c_str() + at; }
    bool SameAs(const Image& image, const Parameter& p) const;
    Parameter* RecordOf(const Image& image) const;
    // The list as it was, as new records.
    ListHeader* ListBefore() const;

    CTimingDoc& m_doc;
    bool m_hadList = false;
    std::string m_texts;
    std::vector<Image> m_before;
    std::string m_oldName, m_newName;
    bool m_renamed = false;
    // Open from the start: the rows the edit moves in place are written through it.
    ::Commit m_commit;
    bool m_local = false;
    std::vector<void*> m_relationships;
    KeptEdgeTimes m_kept{true};
    bool m_propagatedAll = false;
};
