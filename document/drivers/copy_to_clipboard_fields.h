#pragma once
// The members of the Copy to Clipboard dialog (template 459): the picture's rows, time range,
// contents and size as the dialog shows them. Edit/Copy to Clipboard and File/Export/Bitmap fill
// them, run the dialog and read them back.
#include <cstdint>
#include <functional>
#include <string>

constexpr int kCopyToClipboardTemplate = 459;

struct CopyToClipboardFields {
    virtual ~CopyToClipboardFields() = default;

    std::int32_t m_monochrome = 0;
    std::int32_t m_fromIndex = -1;  // first and last waveform in the lists
    std::int32_t m_toIndex = -1;
    std::string m_timeFrom;  // display units
    std::string m_timeTo;
    std::int32_t m_copyAnnotations = 0;
    std::int32_t m_copyCustomRuler = 0;
    std::int32_t m_copyDelays = 0;
    std::int32_t m_copyEndMarker = 0;
    std::int32_t m_copyNames = 0;
    std::int32_t m_copyReference = 0;
    std::int32_t m_copyRuler = 0;
    std::int32_t m_copySeparator = 0;
    std::string m_width;  // the picture's size in the shown unit
    std::string m_height;
    std::int32_t m_unit = -1;       // 0 mm, 1 mils, 2 pixels
    std::int32_t m_shownUnit = 0;   // the unit of the numbers now in the size fields
    std::int32_t m_waveformCount = 0;
    std::string m_firstWaveform;  // names of the chosen first and last waveform
    std::string m_lastWaveform;
    std::string m_caption;
    // What the caller makes of the values typed, asked by OK after the dialog's own checks: empty
    // when it takes them, else what the user is told while the dialog stays open.
    std::function<std::string(const CopyToClipboardFields&)> m_refusal;
    // The height the caller offers for the values typed, in the unit shown; asked again whenever
    // the width changes while the height is still the one offered.
    std::function<std::string(const CopyToClipboardFields&)> m_heightOffer;
};
