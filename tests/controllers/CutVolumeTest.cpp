#include "ui/explorer/CutVolume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "tests/support/ExplorerFixtures.h"

namespace qvx {
namespace cut_volume_test {

// The explorer model's soil volumes and plates with boxes of their own:
// Soil_1 [0,4]^2 x [0,2], Soil_2 [2,6] x [0,4] x [0,2] (sharing [2,4] x [0,4] x [0,2]
// with Soil_1), Plate_1 far away.
struct CutVolumeTest : testing::Test {
  test::ExplorerModel m;
  std::map<TQvxObservableObject*, TDoubleAABB> boxes;
  TCutVolume::TSourceGeometry geometry = [this](TQvxObservableObject* ASource) {
    const auto found = boxes.find(ASource);
    return found == boxes.end() ? TDoubleAABB{} : found->second;
  };
  CutVolumeTest() {
    boxes[m.Soil[0]] = {{0, 0, 0}, {4, 4, 2}};
    boxes[m.Soil[1]] = {{2, 0, 0}, {6, 4, 2}};
    boxes[m.Plate[0]] = {{10, 10, 10}, {11, 11, 11}};
  }
};

TEST_F(CutVolumeTest, ACutIsThePartItsSourcesShareNamedAfterThem) {
  // In the sources' manager (outside undo), so that the cut finds them by their identifiers.
  TQvxObjectManager* manager = m.Model.Manager();
  manager->LockRevert();
  QvxPtr<TCutVolume> cut = TCutVolume::Cut(manager, {m.Soil[1], m.Soil[0]}, geometry);
  manager->UnlockRevert();
  struct Release {
    TQvxObjectManager* Manager;
    QvxPtr<TCutVolume>& Cut;
    ~Release() {
      Manager->LockRevert();
      Cut.reset();
      Manager->UnlockRevert();
    }
  } release{manager, cut};
  ASSERT_NE(cut, nullptr);
  EXPECT_TRUE(cut->IsVolume());
  EXPECT_FALSE(cut->IsSurface() || cut->IsPolygon() || cut->IsLine() || cut->IsPoint());
  const TDoubleAABB box = cut->GetBoundingBox();
  EXPECT_EQ(box.min, (TVector3d{2, 0, 0}));
  EXPECT_EQ(box.max, (TVector3d{4, 4, 2}));
  EXPECT_EQ(cut->GetCenterOfGravity(), (TVector3d{3, 2, 1}));
  EXPECT_DOUBLE_EQ(cut->GetBoundingBoxDiagonal(), std::sqrt(4.0 + 16.0 + 4.0));
  EXPECT_EQ(cut->SourceRefsCount(), 2);
  EXPECT_EQ(cut->GetName().rfind("Soil_1_Soil_2", 0), 0U) << cut->GetName();
  // Where each source lies in it: Soil_1's centre (2, 2, 1) at the lower x face, Soil_2's (4, 2, 1) at the upper.
  EXPECT_EQ(cut->GetSourceRefRelativePosition(cut->IndexOfSourceRef(m.Soil[0])), (TVector3d{-1, 0, 0}));
  EXPECT_EQ(cut->GetSourceRefRelativePosition(cut->IndexOfSourceRef(m.Soil[1])), (TVector3d{1, 0, 0}));
  // The box the "BoundingBox" property shows.
  EXPECT_EQ(cut->GetPropertyBoundingBox().max, (TVector3d{4, 4, 2}));

  // Sources that share nothing, or none at all, cut nothing.
  EXPECT_EQ(TCutVolume::Cut(nullptr, {m.Soil[0], m.Plate[0]}, geometry), nullptr);
  EXPECT_EQ(TCutVolume::Cut(nullptr, {}, geometry), nullptr);
  EXPECT_EQ(TCutVolume::Cut(nullptr, {m.Soil[1]}, nullptr), nullptr);
}

TEST_F(CutVolumeTest, InsideTestsHoldOnTheFacesAndAVolumeHoldsTheVolumesWhoseCentreItHolds) {
  QvxPtr<TCutVolume> soil = TCutVolume::Cut(nullptr, {m.Soil[0]}, geometry);
  QvxPtr<TCutVolume> shared = TCutVolume::Cut(nullptr, {m.Soil[0], m.Soil[1]}, geometry);
  QvxPtr<TCutVolume> other = TCutVolume::Cut(nullptr, {m.Plate[0]}, geometry);
  ASSERT_TRUE(soil && shared && other);
  EXPECT_TRUE(soil->IsPointInside({4, 4, 2}));
  EXPECT_TRUE(soil->IsPointInside({1, 1, 1}));
  EXPECT_FALSE(soil->IsPointInside({4.001, 1, 1}));
  EXPECT_TRUE(soil->IsObjectMostlyInsideBoundary(shared.get()));
  EXPECT_FALSE(soil->IsObjectMostlyInsideBoundary(other.get()));
  EXPECT_TRUE(soil->IsCompatibleObject(other.get()));

  // An empty volume holds nothing and measures nothing; a source without geometry has no position.
  QvxPtr<TCutVolume> empty = TCutVolume::Create(nullptr);
  EXPECT_TRUE(empty->IsEmpty());
  EXPECT_FALSE(empty->IsPointInside({0, 0, 0}));
  EXPECT_EQ(empty->GetBoundingBoxDiagonal(), 0.0);
  soil->AddSourceRef(m.Staged, stNonInheritableName, false);
  EXPECT_EQ(soil->GetSourceRefRelativePosition(soil->IndexOfSourceRef(m.Staged)), kUndefinedRelativePosition);

  // Sub-parts: kept once each, in order; a copy takes box and parts.
  soil->AddSubPart(shared.get());
  soil->AddSubPart(shared.get());
  EXPECT_EQ(soil->GetSubPartsCount(), 1);
  EXPECT_EQ(soil->GetSubPart(0), shared.get());
  EXPECT_THROW(soil->GetSubPart(1), EArgumentOutOfRangeException);
  QvxPtr<TCutVolume> copy = TCutVolume::Create(nullptr);
  copy->Assign(soil.get());
  EXPECT_EQ(copy->GetBoundingBox().max, (TVector3d{4, 4, 2}));
  EXPECT_EQ(copy->GetSubPartsCount(), 1);
  EXPECT_EQ(copy->SourceRefsCount(), soil->SourceRefsCount());
}

}  // namespace cut_volume_test
}  // namespace qvx
