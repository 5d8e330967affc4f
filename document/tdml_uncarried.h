#pragma once
// What a TDML export leaves out of a diagram, named for the export's log: an import gives these
// objects their kind's looks from the settings, rows no grid lines or dashed edges, and
// separators a plain line.
#include <string>
#include <vector>

class DiagramContent;
struct SettingsRecord;

std::vector<std::string> TdmlUncarriedWarnings(const DiagramContent& content, const SettingsRecord& settings);
