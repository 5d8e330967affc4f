#pragma once
// The labels of edges and states as the window's paint fitted them into the room they had, cut
// short when the text did not fit. The document keeps a label's text as it works it out; what one
// paint at one zoom made of it is the view's, and the hover tip shows it. Prints and pictures fit
// their own and keep none.
#include <string>
#include <unordered_map>

struct Edge;

namespace view {

struct FittedLabel {
    std::string text;  // as drawn
    bool truncated = false;
};

class FittedEdgeLabels {
public:
    // None when the edge's label was not drawn since the labels were last dropped.
    const FittedLabel* Find(const Edge* e) const {
        auto it = m_labels.find(e);
        return it == m_labels.end() ? nullptr : &it->second;
    }
    void Set(const Edge* e, const std::string& text, bool truncated) {
        FittedLabel& f = m_labels[e];
        f.text = text;
        f.truncated = truncated;
    }
    // A whole paint of the window fits every label it shows again, and a gone edge's place may
    // be taken by a new one: what was fitted before goes.
    void Drop() { m_labels.clear(); }

private:
    std::unordered_map<const Edge*, FittedLabel> m_labels;
};

}  // namespace view
