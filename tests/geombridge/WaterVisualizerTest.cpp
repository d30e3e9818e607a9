/*
 * Tests run a water sheet against a solid and check the resulting patches, their border curves and
 * optional slabs. A fixture creates the tool and gives it both shapes; the test may then set an
 * extrusion range, and calls compute before it reads results by index. Tests read raw pointers
 * without deleting them, because the fixture gathers and frees the results when it goes out of
 * scope.
 */
#include "GeomBridgeTestSupport.h"
#include "geombridge/Curves.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Polygons.h"
#include "geombridge/WaterVisualizer.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qvx::test {
namespace water_visualizer_test {

// The patches, slabs and curves handed out, destroyed with the holder.
struct HandedOut {
  std::vector<std::unique_ptr<WObject_Export>> objects;
  void take(const WaterVisualizer_Export& visualizer) {
    for (std::size_t i = 0; i < visualizer.getPatchCount(); ++i) {
      objects.emplace_back(visualizer.getPatch(i));
      // May be null when no slab was made; an empty unique_ptr is harmless here.
      objects.emplace_back(visualizer.getPatchSlab(i));
      for (std::size_t j = 0; j < visualizer.getPatchBoundaryCurveCount(i); ++j)
        objects.emplace_back(visualizer.getPatchBoundaryCurve(i, j));
    }
  }
};

struct WaterOverBox {
  std::unique_ptr<WaterVisualizer_Export> tool{CreateWaterVisualizer()};
  std::unique_ptr<WGenericShape> water = shapeObject(horizontalRectangle(-5, 15, -5, 15, 4));
  std::unique_ptr<WGenericShape> body;
  // Declared last, so it is destroyed first, while the shapes and the tool still exist.
  HandedOut handedOut;

  explicit WaterOverBox(const TopoDS_Shape& volume) : body(shapeObject(volume)) {
    tool->setWaterSurface(water.get());
    tool->setVolume(body.get());
  }
  // Runs even when a failed ASSERT leaves the test early, and must query the tool before the
  // members are destroyed.
  ~WaterOverBox() { handedOut.take(*tool); }
};

TEST(WaterVisualizer, WaterPlaneThroughABoxGivesOneInsidePatchWithItsBorder) {
  WaterOverBox scene(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
  ASSERT_TRUE(scene.tool->compute());
  ASSERT_EQ(scene.tool->getPatchCount(), 1u);
  EXPECT_TRUE(scene.tool->isPatchInsideVolume(0));
  EXPECT_EQ(scene.tool->getPatchSlab(0), nullptr) << "slabs are off";
  // The sheet reaches past the box on all sides, so only the 10 x 10 overlap remains: area 100.
  EXPECT_NEAR(areaOf(heldShape(scene.tool->getPatch(0))), 100.0, 1e-6) << "clipped to the box's top view";
  ASSERT_EQ(scene.tool->getPatchBoundaryCurveCount(0), 4u);
  for (std::size_t j = 0; j < 4; ++j) {
    const WGenericCurve* curve = scene.tool->getPatchBoundaryCurve(0, j);
    ASSERT_NE(curve, nullptr);
    EXPECT_NEAR(curve->getLength(), 10.0, 1e-6);
  }
}

TEST(WaterVisualizer, SlabsFollowTheExtrusionRangeAndRecordsAccumulate) {
  struct Case {
    double from, to;
    double volume;  // of each slab; 0 for none
  };
  // From 0 to -2 the patch of area 100 sweeps a height of 2, giving volume 200; from 1 to 1 the
  // height is zero and no slab exists.
  for (const Case& c : {Case{0, -2, 200.0}, Case{1, 1, 0.0}}) {
    WaterOverBox scene(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    scene.tool->setExtrusionRange(c.from, c.to);
    ASSERT_TRUE(scene.tool->compute());
    ASSERT_TRUE(scene.tool->compute());
    ASSERT_EQ(scene.tool->getPatchCount(), 2u) << "a second compute appends";
    for (std::size_t i = 0; i < 2; ++i) {
      const WGenericShape* slab = scene.tool->getPatchSlab(i);
      if (c.volume == 0.0) {
        EXPECT_EQ(slab, nullptr);
        continue;
      }
      ASSERT_NE(slab, nullptr);
      EXPECT_NEAR(volumeOf(slab->getShape()), c.volume, 1e-6);
    }
  }
}

TEST(WaterVisualizer, NoPatchesWithoutInputsOrAOneLoopOutline) {
  std::unique_ptr<WaterVisualizer_Export> empty(CreateWaterVisualizer());
  EXPECT_FALSE(empty->compute());
  // A box with a vertical hole: its top view has two loops.
  const TopoDS_Shape ring =
      BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(10, 10, 10).Shape(), BRepPrimAPI_MakeBox(gp_Pnt(4, 4, -1), 2, 2, 12).Shape())
          .Shape();
  // The cutter spans z = -1 to 11, beyond both ends of the box, so the hole goes right through.
  WaterOverBox scene(ring);
  EXPECT_FALSE(scene.tool->compute());
  EXPECT_EQ(scene.tool->getPatchCount(), 0u);
}

}  // namespace water_visualizer_test
}  // namespace qvx::test
