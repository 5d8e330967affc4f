#pragma once
// A change of the parameter list made in place (the parameters spreadsheet's and the Parameters
// Properties dialog's edits), recorded in the diagram's history as one "Modif Parameters"
// action, so that Undo and Redo reach it from the diagram as from the spreadsheet.
//
//     ParameterEdit edit(doc);      // before the change: a copy of the list
//     ... change doc.m_parameters ...
//     edit.Commit();                // records the list as it is now (a rename: Renamed first)
//
// An edit that is never committed records nothing (the change stays, unrecorded: callers commit
// on every path that changed the list).
#include <string>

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
    // Records the change as already made (nothing when the list is as it was).
    void Commit();

private:
    CTimingDoc& m_doc;
    ListHeader* m_before = nullptr;
    std::string m_oldName, m_newName;
    bool m_renamed = false;
};
