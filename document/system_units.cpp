// Lengths shown in dialogs: mils or millimetres by the "System Unit" setting.
#include "document/system_units.h"

#include "document/app_services.h"
#include "platform/number_format.h"

std::int32_t HimetricToSystemUnits(std::int32_t value) {
    if (App().Settings().SystemUnit) return RoundToInt(value * 10 * 0.03937007874015748);
    return value / 100;  // whole millimetres, the fraction dropped
}

std::int32_t SystemUnitsToHimetric(std::int32_t value) {
    if (App().Settings().SystemUnit) return RoundToInt(value * 2.54);
    return value * 100;
}
