#pragma once
// Reading, writing and backing up a diagram's design file for the shell's File commands. These
// call the document's own design-file operations; each reports a failure in *error.
#include <string>

class CTimingDoc;

bool LoadDiagramFile(CTimingDoc& doc, const std::string& path, std::string* error);
bool SaveDiagramFile(CTimingDoc& doc, const std::string& path, std::string* error);
void BackupDiagramFile(CTimingDoc& doc);
