/*
 * Builds a synthetic diagram in the constructor: rows of alternating high and low edges, a clock
 * in every tenth row, and relationships that each tie a row to the next. The lists stay owned here
 * until MoveInto hands them to a CTimingDoc and puts empty lists in their place, so the destructor
 * frees only what remains. When relations is not zero, rows must be above zero and edges above
 * two, since both serve as divisors.
 */
#pragma once
// A diagram of generated rows, edges and relationships for the view's benchmarks.
#include <string>
#include <utility>

#include "document/model/list.h"
#include "document/model/records.h"
#include "document/timing_doc.h"
#include "view/diagram_source.h"

namespace view {

class BenchDiagram : public BasicDiagram {
public:
    BenchDiagram(int rows, int edges, int relations) {
        waveforms = ListCreate();
        relationships = ListCreate();
        // Ten million units per edge: 50 edges end the diagram at 5e8.
        endTime = edges * 10e6;
        for (int r = 0; r < rows; ++r) {
            Waveform* w = NewWaveform();
            // Rows 0, 10, 20 and so on are clocks until MoveInto turns them into signals.
            w->kind = r % 10 == 0 ? kKindClock : kKindSignal;
            CopyName(w->name, ("W" + std::to_string(r)).c_str());
            w->height = 700;
            w->condensed = 1;
            w->initialState = kStateLow;
            w->edges = ListCreate();
            for (int i = 0; i < edges; ++i) {
                // Even edges go high and odd ones low; the last argument cycles through seven
                // values, so row 1's edge 0 gets (10 + 1) * 1e7 / 13.
                Edge* e = NewEdge(nullptr, -1, i % 2 ? kStateLow : kStateHigh, (10 + (r + i) % 7) * 1e6 * 10 / 13);
                // Edge indexes are even (0, 2, 4, ...), while relationships below name odd edge
                // numbers.
                e->index = 2 * i;
                ListAppend(w->edges, e);
            }
            ListAppend(waveforms, w);
        }
        for (int i = 0; i < relations; ++i) {
            Relationship* rel = NewRelationship();
            // Rows are picked seven apart, each tied to the next with wrap-around: with 22 rows,
            // relation 4 runs from W6 to W7.
            const int start = (i * 7) % rows, end = (start + 1) % rows;
            CopyName(rel->name, ("D" + std::to_string(i)).c_str());
            CopyName(rel->startRow, ("W" + std::to_string(start)).c_str());
            CopyName(rel->endRow, ("W" + std::to_string(end)).c_str());
            CopyName(rel->hostRow, ("W" + std::to_string(end)).c_str());
            // With 100 edges, relation 1 starts at 2 * 13 + 1 = 27 and ends at 29.
            rel->startEdge = 2 * ((i * 13) % (edges - 2)) + 1;
            rel->endEdge = rel->startEdge + 2;
            rel->fixedLane = kAutomaticLane;
            rel->labelType = kLabelName;
            rel->font = MakeLogFont("Arial", 10);
            rel->labelOffsetY = kLabelOffsetDefaultY;
            ListAppend(relationships, rel);
        }
        for (Relationship* rel : SItems<Relationship>(relationships)) {
            const SListNode* host = FindHost(rel->hostRow);
            if (host) static_cast<Waveform*>(host->item)->laneCount = 1;
        }
    }
    // Moves the rows and relationships into a document, as the program holds them; every row
    // becomes a signal (clock rows would be made again from clock settings the generated rows do
    // not have). This diagram is left empty.
    void MoveInto(CTimingDoc& doc) {
        for (Waveform* w : SItems<Waveform>(waveforms)) w->kind = kKindSignal;
        ListDestroy(doc.m_waveforms, FreeWaveformItem);
        // The empty list left behind is what the destructor frees, not the document's rows.
        doc.m_waveforms = std::exchange(waveforms, ListCreate());
        if (doc.m_relationships) ListDestroy(doc.m_relationships, FreeRelationship);
        doc.m_relationships = std::exchange(relationships, ListCreate());
        doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
        doc.m_diagramSettings.endOfDiagram = endTime;
    }

    ~BenchDiagram() override {
        ListDestroy(waveforms, FreeWaveformItem);
        ListDestroy(relationships, FreeRelationship);
    }

private:
    // Returns the first row whose name matches, or null when none does.
    SListNode* FindHost(const char* name) {
        for (SListNode* n = SFirst(waveforms); n; n = n->next)
            if (std::string(static_cast<Waveform*>(n->item)->name) == name) return n;
        return nullptr;
    }
};

}  // namespace view
