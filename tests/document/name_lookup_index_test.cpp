// Rows and relationships found by name through the indexes the document keeps over its lists
// must be what a walk down the list finds, whatever changed the list since the last lookup.
#include <functional>
#include <string>

#include "document/model/lookups.h"
#include "timing_fixture.h"

using NameLookups = TimingTest;

// The changes below pile up in order. After each one, every name is asked both of the document's
// indexed lookups and of a plain walk down the list, and the two answers must be the same node.
TEST_F(NameLookups, IndexedLookupsFindWhatAWalkFinds) {
    AddSignal("a", {{kStateHigh, 10}});
    AddSignal("b", {{kStateHigh, 10}});
    AddSignal("c", {{kStateHigh, 10}});
    AddDelay("D1", "a", 1, "b", 1, "5");
    AddDelay("D2", "b", 1, "c", 1, "5");
    // The names include case variants and names that only appear after later changes, so an answer
    // given before a change must not outlive it.
    const char* const names[] = {"a", "B", "c", "b2", "d", "D1", "d2", "D3", "x"};
    // Makes a fresh row of the given name; each change that uses it links the row into the
    // document's list itself.
    auto row = [this](const char* name) {
        Waveform* w = NewWaveform();
        CopyName(w->name, name);
        return w;
    };
    Waveform* disguised = nullptr;  // a signal that reads as a separator for a while
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"a row of the same name put first", [&] { ListPushFront(doc.m_waveforms, row("C")); }},
        {"a row appended", [&] { ListAppend(doc.m_waveforms, row("d")); }},
        {"the first row of a name removed", [&] { ListPopFront(doc.m_waveforms, FreeWaveformItem); }},
        {"a row inserted after the first", [&] { ListInsert(doc.m_waveforms, SFirst(doc.m_waveforms), kInsertAfter, row("b")); }},
        {"a row renamed in place", [&] { CopyName(static_cast<Waveform*>(SFirst(doc.m_waveforms)->item)->name, "b2"); }},
        {"another row renamed to a name asked before", [&] {
             CopyName(static_cast<Waveform*>(SLast(doc.m_waveforms)->item)->name, "x");
         }},
        {"a row that is no signal any more", [&] {
             disguised = static_cast<Waveform*>(SFirst(doc.m_waveforms)->item);
             disguised->kind = kKindSeparator;
         }},
        {"rows spliced in", [&] {
             // Rows arrive together by splicing another list in at the first node, not one at a
             // time through the append and insert calls above.
             ListHeader* more = ListCreate();
             ListAppend(more, row("a"));
             ListSplice(doc.m_waveforms, more, SFirst(doc.m_waveforms));
             ListDestroy(more, nullptr);
         }},
        {"a relationship renamed in place", [&] { CopyName(static_cast<Relationship*>(SFirst(doc.m_relationships)->item)->name, "d2"); }},
        {"a relationship removed", [&] { ListPopFront(doc.m_relationships, FreeRelationship); }},
        {"a relationship appended", [&] {
             Relationship* r = NewRelationship();
             CopyName(r->name, "D3");
             ListAppend(doc.m_relationships, r);
         }},
        {"the list made anew", [&] {
             // The document ends up with a new header that holds the same rows behind a new first
             // row, so the lookups must follow the header the document holds now, not the one they
             // saw before.
             ListHeader* rows = doc.m_waveforms;
             doc.m_waveforms = ListCreate();
             ListAppend(doc.m_waveforms, row("x"));
             for (void* item : SItems<void>(rows)) ListAppend(doc.m_waveforms, item);
             ListDestroy(rows, nullptr);
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        for (const char* name : names) {
            // Both lookups return list nodes, so equal pointers mean the same node of the current
            // list, not just an equal name.
            EXPECT_EQ(doc.FindRowByName(name), FindWaveformByName(name, doc.m_waveforms)) << what << ": " << name;
            EXPECT_EQ(doc.FindRelationshipNode(name), FindRelationshipByName(name, doc.m_relationships))
                << what << ": " << name;
        }
    }
    // Freed as the signal it is, with its edges.
    if (disguised) disguised->kind = kKindSignal;
}
