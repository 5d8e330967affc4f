#pragma once
// The welcome picture library's one export: the picture of the splash and About window.
class wxBitmap;

// A new 496 x 396 picture, 24 bits per pixel, each call its own; the caller deletes it. None
// when the picture cannot be made.
extern "C" __attribute__((visibility("default"))) wxBitmap* GetWelcomeBmp();

constexpr int kWelcomeWidth = 496;
constexpr int kWelcomeHeight = 396;
