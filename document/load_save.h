#pragma once
// File names the loading and saving code treats specially.
#include <string>

// A backup copy: the file name (not a folder of the path) ends with ".bak", any case.
bool IsBackupPath(const std::string& path);
// The temporary design file of cut, copy and paste.
bool IsTempDesignPath(const std::string& path);
// "tmp_$00$.vld".
std::string TempDesignFileName();
