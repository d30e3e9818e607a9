/*
 * Exercises the calculation settings object and the values a calculation reached, both through
 * their setters and through the intrinsic properties that expose them by name. TCalcInfo refers to
 * a TReached that it does not own, so clones share it and lookups by identifier pass on to it.
 * Iteration records are the opposite: a clone gets its own copies. Several tests first set values
 * that differ from the defaults, then reset or clone, so that a field left out shows up. The order
 * of calls matters for the calculation mode, since setting classic mode in 2D also changes the
 * cut-off settings.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/CalcInfo.h"
#include "model/IPConfigurationModifier.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "tests/support/ScopedToggles.h"

namespace qvx::calc_info_test {

using enum TQuantityType_DataModel;

// Null stands for two cases, a name without a property and a property of another kind, because the
// cast of null is null again. The property table below asserts the result before using it.
TIPDoubleFromProperty* DoubleProperty(TQvxObservableObject* AObject, const std::string& AName) {
  return dynamic_cast<TIPDoubleFromProperty*>(AObject->GetIntrinsicPropertyByName(AName));
}

TEST(Reached, NewAndResetValues) {
  auto reached = TReached::Create(nullptr);
  EXPECT_EQ(reached->GetObjectTypeName(TReached::StaticClassType()), "Reached");
  // The sums for weight, area and Msf start at 1; the values in the list below, SumMStage among
  // them, start at 0. ResetData keeps to the same split.
  EXPECT_EQ(reached->SumMWeight(), 1.0);
  EXPECT_EQ(reached->SumMArea(), 1.0);
  EXPECT_EQ(reached->SumMSf(), 1.0);
  for (double value :
       {reached->MSf(), reached->MStage(), reached->PPMax(), reached->SumMTime(), reached->SumMDynTime(),
        reached->SumMStage(), reached->MArea(), reached->ExtraPol(), reached->RelStiff(), reached->GlobalError()})
    EXPECT_EQ(value, 0.0);
  // The forces and accelerations have no start value: none until a step gives them.
  for (double value : {reached->ForceX(), reached->ForceY(), reached->ForceZ(), reached->PseudoStaticAccelerationX(),
                       reached->PseudoStaticAccelerationY(), reached->PseudoStaticAccelerationZ()})
    EXPECT_TRUE(std::isnan(value)) << value;

  // These values differ from what ResetData gives, so the checks can tell a kept value from a
  // reset one. GlobalError, for instance, goes from 0.01 back to 0, and SumMWeight from 0.5 back
  // to 1.
  reached->SetForceX(10.0);
  reached->SetForceY(-20.0);
  reached->SetForceZ(30.0);
  reached->SetPseudoStaticAccelerationX(0.1);
  reached->SetMSf(1.4);
  reached->SetSumMWeight(0.5);
  reached->SetGlobalError(0.01);
  reached->ResetData();
  // The forces and accelerations stay; the rest starts again.
  EXPECT_EQ(reached->ForceX(), 10.0);
  EXPECT_EQ(reached->ForceY(), -20.0);
  EXPECT_EQ(reached->ForceZ(), 30.0);
  EXPECT_EQ(reached->PseudoStaticAccelerationX(), 0.1);
  EXPECT_EQ(reached->MSf(), 0.0);
  EXPECT_EQ(reached->SumMWeight(), 1.0);
  EXPECT_EQ(reached->GlobalError(), 0.0);
  // Every value to none: a source that holds some sets them afterwards.
  reached->SetAllNone();
  // All nineteen values are listed, among them ForceX, which ResetData had left at 10. isnan is
  // needed because NaN compares unequal to itself, so EXPECT_EQ could not check it.
  for (double value :
       {reached->MSf(), reached->MStage(), reached->PPMax(), reached->SumMTime(), reached->SumMDynTime(),
        reached->SumMWeight(), reached->SumMArea(), reached->SumMSf(), reached->SumMStage(), reached->MArea(),
        reached->ForceX(), reached->ForceY(), reached->ForceZ(), reached->PseudoStaticAccelerationX(),
        reached->PseudoStaticAccelerationY(), reached->PseudoStaticAccelerationZ(), reached->ExtraPol(),
        reached->RelStiff(), reached->GlobalError()})
    EXPECT_TRUE(std::isnan(value)) << value;
}

// The twelve values set here differ from each other, so a clone that swapped two fields would
// fail, as would one that lost a field.
TEST(Reached, CloneCopiesValuesButNotParentStep) {
  auto reached = TReached::Create(nullptr);
  TObject step;
  reached->SetParentStep(&step);
  reached->SetMStage(0.75);
  reached->SetPPMax(-12.5);
  reached->SetSumMTime(3.0);
  reached->SetSumMDynTime(0.2);
  reached->SetSumMArea(0.9);
  reached->SetSumMSf(1.3);
  reached->SetSumMStage(0.6);
  reached->SetMArea(4.0);
  reached->SetForceY(7.0);
  reached->SetPseudoStaticAccelerationY(0.05);
  reached->SetExtraPol(2.0);
  reached->SetRelStiff(0.8);
  auto clone = reached->Clone();
  EXPECT_EQ(clone->ParentStep(), nullptr);
  EXPECT_EQ(clone->MStage(), 0.75);
  EXPECT_EQ(clone->PPMax(), -12.5);
  EXPECT_EQ(clone->SumMTime(), 3.0);
  EXPECT_EQ(clone->SumMDynTime(), 0.2);
  EXPECT_EQ(clone->SumMArea(), 0.9);
  EXPECT_EQ(clone->SumMSf(), 1.3);
  EXPECT_EQ(clone->SumMStage(), 0.6);
  EXPECT_EQ(clone->MArea(), 4.0);
  EXPECT_EQ(clone->ForceY(), 7.0);
  EXPECT_EQ(clone->PseudoStaticAccelerationY(), 0.05);
  EXPECT_EQ(clone->ExtraPol(), 2.0);
  EXPECT_EQ(clone->RelStiff(), 0.8);
}

TEST(Reached, IntrinsicPropertiesAreReadOnlyWithCaptionsKindsAndLegacyNames) {
  auto reached = TReached::Create(nullptr);
  reached->SetSumMTime(42.0);
  reached->SetPPMax(-3.0);
  reached->SetForceZ(5.0);
  // A new object holds NaN here, which would not equal the 0 expected for ReachedForceX further
  // down, so the force is set explicitly.
  reached->SetForceX(0.0);

  struct Case {
    const char* Name;
    const char* Caption;
    TQuantityType_DataModel Kind;
  };
  // The names are not the accessor names: Pmax reads PPMax and Time reads SumMTime. The two sum
  // signs differ as well, U+03A3 for SumMweight and U+01A9 for SumMsf. They look alike on screen,
  // so a caption retyped by hand can fail the comparison.
  const Case cases[] = {
      {"Msf", "M_sf#", qtdmNone},
      {"Pmax", "Maximum excess pore pressure", qtdmStress},
      {"Time", "Reached total time", qtdmTime},
      {"DynamicTime", "Reached total dynamic time", qtdmDynamicTime},
      {"SumMweight", "\u03A3M_weight#", qtdmNone},
      {"SumMsf", "\u01A9M_sf#", qtdmNone},
      {"MArea", "M_Area#", qtdmArea},
      {"ForceZ", "ForceZ - Reached total force Z", qtdmPointForce},
      {"PseudoStaticAccelerationY", "Pseudo-static acceleration y", qtdmAccelerationInG},
      {"GlobalError", "Global error", qtdmNone},
  };
  for (const Case& c : cases) {
    TIPDoubleFromProperty* property = DoubleProperty(reached.get(), c.Name);
    ASSERT_NE(property, nullptr) << c.Name;
    EXPECT_EQ(property->PropertyCaption(), c.Caption) << c.Name;
    EXPECT_EQ(GetQuantityTypeOfIntrinsicProperty(property), c.Kind) << c.Name;
    EXPECT_TRUE(property->ReadOnly()) << c.Name;
    EXPECT_FALSE(property->IsDerived()) << c.Name;
    EXPECT_TRUE(property->IsPublished()) << c.Name;
  }
  EXPECT_EQ(DoubleProperty(reached.get(), "Time")->Value(), 42.0);
  // Nineteen values, no property of the parent step.
  EXPECT_EQ(reached->GetIntrinsicPropertyByName("ParentStep"), nullptr);

  // Old names lead to the new properties.
  const std::pair<const char*, double> legacy[] = {
      {"ReachedTime", 42.0}, {"PStop", -3.0}, {"ReachedForceZ", 5.0}, {"ReachedForceX", 0.0}};
  for (const auto& [name, value] : legacy) {
    // Old names are resolved by GetSubObjectByIdentifier, which returns the property of the new
    // name: PStop gives the property reading PPMax, here -3.
    auto* property = dynamic_cast<TIPDoubleFromProperty*>(reached->GetSubObjectByIdentifier(name));
    ASSERT_NE(property, nullptr) << name;
    EXPECT_EQ(property->Value(), value) << name;
  }
}

TEST(CalcInfo, NewObjectAndResetData) {
  auto info = TCalcInfo::Create(nullptr);
  EXPECT_EQ(info->ClassType().GetObjectTypeName(), "InputSettings");
  EXPECT_EQ(info->Reached(), nullptr);
  EXPECT_EQ(info->FacPre(), 1.0);
  EXPECT_EQ(info->KernelVersion(), "Unknown");
  // The iteration settings read -1 until they are set, so 0 stays distinguishable from a value
  // that was not given.
  EXPECT_EQ(info->MaxNIter(), -1);
  EXPECT_EQ(info->ArcLengthControl(), -1);
  EXPECT_EQ(info->MinIter(), -1);
  EXPECT_EQ(info->MaxIter(), -1);
  EXPECT_EQ(info->TolError(), -1.0);
  EXPECT_EQ(info->RelaxationFactor(), -1.0);
  EXPECT_EQ(info->CalculationType(), TCalculationType::calUndefined);
  EXPECT_EQ(info->IterInfo().Count(), 0);

  // The settings from here to the iteration record are cleared by ResetData, the ones after it are
  // kept. Values such as MaxIter 60 differ from the default -1, so a field that ResetData forgets
  // is noticed.
  info->SetIs64Bits(true);
  info->SetCalcMode2D(TCalculationMode::cmFlow);
  info->SetKernelVersion("24.1");
  info->SetMaxIter(60);
  info->SetTolError(0.01);
  info->SetUseTensionCutoff(true);
  info->SetTensionCutoffValue(5.0);
  info->SetCalculationType(TCalculationType::calPlastic);
  info->SetCalculationTypeFromPhase(303);
  info->SetLoadType(2);
  info->SetUpdatedMesh(true);
  info->SetMTime(10.0);
  info->IterInfo().Add(new TIterInfo);
  // Kept by ResetData:
  info->SetFacPre(2.0);
  info->SetMaxStepCount(250);
  info->SetSubStepCount(3);
  info->SetIgnoreSuction(true);
  info->SetIs3D(true);
  info->SetDesignApproachName("DA1");
  info->SetSolverType(TSolverType::stPardiso);
  info->SetMaximumCPUs(8);

  info->ResetData();
  EXPECT_FALSE(info->Is64Bits());
  EXPECT_EQ(info->CalcMode2D(), TCalculationMode::cmClassic);
  EXPECT_EQ(info->KernelVersion(), "Unknown");
  EXPECT_EQ(info->MaxIter(), -1);
  EXPECT_EQ(info->TolError(), -1.0);
  EXPECT_FALSE(info->UseTensionCutoff());
  EXPECT_EQ(info->TensionCutoffValue(), 0.0);
  EXPECT_EQ(info->CalculationType(), TCalculationType::calUndefined);
  EXPECT_EQ(info->CalculationTypeFromPhase(), 0);
  EXPECT_EQ(info->LoadType(), 0);
  EXPECT_FALSE(info->UpdatedMesh());
  EXPECT_EQ(info->MTime(), 0.0);
  EXPECT_EQ(info->IterInfo().Count(), 0);
  // FacPre keeps 2 although a new object starts at 1: ResetData does not bring the object back to
  // the state of a new one.
  EXPECT_EQ(info->FacPre(), 2.0);
  EXPECT_EQ(info->MaxStepCount(), 250);
  EXPECT_EQ(info->SubStepCount(), 3);
  EXPECT_TRUE(info->IgnoreSuction());
  EXPECT_TRUE(info->Is3D());
  EXPECT_EQ(info->DesignApproachName(), "DA1");
  EXPECT_EQ(info->SolverType(), TSolverType::stPardiso);
  EXPECT_EQ(info->MaximumCPUs(), 8);
}

TEST(CalcInfo, CloneSharesReachedAndCopiesIterationRecords) {
  auto reached = TReached::Create(nullptr);
  // CreateWithReached takes no ownership. The test keeps its own pointer so that it can read the
  // reached values after both settings objects are gone.
  auto info = TCalcInfo::CreateWithReached(nullptr, reached.get());
  EXPECT_EQ(info->Reached(), reached.get());
  for (int i = 0; i < 3; ++i) {
    auto* record = new TIterInfo;
    // Each number encodes its record and its index: record 2, index 0 gives 200.5 and record 1,
    // index 14 gives 114.5. The checks below use these two, so a copy with records or indices
    // shifted would fail.
    for (int v = 0; v < IterInfoValueCount; ++v) SetIterInfoValue(*record, v, i * 100 + v + 0.5);
    info->IterInfo().Add(record);
  }
  info->SetKernelVersion("kernel 7");
  info->SetCalcMode2D(TCalculationMode::cmAdvanced);
  info->SetIgnoreUndrainedActivatedClusters(true);
  info->SetCavitationCutoffValue(-100.0);
  info->SetHasDesignApproachInfo(true);
  info->SetDesignApproachIndex(2);
  info->SetLoadType(302);

  auto clone = info->Clone();
  EXPECT_EQ(clone->Reached(), reached.get());
  ASSERT_EQ(clone->IterInfo().Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(clone->IterInfo()[i], info->IterInfo()[i]);  // new records
    EXPECT_EQ(clone->IterInfo()[i]->Data, info->IterInfo()[i]->Data);
  }
  EXPECT_EQ(GetIterInfoValue(*clone->IterInfo()[2], iivGlobalError), 200.5);
  EXPECT_EQ(GetIterInfoValue(*clone->IterInfo()[1], iivHardeningPoints), 114.5);
  EXPECT_EQ(clone->KernelVersion(), "kernel 7");
  EXPECT_EQ(clone->CalcMode2D(), TCalculationMode::cmAdvanced);
  EXPECT_TRUE(clone->IgnoreUndrainedActivatedClusters());
  EXPECT_EQ(clone->CavitationCutoffValue(), -100.0);
  EXPECT_TRUE(clone->HasDesignApproachInfo());
  EXPECT_EQ(clone->DesignApproachIndex(), 2);
  EXPECT_EQ(clone->LoadType(), 302);

  // The clone's records are its own.
  info->IterInfo().Clear();
  EXPECT_EQ(clone->IterInfo().Count(), 3);
  // Freeing the calculation information leaves the reached values alone.
  info.reset();
  clone.reset();
  EXPECT_EQ(reached->SumMSf(), 1.0);
}

// Valid indices run from 0 to 14. The test takes the first index beyond each end, 15 and -1, and
// then the last valid one, where the value has to come back unchanged.
TEST(CalcInfo, IterInfoValueIndexOutsideTheRecordRaises) {
  TIterInfo record;
  EXPECT_THROW(GetIterInfoValue(record, 15), EArgumentOutOfRangeException);
  EXPECT_THROW(SetIterInfoValue(record, -1, 1.0), EArgumentOutOfRangeException);
  SetIterInfoValue(record, 14, -2.25);
  EXPECT_EQ(GetIterInfoValue(record, 14), -2.25);
}

TEST(CalcInfo, LoadTypeNameLooksUpExactIdentifiers) {
  auto info = TCalcInfo::Create(nullptr);
  // An empty identifier would turn the following lookup into a search for an empty name, so the
  // test stops here if the table has none at 2.
  ASSERT_FALSE(CalcTypeCodeIdentifiers(2).empty());
  const std::string consolidation(CalcTypeCodeIdentifiers(2));
  // Setting the name stores a number: the table is searched for the identifier and the index found
  // becomes the load type. LoadTypeName then reads the table at that index.
  info->SetLoadTypeName(consolidation);
  // The same identifier stands at 302 as well: the first index wins.
  EXPECT_EQ(info->LoadType(), 2);
  EXPECT_EQ(info->LoadTypeName(), consolidation);

  std::string otherCase = consolidation;
  // toupper is undefined for negative values other than EOF, and plain char may be signed, hence
  // the cast to unsigned char first.
  for (char& c : otherCase) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Set to 4 beforehand, so that a match that ignored case would show as a change to 2. A name
  // that is not found leaves the number as it was and raises nothing.
  info->SetLoadType(4);
  info->SetLoadTypeName(otherCase);
  EXPECT_EQ(info->LoadType(), 4);
  info->SetLoadTypeName("no such load type");
  EXPECT_EQ(info->LoadType(), 4);

  // An index without identifier reads empty, also beyond the table.
  info->SetLoadType(500);
  EXPECT_EQ(info->LoadTypeName(), std::string(CalcTypeCodeIdentifiers(500)));
  info->SetLoadType(60000);
  EXPECT_EQ(info->LoadTypeName(), "");
}

TEST(CalcInfo, ClassicModeSwitchesCutOffsOnIn2DOnly) {
  auto info = TCalcInfo::Create(nullptr);
  info->SetUseTensionCutoff(true);
  info->SetTensionCutoffValue(5.0);
  info->SetCavitationCutoffValue(7.0);
  // Setting the mode has side effects. Both cut-offs are switched on, the tension value 5 stays,
  // and the cavitation value goes from 7 to 0. A caller that wants another cavitation value in
  // classic 2D has to set it after the mode.
  info->SetCalcMode2D(TCalculationMode::cmClassic);
  EXPECT_TRUE(info->UseTensionCutoff());
  EXPECT_EQ(info->TensionCutoffValue(), 5.0);
  EXPECT_TRUE(info->UseCavitationCutoff());
  EXPECT_EQ(info->CavitationCutoffValue(), 0.0);

  auto info3D = TCalcInfo::Create(nullptr);
  // Set before the mode, so that SetCalcMode2D already sees a 3D object and leaves the cut-offs
  // alone.
  info3D->SetIs3D(true);
  info3D->SetCalcMode2D(TCalculationMode::cmClassic);
  EXPECT_FALSE(info3D->UseTensionCutoff());
  EXPECT_FALSE(info3D->UseCavitationCutoff());

  auto advanced = TCalcInfo::Create(nullptr);
  advanced->SetCalcMode2D(TCalculationMode::cmAdvanced);
  EXPECT_EQ(advanced->CalcMode2D(), TCalculationMode::cmAdvanced);
  EXPECT_FALSE(advanced->UseTensionCutoff());
}

TEST(CalcInfo, TestableCalculationTypeAndCodeFlags) {
  using enum TTestableCalculationType;
  struct Case {
    bool Is3D;
    TCalculationMode Mode;
    TCalcTypeCode Code;
    TTestableCalculationType Expected;
  };
  // The result depends on mode and code together. Code 2 gives the EPP type in classic mode but
  // plain advanced in advanced mode, and code 13 gives the TPP type in advanced mode but plain
  // flow in flow mode. In 3D even the dynamic code 4 gives tctOther, and so does the mode value 7
  // made by a cast.
  const Case cases[] = {
      {true, TCalculationMode::cmClassic, 4, tctOther},
      {false, TCalculationMode::cmFlow, 10, tct2DDynamics},  // the dynamic test comes first
      {false, TCalculationMode::cmClassic, 4, tct2DDynamics},
      {false, TCalculationMode::cmClassic, 2, tct2DClassicEPP},
      {false, TCalculationMode::cmClassic, 1, tct2DClassic},
      {false, TCalculationMode::cmAdvanced, 13, tct2DAdvancedTPP},
      {false, TCalculationMode::cmAdvanced, 2, tct2DAdvanced},
      {false, TCalculationMode::cmFlow, 13, tct2DFlow},
      {false, static_cast<TCalculationMode>(7), 1, tctOther},
  };
  for (const Case& c : cases) {
    auto info = TCalcInfo::Create(nullptr);
    info->SetIs3D(c.Is3D);
    info->SetCalcMode2D(c.Mode);
    info->SetCalculationTypeFromPhase(c.Code);
    EXPECT_EQ(info->TestableCalculationType(), c.Expected) << c.Code;
  }

  // One object runs through the codes in turn. The flags follow the current code, so the last one,
  // 2, has to switch off what earlier codes switched on.
  auto info = TCalcInfo::Create(nullptr);
  const std::tuple<TCalcTypeCode, bool, bool, bool> flags[] = {{4, true, false, false},
                                                               {10, true, false, false},
                                                               {303, false, true, false},
                                                               {15, false, false, true},
                                                               {2, false, false, false}};
  for (const auto& [code, dynamic, safety, coupled] : flags) {
    info->SetCalculationTypeFromPhase(code);
    EXPECT_EQ(info->IsDynamic(), dynamic) << code;
    EXPECT_EQ(info->IsSafety(), safety) << code;
    EXPECT_EQ(info->IsFullyCoupled(), coupled) << code;
  }
}

TEST(CalcInfo, IntrinsicPropertiesAndLegacyNames) {
  auto reached = TReached::Create(nullptr);
  reached->SetSumMTime(12.0);
  auto info = TCalcInfo::CreateWithReached(nullptr, reached.get());
  info->SetSolverType(TSolverType::stKelvo);
  info->SetCalcMode2D(TCalculationMode::cmFlow);
  info->SetCalculationType(TCalculationType::calConsolidation);
  info->SetIs64Bits(true);
  info->SetMTime(3.5);
  info->SetDesignApproachName("DA2");
  info->SetLoadTypeName(std::string(CalcTypeCodeIdentifiers(2)));

  // Published and unpublished properties, all read-only.
  const std::pair<const char*, bool> published[] = {{"TimeInterval", true},
                                                    {"MultiplierFactor", false},
                                                    {"CalculationMode2D", false},
                                                    {"MaxNIter", false},
                                                    {"DesignApproachIndex", false},
                                                    {"Solver", true},
                                                    {"ForceFullyDrainedOnActivation", true},
                                                    {"MaxCores", true}};
  for (const auto& [name, isPublished] : published) {
    TQvxIntrinsicProperty* property = info->GetIntrinsicPropertyByName(name);
    ASSERT_NE(property, nullptr) << name;
    EXPECT_EQ(property->IsPublished(), isPublished) << name;
    EXPECT_TRUE(property->ReadOnly()) << name;
  }

  auto* timeInterval = DoubleProperty(info.get(), "TimeInterval");
  EXPECT_EQ(timeInterval->Value(), 3.5);
  EXPECT_EQ(GetQuantityTypeOfIntrinsicProperty(timeInterval), qtdmTime);
  EXPECT_EQ(GetQuantityTypeOfIntrinsicProperty(DoubleProperty(info.get(), "TimeIntervalSeconds")), qtdmDynamicTime);

  auto* solver = dynamic_cast<TIPEnumeration*>(info->GetIntrinsicPropertyByName("Solver"));
  ASSERT_NE(solver, nullptr);
  EXPECT_EQ(solver->StrValueOriginal(), "Kelvo (multicore iterative)");
  auto* mode = dynamic_cast<TIPEnumeration*>(info->GetIntrinsicPropertyByName("CalculationMode2D"));
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->StrValueOriginal(), "Flow");
  auto* calculationType = dynamic_cast<TIPEnumeration*>(info->GetIntrinsicPropertyByName("DeformCalcType"));
  ASSERT_NE(calculationType, nullptr);
  EXPECT_EQ(calculationType->StrValueOriginal(), "Consolidation calculation");

  // Old names, and the reached values through the calculation information.
  auto* is64 = dynamic_cast<TIPBoolean*>(info->GetSubObjectByIdentifier("Is64Bits"));
  ASSERT_NE(is64, nullptr);
  EXPECT_TRUE(is64->Value());
  auto* loadType = dynamic_cast<TIPText*>(info->GetSubObjectByIdentifier("LoadTypeName"));
  ASSERT_NE(loadType, nullptr);
  EXPECT_EQ(loadType->GetValue(), std::string(CalcTypeCodeIdentifiers(2)));
  auto* approach = dynamic_cast<TIPText*>(info->GetSubObjectByIdentifier("DesignApproach"));
  ASSERT_NE(approach, nullptr);
  EXPECT_EQ(approach->GetValue(), "DA2");
  // Neither name belongs to the settings object: the lookup goes on to the reached values and
  // returns a property owned by them. ReachedTime is an old name there, so it takes both steps.
  // The 12 comes from SumMTime, whereas the 3.5 of MTime is found under TimeInterval.
  for (const char* name : {"Time", "ReachedTime"}) {
    auto* time = dynamic_cast<TIPDoubleFromProperty*>(info->GetSubObjectByIdentifier(name));
    ASSERT_NE(time, nullptr) << name;
    EXPECT_EQ(time->Owner(), reached.get());
    EXPECT_EQ(time->Value(), 12.0);
  }
  EXPECT_EQ(info->GetSubObjectByIdentifier("NoSuchValue"), nullptr);
  // Without reached values only the own properties answer.
  auto alone = TCalcInfo::Create(nullptr);
  // Msf is a property of the reached values, so without them the lookup ends in null instead of
  // raising.
  EXPECT_EQ(alone->GetSubObjectByIdentifier("Msf"), nullptr);
  EXPECT_NE(alone->GetSubObjectByIdentifier("Solver"), nullptr);
}

TEST(CalcInfo, HiddenSettingUnpublishesKernelVersion) {
  auto info = TCalcInfo::Create(nullptr);
  EXPECT_TRUE(info->GetIntrinsicPropertyByName("KernelVersion")->IsPublished());

  for (bool hide : {false, true}) {
    // Created inside the loop, so each round has its own toggles and the file made in the second
    // round does not outlast it.
    test::ScopedToggles toggles;
    if (hide) toggles.CreateToggleFile("VISTAR_HIDE_VOLATILE_PROPERTIES");
    TQvxIntrinsicPropertyDeclarationList list;
    // The hiding changes declarations that are already in the list, so they have to be created
    // before HideVolatileIPDeclarations is called. A local list keeps the change inside this
    // round.
    TypeInfoRegisters::CreateDeclarations<TCalcInfo>(&list);
    TCalcInfo::HideVolatileIPDeclarations(&list);
    EXPECT_EQ(list.GetDeclarationFor("KernelVersion")->Configuration().Contains(ipkNotPublished), hide);
    EXPECT_FALSE(list.GetDeclarationFor("Solver")->Configuration().Contains(ipkNotPublished));
  }
}

}  // namespace qvx::calc_info_test
