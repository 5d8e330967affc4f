/*
 * Maps command numbers to help topic numbers and to popup text numbers through two range tables,
 * and topic numbers to help page files through a third table. Every lookup is a linear scan that
 * returns the first match. A command in no range falls back to kOtherCommandTopic or to 0. Every
 * topic the topic table returns, the fallback topic and every dialog topic have an entry in
 * HelpPages, so FindHelpPage finds a page for each of them. The tables are function-local statics,
 * built on first call and never changed afterwards.
 */
#include "shell/help_topics.h"

#include <algorithm>

namespace {

// A run of commands [first, last] and the number they map to.
struct CommandRange {
    int first;
    int last;
    int number;
};

// For example, command 32811 lies in the row from 32809 to 32813 and gets topic 1030. Several rows
// share a number, as 57640, 57644 and 32856 all do with 1017, so those commands open the same
// page.
const std::vector<CommandRange>& TopicRanges() {
    // Each toolbar and palette button opens the page about its own command.
    static const std::vector<CommandRange> ranges = {
        {32775, 32775, 1000}, {32833, 32833, 1247}, {32838, 32838, 1051}, {32844, 32844, 1061},
        {57640, 57640, 1017}, {57644, 57644, 1017}, {32847, 32847, 1045}, {32781, 32781, 1054},
        {57669, 57669, 1248}, {32857, 32860, 1029}, {32770, 32774, 1049}, {32797, 32797, 1066},
        {32798, 32798, 1145}, {32827, 32827, 1067}, {32832, 32832, 1051}, {32801, 32801, 1034},
        {32802, 32802, 1035}, {32818, 32818, 1036}, {32809, 32813, 1030}, {32815, 32815, 1019},
        {32819, 32819, 1112}, {32846, 32846, 1112}, {32820, 32820, 1044}, {32824, 32824, 1062},
        {32825, 32825, 1059}, {32826, 32826, 1060}, {32856, 32856, 1017}, {32861, 32861, 1185},
        {32868, 32868, 1188}, {32869, 32869, 1190}, {32874, 32874, 1195}, {32878, 32878, 1219},
        {57600, 57600, 1005}, {57601, 57601, 1006}, {57603, 57603, 1007}, {57607, 57607, 1011},
        {57634, 57635, 1018}, {57637, 57637, 1018},
    };
    return ranges;
}

// Kept apart from the topic table because one command can map differently in each. For example,
// 32775 gives 1127 here but topic 1000 there. The run from 57617 to 57631 and the single command
// 59394 share the number 1105.
const std::vector<CommandRange>& PopupRanges() {
    static const std::vector<CommandRange> ranges = {
        {32770, 32770, 1125}, {32771, 32771, 1122}, {32772, 32772, 1121}, {32773, 32773, 1123},
        {32774, 32774, 1124}, {32775, 32775, 1127}, {32776, 32776, 1130}, {32777, 32777, 1131},
        {32781, 32781, 1126}, {32797, 32797, 1144}, {32798, 32798, 1146}, {32801, 32801, 1108},
        {32802, 32802, 1109}, {32807, 32807, 1113}, {32809, 32813, 1107}, {32815, 32815, 1086},
        {32816, 32816, 1087}, {32818, 32818, 1110}, {32820, 32820, 1115}, {32824, 32824, 1143},
        {32825, 32825, 1140}, {32826, 32826, 1141}, {32827, 32827, 1147}, {32831, 32831, 1093},
        {32832, 32832, 1118}, {32833, 32833, 1120}, {32834, 32834, 1088}, {32836, 32836, 1095},
        {32841, 32841, 1092}, {32844, 32844, 1142}, {32846, 32846, 1111}, {32847, 32847, 1138},
        {32848, 32848, 1091}, {32856, 32856, 1081}, {32857, 32857, 1176}, {32858, 32858, 1177},
        {32859, 32859, 1179}, {32860, 32860, 1178}, {32861, 32861, 1184}, {32866, 32866, 1090},
        {32878, 32878, 1114}, {57600, 57600, 1097}, {57601, 57601, 1098}, {57603, 57603, 1099},
        {57617, 57631, 1105}, {59394, 59394, 1105}, {57634, 57634, 1084}, {57635, 57635, 1083},
        {57640, 57640, 1094}, {57644, 57644, 1082}, {57649, 57649, 1136}, {57650, 57650, 1134},
        {57651, 57651, 1135}, {57653, 57653, 1137}, {57664, 57664, 1129}, {57665, 57665, 1106},
        {57669, 57669, 1128}, {59392, 59392, 1117}, {59393, 59393, 1119},
    };
    return ranges;
}

// The first row whose inclusive range holds the command wins, so an earlier row takes precedence
// over any later one covering the same command. A command that no row covers gets the caller's
// fallback.
int Lookup(const std::vector<CommandRange>& ranges, int command, int otherwise) {
    for (const CommandRange& r : ranges)
        if (command >= r.first && command <= r.last) return r.number;
    return otherwise;
}

}  // namespace

// Commands without a row of their own open the general commands page, topic 1246.
int CommandHelpTopic(int command) { return Lookup(TopicRanges(), command, kOtherCommandTopic); }

// A result of 0 means the command has no popup text.
int CommandPopupText(int command) { return Lookup(PopupRanges(), command, 0); }

// Each file name is relative to the help folder. Because the vector is static and never modified,
// pointers into it stay valid for the program's whole life.
const std::vector<HelpPage>& HelpPages() {
    static const std::vector<HelpPage> pages = {
        {1000, "getting-started.html", "Getting started"},
        {1005, "new-diagram.html", "Creating a diagram"},
        {1006, "open-diagram.html", "Opening a diagram"},
        {1007, "save-diagram.html", "Saving a diagram"},
        {1011, "print.html", "Printing a diagram"},
        {1017, "undo-redo.html", "Undo, Redo and Repeat"},
        {1018, "waveform-clipboard.html", "Cutting, copying and pasting waveforms"},
        {1019, "delete.html", "Deleting objects"},
        {1026, "end-event.html", "The end of the diagram"},
        {1028, "rename-waveforms.html", "Renaming waveforms"},
        {1029, "edges.html", "Edges"},
        {1030, "states.html", "States"},
        {1034, "clocks.html", "Clocks"},
        {1035, "signals.html", "Signals"},
        {1036, "buses.html", "Buses"},
        {1044, "delays.html", "Delays"},
        {1045, "constraints.html", "Setups, holds and constraints"},
        {1049, "zoom.html", "Zooming and the range view"},
        {1051, "tool-palette.html", "The tool palette"},
        {1054, "parameters.html", "Parameters"},
        {1059, "annotations.html", "Annotations"},
        {1060, "custom-rulers.html", "Custom rulers"},
        {1061, "flag-events.html", "Flag events"},
        {1062, "time-breaks.html", "Time breaks"},
        {1065, "measures.html", "Measures"},
        {1066, "time-cursor.html", "The time cursor"},
        {1067, "measure-from-reference.html", "Measuring from a reference time"},
        {1070, "snap-to-clock.html", "Snap to clock"},
        {1071, "autobackup.html", "Automatic backups"},
        {1112, "pulses.html", "Pulses"},
        {1145, "measure-from-zero.html", "Measuring from zero"},
        {1156, "settings.html", "Settings"},
        {1185, "sample-events.html", "Sample events"},
        {1187, "separators.html", "Waveform separators"},
        {1188, "contact-bounce.html", "Contact bounces"},
        {1189, "derived-clocks.html", "Derived clocks"},
        {1190, "clock-cycles.html", "Clock cycles"},
        {1191, "diagram-properties.html", "Diagram properties"},
        {1192, "print-margins.html", "Page margins"},
        {1193, "headers-footers.html", "Headers and footers"},
        {1195, "merge-diagrams.html", "Merging diagrams"},
        {1219, "insert-measure.html", "Inserting a measure"},
        {1231, "grids.html", "Waveform grids"},
        {1233, "print-parameters.html", "Printing the parameter table"},
        {1237, "copy-picture.html", "Copying and exporting the picture"},
        {1243, "lines.html", "Lines"},
        {1244, "braces.html", "Braces"},
        {1245, "boxes.html", "Boxes"},
        {1246, "commands.html", "Menu commands"},
        {1247, "hidden-objects.html", "Hidden objects"},
        {1248, "about.html", "About, the desktop and this help"},
    };
    return pages;
}

// Linear search by topic, returning a pointer into HelpPages. An unknown topic, such as 0, gives
// nullptr, so callers must check before dereferencing.
const HelpPage* FindHelpPage(int topic) {
    for (const HelpPage& p : HelpPages())
        if (p.topic == topic) return &p;
    return nullptr;
}

// Every topic listed here has a page in HelpPages.
const std::vector<int>& DialogHelpTopics() {
    static const std::vector<int> topics = {1011, 1026, 1028, 1029, 1030, 1034, 1035, 1036, 1044, 1045, 1049,
                                            1054, 1059, 1060, 1061, 1062, 1065, 1070, 1071, 1156, 1185, 1187,
                                            1188, 1189, 1190, 1191, 1192, 1193, 1231, 1233, 1237, 1243, 1244,
                                            1245};
    return topics;
}

// Collects each distinct number of the popup table in the order it first appears. For example,
// 1105 occurs in two rows but is listed once.
std::vector<int> PopupTextNumbers() {
    std::vector<int> numbers;
    for (const CommandRange& r : PopupRanges())
        if (std::find(numbers.begin(), numbers.end(), r.number) == numbers.end()) numbers.push_back(r.number);
    return numbers;
}
