#pragma once
// Command ids of the document's commands.

namespace doc_cmd {
constexpr int kEditRedo = 57644;
constexpr int kEditUndo = 32856;
constexpr int kEditRepeat = 57640;
constexpr int kViewFullView = 32773;
constexpr int kViewGrow = 32772;
constexpr int kViewShrink = 32771;
constexpr int kViewRangeView = 32774;
constexpr int kViewShowHidden = 32833;
constexpr int kViewShowLockedEdges = 32849;
constexpr int kUnhideAllWaveforms = 32828;
constexpr int kEditSearchReplaceWaveformName = 32836;
constexpr int kRefresh = 32850;
constexpr int kFileSave = 57603;
constexpr int kFileSaveAs = 57604;
constexpr int kFileClose = 57602;
constexpr int kOptionsAutobackup = 32795;
constexpr int kFileDiagramProperties = 32870;
constexpr int kExportTdml = 32854;
constexpr int kAddVariable = 32807;  // toolbar button whose image a new document puts back
}  // namespace doc_cmd

constexpr int kAddVariableBitmap = 346;  // the image of that button
