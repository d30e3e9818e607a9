/*
 * Tests the enumerated and list-like properties of classic materials: soil model names and their
 * display order, captions, typed reading and writing, the exclusion of soil models, and the list
 * of user-defined model libraries. The property tests create a soil, fetch a property by its name
 * and then check that a change made through one access path shows up in another. Some of them
 * depend on state outside the soil, namely the shared material client, or environment variables
 * and a library folder that are replaced for the test.
 */
#include "materials/classic/MaterialEnumerations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/UniqueID.h"
#include "materials/classic/MaterialIntrinsicPropertyConfigurers.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/CodeSigning.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedUserDLLFolder.h"

using namespace qvx;
using namespace qvx::test;

namespace material_enumerations_test {

// A model's number and its place in the displayed list are different things. UBC3D-RUZ has number
// 14 but stands at place 5, which moves Soft soil, number 5, to place 6. From 16 on, place and
// number agree again.
TEST(SoilModelNames, NamesNumbersAndDisplayOrder) {
  EXPECT_EQ(GetSoilModelName(0), "");
  EXPECT_EQ(GetSoilModelName(100), "User-defined");
  EXPECT_EQ(GetSoilModelName(16), "Unused 16");
  EXPECT_EQ(GetSoilModelName(101), "Unused 101");
  EXPECT_EQ(GetSoilModelName(14), "UBC3D-RUZ");

  const std::vector<std::string> ordered = SoilModelNamesInDisplayOrder(SoilModelNames());
  // One entry for each number from 0 to 100; number 101 still gets an "Unused" name but is not in
  // the list.
  ASSERT_EQ(ordered.size(), 101u);
  EXPECT_EQ(ordered[5], "UBC3D-RUZ");
  EXPECT_EQ(ordered[6], "Soft soil");
  EXPECT_EQ(ordered[11], "UDCAM-S");
  EXPECT_EQ(ordered[12], "Hoek-Brown");
  EXPECT_EQ(ordered[15], "Concrete");
  EXPECT_EQ(ordered[16], "Unused 16");
  EXPECT_EQ(ordered[99], "Unused 99");
  EXPECT_EQ(ordered[100], "User-defined");

  struct Case {
    classicmat::TSoilModelType Type;
    int Value;
  };
  // Several model types share one enumeration value: smUD1 and smUD7 both become 100, smNone0 and
  // smNone3 both become 0. The way back from value to type is therefore not unique.
  for (const Case& c : {Case{smUD7, 100}, Case{smUD1, 100}, Case{smNone3, 0}, Case{smNone0, 0}, Case{smLE, 1},
                        Case{smHS, 3}, Case{smHSSmall, 4}, Case{smSS, 5}, Case{smJR, 7}, Case{smHB, 10},
                        Case{smConcrete, 13}, Case{smUBC3DPLM, 14}, Case{smUDCAMSimplified, 15}})
    EXPECT_EQ(static_cast<int>(SoilModelTypeToEnumerationValue(c.Type)), c.Value) << EnumName(c.Type);
}

// Captions are looked up by the ordinal of the member, so a missing or extra caption would shift
// the texts of the members after it. The sizes and a few fixed positions guard against that.
TEST(MaterialEnumerations, OneCaptionPerMember) {
  EXPECT_EQ(EnumerationCaptions<TDrainageSetting>().size(), EnumCount<TDrainageSetting>());
  EXPECT_EQ(EnumerationCaptions<TStaringUpperSoilType>().size(), 18u);
  EXPECT_EQ(EnumerationCaptions<TStaringLowerSoilType>().size(), 18u);
  EXPECT_EQ(EnumerationCaptions<TUsdaSoilType>().size(), 12u);
  EXPECT_EQ(EnumerationCaptions<TElasticitySetting>()[Ord(esElastoPlasticNEps)], "Elastoplastic (N-\u03F5)");
  EXPECT_EQ(EnumerationCaptions<TStaringLowerSoilType>()[Ord(slstPeatO18)], "Peaty layer (O18)");
  EXPECT_EQ(EnumerationCaptions<TInterfaceStiffnessEnumerationValue>()[Ord(isevManual)], "Kn/Ks");
}

class SoilMaterialTest : public ::testing::Test {
protected:
  // The order of these members matters: the manager uses the register and the soil uses the
  // manager, and C++ destroys members in reverse order.
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TTestSoilMaterial> soil = TTestSoilMaterial::Create(&manager);
};

TEST_F(SoilMaterialTest, TypedEnumerationsReadAndWriteTheirMembers) {
  auto* drainage = soil->Property<TIPEnumerationTyped<TDrainageSetting>>("DrainageType");
  ASSERT_NE(drainage, nullptr);
  drainage->SetValue(dsUndrainedB);
  EXPECT_EQ(drainage->IntValue(), 2);
  EXPECT_EQ(drainage->ValueCaption(), "Undrained (B)");
  // The property is found as "DrainageType" and its value as "ppDrainage"; both names reach the
  // same member, here as the ordinal 2.
  EXPECT_EQ(soil->GetParameterValue("ppDrainage"), 2.0);
  soil->SetSoilModel(kSoilModelMohrCoulomb);
  EXPECT_EQ(soil->GetSoilModel(), kSoilModelMohrCoulomb);
  auto* models = soil->Property<TIPSoilModelEnumeration>("SoilModel");
  ASSERT_NE(models, nullptr);
  EXPECT_EQ(static_cast<int>(models->GetValue()), kSoilModelMohrCoulomb);
  EXPECT_EQ(models->ValueCaption(), "Mohr-Coulomb");
  EXPECT_EQ(models->GetEnumerationCount(), kSoilModelDeclaredCount);
}

TEST_F(SoilMaterialTest, UnfrozenWaterContentIsDerivedIn3DOnly) {
  TMaterialClient* client = MaterialClient();
  ASSERT_NE(client, nullptr);
  // The client is shared by the whole program, so its dimension is remembered here and put back at
  // the end of the test.
  const bool was3D = client->Is3D();
  auto* unfrozen = soil->Property<TIPUnfrozenWaterContent>("UnfrozenWaterContent");
  ASSERT_NE(unfrozen, nullptr);
  client->SetIs3D(true);
  // The soil itself is not touched between the two checks: the property takes its answer from the
  // client's current dimension.
  EXPECT_TRUE(unfrozen->GetIsDerived());
  client->SetIs3D(false);
  EXPECT_FALSE(unfrozen->GetIsDerived());
  client->SetIs3D(was3D);
}

TEST_F(SoilMaterialTest, TextFromListFindsItsValueWithoutRegardToCase) {
  auto* model = soil->Property<TIPTextFromList>("UserModel");
  ASSERT_NE(model, nullptr);
  model->AddListItem("Model A");
  model->AddListItem("Model B");
  model->SetListValue("model b");
  EXPECT_EQ(model->ValueAsIndex(), 1);
  model->SetListValue("Model C");
  // A text that is not in the list gives index -1 and is not added, so the count stays at 2.
  EXPECT_EQ(model->ValueAsIndex(), -1);
  EXPECT_EQ(model->ListCount(), 2);
  // The two ends differ: an index past the last item gives an empty text, a negative one raises
  // ERangeError.
  EXPECT_EQ(model->GetListItem(2), "");
  EXPECT_THROW(model->GetListItem(-1), ERangeError);
  model->Clear();
  EXPECT_EQ(model->ListCount(), 0);
}

TEST_F(SoilMaterialTest, ExclusionConfigurerDisablesModelsAndMovesTheValueWhenAllowed) {
  auto configurer = TMaterialIPCExcludeSoilModel::GetMPMSoilMaterialsConfigurer();
  auto* models = soil->Property<TIPSoilModelEnumeration>("SoilModel");
  soil->SetSoilModel(kSoilModelHardeningSoil);
  // Starts as true to show that Configure writes its answer even when it changed nothing.
  bool changed = true;
  configurer->Configure(soil.get(), false, changed);
  EXPECT_FALSE(changed);
  // Without permission to change values the soil keeps model 3, although that model is disabled
  // from now on.
  EXPECT_EQ(soil->GetSoilModel(), kSoilModelHardeningSoil);
  for (int value : {0, 1, 2}) EXPECT_FALSE(models->IsDisabledIntValue(value)) << value;
  for (int value : {3, 15, 50, 100}) EXPECT_TRUE(models->IsDisabledIntValue(value)) << value;

  configurer->Configure(soil.get(), true, changed);
  EXPECT_TRUE(changed);
  // With permission, a value that has become disabled moves to 0, one of the three that stay
  // enabled.
  EXPECT_EQ(soil->GetSoilModel(), 0);

  // A material that is no soil is left alone.
  QvxPtr<TTestClassicMaterial> other = MakeTestClassicMaterial(&manager);
  configurer->Configure(other.get(), true, changed);
  EXPECT_FALSE(changed);
}

TEST(UdsmList, PublisherSuffixMarksLibrariesSignedByThePublisher) {
  EXPECT_EQ(TIPUdsmList::RemovePublisherSuffix("usermod64.so (Quelto UDSM)"), "usermod64.so");
  EXPECT_EQ(TIPUdsmList::RemovePublisherSuffix("usermod64.so"), "usermod64.so");
  // The suffix is added after looking at the library's signature, so a file that cannot be found
  // keeps its plain name.
  EXPECT_EQ(TIPUdsmList::AddPublisherSuffix("missing64.so"), "missing64.so");

  ScopedUserDLLFolder folder("");
  ScopedTempFolder dir;
  TTestCertificateAuthority authority;
  // OpenSSL takes its default certificate file and folder from these two variables. Pointing both
  // at the temporary folder leaves the test's own root as the one authority to be found there.
  ScopedEnv trustFile("SSL_CERT_FILE", authority.WriteRootCertificate(dir.Path("root.pem")));
  ScopedEnv trustDir("SSL_CERT_DIR", dir.MakeFolder("no-more-authorities"));
  // Both libraries get the same content, so the signature is the one thing that can make their
  // captions differ.
  const std::string plain = dir.WriteFile("plain.so", "one library");
  folder.AddLibrary(plain, "first64.so");
  const std::string second = folder.AddLibrary(plain, "second64.so");
  const auto signer = authority.Issue(UDSMPublisherName());
  // The signature is a separate file beside the library, named after it with ".p7s" appended.
  SignDetached(second, {&signer}, second + ".p7s");

  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TTestSoilMaterial> soil = TTestSoilMaterial::Create(&manager);
  auto* libraries = soil->Property<TIPUdsmList>("UserDLLName");
  ASSERT_NE(libraries, nullptr);
  libraries->AddListItem("first64.so");
  libraries->AddListItem("second64.so");
  EXPECT_EQ(libraries->GetListItemValue(0), "first64.so");
  EXPECT_EQ(libraries->GetListItemValue(1), "second64.so (Quelto UDSM)");
  // The displayed text is handed back as the choice. The suffix has to be stripped before storing,
  // or the value would no longer name a file; the display adds it again.
  libraries->SetListValue(libraries->GetListItemValue(1));
  EXPECT_EQ(libraries->GetValue(), "second64.so");
  EXPECT_EQ(libraries->GetListValue(), "second64.so (Quelto UDSM)");
  EXPECT_EQ(libraries->ValueAsIndex(), 1);
}

}  // namespace material_enumerations_test
