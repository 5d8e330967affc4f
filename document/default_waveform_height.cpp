// The program's height of a new waveform row.
#include "document/model/row_heights.h"

// 700 hundredths of a millimetre until the settings' "Height" value takes over here.
std::int32_t GetDefaultWaveformHeight() { return 700; }
