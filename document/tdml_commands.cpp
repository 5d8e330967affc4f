// File/Export/Tdml and the TDML import of File/Import: the program's side of the format library.
// Each binds the library to a stream and to the document's lists, calls its functions in their
// fixed order, reports a failure once, and writes the collected messages to a ".log" file beside
// the TDML file before showing them in the Log Output dialog.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "document/app_services.h"
#include "document/commit.h"
#include "document/design_files.h"
#include "document/delay_propagation.h"
#include "document/diagram_timing.h"
#include "document/diagram_views.h"
#include "document/edit_history.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/modified_state.h"
#include "document/relationship_layout.h"
#include "document/tdml_uncarried.h"
#include "document/timing_doc.h"
#include "platform/message_service.h"
#include "platform/number_format.h"
#include "tdml/inout_api.h"

namespace {

constexpr const char* kErrorCaption = "Error found";

void ShowError(const std::string& text) { ShowMessage(text, kErrorCaption, kMsgOk | kMsgIconError); }

void AddLine(MessageList** messages, const std::string& text) { AddMessageText(messages, text.c_str()); }

// The edge records of every row that is not a clock, as read: what a delay recomputed after an
// import may change, put back so that the diagram keeps the file's times.
class ReadEdgeTimes {
public:
    explicit ReadEdgeTimes(const ListHeader* waveforms) {
        for (void* item : SItems<void>(waveforms)) {
            if (!IsWaveformKind(KindOf(item)) || KindOf(item) == kKindClock) continue;
            auto* w = static_cast<Waveform*>(item);
            Row row{w, {}};
            for (const Edge* e : SItems<Edge>(w->edges)) row.edges.push_back({e->duration, e->minUncertainty, e->maxUncertainty});
            m_rows.push_back(std::move(row));
        }
    }
    void Restore(Commit& commit) const {
        for (const Row& row : m_rows) {
            commit.Modify(row.waveform);
            std::size_t i = 0;
            for (Edge* e : SItems<Edge>(row.waveform->edges)) {
                if (i == row.edges.size()) break;
                e->duration = row.edges[i].duration;
                e->minUncertainty = row.edges[i].minUncertainty;
                e->maxUncertainty = row.edges[i].maxUncertainty;
                ++i;
            }
        }
    }

private:
    struct Times {
        double duration, minUncertainty, maxUncertainty;
    };
    struct Row {
        Waveform* waveform;
        std::vector<Times> edges;
    };
    std::vector<Row> m_rows;
};

// The diagram's texts that TDML has no element for, carried as top-level user-defined values so
// that an import gives them back. The page headers' and footers' fonts and colours, the margins and
// the other print settings are not carried.
struct TdmlUserValue {
    const char* key;
    std::string& (*text)(DiagramSettings&);
};
template <int I>
std::string& PageText(DiagramSettings& d) { return d.headerFooterText[I]; }
template <int I>
std::string& Property(DiagramSettings& d) { return d.properties[I]; }
const TdmlUserValue kTdmlUserValues[] = {
    {"PageHeaderLeft", PageText<0>},   {"PageHeaderCentre", PageText<1>}, {"PageHeaderRight", PageText<2>},
    {"PageFooterLeft", PageText<3>},   {"PageFooterCentre", PageText<4>}, {"PageFooterRight", PageText<5>},
    {"Title", Property<kPropTitle>},   {"Company", Property<kPropCompany>}, {"Version", Property<kPropVersion>},
    {"DocumentNumber", Property<kPropDocNumber>}, {"Property9", Property<8>}, {"Property10", Property<9>},
    {"Property11", Property<10>},      {"Property12", Property<11>},
};

// Reports a failure: message box and message list.
void ReportFailure(MessageList** messages, const std::string& text) {
    ShowError(text);
    AddLine(messages, text);
}

// The TDML path with its extension replaced; never the TDML file itself.
std::string LogPathFor(const std::string& tdmlPath) {
    std::filesystem::path p(tdmlPath);
    std::filesystem::path log = p;
    log.replace_extension(".log");
    if (log == p) log += ".log";
    return log.string();
}

// An import's log: beside the file as the export's, but not over it, which names what the
// exported diagram had that TDML does not carry.
std::string ImportLogPathFor(const std::string& tdmlPath) {
    std::filesystem::path log(tdmlPath);
    log.replace_extension(".import.log");
    return log.string();
}

// Adds the closing lines, writes the list to the log file and shows it; frees the list.
void WriteLog(CTimingDoc& doc, MessageList*& messages, const std::string& logPath, const char* closing) {
    if (!messages) return;
    AddLine(&messages, "This log has been written to '" + logPath + "'");
    AddLine(&messages, closing);
    AddLine(&messages, " ");
    std::FILE* f = std::fopen(logPath.c_str(), "w");
    if (!f) {
        ShowError("Cannot write file '" + logPath + "'");
    } else {
        bool ok = true;
        for (char* line : SItems<char>(messages)) {
            if (std::fputs(line, f) < 0 || std::fputc('\n', f) == EOF) {
                ok = false;
                break;
            }
        }
        if (std::fclose(f) != 0) ok = false;
        if (!ok) ShowError("Cannot write file '" + logPath + "'");
        App().ShowLogOutput(messages);
        doc.Views().RedrawAll();
    }
    ListDestroy(messages, FreeHeapTextItem);
    messages = nullptr;
}

std::string ResultMessage(int code, const std::string& path) {
    if (code == -4) return "Unknow Output format for '" + path + "'";
    if (code == -3) return "No More Memory";
    return "Cannot write file '" + path + "'";
}

}  // namespace

void DesignFiles::OnExportTdml() {
    // The title without "*", cut at its first "." (a leading one does not count), then ".tdml".
    std::string target = m_doc.Modified().TitleWithoutMark();
    std::size_t dot = target.find('.', 1);
    if (dot != std::string::npos) target.erase(dot);
    target += ".tdml";
    if (!App().AskFileName(false, App().GetLastFolder(), "Export Tdml File", "tdml", target)) {
        m_doc.Views().RedrawAll();
        return;
    }
    App().RememberFolder(target);
    ExportTdml(target);
}

bool DesignFiles::ExportTdml(const std::string& target) {
    MessageList* messages = nullptr;
    bool ok = false;
    // Written beside the target and renamed over it only when complete, so that a failed export
    // leaves an earlier file of that name as it was.
    const std::string temp = target + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "w");
    if (!f) {
        ReportFailure(&messages, "Cannot Open File");
    } else {
        AddLine(&messages, " ");
        AddLine(&messages, "TDML Conversion of '" + target + "'");
        AddLine(&messages, " ");
        const SettingsRecord& s = App().Settings();
        const std::string* props = m_doc.m_diagramSettings.properties;
        std::int32_t r = SetInOutFormat(f, kInOutFormatTdml, App().GetDefaultWaveformHeight(), &m_doc.m_waveforms,
                                        &m_doc.m_timeBreaks, &m_doc.m_annotations, &m_doc.m_relationships,
                                        &m_doc.m_sampleEvents, &m_doc.m_flagEvents, &m_doc.m_parameters, &messages);
        if (!r) r = Fmt_OutHeader(m_doc.m_diagramSettings.valueUnit, &s.LabelFont, s.LabelColor);
        for (void* item : SItems<void>(m_doc.m_waveforms))
            if (!r) r = Fmt_OutSignals(item);
        if (!r) r = Fmt_OutStartRelation(m_doc.m_diagramSettings.endOfDiagram);
        for (Relationship* x : SItems<Relationship>(m_doc.m_relationships))
            if (!r) r = Fmt_OutDelay(x);
        for (TimeBreak* x : SItems<TimeBreak>(m_doc.m_timeBreaks))
            if (!r) r = Fmt_OutBreak(x);
        for (SampleEvent* x : SItems<SampleEvent>(m_doc.m_sampleEvents))
            if (!r) r = Fmt_OutEvent(x);
        for (FlagEvent* x : SItems<FlagEvent>(m_doc.m_flagEvents))
            if (!r) r = Fmt_OutFlag(x);
        if (!r) r = Fmt_OutEndRelation();
        for (Annotation* x : SItems<Annotation>(m_doc.m_annotations)) {
            // An annotation in the default font is written with the font and colour it is drawn in:
            // the file has no "default", and the reader takes the written ones.
            Annotation shown = *x;
            if (shown.useDefaultFont) {
                shown.font = s.AnnotationFont;
                shown.colour = s.AnnotationColor;
            }
            if (!r) r = Fmt_OutAnnotation(&shown);
        }
        for (const TdmlUserValue& value : kTdmlUserValues) {
            const std::string& text = value.text(m_doc.m_diagramSettings);
            if (!r && !text.empty()) r = Fmt_OutUserValue(value.key, text.c_str());
        }
        if (!r)
            r = Fmt_OutFooter(props[kPropDateText].c_str(), props[kPropSubject].c_str(), props[kPropAuthor].c_str(),
                              props[kPropRevision].c_str());
        Fmt_OutReset();
        if (std::fclose(f) != 0 && r == 0) r = -5;
        if (r == 0) {
            std::error_code ec;
            std::filesystem::rename(temp, target, ec);
            if (ec) r = -5;
        }
        if (r != 0) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            ReportFailure(&messages, ResultMessage(r, target));
        } else {
            ok = true;
        }
    }
    m_doc.Views().RedrawAll();
    if (messages) {
        // TDML has no element for drawings, and the file gives them no other place.
        if (ok && ListCount(m_doc.m_drawings) > 0)
            AddLine(&messages, "WARNING: TDML has no drawings: " + FormatInt(ListCount(m_doc.m_drawings)) +
                                   " drawing(s) not carried");
        if (ok)
            for (const std::string& line : TdmlUncarriedWarnings(m_doc, App().Settings())) AddLine(&messages, line);
        if (ok) AddLine(&messages, "Target file '" + target + "' is generated");
        else AddLine(&messages, "Target file '" + target + "' is not generated");
        WriteLog(m_doc, messages, LogPathFor(target), "End of TDML conversion");
    }
    return ok;
}

bool DesignFiles::ImportTdml(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) {
        ShowError("Cannot Open File");
        return false;
    }
    MessageList* messages = nullptr;
    AddLine(&messages, " ");
    AddLine(&messages, "TDML Import from '" + path + "'");
    AddLine(&messages, " ");
    const SettingsRecord& s = App().Settings();
    std::int32_t r = SetInOutFormat(f, kInOutFormatTdml, App().GetDefaultWaveformHeight(), &m_doc.m_waveforms,
                                    &m_doc.m_timeBreaks, &m_doc.m_annotations, &m_doc.m_relationships,
                                    &m_doc.m_sampleEvents, &m_doc.m_flagEvents, &m_doc.m_parameters, &messages);
    if (!r) {
        Fmt_InParams(s.BreakStyle, &s.DelayFont, s.DelayColor, &s.ConstraintFont, s.ConstraintColor,
                     &s.FlagEventFont, s.FlagEventColor, &s.SampleEventFont, s.SampleEventColor,
                     &s.AnnotationFont, s.AnnotationColor, &s.RulerFont, s.RulerColor, &s.MeasureFont,
                     s.MeasureColor);
        std::int32_t unit = m_doc.m_diagramSettings.valueUnit;
        double end = m_doc.m_diagramSettings.endOfDiagram;
        r = Fmt_InHeader(&unit, &s.LabelFont, s.LabelColor, &end);
        if (!r) {
            m_doc.m_diagramSettings.valueUnit = m_doc.m_diagramSettings.shownUnit = unit;
            m_doc.m_diagramSettings.endOfDiagram = end;
            char date[kInDateSize] = {}, description[kInTextSize] = {}, designer[kInTextSize] = {},
                 revision[kInTextSize] = {};
            r = Fmt_InFooter(date, description, designer, revision);
            if (!r) {
                m_doc.m_diagramSettings.properties[kPropDateText] = date;
                m_doc.m_diagramSettings.properties[kPropSubject] = description;
                m_doc.m_diagramSettings.properties[kPropAuthor] = designer;
                m_doc.m_diagramSettings.properties[kPropRevision] = revision;
                for (const TdmlUserValue& value : kTdmlUserValues)
                    if (const char* text = Fmt_InUserValue(value.key)) value.text(m_doc.m_diagramSettings) = text;
            }
        }
    }
    if (r != 0) {
        std::string text;
        if (r == -4 || r == -3) {
            text = ResultMessage(r, path);
        } else {
            std::int32_t line = 0;
            const char* excerpt = Fmt_InErr(&line);
            text = "Parsing Error reading '" + path + "'\nLine:" + FormatInt(line) + "  near '" +
                   (excerpt ? excerpt : "") + "'";
        }
        ReportFailure(&messages, text);
    }
    Fmt_InReset();
    std::fclose(f);
    // Whatever was read stays in the diagram and is recomputed; the diagram is new work now. The
    // edges keep the file's times: where its delays would place an edge elsewhere, the log says so.
    // One change of everything, its clocks and delays included.
    CommitScope import(m_doc);
    ChangesOf(m_doc).Added();
    m_doc.Timing().RegenerateClockEdges();
    const ReadEdgeTimes read(m_doc.m_waveforms);
    MessageList* moves = nullptr;
    m_doc.Delays().PropagateAllDelays(&moves);
    read.Restore(CommitOf(m_doc));  // uncertainties included, which a delay may set without moving the edge
    if (moves) {
        for (const char* line : SItems<const char>(moves)) {
            std::string text = line;
            const std::size_t at = text.find(" moved an edge of ");
            if (at != std::string::npos) text.replace(at, 18, " would move an edge of ");
            AddLine(&messages, text + "; the file's time is kept");
        }
        ListDestroy(moves, FreeHeapTextItem);
    }
    if (r == 0) {
        // What came back other than it was: what TDML has no place for, the import gives as a new
        // diagram has it.
        std::string note =
            "NOTE: TDML has no grid lines, dashed edges, drawings, separator styles or texts, nor line styles, "
            "fonts and colours of relationships and events: this diagram has none of the first and the "
            "settings' looks of each kind";
        std::error_code ec;
        if (const std::string exportLog = LogPathFor(path); std::filesystem::exists(exportLog, ec))
            note += "; the export's log '" + exportLog + "' names what the exported diagram had";
        AddLine(&messages, note);
    }
    m_doc.Layout().RecalcLayout(1);
    m_doc.Modified().Mark();
    m_doc.Views().RedrawAll();
    WriteLog(m_doc, messages, ImportLogPathFor(path), "End of TDML Import");
    return r == 0;
}
