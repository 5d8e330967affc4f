// The TDML library's height of a new waveform row: the one given to SetInOutFormat.
#include <cstdint>

namespace inout {
// Set by SetInOutFormat; 700 until the first binding.
std::int32_t g_defaultWaveformHeight = 700;
}  // namespace inout
