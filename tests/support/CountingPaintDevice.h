// A paint device that draws nothing and counts what a painter hands its engine:
// the shapes (polygons, lines, paths) and their points (a path's elements). A
// test of how a drawing's cost grows counts them, which no machine's speed
// changes.
//
//   test::CountingPaintDevice device(QSize(320, 240));
//   DrawMetafile(device, drawing);
//   EXPECT_LE(device.Points(), 1024u);
#pragma once

#include "ScreenMetricsPaintDevice.h"

#include <QPaintEngine>
#include <QPainterPath>

#include <cstdint>
#include <memory>

namespace qvx::test {

class CountingPaintDevice final : public ScreenMetricsPaintDevice {
public:
  explicit CountingPaintDevice(QSize ASize)
      : ScreenMetricsPaintDevice(ASize), FEngine(std::make_unique<Engine>(this)) {}
  ~CountingPaintDevice() override = default;

  QPaintEngine* paintEngine() const override { return FEngine.get(); }
  std::uint64_t Shapes() const { return FShapes; }
  std::uint64_t Points() const { return FPoints; }

private:
  class Engine final : public QPaintEngine {
  public:
    explicit Engine(CountingPaintDevice* ADevice) : QPaintEngine(AllFeatures), FDevice(ADevice) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++FDevice->FShapes; }
    void drawPath(const QPainterPath& APath) override { Add(static_cast<std::uint64_t>(APath.elementCount())); }
    void drawPolygon(const QPointF*, int ACount, PolygonDrawMode) override { Add(static_cast<std::uint64_t>(ACount)); }
    void drawTextItem(const QPointF&, const QTextItem&) override { ++FDevice->FShapes; }
    Type type() const override { return User; }

  private:
    void Add(std::uint64_t APoints) {
      ++FDevice->FShapes;
      FDevice->FPoints += APoints;
    }
    CountingPaintDevice* FDevice;
  };

  std::unique_ptr<Engine> FEngine;
  std::uint64_t FShapes = 0;
  std::uint64_t FPoints = 0;
};

}  // namespace qvx::test
