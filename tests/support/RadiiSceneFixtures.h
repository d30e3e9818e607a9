// A scene for the radii items of centre-line segments: a scene builder that
// draws nothing (of no project), whose repaints are counted, with a
// recording renderer; radii items that draw one line (named, to tell them
// apart) and items of another kind.
//
//   test::TRadiiSceneFixture scene;
//   AddCenterLineSegmentRadiiItem(scene.Scene, test::MakeRadiiItem("r1"));
//   scene.Repaints;   // 1
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeRenderers.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/scene/CenterLineSegmentRadii.h"

namespace qvx::test {

// A scene builder that draws nothing of its own.
class TBareScene final : public TVisualizationBase {
public:
  using TVisualizationBase::TVisualizationBase;

protected:
  void DoInitialize() override {}
  void BuildScene() override {}
};

// An item that is not a radii item.
class TOtherItem : public TVisualizationItem {
public:
  explicit TOtherItem(std::string AName) : TVisualizationItem(nullptr, nullptr), Name(std::move(AName)) {}
  std::string Name;

protected:
  void BuildPlotRecs() override {}
};

// A radii item (of no segment) that draws one line.
class TLineRadiiItem : public TVisualizationItemCenterLineSegmentRadii {
public:
  explicit TLineRadiiItem(std::string AName)
      : TVisualizationItemCenterLineSegmentRadii(nullptr, nullptr, nullptr), Name(std::move(AName)) {}
  std::string Name;

protected:
  void BuildPlotRecs() override {
    ClearPlotRecs();
    auto line = std::make_unique<TPlotRecLine>();
    line->SetLineProperties({0, 0, 0}, {1, 0, 0}, TPenStyle::psSolid);
    PlotRecList().Add(std::move(line));
  }
};

inline std::unique_ptr<TVisualizationItemCenterLineSegmentRadii> MakeRadiiItem(const std::string& AName) {
  return std::make_unique<TLineRadiiItem>(AName);
}

// The names of a scene's items in their order.
inline std::vector<std::string> ItemNames(TVisualizationBase& AScene) {
  std::vector<std::string> names;
  for (TVisualizationItem* item : AScene.VisualizationItems()) {
    if (auto* radii = dynamic_cast<TLineRadiiItem*>(item)) names.push_back(radii->Name);
    else if (auto* other = dynamic_cast<TOtherItem*>(item)) names.push_back(other->Name);
  }
  return names;
}

// The scene, its repaints counted, with the recording renderer.
class TRadiiSceneFixture {
public:
  TRadiiSceneFixture() {
    Scene.SetRenderer(&Renderer);
    TVisualizationBase::SetRepaintRequest([this] { ++Repaints; });
  }
  ~TRadiiSceneFixture() {
    TVisualizationBase::SetRepaintRequest({});
    Scene.SetRenderer(nullptr);
  }
  TRadiiSceneFixture(const TRadiiSceneFixture&) = delete;
  TRadiiSceneFixture& operator=(const TRadiiSceneFixture&) = delete;

  TRecordingRenderer Renderer;
  TBareScene Scene{nullptr, nullptr, nullptr};
  int Repaints = 0;
};

}  // namespace qvx::test
