// What the user interface tells the drawing code about the screen and the
// mouse: the primary monitor's size in pixels, the screen's pixels per inch,
// the lines one wheel notch scrolls and the font of hints (labels drawn like
// them take it). The GUI installs the real values at start;
// without a display (tests, headless runs) the defaults stand.
#pragma once

#include <cstdint>
#include <string>

namespace qvx {

struct TScreenMetrics {
  std::int32_t PrimaryMonitorWidth = 1920;
  std::int32_t PrimaryMonitorHeight = 1080;
  std::int32_t PixelsPerInch = 96;
  std::int32_t WheelScrollLines = 3;
  std::string HintFontName = "Segoe UI";
  std::int32_t HintFontSize = 9;
};

// The installed metrics (the defaults until something installs others).
TScreenMetrics GetScreenMetrics();
// Installs metrics; returns the previous ones.
TScreenMetrics SetScreenMetrics(const TScreenMetrics& AMetrics);

}  // namespace qvx
