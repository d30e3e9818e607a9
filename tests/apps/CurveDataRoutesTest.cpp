// The curve data of the sample projects opened through the viewer's project
// manager with every real loader, on the database route and on the route of
// the kernel's files: the curve points stored before the calculation, one
// record per step linked to the step it continues from, multipliers read on
// demand, and a node's displacement over every step equal to the sample's
// field on both routes; the updated-mesh answer and the per-step curve files.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "features/curves/Curve.h"
#include "features/curves/CurvePointRecords.h"
#include "features/curves/CurvePointTable.h"
#include "features/curves/CurveTables.h"
#include "features/curves/CurvePoints.h"
#include "features/curves/Graph.h"
#include "features/curves/ProjectDataForCurves.h"
#include "features/tables/base/TableColumn.h"
#include "features/tables/base/TableManager.h"
#include "loaders/BlockFile.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/CaseInsensitiveFiles.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "project/manager/SelectionManager.h"
#include "project/manager/VistarProjectManager.h"
#include "projectdb/FMOStep.h"
#include "projectdb/ProjectDBFacade.h"
#include "projectdb/ProjectDBFacade_Abstract.h"
#include "results/NDMCurvePoints.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "tests/support/CurveDataFixtures.h"
#include "tests/support/CurveStepFiles.h"
#include "tests/support/MessageOf.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace curve_data_routes_test {

using namespace qvx::test;

constexpr std::int32_t BoxNode = TSampleCurveData::BoxNode;
constexpr std::int32_t StripNode = TSampleCurveData::StripNode;

// A curve of the point's contour type over the step number.
TCurve& AddPointCurve(TGraph& AGraph, const TNodeStressPoint& APoint, TContourType AType) {
  TCurve& curve = AGraph.AddCurve();
  curve.PointX().SetContourType(TContourType::ctNone);
  curve.PointX().SetProjectDataType(ProjectDataStep);
  curve.PointY().SetNSP(&APoint);
  curve.PointY().SetContourType(AType);
  return curve;
}

double Length(const sample::canonical::TPoint& AVector) {
  return std::sqrt(AVector.X * AVector.X + AVector.Y * AVector.Y + AVector.Z * AVector.Z);
}

TEST(ProjectDataForCurvesEndToEnd, TheNodeFollowsTheSampleFieldOnBothRoutes) {
  ScopedTempFolder folder;
  for (const TSampleKind kind : {TSampleKind::skBox, TSampleKind::skStrip}) {
    SCOPED_TRACE(kind == TSampleKind::skBox ? "box" : "strip");
    std::vector<std::vector<double>> components[2];
    for (const bool database : {true, false}) {
      SCOPED_TRACE(database ? "database" : "files");
      TSampleCurveData sample(kind, database, folder.Path(database ? "db" : "files"));
      ASSERT_TRUE(sample.Loaded);
      TProjectDataForCurvesPreCalc& data = sample.PreCalc();
      ASSERT_EQ(data.CurvePointCount(), 1);
      const TNodeStressPoint& point = data.CurvePoint(0);
      ASSERT_TRUE(point.IsNode());
      EXPECT_EQ(point.ID(), kind == TSampleKind::skBox ? BoxNode : StripNode);
      ASSERT_EQ(data.GetNumSteps(), 6);
      const TQvxPointRec x = point.Coord();

      TGraph graph(&sample.Model(), sample.Manager->ProjectType());
      const TContourType types[] = {TContourType::ctUx, TContourType::ctUy, TContourType::ctUz};
      std::vector<std::vector<double>>& values = components[database ? 0 : 1];
      for (int c = 0; c < sample.Dimension(); ++c) {
        TCurve& curve = AddPointCurve(graph, point, types[c]);
        data.Generate(graph, curve);
        ASSERT_EQ(curve.Points.size(), 6u);
        values.emplace_back();
        for (std::int32_t step = 0; step < 6; ++step) {
          const TPointRec& p = curve.Points[static_cast<std::size_t>(step)];
          EXPECT_EQ(p.FStepNr, step);
          EXPECT_EQ(p.X(), step);
          values.back().push_back(p.Y());
          const sample::canonical::TPoint u = SampleDisplacement({x.X, x.Y, x.Z}, step, sample.Dimension());
          const double expected = c == 0 ? u.X : c == 1 ? u.Y : u.Z;
          EXPECT_NEAR(p.Y(), expected, 1e-12 * std::fabs(expected)) << "component " << c << ", step " << step;
        }
        // The first step of a phase that follows the initial phase continues
        // from record 0, which links nothing; the others from the step before.
        EXPECT_EQ(curve.Points[1].FPrevPoint, 1);
        EXPECT_EQ(curve.Points[2].FPrevPoint, 1);
        EXPECT_EQ(curve.Points[3].FPrevPoint, 2);
      }
      if (database) {
        // |u| comes from the database's own length of the displacement.
        TCurve& curve = AddPointCurve(graph, point, TContourType::ctUtot);
        data.Generate(graph, curve);
        ASSERT_EQ(curve.Points.size(), 6u);
        for (std::int32_t step = 0; step < 6; ++step) {
          const double expected = Length(SampleDisplacement({x.X, x.Y, x.Z}, step, sample.Dimension()));
          EXPECT_NEAR(curve.Points[static_cast<std::size_t>(step)].Y(), expected, 1e-12 * expected) << step;
        }
      }
      EXPECT_TRUE(sample.Prompts.Service().Requests().empty());
    }
    ASSERT_EQ(components[0].size(), components[1].size());
    for (std::size_t c = 0; c < components[0].size(); ++c)
      for (std::size_t s = 0; s < components[0][c].size(); ++s)
        EXPECT_NEAR(components[0][c][s], components[1][c][s], 1e-12 * std::fabs(components[1][c][s]));
  }
}

// A stress point stored as a curve point chosen before the calculation, beside a node: on the database route its
// record gives the stress point of its element, and its curve over the steps is the sample's stress.
TEST(ProjectDataForCurvesEndToEnd, AStressPointFollowsTheSampleStressOnTheDatabaseRoute) {
  ScopedTempFolder folder;
  for (const TSampleKind kind : {TSampleKind::skBox, TSampleKind::skStrip})
    for (const bool files : {false, true}) {
      SCOPED_TRACE(std::string(kind == TSampleKind::skBox ? "box" : "strip") + (files ? " with its files" : " alone"));
      TSampleProjectSpec spec;
      spec.Files = files;
      spec.CurveStressPoints = {{3, 1}};
      TSampleCurveData sample(
          kind, true, folder.Path(std::string(kind == TSampleKind::skBox ? "box" : "strip") + (files ? "-files" : "")),
          spec);
      ASSERT_TRUE(sample.Loaded);
      TProjectDataForCurvesPreCalc& data = sample.PreCalc();
      ASSERT_EQ(data.CurvePointCount(), 2);
      const TNodeStressPoint* stress = nullptr;
      for (std::int32_t i = 0; i < data.CurvePointCount(); ++i)
        if (data.CurvePoint(i).IsStressPoint()) stress = &data.CurvePoint(i);
      ASSERT_NE(stress, nullptr);
      // The stress point of the third element, second of its own.
      ASSERT_NE(stress->StressPoint(), nullptr);
      const TSoilElem* element = stress->StressPoint()->SoilElement();
      ASSERT_NE(element, nullptr);
      EXPECT_EQ(element, sample.Model().SoilElementList().Items(2));
      EXPECT_EQ(element->StressPointNumber(1), stress->ID());
      ASSERT_EQ(data.GetNumSteps(), 6);
      TGraph graph(&sample.Model(), sample.Manager->ProjectType());
      const TContourType types[] = {TContourType::ctSigxxE, TContourType::ctSigyyE};
      for (int c = 0; c < 2; ++c) {
        TCurve& curve = AddPointCurve(graph, *stress, types[c]);
        data.Generate(graph, curve);
        ASSERT_EQ(curve.Points.size(), 6u) << c;
        for (std::int32_t step = 0; step < 6; ++step) {
          const double expected = SampleEffectiveStress(step)[static_cast<std::size_t>(c)];
          EXPECT_NEAR(curve.Points[static_cast<std::size_t>(step)].Y(), expected, 1e-9 * std::fabs(expected))
              << "component " << c << ", step " << step;
        }
      }
      EXPECT_TRUE(sample.Prompts.Service().Requests().empty());
    }
}

// A stress point of a structure (the box's plate wall) chosen for curves on the database route as the user chooses
// it (the point and then the plate's node at the same place in the same element, with the curve points' tool after
// the calculation): the project writes a record of a stress point that gives that stress point back, told from the
// node's record, which gives the node alone.
TEST(ProjectDataForCurvesEndToEnd, AStructuresStressPointIsToldFromItsNodeOnTheDatabaseRoute) {
  ScopedTempFolder folder;
  TSampleProjectSpec spec;
  spec.Structures = true;
  TSampleCurveData sample(TSampleKind::skBox, true, folder.Path("box"), spec);
  ASSERT_TRUE(sample.Loaded);
  TDataModel& model = sample.Model();
  // A plate element past the first, its second stress point and its second node: the element's index and the
  // place within it differ.
  const TStructure* plate = nullptr;
  for (std::int32_t i = 0; i < model.StructureList().Count() && !plate; ++i)
    if (const TStructure* structure = model.StructureList().Items(i);
        structure && structure->StructureType() == TStructureType::fsPlate && structure->LocalNumber() > 2 &&
        structure->NrStressPoints() > 1 && structure->Nodes().Count() > 1)
      plate = structure;
  ASSERT_NE(plate, nullptr) << "no plate with stress points";
  TStressPoint* stressPoint = plate->GetStressPoints(1);
  ASSERT_NE(stressPoint, nullptr);
  // The viewer reads its database only: the records are written as a project that may write its database writes
  // them on each change of the selection, through a connection of its own.
  TProjectDBFacade writable;
  ASSERT_EQ(writable.Connect(sample.Manager->DatabaseFilePath(), false), TDBFacade::dbsConnected);
  TProjectDBFacade_Abstract* facade = &writable;
  QvxPtr<TCurvePoints> points = TCurvePoints::Create(sample.Manager->ObjectManager(), &model);
  points->SetNDMEnabled(true);
  // The curve points' tool of a structures view.
  TSelectionManager& selection = *sample.Manager->SelectionManager();
  selection.SetNodeSelectionMode(TNodeSelectionMode::nsmPostCalcStructures);
  const auto chosen = [&] {
    for (const TCurvePointType type :
         {TCurvePointType::cptNode, TCurvePointType::cptStressPoint, TCurvePointType::cptMaterialPoint})
      points->SyncWithSelectionNDM(selection, type, facade, &model);
  };
  const TModelComponentSet plates{StructureTypeToModelComponent(plate->StructureType())};
  // The records of the points chosen after the calculation.
  const auto stored = [&] {
    TNDMCurvePointList records;
    TNDMCurvePointReader(*facade, TCurvePointCalcOrigin::cpcoPostCalc)
        .ReadCurvePoints(true, records, TReadCurvePointsStrategy::rcpsOnlyLegacyCompatibleCurvePoints);
    return records;
  };
  const std::size_t before = stored().size();

  ASSERT_TRUE(
      selection.TogglePoint(TPointVariant(stressPoint), plates, plate->ID(), TSelectionAmount::saSelectOnlyOne));
  chosen();
  TNDMCurvePointList records = stored();
  ASSERT_EQ(records.size(), before + 1);
  const TNDMCurvePoint& pointRecord = *records.back();
  EXPECT_EQ(pointRecord.ApplicationType(), TProjectDB::appPartialIntegrationPoint);
  EXPECT_EQ(pointRecord.LocalNodeID(), 1);
  EXPECT_EQ(FindStressPointOfNDMCurvePoint(model, pointRecord), stressPoint);

  // The element's node at the same place in its entity's element, chosen beside it.
  TNode node;
  TNDMCurvePointCreator creator(*facade, TCurvePointCalcOrigin::cpcoPostCalc);
  for (std::int32_t i = 0; i < plate->Nodes().Count() && !node; ++i)
    if (auto record = creator.CreateWithStructuralNode("Node", plate->Nodes().Items(i).ID(), plate);
        record && record->LocalNodeID() == pointRecord.LocalNodeID())
      node = plate->Nodes().Items(i);
  ASSERT_TRUE(static_cast<bool>(node));
  ASSERT_TRUE(selection.AddNode(node, plates, plate->ID(), TSelectionAmount::saSelectMultiple));
  chosen();
  records = stored();
  ASSERT_EQ(records.size(), before + 2);
  const TNDMCurvePoint* nodeRecord = nullptr;
  const TNDMCurvePoint* stressPointRecord = nullptr;
  for (const std::unique_ptr<TNDMCurvePoint>& record : records)
    if (record->ApplicationType() == TProjectDB::appPartialNodal && record->GlobalNodeID() == node.ID())
      nodeRecord = record.get();
    else if (record->ApplicationType() == TProjectDB::appPartialIntegrationPoint) stressPointRecord = record.get();
  ASSERT_NE(nodeRecord, nullptr);
  ASSERT_NE(stressPointRecord, nullptr);
  EXPECT_EQ(nodeRecord->ComponentID(), stressPointRecord->ComponentID());
  const TNodeStressPoint chosenStressPoint(TPointVariant(stressPoint), plate->StructureType(), plate->ID());
  const TNodeStressPoint chosenNode(TPointVariant(node), plate->StructureType(), plate->ID());
  ASSERT_TRUE(chosenStressPoint.IsStressPoint());
  EXPECT_EQ(FindNDMCurvePointsFor(model, records, chosenStressPoint),
            std::vector<TNDMCurvePoint*>{const_cast<TNDMCurvePoint*>(stressPointRecord)});
  EXPECT_EQ(FindNDMCurvePointsFor(model, records, chosenNode),
            std::vector<TNDMCurvePoint*>{const_cast<TNDMCurvePoint*>(nodeRecord)});
}

TEST(ProjectDataForCurvesEndToEnd, DatabaseMultipliersOfLaterStepsAreReadWhenACurveAsks) {
  ScopedTempFolder folder;
  TSampleProjectSpec spec;
  spec.Files = false;
  spec.StepsInLastPhase = 10;
  TSampleCurveData sample(TSampleKind::skBox, true, folder.Folder(), spec);
  ASSERT_TRUE(sample.Loaded);
  TProjectDataForCurvesPreCalc& data = sample.PreCalc();
  ASSERT_EQ(data.GetNumSteps(), 13);
  const std::vector<TSamplePhase> phases = SamplePhases(sample.Spec);
  std::span<TStepData> steps = data.GetSteps();
  for (std::int32_t i = 0; i < 13; ++i) {
    const TStepData& step = steps[static_cast<std::size_t>(i)];
    const bool first = i == 0 || i == 1 || i == 3;
    EXPECT_EQ(step.GlobalStepNr, i);
    EXPECT_DOUBLE_EQ(step.ProjectData[ProjectDataStep], i);
    EXPECT_EQ(std::isnan(step.ProjectData[16]), !first) << i;
    EXPECT_TRUE(step.ValidData);
    // The sample stores no reaction force, weight multiplier or global error.
    EXPECT_TRUE(std::isnan(step.ProjectData[5]));
    EXPECT_TRUE(std::isnan(step.ProjectData[26]));
  }
  EXPECT_EQ(steps[3].PhaseNumber, 2);
  EXPECT_EQ(steps[3].PrevStepNr, 2);
  EXPECT_EQ(steps[1].PrevStepNr, 0);
  EXPECT_TRUE(data.GetProjectDataPresent(16));
  EXPECT_FALSE(data.GetProjectDataPresent(5));

  TGraph graph(&sample.Model(), sample.Manager->ProjectType());
  TCurve& curve = AddPointCurve(graph, data.CurvePoint(0), TContourType::ctUx);
  curve.PointX().SetProjectDataType(16);
  data.Generate(graph, curve);
  steps = data.GetSteps();
  for (std::int32_t i = 0; i < 13; ++i) {
    const TSamplePhase& phase = phases[static_cast<std::size_t>(i == 0 ? 0 : i < 3 ? 1 : 2)];
    const double stage = static_cast<double>(i - phase.FirstStep + 1) / (phase.LastStep - phase.FirstStep + 1);
    EXPECT_DOUBLE_EQ(steps[static_cast<std::size_t>(i)].ProjectData[16], stage) << i;
  }
  // ΣMstage starts again in phases 1 and 2: a reset point before each of their first steps.
  ASSERT_EQ(curve.Points.size(), 15u);
  EXPECT_DOUBLE_EQ(curve.Points[1].X(), 0.0);
  EXPECT_DOUBLE_EQ(curve.Points[14].X(), 1.0);

  TProjectDBFacade_Abstract& facade = *sample.Manager->DBFacade();
  TFMOStep* step = facade.GetStep(facade.GetProject(), 4);
  ASSERT_NE(step, nullptr);
  EXPECT_DOUBLE_EQ(ReadMultiplier(facade, step, 2), SampleStepFactor(4));
  EXPECT_EQ(MessageOf([&] { ReadMultiplier(facade, step, 4); }), "Unsupported multiplier: 4");
  // The points chosen after the calculation (none here) get their records when the curves manager asks.
  TDataForCurvesPostCalc& post = sample.PostCalc();
  EXPECT_EQ(post.CurvePointCount(), 0);
  EXPECT_EQ(post.GetNumSteps(), 0);
  post.DiscoverAvailableResults();
  ASSERT_EQ(post.GetNumSteps(), 13);
  EXPECT_EQ(post.GetSteps()[12].GlobalStepNr, 12);
  // A curve over the step number alone reads nothing.
  EXPECT_NO_THROW(data.Generate(graph, AddPointCurve(graph, data.CurvePoint(0), TContourType::ctUx)));
}

TEST(ProjectDataForCurvesEndToEnd, UpdatedMeshFromTheLastStepFileOfThePhase) {
  ScopedTempFolder folder;
  TSampleProjectSpec spec;
  spec.Database = false;
  TSampleCurveData sample(TSampleKind::skStrip, false, folder.Folder(), spec);
  ASSERT_TRUE(sample.Loaded);
  TProjectDataForCurvesPreCalc& data = sample.PreCalc();
  TStepData step = StepRecord(2, 4, 3);
  // The strip's step files say "not updated" in CALTYPE.
  EXPECT_FALSE(data.IsUpdatedMesh(step));
  // Phase 1 ends with step 2: its file says updated, and the answer is kept.
  const std::string stepFile = sample.Manager->ProjectDir()->GetXXX(2);
  {
    TBinaryFile file;
    file.SetHeader("STEP");
    file.AddIntegerBlock("CALTYPE")->Add(std::vector<std::int32_t>{0, 1});
    file.SaveAsBinary(stepFile, false);
  }
  step = StepRecord(1, 1, 0);
  EXPECT_TRUE(data.IsUpdatedMesh(step));
  std::filesystem::remove(stepFile);
  EXPECT_TRUE(data.IsUpdatedMesh(step));
  // Without the file of its phase's last step nothing is known (and nothing kept).
  data.ReloadPhases();
  EXPECT_FALSE(data.IsUpdatedMesh(step));
  {
    TBinaryFile file;
    file.SetHeader("UPDATED MESH STEP");
    file.SaveAsBinary(stepFile, false);
  }
  EXPECT_TRUE(data.IsUpdatedMesh(step));
}

TEST(ProjectDataForCurvesEndToEnd, PerStepCurveFilesStopAtTheFirstMissingOne) {
  // The per-step files of the first phase: the opening one (0), then the steps from 1.
  struct TCase {
    std::vector<std::int32_t> Files;
    std::int32_t Valid;
  };
  for (const TCase& c : {TCase{{0}, 0}, TCase{{0, 1}, 1}}) {
    ScopedTempFolder folder;
    TSampleProjectSpec spec;
    spec.Database = false;
    TSampleCurveData sample(TSampleKind::skStrip, false, folder.Folder(), spec);
    ASSERT_TRUE(sample.Loaded);
    TProjectDir& directory = *sample.Manager->ProjectDir();
    const std::int32_t nodes[] = {StripNode};
    for (const std::int32_t j : c.Files) {
      TCurveStepFileContents contents;
      contents.SoilNodes = {StripNode};
      contents.Steps.push_back(CurveStepOf(sample.Model(), nodes, {}, j, 0, false, false));
      WriteCurveStepFile(directory.GetXXXCXX(0, j), contents, TCurveFileArrangement::cfaStep);
    }
    TProjectDataForCurvesPreCalc& data = sample.PreCalc();
    ASSERT_EQ(data.GetNumSteps(), 6);
    std::int32_t valid = 0;
    for (const TStepData& step : data.GetSteps()) valid += step.ValidData;
    EXPECT_EQ(valid, c.Valid);
    if (c.Valid) {
      EXPECT_EQ(data.GetSteps()[0].GlobalStepNr, 1);
    }
  }
}

// The charts of an open project: their files are the project folder's, and
// every chart made by the list belongs to the project.
TEST(ProjectDataForCurvesEndToEnd, ChartsLiveInTheProjectFolder) {
  ScopedTempFolder folder;
  TSampleProjectSpec spec;
  spec.Files = false;
  TSampleCurveData sample(TSampleKind::skBox, true, folder.Folder(), spec);
  ASSERT_TRUE(sample.Loaded);
  TProjectDir& directory = *sample.Manager->ProjectDir();
  TGraphList list(*sample.Manager);
  EXPECT_TRUE(list.Load(directory));
  TGraph& chart = list.AddNewGraph();
  EXPECT_EQ(chart.ProjectManager(), sample.Manager.get());
  EXPECT_EQ(chart.ProjectDir(), &directory);
  EXPECT_EQ(chart.ProjectType(), sample.Manager->ProjectType());
  chart.CurrentChartW = "ChartWindow1";
  chart.Save();
  ASSERT_TRUE(list.Save(directory));
  EXPECT_TRUE(std::filesystem::exists(directory.GXL()));
  EXPECT_TRUE(std::filesystem::exists(directory.GPV()));
  TGraphList read(*sample.Manager);
  EXPECT_TRUE(read.Load(directory));
  ASSERT_EQ(read.Count(), 1);
  EXPECT_EQ(read.Graph(0).GetChartTitle(), chart.GetChartTitle());
  EXPECT_EQ(read.Graph(0).ProjectDir(), &directory);
  // The window's name is the session's, not the file's.
  EXPECT_TRUE(read.Graph(0).CurrentChartW.empty());
}

}  // namespace curve_data_routes_test
}  // namespace qvx

namespace qvx::curve_data_routes_test {

// The curves' routes to a damaged step 5: the database's displacements of the step and the phase's curve file for
// points chosen before the calculation, the step file for points chosen after it (the stored results read again).
#define QVX_DAMAGED_CURVE_ROUTE(X) X(dcrDatabase) X(dcrCurveFile) X(dcrStepFile)
QVX_ENUM(TDamagedCurveRoute, std::uint8_t, QVX_DAMAGED_CURVE_ROUTE)
#undef QVX_DAMAGED_CURVE_ROUTE
using enum TDamagedCurveRoute;

// An infinity where step 5 keeps the followed node's ux, in the file of the route, APath.
void DamageStepFive(TDamagedCurveRoute ARoute, const std::string& APath) {
  const double infinity = std::numeric_limits<double>::infinity();
  switch (ARoute) {
    case dcrDatabase: {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(APath.c_str(), &db), SQLITE_OK);
      sqlite3_stmt* statement = nullptr;
      // The soil's displacements (variable 43) of step 5, one tuple of three doubles per node.
      ASSERT_EQ(sqlite3_prepare_v2(db,
                                   "SELECT r.id FROM result r JOIN step s ON s.id = r.step_id WHERE s.number = 5 AND "
                                   "r.variable_id = 43 AND r.mesh_entity_id = 1",
                                   -1, &statement, nullptr),
                SQLITE_OK);
      ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
      const sqlite3_int64 row = sqlite3_column_int64(statement, 0);
      sqlite3_finalize(statement);
      sqlite3_blob* blob = nullptr;
      ASSERT_EQ(sqlite3_blob_open(db, "main", "result", "data", row, 1, &blob), SQLITE_OK);
      EXPECT_EQ(sqlite3_blob_write(blob, &infinity, sizeof infinity, (BoxNode - 1) * 3 * sizeof(double)), SQLITE_OK);
      sqlite3_blob_close(blob);
      sqlite3_close(db);
      return;
    }
    case dcrCurveFile:
    case dcrStepFile: {
      // The phase's curve file: its opening container, then one per step (step 5 the third); the step file: the
      // soil's displacements, three per node.
      TBinaryFile file(APath, cmInMemory, imFullIndex);
      TFloatBlock* displacements = nullptr;
      if (ARoute == dcrCurveFile) {
        auto* step = dynamic_cast<TContainerBlock*>(file.GetByName("S000003", btContainer));
        ASSERT_NE(step, nullptr);
        displacements = dynamic_cast<TFloatBlock*>(step->Blocks().GetByName("DISPLAC", btFloat));
        ASSERT_NE(displacements, nullptr);
        displacements->SetDoubleValue(0, infinity);
      } else {
        displacements = dynamic_cast<TFloatBlock*>(file.GetByName("UTOT___", btFloat));
        ASSERT_NE(displacements, nullptr);
        displacements->SetDoubleValue((BoxNode - 1) * 3, infinity);
      }
      file.SaveAsBinary(APath + ".new", false);
      std::filesystem::rename(APath + ".new", APath);
      return;
    }
  }
}

// The text the last curve's tables show in their value column (the last) on each row: the chart's table of the
// curves window (its point table) and the table of the chart's report and text export, which show the same.
std::vector<std::string> ValueColumn(TGraph& AGraph) {
  const auto texts = [](TTableManager& ATable) {
    const TColumnList& columns = ATable.ColumnList();
    const TColumn& values = *columns[columns.Count() - 1];
    std::vector<std::string> result;
    for (int row = 0; row < values.GetCount(); ++row) result.push_back(values.GetAsString(row));
    return result;
  };
  TCurveTables tables(AGraph);
  tables.FillTables();
  TCurvePointTable points;
  points.Fill(AGraph, AGraph.NrCurves());
  const std::vector<std::string> shown = texts(points.Table());
  EXPECT_EQ(texts(tables.Table(tables.Count() - 1)), shown);
  return shown;
}

// A value no calculation writes where step 5 keeps the followed node's ux, on each route of the curves. A curve over
// the steps has no value at step 5 and keeps the other steps' values; the user is told once which step could not be
// read and why (naming the file and the block, or the database, its table and row), on every route alike, however
// many curves are made of the data; and the chart's table says of step 5 that it cannot be read, not that it lacks
// the value.
TEST(ProjectDataForCurvesEndToEnd, AStepThatCannotBeReadIsSaidByTheCurvesOnEveryRoute) {
  ScopedTempFolder folder;
  for (const TDamagedCurveRoute route : {dcrDatabase, dcrCurveFile, dcrStepFile}) {
    SCOPED_TRACE(EnumName(route));
    const bool database = route == dcrDatabase;
    TSampleCurveData sample(TSampleKind::skBox, database, folder.Path(std::string(EnumName(route))));
    ASSERT_TRUE(sample.Loaded);
    TProjectDir& directory = *sample.Manager->ProjectDir();
    const std::string curveFile = ExistingFileIgnoringCase(directory.GetCNN(2));
    const std::string stepFile = ExistingFileIgnoringCase(directory.GetXXX(5));
    const std::string databaseFile = directory.DatabaseFile();
    sample.Manager.reset();
    DamageStepFive(route, route == dcrDatabase ? databaseFile : route == dcrCurveFile ? curveFile : stepFile);
    sample.Reopen(database);
    ASSERT_TRUE(sample.Loaded);
    const TNodeStressPoint& point = sample.PreCalc().CurvePoint(0);
    const TQvxPointRec x = point.Coord();
    TDataForCurves& data = route == dcrStepFile ? static_cast<TDataForCurves&>(sample.PostCalc())
                                                : static_cast<TDataForCurves&>(sample.PreCalc());
    TGraph graph(&sample.Model(), sample.Manager->ProjectType());
    for (const TContourType type : {TContourType::ctUx, TContourType::ctUy}) {
      SCOPED_TRACE(type == TContourType::ctUx ? "ux" : "uy");
      TCurve& curve = AddPointCurve(graph, point, type);
      data.Generate(graph, curve);
      ASSERT_EQ(curve.Points.size(), 6u);
      const std::vector<std::string> texts = ValueColumn(graph);
      ASSERT_EQ(texts.size(), 6u);
      for (std::size_t k = 0; k < curve.Points.size(); ++k) {
        const TPointRec& p = curve.Points[k];
        EXPECT_EQ(p.FStepNr, static_cast<std::int32_t>(k));
        EXPECT_EQ(p.FUnreadable, p.FStepNr == 5) << p.FStepNr;
        if (p.FStepNr == 5) {
          EXPECT_TRUE(std::isnan(p.Y())) << p.Y();
          EXPECT_EQ(texts[k], "cannot be read");
          continue;
        }
        const sample::canonical::TPoint u = SampleDisplacement({x.X, x.Y, x.Z}, p.FStepNr, 3);
        const double expected = type == TContourType::ctUx ? u.X : u.Y;
        EXPECT_NEAR(p.Y(), expected, 1e-12 * std::fabs(expected)) << "step " << p.FStepNr;
        EXPECT_NE(texts[k], "cannot be read");
        EXPECT_NE(texts[k], "N/A");
      }
    }
    // Once, for both curves.
    const auto& requests = sample.Prompts.Service().Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& said = requests[0].Text;
    switch (route) {
      case dcrDatabase:
        EXPECT_TRUE(said.starts_with("Could not read step 5 of the project database\r\n" + databaseFile +
                                     ", table result: row "))
            << said;
        EXPECT_NE(said.find(": value 40 is neither a finite number"), std::string::npos) << said;
        break;
      case dcrCurveFile:
        EXPECT_EQ(said, "Could not read step 5 of " + curveFile +
                            "\r\nBlock \"DISPLACR\": value 1 of 3 is neither a finite number nor the NaN of a value "
                            "that is absent: the block's values are damaged");
        break;
      case dcrStepFile:
        EXPECT_TRUE(said.starts_with("Could not read step 5\r\n")) << said;
        EXPECT_NE(said.find(stepFile), std::string::npos) << said;
        EXPECT_NE(said.find("Block \"UTOT___R\": value 40 of "), std::string::npos) << said;
        break;
    }
  }
}

}  // namespace qvx::curve_data_routes_test

namespace qvx::curve_data_routes_test {

// The step values of the first step of the last phase (step 3: ΣMstage, ΣMsf, the time) damaged in the database: a
// curve of the followed node's ux over ΣMstage has no ΣMstage at step 3, which its table says cannot be read, and
// the user is told once which step and why; the other steps keep their values.
TEST(ProjectDataForCurvesEndToEnd, AStepWhoseMultipliersCannotBeReadIsSaidByTheCurvesOnTheDatabaseRoute) {
  ScopedTempFolder folder;
  TSampleCurveData sample(TSampleKind::skBox, true, folder.Folder());
  ASSERT_TRUE(sample.Loaded);
  const std::string databaseFile = sample.Manager->ProjectDir()->DatabaseFile();
  sample.Manager.reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(databaseFile.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "UPDATE global_result SET data = CAST(x'000000000000F07F' || substr(data, 9) AS BLOB) WHERE "
                         "step_id = (SELECT id FROM step WHERE number = 3)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  EXPECT_GT(sqlite3_changes(db), 0);
  sqlite3_close(db);
  sample.Reopen(true);
  ASSERT_TRUE(sample.Loaded);
  TProjectDataForCurvesPreCalc& data = sample.PreCalc();
  const TNodeStressPoint& point = data.CurvePoint(0);
  TGraph graph(&sample.Model(), sample.Manager->ProjectType());
  TCurve& curve = AddPointCurve(graph, point, TContourType::ctUx);
  curve.PointX().SetProjectDataType(16);  // ΣMstage
  data.Generate(graph, curve);
  TCurveTables tables(graph);
  tables.FillTables();
  const TColumnList& columns = tables.Table(0).ColumnList();
  const TColumn& x = *columns[columns.Count() - 2];
  const TColumn& y = *columns[columns.Count() - 1];
  // A point a step (and one more where ΣMstage starts again from 0 with the last phase, at step 1 and 3).
  ASSERT_EQ(curve.Points.size(), 8u);
  int unreadable = 0;
  for (std::size_t k = 0; k < curve.Points.size(); ++k) {
    const TPointRec& p = curve.Points[k];
    SCOPED_TRACE(testing::Message() << "point " << k << ", step " << p.FStepNr);
    EXPECT_EQ(p.FUnreadable, p.FStepNr == 3);
    EXPECT_FALSE(std::isnan(p.Y()));
    EXPECT_NE(y.GetAsString(static_cast<int>(k)), "cannot be read");
    if (!std::isnan(p.X())) continue;
    ++unreadable;
    EXPECT_EQ(p.FStepNr, 3);
    EXPECT_EQ(x.GetAsString(static_cast<int>(k)), "cannot be read");
  }
  EXPECT_EQ(unreadable, 1);
  const auto& requests = sample.Prompts.Service().Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].Text.starts_with("Could not read step 3 of the project database\r\n" + databaseFile +
                                           ", table global_result: row "))
      << requests[0].Text;
}

}  // namespace qvx::curve_data_routes_test
