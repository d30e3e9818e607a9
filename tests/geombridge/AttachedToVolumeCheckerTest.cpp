/*
 * Classifies points, curves and surfaces against the volumes given to an AttachedToVolumeChecker:
 * on the boundary, inside, or neither. A table pairs each object with its two expected answers,
 * and isAttached must be true exactly when one of them is. One checker walks the table twice,
 * first without a volume and then with a 10 x 10 x 10 box. A second test embeds a face in a
 * compound volume.
 */
#include "GeomBridgeTestSupport.h"
#include "geombridge/AttachedToVolumeChecker.h"
#include "geombridge/Curves.h"
#include "geombridge/ObjectServices.h"

#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>

#include <gtest/gtest.h>

#include <memory>

namespace qvx::test {
namespace attached_to_volume_checker_test {

struct Expected {
  const char* what;
  std::unique_ptr<WObject_Export> object;
  bool onBoundary;
  bool inside;
};

std::unique_ptr<WObject_Export> line(double x1, double y1, double z1, double x2, double y2, double z2) {
  return std::unique_ptr<WObject_Export>(createWLineFromPoints(x1, y1, z1, x2, y2, z2));
}

TEST(AttachedToVolumeChecker, PointsCurvesAndSurfacesAgainstABox) {
  std::unique_ptr<AttachedToVolumeChecker_Export> checker(CreateAttachedToVolumeChecker());
  const auto box = shapeObject(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
  // Each case owns its object and can only be moved, so the table is filled by push_back; an
  // initializer list would have to copy.
  std::vector<Expected> cases;
  cases.push_back(
      {"point on the top face", createObjectFromShape(BRepBuilderAPI_MakeVertex(gp_Pnt(5, 5, 10))), true, false});
  cases.push_back(
      {"point at the centre", createObjectFromShape(BRepBuilderAPI_MakeVertex(gp_Pnt(5, 5, 5))), false, true});
  cases.push_back({"point outside", createObjectFromShape(BRepBuilderAPI_MakeVertex(gp_Pnt(20, 5, 5))), false, false});
  cases.push_back({"line along an edge", line(0, 0, 0, 10, 0, 0), true, false});
  cases.push_back({"line through the centre", line(0, 0, 0, 10, 10, 10), false, true});
  // The line lies in the top plane z = 10 but follows no edge, and both answers are false. For a
  // curve, lying on a face is not enough, while for a point it is.
  cases.push_back({"line on a face, no edge", line(2, 2, 10, 8, 8, 10), false, false});
  cases.push_back(
      {"chain with an edge of the box",
       createObjectFromShape(BRepBuilderAPI_MakePolygon(gp_Pnt(-5, 0, 0), gp_Pnt(0, 0, 0), gp_Pnt(0, 10, 0)).Wire()),
       true, false});
  cases.push_back({"top face as a surface",
                   std::unique_ptr<WObject_Export>(shapeObject(horizontalRectangle(0, 10, 0, 10, 10))), true, false});
  cases.push_back({"the box itself",
                   std::unique_ptr<WObject_Export>(shapeObject(BRepPrimAPI_MakeBox(10, 10, 10).Shape())), false,
                   false});
  // This pass has to come before addVolume, because the checker keeps its volumes for all later
  // questions.
  for (const Expected& c : cases) EXPECT_FALSE(checker->isAttached(c.object.get())) << c.what << " without volumes";
  checker->addVolume(box.get());
  // A null volume must leave the answers unchanged: they still come from the box.
  checker->addVolume(nullptr);
  for (const Expected& c : cases) {
    ASSERT_NE(c.object, nullptr) << c.what;
    EXPECT_EQ(checker->isOnVolumeBoundary(c.object.get()), c.onBoundary) << c.what;
    EXPECT_EQ(checker->isInsideVolume(c.object.get()), c.inside) << c.what;
    EXPECT_EQ(checker->isAttached(c.object.get()), c.onBoundary || c.inside) << c.what;
  }
}

TEST(AttachedToVolumeChecker, InternalFacesCountAsInside) {
  const TopoDS_Face embedded = horizontalRectangle(2, 8, 2, 8, 5);
  TopoDS_Compound volume;
  BRep_Builder builder;
  builder.MakeCompound(volume);
  builder.Add(volume, BRepPrimAPI_MakeBox(10, 10, 10).Shape());
  builder.Add(volume, embedded.Oriented(TopAbs_INTERNAL));
  HeldShape held(volume);
  std::unique_ptr<AttachedToVolumeChecker_Export> checker(CreateAttachedToVolumeChecker());
  checker->addVolume(&held);
  // The question uses the face in its original orientation, so the match with the INTERNAL copy in
  // the compound must not depend on orientation.
  const auto surface = shapeObject(embedded);
  EXPECT_FALSE(checker->isOnVolumeBoundary(surface.get()));
  EXPECT_TRUE(checker->isInsideVolume(surface.get()));
}

}  // namespace attached_to_volume_checker_test
}  // namespace qvx::test
