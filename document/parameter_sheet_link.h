#pragma once
// ParameterSheetLink: the parameters spreadsheet that shows one diagram, while one is open. The
// diagram opens it or brings it forward, closes it when the diagram closes, and is told when the
// spreadsheet closes first. Definitions: parameter_sheet_link.cpp.
class CTimingDoc;
class CVarDoc;

class ParameterSheetLink {
public:
    explicit ParameterSheetLink(CTimingDoc& diagram) : m_diagram(diagram) {}
    ParameterSheetLink(const ParameterSheetLink&) = delete;
    ParameterSheetLink& operator=(const ParameterSheetLink&) = delete;

    // The open spreadsheet; none while closed.
    CVarDoc* Sheet() const { return m_sheet; }
    // Opens the spreadsheet, or brings the open one forward.
    void Show();
    // Closes the open spreadsheet.
    void Close();
    // sheet shows the diagram from now on (one made by its caller).
    void Attach(CVarDoc* sheet) { m_sheet = sheet; }
    // sheet closed itself: when it was this diagram's, the diagram has none open.
    void Closed(const CVarDoc* sheet) {
        if (m_sheet == sheet) m_sheet = nullptr;
    }

private:
    CTimingDoc& m_diagram;
    CVarDoc* m_sheet = nullptr;
};

// The spreadsheet link of doc.
ParameterSheetLink& ParameterSheetOf(CTimingDoc& doc);
