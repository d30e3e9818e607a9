// The processing after loading: every entry sequence on the two tetrahedra and
// on the triangle strip, with the values worked out by hand, and the steps whose
// rules the sequences do not show on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "model/GenInfo.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "model/SystemOfUnits_DataModel.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructureCable2D.h"
#include "model/datamodel/StructureInterface.h"
#include "model/datamodel/StructurePiles.h"
#include "tests/support/FakeMaterials.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"

namespace data_model_processing_test {

using namespace qvx;
using namespace qvx::test;
using enum TCallType;
using enum TStructureType;

constexpr double Tolerance = 1e-12;

// Not a mesh load (call types 1, 2 and 9).
bool HasResults(TCallType ACallType) {
  return ACallType != cltGeneratedMesh && ACallType != cltMeshPointSelection && ACallType != cltGeneratedMeshUnnamed;
}

// The mesh's counts in the general information, as the loaders read them
// before anything else (the result buffers are sized by them).
void SetMeshCounts(TDataModel& AModel) {
  AModel.GenInfo()->SetNrNodes(AModel.Nodes().Count());
  AModel.GenInfo()->SetNrSoilElements(AModel.SoilElementList().Count());
}

enum class TFixture { Tetrahedra, Strip };

// A fixture model of the call type, as a loader leaves it before the processing.
std::unique_ptr<TDataModel> ReadModel(TFixture AFixture, TCallType ACallType) {
  auto model = CreateDataModel();
  model->SetCallType(ACallType);
  if (AFixture == TFixture::Tetrahedra) BuildTwoTetrahedraModel(*model);
  else BuildTriangleStripModel(*model);
  SetMeshCounts(*model);
  return model;
}

// Total displacements of the linear field u = s (0.01 x + 0.002 y, -0.003 y, 0.004 x)
// at every node, with the total strains to compute: exx = 0.01 s,
// eyy = -0.003 s, gxy = 0.002 s, gzx = 0.004 s, the rest 0.
void LoadLinearDisplacements(TDataModel& AModel, double AScale) {
  AModel.SetLoadedResultGroups(ResultGroupSetOf({1, 3}));
  TBufNodeVectorData& u = AModel.ResultData()->GetVectorContourBuffer(TContourType::ctUtot);
  for (const TNode node : AModel.Nodes()) {
    const TQvxPointRec p = node.Coord();
    u.SetVector(node.ID(), AScale * (0.01 * p.X + 0.002 * p.Y), AScale * -0.003 * p.Y, AScale * 0.004 * p.X);
  }
}

// Another step as a loader reads it after the reset: the structures' force
// records (they are cleared by the reset) and the displacements.
void ReloadStep(TDataModel& AModel, double AScale) {
  AModel.StructureList().CreateForces();
  LoadLinearDisplacements(AModel, AScale);
}

// The strains at the stress points of the active elements (and, but for
// curves, at their nodes) are those of the field.
void ExpectConstantStrains(TDataModel& AModel, double AScale) {
  TResultData& data = *AModel.ResultData();
  const bool atNodes = AModel.CallType() != cltCurveResults;
  for (TSoilElem* e : AModel.SoilElementList()) {
    if (!e->IsActive()) continue;
    for (std::int32_t k = 0; k < AModel.GenInfo()->NrStressPointsPerElement(); ++k) {
      const TStrainRec s = data.GetSoilStressPointStrainTensor(TContourType::ctEps, e->GetStressPoint(k), nullptr);
      ASSERT_NEAR(s.Exx, 0.01 * AScale, Tolerance);
      ASSERT_NEAR(s.Eyy, -0.003 * AScale, Tolerance);
      ASSERT_NEAR(s.Gxy, 0.002 * AScale, Tolerance);
    }
    if (!atNodes) continue;
    for (const TNode node : e->Nodes()) {
      const TStrainRec s = data.GetSoilNodeContourTypeStrainTensor(TContourType::ctEps, e, node, true, nullptr);
      ASSERT_NEAR(s.Exx, 0.01 * AScale, Tolerance);
      ASSERT_NEAR(s.Gxy, 0.002 * AScale, Tolerance);
    }
  }
}

// What every sequence leaves: each structure in its type's list, its GlobalID
// its list position; the structure stress points numbered on after the soil's.
void ExpectStructuresNumbered(TDataModel& AModel) {
  std::int32_t position = 0;
  std::int32_t stressPoint = AModel.StressPoints().Count() + 1;
  for (TStructure* s : AModel.StructureList()) {
    EXPECT_EQ(s->GlobalID(), position++) << EnumName(s->StructureType());
    const TStructureList& list = AModel.GetStructureTypeList(s->StructureType());
    EXPECT_NE(std::find(list.begin(), list.end(), s), list.end());
    for (const TStructureStressPoint* point : s->StressPoints()) EXPECT_EQ(point->GlobalID(), stressPoint++);
  }
}

// A structure appended to the model's (owning) structure list.
template <class T, class... Args>
T& AddStructure(TDataModel& AModel, Args... AArgs) {
  auto structure = std::make_unique<T>(AArgs...);
  T& added = *structure;
  AModel.StructureList().Add(structure.release());
  return added;
}

TStructure* Interface(TDataModel& AModel, std::int32_t AIndex) {
  return AModel.GetStructureTypeList(fsInterface)[AIndex];
}

// --- the two tetrahedra -------------------------------------------------------------------

class ThreeDSequence : public ::testing::TestWithParam<TCallType> {};

// The mesh comes from the project database (its structures and stress points
// are made already). The first interface faces the first tetrahedron (cluster
// 1), whose material becomes soil material 3; so does the second, which the
// side linker links to the same soil (the mesh stays conforming on that face).
TEST_P(ThreeDSequence, RunsOnTheTetrahedraAndGivesTheValuesWorkedOutByHand) {
  const TCallType callType = GetParam();
  auto model = ReadModel(TFixture::Tetrahedra, callType);
  dynamic_cast<TOwningMaterialXList*>(model->MaterialXList())->Add(std::make_unique<TFakeMaterialX>("Silt", 0x405060));
  model->Clusters()[0]->SetSoilMatNo(3);
  const std::int32_t structures = model->StructureList().Count();
  model->ProcessAfterMeshLoaded(true);
  EXPECT_EQ(model->StructureList().Count(), structures);
  EXPECT_EQ(model->StressPoints().Count(), 8);
  ExpectStructuresNumbered(*model);
  EXPECT_EQ(model->LoadedResultGroups(), model->InitialResultGroups());
  // The bounding box of the nodes: the unit cube (curves keep the diagonals as they were).
  const bool curves = callType == cltCurveResults;
  EXPECT_NEAR(model->XZDiagonal(), curves ? 0.0 : std::sqrt(2.0), Tolerance);
  EXPECT_NEAR(model->MeshDiag(), curves ? 0.0 : std::sqrt(3.0), Tolerance);

  Interface(*model, 0)->SetMaterialID(1000005);
  Interface(*model, 1)->SetMaterialID(-1000005);
  if (HasResults(callType)) LoadLinearDisplacements(*model, 1.0);
  model->ProcessAfterResultsLoaded();

  ExpectStructuresNumbered(*model);
  EXPECT_FALSE(model->SmallLargeStructureGroupList().Count() == 0 && callType != cltCurveResults);
  const bool fixesInterfaces = callType != cltGeneratedMesh && callType != cltMeshPointSelection &&
                               callType != cltCurveResults && callType != cltGeneratedMeshUnnamed;
  EXPECT_EQ(Interface(*model, 0)->MaterialID(), fixesInterfaces ? 3 : 1000005);
  EXPECT_EQ(Interface(*model, 1)->MaterialID(), fixesInterfaces ? -3 : -1000005);
  if (HasResults(callType)) ExpectConstantStrains(*model, 1.0);
  if (callType == cltGeneratedMesh || callType == cltMeshPointSelection) {
    for (const TSoilElem* e : model->SoilElementList()) EXPECT_TRUE(e->IsActive());
    for (const TStructure* s : model->StructureList()) EXPECT_TRUE(s->Enabled());
  }
  if (callType == cltGeneratedMesh || fixesInterfaces) {
    EXPECT_TRUE(model->HasLoads());
    // The force magnitudes start at 0, and are never below: their minimum stays 0.
    EXPECT_EQ(model->MagnitudeExtents().GetMinimum(TMagnitudeType::mtPointLoad), 0.0);
  }
  EXPECT_TRUE(model->SoilModelTypes().Contains(TSoilModelType::smNone));

  // Another step: twice the field.
  if (callType == cltCalculationResults || callType == cltCurveResults || callType == cltPreview ||
      callType == cltWaterPreview || callType == cltPreviewIntermediateResults) {
    model->ResetReInitializedData();
    ReloadStep(*model, 2.0);
    model->ProcessAfterReLoaded();
    ExpectStructuresNumbered(*model);
    ExpectConstantStrains(*model, 2.0);
  } else {
    model->ResetReInitializedData();
    EXPECT_EQ(MessageOf([&] { model->ProcessAfterReLoaded(); }),
              "Unexpected CallType: " + std::to_string(static_cast<int>(callType)));
  }
}

INSTANTIATE_TEST_SUITE_P(CallTypes, ThreeDSequence,
                         ::testing::Values(cltGeneratedMesh, cltMeshPointSelection, cltWaterPreview, cltPreview,
                                           cltCalculationResults, cltCurveResults, cltGeneratedMeshUnnamed,
                                           cltPreviewIntermediateResults),
                         [](const auto& AInfo) { return std::string(EnumName(AInfo.param)); });

// --- the triangle strip -------------------------------------------------------------------

class TwoDSequence : public ::testing::TestWithParam<TCallType> {};

TEST_P(TwoDSequence, RunsOnTheStripAndGivesTheValuesWorkedOutByHand) {
  const TCallType callType = GetParam();
  auto model = ReadModel(TFixture::Strip, callType);
  model->ProcessAfterMeshLoaded(false);
  EXPECT_EQ(model->StressPoints().Count(), 12);
  ExpectStructuresNumbered(*model);
  // The strip of four triangles covers [0, 2] × [0, 1] (curves keep the diagonals as they were).
  const bool curves = callType == cltCurveResults;
  EXPECT_NEAR(model->XZDiagonal(), curves ? 0.0 : 2.0, Tolerance);
  EXPECT_NEAR(model->MeshDiag(), curves ? 0.0 : std::sqrt(5.0), Tolerance);

  if (HasResults(callType)) LoadLinearDisplacements(*model, 1.0);
  model->ProcessAfterResultsLoaded();
  ExpectStructuresNumbered(*model);
  if (HasResults(callType)) ExpectConstantStrains(*model, 1.0);
  // The longest line: a plate or an interface of length 1 (the diagonal discontinuity does not count).
  EXPECT_NEAR(model->ResultData()->MaxLineLength(), 1.0, Tolerance);
  // The doubled nodes of the interfaces beside the plate at x = 1 are drawn
  // apart: their soil nodes answer the connectivity displacement as ctCUtot.
  TResultData& data = *model->ResultData();
  const TStructure* interface = Interface(*model, 0);
  const TNode node = interface->Nodes()[0];
  TSoilElem* soil = model->GetNodeSoil(node);
  ASSERT_NE(soil, nullptr);
  bool missing = true;
  const TQvxPointRec cu =
      data.GetSoilNodeContourTypeVector(TContourType::ctCUtot, soil, node, nullptr, 0, 0, true, &missing);
  EXPECT_FALSE(missing);
  EXPECT_GT(cu.Length(), 0.0);
  EXPECT_EQ(cu, data.ConnectivityDisplacementData().GetConnectivityDisplacement(node));

  if (callType == cltCalculationResults || callType == cltCurveResults) {
    model->ResetReInitializedData();
    ReloadStep(*model, 2.0);
    model->ProcessAfterReLoaded();
    ExpectStructuresNumbered(*model);
    ExpectConstantStrains(*model, 2.0);
  }
}

INSTANTIATE_TEST_SUITE_P(CallTypes, TwoDSequence,
                         ::testing::Values(cltGeneratedMesh, cltMeshPointSelection, cltWaterPreview, cltPreview,
                                           cltCalculationResults, cltCurveResults, cltPreviewIntermediateResults),
                         [](const auto& AInfo) { return std::string(EnumName(AInfo.param)); });

// Call type 9 is a mesh for the 3D sequences only: a plane model refuses it,
// before any step has run.
TEST(DataModelProcessing, APlaneModelRefusesResultsForCallTypeNine) {
  auto model = ReadModel(TFixture::Strip, cltGeneratedMeshUnnamed);
  model->ProcessAfterMeshLoaded(false);
  EXPECT_EQ(MessageOf([&] { model->ProcessAfterResultsLoaded(); }), "ProcessAfterResultsLoaded unexpected CallType");
  EXPECT_EQ(model->GetStructureTypeList(fsPlate2D).Count(), 2) << "the mesh sequence filled the lists";
}

TEST(DataModelProcessing, CallTypesWithoutASequenceAreRefused) {
  for (const TCallType callType : {cltUndefined, cltSurface, cltGeneratedMeshZIR2D, cltProjectFile}) {
    auto model = ReadModel(TFixture::Tetrahedra, callType);
    EXPECT_EQ(MessageOf([&] { model->ProcessAfterResultsLoaded(); }), "ProcessAfterResultsLoaded unexpected CallType")
        << EnumName(callType);
    EXPECT_EQ(model->StructureList()[0]->GlobalID(), 0);
    EXPECT_EQ(model->StructureList()[1]->GlobalID(), 0) << "nothing ran";
  }
}

// Further result groups: none for the mesh types, interpolated, extrapolated
// and smoothed for the others (also for call type 10), refused otherwise.
TEST(DataModelProcessing, FurtherResultGroupsAreProcessedByCallType) {
  for (const TCallType callType : {cltGeneratedMesh, cltCalculationResults, cltProjectFile, cltSurface}) {
    auto model = ReadModel(TFixture::Tetrahedra, callType);
    LoadLinearDisplacements(*model, 1.0);
    if (callType == cltSurface) {
      EXPECT_EQ(MessageOf([&] {
                  model->ProcessAfterLoadResultGroups(ResultGroupSetOf({1, 3}));
                }),
                "Unexpected CallType: 7");
      continue;
    }
    model->ProcessAfterLoadResultGroups(ResultGroupSetOf({1, 3}));
    const TStrainRec s = model->ResultData()->GetSoilStressPointStrainTensor(
        TContourType::ctEps, model->SoilElementList()[0]->GetStressPoint(0), nullptr);
    if (callType == cltGeneratedMesh) {
      EXPECT_TRUE(std::isnan(s.Exx)) << "nothing was interpolated";
    } else {
      EXPECT_NEAR(s.Exx, 0.01, Tolerance) << EnumName(callType);
    }
  }
}

// Curves build no structure groups; the second smoothing pass builds groups of
// its own and frees them, and must not leave the structures pointing to them.
TEST(DataModelProcessing, SmoothingForCurvesLeavesNoStructurePointingToAFreedGroup) {
  auto model = ReadModel(TFixture::Tetrahedra, cltCurveResults);
  model->ProcessAfterMeshLoaded(true);
  LoadLinearDisplacements(*model, 1.0);
  model->ProcessAfterResultsLoaded();
  model->ProcessAfterLoadResultGroups(ResultGroupSetOf({1, 3}));
  EXPECT_EQ(model->SmallLargeStructureGroupList().Count(), 0);
  for (const TStructure* s : model->StructureList()) {
    EXPECT_EQ(s->SmallGroup(), nullptr) << EnumName(s->StructureType());
    EXPECT_EQ(s->LargeGroup(), nullptr);
    EXPECT_EQ(s->CurvedGroup(), nullptr);
  }

  // Results: every structure points to a group of the model's own lists.
  auto results = ReadModel(TFixture::Tetrahedra, cltCalculationResults);
  results->ProcessAfterMeshLoaded(true);
  results->SmoothStructureStresses();
  auto owns = [](TStructureGroupList& AList, const TStructureGroup* AGroup) {
    return std::find(AList.begin(), AList.end(), AGroup) != AList.end();
  };
  for (const TStructure* s : results->StructureList())
    if (s->CurvedGroup()) {
      EXPECT_TRUE(owns(results->CurvedStructureGroupList(), s->CurvedGroup()));
    }
}

// --- single steps -------------------------------------------------------------------------

// The mesh read from its file: the 3D pass of the structure builder runs, the
// stress points are made and the structure stress points numbered after them.
TEST(DataModelProcessing, AMeshNotFromTheDatabaseGetsItsStructuresAndStressPointsBuilt) {
  auto model = CreateDataModel();
  model->SetCallType(cltCalculationResults);
  BuildBoxModel(*model, {2, 1, 1}, 1);
  const std::vector<std::int32_t> plate = {-1, 1, 2, 3, 7, 11, 6};
  model->StructureBuilder().SetPlates(plate);
  model->ProcessAfterMeshLoaded(false);
  ASSERT_EQ(model->StructureList().Count(), 1);
  EXPECT_TRUE(model->GetStructureExists(fsPlate));
  EXPECT_EQ(model->StressPoints().Count(), 48) << "12 tetrahedra of 4 stress points";
  const TStructure* made = model->StructureList()[0];
  ASSERT_GT(made->NrStressPoints(), 0);
  EXPECT_EQ(made->GetStressPoints(0)->GlobalID(), 49);
  // The box of 2 × 1 × 1: dx = 2, dy = dz = 1.
  EXPECT_NEAR(model->XZDiagonal(), std::sqrt(5.0), Tolerance);
  EXPECT_NEAR(model->MeshDiag(), std::sqrt(6.0), Tolerance);
}

TEST(DataModelProcessing, AModelWithoutLoadsKeepsTheStartingExtents) {
  auto model = CreateDataModel();
  model->SetCallType(cltGeneratedMesh);
  BuildBoxModel(*model, {1, 1, 1}, 1);
  model->ProcessAfterMeshLoaded(true);
  model->ProcessAfterResultsLoaded();
  EXPECT_FALSE(model->HasLoads());
  for (const TMagnitudeType type : {TMagnitudeType::mtPointLoad, TMagnitudeType::mtWaterLoad,
                                    TMagnitudeType::mtPrescDispl, TMagnitudeType::mtBendingMomentZ}) {
    EXPECT_EQ(model->MagnitudeExtents().GetMaximum(type), -1e100) << EnumName(type);
    EXPECT_EQ(model->MagnitudeExtents().GetMinimum(type), type == TMagnitudeType::mtBendingMomentZ ? 1e100 : 0.0);
  }
}

// The phase being shown tells the calculation information its calculation
// type and load input; a phase that is not in the list changes nothing.
TEST(DataModelProcessing, TheCalculationInformationTakesTheTypeOfThePhaseShown) {
  TPhaseDataList phases;
  auto phase = std::make_unique<TPhaseData>();
  phase->Parameters().PhaseNr = 2;
  phase->Parameters().CalcType = 303;
  phase->Parameters().LoadInput = 4;
  phases.Add(phase.release());
  TDataModel model(&phases, GetDefaultStorageSystemOfUnits(), nullptr);
  model.SetPhaseNr(2);
  model.UpdateCalcInfo();
  EXPECT_EQ(model.CalcInfo()->CalculationTypeFromPhase(), 303);
  EXPECT_EQ(model.CalcInfo()->LoadType(), 4);
  model.SetPhaseNr(5);
  model.CalcInfo()->SetLoadType(1);
  model.UpdateCalcInfo();
  EXPECT_EQ(model.CalcInfo()->LoadType(), 1);
}

// The deformed bounds hold the updated coordinates of an updated mesh, else the mesh's own bounds.
TEST(DataModelProcessing, TheDeformedBoundsFollowTheUpdatedMesh) {
  for (const bool updated : {false, true}) {
    auto model = CreateDataModel();
    model->SetCallType(cltMeshPointSelection);
    BuildBoxModel(*model, {1, 1, 1}, 1);
    model->ProcessAfterMeshLoaded(true);
    model->CalcInfo()->SetUpdatedMesh(updated);
    for (const TNode node : model->Nodes()) node.SetUpdatedCoord(2.0 * node.Coord() + TQvxPointRec{0, 0, -1});
    model->ProcessAfterResultsLoaded();
    const TBox& bounds = model->DeformedGeometryBounds();
    EXPECT_EQ(bounds.MaxX(), updated ? 2.0 : 1.0);
    EXPECT_EQ(bounds.MinZ(), updated ? -1.0 : 0.0);
  }
}

// The bounds of many nodes, bounded in ranges on many threads, are the box
// that grows node by node: the extremes wherever they lie, points with a
// coordinate not finite left out, the updated coordinates for the deformed box.
TEST(DataModelConcurrency, TheBoundsOfManyNodesAreTheBoxGrownNodeByNode) {
  auto model = CreateDataModel();
  model->SetCallType(cltMeshPointSelection);
  BuildBoxModel(*model, {1, 1, 1}, 1);
  TNodeList& nodes = model->Nodes();
  const double inf = std::numeric_limits<double>::infinity();
  for (int i = 0; i < 200000; ++i) {
    const double t = i * 1e-5;
    nodes.Add(std::sin(7 * t), std::cos(5 * t) - 3, t);
  }
  nodes.Items(70000).SetCoord({-40, 0, 0});
  nodes.Items(199999).SetCoord({0, 55, 0});
  nodes.Items(3).SetCoord({0, 0, -9});
  nodes.Items(150000).SetCoord({std::nan(""), 500, 500});
  nodes.Items(150001).SetCoord({0, -inf, 0});
  nodes.Items(150002).SetCoord({1e200, 0, 0});  // its square length overflows
  for (int i = 0; i < nodes.Count(); i += 3)
    nodes.Items(i).SetUpdatedCoord(nodes.Items(i).Coord() + TQvxPointRec{0, 0, 1});
  for (const bool updated : {false, true}) {
    SCOPED_TRACE(updated ? "updated" : "as read");
    TBox expected;
    expected.Clear();
    for (const TNode node : nodes) expected.ExpandToContain(updated ? node.UpdatedCoord() : node.Coord());
    model->ProcessAfterMeshLoaded(true);
    model->CalcInfo()->SetUpdatedMesh(updated);
    model->ProcessAfterResultsLoaded();
    const TBox& found = updated ? model->DeformedGeometryBounds() : model->GeometryBounds();
    EXPECT_EQ(found.MinX(), expected.MinX());
    EXPECT_EQ(found.MinY(), expected.MinY());
    EXPECT_EQ(found.MinZ(), expected.MinZ());
    EXPECT_EQ(found.MaxX(), expected.MaxX());
    EXPECT_EQ(found.MaxY(), expected.MaxY());
    EXPECT_EQ(found.MaxZ(), expected.MaxZ());
    EXPECT_EQ(expected.MinX(), -40);
    EXPECT_EQ(expected.MaxY(), 55);
  }
}

// Curves keep the diagonals of the mesh as they were.
TEST(DataModelProcessing, CurvesDoNotRecomputeTheDiagonals) {
  auto model = CreateDataModel();
  model->SetCallType(cltCurveResults);
  BuildBoxModel(*model, {2, 1, 1}, 1);
  model->InitializeXZDiagonal();
  EXPECT_EQ(model->XZDiagonal(), 0.0);
  EXPECT_EQ(model->MeshDiag(), 0.0);
}

// With n embedded-pile materials, grout-body IDs of n and above move down by n
// (so n itself becomes 0); those below stay.
TEST(DataModelProcessing, GroutBodyMaterialsMoveDownByTheEmbeddedPileMaterials) {
  static const ClassInfo embeddedBeamX{"TQvxEmbeddedBeamMaterialX", &FakeMaterialClasses().MaterialXBase};
  auto model = CreateDataModel();
  auto& materials = dynamic_cast<TOwningMaterialXList&>(*model->MaterialXList());
  materials.Add(std::make_unique<TFakeMaterialX>("Sand", SandColor));
  for (const char* name : {"Pile A", "Pile B"})
    materials.Add(std::make_unique<TFakeMaterialX>(name, 0, &embeddedBeamX));
  struct TCase {
    std::int32_t Before;
    std::int32_t After;
  };
  const TCase cases[] = {{3, 1}, {2, 0}, {1, 1}, {0, 0}};
  for (const TCase& c : cases) {
    auto& body = AddStructure<TStructureAnchorGroutBody>(*model, 1);
    body.SetMaterialID(c.Before);
  }
  auto& pile = AddStructure<TStructureEmbeddedPile>(*model, 1);
  pile.SetMaterialID(3);
  model->FixGroutMaterials();
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(model->StructureList()[static_cast<std::int32_t>(i)]->MaterialID(), cases[i].After) << cases[i].Before;
  EXPECT_EQ(pile.MaterialID(), 3) << "only grout bodies move";
}

TEST(DataModelProcessing, PlaceholderInterfaceMaterialsTakeTheirSoilsMaterial) {
  auto model = CreateDataModel();
  BuildTwoTetrahedraModel(*model);
  SetMeshCounts(*model);
  dynamic_cast<TOwningMaterialXList*>(model->MaterialXList())->Add(std::make_unique<TFakeMaterialX>("Silt", 0x405060));
  model->Clusters()[0]->SetSoilMatNo(3);
  model->FillStructureTypeList();
  TStructureInterface& interface = dynamic_cast<TStructureInterface&>(*Interface(*model, 0));
  interface.SetSoilElem(model->SoilElementList()[0]);
  struct TCase {
    std::int32_t Before;
    bool WithSoil;
    std::int32_t After;
  };
  for (const TCase& c : {TCase{1000005, true, 3}, TCase{-1000005, true, -3}, TCase{999999, true, 999999},
                         TCase{-999999, true, -999999}, TCase{1000005, false, 1000005}}) {
    interface.SetSoilElem(c.WithSoil ? model->SoilElementList()[0] : nullptr);
    interface.SetMaterialID(c.Before);
    model->FixInterfaceMat();
    EXPECT_EQ(interface.MaterialID(), c.After) << c.Before << (c.WithSoil ? "" : " without soil");
  }
}

// The soil-model flags and types from the clusters' materials (framework
// "SoilModel": 5 Soft Soil is Cam-Clay, 100 user-defined and softening).
TEST(DataModelProcessing, SoilModelFlagsAndTypesComeFromTheClustersMaterials) {
  auto model = ReadModel(TFixture::Tetrahedra, cltCalculationResults);
  auto& materials = dynamic_cast<TOwningMaterialXList&>(*model->MaterialXList());
  auto softSoil = std::make_unique<TFakeMaterialX>("Soft", 1);
  softSoil->Set("SoilModel", 5);
  auto userDefined = std::make_unique<TFakeMaterialX>("User", 2);
  userDefined->Set("SoilModel", 100);
  materials.Add(std::move(softSoil));
  materials.Add(std::move(userDefined));
  model->Clusters()[0]->SetSoilMatNo(3);
  model->CheckUsedSoilModel();
  EXPECT_TRUE(model->CamClay());
  EXPECT_FALSE(model->Softening());
  EXPECT_FALSE(model->UserDefined());
  model->Clusters()[1]->SetSoilMatNo(4);
  model->ProcessAfterMeshLoaded(true);
  model->CheckUsedSoilModel();
  EXPECT_TRUE(model->CamClay() && model->Softening() && model->UserDefined());
  EXPECT_TRUE(model->SoilModelTypes().Contains(TSoilModelType::smSoftSoil));
  EXPECT_TRUE(model->SoilModelTypes().Contains(TSoilModelType::smUserDefined));
  EXPECT_FALSE(model->SoilModelTypes().Contains(TSoilModelType::smNone));
}

TEST(DataModelProcessing, CurvesShowOnlyTheirSoilAndTheirNodesInOrder) {
  auto model = ReadModel(TFixture::Tetrahedra, cltCurveResults);
  EXPECT_EQ(model->FilteredNodes(), nullptr);
  TSoilElem* second = model->SoilElementList()[1];
  const TNode structureNode = model->StructureList()[0]->Nodes()[0];
  model->SoilUsedForCurves() = {second->GlobalID(), TSoilElemGlobalID::CreateFromOneBasedIndex(99)};
  model->StructureNodesForCurves() = {structureNode};
  model->EnableSoilUsedforCurves();
  EXPECT_TRUE(model->SoilElementList()[0]->IsFiltered());
  EXPECT_FALSE(second->IsFiltered());
  EXPECT_TRUE(model->Clusters()[0]->IsFiltered());
  EXPECT_FALSE(model->Clusters()[1]->IsFiltered());
  ASSERT_NE(model->FilteredNodes(), nullptr);
  std::vector<std::int32_t> ids;
  for (const TNode node : *model->FilteredNodes()) ids.push_back(node.ID());
  std::vector<std::int32_t> expected;
  for (const TNode node : second->Nodes()) expected.push_back(node.ID());
  expected.push_back(structureNode.ID());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ids, expected);
}

// Cables and embedded pile rows take the soil elements the soil-structure link holds for them.
TEST(DataModelProcessing, CablesTakeTheSoilTheLinkHoldsForThem) {
  auto model = CreateDataModel();
  BuildTriangleStripModel(*model);
  SetMeshCounts(*model);
  auto& cable = AddStructure<TStructureCable2D>(*model, 1, 3);
  TSoilElem* first = model->SoilElementList()[0];
  TSoilElem* second = model->SoilElementList()[1];
  model->SoilStructureLink().AddLink(first, TModelComponentType::esSoil_TSide_1, &cable);
  model->SoilStructureLink().AddLink(second, TModelComponentType::esSoil_TSide_2, &cable);
  model->FillStructureTypeList();
  model->BuildCableSoilLink();
  EXPECT_EQ(cable.Soil1(), first);
  EXPECT_EQ(cable.Soil2(), second);
}

}  // namespace data_model_processing_test
