/*
 * Builds the diagram view's context menu as a vector of MenuItem, and maps menu command ids to
 * label types and back through one table. BuildContextMenu always starts with Undo, named after
 * the last recorded action when there is one, and Properties. It then adds items according to the
 * subject's target, and an unknown target gives an empty menu. Appearance submenus pick their
 * entries from the label table by id and check the entry for the object's current label type
 * through LabelCommandOf.
 */
#include "view/commands/context_menu.h"

#include <string>

#include "document/edit_history.h"

namespace view {
namespace {

using namespace context_cmd;

// Ties a menu command id to its text and to the label type it sets. The ids are not in label-type
// order, so lookups scan the table.
struct LabelCommand {
    int id;
    const char* text;
    int labelType;
};
constexpr LabelCommand kLabelCommands[] = {
    {32901, "Blank", 0},       {32902, "No Increment", 1}, {32903, "Time", 2},     {32904, "Value", 3},
    {32905, "Text", 5},        {32906, "Increment", 6},    {32907, "Sequential", 4}, {32908, "Incertainty", 7},
    {32910, "Name", 9},        {32911, "Comment", 10},     {32912, "Measure", 8},  {32913, "Margin", 11},
};

MenuItem Item(int id, const char* text, bool enabled = true) {
    MenuItem m;
    m.id = id;
    m.text = text;
    m.enabled = enabled;
    return m;
}
// A default MenuItem, with no id, text or submenu, is used as a separator.
MenuItem Sep() { return {}; }
MenuItem Sub(const char* text, std::vector<MenuItem> items) {
    MenuItem m;
    m.text = text;
    m.submenu = std::move(items);
    return m;
}

// "Appearance" with the label commands given, the one of labelType check-marked.
MenuItem Appearance(std::initializer_list<int> ids, int labelType, int greyed = 0) {
    std::vector<MenuItem> items;
    // At most one entry is checked: the command of labelType.
    const int checked = LabelCommandOf(labelType);
    for (int id : ids) {
        for (const LabelCommand& c : kLabelCommands)
            if (c.id == id) {
                MenuItem m = Item(id, c.text, id != greyed);
                m.checkable = true;
                m.checked = id == checked;
                items.push_back(m);
            }
    }
    return Sub("Appearance", std::move(items));
}

MenuItem Checkable(int id, const char* text, bool checked) {
    MenuItem m = Item(id, text);
    m.checkable = true;
    m.checked = checked;
    return m;
}

// A hidden object shows Show and a visible one Hide. Both send kHide, so the command toggles.
MenuItem Hide(bool hidden) {
    MenuItem m = Item(kHide, hidden ? "Show" : "Hide");
    m.picture = hidden ? kShowPicture : kHidePicture;
    return m;
}
// The id is passed in because rows use kLock and edges use kLockEdge.
MenuItem Lock(int id, bool locked) {
    MenuItem m = Item(id, locked ? "Unlock" : "Lock");
    m.picture = kLockPicture;
    return m;
}

}  // namespace

// Returns -1 for ids outside the table, which is how OnCommand tells label commands from the rest.
int LabelTypeOfCommand(int id) {
    for (const LabelCommand& c : kLabelCommands)
        if (c.id == id) return c.labelType;
    return -1;
}

int LabelCommandOf(int labelType) {
    for (const LabelCommand& c : kLabelCommands)
        if (c.labelType == labelType && labelType != 9) return c.id;
    return 32910;  // "Name", also for any type outside the table
}

std::vector<MenuItem> BuildContextMenu(const CTimingDoc& doc, const ContextSubject& s, bool pasteAvailable) {
    std::vector<MenuItem> menu;
    // A null description means there is nothing to undo: Undo is then disabled and shows no quoted
    // description.
    const char* description = HistoryOf(doc).UndoDescription();
    MenuItem undo = Item(kUndo, description ? (std::string("&Undo '") + description + "'").c_str() : "&Undo",
                         description != nullptr);
    undo.picture = kUndoPicture;
    menu.push_back(undo);
    menu.push_back(Item(kProperties, "Properties ..."));
    // Only rows get the clipboard group, after their own items; Paste is disabled when
    // pasteAvailable is false.
    auto clipboard = [&] {
        menu.insert(menu.end(), {Sep(), Item(kCut, "Cut"), Item(kCopy, "Copy"), Item(kPaste, "Paste", pasteAvailable)});
    };
    switch (s.target) {
        case kContextState:
            // Bounce states get no Appearance; valid states also offer Value.
            if (s.record && s.record->state != kStateBounce) {
                menu.push_back(Sep());
                if (s.record->state == kStateValid)
                    menu.push_back(Appearance({32901, 32902, 32904, 32905, 32906}, s.record->labelType));
                else
                    menu.push_back(Appearance({32901, 32902, 32905, 32906}, s.record->labelType));
            }
            break;
        case kContextEdge:
            menu.push_back(Sep());
            // Without a record, the edge shows Lock and label type 0.
            menu.push_back(Lock(kLockEdge, s.record && s.record->locked));
            menu.push_back(Sep());
            menu.push_back(Appearance({32901, 32902, 32903, 32907, 32908}, s.record ? s.record->labelType : 0));
            break;
        case kContextAnnotation: {
            auto* a = static_cast<const Annotation*>(s.object);
            menu.insert(menu.end(), {Item(kDelete, "Delete"), Sep(), Item(kMove, "Move"), Hide(a->hidden), Sep(),
                                     Item(kFont, "Font ...")});
            // A snapTarget of 0 means edge and any other value means waveform; an attach mode
            // other than 1 or 2 checks Free.
            const bool edge = a->snapTarget == 0;
            menu.push_back(Sub("Attachment", {Checkable(32926, "Free", a->attachMode != 1 && a->attachMode != 2),
                                              Checkable(32927, "Locked To Edge", a->attachMode == 1 && edge),
                                              Checkable(32928, "Locked To Waveform", a->attachMode == 1 && !edge),
                                              Checkable(32929, "Snap To Edge", a->attachMode == 2 && edge),
                                              Checkable(32930, "Snap To Waveform", a->attachMode == 2 && !edge)}));
            break;
        }
        case kContextRelationship: {
            auto* r = static_cast<const Relationship*>(s.object);
            menu.insert(menu.end(), {Item(kDelete, "Delete"), Sep(), Hide(r->hidden), Sep(),
                                     Item(kSelectValue, "Select Value"), Sep()});
            // Delay relationships also offer Value, measures lack Margin, and every other kind
            // offers Margin.
            if (r->relKind == kRelDelay)
                menu.push_back(Appearance({32901, 32910, 32911, 32904, 32912}, r->labelType));
            else if (r->relKind == kRelMeasure)
                menu.push_back(Appearance({32901, 32910, 32911, 32912}, r->labelType));
            else
                menu.push_back(Appearance({32901, 32910, 32911, 32912, 32913}, r->labelType));
            break;
        }
        case kContextSampleEvent: {
            auto* e = static_cast<const SampleEvent*>(s.object);
            menu.insert(menu.end(), {Item(kDelete, "Delete"), Sep(), Hide(e->hidden), Sep(),
                                     Item(kSelectValue, "Select Value"), Sep(),
                                     Appearance({32901, 32910, 32911, 32904, 32905}, e->labelType)});
            break;
        }
        case kContextFlagEvent: {
            auto* f = static_cast<const FlagEvent*>(s.object);
            menu.insert(menu.end(), {Item(kDelete, "Delete"), Sep(), Hide(f->hidden), Sep(),
                                     Appearance({32901, 32910, 32911, 32904, 32905}, f->labelType)});
            break;
        }
        case kContextDrawing:
            menu.insert(menu.end(), {Item(kDelete, "Delete"), Sep(), Hide(static_cast<const Drawing*>(s.object)->hidden)});
            break;
        case kContextTimeBreak: {
            // Style 1 checks Wave and style 2 checks Dotted; any other style, or no break, checks
            // Curve.
            const int style = s.timeBreak ? s.timeBreak->style : 0;
            menu.push_back(Item(kDelete, "Delete"));
            menu.push_back(Sub("Appearance", {Checkable(32933, "Curve", style != 1 && style != 2),
                                              Checkable(32934, "Wave", style == 1), Checkable(32935, "Dotted", style == 2)}));
            break;
        }
        case kContextRow:
            menu.push_back(Item(kDelete, "Delete"));
            menu.push_back(Sep());
            switch (KindOf(s.object)) {
                case kKindSeparator: menu.push_back(Item(kMove, "Move")); clipboard(); break;
                case kKindCustomRuler: {
                    auto* r = static_cast<const CustomRuler*>(s.object);
                    menu.insert(menu.end(), {Item(kMove, "Move"), Hide(r->hidden), Lock(kLock, r->locked)});
                    clipboard();
                    break;
                }
                default: {
                    auto* w = static_cast<const Waveform*>(s.object);
                    menu.push_back(Item(kMove, "Move"));
                    menu.push_back(Hide(w->hidden));
                    // Clocks get no Lock, which matches LockOrHide returning early for them.
                    if (w->kind != kKindClock) menu.push_back(Lock(kLock, w->locked));
                    clipboard();
                    menu.push_back(Sep());
                    // All eight row label commands are listed, and Value is disabled except on
                    // buses.
                    menu.push_back(Appearance({32901, 32902, 32903, 32904, 32905, 32906, 32907, 32908}, w->labelType,
                                              w->kind == kKindBus ? 0 : 32904));
                    break;
                }
            }
            break;
        default: return {};
    }
    return menu;
}

}  // namespace view
