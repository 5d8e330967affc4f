// Label texts of edges and states, relationships, sample events and flag events. Texts typed by
// the user (label texts, templates, names) are copied or substituted, never used as formats.
#include "document/label_texts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "document/bus_values.h"
#include "document/diagram_content.h"
#include "document/diagram_timing.h"
#include "document/edge_timing.h"
#include "document/expression_evaluator.h"
#include "document/model/lookups.h"
#include "document/model/text_utils.h"
#include "document/number_template.h"
#include "platform/number_format.h"

namespace {

// A time in display units: whole, with the decimals it takes where it is not.
std::string UnitsText(double femtoseconds, double unit) { return FormatShown(femtoseconds / unit, NumberFormat{0}); }

// The running count after a label whose text ends in a number: that number plus one. The label
// itself is carried on, not its numbering template: a Text label further on shows it as it is,
// and only an Increment label makes the template (IncrementTemplate).
void ContinueFromLabel(const std::string& label, std::string& value, int& count) {
    std::string text = label;
    int number = 0;
    SplitTrailingNumber(text, &number);
    value = label;
    count = number < 2147483647 ? number + 1 : number;
}

// The template an Increment label prints its count into: the carried text with its last number
// taken out, or with the number's place appended when it holds none.
std::string IncrementTemplate(const std::string& carried) {
    std::string pattern = carried;
    int number = 0;
    SplitTrailingNumber(pattern, &number);
    EnsureNumberPlaceholder(pattern);
    return pattern;
}

const char* NameOrIdentifier(const char* displayName, const char* name) { return *displayName ? displayName : name; }

// Labels give times in the shown unit. A relationship's value reads in the value unit: its label
// gives the time it stands for, in the shown unit too.
double ShownUnit(const DiagramContent& doc) { return doc.ShownUnitFactor(); }
double ShownPerValueUnit(const DiagramContent& doc) { return doc.ValueUnitFactor() / doc.ShownUnitFactor(); }
// Times shown in a unit coarser than the values' keep the digits they have in it: 6 ns shown in
// us reads 0.006, not 0.
NumberFormat ShownFormat(const DiagramContent& doc) {
    NumberFormat format = doc.m_numberFormat;
    const double coarser = doc.ShownUnitFactor() / doc.ValueUnitFactor();
    if (coarser > 1.0) format.decimals += static_cast<int>(std::lround(std::log10(coarser)));
    return format;
}

// "M[start,end]=distance" in shown units; a hold measures backwards.
std::string FormatMeasureText(const DiagramContent& doc, const DiagramTiming& timing, const Relationship* relationship) {
    Waveform *start = nullptr, *end = nullptr;
    double s = 0.0, e = 0.0;
    timing.GetRelationshipEdgeTimes(relationship, &start, &end, &s, &e);
    const double unit = ShownUnit(doc);
    const double distance = relationship->relKind == kRelHold ? s - e : e - s;
    const NumberFormat format = ShownFormat(doc);
    return "M[" + FormatNumber(s / unit, format) + "," + FormatNumber(e / unit, format) + "]=" +
           FormatNumber(distance / unit, format);
}

// The distance's range over the uncertainties of both ends, in shown units.
void GetMarginLimits(const DiagramContent& doc, const DiagramTiming& timing, const Relationship* relationship, double* low,
                     double* high) {
    Waveform *start = nullptr, *end = nullptr;
    double startEarliest = 0.0, startLatest = 0.0, endEarliest = 0.0, endLatest = 0.0;
    timing.GetRelationshipEdgeTimeRanges(relationship, &start, &end, &startEarliest, &startLatest, &endEarliest, &endLatest);
    const double unit = ShownUnit(doc);
    *low = (endEarliest - startLatest) / unit;
    *high = (endLatest - startEarliest) / unit;
}

// Sample and flag events choose their label text alike.
template <class Event>
std::string EventLabelText(const Event* event) {
    if (!event) return std::string();
    switch (event->labelType) {
        case kLabelBlank: return std::string();
        case kLabelText: return event->labelText ? event->labelText : "";
        case kLabelComment: return event->comment ? event->comment : "";
        default: return NameOrIdentifier(event->displayName, event->name);
    }
}

}  // namespace

int LabelTexts::FormatLabelText(const void* row, int labelType, std::string& value, std::string& out, int& count,
                                int sequence, double time, double uncertainty) {
    int type = labelType;
    if (type == kLabelDefault && row) {
        type = KindOf(row) == kKindCustomRuler ? static_cast<const CustomRuler*>(row)->labelType
                                               : static_cast<const Waveform*>(row)->labelType;
    }
    if (labelType != kLabelDefault && labelType != kLabelSkip && labelType != kLabelIncrement) count = 1;
    const double unit = ShownUnit(m_content);

    switch (type) {
        case kLabelBlank:
        case kLabelSkip:
            out.clear();
            return type;
        case kLabelTime:
            out = UnitsText(time, unit);
            break;
        case kLabelValue: {
            double number = 0.0;
            out.clear();
            if (row && KindOf(row) == kKindBus) {
                const auto* bus = static_cast<const Waveform*>(row);
                std::string binary = value;
                FormatValueInRadix(m_content, binary, &number, kRadixBin, bus->bitCount);
                const std::size_t hash = binary.find('#');
                const std::size_t digits = hash == std::string::npos ? binary.size() - std::min<std::size_t>(2, binary.size())
                                                                      : binary.size() - hash - 1;
                if (digits <= static_cast<std::size_t>(std::max(bus->bitCount, 0))) {
                    out = value;
                    FormatValueInRadix(m_content, out, &number, bus->radix, bus->bitCount);
                } else {
                    out = "!ERR";
                }
            }
            const double whole = RoundHalfAway(number);
            count = (std::isfinite(whole) && whole >= -2147483648.0 && whole < 2147483647.0) ? static_cast<int>(whole) + 1 : 1;
            value.clear();
            return type;
        }
        case kLabelSequential:
            out = FormatInt(sequence);
            break;
        case kLabelText:
            out = value;
            break;
        case kLabelIncrement:
            if (count != 0) {
                out = FormatNumberTemplate(IncrementTemplate(value), count);
                if (count < 2147483647) ++count;
            } else {
                if (value.empty()) value = "1";
                out = value;
                ContinueFromLabel(out, value, count);
            }
            return type;
        case kLabelUncertainty:
            out = UnitsText(uncertainty, unit);
            break;
        default:
            break;
    }
    ContinueFromLabel(out, value, count);
    return type;
}

int LabelTexts::RecordLabelText(const Waveform* w, const Edge* record, std::string& value, std::string& out, int& count,
                                int sequence, double time, double uncertainty) {
    const int type = record->labelType == kLabelDefault && w ? w->labelType : record->labelType;
    if (type == kLabelText || type == kLabelValue) {
        const char* own = record->ValueExpr();
        if (!own || !*own) {
            out.clear();
            return type;
        }
        // The record's own text; the labels after it continue from it.
        value = own;
    } else if (type == kLabelIncrement && count == 0) {
        // The first Increment of a run starts from the text typed for it ("D0"), not from 1.
        if (const char* own = record->ValueExpr(); own && *own) value = own;
    }
    return FormatLabelText(w, record->labelType, value, out, count, sequence, time, uncertainty);
}

void LabelTexts::RebuildEdgeLabel(Waveform* waveform, Edge* edge) {
    if (!waveform || !edge) return;
    if (edge->labelType != kLabelDefault) {
        SetEdgeHeapText(edge, &EdgeTexts::shownLabel, edge->ValueExpr());
        return;
    }
    std::string value, out;
    int count = 0;
    int sequence = 0;
    double time = 0.0;  // labels count from 0.0, not from a clock's offset
    const Edge* previous = nullptr;
    for (Edge* record : SItems<Edge>(waveform->edges)) {
        const bool rising = GetTransitionKind(waveform, previous, record) == kTransitionRising;
        const double width = GetEdgeUncertainty(waveform, record, rising ? kRisingMin : kFallingMin, 0) +
                             GetEdgeUncertainty(waveform, record, rising ? kRisingMax : kFallingMax, 0);
        RecordLabelText(waveform, record, value, out, count, sequence, time, width);
        if (record == edge) break;
        time += record->duration;
        ++sequence;
        previous = record;
    }
    SetEdgeHeapText(edge, &EdgeTexts::shownLabel, out.c_str());
}

void LabelTexts::SetEdgeValueExpression(Waveform* waveform, Edge* edge, const char* text) {
    if (!edge) return;
    const bool set = text && *text;
    SetEdgeExpressionText(edge, set ? text : nullptr);
    edge->labelType = set ? kLabelValue : kLabelDefault;
    RebuildEdgeLabel(waveform, edge);
}

void LabelTexts::FormatExpressionValue(std::string& text) {
    double minimum = 0.0, maximum = 0.0;
    const int status = EvaluateExpression(m_content.m_parameters, text.c_str(), &minimum, &maximum, -1);
    const double k = ShownPerValueUnit(m_content);
    text = status == kEvalError ? std::string("!ERR") : FormatEvalResult(status, minimum * k, maximum * k, ShownFormat(m_content));
}

std::string LabelTexts::GetRelationshipLabelText(const Relationship* relationship) {
    if (!relationship) return std::string();
    switch (relationship->labelType) {
        case kLabelBlank: return std::string();
        case kLabelValue: {
            std::string text = relationship->valueExpr ? relationship->valueExpr : "0";
            FormatExpressionValue(text);
            return text;
        }
        case kLabelMeasure: return FormatMeasureText(m_content, m_timing, relationship);
        case kLabelComment: {
            std::string text;
            ExpandLabelTemplate(relationship, text, m_content.m_parameters);
            return text;
        }
        case kLabelMargin: {
            double low = 0.0, high = 0.0;
            GetMarginLimits(m_content, m_timing, relationship, &low, &high);
            const NumberFormat format = ShownFormat(m_content);
            return "<" + FormatNumber(low, format) + "," + FormatNumber(high, format) + ">";
        }
        default: return NameOrIdentifier(relationship->displayName, relationship->name);
    }
}

void LabelTexts::ExpandLabelTemplate(const Relationship* relationship, std::string& out, ListHeader* parameters) {
    out = relationship->comment ? relationship->comment : "";
    const char* valueExpr = relationship->valueExpr;
    DListNode* node = valueExpr ? FindParameterByName(valueExpr, parameters) : nullptr;
    const Parameter* p = node ? static_cast<const Parameter*>(node->item) : nullptr;

    const NumberFormat format = ShownFormat(m_content);
    // "%value.min" and its kin: the parameter's value (the time it stands for, in the shown unit),
    // or what stands in for it.
    auto value = [&](int which) -> std::string {
        if (!valueExpr) return std::string();
        const double k = ShownPerValueUnit(m_content);
        if (!p && k == 1.0) return valueExpr;
        if (!p) {
            // A number typed as the value reads in the value unit: shown as the time it is.
            std::string text = valueExpr;
            FormatExpressionValue(text);
            return text == "!ERR" ? std::string(valueExpr) : text;
        }
        if (!p->valueValid) return "Err";
        const double minimum = p->minimum * k, maximum = (p->isCouple ? p->maximum : p->minimum) * k;
        if (which == 0) return FormatNumber(minimum, format);
        if (which == 1) return FormatNumber(maximum, format);
        return p->isCouple ? FormatCouple(minimum, maximum, format)
                           : FormatNumber(minimum, format);
    };
    auto measureTime = [&](bool atEnd) {
        Waveform *start = nullptr, *end = nullptr;
        double s = 0.0, e = 0.0;
        m_timing.GetRelationshipEdgeTimes(relationship, &start, &end, &s, &e);
        return FormatNumber((atEnd ? e : s) / ShownUnit(m_content), format);
    };
    auto margin = [&](int which) {
        double low = 0.0, high = 0.0;
        GetMarginLimits(m_content, m_timing, relationship, &low, &high);
        if (which == 0) return FormatNumber(low, format);
        if (which == 1) return FormatNumber(high, format);
        return "<" + FormatNumber(low, format) + "," + FormatNumber(high, format) + ">";
    };

    // Each key once, in this order: longer keys before their prefixes, and a key that a
    // replacement brings in is expanded only when its own turn comes later.
    struct Key {
        const char* text;
        std::function<std::string()> replacement;
    };
    const Key keys[] = {
        {"%name", [&] { return std::string(NameOrIdentifier(relationship->displayName, relationship->name)); }},
        {"%value.expression", [&] { return (valueExpr && p && p->expression) ? std::string(p->expression) : std::string(); }},
        {"%value.min", [&] { return value(0); }},
        {"%value.max", [&] { return value(1); }},
        {"%value", [&] { return value(2); }},
        {"%variable.name", [&] { return (valueExpr && p) ? std::string(p->name) : std::string(); }},
        {"%measure.min", [&] { return measureTime(false); }},
        {"%measure.max", [&] { return measureTime(true); }},
        {"%measure", [&] { return FormatMeasureText(m_content, m_timing, relationship); }},
        {"%margin.min", [&] { return margin(0); }},
        {"%margin.max", [&] { return margin(1); }},
        {"%margin", [&] { return margin(2); }},
    };
    for (const Key& key : keys) {
        if (!StrStrNoCase(out.c_str(), key.text)) continue;
        out = ReplaceNoCase(out.c_str(), key.text, key.replacement().c_str());
    }
}

std::string LabelTexts::GetSampleEventLabelText(const SampleEvent* event) { return EventLabelText(event); }

std::string LabelTexts::GetFlagLabelText(const FlagEvent* event) { return EventLabelText(event); }
