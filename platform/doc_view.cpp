#include "platform/doc_view.h"

#include <algorithm>

Document::~Document() {
    // Views may outlive the document in the wx layer's teardown; leave none pointing here.
    for (View* v : m_views) v->m_document = nullptr;
}

void Document::SetTitle(const std::string& title) {
    m_title = title;
    // A copy, so that a view may detach itself while it is told.
    const std::vector<View*> views = m_views;
    for (View* v : views) v->OnTitleChanged();
}

void Document::SetPathName(const std::string& path) { m_pathName = path; }

void Document::AddView(View* view) {
    if (!view || view->m_document == this) return;
    if (view->m_document) view->m_document->RemoveView(view);
    m_views.push_back(view);
    view->m_document = this;
}

void Document::RemoveView(View* view) {
    auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end()) return;
    m_views.erase(it);
    view->m_document = nullptr;
}

void Document::UpdateAllViews(View* sender, std::intptr_t hint, void* hintObject) {
    const std::vector<View*> views = m_views;
    for (View* v : views)
        if (v != sender) v->OnUpdate(sender, hint, hintObject);
}

bool Document::OnNewDocument() {
    m_pathName.clear();
    SetModifiedFlag(false);
    return true;
}

void Document::OnCloseDocument() {
    m_closed = true;
    if (m_closeHandler) {
        // The handler may delete this document: take it out first.
        auto handler = std::move(m_closeHandler);
        handler(*this);
    }
}

View::~View() {
    if (m_document) m_document->RemoveView(this);
}
