// The user-defined soil-model strategy over the stand-in libraries: the complete
// one as "usermod64.so" (models Hypoplastic with three parameters and Creep with
// one) and the Fortran-style one as "fortran64.so" (one model of one parameter).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "materials/classic/SoilStrategies.h"
#include "materials/classic/UserDLLs.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/ScopedUserDLLFolder.h"

using namespace qvx;
using namespace qvx::test;

namespace soil_user_defined_test {

// The folder comes from the QVX_TEST_UDSM_MODULES macro, so "fortran" gives a path that ends in
// "/libudsm_fortran.so".
std::string UdsmModule(const std::string& AVariant) {
  return std::string(QVX_TEST_UDSM_MODULES) + "/libudsm_" + AVariant + ".so";
}

// The cast to a reference throws std::bad_cast when the set has a strategy of another type, so a
// wrongly built set ends the test here.
TMatSoilUserDefinedStrategy& UserDefined(TMatSoil& ASoil) {
  return dynamic_cast<TMatSoilUserDefinedStrategy&>(*ASoil.Strategy());
}

// Gives null when the property is not a text list. The callers dereference the result at once, so
// the set must be one whose model is chosen from a list.
TIPTextFromList* ModelChoice(TMatSoil& ASoil) {
  return dynamic_cast<TIPTextFromList*>(ASoil.GetIntrinsicPropertyByName(TQvxMaterial::PropertyName(ppUserModel)));
}

// The user parameters shown, as a count from the first.
int ShownUserParameters(TMatSoil& ASoil) {
  int shown = 0;
  // Keeps the highest visible number rather than adding up, so it equals the count as long as the
  // shown parameters run on from 1 without a gap.
  for (int k = 1; k <= TMatSoilUserDefinedStrategy::kUserParameterCount; ++k)
    if (ASoil.GetParameterWithID(ppUser, k)->GetVisible()) shown = k;
  return shown;
}

}  // namespace soil_user_defined_test

using namespace soil_user_defined_test;

// The process-wide library list holds the two stand-ins while the suite runs.
class UserDefinedStrategy : public ::testing::Test {
protected:
  // The libraries must be in the folder before InitializeUserDLLs, which scans it once; a library
  // added later would not be in the list.
  static void SetUpTestSuite() {
    FFolder = std::make_unique<ScopedUserDLLFolder>(QVX_TEST_UDSM_DESCRIBER);
    FFolder->AddLibrary(UdsmModule("complete"), "usermod64.so");
    FFolder->AddLibrary(UdsmModule("fortran"), "fortran64.so");
    InitializeUserDLLs();
  }
  // The folder goes first, so that the second scan no longer finds the two libraries. The other
  // way round they would stay in the list for the suites that follow.
  static void TearDownTestSuite() {
    FFolder.reset();
    InitializeUserDLLs();  // as the start left it: the program's own folder
  }
  // Static because the suite's set-up and tear-down are static, and held by pointer so that
  // tear-down can end its life before the rescan.
  static inline std::unique_ptr<ScopedUserDLLFolder> FFolder;
};

TEST_F(UserDefinedStrategy, WithoutALibraryNoModelCanBeChosen) {
  // With both libraries known to be loaded, the empty results below come from the missing choice
  // and not from a scan that found nothing.
  ASSERT_EQ(UserDLLs().Count(), 2);
  QvxPtr<TMatSoil> soil = MakeUserDefinedSet();
  EXPECT_TRUE(ModelChoice(*soil)->ReadOnly());
  EXPECT_EQ(UserDefined(*soil).UserModel(), nullptr);
  // The separator stays even when there is neither a library name nor a model name to put around
  // it.
  EXPECT_EQ(UserDefined(*soil).FullyQualifiedUserModelName(), " - ");
  EXPECT_EQ(ShownUserParameters(*soil), 0);
  auto* index = soil->Property<TIPInteger>(TQvxMaterial::PropertyName(ppUserDefinedIndex));
  // Plays an index left over from an earlier model; handling the model choice must clear it, since
  // no model stands behind it.
  index->SetValue(3);
  soil->UpdateParameters(ppUserModel);
  EXPECT_EQ(index->GetValue(), 0);
  const TValidationRecorder recorder = ValidatedSoil(*soil);
  // The missing library is the one finding: the model, which is not chosen either, is not reported
  // on top of it.
  ASSERT_EQ(recorder.Findings.size(), 1u);
  EXPECT_EQ(recorder.Findings[0].Text, "User-defined model DLL file not selected");
  EXPECT_EQ(recorder.Findings[0].Parameter, ppUserDLLName);
}

TEST_F(UserDefinedStrategy, AModelShowsItsParametersAndAnotherLibraryResetsThem) {
  QvxPtr<TMatSoil> soil = MakeUserDefinedSet("usermod64.so");
  // The library's first model is taken.
  EXPECT_EQ(UserDefined(*soil).UserModelName(), "Hypoplastic");
  ASSERT_NE(UserDefined(*soil).UserModel(), nullptr);
  EXPECT_EQ(soil->SelectedUserModel(), UserDefined(*soil).UserModel());
  EXPECT_EQ(UserDefined(*soil).FullyQualifiedUserModelName(), "usermod64.so - Hypoplastic");
  EXPECT_EQ(ShownUserParameters(*soil), 3);
  EXPECT_FALSE(soil->GetParameterWithID(ppUser, 4)->GetVisible());
  EXPECT_TRUE(ValidatedSoil(*soil).Findings.empty());

  // A value other than 0, so that the 0 read after the change of model proves a reset.
  soil->SetParameterWithIdValue(ppUser, 1, 5.0);
  ChooseSoilText(*soil, ppUserModel, "Creep");
  EXPECT_EQ(ShownUserParameters(*soil), 1);
  EXPECT_EQ(soil->GetParameterWithIdValue(ppUser, 1), 0.0);
  // The stored index counts from 0: Hypoplastic is 0 and Creep is 1.
  EXPECT_EQ(soil->Property<TIPInteger>(TQvxMaterial::PropertyName(ppUserDefinedIndex))->GetValue(), 1);

  // Another library without the model: its first model, the values reset.
  soil->SetParameterWithIdValue(ppUser, 1, 7.0);
  // Creep and the Fortran model both show one parameter, so the count cannot tell them apart; the
  // model's name and the 7 that went back to 0 do.
  ChooseSoilText(*soil, ppUserDLLName, "fortran64.so");
  EXPECT_EQ(UserDefined(*soil).UserModelName(), "Fortran model");
  EXPECT_EQ(ShownUserParameters(*soil), 1);
  EXPECT_EQ(soil->GetParameterWithIdValue(ppUser, 1), 0.0);
}

TEST_F(UserDefinedStrategy, ReadingASetKeepsItsUserParameters) {
  QvxPtr<TMatSoil> soil = MakeUserDefinedSet();
  // Updates are held back as while a set is read: library, model and values go in as stored, and
  // the one ppInitialize update afterwards settles what is shown. With updates running, a change
  // of library or model puts the values back to 0, as the test above shows.
  soil->SetSuspendUpdatingParameters(true);
  ChooseSoilText(*soil, ppUserDLLName, "usermod64.so");
  ChooseSoilText(*soil, ppUserModel, "hypoplastic");
  // 10, 20 and 30 differ, so a value that ended up at another parameter would be noticed.
  for (int k = 1; k <= 3; ++k) soil->GetParameterWithID(ppUser, k)->Value()->SetPresentationValue(10.0 * k);
  soil->SetSuspendUpdatingParameters(false);
  soil->UpdateParameters(ppInitialize);
  // The model is found whatever the letter case of its name.
  ASSERT_NE(UserDefined(*soil).UserModel(), nullptr);
  EXPECT_EQ(ShownUserParameters(*soil), 3);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(soil->GetParameterWithIdValue(ppUser, k), 10.0 * k);
}

TEST_F(UserDefinedStrategy, ChoicesThatNameNothingLoaded) {
  // Differs from the loaded name in letter case alone. The library chosen in a set must match
  // exactly, although the model's name need not.
  QvxPtr<TMatSoil> other = MakeUserDefinedSet("UserMod64.so");
  const TValidationRecorder caseDifferent = ValidatedSoil(*other);
  ASSERT_EQ(caseDifferent.Findings.size(), 1u);
  EXPECT_EQ(caseDifferent.Findings[0].Text, "User-defined model DLL file not found");

  QvxPtr<TMatSoil> soil = MakeUserDefinedSet("usermod64.so");
  // The library is found but has no such model, so the finding points at the model and not at the
  // library.
  ChooseSoilText(*soil, ppUserModel, "Clay");
  EXPECT_EQ(UserDefined(*soil).UserModel(), nullptr);
  EXPECT_EQ(ShownUserParameters(*soil), 0);
  const TValidationRecorder unknown = ValidatedSoil(*soil);
  ASSERT_EQ(unknown.Findings.size(), 1u);
  EXPECT_EQ(unknown.Findings[0].Text, "Material model not found in User-defined DLL");
  EXPECT_EQ(unknown.Findings[0].Parameter, ppUserModel);
  // A name of blanks counts as no choice and gets another message than an unknown name.
  ChooseSoilText(*soil, ppUserModel, "  ");
  EXPECT_EQ(ValidatedSoil(*soil).Findings.at(0).Text, "User-defined Model in DLL not selected");
}

TEST_F(UserDefinedStrategy, InterfaceStiffness) {
  QvxPtr<TMatSoil> soil = MakeUserDefinedSet("usermod64.so");
  EXPECT_NEAR(soil->GetParameterValue(ppEOedRef), 11000.0, 1e-8);
  // Moves the shear stiffness away from its expected value, so that entering 11000 has something
  // to change. The result is 11000 / 11 = 1000; in linear elasticity the ratio 11 belongs to a
  // Poisson's ratio of 0.45, as 2 * 0.55 / 0.1 = 11.
  soil->SetParameterValue(ppGRef, 2000.0);
  soil->SetParameterValue(ppEOedRef, 11000.0);
  EXPECT_NEAR(soil->GetParameterValue(ppGRef), 1000.0, 1e-9);
  EXPECT_EQ(soil->GetParameterValue(ppUDPRef), 100.0);
  // Manual interface stiffness shows K_n and K_s in place of the automatic values.
  EXPECT_TRUE(soil->GetParameter(ppEOedRef)->GetVisible());
  soil->Property<TIPEnumerationTyped<TInterfaceStiffnessEnumerationValue>>(
          TQvxMaterial::PropertyName(ppInterfaceStiffness))
      ->SetValue(isevManual);
  for (TMatPropKind kind : {ppEOedRef, ppUDPower, ppUDPRef}) EXPECT_FALSE(soil->GetParameter(kind)->GetVisible());
  EXPECT_TRUE(soil->GetParameter(ppInterfaceKn)->GetVisible());
  // The finding comes although ppEOedRef is hidden under the manual setting.
  soil->SetParameterValue(ppEOedRef, 0.0);
  EXPECT_NE(ValidatedSoil(*soil).Find("Interface stiffness is zero!"), nullptr);
}

TEST_F(UserDefinedStrategy, ACopyKeepsTheModelAndItsValues) {
  QvxPtr<TMatSoil> soil = MakeUserDefinedSet("usermod64.so", "Hypoplastic");
  soil->SetParameterWithIdValue(ppUser, 2, 12.5);
  QvxPtr<TQvxMaterial> copy = soil->CreateCopy(nullptr);
  auto& copied = dynamic_cast<TMatSoil&>(*copy);
  EXPECT_EQ(UserDefined(copied).FullyQualifiedUserModelName(), "usermod64.so - Hypoplastic");
  // The same pointer: original and copy refer to one model description in the process-wide list,
  // which therefore has to outlive both.
  EXPECT_EQ(UserDefined(copied).UserModel(), UserDefined(*soil).UserModel());
  EXPECT_EQ(ShownUserParameters(copied), 3);
  EXPECT_EQ(copied.GetParameterWithIdValue(ppUser, 2), 12.5);
  // The copy's list of choices is filled as well, with both models of the library, so another
  // model can be chosen in it.
  EXPECT_EQ(ModelChoice(copied)->ListCount(), 2);
}
