/*
 * Maps a command or picture id to a short text of one to three characters, taken from a fixed
 * table.
 */
#include "shell/tool_glyphs.h"

#include <map>

#include "shell/menu_model.h"

std::string ToolGlyphText(int pictureOrCommand) {
    // Built once on the first call. Two commands and a picture id share "H", so the text alone
    // does not identify the entry.
    static const std::map<int, const char*> letters = {
        {cmd::kAddSignal, "S"},        {cmd::kAddBus, "B"},           {cmd::kInsertDelay, "D"},
        {cmd::kInsertTimeBreak, "//"}, {cmd::kInsertSampleEvent, "Sa"}, {cmd::kInsertFlagEvent, "F"},
        {cmd::kAddCustomRuler, "R"},   {cmd::kInsertRelationship, "Re"}, {cmd::kInsertMeasure, "M"},
        {cmd::kInsertAnnotation, "A"}, {cmd::kGrowView, "+"},          {cmd::kShrinkView, "-"},
        {cmd::kRangeView, "[]"},       {cmd::kGrowRegion, "G"},        {cmd::kShowHidden, "H"},
        {cmd::kToolPalette, "P"},      {cmd::kParametersSpreadsheet, "="}, {cmd::kFilePrintPreview, "Pv"},
        {cmd::kLockWaveform, "L"},     {cmd::kEditHide, "H"},          {cmd::kInsertContactBounce, "Cb"},
        {cmd::kInsertClockCycles, "Cc"}, {kPictureHiddenShown, "H"},   {kPictureHiddenNotShown, "(H)"},
    };
    const auto it = letters.find(pictureOrCommand);
    // Any id missing from the table yields "?".
    return it != letters.end() ? it->second : "?";
}
