#pragma once
// What the splash and About window shows beside its picture, free of the window.
#include <string>

// "V <version> (Build:<build>)", drawn over the welcome picture.
std::string SplashVersionLine(const std::string& version, const std::string& build);

// The top-left corner that centres a window of the given size on the screen; each division
// truncates toward zero, so a window larger than the screen starts left of or above it.
struct SplashOrigin {
    int x = 0;
    int y = 0;
};
SplashOrigin CenteredOrigin(int screenWidth, int screenHeight, int width, int height);

// Where the version line ends (right-aligned) on the picture, in picture pixels.
constexpr int kVersionRightMargin = 20;
constexpr int kVersionTop = 350;
// How long the start-up splash stays (milliseconds).
constexpr int kSplashMilliseconds = 3000;
