#pragma once
// The members of the small dialogs that the document's own commands run (View/Range View,
// Options/Autobackup). The dialogs library's classes for these templates derive from them.
#include <string>

constexpr int kRangeViewTemplate = 159;
constexpr int kAutoBackupTemplate = 428;

// Start and end time, in whole display units, as typed.
struct RangeViewFields {
    std::string m_endTime;
    std::string m_startTime;
};

// Backup interval in minutes and the number of revisions kept, as typed.
struct AutoBackupFields {
    std::string m_minutes;
    std::string m_revisions;
};
