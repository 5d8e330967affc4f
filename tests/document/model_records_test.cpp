/*
 * Checks the diagram model's record kinds: what each allocator sets, how edge texts are stored and
 * copied, how annotations get ids, how inline names are cut to their field, how message texts
 * become lines and what each time unit is worth. Each record is made with its New function and
 * released with the matching Free function, which also serves as the list deleter, so a leak check
 * shows that every owned string and sub list goes with its owner. An edge keeps its heap texts in
 * a separate block reached through texts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/edge_timing.h"
#include "document/model/records.h"

namespace {

// Copies each line of a message list into a string so a whole list can be compared in one
// EXPECT_EQ; the list keeps its own texts.
std::vector<std::string> Lines(const MessageList* list) {
    std::vector<std::string> out;
    for (char* line : SItems<char>(list)) out.emplace_back(line);
    return out;
}

TEST(Records, AllocatorsSetTheirDefaultsAndLeaveNothingUndefined) {
    Waveform* w = NewWaveform();
    EXPECT_EQ(w->kind, kKindSignal);
    EXPECT_STREQ(w->name, "");
    EXPECT_EQ(w->edges, nullptr);
    EXPECT_EQ(w->labelText, nullptr);
    EXPECT_EQ(w->laneCount, 0);
    FreeWaveformItem(w);

    CustomRuler* r = NewCustomRuler();
    EXPECT_EQ(r->kind, kKindCustomRuler);
    ASSERT_NE(r->graduations, nullptr);
    EXPECT_EQ(r->graduations->count, 0);
    EXPECT_EQ(r->labelText, nullptr);
    FreeCustomRuler(r);

    RulerGraduation* g = NewRulerGraduation();
    EXPECT_EQ(g->shown, 1);
    EXPECT_EQ(g->location, 2);
    EXPECT_EQ(g->labelType, kLabelDefault);
    EXPECT_EQ(g->text, nullptr);
    FreeRulerGraduation(g);

    WaveformSeparator* s = NewWaveformSeparator();
    EXPECT_EQ(s->kind, kKindSeparator);
    EXPECT_EQ(s->height, 500);
    EXPECT_EQ(s->style, 0);
    EXPECT_EQ(s->hidden, 0);
    EXPECT_EQ(s->extendToWorkArea, 0);
    EXPECT_EQ(s->keptInt1, 0);
    EXPECT_EQ(s->keptInt2, 0);
    EXPECT_EQ(s->connectionId, 0);
    for (const SeparatorTextBlock& b : s->blocks) EXPECT_EQ(b.text, nullptr);
    FreeWaveformSeparator(s);

    // NewEdge takes the expression, label type, state and duration. The expression is empty here,
    // so no value expression is kept.
    Edge* e = NewEdge("", kLabelValue, kStateValid, 2500.0);
    EXPECT_EQ(e->state, kStateValid);
    EXPECT_EQ(e->labelType, kLabelValue);
    EXPECT_EQ(e->duration, 2500.0);
    EXPECT_EQ(e->ValueExpr(), nullptr);  // empty expression: none
    EXPECT_EQ(e->minUncertainty, -1.0);
    EXPECT_EQ(e->maxUncertainty, -1.0);
    EXPECT_EQ(e->index, 0);  // defined, not leftover heap contents
    EXPECT_EQ(e->exportId, 0);
    EXPECT_EQ(e->locked + e->gridMark + e->dashed + e->arrowHead + e->peakCount + e->gridPosition, 0);
    EXPECT_EQ(e->Text(), nullptr);
    EXPECT_EQ(e->ShownLabel(), nullptr);
    FreeEdge(e);

    Relationship* rel = NewRelationship();
    EXPECT_EQ(rel->kind, kKindRelationship);
    EXPECT_EQ(rel->fixedLane, -1);
    EXPECT_EQ(rel->newFlag, 1);
    EXPECT_STREQ(rel->displayName, "");
    EXPECT_STREQ(rel->hostRow, "");
    EXPECT_EQ(rel->comment, nullptr);
    EXPECT_EQ(rel->labelText, nullptr);
    EXPECT_EQ(rel->valueExpr, nullptr);
    EXPECT_EQ(rel->keptInts[0] + rel->keptInts[1] + rel->keptInts[2], 0);
    FreeRelationship(rel);

    SampleEvent* se = NewSampleEvent();
    EXPECT_EQ(se->kind, kKindSampleEvent);
    EXPECT_EQ(se->fixedLane, -1);
    FreeSampleEvent(se);

    FlagEvent* f = NewFlagEvent();
    EXPECT_EQ(f->kind, kKindFlagEvent);
    EXPECT_EQ(f->storedTop, 0);
    FreeFlagEvent(f);

    TimeBreak* tb = NewTimeBreak();
    EXPECT_EQ(tb->kind, kKindTimeBreak);
    EXPECT_EQ(tb->time, 0.0);
    FreeTimeBreak(tb);

    Drawing* d = NewDrawing();
    EXPECT_EQ(d->kind, kKindDrawing);
    EXPECT_EQ(d->drawingKind, kDrawLine);
    EXPECT_EQ(d->hidden, 0);
    EXPECT_EQ(d->filled, 0);
    FreeDrawing(d);

    Parameter* p = NewParameter();
    EXPECT_EQ(p->valueValid, 1);
    EXPECT_EQ(p->name, nullptr);
    EXPECT_EQ(p->ccComment, nullptr);
    FreeParameter(p);
}

TEST(Records, NewLabelledObjectsSitAtTheDefaultLabelPlace) {
    Relationship* r = NewRelationship();
    SampleEvent* s = NewSampleEvent();
    FlagEvent* f = NewFlagEvent();
    Drawing* d = NewDrawing();
    // Each of these kinds starts with its label at x 0 and y 1000000.0, a y that
    // IsLabelAtDefaultPlace treats as the default place.
    for (auto [x, y] : {std::pair{r->labelOffsetX, r->labelOffsetY}, std::pair{s->labelOffsetX, s->labelOffsetY},
                        std::pair{f->labelOffsetX, f->labelOffsetY}, std::pair{d->labelOffsetX, d->labelOffsetY}}) {
        EXPECT_EQ(x, 0.0);
        EXPECT_EQ(y, 1000000.0);
        EXPECT_TRUE(IsLabelAtDefaultPlace(y));
    }
    // The check is a threshold, not an exact match: 999999.0 still counts as the default place,
    // while 999998.9 just below it does not.
    EXPECT_TRUE(IsLabelAtDefaultPlace(999999.0));
    EXPECT_FALSE(IsLabelAtDefaultPlace(999998.9));
    FreeRelationship(r);
    FreeSampleEvent(s);
    FreeFlagEvent(f);
    FreeDrawing(d);
}

TEST(Records, AnnotationTakesTheSmallestFreeIdAndItsFont) {
    LogFont font = MakeLogFont("Arial", 10, true);
    ListHeader* list = ListCreate();
    // With an empty list, and with no list at all, the first id is 1.
    EXPECT_EQ(NextFreeAnnotationId(list), 1);
    EXPECT_EQ(NextFreeAnnotationId(nullptr), 1);
    for (int id : {1, 2, 4}) {
        // NewAnnotation reads the list to choose an id but does not append to it, so the test
        // appends each one itself, after overwriting the id to leave 3 free.
        Annotation* a = NewAnnotation(list, font);
        a->id = id;
        ListAppend(list, a);
    }
    EXPECT_EQ(NextFreeAnnotationId(list), 3);
    // The gap at 3 is the smallest free id, so the next annotation gets 3 rather than 5.
    Annotation* a = NewAnnotation(list, font);
    EXPECT_EQ(a->kind, kKindAnnotation);
    EXPECT_EQ(a->id, 3);
    EXPECT_EQ(a->font, font);
    EXPECT_EQ(a->drawn, 1);
    EXPECT_EQ(a->editor, nullptr);
    EXPECT_EQ(a->anchorMode, 0);
    EXPECT_EQ(a->anchorDistance, 0);
    EXPECT_STREQ(a->rowName, "");
    EXPECT_STREQ(a->anchorRow, "");
    EXPECT_EQ(a->text, nullptr);
    // Lookup is by id, not by list position: the node with id 4 is still the one found after a,
    // with id 3, is appended behind it.
    SListNode* withFour = SLast(list);
    ListAppend(list, a);
    EXPECT_EQ(FindAnnotationNodeById(list, 4), withFour);
    EXPECT_EQ(FindAnnotationNodeById(list, 3)->item, a);
    EXPECT_EQ(FindAnnotationNodeById(list, 5), nullptr);
    ListDestroy(list, FreeAnnotation);
}

TEST(Records, AnnotationIdsDoNotRepeatOnceAllBelow500AreTaken) {
    ListHeader* list = ListCreate();
    LogFont font;
    // Each new annotation takes the next id as the list grows, so 499 appends give ids 1 to 499.
    for (int i = 0; i < 499; ++i) ListAppend(list, NewAnnotation(list, font));
    EXPECT_EQ(static_cast<Annotation*>(SLast(list)->item)->id, 499);
    // Once every id from 1 to 499 is taken, the next is 500 and then 501, so ids keep rising
    // rather than repeating.
    EXPECT_EQ(NextFreeAnnotationId(list), 500);
    ListAppend(list, NewAnnotation(list, font));
    EXPECT_EQ(NextFreeAnnotationId(list), 501);
    ListDestroy(list, FreeAnnotation);
}

TEST(Records, EdgeExpressionTextIsReplacedAndEmptyLeavesNone) {
    Edge* e = NewEdge("tpd + 1", kLabelValue, kStateValid, 0.0);
    ASSERT_NE(e->ValueExpr(), nullptr);
    EXPECT_STREQ(e->ValueExpr(), "tpd + 1");
    EXPECT_EQ(e->labelType, kLabelValue);
    SetEdgeExpressionText(e, "x");
    EXPECT_STREQ(e->ValueExpr(), "x");
    // The result is still "x", so the old text is not lost before the new one is read from it.
    SetEdgeExpressionText(e, e->ValueExpr());  // its own text
    EXPECT_STREQ(e->ValueExpr(), "x");
    // An empty text clears the expression to none, as null does, while the label type set by
    // NewEdge stays kLabelValue.
    SetEdgeExpressionText(e, "");
    EXPECT_EQ(e->ValueExpr(), nullptr);
    EXPECT_EQ(e->labelType, kLabelValue);
    SetEdgeExpressionText(e, nullptr);
    EXPECT_EQ(e->ValueExpr(), nullptr);
    FreeEdge(e);
}

// Millions of edges carry no text: such an edge has no block of texts, and setting none leaves
// it without one. Texts set are the edge's own, each apart from the others and from a copy's.
TEST(EdgeTexts, MadeOnlyForATextAndCopiedApart) {
    Edge* bare = NewEdge("", kLabelDefault, kStateLow, 1.0);
    EXPECT_EQ(bare->texts, nullptr);
    // Setting an empty or null text, or taking a null one, on an edge with no block leaves it
    // without one.
    SetEdgeHeapText(bare, &EdgeTexts::text, "");
    SetEdgeHeapText(bare, &EdgeTexts::shownLabel, nullptr);
    TakeEdgeHeapText(bare, &EdgeTexts::valueExpr, nullptr);
    EXPECT_EQ(bare->texts, nullptr);

    Edge* e = NewEdge("x", kLabelValue, kStateValid, 1.0);
    ASSERT_NE(e->texts, nullptr);
    SetEdgeHeapText(e, &EdgeTexts::valueExpr, e->ValueExpr());  // its own text
    // TakeEdgeHeapText hands over an owned string, and an owned empty string is kept as "". The
    // empty literal given to SetEdgeHeapText above left no text at all.
    TakeEdgeHeapText(e, &EdgeTexts::text, CopyHeapText(""));    // an owned empty text stays
    SetEdgeHeapText(e, &EdgeTexts::shownLabel, "shown");
    EXPECT_STREQ(e->ValueExpr(), "x");
    EXPECT_STREQ(e->Text(), "");
    EXPECT_STREQ(e->ShownLabel(), "shown");

    // CopyEdge gives the copy its own block of texts, so changing a text of the original
    // afterwards leaves the copy's texts as they were.
    Edge* copy = CopyEdge(e);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->texts, e->texts);
    SetEdgeHeapText(e, &EdgeTexts::shownLabel, "changed");
    EXPECT_STREQ(copy->ShownLabel(), "shown");
    EXPECT_STREQ(copy->ValueExpr(), "x");
    EXPECT_STREQ(copy->Text(), "");
    SetEdgeHeapText(e, &EdgeTexts::valueExpr, nullptr);
    EXPECT_EQ(e->ValueExpr(), nullptr);
    EXPECT_STREQ(e->ShownLabel(), "changed") << "the other texts stay";
    for (Edge* edge : {bare, e, copy}) FreeEdge(edge);
}

// Every owned string and list of every kind is filled, then freed through the list deleters;
// the sanitiser or valgrind run shows that nothing leaks.
TEST(Records, DeletersFreeOwnedTextsAndListsByKind) {
    ListHeader* rows = ListCreate();

    // A bus with a label and three edges, each holding all three edge texts, is the fullest
    // waveform row to free.
    Waveform* bus = NewWaveform();
    bus->kind = kKindBus;
    bus->labelText = CopyHeapText("label");
    bus->edges = ListCreate();
    for (int i = 0; i < 3; ++i) {
        Edge* e = NewEdge("v", kLabelValue, kStateValid, 10.0);
        TakeEdgeHeapText(e, &EdgeTexts::text, CopyHeapText("t"));
        TakeEdgeHeapText(e, &EdgeTexts::shownLabel, CopyHeapText("s"));
        ListAppend(bus->edges, e);
    }
    ListAppend(rows, bus);

    CustomRuler* ruler = NewCustomRuler();
    ruler->labelText = CopyHeapText("ruler");
    for (int i = 0; i < 2; ++i) {
        RulerGraduation* g = NewRulerGraduation();
        g->text = CopyHeapText("g");
        ListAppend(ruler->graduations, g);
    }
    ListAppend(rows, ruler);

    WaveformSeparator* sep = NewWaveformSeparator();
    for (SeparatorTextBlock& b : sep->blocks) b.text = CopyHeapText("block");
    ListAppend(rows, sep);
    ListAppend(rows, NewWaveform());  // a signal without edges or texts
    // One FreeWaveformItem call frees the bus, ruler and separator alike, each with its owned
    // texts and lists, and the list destroy returns 0.
    EXPECT_EQ(ListDestroy(rows, FreeWaveformItem), 0);

    Relationship* r = NewRelationship();
    r->labelText = CopyHeapText("l");
    r->valueExpr = CopyHeapText("v");
    r->comment = CopyHeapText("c");
    EXPECT_EQ(FreeRelationship(r), 0);
    SampleEvent* s = NewSampleEvent();
    s->labelText = CopyHeapText("l");
    s->comment = CopyHeapText("c");
    EXPECT_EQ(FreeSampleEvent(s), 0);
    FlagEvent* f = NewFlagEvent();
    f->labelText = CopyHeapText("l");
    f->comment = CopyHeapText("c");
    EXPECT_EQ(FreeFlagEvent(f), 0);
    Drawing* d = NewDrawing();
    d->labelText = CopyHeapText("l");
    EXPECT_EQ(FreeDrawing(d), 0);
    // A null list is accepted when choosing the new annotation's id.
    Annotation* a = NewAnnotation(nullptr, LogFont{});
    a->text = CopyHeapText("line 1\r\nline 2");
    EXPECT_EQ(FreeAnnotation(a), 0);

    ListHeader* params = ListCreate();
    Parameter* p = NewParameter();
    p->name = CopyHeapText("f(a)");
    p->expression = CopyHeapText("a*2");
    p->description = CopyHeapText("d");
    p->unit = CopyHeapText("ns");
    p->ccComment = CopyHeapText("cc");
    DListAppend(params, p);
    // A parameter with none of its texts set is freed by the same deleter.
    DListAppend(params, NewParameter());
    EXPECT_EQ(DListDestroy(params, kDestroyForward, FreeParameter), 0);

    // Deleters accept none.
    for (ItemDeleter del : {FreeWaveformItem, FreeCustomRuler, FreeRulerGraduation, FreeWaveformSeparator, FreeEdge,
                            FreeAnnotation, FreeRelationship, FreeSampleEvent, FreeFlagEvent, FreeDrawing,
                            FreeTimeBreak, FreeParameter, FreeHeapTextItem})
        EXPECT_EQ(del(nullptr), 0);
}

TEST(Records, InlineCopiesCutLongTextsToTheField) {
    Relationship* r = NewRelationship();
    const std::string longName(300, 'n');
    CopyName(r->name, longName.c_str());
    // CopyName writes at most 79 characters into the name field and drops the rest.
    EXPECT_EQ(std::strlen(r->name), 79u);
    EXPECT_EQ(std::string(r->name), longName.substr(0, 79));
    EXPECT_STREQ(r->displayName, "");  // the neighbouring field is untouched
    // A null source writes an empty name.
    CopyName(r->name, nullptr);
    EXPECT_STREQ(r->name, "");
    CopyName(r->name, "Delay1");
    EXPECT_STREQ(r->name, "Delay1");

    Waveform* w = NewWaveform();
    // The cut follows each field's own size: gridStartEvent keeps only 9 characters.
    CopyName(w->gridStartEvent, "12345678901234");
    EXPECT_STREQ(w->gridStartEvent, "123456789");
    EXPECT_STREQ(w->gridEndEvent, "");
    FreeWaveformItem(w);
    FreeRelationship(r);
}

TEST(MessageList, TextsAreSplitIntoIndentedLinesWithCarriageReturnsBlanked) {
    MessageList* list = nullptr;
    // The first text creates the list through the pointer passed in, which starts null.
    AddMessageText(&list, "a\nb");
    ASSERT_NE(list, nullptr);
    AddMessageText(&list, "c\r\n");
    AddMessageText(&list, "x\ry");
    // Each newline starts a new line indented by ten blanks, and each carriage return becomes a
    // blank. So "c\r\n" gives "c " and then an empty indented line, while "x\ry" stays one line,
    // "x y".
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "          b", "c ", "          ", "x y"}));
    // AppendMessageLine adds one line to an existing list; with 0 the line is indented like a
    // continuation. The two appends bring the five lines above to seven.
    AppendMessageLine(list, "first", 1);
    AppendMessageLine(list, "more", 0);
    EXPECT_EQ(Lines(list).back(), "          more");
    EXPECT_EQ(list->count, 7);
    ListDestroy(list, FreeHeapTextItem);
}

TEST(Records, TimeUnitsAreWorthTheirFemtoseconds) {
    EXPECT_EQ(TimeUnitFemtoseconds(kUnitPs), 1e3);
    EXPECT_EQ(TimeUnitFemtoseconds(kUnitNs), 1e6);
    EXPECT_EQ(TimeUnitFemtoseconds(kUnitUs), 1e9);
    EXPECT_EQ(TimeUnitFemtoseconds(kUnitMs), 1e12);
    EXPECT_EQ(TimeUnitFemtoseconds(kUnitS), 1e15);
    // A unit outside the named ones still gives a positive factor.
    EXPECT_GT(TimeUnitFemtoseconds(17), 0.0);
}

}  // namespace
