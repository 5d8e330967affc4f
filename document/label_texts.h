#pragma once
// LabelTexts: the document's part that writes the shown texts of edges and states,
// relationships, sample events and flag events (CTimingDoc::Labels()). Values are written with
// the document's number format (its decimals, ties away from zero); times in whole display units.
#include <string>

struct Edge;
struct FlagEvent;
struct ListHeader;
struct Relationship;
struct SampleEvent;
struct Waveform;
class DiagramContent;
class DiagramTiming;

class LabelTexts {
public:
    LabelTexts(DiagramContent& content, const DiagramTiming& timing) : m_content(content), m_timing(timing) {}
    LabelTexts(const LabelTexts&) = delete;
    LabelTexts& operator=(const LabelTexts&) = delete;

    // The label of one record along a row (a waveform, or a custom ruler for its graduations).
    // value and count are carried from record to record: the text or number template, and the
    // running Increment count (0 = not started). Returns the label type used (the row's when
    // labelType is -1); the label goes to out.
    int FormatLabelText(const void* row, int labelType, std::string& value, std::string& out, int& count,
                        int sequence, double time, double uncertainty);
    // The label of one record of w's walk, FormatLabelText with the record's own text: a Text or
    // Value label shows only the text or value the record was given, and a record given none
    // shows nothing and leaves the carried template and count as they were, so that neither a
    // later state nor a high-impedance or invalid one shows a text nobody gave it.
    int RecordLabelText(const Waveform* w, const Edge* record, std::string& value, std::string& out, int& count,
                        int sequence, double time, double uncertainty);
    // Recomputes and stores the edge's shown label.
    void RebuildEdgeLabel(Waveform* w, Edge* e);
    // Sets the edge's value expression with label type Value, or clears it (none) with label
    // type -1; then rebuilds the edge's label.
    void SetEdgeValueExpression(Waveform* w, Edge* e, const char* text);
    // Replaces the text by its value ("2.000" or "2.000,5.000"), or by "!ERR".
    void FormatExpressionValue(std::string& text);
    std::string GetRelationshipLabelText(const Relationship* r);
    // The relationship's comment template with every key ("%name", "%value.min", "%measure", ...)
    // replaced once, in table order.
    void ExpandLabelTemplate(const Relationship* r, std::string& out, ListHeader* parameters);
    std::string GetSampleEventLabelText(const SampleEvent* e);
    std::string GetFlagLabelText(const FlagEvent* f);

private:
    DiagramContent& m_content;
    const DiagramTiming& m_timing;  // where relationships' ends lie
};
