// The automatic centre-line detection of the centre-line helper: the boundary
// faces and index arrays of a structure's volume, the library's answer read as
// polylines (through stand-in functions), thinning, the debug geometry file,
// and detections through the real library: a vertical pile's line on its
// axis, an L-shaped pile's two branches, a wall cut by a plane.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "features/forces/CenterLineHelpers.h"
#include "features/forces/SpineFindLibrary.h"
#include "features/sections/CrossSectionSoilElem.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace center_line_detection_test {

using namespace qvx::test;
using R = TQvxPointRec;

// --- stand-in library -------------------------------------------------------------------

struct TFakeLine {
  std::vector<R> Points;
  std::vector<TFakeLine> Branches;
};

struct TFakeLibrary {
  std::vector<TFakeLine> Items;
  spinefind_status Status = SPINEFIND_OK;
  int Generated = 0;
  int Released = 0;
  std::vector<double> LastPoints;
  std::vector<std::int32_t> LastMesh;
  bool LastIs3D = false;
};
TFakeLibrary* Fake = nullptr;

const TFakeLine* LineOf(const spinefind_line* ALine) { return reinterpret_cast<const TFakeLine*>(ALine); }

spinefind_status FakeGenerate(const double* APoints, uint64_t APointCount, const int32_t*, uint64_t,
                              const int32_t* AMesh, uint64_t AMeshCount, bool AIs3D, bool, spinefind_vector** AResult) {
  ++Fake->Generated;
  Fake->LastPoints.assign(APoints, APoints + 3 * APointCount);
  Fake->LastMesh.assign(AMesh, AMesh + AMeshCount);
  Fake->LastIs3D = AIs3D;
  *AResult = Fake->Status == SPINEFIND_OK ? reinterpret_cast<spinefind_vector*>(Fake) : nullptr;
  return Fake->Status;
}
spinefind_status FakeDelete(spinefind_vector** AVector) {
  ++Fake->Released;
  *AVector = nullptr;
  return SPINEFIND_OK;
}
spinefind_status FakeCount(const spinefind_vector*, uint64_t* ACount) {
  *ACount = Fake->Items.size();
  return SPINEFIND_OK;
}
spinefind_status FakeItem(const spinefind_vector*, uint64_t AIndex, const spinefind_line** AItem) {
  *AItem = reinterpret_cast<const spinefind_line*>(&Fake->Items[AIndex]);
  return SPINEFIND_OK;
}
spinefind_status FakePointCount(const spinefind_line* ALine, uint64_t* ACount) {
  *ACount = LineOf(ALine)->Points.size();
  return SPINEFIND_OK;
}
spinefind_status FakePoint(const spinefind_line* ALine, uint64_t AIndex, double* AX, double* AY, double* AZ, int32_t) {
  const R& p = LineOf(ALine)->Points[AIndex];
  *AX = p.X;
  *AY = p.Y;
  *AZ = p.Z;
  return SPINEFIND_OK;
}
spinefind_status FakeBranchCount(const spinefind_line* ALine, uint64_t* ACount) {
  *ACount = LineOf(ALine)->Branches.size();
  return SPINEFIND_OK;
}
spinefind_status FakeBranch(const spinefind_line* ALine, uint64_t AIndex, const spinefind_line** ABranch) {
  *ABranch = reinterpret_cast<const spinefind_line*>(&LineOf(ALine)->Branches[AIndex]);
  return SPINEFIND_OK;
}

// The stand-in in the library's place while the guard lives.
struct ScopedFakeSpineFind {
  TFakeLibrary Library;
  TSpineFindFunctions Functions{FakeGenerate,   FakeDelete, FakeCount,       FakeItem,
                                FakePointCount, FakePoint,  FakeBranchCount, FakeBranch};
  ScopedFakeSpineFind() {
    Fake = &Library;
    TSpineFindLibrary::SetReplacement(&Functions);
  }
  ~ScopedFakeSpineFind() {
    TSpineFindLibrary::SetReplacement(nullptr);
    Fake = nullptr;
  }
};

// The real library, built beside the program.
struct ScopedRealSpineFind {
  ScopedRealSpineFind() { TSpineFindLibrary::SetLibraryFile(QVX_SPINEFIND_LIBRARY); }
  ~ScopedRealSpineFind() { TSpineFindLibrary::SetLibraryFile(""); }
};

std::vector<TSoilElem*> ElementsOf(const TDataModel& AModel) {
  std::vector<TSoilElem*> elements;
  for (int i = 0; i < AModel.SoilElementList().Count(); ++i) elements.push_back(AModel.SoilElementList().Items(i));
  return elements;
}

TElementDictionary DictionaryOf(const std::vector<TSoilElem*>& AElements) {
  TElementDictionary dictionary;
  for (TSoilElem* element : AElements) dictionary.Add(element);
  return dictionary;
}

// --- boundary and indices -------------------------------------------------------------

TEST(CenterLineDetection, BoundaryFacesAreTheSidesWhereTheVolumeEnds) {
  auto model = CreateDataModel();
  BuildTwoTetrahedraModel(*model);
  const std::vector<TSoilElem*> both = ElementsOf(*model);
  ASSERT_EQ(both.size(), 2u);
  // One tetrahedron alone: all four faces; both: the shared face is inside.
  EXPECT_EQ(TCenterLineHelper::CreateSoilElementsContour(nullptr, both, DictionaryOf({both[0]})).size(), 4u);
  const TBoundaryFaceList faces = TCenterLineHelper::CreateSoilElementsContour(nullptr, both, DictionaryOf(both));
  EXPECT_EQ(faces.size(), 6u);
  // Elements outside the dictionary give no faces.
  EXPECT_TRUE(TCenterLineHelper::CreateSoilElementsContour(nullptr, both, TElementDictionary()).empty());
}

TEST(CenterLineDetection, CornerNodesOnlyTakesFourCellAndThreeFaceIndicesPerTetrahedron) {
  auto model = CreateDataModel();
  BuildTwoTetrahedraModel(*model);
  const std::vector<TSoilElem*> one{ElementsOf(*model)[0]};
  const TBoundaryFaceList faces = TCenterLineHelper::CreateSoilElementsContour(nullptr, one, DictionaryOf(one));
  ASSERT_EQ(faces.size(), 4u);
  const std::int32_t nodes = model->Nodes().Count();
  const auto inside = [&](const std::vector<std::int32_t>& AIndices) {
    return std::all_of(AIndices.begin(), AIndices.end(), [&](std::int32_t i) { return i >= 0 && i < nodes; });
  };
  // Ten nodes: eight sub-tetrahedra, four sub-faces a face.
  const std::vector<std::int32_t> mesh = TCenterLineHelper::CreateFiniteMeshIndices(one, true);
  const std::vector<std::int32_t> contour = TCenterLineHelper::CreateContourIndices(faces, true);
  EXPECT_EQ(mesh.size(), 32u);
  EXPECT_EQ(contour.size(), 4u * 4u * 3u);
  EXPECT_TRUE(inside(mesh) && inside(contour));
  ScopedToggles toggles;
  SetHiddenSetting("AUTOMATIC_CENTERLINE_CORNER_NODES_ONLY", true);
  const std::vector<std::int32_t> corners = TCenterLineHelper::CreateFiniteMeshIndices(one, true);
  EXPECT_EQ(corners.size(), 4u);
  EXPECT_EQ(TCenterLineHelper::CreateContourIndices(faces, true).size(), 4u * 3u);
  // The corners of the element, as node ID − 1.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(corners[static_cast<std::size_t>(k)], one[0]->Node(k).ID() - 1);
}

// --- the answer ---------------------------------------------------------------------------

TEST(CenterLineDetection, TheAnswerGivesItemsPointsOrTheirBranches) {
  ScopedFakeSpineFind fake;
  fake.Library.Items = {
      {{{0, 0, 0}, {0, 0, 1}}, {}},  // points
      {{{5, 5, 5}}, {}},             // one point: nothing
      {{{9, 9, 9}}, {{{{1, 0, 0}, {2, 0, 0}}, {}}, {{{3, 0, 0}, {3, 1, 0}, {3, 2, 0}}, {}}, {{{7, 7, 7}}, {}}}},
  };
  auto model = CreateDataModel();
  BuildTwoTetrahedraModel(*model);
  const std::vector<TSoilElem*> both = ElementsOf(*model);
  const TDetectedCenterLinesPtr lines =
      TCenterLineHelper::CreateCenterLines(nullptr, model->Nodes(), both, DictionaryOf(both), true);
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 3u);
  EXPECT_EQ((*lines)[0].Count(), 2);
  // The branches, not the item's own point.
  EXPECT_EQ((*lines)[1][1].X, 2);
  EXPECT_EQ((*lines)[2].Count(), 3);
  EXPECT_EQ(fake.Library.Generated, 1);
  EXPECT_EQ(fake.Library.Released, 1);
  EXPECT_EQ(fake.Library.LastPoints.size(), 3u * static_cast<std::size_t>(model->Nodes().Count()));
  EXPECT_EQ(fake.Library.LastMesh.size(), 64u);

  // Nothing to detect: no call.
  EXPECT_FALSE(TCenterLineHelper::CreateCenterLines(nullptr, model->Nodes(), both, TElementDictionary(), true));
  EXPECT_EQ(fake.Library.Generated, 1);

  // A failure raises, and the answer is still released.
  fake.Library.Status = SPINEFIND_E_FAIL;
  EXPECT_EQ(
      MessageOf([&] { TCenterLineHelper::CreateCenterLines(nullptr, model->Nodes(), both, DictionaryOf(both), true); }),
      "libspinefind: generateCenterLines failed with status -2147467259");
  EXPECT_EQ(fake.Library.Released, 2);
}

TEST(CenterLineDetection, AMissingLibraryRaisesTheDelayedLoadingError) {
  TSpineFindLibrary::SetLibraryFile("/nonexistent/libspinefind.so");
  EXPECT_NE(MessageOf([] { TSpineFindLibrary::Functions(); }).find("Could not load /nonexistent/libspinefind.so"),
            std::string::npos);
  TSpineFindLibrary::SetLibraryFile("");
}

TEST(CenterLineDetection, CutPolygonsShareTheirCornersAndDropTrianglesThatLoseOne) {
  ScopedFakeSpineFind fake;
  auto model = CreateDataModel();
  BuildTwoTetrahedraModel(*model);
  const std::vector<TSoilElem*> both = ElementsOf(*model);
  // Both active and shown (the fixture leaves the second inactive).
  for (TSoilElem* element : both) {
    element->SetIsActive(true);
    element->SetIsFiltered(false);
  }
  const auto polygon = [](TSoilElem* AElement, std::vector<R> APoints) {
    auto cut = std::make_unique<TCrossSectionSoilElem>(AElement);
    for (const R& p : APoints) cut->AddPoint(std::make_unique<TCrossSectionSoilElemPoint>(AElement, p));
    return cut;
  };
  // Six-point polygons (corners, then the middles of their sides) sharing a
  // side; the first one's first middle lies within 1e-5 of its first corner.
  const auto first = polygon(both[0], {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1e-6, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  const auto second = polygon(both[1], {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 1, 0}, {1, 2, 0}, {1, 1, 0}});
  const std::vector<TCrossSectionSoilElem*> cuts{first.get(), second.get()};
  ASSERT_EQ(first->GetNrTriangles(), 4);
  const TDetectedCenterLinesPtr lines =
      TCenterLineHelper::CreateCenterLinesForCrossSection(cuts, DictionaryOf(both), {0, 0, 1, 0});
  ASSERT_TRUE(lines);
  // 5 points of the first and 3 more of the second; one triangle of the first lost a corner.
  EXPECT_EQ(fake.Library.LastPoints.size(), 3u * 8u);
  EXPECT_EQ(fake.Library.LastMesh.size(), 3u * 7u);
  // Only the active, shown elements of the dictionary count; none at all: no call.
  both[0]->SetIsActive(false);
  TCenterLineHelper::CreateCenterLinesForCrossSection(cuts, DictionaryOf(both), {0, 0, 1, 0});
  EXPECT_EQ(fake.Library.LastPoints.size(), 3u * 6u);
  both[0]->SetIsActive(true);
  TCenterLineHelper::CreateCenterLinesForCrossSection(cuts, DictionaryOf({both[1]}), {0, 0, 1, 0});
  EXPECT_EQ(fake.Library.LastPoints.size(), 3u * 6u);
  EXPECT_EQ(fake.Library.LastMesh.size(), 3u * 4u);
  EXPECT_FALSE(TCenterLineHelper::CreateCenterLinesForCrossSection(cuts, TElementDictionary(), {0, 0, 1, 0}));
  EXPECT_EQ(fake.Library.Generated, 3);
}

// --- thinning and the debug file --------------------------------------------------------

TEST(CenterLineDetection, StraightLinesThinToAbout33PointsAndShortCurvedOnesStay) {
  TDetectedCenterLines lines(2);
  for (int i = 0; i < 1000; ++i) lines[0].Add({0.01 * i, 0, 0});
  for (int i = 0; i < 100; ++i) lines[1].Add({std::cos(0.05 * i), std::sin(0.05 * i), 0});
  TCenterLineHelper::ThinCenterLines(lines);
  EXPECT_GE(lines[0].Count(), 32);
  EXPECT_LE(lines[0].Count(), 34);
  EXPECT_EQ(lines[0].Last().X, 9.99);
  EXPECT_EQ(lines[1].Count(), 100);
}

TEST(CenterLineDetection, APlaneDetectionWritesItsGeometryForDebugging) {
  ScopedFakeSpineFind fake;
  ScopedTempFolder folder;
  ScopedToggles toggles;
  SetHiddenSetting("STRUCTURAL_FORCES_CROSS_SECTION_DEBUG", true);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.Folder());
  // A square in the plane x = 2, detected in z = 0 and mapped back.
  fake.Library.Items = {{{{0, 0, 0}, {1, 0, 0}}, {}}};
  const TDetectedCenterLinesPtr lines = TCenterLineHelper::DetectCenterLinesInPlane(
      {{2, 0, 0}, {2, 1, 0}, {2, 1, 1}, {2, 0, 1}}, {0, 1, 2, 0, 2, 3}, {1, 0, 0, -2});
  std::filesystem::current_path(before);
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 1u);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR((*lines)[0][i].X, 2.0, 1e-12);
  EXPECT_FALSE(fake.Library.LastIs3D);
  std::ifstream file(folder.Path("CrossSectionGeometry.vtk"), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), {});
  for (const char* expected : {"# vtk DataFile Version 3.0\r\n", "\r\nPOINTS 4 float\r\n", "\r\nCELLS 2 8\r\n",
                               "\r\n3 0 2 3\r\n", "\r\nCELL_TYPES 2\r\n5\r\n5\r\n"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  // Every point lies in z = 0.
  std::size_t lines4 = 0;
  for (std::size_t at = text.find("float\r\n"); lines4 < 4; ++lines4) {
    const std::size_t end = text.find("\r\n", at + 7);
    const std::string point = text.substr(at + 7, end - at - 7);
    EXPECT_EQ(point.substr(point.rfind(' ') + 1), "0.00000") << point;
    at = end - 5;
  }
}

// --- with the library -------------------------------------------------------------------

TEST(CenterLineDetection, AVerticalPilesLineLiesOnItsAxis) {
  ScopedRealSpineFind library;
  // The pile of 1 x 1 cells at x, y in [2, 3] through a box 10 high.
  TColumnsBox box({{2, 2}}, {5, 5, 10});
  const TDetectedCenterLinesPtr lines = TCenterLineHelper::CreateCenterLines(
      &box.Model->SoilStructureLink(), box.Model->Nodes(), box.All(), box.Dictionary({2}), true);
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 1u);
  const TQvxPointRecList& line = (*lines)[0];
  // A straight pile's line is its centroid line, from its foot to its head.
  ASSERT_EQ(line.Count(), 2);
  for (int i = 0; i < line.Count(); ++i) {
    EXPECT_NEAR(line[i].X, 2.5, 1e-9);
    EXPECT_NEAR(line[i].Y, 2.5, 1e-9);
  }
  EXPECT_NEAR(std::min(line[0].Z, line[1].Z), 0, 1e-9);
  EXPECT_NEAR(std::max(line[0].Z, line[1].Z), 10, 1e-9);
}

TEST(CenterLineDetection, AnLShapedPileGivesTwoBranches) {
  ScopedRealSpineFind library;
  TLPileBox box;
  const TDetectedCenterLinesPtr lines = TCenterLineHelper::CreateCenterLines(
      &box.Model->SoilStructureLink(), box.Model->Nodes(), box.All(), box.Pile(), true);
  ASSERT_TRUE(lines);
  EXPECT_EQ(lines->size(), 2u);
}

TEST(CenterLineDetection, AWallCutByAPlaneGivesItsMiddleLine) {
  ScopedRealSpineFind library;
  TWallBox box;
  const std::vector<TSoilElem*> wall = [&] {
    std::vector<TSoilElem*> elements;
    for (TSoilElem* e : ElementsOf(box.Model()))
      if (e->ClusterID() == TWallBox::WallCluster) elements.push_back(e);
    return elements;
  }();
  // The horizontal plane z = 1 through the wall x in [1, 2].
  const TDetectedCenterLinesPtr lines =
      TCenterLineHelper::CreateCenterLinesForCrossSection(box.Model().Nodes(), {}, DictionaryOf(wall), {0, 0, 1, -1});
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 1u);
  const TQvxPointRecList& line = (*lines)[0];
  for (int i = 0; i < line.Count(); ++i) {
    EXPECT_NEAR(line[i].X, 1.5, 1e-6);
    EXPECT_NEAR(line[i].Z, 1.0, 1e-6);
  }
  // The straight skeleton ends half the wall's thickness before the cut's ends.
  EXPECT_NEAR(std::min(line[0].Y, line.Last().Y), 0.5, 1e-6);
  EXPECT_NEAR(std::max(line[0].Y, line.Last().Y), 2.5, 1e-6);
}

}  // namespace center_line_detection_test
}  // namespace qvx
