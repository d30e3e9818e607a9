/*
 * Checks the phreatic surface, the set of triangles where the pore pressure in the soil is zero,
 * together with the level that water loads add. Two small models feed the tests: a box whose own
 * result data holds an analytic pressure field, and two tetrahedra whose values come from fake
 * results that a test can change between builds. A test sets pressures, activity, toggles or mesh
 * state first and then builds, because a surface reflects the model as it was at that moment. The
 * checks rely on area, point positions and point counts, which are known in closed form for linear
 * fields.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/Box.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/PhreaticSurfaceTetra.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/PorePressureFields.h"
#include "tests/support/ScopedLoopThreads.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace phreatic_surface_test {

using P = TQvxPointRec;
using TField = std::function<double(const P&)>;

constexpr test::TBoxSize Box{2, 2, 2};

// Overlapping triangles count in full, so a face taken twice raises the sum and a gap lowers it.
// That is why comparing areas also shows that the table is covered exactly once. An empty surface
// gives 0.
double SurfaceArea(const TPhreaticSurface& ASurface) {
  double area = 0;
  for (std::int32_t t = 0; t < ASurface.TriangleCount(); ++t) {
    const auto [a, b, c] = ASurface.GetConnectivities(t);
    const auto& points = ASurface.Coordinates();
    area += P::TriArea(points[static_cast<std::size_t>(a)], points[static_cast<std::size_t>(b)],
                       points[static_cast<std::size_t>(c)]);
  }
  return area;
}

// A box model whose own result data holds the pore pressures of AField.
struct TBoxModel {
  std::unique_ptr<TDataModel> Model = test::CreateDataModel();
  explicit TBoxModel(const TField& AField, std::int32_t AClusters = 1) {
    // The mesh has to exist before the pressures, which are filled in for its nodes.
    test::BuildBoxModel(*Model, Box, AClusters);
    test::FillNodePressures(*Model, AField);
  }
  std::unique_ptr<TPhreaticSurfaceTetra> Build() {
    auto surface = std::make_unique<TPhreaticSurfaceTetra>(Model.get());
    surface->InitializeSurface(Model->GeometryBounds());
    return surface;
  }
};

TEST(PhreaticSurface, AWaterTableIsContouredOnceAcrossTheBox) {
  struct TCase {
    const char* Name;
    TField Field;
    double Area;  // of the table's section of the box
  };
  // Height of the tilted table: 0.3 at (0, 0) up to 0.3 + 0.4 + 0.2 = 0.9 at (2, 2), so it stays
  // within the lower layer of cells. Its slopes 0.2 and 0.1 stretch the plan area of 4 by sqrt(1 +
  // 0.04 + 0.01), to about 4.099.
  const auto tilted = [](const P& Q) { return 0.3 + 0.2 * Q.X + 0.1 * Q.Y; };
  const TCase cases[] = {
      {"level inside the cells", test::WaterTable(0.8), 4.0},
      {"tilted", [&](const P& Q) { return 10 * (Q.Z - tilted(Q)); }, 4.0 * std::sqrt(1 + 0.04 + 0.01)},
      {"pressure rising downwards", [](const P& Q) { return -3 * (Q.Z - 1.3); }, 4.0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBoxModel box(c.Field);
    const auto surface = box.Build();
    // Stops here on an empty surface, as the loop over the points would then check nothing.
    ASSERT_GT(surface->TriangleCount(), 0);
    EXPECT_NEAR(SurfaceArea(*surface), c.Area, 1e-9);
    // The fields are linear, so interpolating along an edge hits zero up to rounding.
    for (const P& point : surface->Coordinates()) EXPECT_NEAR(c.Field(point), 0.0, 1e-9);
    // Each triangle has points of its own.
    EXPECT_EQ(surface->Coordinates().size(), 3u * static_cast<std::size_t>(surface->TriangleCount()));
    // An index one past the end, or a negative one, answers with -1 for each corner.
    EXPECT_EQ(surface->GetConnectivities(surface->TriangleCount()), (TPhreaticSurface::TTriangle{-1, -1, -1}));
    EXPECT_EQ(surface->GetConnectivities(-1), (TPhreaticSurface::TTriangle{-1, -1, -1}));
  }
}

TEST(PhreaticSurface, ATableThroughTheNodesGivesEachFaceOnceDespiteRoundOff) {
  // Pressures of about 1e-12 on the table (nodes at z = 1) snap to zero, so
  // the faces in the table are taken once, from the cells below, and nothing
  // comes from the cells above.
  TBoxModel box([](const P& Q) {
    // The sign varies from node to node: (0, 0) gives 0 and so +1e-12, (1, 0) gives 3 mod 2 = 1
    // and so -1e-12. Without snapping, the nodes on the table would seem to lie on different sides
    // of it.
    const double noise = std::fmod(Q.X * 3 + Q.Y * 7, 2.0) < 1.0 ? 1e-12 : -1e-12;
    return 10 * (Q.Z - 1.0) + noise;
  });
  const auto surface = box.Build();
  EXPECT_GT(surface->SnappingTolerance(), 1e-12);
  // Two tetrahedron faces per cell top, four sub-triangles each.
  EXPECT_EQ(surface->TriangleCount(), 8 * Box.NX * Box.NY);
  EXPECT_NEAR(SurfaceArea(*surface), 4.0, 1e-9);
  // Compared exactly, since the points must be the nodes themselves. A crossing interpolated from
  // the noise would miss by about 1e-13, the noise divided by the slope of 10.
  for (const P& point : surface->Coordinates()) EXPECT_EQ(point.Z, 1.0);
}

TEST(PhreaticSurface, OnlyElementsStraddlingZeroInPorousActiveSoilAreContoured) {
  // Two clusters: the lower layer of cells (z < 1) holds the table at 0.8.
  struct TCase {
    const char* Name;
    void (*Change)(TCluster& ALower);
    bool Contoured;
  };
  const TCase cases[] = {
      {"as loaded", [](TCluster&) {}, true},
      {"inactive",
       [](TCluster& C) {
         for (TSoilElem* e : C.SoilElemList()) e->SetIsActive(false);
       },
       false},
      {"inactive with a user-defined level",
       [](TCluster& C) {
         for (TSoilElem* e : C.SoilElemList()) e->SetIsActive(false);
         C.SetPhreaticSurfaceType(TPhreaticSurfaceDefinitionType::psUserDefinedPhreaticLevel);
       },
       true},
      {"without material", [](TCluster& C) { C.SetMaterialX(nullptr); }, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBoxModel box(test::WaterTable(0.8), 2);
    // Only the lower cluster is changed. The upper one stays active but has no change of sign, so
    // it cannot make up for an area lost below.
    c.Change(*box.Model->Clusters()[0]);
    const auto surface = box.Build();
    EXPECT_NEAR(SurfaceArea(*surface), c.Contoured ? 4.0 : 0.0, 1e-9);
  }
}

TEST(PhreaticSurface, NoTableNoSurface) {
  struct TCase {
    const char* Name;
    TField Field;
  };
  // The box reaches from z = 0 to z = 2: a table at 0 merely touches the bottom nodes and one at 5
  // passes above the top, so no element has pressures of both signs.
  const TCase cases[] = {
      {"all pressures zero", [](const P&) { return 0.0; }},
      {"all above the table, some on it", test::WaterTable(0.0)},
      {"all below", test::WaterTable(5.0)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBoxModel box(c.Field);
    EXPECT_EQ(box.Build()->TriangleCount(), 0);
  }
  // Without pressures nothing is contoured, and no element sets the tolerance.
  auto model = test::CreateDataModel();
  test::BuildBoxModel(*model, Box, 1);
  TPhreaticSurfaceTetra surface(model.get());
  surface.InitializeSurface(model->GeometryBounds());
  EXPECT_EQ(surface.TriangleCount(), 0);
  EXPECT_LT(surface.SnappingTolerance(), 0.0);
}

TEST(PhreaticSurface, AnUpdatedMeshIsContouredAtItsUpdatedPositions) {
  TBoxModel box(test::WaterTable(0.8));
  const P shift{5, 0, 0};
  for (const TNode node : box.Model->Nodes()) node.SetUpdatedCoord(node.Coord() + shift);
  // The nodes keep their original coordinates, with x from 0 to 2, beside the updated ones. This
  // flag selects the updated ones, so it must be set before the build.
  box.Model->CalcInfo()->SetUpdatedMesh(true);
  const auto surface = box.Build();
  ASSERT_GT(surface->TriangleCount(), 0);
  for (const P& point : surface->Coordinates()) {
    EXPECT_GE(point.X, 5.0);
    EXPECT_LE(point.X, 7.0);
  }
}

// The tetrahedra model: the first tetrahedron (active) carries the water load
// on its bottom face z = 0; the second is inactive.
struct TWaterLoadModel {
  // Declared before the model and therefore destroyed after it.
  test::ScopedFakeResultData Results;
  std::unique_ptr<TDataModel> Model = test::CreateDataModel();
  TStructure* Load = nullptr;
  double PWater = -10;
  double Head = 2.5;
  TWaterLoadModel() {
    test::BuildTwoTetrahedraModel(*Model);
    test::FillStructureTypeLists(*Model);
    Model->InitializeSoilAdjacencies(false);
    Load = Model->GetStructureTypeList(TStructureType::fsWDistLoad)[0];
    Results.Last().SoilNodeValue = [](TContourType, const TSoilElem*, const TNode& N) { return N.Coord().Z - 0.5; };
    // Reads PWater and Head through this at the time of the call, so a test can change them
    // between builds. A copied or moved object would still answer from the old one.
    Results.Last().StructureNodeValue = [this](TContourType AType, const TStructure*, const TNode&) {
      return AType == TContourType::ctPWater ? PWater : AType == TContourType::ctGWHead ? Head : NAN;
    };
  }
  // The surface's points at the head and at the contoured level.
  std::pair<int, int> Build() {
    TPhreaticSurfaceTetra surface(Model.get());
    surface.InitializeSurface(Model->GeometryBounds());
    int atHead = 0, contoured = 0;
    for (const P& point : surface.Coordinates()) {
      // Lifted points take the head itself as Z, so exact comparison holds. With a NaN head it is
      // never true, and a point lifted there would end in the failure below.
      if (point.Z == Head) ++atHead;
      else if (std::fabs(point.Z - 0.5) < 1e-12) ++contoured;
      else ADD_FAILURE() << point.ToString();
    }
    return {atHead, contoured};
  }
};

TEST(PhreaticSurface, WaterLoadsOnExposedFacesAddTheGroundwaterLevel) {
  TWaterLoadModel m;
  TSoilElem* first = m.Model->SoilElementList()[0];
  bool linked = false;
  for (const auto side : {TModelComponentType::esSoil_TSide_1, TModelComponentType::esSoil_TSide_2,
                          TModelComponentType::esSoil_TSide_3, TModelComponentType::esSoil_TSide_4})
    linked = linked || m.Model->SoilStructureLink().GetLinkedWaterLoad(first, side) == m.Load;
  // The load must be found on one of the four sides, otherwise the counts of zero further down
  // would prove nothing.
  ASSERT_TRUE(linked);
  const auto [atHead, contoured] = m.Build();
  // The load's four sub-triangles, lifted to the head.
  EXPECT_EQ(atHead, 12);
  EXPECT_GT(contoured, 0);

  // A pore pressure of 1e-5 or less at a corner: dry, no level there.
  m.PWater = 1e-5;
  EXPECT_EQ(m.Build().first, 0);
  // Restored so that the NaN head alone accounts for the missing level.
  m.PWater = -10;
  m.Head = NAN;
  EXPECT_EQ(m.Build().first, 0);
  m.Head = 2.5;
  m.Load->SetEnabled(false);
  EXPECT_EQ(m.Build().first, 0);
}

TEST(PhreaticSurface, TogglesLeaveOutTheContouredOrTheWaterLoadPart) {
  TWaterLoadModel m;
  {
    // The block ends the toggle's life, so the next block starts without it.
    test::ScopedToggles toggles;
    toggles.CreateToggleFile("VISTAR_HIDE_PHREATIC_LEVEL_PP");
    const auto [atHead, contoured] = m.Build();
    EXPECT_EQ(atHead, 12);
    EXPECT_EQ(contoured, 0);
  }
  {
    test::ScopedToggles toggles;
    toggles.CreateToggleFile("VISTAR_HIDE_PHREATIC_LEVEL_WL");
    const auto [atHead, contoured] = m.Build();
    EXPECT_EQ(atHead, 0);
    EXPECT_GT(contoured, 0);
  }
}

TEST(PhreaticSurface, TheDataModelBuildsTheSurfaceOnFirstReadOfTheStep) {
  TWaterLoadModel m;
  std::vector<TContourType> asked;
  EXPECT_EQ(m.Model->PhreaticSurface(), nullptr);  // nobody prepares the results
  m.Model->SetOnPrepareResultData(
      [&](std::span<const TContourType> ATypes) { asked.insert(asked.end(), ATypes.begin(), ATypes.end()); });
  TPhreaticSurface* surface = m.Model->PhreaticSurface();
  ASSERT_NE(surface, nullptr);
  // One read asks for both types, in this order.
  EXPECT_EQ(asked, (std::vector{TContourType::ctPSteady, TContourType::ctPActive}));
  EXPECT_GT(surface->TriangleCount(), 0);
  // A second read returns the same surface and requests no results again.
  EXPECT_EQ(m.Model->PhreaticSurface(), surface);
  EXPECT_EQ(asked.size(), 2u);

  // A fully coupled calculation contours ctPActive.
  m.Results.Last().SoilNodeValue = [](TContourType AType, const TSoilElem*, const TNode& N) {
    // NaN for the other types, so triangles at z = 0.25 can only stem from ctPActive.
    return AType == TContourType::ctPActive ? N.Coord().Z - 0.25 : NAN;
  };
  m.Model->CalcInfo()->SetCalculationTypeFromPhase(15);
  m.Model->DeterminePhreaticLevel();
  surface = m.Model->PhreaticSurface();
  ASSERT_NE(surface, nullptr);
  ASSERT_GT(surface->TriangleCount(), 0);
  EXPECT_NEAR(surface->Coordinates()[0].Z, 0.25, 1e-12);

  // Another step frees it; the next read builds it anew.
  m.Model->ResetReInitializedData();
  // Checked before the next read, which would itself build the surface.
  EXPECT_FALSE(m.Model->HasDerivedGeometry());
  EXPECT_NE(m.Model->PhreaticSurface(), nullptr);
  // Two types for each of three builds: the first read, the one after DeterminePhreaticLevel and
  // the one after the reset.
  EXPECT_EQ(asked.size(), 6u);
}

TEST(PhreaticSurfaceConcurrency, TheSurfaceDoesNotDependOnTheThreadCount) {
  // The pre-scans read the result data from worker threads.
  TBoxModel box([](const P& Q) { return 10 * (Q.Z - 0.7 - 0.3 * Q.X + 0.2 * Q.Y); });
  std::vector<P> single;
  {
    test::ScopedLoopThreads threads(1);
    // Kept in a vector of its own, because the temporary surface is gone at the end of this
    // statement.
    single = box.Build()->Coordinates();
  }
  test::ScopedLoopThreads threads(8);
  const auto surface = box.Build();
  ASSERT_EQ(surface->Coordinates().size(), single.size());
  for (std::size_t i = 0; i < single.size(); ++i) {
    // Equal bit for bit and index by index: the order of the triangles must not depend on how the
    // threads are scheduled either.
    EXPECT_EQ(surface->Coordinates()[i].X, single[i].X);
    EXPECT_EQ(surface->Coordinates()[i].Y, single[i].Y);
    EXPECT_EQ(surface->Coordinates()[i].Z, single[i].Z);
  }
}

}  // namespace phreatic_surface_test
}  // namespace qvx
