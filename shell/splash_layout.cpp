/*
 * Formats the version line and centres a window: a 1920-wide screen and a 600-wide window give x =
 * 660.
 */
#include "shell/splash_layout.h"

std::string SplashVersionLine(const std::string& version, const std::string& build) {
    return "V " + version + " (Build:" + build + ")";
}

SplashOrigin CenteredOrigin(int screenWidth, int screenHeight, int width, int height) {
    return SplashOrigin{(screenWidth - width) / 2, (screenHeight - height) / 2};
}
