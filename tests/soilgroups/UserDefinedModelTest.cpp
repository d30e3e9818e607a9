// The user-defined soil model: the library and model choices offered from the
// libraries installed when the declarations are made, a choice resetting and
// recreating the model's parameters in one undo step, and the interface
// stiffness and undrained rules.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/UniqueID.h"
#include "materials/classic/UserDLLs.h"
#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/ScopedUserDLLFolder.h"
#include "tests/support/SoilMaterialsX.h"

#if defined(QVX_TEST_MXUDSM_MODULES)

namespace qvx {
namespace user_defined_model_test {

using T = TMaterialXTools;

const std::string kThree = std::string(QVX_TEST_MXUDSM_MODULES) + "/libmxudsm_three.so";
const std::string kFiftyOne = std::string(QVX_TEST_MXUDSM_MODULES) + "/libmxudsm_fifty_one.so";

// The process-wide libraries are those of a folder holding the given files for
// the life of the guard. Made before the soil groups, so their declarations
// list these libraries.
class ScopedUserLibraries {
public:
  explicit ScopedUserLibraries(const std::vector<std::pair<std::string, std::string>>& ALibraries) {
    for (const auto& [source, name] : ALibraries) FFolder.AddLibrary(source, name);
    FinalizeUserDLLs();
    InitializeUserDLLs();
  }
  ~ScopedUserLibraries() { FinalizeUserDLLs(); }
  ScopedUserLibraries(const ScopedUserLibraries&) = delete;
  ScopedUserLibraries& operator=(const ScopedUserLibraries&) = delete;

private:
  test::ScopedUserDLLFolder FFolder{QVX_TEST_UDSM_DESCRIBER};
};

struct UserDefinedSoil : testing::Test {
  ScopedUserLibraries Libraries{{{kThree, "mxthree64.so"}, {kThree, "mxcopy64.so"}, {kFiftyOne, "mxwide64.so"}}};
  test::ScopedSoilMaterialsX Soils;
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  QvxPtr<TQvxMaterialX> Soil;
  void SetUp() override { Soil = test::MakeSoilMaterialX(mxsmmUserDefined, {}, &Manager); }
  void TearDown() override { Soil.reset(); }
  TIPEnumeration* Choice(const char* AName) {
    return dynamic_cast<TIPEnumeration*>(T::GetUserPropertyFrom(Soil.get(), AName));
  }
  std::string StoredText(const char* AName) {
    return dynamic_cast<TIPText*>(T::GetInternalPropertyFrom(Soil.get(), AName))->GetValue();
  }
  void Choose(const char* AName, const std::string& AEntry) {
    TIPEnumeration* choice = Choice(AName);
    const std::vector<std::string>& entries = choice->EnumerationStrings();
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i] == AEntry) {
        choice->SetIntValue(static_cast<std::int32_t>(i));
        return;
      }
    ADD_FAILURE() << AEntry << " is not offered";
  }
  bool Visible(const char* AName) { return T::GetUserPropertyFrom(Soil.get(), AName)->IsPublished(); }
};

TEST_F(UserDefinedSoil, ANewSoilHasNoLibraryNoModelAndNoModelParameters) {
  ASSERT_NE(Choice("DllFile"), nullptr);
  EXPECT_EQ(Choice("DllFile")->GetIntValue(), 0);
  EXPECT_EQ(Choice("ModelInDll")->GetIntValue(), 0);
  EXPECT_FALSE(Visible("ModelInDll"));
  EXPECT_EQ(T::GetUserPropertyFrom(Soil.get(), "User1"), nullptr);
  // The libraries and every model, each once.
  const std::vector<std::string>& libraries = Choice("DllFile")->EnumerationStrings();
  ASSERT_EQ(libraries.size(), 4u);
  EXPECT_EQ(libraries[0], "");
  const std::vector<std::string>& models = Choice("ModelInDll")->EnumerationStrings();
  EXPECT_EQ(models, (std::vector<std::string>{"", "Hypo", "Clay", "Wide"}));
}

TEST_F(UserDefinedSoil, ChoosingAModelCreatesItsParametersAndAnotherLibraryEmptiesThem) {
  Choose("DllFile", "mxthree64.so");
  EXPECT_EQ(StoredText("DllFileDirect"), "mxthree64.so");
  EXPECT_TRUE(Visible("ModelInDll"));
  // Only the library's own models are offered.
  auto* model = Choice("ModelInDll");
  EXPECT_FALSE(model->IsDisabledIntValue(1));
  EXPECT_FALSE(model->IsDisabledIntValue(2));
  EXPECT_TRUE(model->IsDisabledIntValue(3));
  Choose("ModelInDll", "Hypo");
  for (const char* name : {"User1", "User2", "User3"}) EXPECT_NE(T::GetUserPropertyFrom(Soil.get(), name), nullptr);
  EXPECT_EQ(T::GetUserPropertyFrom(Soil.get(), "User4"), nullptr);
  EXPECT_EQ(T::GetUserPropertyFrom(Soil.get(), "User1")->Caption(), "E_oed");
  // The same caption in the copy of the library is valid there too.
  Choose("DllFile", "mxcopy64.so");
  EXPECT_EQ(StoredText("ModelInDLLDirect"), "");
  EXPECT_EQ(T::GetUserPropertyFrom(Soil.get(), "User1"), nullptr);
  EXPECT_FALSE(Choice("ModelInDll")->IsDisabledIntValue(1));
  Choose("ModelInDll", "Clay");
  EXPECT_NE(T::GetUserPropertyFrom(Soil.get(), "User1"), nullptr);
  EXPECT_EQ(T::GetUserPropertyFrom(Soil.get(), "User2"), nullptr);
}

TEST_F(UserDefinedSoil, AModelOfMoreThanFiftyParametersRaisesTheIndexText) {
  Choose("DllFile", "mxwide64.so");
  try {
    Choice("ModelInDll")->SetIntValue(3);
    ADD_FAILURE() << "51 parameters created";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "The UDSM parameter index 51 is not within the supported range [1 50]!");
  }
  // The model that cannot be held is not kept, and the material can still be changed.
  EXPECT_EQ(StoredText("ModelInDLLDirect"), "");
  EXPECT_EQ(T::GetUserPropertyFrom(Soil.get(), "User1"), nullptr);
  try {
    Choose("DllFile", "mxthree64.so");
  } catch (const std::exception& error) {
    ADD_FAILURE() << "after the failed choice: " << error.what();
  }
  EXPECT_EQ(StoredText("DllFileDirect"), "mxthree64.so");
}

TEST_F(UserDefinedSoil, ALibraryThatIsGoneShowsTheEmptyEntryAndKeepsItsName) {
  dynamic_cast<TIPText*>(T::GetInternalPropertyFrom(Soil.get(), "DllFileDirect"))->SetValue("gone64.so");
  EXPECT_EQ(Choice("DllFile")->GetIntValue(), 0);
  EXPECT_EQ(StoredText("DllFileDirect"), "gone64.so");
}

TEST_F(UserDefinedSoil, TheInterfaceAndUndrainedRules) {
  EXPECT_EQ(T::GetUserPropertyValueFrom(Soil.get(), "UserNuU"), 0.495);
  EXPECT_TRUE(T::GetUserPropertyFrom(Soil.get(), "UserNuU")->ReadOnly());
  T::SetUserPropertyValueFrom(Soil.get(), "UDPRefInter", 5.0);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(Soil.get(), "UDPRefInter"), 10.0);
  // Interface stiffness from E_oed shows its input.
  for (const TMXSoil_InterfacesStiffnessMethod method : {mxsistDirect, mxsistFromEoed}) {
    T::SetInternalEnumValueFrom(Soil.get(), "InterfaceStiffnessDetermination", method);
    TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(Soil.get());
    for (const char* name : {"EoedInter", "UDPowerInter", "UDPRefInter"})
      EXPECT_EQ(Visible(name), method == mxsistFromEoed) << name;
  }
  // The undrained values by drainage type and behaviour (undrained C is not offered to this model).
  const struct {
    TMXSoil_DrainageType Drainage;
    TMXSoil_UndrainedBehaviourMethod Method;
    bool Selector, NuU, Biot;
  } cases[] = {{mxsdtUndrainedA, mxsubNuUDefinition, true, true, false},
               {mxsdtUndrainedA, mxsubBiotEffectiveStress, true, false, true},
               {mxsdtDrained, mxsubBiotEffectiveStress, true, false, true},
               {mxsdtNonPorous, mxsubNuUDefinition, false, false, false}};
  for (const auto& c : cases) {
    T::SetInternalEnumValueFrom(Soil.get(), "DrainageType", c.Drainage);
    T::SetInternalEnumValueFrom(Soil.get(), "UserUndrainedBehaviourMethod", c.Method);
    TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(Soil.get());
    EXPECT_EQ(Visible("UserUndrainedBehaviourMethod"), c.Selector);
    EXPECT_EQ(Visible("UserNuU"), c.NuU);
    EXPECT_EQ(Visible("UserKw"), c.Biot);
    EXPECT_EQ(Visible("UserAlphaBiot"), c.Biot);
    EXPECT_TRUE(T::GetUserPropertyFrom(Soil.get(), "UserNuU")->ReadOnly());
  }
}

}  // namespace user_defined_model_test
}  // namespace qvx

#endif
