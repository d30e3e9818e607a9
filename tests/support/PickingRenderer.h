// A renderer for the tests of picking tools: it draws nothing, answers picks
// with the records the test placed at pixels, and converts between pixels and
// world points by a fixed plane mapping, x = (X - 100) / 100, y = (300 - Y) / 100,
// z = 0 (so the unit cube's corner (0, 0, 0) lies at pixel (100, 300)).
//
//   test::ScopedPickingRendererClass picking;   // views made now draw with it
//   auto view = setting.MakeView();
//   test::PickingRendererOf(*view).Place(&record, {95, 295, 105, 305});
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "visualization/core/PlotRec.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RendererAbstract.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/rendering/Renderer.h"

namespace qvx::test {

class TPickingRenderer final : public TRenderer {
public:
  explicit TPickingRenderer(TObject* AOwner) : TRenderer(AOwner, nullptr, nullptr, nullptr) {}
  std::string ClassName() const override { return "TPickingRenderer"; }

  static TQvxPointRec ToWorld(std::int32_t X, std::int32_t Y) { return {(X - 100) / 100.0, (300 - Y) / 100.0, 0}; }
  static void ToClient(const TQvxPointRec& APoint, std::int32_t& X, std::int32_t& Y) {
    X = static_cast<std::int32_t>(std::lround(100 + 100 * APoint.X));
    Y = static_cast<std::int32_t>(std::lround(300 - 100 * APoint.Y));
  }

  void Prepare(TVisChangeModesSet) override {}
  void Render() override {}
  std::unique_ptr<TPlotRecList> PlotRecsAt(std::int32_t X, std::int32_t Y, std::int32_t PickSize) override {
    ++Picks;
    auto list = std::make_unique<TPlotRecList>();
    for (const auto& [record, rect] : FPlaced)
      if (X >= rect.Left && X <= rect.Right && Y >= rect.Top && Y <= rect.Bottom) list->Add(record);
    return list;
  }
  TQvxPointRec ClientToWorld(std::int32_t X, std::int32_t Y) override { return ToWorld(X, Y); }
  TQvxPointRec ClientToWorldNoHit(std::int32_t X, std::int32_t Y) override { return ToWorld(X, Y); }
  bool ClientToWorldFromPlotRec(std::int32_t X, std::int32_t Y, TPlotRec*, TQvxPointRec& APoint) override {
    APoint = ToWorld(X, Y);
    return true;
  }
  void WorldToClient(const TQvxPointRec& APoint, std::int32_t& X, std::int32_t& Y) override { ToClient(APoint, X, Y); }
  double GetSymbolDrawFactor() override { return 1; }

  // The record answers picks inside the rectangle (pixels, edges included), after those placed before.
  void Place(TPlotRec* ARecord, TRect ARect) { FPlaced.emplace_back(ARecord, ARect); }
  // Around one pixel (5 pixels each way).
  void PlaceAt(TPlotRec* ARecord, std::int32_t X, std::int32_t Y) { Place(ARecord, {X - 5, Y - 5, X + 5, Y + 5}); }
  void ClearPlaced() { FPlaced.clear(); }
  int Picks = 0;

protected:
  void PickPlotRecs(std::int32_t, std::int32_t, std::int32_t, TPlotRecList&) override {}

private:
  std::vector<std::pair<TPlotRec*, TRect>> FPlaced;
};

// A picked record of a model element side (not owned).
class TSideRecord final : public TModelPlotRec {
public:
  explicit TSideRecord(T3DElemSide* ASide) : TModelPlotRec(ASide) {}
  std::string ClassName() const override { return "TSideRecord"; }
  void DoExpandBoundingBox(TBox&) const override {}
};

// Registers the picking renderer as the views' renderer class for the guard's life.
class ScopedPickingRendererClass {
public:
  ScopedPickingRendererClass() {
    RegisterRendererClass(TVisualizationData::kRendererClass,
                          [](TObject* AOwner, bool, TColorManager*, TVisualizationItems*) {
                            return std::make_unique<TPickingRenderer>(AOwner);
                          });
  }
  ~ScopedPickingRendererClass() { UnregisterRendererClass(TVisualizationData::kRendererClass); }
  ScopedPickingRendererClass(const ScopedPickingRendererClass&) = delete;
  ScopedPickingRendererClass& operator=(const ScopedPickingRendererClass&) = delete;
};

inline TPickingRenderer& PickingRendererOf(const TVisualizationData& AView) {
  return dynamic_cast<TPickingRenderer&>(*AView.Renderer());
}

// A 3D camera whose eye stands far above the plane z = 0 (the plane mapping's eye).
class TFarEyeWorld final : public TPlotWorldGimbleLock {
public:
  explicit TFarEyeWorld(TObject* AOwner = nullptr) : TPlotWorldGimbleLock(AOwner) {
    FCamPosition = {0.5, 0.5, 1e4};
    SetDrawingWidth(400);
    SetDrawingHeight(400);
  }
};

}  // namespace qvx::test
