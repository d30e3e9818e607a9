// The base of the tests' recording paint devices: a device of a given size whose
// metrics are those of a 96-dpi screen of 24-bit colour, so that what a painter
// lays out on it is what it lays out on a screen of that size.
#pragma once

#include <QPaintDevice>
#include <QSize>

namespace qvx::test {

class ScreenMetricsPaintDevice : public QPaintDevice {
public:
  explicit ScreenMetricsPaintDevice(QSize ASize) : FSize(ASize) {}

protected:
  int metric(PaintDeviceMetric AMetric) const override {
    switch (AMetric) {
      case PdmWidth: return FSize.width();
      case PdmHeight: return FSize.height();
      case PdmWidthMM: return FSize.width() * 254 / 960;
      case PdmHeightMM: return FSize.height() * 254 / 960;
      case PdmNumColors: return 1 << 24;
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return 0;
    }
  }

private:
  QSize FSize;
};

}  // namespace qvx::test
