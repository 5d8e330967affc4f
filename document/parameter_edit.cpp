#include "document/parameter_edit.h"

#include <cstring>
#include <set>
#include <utility>

#include "document/action_history.h"
#include "document/commit.h"
#include "document/diagram_content.h"
#include "document/diagram_parameters.h"
#include "document/edit_changes.h"
#include "document/edit_history.h"
#include "document/model/list.h"
#include "document/model/records.h"
#include "document/object_copies.h"
#include "document/parameter_list.h"

ParameterEdit::ParameterEdit(CTimingDoc& doc)
    : m_doc(doc), m_hadList(ContentOf(doc).m_parameters != nullptr), m_commit(doc) {
    m_commit.Open();
    m_before.reserve(static_cast<std::size_t>(ListCount(ContentOf(doc).m_parameters)));
    m_texts.reserve(32 * m_before.capacity());
    for (const Parameter* p : DItems<Parameter>(ContentOf(doc).m_parameters)) m_before.push_back(ImageOf(*p));
}

ParameterEdit::~ParameterEdit() = default;

void ParameterEdit::Renamed(const std::string& oldName, const std::string& newName) {
    m_oldName = oldName;
    m_newName = newName;
    m_renamed = true;
    // The relationships were renamed in place, outside any record: what is kept over them is
    // made again.
    ChangesOf(m_doc).Renamed();
}

void ParameterEdit::ValuesChanged(const ListHeader* changed) {
    m_local = ParametersOf(m_doc).FindRelationshipsNaming(FoldedParameterStems(changed), m_relationships);
}

ParameterEdit::Image ParameterEdit::ImageOf(const Parameter& p) {
    auto text = [&](const char* t) -> std::int64_t {
        if (!t) return -1;
        const auto at = static_cast<std::int64_t>(m_texts.size());
        m_texts.append(t);
        m_texts.push_back('\0');
        return at;
    };
    Image image;
    image.name = text(p.name);
    image.expression = text(p.expression);
    image.description = text(p.description);
    image.unit = text(p.unit);
    image.valueValid = p.valueValid;
    image.isCouple = p.isCouple;
    image.violated = p.violated;
    image.minimum = p.minimum;
    image.maximum = p.maximum;
    return image;
}

// As the lists were compared before the images: a text that is none and an empty one are alike.
bool ParameterEdit::SameAs(const Image& image, const Parameter& p) const {
    auto same = [&](std::int64_t at, const char* y) {
        const char* x = TextAt(at);
        return std::strcmp(x ? x : "", y ? y : "") == 0;
    };
    return same(image.name, p.name) && same(image.expression, p.expression) &&
           same(image.description, p.description) && same(image.unit, p.unit) && image.minimum == p.minimum &&
           image.maximum == p.maximum && image.isCouple == p.isCouple && image.valueValid == p.valueValid &&
           image.violated == p.violated;
}

Parameter* ParameterEdit::RecordOf(const Image& image) const {
    Parameter* p = NewParameter();
    p->name = CopyHeapText(TextAt(image.name));
    p->expression = CopyHeapText(TextAt(image.expression));
    p->description = CopyHeapText(TextAt(image.description));
    p->unit = CopyHeapText(TextAt(image.unit));
    p->valueValid = image.valueValid;
    p->isCouple = image.isCouple;
    p->violated = image.violated;
    p->minimum = image.minimum;
    p->maximum = image.maximum;
    return p;
}

ListHeader* ParameterEdit::ListBefore() const {
    if (!m_hadList) return nullptr;
    ListHeader* list = ListCreate();
    if (!list) throw -3;
    try {
        for (const Image& image : m_before) AppendParameter(list, RecordOf(image));
    } catch (int) {
        FreeParameterList(&list);
        throw;
    }
    return list;
}

bool ParameterEdit::Commit() {
    if (!m_hadList && !ContentOf(m_doc).m_parameters) return false;
    // With every name where it was, the record keeps only the parameters that changed.
    const std::size_t count = static_cast<std::size_t>(ListCount(ContentOf(m_doc).m_parameters));
    bool namesKept = count == m_before.size() && m_hadList == (ContentOf(m_doc).m_parameters != nullptr);
    std::vector<std::pair<std::size_t, const Parameter*>> changed;
    std::size_t at = 0;
    for (const Parameter* p : DItems<Parameter>(ContentOf(m_doc).m_parameters)) {
        if (at >= m_before.size()) break;
        const Image& was = m_before[at];
        const char* name = TextAt(was.name);
        if (std::strcmp(name ? name : "", p->name ? p->name : "") != 0) namesKept = false;
        if (!SameAs(was, *p)) changed.emplace_back(at, p);
        ++at;
    }
    if (namesKept && changed.empty()) return false;
    ListHeader* after = nullptr;
    ListHeader* before = nullptr;
    if (namesKept) {
        after = ListCreate();
        before = ListCreate();
        if (!after || !before) {
            FreeParameterList(&after);
            FreeParameterList(&before);
            throw -3;
        }
        try {
            for (const auto& [place, p] : changed) {
                AppendParameter(after, CopyParameter(p));
                AppendParameter(before, RecordOf(m_before[place]));
            }
        } catch (int) {
            FreeParameterList(&after);
            FreeParameterList(&before);
            throw;
        }
    } else {
        after = CopyParameterList(ContentOf(m_doc).m_parameters);
        before = ListBefore();
    }
    // The records the delays wrote, read as they are now: the end of the step may follow buses
    // and settle more, which its record keeps apart.
    ListHeader* wholeRows = nullptr;
    ListHeader* written = m_kept.ReleaseWritten(&wholeRows);
    // Empty: the delays moved nothing (a refused value, a text that no delay reads), which undo
    // and redo need not find out again by propagating every delay.
    if (!m_propagatedAll && !written && !(written = ListCreate())) throw -3;
    // The views hear of the change when it is recorded: as a local edit when it was one.
    const std::uint64_t editBefore = ChangesOf(m_doc).Edit();
    if (m_local) {
        for (void* r : m_relationships) m_commit.Modify(static_cast<const Relationship*>(r));
    } else {
        m_commit.ChangedMore();
    }
    m_commit
        .Stage(EditRequest(kActModifParameters)
                   .TargetList(PayloadKind::kParameterList, after)
                   .WithList(PayloadKind::kParameterList, before)
                   .Numbers(namesKept ? kModifParametersChangedOnly : 0))
        .PushPerformed();
    // Relationships renamed with the parameter were reported by Renamed.
    ParametersOf(m_doc).KeepParameterUsesThrough(editBefore);
    // Undo puts back what the delays wrote rather than propagating them again, which could not
    // take away a record a delay added. A record of the whole lists keeps what perform sets aside
    // where the rows kept whole would go: one whose delays added a record (none of the edits that
    // rename, add or remove parameters moves a delay) propagates them all on undo and redo.
    if (EditAction* act = HistoryOf(m_doc).Current(); act && act->doCode == kActModifParameters) {
        if (act->a == kModifParametersChangedOnly) {
            act->after.TakeList(PayloadKind::kRowList, std::exchange(wholeRows, nullptr));
            act->written.TakeList(PayloadKind::kSimpleList, std::exchange(written, nullptr));
        } else if (!wholeRows) {
            act->written.TakeList(PayloadKind::kSimpleList, std::exchange(written, nullptr));
        }
    }
    if (wholeRows) ListDestroy(wholeRows, FreeWaveformItem);
    if (written) FreeSimpleList(written);
    if (m_renamed) {
        EditAction* act = HistoryOf(m_doc).Current();
        if (act && act->doCode == kActModifParameters) {
            ListHeader* names = ListCreate();
            if (names) {
                ListAppend(names, CopyHeapText(m_oldName.c_str()));
                ListAppend(names, CopyHeapText(m_newName.c_str()));
                act->kept.TakeList(PayloadKind::kSimpleList, names);
            }
        }
    }
    return true;
}
