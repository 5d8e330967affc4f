#pragma once
// The label types a dialog offers: the program's one table of thirteen, less the codes that make
// no sense for the dialog's object, with positions and codes converted both ways.
#include <functional>
#include <string>
#include <vector>

struct LabelTypeEntry {
    const char* name;
    int code;
};
// The thirteen entries in their fixed order.
const std::vector<LabelTypeEntry>& LabelTypeTable();
int GetLabelTypeCode(int position);

class LabelTypeChoices {
public:
    // Which table entries a dialog shows, and how it shortens their texts.
    enum class Shortening { kNone, kEdge, kState, kRelationship };
    // Refills from the table, leaving out the codes given.
    void Fill(const std::vector<int>& leftOut, Shortening shortening = Shortening::kNone);
    int Count() const { return static_cast<int>(m_codes.size()); }
    const std::vector<std::string>& Names() const { return m_names; }
    // Position of the first choice with the code; the last position when none has it.
    int LabelTypeIndex(int code) const;
    // The code at a position; -1 (the default) outside the list.
    int LabelTypeAt(int position) const;
    // Whether a code is offered.
    bool Offers(int code) const;
    // Position of the code's choice, or -1 (nothing selected) when the code is not offered: the
    // object's own label, which the dialog cannot show, is then kept unless another is picked.
    int ShownIndex(int code) const { return Offers(code) ? LabelTypeIndex(code) : -1; }

private:
    std::vector<std::string> m_names;
    std::vector<int> m_codes;
};

// The choices of each waveform, edge and state dialog.
LabelTypeChoices ClockLabelChoices();
LabelTypeChoices SignalLabelChoices();
LabelTypeChoices BusLabelChoices();
LabelTypeChoices EdgeLabelChoices();
LabelTypeChoices StateLabelChoices(bool valueAllowed);
