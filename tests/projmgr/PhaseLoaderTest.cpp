/*
 * Checks that the phase loaders turn a project's stored phases into the same kind of phase list,
 * whether they come from a sectioned text file or from the project database. The file tests write
 * sections, step files and pictures into a temporary folder and load from there; the database
 * tests describe the phases in a plan, write it to a database and read it back through a facade
 * opened read-only. Both fixtures reuse one list, which their load helper empties first, so a
 * returned reference shows the latest load only. Failures differ by kind: a missing source gives
 * false, while database contents that cannot be interpreted raise an exception and keep the phases
 * listed so far.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "model/PhaseDataList.h"
#include "projectdb/ProjectDBFacade.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/PhaseLoader.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PhaseDatabaseWriter.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace phase_loader_test {

using namespace TProjectDB;
using test::MessageOf;
using test::TPhaseDatabasePlan;
using test::TPhaseSpec;
using test::TVPIPhaseSpec;

// --- From the project-information file -----------------------------------------------------------

class FileBasedPhaseLoaderTest : public ::testing::Test {
protected:
  // The check for true sits inside this helper, so a test that expects a failed load has to call
  // the loader itself. The result refers to the fixture's list and changes with the next call.
  TPhaseDataList& Load() {
    FPhases.Clear();
    TPhaseLoader_FileBased loader(&FDir);
    EXPECT_TRUE(loader.PopulatePhases(FPhases));
    return FPhases;
  }

  // The project needs the folder and the directory needs the project's file name, so this order of
  // declaration must stay.
  test::ScopedTempFolder FFolder;
  test::TProjectFolder FProject{FFolder.Folder(), "dam"};
  TProjectDir FDir{FProject.ProjectFile(), "", omNormal};
  TPhaseDataList FPhases;
};

TEST_F(FileBasedPhaseLoaderTest, PhasesTakeTheirSectionsStatusResultsAndPreviewData) {
  TVPIPhaseSpec initial{0, -1, "Initial phase", 1, 1};
  initial.CalcType = 7;
  // Status 3 comes back as error 1 and not marked for calculation, while status 1, given to the
  // second phase below, comes back as marked and without an error.
  initial.CalcStatus = 3;
  initial.LogInfo = "Calculation failed: sol\xC3\xA9";  // "é", kept through the ANSI code page
  TVPIPhaseSpec dig{1, 0, "Excavation [Dig]", 2, 4};
  dig.PorePressure = vpipptGWFlowSteadyState;
  dig.CalcStatus = 1;
  FProject.WriteVPI({initial, dig});
  // Step 4 is the last step of the second phase, and its file alone gives that phase results
  // although steps 2 and 3 have none. Step 1 gets no file, so the first phase has no results; its
  // phase file gives it preview data instead.
  FProject.WriteStepFile(4);
  FProject.WritePhaseFile(0);
  const TPhaseDataList& phases = Load();
  ASSERT_EQ(phases.Count(), 2);

  const TPhaseData& first = *phases[0];
  EXPECT_EQ(first.PhaseNr(), 0);
  EXPECT_EQ(first.Parameters().StartPhaseNr, -1);
  EXPECT_EQ(first.Parameters().CalcType, 7);
  EXPECT_EQ(first.Parameters().Error, 1);
  EXPECT_FALSE(first.Parameters().MarkedForCalc);
  EXPECT_EQ(first.ParameterStrings().Desc, "Initial phase");
  EXPECT_EQ(first.ParameterStrings().Log, initial.LogInfo);
  EXPECT_FALSE(first.HasResults());
  EXPECT_TRUE(first.HasPreviewData());

  const TPhaseData& second = *phases[1];
  // Of "Excavation [Dig]" the name is the part in brackets.
  EXPECT_EQ(second.Name(), "Dig");
  EXPECT_EQ(second.Parameters().StartPhaseNr, 0);
  EXPECT_EQ(second.Parameters().PorePressureType, 1);
  EXPECT_TRUE(second.Parameters().MarkedForCalc);
  EXPECT_EQ(second.Parameters().Error, 0);
  EXPECT_EQ(second.FirstStepNr(), 2);
  EXPECT_EQ(second.LastStepNr(), 4);
  EXPECT_TRUE(second.HasResults());
  EXPECT_FALSE(second.HasPreviewData());
  // The phase loader does not link them; the project loader does.
  EXPECT_EQ(second.Parent(), nullptr);
}

TEST_F(FileBasedPhaseLoaderTest, MissingKeysGiveTheUnsetCodesAndAGapEndsThePhases) {
  // The first section lacks the type keys and has a negative start step, the second lacks its ID,
  // and there is no section for index 2. Reading stops at that gap, so the phase with ID 3 is not
  // listed and the count is 2.
  test::WriteBytesFile(FProject.DataFile(".vpi"),
                       "[Project]\r\nDescription=x\r\n"
                       "[Phase0]\r\nID=0\r\nStartStep=-7\r\n"
                       "[Phase1]\r\nPreviousPhase=0\r\n"
                       "[Phase3]\r\nID=3\r\n");
  const TPhaseDataList& phases = Load();
  ASSERT_EQ(phases.Count(), 2);
  EXPECT_EQ(phases[0]->Parameters().CalcType, 65535);
  EXPECT_EQ(phases[0]->Parameters().LoadInput, 65535);
  EXPECT_EQ(phases[0]->Parameters().PorePressureType, 255);
  // The stored -7 is not passed on: a negative start step reads as -1, the same value as the
  // missing last step.
  EXPECT_EQ(phases[0]->FirstStepNr(), -1);
  EXPECT_EQ(phases[0]->LastStepNr(), -1);
  EXPECT_EQ(phases[1]->PhaseNr(), 1);  // the section's index stands in for the missing ID
  EXPECT_EQ(phases[1]->ParameterStrings().Desc, "Phase 1");
}

TEST_F(FileBasedPhaseLoaderTest, WithoutTheProjectInformationFileThePhasesComeFromTheProjectFile) {
  // The project file is written with the same kind of sections as the project information file,
  // and no project information file exists in this test, so the three phases can only come from
  // here.
  test::WriteVPIFile(FProject.DataFile(".q3d"), {{0, -1, "Initial"}, {1, 0, "Dig"}, {2, 1, "Fill"}});
  EXPECT_EQ(Load().Count(), 3);
  // Neither file: false, the list unchanged.
  std::filesystem::remove(FProject.DataFile(".q3d"));
  // A separate list and loader are used because the fixture's helper would report the expected
  // false as a failure.
  TPhaseDataList phases;
  EXPECT_FALSE(TPhaseLoader_FileBased(&FDir).PopulatePhases(phases));
  EXPECT_EQ(phases.Count(), 0);
}

TEST_F(FileBasedPhaseLoaderTest, APhaseShowsItsPngPictureBeforeItsMetafileAndSkipsDamagedOnes) {
  // Phase 0 gets both pictures, phase 1 only the metafile, phase 2 a damaged PNG with a good
  // metafile, and phase 3 a damaged PNG alone. The results are PNG, EMF, EMF and none, so a
  // damaged picture is passed over and does not end the search.
  FProject.WriteVPI({{0, -1, "Initial"}, {1, 0, "Dig"}, {2, 1, "Fill"}, {3, 2, "Load"}});
  FProject.WriteStagePicture(0, true);
  FProject.WriteStagePicture(0, false);
  FProject.WriteStagePicture(1, false);
  FProject.WriteDataFile(".stage2.png", "damaged");
  FProject.WriteStagePicture(2, false);
  FProject.WriteDataFile(".stage3.png", "damaged");
  const TPhaseDataList& phases = Load();
  const auto format = [&](int AIndex) {
    // The cast gives null both for a phase without a picture and for a graphic of another class,
    // and both are reported as "none".
    const auto* picture = dynamic_cast<const TEncodedGraphic*>(phases[AIndex]->PreviewGraphic());
    return picture ? picture->FormatName() : std::string("none");
  };
  EXPECT_EQ(format(0), "PNG");
  EXPECT_EQ(format(1), "EMF");
  EXPECT_EQ(format(2), "EMF");
  EXPECT_EQ(format(3), "none");
  EXPECT_EQ(phases[0]->PreviewGraphic()->Width(), 4);
}

// --- From the project database --------------------------------------------------------------

class DatabasePhaseLoaderTest : public ::testing::Test {
protected:
  // Loads the plan's phases; the exception of the loader, if any, in AError.
  TPhaseDataList& Load(const TPhaseDatabasePlan& APlan, std::string* AError = nullptr) {
    const std::string file = FFolder.Path("phases.db");
    test::WritePhaseDatabase(file, APlan);
    // The facade is kept in the fixture because the loader gets only a plain pointer to it and
    // does not own it.
    FFacade = test::OpenDatabaseReadOnly(file);
    FPhases.Clear();
    TPhaseLoader_SQLite loader(FFacade.get());
    // If the loader raises, the check for true is left before it can fail, so only the message
    // tells of the error. Phases listed before the exception stay in the list.
    const std::string error = MessageOf([&] { EXPECT_TRUE(loader.PopulatePhases(FPhases)); });
    // A caller that passes AError takes over the check of the message. For the others an exception
    // counts as a failure.
    if (AError) *AError = error;
    else EXPECT_EQ(error, "");
    return FPhases;
  }
  // The phase is taken by value, so the caller's specification stays unchanged and the completed
  // copy is returned.
  static TPhaseSpec WithCalculation(TPhaseSpec APhase, TPhaseParameterType AParent, TPhaseParameterType AChild,
                                    TPhaseParameterType AValue) {
    APhase.Parameters = test::ParentWithTypeChild(AParent, AChild, AValue);
    return APhase;
  }

  // Members are destroyed in reverse order, so the facade goes before the folder that holds its
  // database.
  test::ScopedTempFolder FFolder;
  std::unique_ptr<TProjectDBFacade> FFacade;
  TPhaseDataList FPhases;
};

TEST_F(DatabasePhaseLoaderTest, PhasesTakeNumbersParentsStepRangesAndPreviewData) {
  TPhaseDatabasePlan plan;
  // The number after the name is the count of steps: 1 for the first phase, 3 for Dig and none for
  // the other two. Dig and Fill each set a different one of the two flags that follow, and either
  // one is enough for preview data; the last phase sets neither.
  plan.Phases = {{0, -1, "Initial phase", 1}, {1, 0, "Dig", 3, true}, {2, 1, "Fill", 0, false, true}, {3, 0, "Load"}};
  const TPhaseDataList& phases = Load(plan);
  ASSERT_EQ(phases.Count(), 4);
  // Depth first from the root, siblings by number: 0, 1, 2, 3.
  const TPhaseData& root = *phases.GetPhaseData(0);
  EXPECT_EQ(root.Parameters().StartPhaseNr, -1);
  EXPECT_EQ(root.ParameterStrings().Desc, "Initial phase");
  EXPECT_EQ(root.FirstStepNr(), root.LastStepNr());
  EXPECT_TRUE(root.HasResults());
  const TPhaseData& dig = *phases.GetPhaseData(1);
  EXPECT_EQ(dig.Parameters().StartPhaseNr, 0);
  // Three steps span a difference of 2 between first and last.
  EXPECT_EQ(dig.LastStepNr() - dig.FirstStepNr(), 2);
  // Step numbers run on through the whole project and do not start again in each phase, so Dig
  // begins after the last step of its parent.
  EXPECT_GT(dig.FirstStepNr(), root.LastStepNr());
  EXPECT_TRUE(dig.HasPreviewData());
  const TPhaseData& fill = *phases.GetPhaseData(2);
  EXPECT_EQ(fill.Parameters().StartPhaseNr, 1);
  // A phase without steps has -1 at both ends, as in a file with missing step keys.
  EXPECT_EQ(fill.FirstStepNr(), -1);
  EXPECT_EQ(fill.LastStepNr(), -1);
  EXPECT_FALSE(fill.HasResults());
  EXPECT_TRUE(fill.HasPreviewData());
  EXPECT_FALSE(phases.GetPhaseData(3)->HasPreviewData());
  // Without phase parameters: K0 procedure, staged construction, phreatic.
  EXPECT_EQ(root.Parameters().CalcType, 7);
  EXPECT_EQ(root.Parameters().LoadInput, 201);
  EXPECT_EQ(root.Parameters().PorePressureType, 0);
  EXPECT_FALSE(root.Parameters().MarkedForCalc);
}

TEST_F(DatabasePhaseLoaderTest, PhaseParametersGiveTheCalculationLoadingAndPorePressureTypes) {
  struct Case {
    TPhaseParameterType Parent, Child, Value;
    std::int32_t Code;
  };
  const Case cases[] = {
      // A parent whose child holds no type (ppNone) counts as "none", as ppNoneType does.
      {ppDeformationCalculationData, ppDeformationCalculationType, ppNone, 7},
      {ppLoadingInputData, ppLoadingInputType, ppNone, 201},
      {ppPorePressureCalculationData, ppPorePressureCalculationType, ppNone, 0},
      {ppDeformationCalculationData, ppDeformationCalculationType, ppNoneType, 7},
      {ppDeformationCalculationData, ppDeformationCalculationType, ppK0Calculation, 7},
      {ppDeformationCalculationData, ppDeformationCalculationType, ppGravityLoadingCalculation, 400},
      {ppDeformationCalculationData, ppDeformationCalculationType, ppPlasticCalculation, 301},
      {ppDeformationCalculationData, ppDeformationCalculationType, ppConsolidationCalculation, 302},
      {ppDeformationCalculationData, ppDeformationCalculationType, ppSafetyCalculation, 303},
      {ppDeformationCalculationData, ppDeformationCalculationType, ppDynamicCalculation, 4},
      {ppDeformationCalculationData, ppDeformationCalculationType, ppDynamicWithConsolidationCalculation, 4},
      {ppDeformationCalculationData, ppDeformationCalculationType, ppFullyCoupledCalculation, 15},
      {ppDeformationCalculationData, ppDeformationCalculationType, ppFieldStressCalculation, 16},
      {ppDeformationCalculationData, ppDeformationCalculationType, ppNoDeformationCalculation, 14},
      {ppLoadingInputData, ppLoadingInputType, ppNoneType, 201},
      {ppLoadingInputData, ppLoadingInputType, ppStagedConstructionLoadingType, 201},
      {ppLoadingInputData, ppLoadingInputType, ppMinimumPorePressureLoadingType, 207},
      {ppLoadingInputData, ppLoadingInputType, ppDegreeOfConsolidationLoadingType, 209},
      {ppLoadingInputData, ppLoadingInputType, ppIncrementalMultipliersLoadingType, 204},
      {ppLoadingInputData, ppLoadingInputType, ppTargetSumMSFLoadingType, 202},
      {ppPorePressureCalculationData, ppPorePressureCalculationType, ppNoneType, 0},
      {ppPorePressureCalculationData, ppPorePressureCalculationType, ppPhreaticType, 0},
      {ppPorePressureCalculationData, ppPorePressureCalculationType, ppSteadyStateType, 1},
      {ppPorePressureCalculationData, ppPorePressureCalculationType, ppTransientType, 2},
      {ppPorePressureCalculationData, ppPorePressureCalculationType, ppUsePreviousPhaseType, 3},
      {ppPorePressureCalculationData, ppPorePressureCalculationType, ppSteadyStateWithTimeType, 4},
  };
  // All cases share one database with a phase for each. Phase 0 is the root, so the case at index
  // i becomes phase i + 1; the first case is read back from phase 1.
  TPhaseDatabasePlan plan;
  plan.Phases.push_back({0, -1, "Initial"});
  for (std::size_t i = 0; i < std::size(cases); ++i)
    plan.Phases.push_back(
        WithCalculation({static_cast<std::int32_t>(i + 1), 0, "P"}, cases[i].Parent, cases[i].Child, cases[i].Value));
  const TPhaseDataList& phases = Load(plan);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const TPhaseParameters& p = phases.GetPhaseData(static_cast<std::int32_t>(i + 1))->Parameters();
    // The parent type tells which of the three fields the case is about; the other two fields of
    // that phase are not checked.
    const std::int32_t actual = cases[i].Parent == ppDeformationCalculationData ? p.CalcType
                                : cases[i].Parent == ppLoadingInputData         ? p.LoadInput
                                                                                : p.PorePressureType;
    EXPECT_EQ(actual, cases[i].Code);
  }
}

TEST_F(DatabasePhaseLoaderTest, ATypeOutsideTheTablesRaisesAndThePhasesBeforeItStay) {
  struct Case {
    TPhaseParameterType Parent, Child, Value;
    std::string Message;
  };
  // The number at the end of each message is the numeric value of the parameter type that was not
  // recognised. The case with an empty message is a valid type and shows that the same plan loads
  // completely when nothing is wrong.
  const Case cases[] = {
      {ppDeformationCalculationData, ppDeformationCalculationType, ppThermalCalculation,
       "Fatal error: Could not determine calculation type from phase parameter: 174."},
      {ppLoadingInputData, ppLoadingInputType, ppPlasticCalculation,
       "Fatal error: Could not determine loading type from phase parameter: 69."},
      {ppPorePressureCalculationData, ppPorePressureCalculationType, ppTransientType, ""},
      {ppPorePressureCalculationData, ppPorePressureCalculationType, ppSafetyCalculation,
       "Fatal error: Could not determine pore pressure type from phase parameter: 71."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Message);
    TPhaseDatabasePlan plan;
    plan.Phases = {{0, -1, "Initial"}, WithCalculation({1, 0, "Bad"}, c.Parent, c.Child, c.Value), {2, 0, "After"}};
    std::string error;
    const TPhaseDataList& phases = Load(plan, &error);
    EXPECT_EQ(error, c.Message);
    // The phases are listed in the order 0, 1, 2. A phase is already in the list when its types
    // are read, so after the error at phase 1 the list holds phases 0 and 1, and phase 2 is never
    // reached. Without an error there are 3.
    EXPECT_EQ(phases.Count(), c.Message.empty() ? 3 : 2);
  }
}

TEST_F(DatabasePhaseLoaderTest, TwoParentsOfATypeAndAMissingConnectionEndTheListing) {
  TPhaseDatabasePlan plan;
  TPhaseSpec twice{0, -1, "Initial"};
  twice.Parameters = test::ParentWithTypeChild(ppLoadingInputData, ppLoadingInputType, ppTargetSumMSFLoadingType);
  // This second parent is an entry without a value and comes from the kernel. The lookup goes by
  // type alone, so it finds both entries and cannot choose.
  twice.Parameters.push_back({ppLoadingInputData, crKernel, -1, diNone, {}});
  plan.Phases = {twice};
  std::string error;
  Load(plan, &error);
  EXPECT_EQ(error, "Multiple parent parameters found for 170");

  TPhaseDataList phases;
  // A null facade, and below a facade that was never connected, give false and raise nothing.
  EXPECT_FALSE(TPhaseLoader_SQLite(nullptr).PopulatePhases(phases));
  TProjectDBFacade unconnected;
  EXPECT_FALSE(TPhaseLoader_SQLite(&unconnected).PopulatePhases(phases));
}

TEST_F(DatabasePhaseLoaderTest, TheLoaderWithoutResultsListsThePhasesOfTheStatusCheckProject) {
  TPhaseDatabasePlan plan;
  plan.Phases = {{0, -1, "Initial", 1}, {1, 0, "Dig", 2}};
  const std::string file = FFolder.Path("status.db");
  test::WritePhaseDatabase(file, plan);
  // The fixture's helper builds the other loader, so the database is opened here directly. The
  // facade must live until the loader has finished.
  const auto facade = test::OpenDatabaseReadOnly(file);
  TPhaseDataList phases;
  EXPECT_TRUE(TPhaseLoaderWithoutResults_SQLite(facade.get()).PopulatePhases(phases));
  ASSERT_EQ(phases.Count(), 2);
  // Despite the loader's name, a phase with two steps is reported as having results.
  EXPECT_TRUE(phases[1]->HasResults());
}

}  // namespace phase_loader_test
}  // namespace qvx
