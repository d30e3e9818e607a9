/*
 * Checks how the surface, weight, water pressure and soil stress of a chosen part of a 3D soil
 * mesh are computed, first on single faces and tetrahedra with closed-form answers, then on a box
 * mesh. In the box tests, Box.Build() makes the mesh, the Shows predicate selects the elements,
 * and Pressures supplies water and stresses. Box.Builder().Build(Data) then turns these into
 * sides, runs of sides, forces and totals in Data. Selection, pressures and units therefore have
 * to be set before that last call, and a change made later needs another one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "features/forces/SoilBodyForceBuilder3D.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/SoilStructureLink.h"
#include "model/datamodel/StructureInterface.h"
#include "runtime/Exceptions.h"
#include "tests/support/SoilBodyFixtures3D.h"

namespace qvx {
namespace {

using test::TSoilBodyBox3D;

// A tolerance of 0 demands exactly equal coordinates.
void ExpectPoint(const TQvxPointRec& AExpected, const TQvxPointRec& AActual, double ATolerance) {
  EXPECT_NEAR(AExpected.X, AActual.X, ATolerance);
  EXPECT_NEAR(AExpected.Y, AActual.Y, ATolerance);
  EXPECT_NEAR(AExpected.Z, AActual.Z, ATolerance);
}

// --- faces ------------------------------------------------------------------------------------

class SoilBodyFaces3D : public ::testing::Test {
protected:
  // Holds the nodes that the faces refer to, so it has to outlive them; the tests keep their faces
  // in local variables.
  std::unique_ptr<TDataModel> Model = test::CreateDataModel();

  // A six-node face over the points, corners first.
  std::unique_ptr<TSFSide3D> Face(const std::array<TQvxPointRec, 6>& APoints) {
    // Nodes 0 to 2 are the corners; 3, 4 and 5 lie on the edges 0-1, 1-2 and 2-0.
    auto side = std::make_unique<TSFSide3D>(6);
    for (std::int32_t i = 0; i < 6; ++i) {
      const TQvxPointRec& p = APoints[static_cast<std::size_t>(i)];
      side->SetNodes(i, Model->Nodes().Add(p.X, p.Y, p.Z));
    }
    return side;
  }
  std::unique_ptr<TSFSide3D> StraightFace(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C) {
    return Face({A, B, C, 0.5 * (A + B), 0.5 * (B + C), 0.5 * (C + A)});
  }
};

// The middle nodes cut the face into four equal triangles, each giving a third of its area to each
// of its nodes. A corner belongs to one of them, 1/4 · 1/3 = 1/12, and a middle node to three,
// 1/4. Together that is 3/12 + 3/4 = 1.
TEST_F(SoilBodyFaces3D, CornersGetATwelfthAndMiddleNodesAQuarterOfAStraightFace) {
  const auto face = StraightFace({0, 0, 0}, {2, 0, 0}, {0, 3, 1});
  const double area = TQvxPointRec::TriArea({0, 0, 0}, {2, 0, 0}, {0, 3, 1});
  for (std::int32_t i = 0; i < 3; ++i) EXPECT_NEAR(area / 12.0, face->PartSize(i), 1e-14) << i;
  for (std::int32_t i = 3; i < 6; ++i) EXPECT_NEAR(area / 4.0, face->PartSize(i), 1e-14) << i;
}

TEST_F(SoilBodyFaces3D, PartsOfAFaceWithMiddleNodesOffCentreStillAddUpToItsArea) {
  // Middle nodes moved along their edges: the four sub-triangles still tile the face.
  const auto face = Face({{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {1, 0, 0}, {1, 3, 0}, {0, 3, 0}}});
  // The sub-triangles measure 1.5, 4.5 and 0.5 at the corners and 1.5 in the middle, 8 in all.
  // Node 3 touches those of 1.5, 4.5 and 1.5 and gets 2.5; node 4 touches those of 4.5, 0.5 and
  // 1.5 and gets about 2.17, so the two differ.
  double sum = 0.0;
  for (std::int32_t i = 0; i < 6; ++i) sum += face->PartSize(i);
  EXPECT_NEAR(8.0, sum, 1e-12);
  EXPECT_NE(face->PartSize(3), face->PartSize(4));
}

TEST_F(SoilBodyFaces3D, APartOutsideTheSixNodesRaises) {
  const auto face = StraightFace({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  // The nearest values on either side of the valid range 0 to 5.
  for (const std::int32_t part : {-1, 6}) {
    try {
      face->PartSize(part);
      // Reached only if nothing was thrown. The exception is caught by hand because its message is
      // compared as well.
      ADD_FAILURE() << part;
    } catch (const Exception& e) {
      EXPECT_EQ("TSFSide3D.PartLength with unexpected part nr: " + std::to_string(part), e.Message());
    }
  }
}

TEST_F(SoilBodyFaces3D, NormalAndTurningTheFaceOverKeepsCornersAndMiddles) {
  // The corners run anticlockwise seen from above, yet the normal points down: it is opposite to
  // the right-hand rule. Middle nodes off centre give the corners different shares, 1 for node 1
  // and 1/3 for node 2, so a mix-up while turning would show.
  const auto face = Face({{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {1, 0, 0}, {2, 2, 0}, {0, 3, 0}}});
  ExpectPoint({0, 0, -1}, face->Normal().AsQvxPointRec(), 1e-15);
  std::array<double, 6> before;
  for (std::int32_t i = 0; i < 6; ++i) before[static_cast<std::size_t>(i)] = face->PartSize(i);
  // Turning keeps corner 0 and middle node 4, and swaps corners 1 and 2 and middle nodes 3 and 5.
  // Each middle node thus stays on the edge between its own two corners.
  face->ReverseFace();
  ExpectPoint({0, 0, 1}, face->Normal().AsQvxPointRec(), 1e-15);
  ExpectPoint({0, 4, 0}, face->GetNodes(1).Coord(), 0);
  ExpectPoint({0, 3, 0}, face->GetNodes(3).Coord(), 0);
  ExpectPoint({1, 0, 0}, face->GetNodes(5).Coord(), 0);
  // Every node keeps its share of the face.
  constexpr std::int32_t Moved[6] = {0, 2, 1, 5, 4, 3};
  for (std::int32_t i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(before[static_cast<std::size_t>(Moved[i])], face->PartSize(i));
}

// --- wet volumes ------------------------------------------------------------------------------

TEST(SoilBodyWetVolume3D, SplitsOfTheCornerTetrahedronByThePressureAtItsCorners) {
  // Edges of different lengths, so that the shares cannot come out right through symmetry alone.
  // The volume is 2 · 3 · 1 / 6 = 1.
  const std::array<TQvxPointRec, 4> corners{{{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {0, 0, 1}}};
  const double V = TQvxPointRec::Volume(corners[0], corners[1], corners[2], corners[3]);
  struct TCase {
    std::array<double, 4> Pressures;
    double Share;
  };
  // Negative pressure means wet, and pressure varies linearly along the edges. For -3, 1, 1, 1 it
  // vanishes three quarters of the way from the wet corner, leaving a similar tetrahedron of
  // (3/4)³ = 27/64. With one dry corner among -1, -1, -1, 1 the dry part is 1/8. A corner at
  // exactly 0 adds no volume by itself: 0, 1, 1, 1 is dry and -1, 0, 0, 0 wholly wet.
  const TCase cases[] = {
      {{-1, -2, -3, -4}, 1.0},      {{1, 2, 3, 4}, 0.0},    {{0, 0, 0, 0}, 0.0},
      {{-1, -1, 1, 1}, 0.5},        {{-1, 1, 1, 1}, 0.125}, {{-1, -1, -1, 1}, 0.875},
      {{-3, 1, 1, 1}, 27.0 / 64.0}, {{0, 1, 1, 1}, 0.0},    {{-1, 0, 0, 0}, 1.0},
  };
  for (const TCase& c : cases) {
    std::array<double, 4> p = c.Pressures;
    // next_permutation stops after the last order in sorted sequence, so starting from unsorted
    // values would leave some orders out.
    std::sort(p.begin(), p.end());
    // Every order of the corners gives the same volume.
    do {
      EXPECT_NEAR(c.Share * V, TForceDataBuilder3D::WetVolumeOfTetrahedron(corners, p), 1e-12)
          << p[0] << " " << p[1] << " " << p[2] << " " << p[3];
    } while (std::next_permutation(p.begin(), p.end()));
  }
}

// --- the box ------------------------------------------------------------------------------------

class SoilBodyBuild3D : public ::testing::Test {
protected:
  TSoilBodyBox3D Box;
  // Reused when a test builds more than once; Build() replaces the earlier sides instead of adding
  // to them.
  TForceData Data;

  // Selects by the centre of an element's corners. The mesh follows the plane x = y, so the
  // selection is exactly half of the 3 × 3 × 3 box, 13.5 of 27. Only the predicate is set; it
  // takes effect at the next Build().
  void ShowHalf() {
    Box.Shown.Shows = [](const TSoilElem& AElement) {
      const TQvxPointRec c = test::CornerCentre(AElement);
      return c.X < c.Y;
    };
  }
  void ShowOnly(const TSoilElem* AElement) {
    // The pointer is captured by value, as the predicate is called after this function has
    // returned.
    Box.Shown.Shows = [AElement](const TSoilElem& AOther) { return &AOther == AElement; };
  }
  void Build() { Box.Builder().Build(Data); }
};

TEST_F(SoilBodyBuild3D, OneTetrahedronInsideActiveSoilIsBoundedByItsFourNeighbours) {
  Box.Build();
  TSoilElem* inner = Box.ElementNear({1.5, 1.6, 1.4});
  ShowOnly(inner);
  Build();
  const TSFSideList& sides = Data.SideStructure().SideList();
  ASSERT_EQ(4, sides.Count());
  // A set, so that a neighbour reported for two faces would leave fewer than four entries.
  std::set<const TSoilElem*> outside;
  for (const TSFSide* side : sides.List()) {
    EXPECT_EQ(TStructureType::fsSoil, side->OutSideType());
    EXPECT_EQ(inner, side->InsideSoil());
    ASSERT_NE(nullptr, side->OutSideSoil());
    outside.insert(side->OutSideSoil());
  }
  EXPECT_EQ(4u, outside.size());
  EXPECT_FALSE(outside.contains(inner));

  // An excavated neighbour leaves that face on open ground.
  TSoilElem* gone = sides.Items(0)->OutSideSoil();
  // The soil stays in the mesh and is only switched off. The pointer is fetched before the second
  // Build(), which renews the sides.
  gone->SetIsActive(false);
  Build();
  ASSERT_EQ(4, Data.SideStructure().SideList().Count());
  // The sides come in the same order as before, so item 0 is again the face towards the excavated
  // neighbour and item 1 still borders on active soil.
  const TSFSide& open = *Data.SideStructure().SideList().Items(0);
  EXPECT_EQ(TStructureType::fsNone, open.OutSideType());
  EXPECT_EQ(nullptr, open.OutSideSoil());
  EXPECT_EQ(TStructureType::fsSoil, Data.SideStructure().SideList().Items(1)->OutSideType());
}

TEST_F(SoilBodyBuild3D, AFaceOnTheMeshBoundaryTakesTheStressesOfTheElementItself) {
  Box.Build();
  // Two different values show which one is used: on a horizontal face only the vertical stress
  // acts along the normal, so -100 is expected and the -40 must not enter.
  Box.Pressures.Stresses = {{TContourType::ctSigzzE, -100.0}, {TContourType::ctSigxxE, -40.0}};
  TSoilElem* corner = Box.ElementNear({0.75, 0.5, 0.25});
  ShowOnly(corner);
  Build();
  std::int32_t bottom = 0;
  for (const TSFSide* side : Data.SideStructure().SideList().List()) {
    bool onBottom = true;
    // A face counts as the bottom only if all its nodes lie at z = 0; others may touch the plane
    // with an edge or a corner.
    for (std::int32_t i = 0; i < side->NodeCount(); ++i) onBottom = onBottom && side->GetNodes(i).Coord().Z == 0.0;
    if (!onBottom) continue;
    ++bottom;
    EXPECT_EQ(TStructureType::fsNone, side->OutSideType());
    for (std::int32_t i = 0; i < side->NodeCount(); ++i)
      EXPECT_DOUBLE_EQ(-100.0, side->GetForces(i).SoilStressNormalLoadValue());
  }
  // Makes sure that the checks in the loop ran, and for one face only.
  EXPECT_EQ(1, bottom);
}

// The half of the box with x < y: 13.5 m³; cut at z = 1.5 by the phreatic level
// it is 6.75 m³ wet and 6.75 m³ dry.
class SoilBodyHalfBox3D : public SoilBodyBuild3D, public ::testing::WithParamInterface<bool> {
protected:
  static constexpr double Volume = 13.5;

  // Unit weights and pressures given in the presentation units of lengths
  // ALengthFactor times the metre's.
  static void BuildHalf(TSoilBodyBox3D& ABox, TForceData& AData, double ALengthFactor) {
    // In centimetres a unit weight is divided by 100³ and a pressure by 100²: 20 becomes 0.00002
    // and the pressure factor 0.0001. The water level stays 1.5, because the mesh coordinates are
    // not rescaled.
    test::TSoilBodyBoxOptions options;
    const double volumeFactor = ALengthFactor * ALengthFactor * ALengthFactor;
    options.GammaSat = 20.0 / volumeFactor;
    options.GammaUnsat = 16.0 / volumeFactor;
    ABox.Build(options);
    ABox.Shown.Shows = [](const TSoilElem& AElement) {
      const TQvxPointRec c = test::CornerCentre(AElement);
      return c.X < c.Y;
    };
    ABox.Pressures.Level = 1.5;
    ABox.Pressures.Factor = 1.0 / (ALengthFactor * ALengthFactor);
    ABox.Builder().Build(AData);
  }
};

TEST_P(SoilBodyHalfBox3D, WeightAndWaterResultantHaveTheirClosedFormsInStoredAndInKiloNewtonCentimetreUnits) {
  // Set before the boxes are made, so that their materials are created in the mode under test; it
  // covers both passes of the loop.
  const test::TLegacyMaterialsScope legacy(GetParam());
  for (const double lengthFactor : {1.0, 100.0}) {
    SCOPED_TRACE(lengthFactor);
    TSoilBodyBox3D box;
    TForceData data;
    if (lengthFactor != 1.0) box.Units().Length->SetPresentationUnit("cm");
    BuildHalf(box, data, lengthFactor);
    const TForceData& Data = data;
    // 135 + 108 = 243. The same figure is expected for both length units, which shows that the
    // presentation units are converted back.
    const double W = 20.0 * 6.75 + 16.0 * 6.75;
    EXPECT_NEAR(W, Data.Weight(), 1e-10 * W);
    ExpectPoint({0, 0, -W}, Data.GravityForce().AsQvxPointRec(), 1e-10 * W);
    // Buoyancy: γw V upwards, the pressure being linear over every face.
    const double B = 10.0 * Volume;
    // The whole 13.5 counts and not only the wet 6.75, giving 135: the pressure continues linearly
    // above the level, as suction, and takes its part in the resultant.
    ExpectPoint({0, 0, B}, Data.TotalWaterPressure().AsQvxPointRec(), 1e-10 * B);
  }
}

// Names the two instances after the material mode, true being Classic, in place of bare indices.
INSTANTIATE_TEST_SUITE_P(ClassicAndFramework, SoilBodyHalfBox3D, ::testing::Bool(),
                         [](const auto& AInfo) { return AInfo.param ? "Classic" : "Framework"; });

TEST_F(SoilBodyBuild3D, ADryBodyWeighsAtItsCentroid) {
  Box.Build();
  ShowHalf();
  Build();
  // No water level is set, so the whole half weighs with the unsaturated 16: 16 · 13.5 = 216.
  EXPECT_NEAR(16.0 * 13.5, Data.Weight(), 1e-9);
  // The prism over the triangle (0, 0), (0, 3), (3, 3).
  ExpectPoint({1, 2, 1.5}, Data.GravityPoint().AsQvxPointRec(), 1e-12);
}

TEST_F(SoilBodyBuild3D, AConstantStressOnAClosedBodyAddsUpToNothingAndEveryRunToItsNodes) {
  Box.Build();
  ShowHalf();
  // All six components are set, so that shear as well as normal stress has to cancel over the
  // closed surface.
  Box.Pressures.Stresses = {{TContourType::ctSigxxE, -30.0},  {TContourType::ctSigyyE, -50.0},
                            {TContourType::ctSigzzE, -100.0}, {TContourType::ctSigxy, 7.0},
                            {TContourType::ctSigyz, -3.0},    {TContourType::ctSigzx, 5.0}};
  Build();
  ExpectPoint({0, 0, 0}, Data.TotalSoilStress().AsQvxPointRec(), 1e-9);
  // For x < y the flat parts of the surface are x = 0, y = 3, z = 0, z = 3 and the plane x = y,
  // one run each.
  const auto& runs = Data.SideStructure().StraightSides();
  // The half box: four sides, top, bottom and the diagonal plane.
  EXPECT_EQ(5, runs.Count());
  // Guards against a shear load that is zero everywhere, with which the sums below would agree
  // without testing it.
  bool sheared = false;
  for (const TEQSFSideList* run : runs.List()) {
    TQvxPointRec sum;
    for (const TSFSide* side : run->List())
      for (std::int32_t i = 0; i < side->NodeCount(); ++i) {
        sum = sum + side->GetForces(i).SoilStressForce().AsQvxPointRec();
        sheared = sheared || std::fabs(side->GetForces(i).SoilStressShearLoadTValue()) > 1e-9;
      }
    ExpectPoint(sum, run->SoilStressForce().AsQvxPointRec(), 1e-9);
  }
  EXPECT_TRUE(sheared);
}

TEST_F(SoilBodyBuild3D, AWaterRunActsAtThePressureWeightedCentreOfItsNodesInItsPlane) {
  Box.Build();
  ShowHalf();
  // The level is at the top of the box, so the load on a wall grows from zero at z = 3 down to the
  // bottom.
  Box.Pressures.Level = 3.0;
  Build();
  std::int32_t walls = 0;
  for (TEQSFSideList* run : Data.SideStructure().StraightSides().List()) {
    const TQvxPointRec n = run->Normal().AsQvxPointRec();
    // Skips the top and the bottom, whose normals are vertical.
    if (std::fabs(n.Z) > 1e-9) continue;
    ++walls;
    double sum = 0.0;
    TQvxPointRec moment;
    for (const TSFSide* side : run->List())
      for (std::int32_t i = 0; i < side->NodeCount(); ++i) {
        // The share of the total carried by one node: its pressure times its part of the face.
        const double w = side->GetForces(i).WaterLoadValue() * side->PartSize(i);
        sum += w;
        moment = moment + w * side->GetNodes(i).Coord();
      }
    const TQvxPointRec centre = (1.0 / sum) * moment;
    const TQvxPointRec at = run->WaterPressureLocation().AsQvxPointRec();
    // In the wall's plane, at the weighted centre of its nodes: for
    // hydrostatic pressure near a third of the height of 3.
    EXPECT_NEAR(0.0, TQvxPointRec::Dot(at - run->StartPoint(), n), 1e-12);
    ExpectPoint(centre, at, 1e-12);
    // The exact centre of a triangular load is at a third of the height, z = 1. Lumping the load
    // at the nodes shifts it slightly, hence the wide tolerance here and the tight one against the
    // node sum above.
    EXPECT_NEAR(1.0, at.Z, 0.05);
    ExpectPoint(sum * n, run->WaterPressureForce().AsQvxPointRec(), 1e-9);
  }
  // The walls x = 0 and y = 3 and the cut along x = y.
  EXPECT_EQ(3, walls);
}

TEST_F(SoilBodyBuild3D, PartlyWetElementsAndWeightlessOnes) {
  Box.Build();
  TSoilElem* element = Box.ElementNear({0.25, 0.5, 0.75});
  ShowOnly(element);
  // All corners wet, a middle node at the level: partly wet, wholly wet by volume.
  Box.Pressures.Level = 5.0;
  // Overrides the pressure of one node by its ID. The state looks at all nodes and so becomes
  // partly wet, while the wet volume follows from the corners alone and remains the full element.
  Box.Pressures.Fixed[element->Node(7).ID()] = 0.0;
  const TForceDataBuilder3D builder = Box.Builder();
  EXPECT_EQ(TSaturationState::ssPartlyWet, builder.GetSaturationState(*element));
  const TSoilElemVolumes volumes = builder.GetSoilElemVolumes(*element);
  EXPECT_DOUBLE_EQ(element->Det(), volumes.Wet);
  EXPECT_DOUBLE_EQ(0.0, volumes.Dry);

  // With no unit weight an element changes neither the weight nor the centre.
  test::TSoilBodyBoxOptions weightless;
  weightless.GammaSat = weightless.GammaUnsat = 0.0;
  TSoilBodyBox3D empty;
  empty.Build(weightless);
  empty.Shown.Shows = [](const TSoilElem& AElement) { return test::CornerCentre(AElement).Z < 1.0; };
  // The centre is a mean weighted by weight, and the total here is 0. The result has to be the
  // origin and not the outcome of a division by zero.
  empty.Builder().CalculateGravity(Data);
  EXPECT_EQ(0.0, Data.Weight());
  ExpectPoint({0, 0, 0}, Data.GravityPoint().AsQvxPointRec(), 0);
}

TEST_F(SoilBodyBuild3D, AnEmptySelectionHasNoWeightNoSidesAndZeroTotals) {
  Box.Build();
  Box.Shown.Shows = [](const TSoilElem&) { return false; };
  // Values left as if by an earlier run: Build() must reset them even though no element
  // contributes.
  Data.SetWeight(7.0);
  Data.GravityPoint().SetPoint(1, 2, 3);
  Build();
  EXPECT_EQ(0.0, Data.Weight());
  ExpectPoint({0, 0, 0}, Data.GravityPoint().AsQvxPointRec(), 0);
  ExpectPoint({0, 0, 0}, Data.GravityForce().AsQvxPointRec(), 0);
  EXPECT_EQ(0, Data.SideStructure().SideList().Count());
  EXPECT_TRUE(Box.Builder().SelectedNodes().empty());
}

TEST_F(SoilBodyBuild3D, PlatesAndBeamsWeighWithTheirUnitWeight) {
  for (const bool classic : {true, false}) {
    SCOPED_TRACE(classic);
    // Has to exist before the box, whose materials are created under it.
    const test::TLegacyMaterialsScope legacy(classic);
    TSoilBodyBox3D box;
    box.Build();
    // Hides all soil, so that weight and sides come from the plates and the beam alone.
    box.Shown.Shows = [](const TSoilElem&) { return false; };
    box.AddPlate({0, 0, 4}, {2, 0, 4}, {0, 2, 4});
    // Three points on one line: a plate without area. It adds no weight but still shows its two
    // faces.
    const TStructure* flat = box.AddPlate({0, 0, 5}, {1, 0, 5}, {2, 0, 5});
    box.AddBeam({5, 0, 0}, {5, 0, 4});
    ASSERT_EQ(0.0, flat->GetAreaLength());
    TForceData data;
    box.Builder().Build(data);
    // The first plate has an area of 2 and weighs 25, the beam is 4 long and weighs 2. The common
    // centre is their weighted mean, in x (25 · 2/3 + 2 · 5) / 27, about 0.99.
    const double wPlate = 2.0 * 0.5 * 25.0, wBeam = 4.0 * 0.02 * 25.0;
    EXPECT_NEAR(wPlate + wBeam, data.Weight(), 1e-12);
    const TQvxPointRec centre =
        (1.0 / (wPlate + wBeam)) * (wPlate * TQvxPointRec{2.0 / 3.0, 2.0 / 3.0, 4} + wBeam * TQvxPointRec{5, 0, 2});
    ExpectPoint(centre, data.GravityPoint().AsQvxPointRec(), 1e-12);
    // A plate without soil on either side shows both faces, opposite ways.
    const TSFSideList& sides = data.SideStructure().SideList();
    // Two faces for each plate, including the one without area, and none for the beam. Items 0 and
    // 1 belong to the first plate.
    ASSERT_EQ(4, sides.Count());
    ExpectPoint({0, 0, -1}, sides.Items(0)->Normal().AsQvxPointRec(), 1e-15);
    ExpectPoint({0, 0, 1}, sides.Items(1)->Normal().AsQvxPointRec(), 1e-15);
    EXPECT_NEAR(2.0 / 12.0, sides.Items(0)->PartSize(0), 1e-15);
    EXPECT_NEAR(2.0 / 4.0, sides.Items(0)->PartSize(3), 1e-15);
  }
}

TEST_F(SoilBodyBuild3D, PointLoadsOnTheBodyGiveOneForceEach) {
  Box.Build();
  ShowHalf();
  TStructure* on = Box.AddPointLoad({0, 3, 3}, {1, 2, -30});
  // This load stands on the half with x > y, which is not selected, so it must not appear among
  // the forces.
  Box.AddPointLoad({3, 0, 3}, {1, 2, -30});
  // In newtons the force comes out 1000 times larger, while its location stays as it is.
  Box.Units().Force->SetPresentationUnit("N");
  Build();
  const auto& forces = Data.StructureInformation().StructuresForces();
  ASSERT_EQ(1, forces.Count());
  EXPECT_EQ(on, forces.Items(0)->Structure());
  ExpectPoint({0, 3, 3}, forces.Items(0)->Location().AsQvxPointRec(), 0);
  ExpectPoint({1000, 2000, -30000}, forces.Items(0)->Force().AsQvxPointRec(), 1e-9);
}

}  // namespace
}  // namespace qvx

namespace qvx {
namespace {

TEST_F(SoilBodyBuild3D, AnInterfaceOnTheBoundaryGivesAFaceWithItsOwnStressesAlongTheSoilFace) {
  Box.Build();
  TSoilElem* corner = Box.ElementNear({0.75, 0.5, 0.25});
  ShowOnly(corner);
  // The element's face on the bottom of the box.
  TModelComponentType bottom = TModelComponentType::esNone;
  std::unique_ptr<TSFSide3D> face;
  for (const TModelComponentType kind : {TModelComponentType::esSoil_TSide_1, TModelComponentType::esSoil_TSide_2,
                                         TModelComponentType::esSoil_TSide_3, TModelComponentType::esSoil_TSide_4}) {
    // Tries the four faces of the tetrahedron and keeps the kind and the side of the one lying
    // wholly at z = 0; the kind is needed later to look up the link.
    auto candidate = TForceDataBuilder3D::CreateSoilElemSide(*corner, kind);
    bool flat = true;
    for (std::int32_t i = 0; i < 6; ++i) flat = flat && candidate->GetNodes(i).Coord().Z == 0.0;
    if (flat) bottom = kind, face = std::move(candidate);
  }
  ASSERT_TRUE(face);
  // An interface on it, numbered against the face's order, its other side on nodes of its own.
  auto owned = std::make_unique<TStructureWallInterface6>(1);
  TStructureWallInterface6& interface = *owned;
  // The same node order that ReverseFace() gives, so the interface's normal starts out opposite to
  // the soil face's.
  constexpr std::int32_t Turned[6] = {0, 2, 1, 5, 4, 3};
  for (std::int32_t i = 0; i < 6; ++i) {
    const TNode node = face->GetNodes(Turned[i]);
    interface.Nodes().SetItem(i, node);
    // The other side gets separate nodes at the same coordinates: the interface has no thickness,
    // but its two sides do not share nodes.
    interface.SetNodesW(i, Box.Model->Nodes().Add(node.Coord().X, node.Coord().Y, node.Coord().Z));
  }
  // Makes the records that the loop below fills, so it has to come first.
  interface.CreateForces();
  for (std::int32_t k = 0; k < 6; ++k) {
    TStructureForces& record = *interface.Forces().Items(k);
    // A different value at each node, so that values carried to the wrong node are noticed.
    record.SetResult(TStructureForcesResultType::rtTrn, -10.0 * (k + 1));
    record.SetResult(TStructureForcesResultType::rtTrs, 2.0);
    record.SetResult(TStructureForcesResultType::rtTrsz, 3.0);
  }
  // The list takes ownership; the reference interface stays valid because the object itself does
  // not move.
  Box.Model->StructureList().Add(std::move(owned));
  Box.Model->FillStructureTypeList();
  // The link between soil face and interface is worked out here, after the interface has joined
  // the model. The assertion below stops the test if the link was not found.
  Box.Model->InitializeSoilAdjacencies(false);
  ASSERT_EQ(&interface, Box.Model->SoilStructureLink().GetLinkedInterface(corner, bottom));
  Box.Units().Force->SetPresentationUnit("N");
  Build();

  const TSFSide* side = nullptr;
  for (const TSFSide* s : Data.SideStructure().SideList().List())
    if (s->OutSideType() == TStructureType::fsInterface) side = s;
  ASSERT_NE(nullptr, side);
  EXPECT_EQ(&interface, side->OutSideStructure());
  EXPECT_EQ(corner, side->InsideSoil());
  // Turned to face the way the soil face does, corners kept in their places.
  ExpectPoint(face->Normal().AsQvxPointRec(), side->Normal().AsQvxPointRec(), 1e-12);
  for (std::int32_t i = 0; i < 6; ++i) {
    // Turning has changed the order, so node i of the side is first looked up in the interface.
    // For k = 2 the expected value is -10 · 3 · 1000 = -30000 in newtons.
    const std::int32_t k = interface.GetLocalNodeIndex(side->GetNodes(i));
    ASSERT_GE(k, 0);
    EXPECT_DOUBLE_EQ(-10000.0 * (k + 1), side->GetForces(i).SoilStressNormalLoadValue());
    EXPECT_DOUBLE_EQ(2000.0, side->GetForces(i).SoilStressShearLoadSValue());
    EXPECT_DOUBLE_EQ(3000.0, side->GetForces(i).SoilStressShearLoadTValue());
  }
  // Twelve corner shares make up the area, 0.5 for half a unit square.
  EXPECT_NEAR(0.5, side->PartSize(0) * 12.0, 1e-12);
}

}  // namespace
}  // namespace qvx

namespace qvx {
namespace {

TEST_F(SoilBodyBuild3D, APlateOnTheTopOfTheBodyTakesThePlaceOfTheSoilFaceAndTheSoilAboveActsThroughIt) {
  Box.Build();
  Box.Shown.Shows = [](const TSoilElem& AElement) { return test::CornerCentre(AElement).Z < 1.0; };
  const TStructure* plate = Box.AddPlate({0, 0, 1}, {1, 0, 1}, {1, 1, 1}, true);
  // Needed after adding the plate, as the soil linked to it is asked for next.
  Box.Model->InitializeSoilAdjacencies(false);
  TSoilElem* a = nullptr;
  TSoilElem* b = nullptr;
  TModelComponentType kindA = TModelComponentType::esNone, kindB = TModelComponentType::esNone;
  Box.Model->SoilStructureLink().GetLinkedSoil(plate, a, b, kindA, kindB);
  ASSERT_TRUE(a && b);
  // The two linked elements may come in either order, so the one above the plate is told by its
  // centre.
  TSoilElem* above = test::CornerCentre(*a).Z > 1.0 ? a : b;
  Box.Pressures.Stresses = {{TContourType::ctSigzzE, -100.0}};
  Build();
  std::vector<const TSFSide*> onPlate;
  for (const TSFSide* side : Data.SideStructure().SideList().List()) {
    // Only the three corners are averaged; their mean is compared with that of the plate's
    // corners, (2/3, 1/3, 1).
    TQvxPointRec centre;
    for (std::int32_t i = 0; i < 3; ++i) centre = centre + (1.0 / 3.0) * side->GetNodes(i).Coord();
    if (TQvxPointRec::Distance(centre, {2.0 / 3.0, 1.0 / 3.0, 1.0}) < 1e-9) onPlate.push_back(side);
  }
  // The soil face below the plate is left out: one face, the soil above it.
  ASSERT_EQ(1u, onPlate.size());
  // The soil above counts as the outside, not the plate, so that its stresses load the body.
  EXPECT_EQ(TStructureType::fsSoil, onPlate[0]->OutSideType());
  EXPECT_EQ(above, onPlate[0]->OutSideSoil());
  // Outwards, as every other face of the body.
  ExpectPoint({0, 0, 1}, onPlate[0]->Normal().AsQvxPointRec(), 1e-15);
  // Node 4 is a middle node, so the stress reaches more than the corners.
  EXPECT_DOUBLE_EQ(-100.0, onPlate[0]->GetForces(4).SoilStressNormalLoadValue());
}

}  // namespace
}  // namespace qvx

namespace qvx {
namespace {

// The runs of node-sharing sides with their seed's normal, grown by sweeps over
// the later sides until one adds nothing: the plain rule the builder's runs
// must keep (members and their order).
std::vector<std::vector<std::int32_t>> RunsBySweeps(const TSFSideList& ASides) {
  const std::int32_t count = ASides.Count();
  // Two sides are neighbours if they have at least one node in common, be it along an edge or at a
  // single point.
  const auto shareNode = [&](std::int32_t A, std::int32_t B) {
    const TSFSide* a = ASides.Items(A);
    const TSFSide* b = ASides.Items(B);
    for (std::int32_t i = 0; i < a->NodeCount(); ++i)
      for (std::int32_t j = 0; j < b->NodeCount(); ++j)
        if (a->GetNodes(i) == b->GetNodes(j)) return true;
    return false;
  };
  std::vector<bool> taken(static_cast<std::size_t>(count), false);
  std::vector<std::vector<std::int32_t>> runs;
  for (std::int32_t s = 0; s < count; ++s) {
    if (taken[static_cast<std::size_t>(s)]) continue;
    // Every candidate is compared with the seed's normal and not with its neighbour's, so a run on
    // a curved surface cannot drift step by step.
    const TQvxPointRec normal = ASides.Items(s)->Normal().AsQvxPointRec();
    std::vector<std::int32_t> run{s};
    taken[static_cast<std::size_t>(s)] = true;
    // If side 1 touches only side 2, and side 2 touches seed 0, the first sweep adds 2 and the
    // second adds 1, giving the run 0, 2, 1.
    for (bool added = true; added;) {
      added = false;
      // Starting after the seed is enough: every side before it is already in a run.
      for (std::int32_t j = s + 1; j < count; ++j) {
        if (taken[static_cast<std::size_t>(j)] ||
            TQvxPointRec::Distance(normal, ASides.Items(j)->Normal().AsQvxPointRec()) > 0.001)
          continue;
        // Looks at the run as it stands now, so a side can join through one added earlier in the
        // same sweep.
        if (std::none_of(run.begin(), run.end(), [&](std::int32_t r) { return shareNode(r, j); })) continue;
        run.push_back(j);
        taken[static_cast<std::size_t>(j)] = true;
        added = true;
      }
    }
    runs.push_back(run);
  }
  return runs;
}

TEST_F(SoilBodyBuild3D, StraightRunsAreThoseOfRepeatedSweeps) {
  // Stairs up along Y beside a block, and a ball's octant: faces of one normal
  // apart, curved ones, and sides met in no order of a walk across them.
  const std::vector<std::pair<const char*, std::function<bool(const TQvxPointRec&)>>> shapes = {
      {"stairs and block", [](const TQvxPointRec& c) { return c.Z > 3.0 - std::floor(c.Y) || c.X > 2.0; }},
      {"ball", [](const TQvxPointRec& c) { return c.X * c.X + c.Y * c.Y + c.Z * c.Z < 9.0; }},
  };
  // One mesh serves both shapes; only the selection changes between them.
  Box.Build({.NX = 4, .NY = 4, .NZ = 4});
  for (const auto& [name, inside] : shapes) {
    SCOPED_TRACE(name);
    Box.Shown.Shows = [&inside](const TSoilElem& AElement) { return inside(test::CornerCentre(AElement)); };
    TForceData data;
    Box.Builder().Build(data);
    const TSFSideStructure& structure = data.SideStructure();
    const std::vector<std::vector<std::int32_t>> expected = RunsBySweeps(structure.SideList());
    // Fewer runs would mean shapes too plain to tell the two methods apart.
    ASSERT_GT(expected.size(), 5u);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(structure.StraightSides().Count()));
    bool needsSeveralSweeps = false;
    for (std::size_t r = 0; r < expected.size(); ++r) {
      const TEQSFSideList* run = structure.StraightSides().Items(static_cast<std::int32_t>(r));
      std::vector<std::int32_t> got;
      // The index of a side is its place in the side list, the same number that RunsBySweeps()
      // records.
      for (const TSFSide* side : run->List()) got.push_back(side->Index());
      EXPECT_EQ(expected[r], got) << "run " << r;
      // An expected run out of ascending order proves that a later sweep had to go back for a
      // side, so the shape does test the order of joining.
      needsSeveralSweeps = needsSeveralSweeps || !std::is_sorted(expected[r].begin(), expected[r].end());
    }
    // A run whose order is not its sides' list order.
    EXPECT_TRUE(needsSeveralSweeps);
  }
}

}  // namespace
}  // namespace qvx
