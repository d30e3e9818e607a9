// The soil material-set group: soil model and drainage type, identity and
// comments, the valid models and drainage types, and the ten category groups
// that give shared parameter names one category whichever model declares them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "commands/QvxCommandHistory.h"
#include "commands/QvxInterpreter.h"
#include "materials/framework/core/MaterialXInternalBuilder.h"
#include "materials/soil/SoilMX_APG_MaterialSet.h"
#include "materials/soil/SoilMX_APG_SoftSoilCreep.h"
#include "materials/soil/SoilMX_APG_SOViscid.h"
#include "materials/soil/SoilMX_APG_HardeningSoil.h"
#include "materials/soil/SoilMX_APG_ModifiedCamClay.h"
#include "materials/soil/SoilMX_APG_SOI_SOV.h"
#include "materials/soil/SoilMX_APG_UBC3DPLM.h"
#include "materials/soil/SoilMX_APG_Concrete.h"
#include "materials/soil/SoilMX_APG_Elastic_HB_LE_MC.h"
#include "materials/soil/SoilMX_APG_NGIADP.h"
#include "materials/soil/SoilMX_APG_MCFailureCriteria.h"
#include "materials/soil/SoilMX_APG_SOI_SOV_SS_SSC.h"
#include "materials/soil/SoilMX_APG_SS_SSC.h"
#include "materials/soil/SoilMX_APG_User_CreepDeformation.h"
#include "materials/soil/SoilMX_APG_User_Miscellaneous.h"
#include "materials/soil/SoilMX_APG_User_MiscellaneousDefaults.h"
#include "materials/soil/SoilMX_APG_User_Nu.h"
#include "materials/soil/SoilMX_APG_User_NuU.h"
#include "materials/soil/SoilMX_APG_User_NuUR.h"
#include "materials/soil/SoilMX_APG_User_Psi.h"
#include "materials/soil/SoilMX_APG_User_Stiffness.h"
#include "materials/soil/SoilMX_APG_User_StiffnessAlternatives.h"
#include "materials/soil/SoilMX_APG_User_Strength.h"
#include "objects/IPAliases.h"
#include "objects/QvxIPDerivedExternal.h"
#include "objects/QvxIPEnumerations.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace {

using test::MakeSoilMaterialX;
using test::ScopedSoilMaterialsX;
using T = TMaterialXTools;
using Rules = TSoilMX_APG_MaterialSet_IPConfigGroup;

// Soils under an object manager: only there does a change of model rebuild.
struct MaterialSetTest : testing::Test {
  // Members are destroyed in reverse order: the manager goes first, then the register it points
  // to, then the soil environment. Keep this order when adding members.
  ScopedSoilMaterialsX Soils;
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};

  // Passing the manager is the point of this helper; soils made without one would not rebuild in
  // the tests that change the model.
  QvxPtr<TQvxMaterialX> Soil(TMXSoil_MaterialModel AModel, std::initializer_list<test::TSoilValue> AValues = {}) {
    return MakeSoilMaterialX(AModel, AValues, &Manager);
  }
  // Yields null when the property is missing or is no enumeration. The callers use the result
  // directly, so they have to pass a name that the model has.
  static TIPEnumeration* Enumeration(TQvxMaterialX* AMaterial, const char* AName) {
    return dynamic_cast<TIPEnumeration*>(T::GetUserPropertyFrom(AMaterial, AName));
  }
  // The values of the derived enumeration the rules leave enabled, in value order.
  static std::vector<std::int32_t> Enabled(TQvxMaterialX* AMaterial, const char* AName) {
    // Disabled values stay part of the enumeration, so the loop has to go through every ordinal
    // and ask for each. The results come in ascending order, which the expected lists have to
    // match.
    TIPEnumeration* enumeration = Enumeration(AMaterial, AName);
    std::vector<std::int32_t> values;
    for (std::int32_t i = 0; i < enumeration->EnumerationCount(); ++i)
      if (!enumeration->IsDisabledIntValue(i)) values.push_back(i);
    return values;
  }
};

// Turns the typed list into the ordinals that Enabled returns, so that the two can be compared as
// vectors.
std::vector<std::int32_t> Ordinals(std::initializer_list<TMXSoil_DrainageType> ATypes) {
  std::vector<std::int32_t> result;
  for (TMXSoil_DrainageType type : ATypes) result.push_back(static_cast<std::int32_t>(type));
  return result;
}

TEST_F(MaterialSetTest, ANewSoilIsDrainedAndShowsItsIdentityInTheMaterialSet) {
  // The identity is given at creation and read back on three ways below: through the material's
  // own accessors, through the text value and as names in the user collection.
  QvxPtr<TQvxMaterialX> sand = Soil(mxsmmMohrCoulomb, {{"Identification", TValue::FromString("Dense sand")},
                                                       {"MXComments", TValue::FromString("from the site report")},
                                                       {"Colour", TValue::FromInteger(0x123456)}});
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_DrainageType>(sand.get(), "DrainageType"), mxsdtDrained);
  EXPECT_EQ(sand->GetIdentification(), "Dense sand");
  EXPECT_EQ(sand->GetColor(), 0x123456);
  EXPECT_EQ(T::GetUserTextValueFrom(sand.get(), "MXComments"), "from the site report");
  // The user collection of the material set, in the organizer's order.
  std::vector<std::string> names;
  // A property's owner is the collection it is placed in, so any property of the material set
  // leads there; SoilModel serves as the handle.
  auto* collection = dynamic_cast<TMXPropertyCollection*>(T::GetUserPropertyFrom(sand.get(), "SoilModel")->Owner());
  ASSERT_NE(collection, nullptr);
  EXPECT_EQ(collection->CollectionClassType().GetPropertyCollectionName(), "MaterialSet");
  T::EnumerateUserPropertiesInCollection(
      collection,
      [&](TQvxIntrinsicProperty* AProperty) {
        // The callback returns true after each name so that the enumeration goes on to the next.
        names.push_back(AProperty->Name());
        return true;
      },
      false);
  // (the collection's own properties follow)
  names.resize(std::min<std::size_t>(names.size(), 6));
  EXPECT_THAT(names, testing::ElementsAre("IdentificationNumber", "Identification", "SoilModel", "DrainageType",
                                          "Colour", "MXComments"));
}

TEST_F(MaterialSetTest, TheIdentificationNumberIsHiddenAndReadOnlyAndTheCommentsHaveTwoNames) {
  QvxPtr<TQvxMaterialX> sand = Soil(mxsmmMohrCoulomb);
  TQvxIntrinsicProperty* number = T::GetUserPropertyFrom(sand.get(), "IdentificationNumber");
  ASSERT_NE(number, nullptr);
  // Hidden does not mean absent: the property can still be looked up and read.
  EXPECT_FALSE(number->IsPublished());
  // Read from the project's numbering; a value written is not kept.
  sand->SetPropertyQueryFunc(
      [](const std::string& AName) { return AName == "IdentificationNumber" ? TValue::FromInteger(7) : TValue(); });
  auto* integer = dynamic_cast<TIPInteger*>(number);
  ASSERT_NE(integer, nullptr);
  // The 7 comes from the query function set above and not from a field of the soil, so it follows
  // whatever the project answers.
  EXPECT_EQ(integer->GetValue(), 7);
  integer->SetValue(9);
  // Writing 9 raises no error but has no effect, since the next read asks the query function
  // again. The declaration has no setter, as checked below.
  EXPECT_EQ(integer->GetValue(), 7);
  EXPECT_FALSE(dynamic_cast<TIPInteger_DerivedExternalDeclaration*>(number->Declaration())->HasSetter());
  EXPECT_EQ(TIPAliasRegistry::GetMasterInContext(&TQvxSoilMaterialX::StaticClassType(), "Comments"), "MXComments");
  // Both names lead to the same position in the material: the alias is a second name for one
  // property and not a copy that would have to be kept in step.
  EXPECT_EQ(T::FindPositionOfIntrinsicPropertyOrAlias(sand.get(), "Comments"),
            T::FindPositionOfIntrinsicPropertyOrAlias(sand.get(), "MXComments"));
}

TEST_F(MaterialSetTest, TheSoilModelOffersTheSeventeenModelsInDisplayOrder) {
  const std::vector<std::string>& strings = SoilModelStrings();
  // Ordinals 0 to 15 are the named entries, 16 to 99 are 84 placeholders (16 + 83 = 99 gives
  // "Unused 83"), and 100 is the user-defined model, which makes 101. This is an assertion because
  // the lines below index up to 100.
  ASSERT_EQ(strings.size(), 101u);
  EXPECT_EQ(strings[14], "UBC3D-QLM");
  EXPECT_EQ(strings[16], "Unused 0");
  EXPECT_EQ(strings[99], "Unused 83");
  EXPECT_EQ(strings[100], "User-defined");
  // The display order differs from the ordinals. It holds the 17 entries on offer and none of the
  // placeholders.
  EXPECT_THAT(SoilModelVisualOrderStrings(),
              testing::ElementsAre("None", "Linear Elastic", "Mohr-Coulomb", "Hoek-Brown", "Jointed Rock",
                                   "Hardening Soil", "HS small", "Modified Cam-Clay", "NGI-ADP", "Soft Soil",
                                   "Soft Soil Creep", "Sekiguchi-Ohta Inviscid", "Sekiguchi-Ohta Viscid", "UDCAM-S",
                                   "Concrete", "UBC3D-QLM", "User-defined"));
  QvxPtr<TQvxMaterialX> sand = Soil(mxsmmMohrCoulomb);
  // The same 17 entries by ordinal: 0 to 15 and 100. The placeholders between them are disabled,
  // so they cannot be selected though they have strings.
  EXPECT_THAT(Enabled(sand.get(), "SoilModel"),
              testing::ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 100));
  // 101 is the first value past the last string and 255 the largest that the byte parameter can
  // hold.
  for (int model : {101, 255}) {
    SCOPED_TRACE(model);
    EXPECT_THROW(SoilMaterialModelToText(static_cast<std::uint8_t>(model)), EUnexpectedSoilMaterialModel);
  }
}

TEST_F(MaterialSetTest, EachModelAllowsItsDrainageTypes) {
  // Each list is in ordinal order, because it is compared with the result of Enabled, and its
  // first entry is also the type that a new soil is expected to have.
  const std::vector<std::pair<TMXSoil_MaterialModel, std::vector<std::int32_t>>> table = {
      {mxsmmNone, {}},
      {mxsmmLinearElastic, Ordinals({mxsdtDrained, mxsdtUndrainedA, mxsdtUndrainedC, mxsdtNonPorous})},
      {mxsmmMohrCoulomb, Ordinals({mxsdtDrained, mxsdtUndrainedA, mxsdtUndrainedB, mxsdtUndrainedC, mxsdtNonPorous})},
      {mxsmmHardeningSoil, Ordinals({mxsdtDrained, mxsdtUndrainedA, mxsdtUndrainedB})},
      {mxsmmHardeningSoilSmall, Ordinals({mxsdtDrained, mxsdtUndrainedA, mxsdtUndrainedB})},
      {mxsmmSoftSoil, Ordinals({mxsdtDrained, mxsdtUndrainedA})},
      {mxsmmSoftSoilCreep, Ordinals({mxsdtDrained, mxsdtUndrainedA})},
      {mxsmmModifiedCamClay, Ordinals({mxsdtDrained, mxsdtUndrainedA})},
      {mxsmmSOInviscid, Ordinals({mxsdtDrained, mxsdtUndrainedA})},
      {mxsmmSOViscid, Ordinals({mxsdtDrained, mxsdtUndrainedA})},
      {mxsmmUBC3DQLM, Ordinals({mxsdtDrained, mxsdtUndrainedA})},
      {mxsmmJointedRock, Ordinals({mxsdtDrained, mxsdtNonPorous})},
      {mxsmmHoekBrown, Ordinals({mxsdtDrained, mxsdtNonPorous})},
      {mxsmmConcrete, Ordinals({mxsdtDrained, mxsdtNonPorous})},
      {mxsmmNGIADP, Ordinals({mxsdtUndrainedC})},
      {mxsmmUDCAMSimplified, Ordinals({mxsdtUndrainedC})},
      {mxsmmUserDefined, Ordinals({mxsdtDrained, mxsdtUndrainedA, mxsdtNonPorous})}};
  for (const auto& [model, valid] : table) {
    SCOPED_TRACE(SoilMaterialModelToText(model));
    QvxPtr<TQvxMaterialX> soil = Soil(model);
    // A model without valid drainage type leaves the value alone.
    EXPECT_EQ(Enabled(soil.get(), "DrainageType"), valid.empty() ? std::vector<std::int32_t>{} : valid);
    // Drained comes first wherever it is allowed. NGI-ADP and UDCAM-S allow just Undrained C, so
    // their new soils have to start with that instead of the usual default. A soil without a model
    // keeps the stored Drained although no type is enabled for it.
    if (!valid.empty()) EXPECT_EQ(Enumeration(soil.get(), "DrainageType")->IntValue(), valid.front());
    else EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_DrainageType>(soil.get(), "DrainageType"), mxsdtDrained);
  }
  // Caught by hand instead of with EXPECT_THROW because the message is checked as well.
  // ADD_FAILURE is reached only if nothing was thrown.
  try {
    Rules::ValidDrainageTypes(mxsmmFirstUnused);
    ADD_FAILURE() << "a placeholder has drainage types";
  } catch (const EConfiguratorException& e) {
    EXPECT_STREQ(e.what(), "Unexpected material type: mxsmmFirstUnused");
  }
}

TEST_F(MaterialSetTest, ChangingTheModelRebuildsTheMaterialAndForcesAValidDrainageType) {
  QvxPtr<TQvxMaterialX> sand = Soil(mxsmmMohrCoulomb);
  // The choice is made through the enumeration, and the manager makes it rebuild the material in
  // place: the same pointer has a new root class afterwards.
  Enumeration(sand.get(), "SoilModel")->SetIntValue(static_cast<std::int32_t>(mxsmmNGIADP));
  EXPECT_EQ(sand->RootAPGClass(), APGClass<TSoilMX_RootAPG_NGIADP>());
  // The soil was Drained, which NGI-ADP does not allow, so it moved to the one type that is.
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_DrainageType>(sand.get(), "DrainageType"), mxsdtUndrainedC);

  QvxPtr<TQvxMaterialX> clay = Soil(mxsmmHardeningSoil);
  // Undrained B has to be selected while the model is still Hardening Soil, which allows it. Soft
  // Soil allows Drained and Undrained A, so the change of model below falls back to the first of
  // these, Drained.
  Enumeration(clay.get(), "DrainageType")->SetIntValue(static_cast<std::int32_t>(mxsdtUndrainedB));
  Enumeration(clay.get(), "SoilModel")->SetIntValue(static_cast<std::int32_t>(mxsmmSoftSoil));
  EXPECT_EQ(clay->RootAPGClass(), APGClass<TSoilMX_RootAPG_SoftSoil>());
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_DrainageType>(clay.get(), "DrainageType"), mxsdtDrained);
}

TEST_F(MaterialSetTest, TheSoilModelAloneChangesTheStructureAndConfiguresTheDrainage) {
  QvxPtr<TQvxMaterialX> sand = Soil(mxsmmUserDefined);
  // The user-defined model's own names (its library and model) come with its group, not with the material set.
  std::vector<std::string> names;
  // Collects the names whose change makes the material rebuild. The check ignores order, but it is
  // complete: a further structural name in a user-defined soil would fail it.
  TMaterialXRegistries::PopulateWithStructuralChangingProperties(names, sand.get());
  EXPECT_THAT(names, testing::UnorderedElementsAre("SoilModel", "DllFile", "ModelInDll"));
  // The relations are gathered into a list first, so that a failure prints all of them.
  std::vector<std::tuple<TMXAPGClassRef, std::string, std::string, TMXParameterRelationType>> relations;
  TMaterialXRegistries::EnumInterAPGParameterRelations([&](TMXAPGClassRef AGroup, const std::string& AMaster,
                                                           const std::string& ASlave, TMXParameterRelationType AType) {
    relations.emplace_back(AGroup, AMaster, ASlave, AType);
    // False lets the enumeration go on, so that every relation is collected.
    return false;
  });
  // Contains is used because other groups register relations of their own. The order inside the
  // tuple matters: DrainageType stands in the place that the callback calls master and SoilModel
  // in that of the slave.
  EXPECT_THAT(relations,
              testing::Contains(std::make_tuple(APGClass<TSoilMX_APG_MaterialSet>(), std::string("DrainageType"),
                                                std::string("SoilModel"), mxprtConfig)));
}

TEST_F(MaterialSetTest, CommandsSetTheMaterialSetByEitherNameAndRefuseModelsNotOffered) {
  // The fourth argument is the name by which the commands below address the soil.
  QvxPtr<TQvxMaterialX> sand = MakeSoilMaterialX(mxsmmMohrCoulomb, {}, &Manager, "Sand");
  // The interpreter gets pointers to both histories, so they are declared before it and outlive
  // it.
  TCommandHistory successful, all;
  TQvxInterpreter interpreter(&Manager, std::span<TObject* const>(), &successful, &all);
  // Each line is interpreted from position 0 with fresh output strings. On failure the message is
  // returned in place of "ok", so a failing check shows why the command was refused.
  auto run = [&interpreter](const std::string& ALine) {
    std::int32_t position = 0;
    std::string message, comments;
    const bool ok = interpreter.Interpret(ALine, position, message, comments);
    return ok ? std::string("ok") : message;
  };
  // Two properties go in one command, the second under its alias, and the value read back under
  // "MXComments" shows that the alias reached the same text.
  EXPECT_EQ(run("setproperties Sand \"DrainageType\" \"Undrained B\" \"Comments\" \"loose at the top\""), "ok");
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_DrainageType>(sand.get(), "DrainageType"), mxsdtUndrainedB);
  EXPECT_EQ(T::GetUserTextValueFrom(sand.get(), "MXComments"), "loose at the top");
  // A placeholder is no model on offer: refused, the model kept.
  EXPECT_NE(run("setproperties Sand \"SoilModel\" \"Unused 4\""), "ok");
  // A refused command must not leave the soil half changed, so the model is read back and not just
  // the answer.
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_MaterialModel>(sand.get(), "SoilModel"), mxsmmMohrCoulomb);
  EXPECT_EQ(run("setproperties Sand \"SoilModel\" \"NGI-ADP\""), "ok");
  EXPECT_EQ(sand->RootAPGClass(), APGClass<TSoilMX_RootAPG_NGIADP>());
  // The soil was Undrained B from the first command. NGI-ADP does not allow that, so a change of
  // model by command forces the drainage type just as one through the enumeration does.
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_DrainageType>(sand.get(), "DrainageType"), mxsdtUndrainedC);
}

// ---- the category groups

// The groups that name a category group and declare its names, by the
// category groups' table: group, names it declares.
const std::vector<std::pair<TMXAPGClassRef, std::vector<std::string>>>& DeclaringGroups() {
  // Built on the first call and then shared by reference. The test of the category groups compares
  // this table for equality with the dependencies registered, so a group that starts or stops
  // naming a category group has to be changed here too.
  static const std::vector<std::pair<TMXAPGClassRef, std::vector<std::string>>> groups = {
      {APGClass<TSoilMX_APG_SoftSoilCreep>(), {"tau"}},
      {APGClass<TSoilMX_APG_SOViscid>(), {"tau"}},
      {APGClass<TSoilMX_APG_HardeningSoil>(), {"K0NC", "UseDefaults", "nuUR", "pRef", "CC", "CS"}},
      {APGClass<TSoilMX_APG_ModifiedCamClay>(), {"K0NC", "nuUR", "M"}},
      {APGClass<TSoilMX_APG_SS_SSC>(), {"K0NC", "UseDefaults", "nuUR", "M"}},
      {APGClass<TSoilMX_APG_SOI_SOV>(), {"K0NC", "UseDefaults", "nuUR", "M"}},
      {APGClass<TSoilMX_APG_UBC3DPLM>(), {"UseDefaults", "pRef"}},
      {APGClass<TSoilMX_APG_Concrete>(), {"nu", "psi"}},
      {APGClass<TSoilMX_APG_Elastic_HB_LE_MC>(), {"nu", "nuU"}},
      {APGClass<TSoilMX_APG_NGIADP>(), {"nuU"}},
      {APGClass<TSoilMX_APG_MCFailureCriteria>(), {"psi"}},
      {APGClass<TSoilMX_APG_SOI_SOV_SS_SSC>(), {"pRef", "CC", "CS"}}};
  return groups;
}

// Until the declaring groups are built: each of them not built yet declares its
// shared names as derived constants (AGroups: all of them, or those given).
void DeclareSharedNames(const std::vector<TMXAPGClassRef>& AGroups = {}) {
  for (const auto& [group, names] : DeclaringGroups()) {
    // An empty list selects every group of the table; otherwise the groups not asked for are
    // passed over.
    if (!AGroups.empty() && std::find(AGroups.begin(), AGroups.end(), group) == AGroups.end()) continue;
    // A group that is built declares its names itself.
    if (TMaterialXRegistries::EnumerateParametersConstructorsFor(
            group, mxpctDerived, [](TMXParametersConstructor*) {}, false))
      continue;
    // Captures the names by copy, because the function is handed to a registered constructor and
    // runs later, when a material is built. Each name becomes a derived value that reads 0.5 and
    // has no setter.
    const auto declare = [names](test::mxcons::TScriptedConstructor& c) {
      for (const std::string& name : names)
        TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedDouble(
            c.GetDeclarations(), name, {}, [](TIPDouble*) { return 0.5; }, nullptr, name);
    };
    // A group whose stored parameters are built keeps them; only its derived names are scripted.
    TMXParametersConstructor* stored = nullptr;
    // Finds the group's own constructor of stored parameters; stored remains null if there is
    // none.
    TMaterialXRegistries::EnumerateParametersConstructorsFor(
        group, mxpctPersistent, [&stored](TMXParametersConstructor* AConstructor) { stored = AConstructor; }, false);
    // With a stored constructor, just a derived one is registered and linked to it, so the group's
    // real stored parameters are left as they are. Without one, the group gets a scripted pair
    // whose stored half declares nothing.
    if (stored)
      TMaterialXRegistries::RegisterMXParametersConstructor(
          group, mxpctDerived,
          std::make_unique<test::mxcons::TScriptedConstructor>(group->ClassName() + "D", stored, declare));
    else
      test::mxbuild::RegisterConstructors(
          group, [](test::mxcons::TScriptedConstructor&) {}, declare);
  }
  // Runs once after the loop, so that it covers all the registrations made above; one added after
  // this call would not be covered.
  TMaterialXInternalBuilder::ResetAssociations();
}

using TPlacement = std::pair<std::string, std::string>;
// One row of the expected table: the category group, the organizer that places its names, and the
// placements as pairs of category and name, in the order of their registration.
struct TCategoryGroup {
  TMXAPGClassRef Group;
  TMXAssociatedParameterGroupOrganizerClass Organizer;
  std::vector<TPlacement> Placements;
};
const std::vector<TCategoryGroup>& CategoryGroups() {
  // The category is not always what the group's name suggests: the stiffness group places pRef
  // under "Miscellaneous", next to K0NC and UseDefaults. Add a new category group here, or the
  // tests that loop over this table will not cover it.
  static const std::vector<TCategoryGroup> groups = {
      {APGClass<TSoilMX_APG_User_CreepDeformation>(),
       &TSoilMX_APG_User_CreepDeformation_DerivedParametersOrganizer::StaticClassType(),
       {{"Mechanical", "tau"}}},
      {APGClass<TSoilMX_APG_User_Miscellaneous>(),
       &TSoilMX_APG_User_Miscellaneous_DerivedParametersOrganizer::StaticClassType(),
       {{"Miscellaneous", "K0NC"}}},
      {APGClass<TSoilMX_APG_User_MiscellaneousDefaults>(),
       &TSoilMX_APG_User_MiscellaneousDefaults_DerivedParametersOrganizer::StaticClassType(),
       {{"Miscellaneous", "UseDefaults"}}},
      {APGClass<TSoilMX_APG_User_Nu>(),
       &TSoilMX_APG_User_Nu_DerivedParametersOrganizer::StaticClassType(),
       {{"Stiffness", "nu"}}},
      {APGClass<TSoilMX_APG_User_NuU>(),
       &TSoilMX_APG_User_NuU_DerivedParametersOrganizer::StaticClassType(),
       {{"Stiffness", "nuU"}}},
      {APGClass<TSoilMX_APG_User_NuUR>(),
       &TSoilMX_APG_User_NuUR_DerivedParametersOrganizer::StaticClassType(),
       {{"Stiffness", "nuUR"}}},
      {APGClass<TSoilMX_APG_User_Psi>(),
       &TSoilMX_APG_User_Psi_DerivedParametersOrganizer::StaticClassType(),
       {{"Shear", "psi"}}},
      {APGClass<TSoilMX_APG_User_Stiffness>(),
       &TSoilMX_APG_User_Stiffness_DerivedParametersOrganizer::StaticClassType(),
       {{"Miscellaneous", "pRef"}}},
      {APGClass<TSoilMX_APG_User_StiffnessAlternatives>(),
       &TSoilMX_APG_User_StiffnessAlternatives_DerivedParametersOrganizer::StaticClassType(),
       {{"Alternatives", "CC"}, {"Alternatives", "CS"}}},
      {APGClass<TSoilMX_APG_User_Strength>(),
       &TSoilMX_APG_User_Strength_DerivedParametersOrganizer::StaticClassType(),
       {{"Strength", "M"}}}};
  return groups;
}

// Returns an organizer's placements in the order of registration and checks each on the way: a
// shared name has to be a derived parameter without an initializer. These checks do not stop the
// enumeration, so the list is complete even when one of them fails.
std::vector<TPlacement> PlacementsOf(TMXAssociatedParameterGroupOrganizerClass AOrganizer) {
  std::vector<TPlacement> placed;
  AOrganizer->EnumerateRegisteredParameters([&](const std::string& ACategory, const std::string& AName,
                                                TMXParameterConstructorType AType,
                                                const TIPInitializationProc& AInitializer) {
    EXPECT_EQ(AType, mxpctDerived);
    EXPECT_FALSE(AInitializer);
    placed.emplace_back(ACategory, AName);
  });
  return placed;
}

TEST_F(MaterialSetTest, CategoryGroupsAreNamedByTheirDeclarersAndMaterialsHoldOnlyNamesTheirGroupsDeclare) {
  // The groups that name each category group are the table's.
  for (const TCategoryGroup& category : CategoryGroups()) {
    SCOPED_TRACE(category.Group->ClassName());
    // Collects, from the registries, the groups that have this category group among their
    // dependencies.
    std::set<TMXAPGClassRef> naming;
    TMaterialXRegistries::EnumerateAssociatedParameterGroups([&](TMXAPGClassRef AGroup) {
      AGroup->EnumAPGDependencies([&](TMXAPGClassRef ADependency) {
        if (ADependency == category.Group) naming.insert(AGroup);
      });
    });
    // Collects the same from the table: a group is expected if it declares at least one name that
    // the category places. For nuU these are the Elastic_HB_LE_MC and NGIADP groups. A set is used
    // because a group that declares both CC and CS would otherwise count twice.
    std::set<TMXAPGClassRef> expected;
    for (const auto& [group, names] : DeclaringGroups())
      for (const auto& [where, name] : category.Placements)
        if (std::find(names.begin(), names.end(), name) != names.end()) expected.insert(group);
    // Equality works in both directions: it fails for a group that depends on the category without
    // declaring a name of it, and for one that declares a name without the dependency.
    EXPECT_EQ(naming, expected);
  }
  // "psi" and "nu" are placed for every model naming their category groups;
  // every model naming a category group declares its names.
  QvxPtr<TQvxMaterialX> sand = Soil(mxsmmMohrCoulomb);
  // Sharing an owner means that both names sit in one collection, so the shared "psi" lands beside
  // the model's own "MCPsi".
  EXPECT_EQ(T::GetUserPropertyFrom(sand.get(), "psi")->Owner(), T::GetUserPropertyFrom(sand.get(), "MCPsi")->Owner());
  EXPECT_NE(T::GetUserPropertyFrom(sand.get(), "nu"), nullptr);
  QvxPtr<TQvxMaterialX> concrete = Soil(mxsmmConcrete);
  for (const auto& [name, category] : {std::pair{"psi", "Shear"}, std::pair{"nu", "Stiffness"}}) {
    TQvxIntrinsicProperty* property = T::GetUserPropertyFrom(concrete.get(), name);
    // Asserted, since the lines below use the property to reach its collection.
    ASSERT_NE(property, nullptr) << name;
    EXPECT_EQ(
        dynamic_cast<TMXPropertyCollection*>(property->Owner())->CollectionClassType().GetPropertyCollectionName(),
        category);
  }
  // The soil is a temporary that lives to the end of this statement, which is enough for a
  // comparison with null; the pointer must not be kept beyond it.
  EXPECT_NE(T::GetUserPropertyFrom(Soil(mxsmmUBC3DQLM).get(), "UseDefaults"), nullptr);
}

TEST_F(MaterialSetTest, EachCategoryGroupPlacesItsSharedNamesInItsCategory) {
  // Has to come first, so that names whose groups have no derived constructor yet are declared
  // before the organizers are looked at.
  DeclareSharedNames();
  for (const TCategoryGroup& category : CategoryGroups()) {
    SCOPED_TRACE(category.Group->ClassName());
    // Compares vectors, so the order counts as well: CC has to be registered before CS.
    EXPECT_EQ(PlacementsOf(category.Organizer), category.Placements);
    // Turned on by any name the organizer reports as structural. Placing a shared name in a
    // category must not make a change of its value rebuild the material.
    bool structural = false;
    category.Organizer->EnumerateStructuralChangingParameters([&](const std::string&) { structural = true; });
    EXPECT_FALSE(structural);
  }
}

// The soft soil and Hardening Soil case: the shared names land in the same
// categories whichever group declares them.
TEST_F(MaterialSetTest, SharedNamesSitInTheirCategoryWhicheverModelDeclaresThem) {
  // Done before the soils are made, since a soil gets its names when it is built.
  DeclareSharedNames();
  // The six names that both models have in common; M is checked apart because the two differ in
  // it.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"nuUR", "Stiffness"},     {"K0NC", "Miscellaneous"}, {"UseDefaults", "Miscellaneous"},
      {"pRef", "Miscellaneous"}, {"CC", "Alternatives"},    {"CS", "Alternatives"}};
  // The Hardening Soil group declares all six names itself, while for Soft Soil they come from
  // other groups of the table. Equal categories for both show that the place depends on the name
  // and not on the declaring group.
  for (TMXSoil_MaterialModel model : {mxsmmSoftSoil, mxsmmHardeningSoil}) {
    SCOPED_TRACE(SoilMaterialModelToText(model));
    QvxPtr<TQvxMaterialX> clay = Soil(model);
    // The assertions inside leave just the lambda when they fail, so the remaining names are still
    // checked. The traced name tells which one failed.
    auto check = [&clay](const std::string& AName, const std::string& ACategory) {
      SCOPED_TRACE(AName);
      TQvxIntrinsicProperty* property = T::GetUserPropertyFrom(clay.get(), AName);
      ASSERT_NE(property, nullptr);
      auto* collection = dynamic_cast<TMXPropertyCollection*>(property->Owner());
      ASSERT_NE(collection, nullptr);
      EXPECT_EQ(collection->CollectionClassType().GetPropertyCollectionName(), ACategory);
    };
    for (const auto& [name, category] : expected) check(name, category);
    // The Hardening Soil group does not declare M, so the name has to be absent there and not
    // merely hidden: the category group alone does not bring a name into a material.
    if (model == mxsmmSoftSoil) check("M", "Strength");
    else EXPECT_EQ(T::GetUserPropertyFrom(clay.get(), "M"), nullptr);
  }
}

}  // namespace
}  // namespace qvx
