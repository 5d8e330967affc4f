#include "shell/wx/diagram_files.h"

#include "document/timing_doc.h"
#include "platform/trace.h"

// The diagram document does not read or write its design file yet: opening keeps the diagram
// empty, saving refuses (so no save point is taken), backups write nothing.
bool LoadDiagramFile(CTimingDoc& doc, const std::string& path, std::string* error) {
    Trace("design file reading not available: %s", path.c_str());
    return true;
}

bool SaveDiagramFile(CTimingDoc& doc, const std::string& path, std::string* error) {
    if (error) *error = "Saving diagrams is not available in this build.";
    return false;
}

void BackupDiagramFile(CTimingDoc& doc) { Trace("automatic backup not available"); }
