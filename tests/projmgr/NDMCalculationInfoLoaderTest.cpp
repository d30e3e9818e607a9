/*
 * Checks how the calculation settings of one phase get from a project database into a TCalcInfo. A
 * test describes the phase's parameters as a list of specs; the fixture writes them to a temporary
 * database, opens it read-only and runs the loader on phase 0. The information object is shared by
 * the loads of a test and starts with marker values, so a later expectation tells apart a value
 * that was read, one that was reset and one that was never touched.
 */
#include <gtest/gtest.h>

#include "model/CalcInfo.h"
#include "loaders/PhaseLoaderData.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/ProjectDBFacade.h"
#include "project/manager/NDMCalculationInfoLoader.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PhaseDatabaseWriter.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace ndm_calculation_info_loader_test {

using namespace TProjectDB;
using test::MessageOf;
using test::TPhaseParameterSpec;

// The deformation parent at position AParent with its children (type child first).
std::vector<TPhaseParameterSpec> Deformation(TPhaseParameterType ACalculation,
                                             std::vector<TPhaseParameterSpec> AChildren, int AParent = 0) {
  // Children name their parent by its position in the complete list, so AParent must be the index
  // at which the caller will place this block. With the default 0 the parent is entry 0, its type
  // child entry 1, and AChildren follow from 2.
  auto parameters =
      test::ParentWithTypeChild(ppDeformationCalculationData, ppDeformationCalculationType, ACalculation, AParent);
  for (TPhaseParameterSpec& child : AChildren) {
    // Whatever parent a child spec came with is overwritten, so tests can build the children
    // without knowing the position.
    child.Parent = AParent;
    parameters.push_back(std::move(child));
  }
  return parameters;
}

// One phase (number 0) with the parameters, loaded into a calculation information.
class NDMCalculationInfoLoaderTest : public ::testing::Test {
protected:
  NDMCalculationInfoLoaderTest() {
    // Markers that differ from the 0 read for a missing child: after a load, 250 means that the
    // step count was left alone and 0 that its parent was there but the child was not.
    FInfo->SetMaxStepCount(250);
    FInfo->SetTolError(0.01);
    FInfo->SetSubStepCount(7);
  }

  // May be called several times in a test. The database is written anew for each call, but FInfo
  // is kept, so what a load does not set stays from the load before.
  void Load(const std::vector<TPhaseParameterSpec>& AParameters, bool AIs3D = true) {
    test::TPhaseDatabasePlan plan;
    plan.Phases.push_back({0, -1, "Initial", 0, false, false, AParameters});
    const std::string file = FFolder.Path("settings.db");
    test::WritePhaseDatabase(file, plan);
    FFacade = test::OpenDatabaseReadOnly(file);
    // The dimension goes to the information and to the loader data alike, so the two cannot
    // disagree about a plane or a solid model.
    FInfo->SetIs3D(AIs3D);
    TPhaseLoaderData data;
    data.FIs3D = AIs3D;
    data.FPhase = FFacade->GetPhase(0, phtMain);
    data.FCalcInfo = FInfo.get();
    TNDMCalculationInfoLoader(data, FFacade.get()).Load();
  }

  // Declared before the facade and so destroyed after it: the database in the folder is closed
  // before the folder object goes.
  test::ScopedTempFolder FFolder;
  std::unique_ptr<TProjectDBFacade> FFacade;
  QvxPtr<TCalcInfo> FInfo = TCalcInfo::Create(nullptr);
};

TEST_F(NDMCalculationInfoLoaderTest, DeformationChildrenFillTheSettingsAndUpdatedMeshWinsOverTheKind) {
  Load(Deformation(
      ppPlasticCalculation,
      {test::BooleanParameter(ppUseUpdatedMesh, true), test::BooleanParameter(ppIgnoreSuction, true),
       test::BooleanParameter(ppUseUpdatedWaterPressure, true),
       test::BooleanParameter(ppIgnoreUndrainedBehaviour, true),
       test::BooleanParameter(ppIgnoreUndrainedActivatedCluster, true),
       test::UnsignedParameter(ppMaximumNumberOfSteps, 1000), test::DoubleParameter(ppOverRelaxationFactor, 1.2),
       test::DoubleParameter(ppToleratedError, 0.005), test::BooleanParameter(ppUseCavitationCutOff, true)}));
  // The type child says plastic, so this value can only come from the updated mesh flag.
  EXPECT_EQ(FInfo->CalculationType(), TCalculationType::calUpdatedMesh);
  EXPECT_TRUE(FInfo->UpdatedMesh());
  EXPECT_TRUE(FInfo->IgnoreSuction());
  EXPECT_TRUE(FInfo->UseUpdatedWaterPressures());
  EXPECT_TRUE(FInfo->IgnoreUndrainedBehavior());
  EXPECT_TRUE(FInfo->IgnoreUndrainedActivatedClusters());
  // 1000 and, below, 0.005 replace the constructor's 250 and 0.01, which proves that both were
  // read.
  EXPECT_EQ(FInfo->MaxStepCount(), 1000);
  EXPECT_DOUBLE_EQ(FInfo->RelaxationFactor(), 1.2);
  EXPECT_DOUBLE_EQ(FInfo->TolError(), 0.005);
  EXPECT_TRUE(FInfo->UseCavitationCutoff());
}

TEST_F(NDMCalculationInfoLoaderTest, TheDeformationKindMapsToACalculationType) {
  // Several kinds share calInitial, so the mapping cannot be turned round to get the kind back
  // from the type.
  const struct {
    TPhaseParameterType Kind;
    TCalculationType Expected;
  } cases[] = {{ppPlasticCalculation, TCalculationType::calPlastic},
               {ppConsolidationCalculation, TCalculationType::calConsolidation},
               {ppDynamicCalculation, TCalculationType::calDynamic},
               {ppFullyCoupledCalculation, TCalculationType::calCoupled},
               {ppSafetyCalculation, TCalculationType::calInitial},
               {ppK0Calculation, TCalculationType::calInitial},
               {ppGravityLoadingCalculation, TCalculationType::calInitial}};
  for (const auto& c : cases) {
    // The same information is loaded for each kind, so a type left from the previous round would
    // show up as a mismatch at the next differing kind.
    Load(Deformation(c.Kind, {}));
    EXPECT_EQ(FInfo->CalculationType(), c.Expected) << static_cast<int>(c.Kind);
    EXPECT_FALSE(FInfo->UpdatedMesh());
    // Children missing under the parent read as their defaults.
    EXPECT_EQ(FInfo->MaxStepCount(), 0);
  }
}

TEST_F(NDMCalculationInfoLoaderTest, WithoutTheDeformationParentNothingChanges) {
  // A deformation child without parent, and a child written by the kernel only, are not read.
  Load({test::UnsignedParameter(ppMaximumNumberOfSteps, 99)}, false);
  // The step count 99 was in the database but has no parent, so the constructor's 250 stays.
  EXPECT_EQ(FInfo->MaxStepCount(), 250);
  EXPECT_DOUBLE_EQ(FInfo->TolError(), 0.01);
  EXPECT_EQ(FInfo->CalculationType(), TCalculationType::calUndefined);
  // This was a plane load, yet the tension cut-off stays off: switching the cut-offs on for plane
  // phases depends on the deformation parent being there.
  EXPECT_FALSE(FInfo->UseTensionCutoff());
  EXPECT_EQ(FInfo->SubStepCount(), 7);

  auto kernelOnly = Deformation(ppPlasticCalculation, {});
  // The parent index 0 is right, so only the creator keeps the 77 from being read. The result is
  // the 0 of a missing child, not the earlier 250.
  kernelOnly.push_back(test::UnsignedParameter(ppMaximumNumberOfSteps, 77, crKernel, 0));
  Load(kernelOnly);
  EXPECT_EQ(FInfo->MaxStepCount(), 0);
}

TEST_F(NDMCalculationInfoLoaderTest, APlanePhaseEndsWithBothCutOffsOnAndA3DPhaseKeepsWhatItRead) {
  // The stored false is the opposite of what is expected next: in a plane phase the forced cut-off
  // must win over the value read.
  Load(Deformation(ppPlasticCalculation, {test::BooleanParameter(ppUseCavitationCutOff, false)}), false);
  EXPECT_TRUE(FInfo->UseCavitationCutoff());
  EXPECT_EQ(FInfo->CavitationCutoffValue(), 0.0);
  EXPECT_TRUE(FInfo->UseTensionCutoff());
  EXPECT_EQ(FInfo->TensionCutoffValue(), 0.0);

  // A fresh object is needed because the plane load has turned the tension cut-off on and the
  // solid load would not turn it off again.
  FInfo = TCalcInfo::Create(nullptr);
  Load(Deformation(ppPlasticCalculation, {test::BooleanParameter(ppUseCavitationCutOff, false)}), true);
  EXPECT_FALSE(FInfo->UseCavitationCutoff());
  EXPECT_FALSE(FInfo->UseTensionCutoff());
}

TEST_F(NDMCalculationInfoLoaderTest, WithoutASolverParameterTheSolverStaysAndTheProcessorCountIsRead) {
  FInfo->SetSolverType(TSolverType::stPardiso);
  // The processor count stands at the top level, without a parent, and is read although the list
  // has no deformation parent.
  Load({test::UnsignedParameter(ppMaximumCPUCount, 8)});
  EXPECT_EQ(FInfo->MaximumCPUs(), 8);
  EXPECT_EQ(FInfo->SolverType(), TSolverType::stPardiso);
}

TEST_F(NDMCalculationInfoLoaderTest, TheSolverValueNamesTheSolverOrRaises) {
  // The value of a solver parameter is itself the database id of a parameter type. The spec
  // therefore takes the data of an unsigned parameter but is marked as a reference into the phase
  // parameter table.
  const auto solver = [](TPhaseParameterType AValue, TCreator ACreator = crInput) {
    return TPhaseParameterSpec{ppSolverType, ACreator, -1, diPhaseParameterTableID,
                               test::UnsignedParameter(ppNone, ToDatabaseId(AValue)).Data};
  };
  Load({solver(ppKelvoSolver)});
  EXPECT_EQ(FInfo->SolverType(), TSolverType::stKelvo);
  // The input program's value stands first in the list and still loses, so the creator decides and
  // not the order. Deformation children differ: there a kernel value is not read at all.
  Load({solver(ppClassicSolver), solver(ppPardisoSolver, crKernel)});  // the kernel's value first
  EXPECT_EQ(FInfo->SolverType(), TSolverType::stPardiso);
  // Neither the empty type, whose number is 0, nor a valid type that is no solver may pass
  // silently; both raise with their number.
  EXPECT_EQ(MessageOf([&] { Load({solver(ppNone)}); }), "Unexpected phase calculation type 0");
  EXPECT_EQ(MessageOf([&] { Load({solver(ppPlasticCalculation)}); }),
            "Unexpected phase calculation type " + std::to_string(static_cast<int>(ppPlasticCalculation)));
}

TEST_F(NDMCalculationInfoLoaderTest, TheDynamicParentGivesTheSubStepCount) {
  // The child's parent index 0 is the dynamic parent, the first entry of the list.
  Load({TPhaseParameterSpec{ppDynamicCalculationData, crInput, -1, diNone, {}},
        test::UnsignedParameter(ppMaximumNumberOfSubSteps, 4, crInput, 0)});
  EXPECT_EQ(FInfo->SubStepCount(), 4);
  // With the parent but no child the count falls from 4 to 0. Without the parent it would have
  // stayed.
  Load({TPhaseParameterSpec{ppDynamicCalculationData, crInput, -1, diNone, {}}});
  EXPECT_EQ(FInfo->SubStepCount(), 0);
}

TEST_F(NDMCalculationInfoLoaderTest, TwoDeformationParentsRaise) {
  auto parameters = Deformation(ppPlasticCalculation, {});
  // The first block fills positions 0 and 1, so the second parent stands at 2 and its child has to
  // point there.
  const auto second = Deformation(ppSafetyCalculation, {}, 2);
  parameters.insert(parameters.end(), second.begin(), second.end());
  EXPECT_EQ(MessageOf([&] { Load(parameters); }),
            "Multiple parent parameters found for " + std::to_string(static_cast<int>(ppDeformationCalculationData)));
}

}  // namespace ndm_calculation_info_loader_test
}  // namespace qvx
