// The program's height of a new waveform row: the "Height" setting.
#include "document/app_services.h"
#include "document/model/row_heights.h"

std::int32_t GetDefaultWaveformHeight() { return App().GetDefaultWaveformHeight(); }
