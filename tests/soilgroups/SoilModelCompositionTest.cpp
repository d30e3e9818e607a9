// Which groups a soil material of each model consists of, how the models find
// their root groups, and what a value without root group does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "materials/framework/core/MaterialXPersisters.h"
#include "objects/QvxIPEnumerations.h"
#include "materials/soil/SoilMX_APGCollections.h"
#include "materials/soil/SoilMX_RootAPGs.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace {

using test::MakeSoilMaterialX;
using test::ScopedSoilMaterialsX;

// The group lists of the soil models, transcribed from the composition tables
// ("root" for the model's root group).
const std::map<TMXSoil_MaterialModel, std::vector<std::string>>& ExpectedGroupLists() {
  // Built on the first call and kept until the program ends, so callers may hold the returned
  // reference. The order inside each vector matters: it is the order in which the walk over the
  // dependencies reports the groups, and the test compares whole vectors. A group that is added to
  // a model or moved within its declaration needs the same change here, at the position where the
  // walk first meets it.
  static const std::map<TMXSoil_MaterialModel, std::vector<std::string>> lists = {
      {mxsmmNone,
       {"root", "TSoilMX_APGCollection_AllSoilMaterials", "TSoilMX_APG_NoMaterialDummy", "TSoilMX_APG_MaterialSet",
        "TSoilMX_APGCollection_GeneralProperties", "TSoilMX_APG_Groundwater", "TSoilMX_APG_Thermal",
        "TSoilMX_APG_Interfaces", "TSoilMX_APG_Initial", "TSoilMX_APG_ProjectParameters",
        "TCommonMX_APG_ClientGeometry", "TSoilMX_APG_GeneralProperties", "TSoilMX_APG_GeneralPropertiesDamping",
        "TSoilMX_APG_GeneralPropertiesVoidRatio", "TSoilMX_APG_Intrinsic"}},
      {mxsmmLinearElastic,
       {"root",
        "TSoilMX_APG_Elastic_LE_MC_Stiffness",
        "TSoilMX_APG_Elastic_HB_LE_MC",
        "TSoilMX_APG_Elastic",
        "TSoilMX_APG_ElasticInc",
        "TSoilMX_APG_WaveVelocities",
        "TSoilMX_APG_RefLevel",
        "TSoilMX_APG_RefLevel_Stiffness",
        "TSoilMX_APGCollection_AllSoilMaterials",
        "TSoilMX_APG_Interfaces_StrengthParameters",
        "TSoilMX_APG_LinearElastic",
        "TSoilMX_APG_MaterialSet",
        "TSoilMX_APG_UndrainedBehaviour",
        "TSoilMX_APG_User_Nu",
        "TSoilMX_APG_User_NuU",
        "TSoilMX_APG_GeneralProperties",
        "TCommonMX_APG_ClientGeometry",
        "TSoilMX_APGCollection_GeneralProperties",
        "TSoilMX_APG_Groundwater",
        "TSoilMX_APG_Thermal",
        "TSoilMX_APG_Interfaces",
        "TSoilMX_APG_Initial",
        "TSoilMX_APG_ProjectParameters",
        "TSoilMX_APG_GeneralPropertiesVoidRatio",
        "TSoilMX_APG_Intrinsic",
        "TSoilMX_APG_GeneralPropertiesDamping"}},
      {mxsmmMohrCoulomb,
       {"root",
        "TSoilMX_APG_Elastic_LE_MC_Stiffness",
        "TSoilMX_APG_Elastic_HB_LE_MC",
        "TSoilMX_APG_Elastic",
        "TSoilMX_APG_ElasticInc",
        "TSoilMX_APG_WaveVelocities",
        "TSoilMX_APG_Strength_HS_HSS_MC",
        "TSoilMX_APG_RefLevel",
        "TSoilMX_APG_RefLevel_Stiffness",
        "TSoilMX_APG_RefLevel_Strength",
        "TSoilMX_APGCollection_AllSoilMaterials",
        "TSoilMX_APG_Interfaces_StrengthParameters",
        "TSoilMX_APG_MC",
        "TSoilMX_APG_MCFailureCriteria",
        "TSoilMX_APG_MaterialSet",
        "TSoilMX_APG_UndrainedBehaviour",
        "TSoilMX_APG_User_Nu",
        "TSoilMX_APG_User_NuU",
        "TSoilMX_APG_GeneralProperties",
        "TCommonMX_APG_ClientGeometry",
        "TSoilMX_APGCollection_GeneralProperties",
        "TSoilMX_APG_Groundwater",
        "TSoilMX_APG_Thermal",
        "TSoilMX_APG_Interfaces",
        "TSoilMX_APG_Initial",
        "TSoilMX_APG_ProjectParameters",
        "TSoilMX_APG_Tension",
        "TSoilMX_APG_Intrinsic",
        "TSoilMX_APG_User_Psi",
        "TSoilMX_APG_GeneralPropertiesVoidRatio",
        "TSoilMX_APG_GeneralPropertiesDamping"}},
      {mxsmmHardeningSoil,
       {"root",
        "TSoilMX_APG_Strength_HS_HSS_MC",
        "TSoilMX_APG_RefLevel",
        "TSoilMX_APG_RefLevel_Strength",
        "TSoilMX_APGCollection_AllSoilMaterials",
        "TSoilMX_APG_Interfaces_StrengthParameters",
        "TSoilMX_APG_HardeningSoil",
        "TSoilMX_APG_MCFailureCriteria",
        "TSoilMX_APG_Alias_Einit",
        "TSoilMX_APG_MaterialSet",
        "TCommonMX_APG_ClientGeometry",
        "TSoilMX_APGCollection_GeneralProperties",
        "TSoilMX_APG_Groundwater",
        "TSoilMX_APG_Thermal",
        "TSoilMX_APG_Interfaces",
        "TSoilMX_APG_Initial",
        "TSoilMX_APG_ProjectParameters",
        "TSoilMX_APG_GeneralPropertiesVoidRatio",
        "TSoilMX_APG_UndrainedBehaviour",
        "TSoilMX_APG_User_NuUR",
        "TSoilMX_APG_User_Stiffness",
        "TSoilMX_APG_User_StiffnessAlternatives",
        "TSoilMX_APG_User_Miscellaneous",
        "TSoilMX_APG_User_MiscellaneousDefaults",
        "TSoilMX_APG_Tension",
        "TSoilMX_APG_Intrinsic",
        "TSoilMX_APG_User_Psi",
        "TSoilMX_APG_GeneralProperties",
        "TSoilMX_APG_GeneralPropertiesDamping"}},
      {mxsmmHardeningSoilSmall,
       {"root",
        "TSoilMX_APG_Strength_HS_HSS_MC",
        "TSoilMX_APG_RefLevel",
        "TSoilMX_APG_RefLevel_Strength",
        "TSoilMX_APGCollection_AllSoilMaterials",
        "TSoilMX_APG_Interfaces_StrengthParameters",
        "TSoilMX_APG_MCFailureCriteria",
        "TSoilMX_APG_HardeningSoil",
        "TSoilMX_APG_HSSmall",
        "TSoilMX_APG_Alias_Einit",
        "TSoilMX_APG_MaterialSet",
        "TCommonMX_APG_ClientGeometry",
        "TSoilMX_APGCollection_GeneralProperties",
        "TSoilMX_APG_Groundwater",
        "TSoilMX_APG_Thermal",
        "TSoilMX_APG_Interfaces",
        "TSoilMX_APG_Initial",
        "TSoilMX_APG_ProjectParameters",
        "TSoilMX_APG_Tension",
        "TSoilMX_APG_Intrinsic",
        "TSoilMX_APG_User_Psi",
        "TSoilMX_APG_GeneralPropertiesVoidRatio",
        "TSoilMX_APG_UndrainedBehaviour",
        "TSoilMX_APG_User_NuUR",
        "TSoilMX_APG_User_Stiffness",
        "TSoilMX_APG_User_StiffnessAlternatives",
        "TSoilMX_APG_User_Miscellaneous",
        "TSoilMX_APG_User_MiscellaneousDefaults",
        "TSoilMX_APG_GeneralProperties",
        "TSoilMX_APG_GeneralPropertiesDamping"}},
      {mxsmmSoftSoil,
       {"root",
        "TSoilMX_APGCollection_AllSoilMaterials",
        "TSoilMX_APG_Interfaces_StrengthParameters",
        "TSoilMX_APG_MCFailureCriteria",
        "TSoilMX_APG_SoftSoil",
        "TSoilMX_APG_SOI_SOV_SS_SSC",
        "TSoilMX_APG_SS_SSC",
        "TSoilMX_APG_SOI_SS",
        "TSoilMX_APG_Alias_Einit",
        "TSoilMX_APG_MaterialSet",
        "TSoilMX_APGCollection_GeneralProperties",
        "TSoilMX_APG_Groundwater",
        "TSoilMX_APG_Thermal",
        "TSoilMX_APG_Interfaces",
        "TSoilMX_APG_Initial",
        "TSoilMX_APG_ProjectParameters",
        "TCommonMX_APG_ClientGeometry",
        "TSoilMX_APG_Tension",
        "TSoilMX_APG_Intrinsic",
        "TSoilMX_APG_User_Psi",
        "TSoilMX_APG_GeneralProperties",
        "TSoilMX_APG_GeneralPropertiesVoidRatio",
        "TSoilMX_APG_User_Stiffness",
        "TSoilMX_APG_User_StiffnessAlternatives",
        "TSoilMX_APG_UndrainedBehaviour",
        "TSoilMX_APG_User_NuUR",
        "TSoilMX_APG_User_Strength",
        "TSoilMX_APG_User_Miscellaneous",
        "TSoilMX_APG_User_MiscellaneousDefaults",
        "TSoilMX_APG_GeneralPropertiesDamping"}},
      {mxsmmSoftSoilCreep,
       {"root",
        "TSoilMX_APGCollection_AllSoilMaterials",
        "TSoilMX_APG_Interfaces_StrengthParameters",
        "TSoilMX_APG_MCFailureCriteria",
        "TSoilMX_APG_SOI_SOV_SS_SSC",
        "TSoilMX_APG_SoftSoilCreep",
        "TSoilMX_APG_SOV_SSC",
        "TSoilMX_APG_SS_SSC",
        "TSoilMX_APG_Alias_Einit",
        "TSoilMX_APG_MaterialSet",
        "TSoilMX_APGCollection_GeneralProperties",
        "TSoilMX_APG_Groundwater",
        "TSoilMX_APG_Thermal",
        "TSoilMX_APG_Interfaces",
        "TSoilMX_APG_Initial",
        "TSoilMX_APG_ProjectParameters",
        "TCommonMX_APG_ClientGeometry",
        "TSoilMX_APG_Tension",
        "TSoilMX_APG_Intrinsic",
        "TSoilMX_APG_User_Psi",
        "TSoilMX_APG_GeneralPropertiesVoidRatio",
        "TSoilMX_APG_User_Stiffness",
        "TSoilMX_APG_User_StiffnessAlternatives",
        "TSoilMX_APG_User_CreepDeformation",
        "TSoilMX_APG_UndrainedBehaviour",
        "TSoilMX_APG_User_NuUR",
        "TSoilMX_APG_User_Strength",
        "TSoilMX_APG_User_Miscellaneous",
        "TSoilMX_APG_User_MiscellaneousDefaults",
        "TSoilMX_APG_GeneralProperties",
        "TSoilMX_APG_GeneralPropertiesDamping"}},
      {mxsmmJointedRock,
       {"root", "TSoilMX_APGCollection_AllSoilMaterials", "TSoilMX_APG_Interfaces_StrengthParameters",
        "TSoilMX_APG_JointedRock", "TSoilMX_APG_MaterialSet", "TSoilMX_APGCollection_GeneralProperties",
        "TSoilMX_APG_Groundwater", "TSoilMX_APG_Thermal", "TSoilMX_APG_Interfaces", "TSoilMX_APG_Initial",
        "TSoilMX_APG_ProjectParameters", "TCommonMX_APG_ClientGeometry", "TSoilMX_APG_Intrinsic",
        "TSoilMX_APG_UndrainedBehaviour", "TSoilMX_APG_GeneralProperties", "TSoilMX_APG_GeneralPropertiesDamping",
        "TSoilMX_APG_GeneralPropertiesVoidRatio"}},
      {mxsmmModifiedCamClay,
       {"root",
        "TSoilMX_APGCollection_AllSoilMaterials",
        "TSoilMX_APG_ModifiedCamClay",
        "TSoilMX_APG_MCFailureCriteriaInterfaces",
        "TSoilMX_APG_MaterialSet",
        "TSoilMX_APGCollection_GeneralProperties",
        "TSoilMX_APG_Groundwater",
        "TSoilMX_APG_Thermal",
        "TSoilMX_APG_Interfaces",
        "TSoilMX_APG_Initial",
        "TSoilMX_APG_ProjectParameters",
        "TCommonMX_APG_ClientGeometry",
        "TSoilMX_APG_Intrinsic",
        "TSoilMX_APG_UndrainedBehaviour",
        "TSoilMX_APG_User_NuUR",
        "TSoilMX_APG_User_Strength",
        "TSoilMX_APG_User_Miscellaneous",
        "TSoilMX_APG_GeneralProperties",
        "TSoilMX_APG_GeneralPropertiesDamping",
        "TSoilMX_APG_GeneralPropertiesVoidRatio"}},
      {mxsmmNGIADP,
       {"root", "TSoilMX_APG_RefLevel", "TSoilMX_APGCollection_AllSoilMaterials",
        "TSoilMX_APG_Interfaces_StrengthParameters", "TSoilMX_APG_NGIADP", "TSoilMX_APG_MaterialSet",
        "TSoilMX_APGCollection_GeneralProperties", "TSoilMX_APG_Groundwater", "TSoilMX_APG_Thermal",
        "TSoilMX_APG_Interfaces", "TSoilMX_APG_Initial", "TSoilMX_APG_ProjectParameters",
        "TCommonMX_APG_ClientGeometry", "TSoilMX_APG_User_NuU", "TSoilMX_APG_GeneralProperties",
        "TSoilMX_APG_GeneralPropertiesDamping", "TSoilMX_APG_GeneralPropertiesVoidRatio", "TSoilMX_APG_Intrinsic"}},
      {mxsmmHoekBrown,
       {"root",
        "TSoilMX_APGCollection_AllSoilMaterials",
        "TSoilMX_APG_Interfaces_StrengthParameters",
        "TSoilMX_APG_HB_Stiffness",
        "TSoilMX_APG_Elastic_HB_LE_MC",
        "TSoilMX_APG_HoekBrown",
        "TSoilMX_APG_MaterialSet",
        "TSoilMX_APGCollection_GeneralProperties",
        "TSoilMX_APG_Groundwater",
        "TSoilMX_APG_Thermal",
        "TSoilMX_APG_Interfaces",
        "TSoilMX_APG_Initial",
        "TSoilMX_APG_ProjectParameters",
        "TCommonMX_APG_ClientGeometry",
        "TSoilMX_APG_UndrainedBehaviour",
        "TSoilMX_APG_User_Nu",
        "TSoilMX_APG_User_NuU",
        "TSoilMX_APG_Intrinsic",
        "TSoilMX_APG_Tension",
        "TSoilMX_APG_GeneralProperties",
        "TSoilMX_APG_GeneralPropertiesDamping",
        "TSoilMX_APG_GeneralPropertiesVoidRatio"}},
      {mxsmmSOInviscid,
       {"root",
        "TSoilMX_APGCollection_AllSoilMaterials",
        "TSoilMX_APG_MCFailureCriteriaInterfaces",
        "TSoilMX_APG_SOI_SOV_SS_SSC",
        "TSoilMX_APG_SOI_SOV",
        "TSoilMX_APG_SOI_SS",
        "TSoilMX_APG_SOInviscid",
        "TSoilMX_APG_Alias_Einit",
        "TSoilMX_APG_MaterialSet",
        "TSoilMX_APGCollection_GeneralProperties",
        "TSoilMX_APG_Groundwater",
        "TSoilMX_APG_Thermal",
        "TSoilMX_APG_Interfaces",
        "TSoilMX_APG_Initial",
        "TSoilMX_APG_ProjectParameters",
        "TCommonMX_APG_ClientGeometry",
        "TSoilMX_APG_GeneralPropertiesVoidRatio",
        "TSoilMX_APG_Intrinsic",
        "TSoilMX_APG_User_Stiffness",
        "TSoilMX_APG_User_StiffnessAlternatives",
        "TSoilMX_APG_UndrainedBehaviour",
        "TSoilMX_APG_User_NuUR",
        "TSoilMX_APG_User_Strength",
        "TSoilMX_APG_User_Miscellaneous",
        "TSoilMX_APG_User_MiscellaneousDefaults",
        "TSoilMX_APG_GeneralProperties",
        "TSoilMX_APG_GeneralPropertiesDamping"}},
      {mxsmmSOViscid,
       {"root",
        "TSoilMX_APGCollection_AllSoilMaterials",
        "TSoilMX_APG_MCFailureCriteriaInterfaces",
        "TSoilMX_APG_SOI_SOV_SS_SSC",
        "TSoilMX_APG_SOV_SSC",
        "TSoilMX_APG_SOI_SOV",
        "TSoilMX_APG_SOViscid",
        "TSoilMX_APG_Alias_Einit",
        "TSoilMX_APG_MaterialSet",
        "TSoilMX_APGCollection_GeneralProperties",
        "TSoilMX_APG_Groundwater",
        "TSoilMX_APG_Thermal",
        "TSoilMX_APG_Interfaces",
        "TSoilMX_APG_Initial",
        "TSoilMX_APG_ProjectParameters",
        "TCommonMX_APG_ClientGeometry",
        "TSoilMX_APG_GeneralPropertiesVoidRatio",
        "TSoilMX_APG_Intrinsic",
        "TSoilMX_APG_User_Stiffness",
        "TSoilMX_APG_User_StiffnessAlternatives",
        "TSoilMX_APG_UndrainedBehaviour",
        "TSoilMX_APG_User_NuUR",
        "TSoilMX_APG_User_Strength",
        "TSoilMX_APG_User_Miscellaneous",
        "TSoilMX_APG_User_MiscellaneousDefaults",
        "TSoilMX_APG_GeneralProperties",
        "TSoilMX_APG_User_CreepDeformation",
        "TSoilMX_APG_GeneralPropertiesDamping"}},
      {mxsmmConcrete,
       {"root", "TSoilMX_APGCollection_AllSoilMaterials", "TSoilMX_APG_Interfaces_StrengthParameters",
        "TSoilMX_APG_Concrete", "TSoilMX_APG_MaterialSet", "TSoilMX_APGCollection_GeneralProperties",
        "TSoilMX_APG_Groundwater", "TSoilMX_APG_Thermal", "TSoilMX_APG_Interfaces", "TSoilMX_APG_Initial",
        "TSoilMX_APG_ProjectParameters", "TCommonMX_APG_ClientGeometry", "TSoilMX_APG_User_Psi", "TSoilMX_APG_User_Nu",
        "TSoilMX_APG_GeneralProperties", "TSoilMX_APG_GeneralPropertiesDamping",
        "TSoilMX_APG_GeneralPropertiesVoidRatio", "TSoilMX_APG_Intrinsic"}},
      {mxsmmUBC3DQLM,
       {"root", "TSoilMX_APGCollection_AllSoilMaterials", "TSoilMX_APG_Interfaces_StrengthParameters",
        "TSoilMX_APG_UBC3DPLM", "TSoilMX_APG_MaterialSet", "TSoilMX_APGCollection_GeneralProperties",
        "TSoilMX_APG_Groundwater", "TSoilMX_APG_Thermal", "TSoilMX_APG_Interfaces", "TSoilMX_APG_Initial",
        "TSoilMX_APG_ProjectParameters", "TCommonMX_APG_ClientGeometry", "TSoilMX_APG_UndrainedBehaviour",
        "TSoilMX_APG_User_MiscellaneousDefaults", "TSoilMX_APG_User_Stiffness", "TSoilMX_APG_GeneralProperties",
        "TSoilMX_APG_GeneralPropertiesDamping", "TSoilMX_APG_GeneralPropertiesVoidRatio", "TSoilMX_APG_Intrinsic"}},
      {mxsmmUDCAMSimplified,
       {"root", "TSoilMX_APG_UDCAMS", "TSoilMX_APG_RefLevel", "TSoilMX_APGCollection_AllSoilMaterials",
        "TSoilMX_APG_Interfaces_StrengthParameters", "TSoilMX_APG_NGIADP", "TSoilMX_APG_MaterialSet",
        "TSoilMX_APGCollection_GeneralProperties", "TSoilMX_APG_Groundwater", "TSoilMX_APG_Thermal",
        "TSoilMX_APG_Interfaces", "TSoilMX_APG_Initial", "TSoilMX_APG_ProjectParameters",
        "TCommonMX_APG_ClientGeometry", "TSoilMX_APG_User_NuU", "TSoilMX_APG_GeneralProperties",
        "TSoilMX_APG_GeneralPropertiesDamping", "TSoilMX_APG_GeneralPropertiesVoidRatio", "TSoilMX_APG_Intrinsic"}},
      {mxsmmUserDefined,
       {"root", "TSoilMX_APGCollection_AllSoilMaterials", "TSoilMX_APG_MCFailureCriteriaInterfaces",
        "TSoilMX_APG_Interfaces", "TSoilMX_APG_UserDefined", "TSoilMX_APG_MaterialSet",
        "TSoilMX_APGCollection_GeneralProperties", "TSoilMX_APG_Groundwater", "TSoilMX_APG_Thermal",
        "TSoilMX_APG_Initial", "TSoilMX_APG_ProjectParameters", "TCommonMX_APG_ClientGeometry",
        "TSoilMX_APG_GeneralProperties", "TSoilMX_APG_GeneralPropertiesDamping",
        "TSoilMX_APG_GeneralPropertiesVoidRatio", "TSoilMX_APG_Intrinsic"}},
  };
  return lists;
}

// Lists the groups reached from a class in the order the registry's walk reports them. The start
// class is part of the result and appears as "root" whatever its real name is. This lets the
// tables do without the root class names, but it also means that a collection used as the start
// does not show up under its own name.
std::vector<std::string> GroupListOf(TMXAPGClassRef ARoot) {
  std::vector<std::string> names;
  TMaterialXRegistries::EnumerateAPGDependencies(ARoot, true, [&](const TMXAssociatedParameterGroupClass* AGroup) {
    // The start class is recognised by its class reference, not by its name, so every other group
    // keeps its class name even if it resembles that of the root.
    names.push_back(AGroup == ARoot ? "root" : AGroup->ClassName());
  });
  return names;
}

// Takes a plain integer so that the tests can also ask for model values that have no root group.
// Such a value does not give null: the registry raises EMaterialXRegistries, which the placeholder
// test below relies on. The tests set up ScopedSoilMaterialsX before they call this.
TMXAPGClassRef RootOf(int AModel) {
  return TMaterialXRegistries::GetRootAPGFor(&TQvxSoilMaterialX::StaticClassType(), TValue::FromInteger(AModel));
}

TEST(SoilModelComposition, EveryModelsGroupListIsTheTables) {
  ScopedSoilMaterialsX soils;
  // The loop below visits only the models in the table, so a model left out of it would pass
  // unnoticed. The count catches that, and also a model entered twice, since a map keeps just the
  // first of two equal keys. A new model needs its group list above and a new count here.
  ASSERT_EQ(ExpectedGroupLists().size(), 17u);
  for (const auto& [model, expected] : ExpectedGroupLists()) {
    SCOPED_TRACE(SoilMaterialModelToText(model));
    // Compares names and order together. The same groups in another order fail as well, because
    // the order shows which mention of a shared group the walk met first.
    EXPECT_EQ(GroupListOf(RootOf(static_cast<int>(model))), expected);
  }
}

TEST(SoilModelComposition, SharedGroupsComeOnceAtTheirFirstMention) {
  ScopedSoilMaterialsX soils;
  const std::vector<std::string> none = GroupListOf(RootOf(0));
  // The 15 include the root itself: the root, the collection of all soil groups, the placeholder
  // group and twelve others.
  EXPECT_EQ(none.size(), 15u);
  // Of the model's own groups only the placeholder: the rest comes with every soil.
  const std::vector<std::string> all = GroupListOf(APGClass<TSoilMX_APGCollection_AllSoilMaterials>());
  // Collects what the soil without model has beyond the groups common to all soils. The entry
  // "root" stands in both lists, since each walk renames its own start class, and so it drops out
  // of the difference.
  std::vector<std::string> own;
  for (const std::string& name : none)
    if (std::find(all.begin(), all.end(), name) == all.end()) own.push_back(name);
  // The collection counts as the model's own only because of that renaming: in its own walk it is
  // listed as "root", so its class name is missing from the common list. The placeholder group is
  // the one real addition.
  EXPECT_THAT(own, testing::ElementsAre("TSoilMX_APGCollection_AllSoilMaterials", "TSoilMX_APG_NoMaterialDummy"));
  // Named by the root and by three groups of the root, listed once, third.
  const std::vector<std::string> mohrCoulomb = GroupListOf(RootOf(2));
  // The count shows that repeated mentions are dropped, and the index below shows which mention is
  // kept. Index 2 is the third place, after the root at 0 and TSoilMX_APG_Elastic_LE_MC_Stiffness
  // at 1.
  EXPECT_EQ(std::count(mohrCoulomb.begin(), mohrCoulomb.end(), "TSoilMX_APG_Elastic_HB_LE_MC"), 1);
  EXPECT_EQ(mohrCoulomb[2], "TSoilMX_APG_Elastic_HB_LE_MC");
  // The reference-level stiffness names the geometry before the collection
  // does, yet the walk reaches the general properties first.
  const std::vector<std::string> linear = GroupListOf(RootOf(1));
  // Gives the position of a group as an iterator into the list. Iterators of one vector compare by
  // position, so a smaller one means that the walk reported the group earlier.
  const auto at = [&linear](const char* AName) { return std::find(linear.begin(), linear.end(), AName); };
  // In the linear elastic table the general properties stand at index 15 and the client geometry
  // directly after them at index 16. Swapping the two would leave the set of groups unchanged,
  // which is why the order is checked on its own.
  EXPECT_LT(at("TSoilMX_APG_GeneralProperties"), at("TCommonMX_APG_ClientGeometry"));
}

TEST(SoilModelComposition, ModelsAreBoundInTheTablesOrderAndPlaceholdersNot) {
  ScopedSoilMaterialsX soils;
  // Each pair holds the model's integer value and the end of its root group's class name. The
  // sequence is that of the bindings, not of the numbers: 100 and 0 come last, after 15. The name
  // parts follow the class names, which can differ from the enumerators, as HSSmall does from
  // mxsmmHardeningSoilSmall.
  const std::vector<std::pair<int, std::string>> expected = {
      {1, "LinearElastic"}, {2, "MohrCoulomb"},    {3, "HardeningSoil"},   {4, "HSSmall"},   {5, "SoftSoil"},
      {6, "SoftSoilCreep"}, {7, "JointedRock"},    {8, "ModifiedCamClay"}, {9, "NGIADP"},    {10, "HoekBrown"},
      {11, "SOInviscid"},   {12, "SOViscid"},      {13, "Concrete"},       {14, "UBC3DPLM"}, {15, "UDCAMS"},
      {100, "UserDefined"}, {0, "NoMaterialModel"}};
  // This has to be an ASSERT: the loop indexes the bindings with positions of the expected list,
  // and a shorter binding list would be read past its end.
  ASSERT_EQ(SoilRootGroupBindings().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Value and class are checked at the same position, so two bindings that trade places fail
    // here even though each model would still find its root.
    EXPECT_EQ(static_cast<int>(SoilRootGroupBindings()[i].first), expected[i].first);
    // The prefix completes the name: the pair with 4 and "HSSmall", for example, expects
    // TSoilMX_RootAPG_HSSmall.
    EXPECT_EQ(SoilRootGroupBindings()[i].second->ClassName(), "TSoilMX_RootAPG_" + expected[i].second);
    // The list of bindings and the registry are separate ways to a root group. Looking the model
    // up must give the very class that the list holds, which shows that the binding was really
    // registered.
    EXPECT_EQ(RootOf(expected[i].first), SoilRootGroupBindings()[i].second);
    EXPECT_TRUE(TMaterialXRegisters_Soil::IsSoilMaterialModelEnabled(SoilRootGroupBindings()[i].first));
  }
  // The bound values run from 0 to 15 and then jump to 100. These three take the first value of
  // the gap, one inside it and the last one before the user-defined model.
  for (int model : {16, 57, 99}) {
    SCOPED_TRACE(model);
    // The enabled check answers false for such a value and does not raise, so it can be asked
    // before a lookup that would.
    EXPECT_FALSE(TMaterialXRegisters_Soil::IsSoilMaterialModelEnabled(static_cast<TMXSoil_MaterialModel>(model)));
    try {
      RootOf(model);
      ADD_FAILURE() << "a placeholder found a root group";
    } catch (const EMaterialXRegistries& e) {
      // The message names the material class but not the model value, so it is the same for all
      // three. The trace set at the top of the loop tells which value failed.
      EXPECT_STREQ(e.what(), "Cannot find the registered root associated parameter group for \"TQvxSoilMaterialX\"");
    }
  }
}

TEST(SoilModelComposition, APlaceholderModelCannotBeStoredIntoAMaterial) {
  ScopedSoilMaterialsX soils;
  // A change rebuilds only a material under an object manager.
  TUniqueIDRegister ids;
  // The manager is declared before the material and after the register it points to. Destruction
  // runs the other way round, so the material is released while its manager still exists.
  TQvxObjectManager manager{&ids};
  QvxPtr<TQvxMaterialX> sand = MakeSoilMaterialX(mxsmmMohrCoulomb, {}, &manager);
  try {
    // The value is set as a raw integer through the enumeration property, because 42 lies in the
    // gap between the bound models. The rebuild happens within this call, so the exception reaches
    // the caller of SetIntValue and not some later read.
    dynamic_cast<TIPEnumeration*>(TMaterialXTools::GetUserPropertyFrom(sand.get(), "SoilModel"))->SetIntValue(42);
    ADD_FAILURE() << "a placeholder model was taken";
  } catch (const EMaterialXRegistries& e) {
    // The text equals the one a direct lookup gives in the test above: the rebuild fails at the
    // search for the root group.
    EXPECT_STREQ(e.what(), "Cannot find the registered root associated parameter group for \"TQvxSoilMaterialX\"");
  }
  // The material stays one of a registered model with its tree.
  const auto model = TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_MaterialModel>(sand.get(), "SoilModel");
  // The test does not insist on Mohr-Coulomb. It asks that the stored value belongs to a bound
  // model, and the next check that the material's root group is the one of that same value. A
  // stored 42 beside the old tree would fail here.
  EXPECT_TRUE(TMaterialXRegisters_Soil::IsSoilMaterialModelEnabled(model));
  EXPECT_EQ(sand->RootAPGClass(), RootOf(static_cast<int>(model)));
  // A property of the tree must still be found, so the failed change may not leave the material
  // with its root class but without its properties.
  EXPECT_NE(TMaterialXTools::GetUserPropertyFrom(sand.get(), "DrainageType"), nullptr);
}

TEST(SoilModelComposition, BothNamesOfTheLiquefactionRootOpen) {
  ScopedSoilMaterialsX soils;
  // The names are given without the leading T of the class names. The spellings differ in one
  // letter, PLM and QLM, and both must lead to the same class, so a text with either name can be
  // resolved.
  for (const char* name : {"SoilMX_RootAPG_UBC3DPLM", "SoilMX_RootAPG_UBC3DQLM"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(THPQvxMaterialX::RootAPGFromText(name), APGClass<TSoilMX_RootAPG_UBC3DPLM>());
  }
  // Registered once, however often the start runs.
  EXPECT_NO_THROW(RegisterSoilRootGroups());
}

TEST(SoilModelComposition, EveryModelBuildsAMaterialOfItsModel) {
  ScopedSoilMaterialsX soils;
  // Only the keys of the table are needed here, so a model added to the table is covered by this
  // test as well.
  for (const auto& [model, groups] : ExpectedGroupLists()) {
    SCOPED_TRACE(SoilMaterialModelToText(model));
    // Made with no values and outside any manager: each model must be buildable from its defaults
    // alone, without the reconfiguration that a managed material goes through on a change.
    QvxPtr<TQvxMaterialX> soil = MakeSoilMaterialX(model);
    // The model is recorded twice, as the root class of the tree and as the value of the property
    // SoilModel. Both must name the model that was asked for, because a material whose two records
    // disagree would show the parameters of one model under the name of another.
    EXPECT_EQ(soil->RootAPGClass(), RootOf(static_cast<int>(model)));
    EXPECT_EQ(TMaterialXTools::GetUserEnumValueFrom<TMXSoil_MaterialModel>(soil.get(), "SoilModel"), model);
  }
}

}  // namespace
}  // namespace qvx
