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

class CTimingDoc;
struct ListHeader;

class ParameterEdit {
public:
    explicit ParameterEdit(CTimingDoc& doc);
    ~ParameterEdit();
    ParameterEdit(const ParameterEdit&) = delete;
    ParameterEdit& operator=(const ParameterEdit&) = delete;

    // The relationships valued by oldName now name newName: undo names them back.
    void Renamed(const std::string& oldName, const std::string& newName);
    // Only the values of the parameters of changed (a dependant list) changed.
    void ValuesChanged(const ListHeader* changed);
    // Records the change as already made (nothing when the list is as it was); true when it did.
    bool Commit();

private:
    CTimingDoc& m_doc;
    ListHeader* m_before = nullptr;
    std::string m_oldName, m_newName;
    bool m_renamed = false;
    std::uint64_t m_stampBefore = 0;
    bool m_local = false;
    std::vector<void*> m_relationships;
};
