// The information trees of a project: the rigid-body configurations and the
// safety parts as table trees, the general information and the calculation
// information of the loaded step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "features/tables/ProjectInfoBuilder.h"
#include "features/tables/RigidBodyConfigurationsBuilder.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/RigidBodyInfo.h"
#include "model/datamodel/SafetyData.h"
#include "runtime/Exceptions.h"
#include "runtime/QvxPtr.h"
#include "model/datamodel/Cluster.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/LocalizedNumbers.h"
#include "tests/support/ModelFixtures.h"

namespace qvx::test {
namespace info_trees_test {

using Strings = std::vector<std::string>;

// Takes the first cell of the direct children in their order, so one comparison with a list checks
// names, count and order together. Deeper levels are left out. A child must have at least one
// cell, because the first is read without a check.
Strings Titles(const TTreeNodeInfo& ANode) {
  Strings titles;
  for (int i = 0; i < ANode.ChildCount(); ++i) titles.push_back(ANode.GetChild(i)->Strings()[0]);
  return titles;
}

// Searches the direct children and returns the first match, so a later child with the same title
// stays hidden. The pointer belongs to the tree and ends with it; nullptr means no such child.
const TTreeNodeInfo* Child(const TTreeNodeInfo& ANode, const std::string& ATitle) {
  for (int i = 0; i < ANode.ChildCount(); ++i)
    if (ANode.GetChild(i)->Strings()[0] == ATitle) return ANode.GetChild(i);
  return nullptr;
}

// The value cell of a row of a group; "<none>" when the row is missing.
std::string Value(const TTreeNodeInfo& ARoot, const std::string& AGroup, const std::string& ARow, int ACell = 1) {
  const TTreeNodeInfo* group = Child(ARoot, AGroup);
  const TTreeNodeInfo* row = group ? Child(*group, ARow) : nullptr;
  if (!row) return "<none>";
  return ACell < static_cast<int>(row->Strings().size()) ? row->Strings()[static_cast<std::size_t>(ACell)] : "";
}

// --- rigid bodies and safety ---------------------------------------------------------------------

TEST(RigidBodyConfigurationsTree, OneRowPerBodySortedWithSixteenCells) {
  FakeVisualizationProject project{CreateDataModel(), TProjectType::ptQuelto3DComplete};
  TDataModel& model = *project.GetDataModel();
  // Body 2 with two structures, body 1 with one; body 1's reference at x = 1.5.
  std::vector<double> values(21, 0.0);
  // The first value of the configuration is the reference point's x, which the row of body 1 shows
  // in cell 1.
  values[0] = 1.5;
  std::int32_t offset = 0;
  TRigidBodyConfiguration first(values, offset);
  TRigidBodyConfiguration second;
  TRigidBodyResult one(1), two(2);
  // Body 2 goes in first and twice. The two rows "1" and "2" expected below therefore show both
  // that the bodies are sorted and that structures sharing a body are merged into one row.
  model.StructureList().Add(new TStructureRigidBody(1, &two, &second));
  model.StructureList().Add(new TStructureRigidBody(2, &two, &second));
  model.StructureList().Add(new TStructureRigidBody(3, &one, &first));
  model.FillStructureTypeList();
  TRigidBodyConfigurationsBuilder builder(&project);
  const std::unique_ptr<TRootTreeNodeInfo> root = builder.Build();
  EXPECT_EQ(root->Description(), "Rigid body configurations");
  // One width for each of the sixteen cells that a body's row is checked to have further down.
  EXPECT_EQ(root->Columns().size(), 16u);
  EXPECT_EQ(root->Columns()[0], 130);
  EXPECT_EQ(root->Columns()[15], 75);
  // The root holds a single heading row with the column titles, and the bodies are its children,
  // so rows are reached through heading and not through root.
  ASSERT_EQ(root->ChildCount(), 1);
  const TTreeNodeInfo& heading = *root->GetChild(0);
  EXPECT_EQ(heading.Strings()[0], "Name");
  EXPECT_EQ(heading.Strings()[13], "@j_x");
  // Without entities the bodies are named by their numbers.
  ASSERT_EQ(Titles(heading), (Strings{"1", "2"}));
  const Strings& cells = heading.GetChild(0)->Strings();
  ASSERT_EQ(cells.size(), 16u);
  // Compares just the first three characters, so the number of decimals and a unit after "1.5" do
  // not matter here.
  EXPECT_EQ(cells[1].substr(0, 3), LocalizedNumbers("1.5"));
  EXPECT_EQ(heading.GetChild(0)->GetTextType(5), TTextType::ttQuelto);
}

TEST(SafetyTree, WithoutPartsTheRootAloneWithPartsAGroupPerType) {
  FakeVisualizationProject bare;
  TSafetyDataInfoBuilder empty(&bare);
  const std::unique_ptr<TRootTreeNodeInfo> root = empty.Build();
  EXPECT_EQ(root->Description(), "Safety information");
  // No group rows appear for a project without participating parts, but the root still carries its
  // description.
  EXPECT_EQ(root->ChildCount(), 0);

  // The tetrahedra with their entity model: the first cluster and the plate's chain take part.
  TEntityDescriptionFolder folder;
  // The "ref" values tie the entities to the model: "c1" to cluster 1 and "plate" to the plate.
  // The tree shows the descriptions of these two, "Soil_1_1" and "Plate_1", and not that of the
  // enclosing "Soil_1".
  folder.Write(1, R"({"uid": "root", "type": "Phase", "description": "Initial phase", "objects": [
    {"uid": "soils", "description": "Soils", "objects": [
      {"uid": "v1", "description": "Soil_1", "objects": [{"uid": "c1", "type": "Soil", "ref": "1", "description": "Soil_1_1"}]}]},
    {"uid": "structures", "description": "Structures", "objects": [
      {"uid": "plate", "type": "Plate", "ref": "1", "description": "Plate_1"}]}]})");
  FakeVisualizationProject project;
  TDataModel& model = *project.GetDataModel();
  BuildEntityFixtureModel(model, 1, 3);
  // Made after the folder has been written, as it takes the folder's path. The project is then
  // given the address of this local, so the builder has to be used while it is in scope.
  TModel entities(&model, folder.ProjectDir());
  project.SetModel(&entities);
  const TStructure& plate = *model.GetStructureTypeList(TStructureType::fsPlate).Items(0);
  // Cluster numbers start at 1: this is Items(0), the cluster whose elements are cleared at the
  // end of the test.
  const std::int32_t clusters[] = {1};
  // The plate's chain number is read from the model. Beam chain 9 has no counterpart there and is
  // listed to show what becomes of a chain that matches nothing.
  const TStructureChain chains[] = {{TStructureType::fsPlate, plate.ChainNo()}, {TStructureType::fsBeam, 9}};
  model.SafetyData().Initialize(model.Clusters(), clusters, chains);
  TSafetyDataInfoBuilder builder(&project);
  // The beam chain takes part by number but yields no entities, which is why the titles below have
  // no beam group.
  EXPECT_EQ(builder.GetParticipatingEntities(TStructureType::fsBeam).size(), 0u);
  const std::unique_ptr<TRootTreeNodeInfo> tree = builder.Build();
  EXPECT_EQ(Titles(*tree),
            (Strings{StructureTypeNames()[TStructureType::fsSoil], StructureTypeNames()[TStructureType::fsPlate]}));
  // The group rows are the blocks' heading rows; under them the described parts.
  EXPECT_EQ(Titles(*tree->GetChild(0)), (Strings{"Soil_1_1"}));
  EXPECT_EQ(Titles(*tree->GetChild(1)), (Strings{"Plate_1"}));
  // A participating cluster without elements is the list's range error.
  model.Clusters().Items(0)->SoilElemList().Clear();
  // Stands last because clearing the elements changes the model for good; the tree checked above
  // was built while cluster 1 still had them.
  EXPECT_THROW(builder.GetParticipatingEntities(TStructureType::fsSoil), EListError);
}

// --- the general information ---------------------------------------------------------------------

TEST(ProjectInfoTree, ModelKindElementsAndTheFolderAboveADataFolder) {
  FakeVisualizationProject strip(FakeVisualizationProject::ModelKind::TriangleStrip);
  // The number the "Elements" row turns into "6-Noded" below.
  strip.GetDataModel()->GenInfo()->SetNrNodesPerElement(6);
  TProjectInfoFacts facts;
  facts.HomeProjectName = "dam";
  facts.ProjectFileExtension = ".QVX";
  facts.ProjectDirectoryExtension = ".DTA";
  // The last folder ends in ".dta" while the extension is given as ".DTA". It is still recognised
  // as the data folder, so the "Directory" row shows the folder above it, "/projects/".
  facts.HomeProjectDirectoryName = "/projects/dam.dta/";
  facts.Title = "Dam";
  facts.Comment = "Built in one phase";
  const std::unique_ptr<TRootTreeNodeInfo> root = TProjectInfoBuilder::Build(&strip, facts);
  EXPECT_EQ(root->Description(), "General information");
  EXPECT_EQ(Titles(*root), (Strings{"Project", "General", "Acceleration", "Mesh", "Comments"}));
  EXPECT_EQ(root->Columns(), (std::vector<std::int32_t>{200, 350}));
  // The home project's name joined with the file extension exactly as given: "dam" and ".QVX".
  EXPECT_EQ(Value(*root, "Project", "Filename"), "dam.QVX");
  EXPECT_EQ(Value(*root, "Project", "Directory"), "/projects/");
  EXPECT_EQ(Value(*root, "General", "Model"), "Plane strain");
  EXPECT_EQ(Value(*root, "General", "Elements"), "6-Noded");
  EXPECT_EQ(Titles(*Child(*root, "Acceleration")),
            (Strings{"Gravity angle", "x-acceleration", "y-acceleration", "Earth gravity"}));
  EXPECT_EQ(Child(*root, "Comments")->GetChild(0)->Strings()[1], "Built in one phase");
  // The strip's element sizes.
  const TElementSizeStatistics statistics = ElementSizeStatistics();
  EXPECT_GT(statistics.Average, 0.0);
  // Comparisons with NaN are false, so these checks also fail for statistics without a value, the
  // case the next test expects.
  EXPECT_LE(statistics.Minimum, statistics.Average);
  EXPECT_GE(statistics.Maximum, statistics.Average);

  // 3D: the project type's name and 10-noded elements; the directory stays without a data folder.
  FakeVisualizationProject tetrahedra;
  // The facts are reused, so the title, comment and extensions set above still hold. This path has
  // no data folder at its end and must come out unchanged.
  facts.HomeProjectDirectoryName = "/projects/";
  facts.ProjectTypeName = "QUELTO 3D";
  const std::unique_ptr<TRootTreeNodeInfo> threeD = TProjectInfoBuilder::Build(&tetrahedra, facts);
  EXPECT_EQ(Value(*threeD, "General", "Model"), "QUELTO 3D");
  EXPECT_EQ(Value(*threeD, "General", "Elements"), "10-Noded");
  EXPECT_EQ(Value(*threeD, "Project", "Directory"), "/projects/");
  // In 3D a single "Gravity" row with its direction is read from this group, where the strip has
  // an angle and separate accelerations.
  EXPECT_EQ(Value(*threeD, "Acceleration", "Gravity"), "1.0 G (-Z direction)");

  // The report form: four groups, the version last.
  facts.Version = "Version 1.2.3.4";
  const std::unique_ptr<TRootTreeNodeInfo> report = TProjectInfoBuilder::BuildForReport(&tetrahedra, facts);
  // The report leaves out "Acceleration" and "Mesh" and adds the software group, whose version row
  // takes facts.Version as it stands.
  EXPECT_EQ(Titles(*report), (Strings{"Project", "General", "Comments", "QUELTO Software"}));
  EXPECT_EQ(Value(*report, "QUELTO Software", "QUELTO Version"), "Version 1.2.3.4");
}

// No element, no size: the rows say so, not a unit after the empty range's "INF" and "-INF".
TEST(ProjectInfoTree, AMeshWithoutSoilHasNoAverageAndNoExtremes) {
  // A project on a newly created data model instead of one of the fixture's meshes, so there is no
  // soil element to measure.
  FakeVisualizationProject project{CreateDataModel(), TProjectType::ptQuelto2DX};
  const std::unique_ptr<TRootTreeNodeInfo> root = TProjectInfoBuilder::Build(&project, {});
  const TElementSizeStatistics statistics = ElementSizeStatistics();
  // NaN is not equal to itself, so an equality check could not express this.
  EXPECT_TRUE(std::isnan(statistics.Average));
  EXPECT_TRUE(std::isnan(statistics.Minimum));
  EXPECT_TRUE(std::isnan(statistics.Maximum));
  // The count is a real answer and stays "0"; the three sizes have no value and read "N/A".
  EXPECT_EQ(Value(*root, "Mesh", "Nr of soil elements"), "0");
  for (const char* row : {"Average element size", "Maximum element size", "Minimum element size"})
    EXPECT_EQ(Value(*root, "Mesh", row), "N/A") << row;
}

// --- the calculation information -----------------------------------------------------------------

struct TCalcProject {
  // Prepares a project with phases 0 and 1 and a TReached to write to. The flag picks the
  // tetrahedra or the strip, and with them whether the tree is the 3D or the 2D one.
  explicit TCalcProject(bool AIs3D)
      : Project(AIs3D ? FakeVisualizationProject::ModelKind::TwoTetrahedra
                      : FakeVisualizationProject::ModelKind::TriangleStrip) {
    for (int p = 0; p < 2; ++p) {
      auto* phase = new TPhaseData();
      phase->SetPhaseNr(p);
      phase->ParameterStrings().Desc = p == 0 ? "Initial phase [InitialPhase]" : "Excavation [Phase_1]";
      Phases.Add(phase);
    }
    Project.SetPhaseList(&Phases);
    // A TReached is created when the model has none; one that is already there is kept.
    if (!Model().CalcInfo()->Reached()) {
      Own = TReached::Create(nullptr);
      Model().CalcInfo()->SetReached(Own.get());
    }
    // Read back from the model after the step above, so it points to the object the model uses in
    // both cases.
    Reached = Model().CalcInfo()->Reached();
  }
  TDataModel& Model() { return *Project.GetDataModel(); }
  // Declared before Project, which is given its address: members are destroyed in reverse order,
  // so the list outlives the project.
  TPhaseDataList Phases;
  FakeVisualizationProject Project;
  QvxPtr<TReached> Own;
  TReached* Reached = nullptr;
};

TEST(CalcInfoTree, StepRowsByPhaseStepAndDimension) {
  TCalcProject f(false);
  // A reference into the project's model. Changes made through it show in trees built afterwards,
  // so the test builds again after changing the state.
  TCalcInfo& info = *f.Model().CalcInfo();
  f.Model().SetPhaseNr(1);
  f.Model().SetNSteps(10);
  f.Model().SetStepNr(3);
  info.SetCalcMode2D(TCalculationMode::cmAdvanced);
  info.SetCalculationTypeFromPhase(1);
  auto root = TCalcInfoBuilder::Build(&f.Project);
  EXPECT_EQ(root->Description(), "Calculation information");
  // The full list also proves that there is no "Pseudo-static acceleration" group while no
  // component is set.
  EXPECT_EQ(Titles(*root), (Strings{"Step info", "Multipliers", "Staged construction", "Forces", "Consolidation"}));
  EXPECT_EQ(Value(*root, "Step info", "Phase"), "Excavation [Phase_1]");
  EXPECT_EQ(Value(*root, "Step info", "Step"), "3 of 10");
  EXPECT_EQ(Value(*root, "Step info", "Calulation mode"), "Advanced mode");
  EXPECT_NE(Value(*root, "Step info", "Updated mesh"), "<none>");
  EXPECT_EQ(Value(*root, "Step info", "Solver type"), "Classic");
  // Absent for the strip's own project type; the row appears after the change to ptQuelto2DKinetra
  // further down.
  EXPECT_EQ(Value(*root, "Multipliers", "Dynamic time"), "<none>");
  EXPECT_EQ(Titles(*Child(*root, "Forces")), (Strings{"F_X#", "F_Y#"}));

  // A step above the count shows the step twice; the initial step; phase 0 without
  // "Updated mesh"; the K0 procedure without a solver; the pseudo-static group once a component is set.
  f.Model().SetStepNr(12);
  // Step 12 lies above the count of 10, so the step takes the place of the count. The tree is a
  // temporary that lasts until the comparison is done, and Value returns a copy of the text.
  EXPECT_EQ(Value(*TCalcInfoBuilder::Build(&f.Project), "Step info", "Step"), "12 of 12");
  // The step number stays 12, so "Initial" below follows from the count of 0 and phase 0, not from
  // the step.
  f.Model().SetNSteps(0);
  f.Model().SetPhaseNr(0);
  info.SetCalculationTypeFromPhase(7);
  f.Reached->SetPseudoStaticAccelerationY(0.1);
  f.Project.SetProjectType(TProjectType::ptQuelto2DKinetra);
  root = TCalcInfoBuilder::Build(&f.Project);
  EXPECT_EQ(Value(*root, "Step info", "Step"), "Initial");
  EXPECT_EQ(Value(*root, "Step info", "Phase"), "Initial phase [InitialPhase]");
  EXPECT_EQ(Value(*root, "Step info", "Updated mesh"), "<none>");
  EXPECT_EQ(Value(*root, "Step info", "Solver type"), "<none>");
  EXPECT_NE(Value(*root, "Multipliers", "Dynamic time"), "<none>");
  // Just the Y component was set, yet the group lists both directions.
  EXPECT_EQ(Titles(*Child(*root, "Pseudo-static acceleration")), (Strings{"X", "Y"}));

  // 3D: no calculation mode, a third force, a Z acceleration.
  TCalcProject g(true);
  // So small that it counts as zero: the group must stay away, which the nullptr below checks.
  g.Reached->SetPseudoStaticAccelerationX(1e-13);
  auto threeD = TCalcInfoBuilder::Build(&g.Project);
  EXPECT_EQ(Value(*threeD, "Step info", "Calulation mode"), "<none>");
  EXPECT_EQ(Titles(*Child(*threeD, "Forces")), (Strings{"F_X#", "F_Y#", "F_Z#"}));
  EXPECT_EQ(Child(*threeD, "Pseudo-static acceleration"), nullptr);
  // Z alone brings up the group with its three rows, so the 3D check has to look at Z as well as X
  // and Y.
  g.Reached->SetPseudoStaticAccelerationZ(0.2);
  EXPECT_EQ(Titles(*Child(*TCalcInfoBuilder::Build(&g.Project), "Pseudo-static acceleration")),
            (Strings{"X", "Y", "Z"}));
}

}  // namespace info_trees_test
}  // namespace qvx::test
