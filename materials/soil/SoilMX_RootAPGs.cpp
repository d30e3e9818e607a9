/*
 * Defines what each soil model is made of and binds the models to these definitions. Each root's
 * DoEnumAPGDependencies hands a fixed list of groups to the caller's procedure through NameGroups,
 * and SoilRootGroupBindings pairs each root with its model value. RegisterSoilRootGroups walks
 * those pairs at start-up and then adds the older type name of one root. Adding a model takes a
 * root class, its list of groups and a row in the bindings; without the row the root is not
 * registered here.
 */
#include "materials/soil/SoilMX_RootAPGs.h"

#include "materials/framework/core/MaterialXRegisters_Soil.h"
#include "objects/QvxBaseClasses.h"
#include "materials/soil/SoilMX_APGCollections.h"
#include "materials/soil/SoilMX_APG_Alias_Einit.h"
#include "materials/soil/SoilMX_APG_Concrete.h"
#include "materials/soil/SoilMX_APG_Elastic.h"
#include "materials/soil/SoilMX_APG_ElasticInc.h"
#include "materials/soil/SoilMX_APG_Elastic_HB_LE_MC.h"
#include "materials/soil/SoilMX_APG_Elastic_LE_MC_Stiffness.h"
#include "materials/soil/SoilMX_APG_HB_Stiffness.h"
#include "materials/soil/SoilMX_APG_HSSmall.h"
#include "materials/soil/SoilMX_APG_HardeningSoil.h"
#include "materials/soil/SoilMX_APG_HoekBrown.h"
#include "materials/soil/SoilMX_APG_Interfaces.h"
#include "materials/soil/SoilMX_APG_Interfaces_StrengthParameters.h"
#include "materials/soil/SoilMX_APG_JointedRock.h"
#include "materials/soil/SoilMX_APG_LinearElastic.h"
#include "materials/soil/SoilMX_APG_MC.h"
#include "materials/soil/SoilMX_APG_MCFailureCriteria.h"
#include "materials/soil/SoilMX_APG_MCFailureCriteriaInterfaces.h"
#include "materials/soil/SoilMX_APG_ModifiedCamClay.h"
#include "materials/soil/SoilMX_APG_NGIADP.h"
#include "materials/soil/SoilMX_APG_NoMaterialDummy.h"
#include "materials/soil/SoilMX_APG_RefLevel.h"
#include "materials/soil/SoilMX_APG_RefLevel_Stiffness.h"
#include "materials/soil/SoilMX_APG_RefLevel_Strength.h"
#include "materials/soil/SoilMX_APG_SOI_SOV.h"
#include "materials/soil/SoilMX_APG_SOI_SOV_SS_SSC.h"
#include "materials/soil/SoilMX_APG_SOI_SS.h"
#include "materials/soil/SoilMX_APG_SOInviscid.h"
#include "materials/soil/SoilMX_APG_SOV_SSC.h"
#include "materials/soil/SoilMX_APG_SOViscid.h"
#include "materials/soil/SoilMX_APG_SS_SSC.h"
#include "materials/soil/SoilMX_APG_SoftSoil.h"
#include "materials/soil/SoilMX_APG_SoftSoilCreep.h"
#include "materials/soil/SoilMX_APG_Strength_HS_HSS_MC.h"
#include "materials/soil/SoilMX_APG_UBC3DPLM.h"
#include "materials/soil/SoilMX_APG_UDCAMS.h"
#include "materials/soil/SoilMX_APG_UserDefined.h"
#include "materials/soil/SoilMX_APG_WaveVelocities.h"

namespace qvx {

// As in the other roots, the class argument is left unnamed because the list is fixed, and the
// inherited enumeration is not called. This root takes the general collection and a dummy group,
// with neither of the two interface strength groups that the other sixteen choose between.
void TSoilMX_RootAPG_NoMaterialModel::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                            const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TSoilMX_APGCollection_AllSoilMaterials, TSoilMX_APG_NoMaterialDummy>(AEnumProc);
}

// Ten groups. Elastic_HB_LE_MC is named here and is also a dependency of WaveVelocities, so
// enumeration can meet it by two paths. RefLevel_Stiffness is present without RefLevel_Strength,
// as this model takes no strength group of its own.
void TSoilMX_RootAPG_LinearElastic::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                          const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TSoilMX_APG_Elastic_LE_MC_Stiffness, TSoilMX_APG_Elastic_HB_LE_MC, TSoilMX_APG_Elastic,
             TSoilMX_APG_ElasticInc, TSoilMX_APG_WaveVelocities, TSoilMX_APG_RefLevel, TSoilMX_APG_RefLevel_Stiffness,
             TSoilMX_APGCollection_AllSoilMaterials, TSoilMX_APG_Interfaces_StrengthParameters,
             TSoilMX_APG_LinearElastic>(AEnumProc);
}

// Thirteen groups: the linear elastic list without its last group, plus Strength_HS_HSS_MC,
// RefLevel_Strength, MC and MCFailureCriteria. The five elastic groups come first in both roots,
// in the same order, so a change to one of them reaches both models.
void TSoilMX_RootAPG_MohrCoulomb::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                        const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TSoilMX_APG_Elastic_LE_MC_Stiffness, TSoilMX_APG_Elastic_HB_LE_MC, TSoilMX_APG_Elastic,
             TSoilMX_APG_ElasticInc, TSoilMX_APG_WaveVelocities, TSoilMX_APG_Strength_HS_HSS_MC, TSoilMX_APG_RefLevel,
             TSoilMX_APG_RefLevel_Stiffness, TSoilMX_APG_RefLevel_Strength, TSoilMX_APGCollection_AllSoilMaterials,
             TSoilMX_APG_Interfaces_StrengthParameters, TSoilMX_APG_MC, TSoilMX_APG_MCFailureCriteria>(AEnumProc);
}

// Shares the strength groups with Mohr-Coulomb but none of its elastic ones: neither
// WaveVelocities nor RefLevel_Stiffness is named, so "Vs" and "Vp" are not brought in by this
// list.
void TSoilMX_RootAPG_HardeningSoil::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                          const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TSoilMX_APG_Strength_HS_HSS_MC, TSoilMX_APG_RefLevel, TSoilMX_APG_RefLevel_Strength,
             TSoilMX_APGCollection_AllSoilMaterials, TSoilMX_APG_Interfaces_StrengthParameters,
             TSoilMX_APG_HardeningSoil, TSoilMX_APG_MCFailureCriteria, TSoilMX_APG_Alias_Einit>(AEnumProc);
}

// The eight groups of the Hardening Soil root plus HSSmall, so an edit to the HardeningSoil group
// also affects this model. The order differs: MCFailureCriteria comes before HardeningSoil here
// and after it there.
void TSoilMX_RootAPG_HSSmall::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                    const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TSoilMX_APG_Strength_HS_HSS_MC, TSoilMX_APG_RefLevel, TSoilMX_APG_RefLevel_Strength,
             TSoilMX_APGCollection_AllSoilMaterials, TSoilMX_APG_Interfaces_StrengthParameters,
             TSoilMX_APG_MCFailureCriteria, TSoilMX_APG_HardeningSoil, TSoilMX_APG_HSSmall, TSoilMX_APG_Alias_Einit>(
      AEnumProc);
}

// The groups with joined suffixes are shared between models: SS_SSC with Soft Soil Creep, SOI_SS
// with SOInviscid, and SOI_SOV_SS_SSC with both of these and SOViscid.
void TSoilMX_RootAPG_SoftSoil::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                     const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TSoilMX_APGCollection_AllSoilMaterials, TSoilMX_APG_Interfaces_StrengthParameters,
             TSoilMX_APG_MCFailureCriteria, TSoilMX_APG_SoftSoil, TSoilMX_APG_SOI_SOV_SS_SSC, TSoilMX_APG_SS_SSC,
             TSoilMX_APG_SOI_SS, TSoilMX_APG_Alias_Einit>(AEnumProc);
}

// Six of its eight groups are those of the Soft Soil root. The other two are exchanged:
// SoftSoilCreep stands in for SoftSoil, and SOV_SSC for SOI_SS.
void TSoilMX_RootAPG_SoftSoilCreep::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                          const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TSoilMX_APGCollection_AllSoilMaterials, TSoilMX_APG_Interfaces_StrengthParameters,
             TSoilMX_APG_MCFailureCriteria, TSoilMX_APG_SOI_SOV_SS_SSC, TSoilMX_APG_SoftSoilCreep, TSoilMX_APG_SOV_SSC,
             TSoilMX_APG_SS_SSC, TSoilMX_APG_Alias_Einit>(AEnumProc);
}

// The smallest pattern for a model with interface strength: the general collection, the interface
// strength group and the model's own group. Concrete and UBC3DPLM follow it too.
void TSoilMX_RootAPG_JointedRock::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                        const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TSoilMX_APGCollection_AllSoilMaterials, TSoilMX_APG_Interfaces_StrengthParameters,
             TSoilMX_APG_JointedRock>(AEnumProc);
}

// Takes MCFailureCriteriaInterfaces where twelve other roots take Interfaces_StrengthParameters.
// SOInviscid, SOViscid and UserDefined do the same, and no root names both.
void TSoilMX_RootAPG_ModifiedCamClay::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                            const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TSoilMX_APGCollection_AllSoilMaterials, TSoilMX_APG_ModifiedCamClay,
             TSoilMX_APG_MCFailureCriteriaInterfaces>(AEnumProc);
}

// RefLevel is named without its stiffness and strength companions, unlike in the Mohr-Coulomb
// root.
void TSoilMX_RootAPG_NGIADP::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                   const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TSoilMX_APG_RefLevel, TSoilMX_APGCollection_AllSoilMaterials, TSoilMX_APG_Interfaces_StrengthParameters,
             TSoilMX_APG_NGIADP>(AEnumProc);
}

// Elastic_HB_LE_MC is shared with the linear elastic and Mohr-Coulomb roots, while the stiffness
// group beside it is HB_Stiffness instead of Elastic_LE_MC_Stiffness. WaveVelocities is not named,
// although one of its two dependencies is.
void TSoilMX_RootAPG_HoekBrown::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                      const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TSoilMX_APGCollection_AllSoilMaterials, TSoilMX_APG_Interfaces_StrengthParameters,
             TSoilMX_APG_HB_Stiffness, TSoilMX_APG_Elastic_HB_LE_MC, TSoilMX_APG_HoekBrown>(AEnumProc);
}

// SOI_SS is the part shared with Soft Soil, and SOI_SOV the part shared with SOViscid.
void TSoilMX_RootAPG_SOInviscid::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                       const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TSoilMX_APGCollection_AllSoilMaterials, TSoilMX_APG_MCFailureCriteriaInterfaces,
             TSoilMX_APG_SOI_SOV_SS_SSC, TSoilMX_APG_SOI_SOV, TSoilMX_APG_SOI_SS, TSoilMX_APG_SOInviscid,
             TSoilMX_APG_Alias_Einit>(AEnumProc);
}

// Mirrors SOInviscid with SOV_SSC, shared with Soft Soil Creep, in place of SOI_SS.
void TSoilMX_RootAPG_SOViscid::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                     const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TSoilMX_APGCollection_AllSoilMaterials, TSoilMX_APG_MCFailureCriteriaInterfaces,
             TSoilMX_APG_SOI_SOV_SS_SSC, TSoilMX_APG_SOV_SSC, TSoilMX_APG_SOI_SOV, TSoilMX_APG_SOViscid,
             TSoilMX_APG_Alias_Einit>(AEnumProc);
}

void TSoilMX_RootAPG_Concrete::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                     const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TSoilMX_APGCollection_AllSoilMaterials, TSoilMX_APG_Interfaces_StrengthParameters, TSoilMX_APG_Concrete>(
      AEnumProc);
}

void TSoilMX_RootAPG_UBC3DPLM::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                     const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TSoilMX_APGCollection_AllSoilMaterials, TSoilMX_APG_Interfaces_StrengthParameters, TSoilMX_APG_UBC3DPLM>(
      AEnumProc);
}

// Builds on the NGIADP group as well as its own, so a change to that group reaches two models.
// With UDCAMS taken out, the list equals that of the NGIADP root.
void TSoilMX_RootAPG_UDCAMS::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                   const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TSoilMX_APG_UDCAMS, TSoilMX_APG_RefLevel, TSoilMX_APGCollection_AllSoilMaterials,
             TSoilMX_APG_Interfaces_StrengthParameters, TSoilMX_APG_NGIADP>(AEnumProc);
}

// The one root here that names the Interfaces group directly, next to the general collection.
void TSoilMX_RootAPG_UserDefined::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                        const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TSoilMX_APGCollection_AllSoilMaterials, TSoilMX_APG_MCFailureCriteriaInterfaces, TSoilMX_APG_Interfaces,
             TSoilMX_APG_UserDefined>(AEnumProc);
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid and later calls see the same seventeen rows. The row order is the order of
// registration. Each model value and each root appears once.
const std::vector<std::pair<TMXSoil_MaterialModel, TMXAPGClassRef>>& SoilRootGroupBindings() {
  static const std::vector<std::pair<TMXSoil_MaterialModel, TMXAPGClassRef>> bindings = {
      {mxsmmLinearElastic, APGClass<TSoilMX_RootAPG_LinearElastic>()},
      {mxsmmMohrCoulomb, APGClass<TSoilMX_RootAPG_MohrCoulomb>()},
      {mxsmmHardeningSoil, APGClass<TSoilMX_RootAPG_HardeningSoil>()},
      {mxsmmHardeningSoilSmall, APGClass<TSoilMX_RootAPG_HSSmall>()},
      {mxsmmSoftSoil, APGClass<TSoilMX_RootAPG_SoftSoil>()},
      {mxsmmSoftSoilCreep, APGClass<TSoilMX_RootAPG_SoftSoilCreep>()},
      {mxsmmJointedRock, APGClass<TSoilMX_RootAPG_JointedRock>()},
      {mxsmmModifiedCamClay, APGClass<TSoilMX_RootAPG_ModifiedCamClay>()},
      {mxsmmNGIADP, APGClass<TSoilMX_RootAPG_NGIADP>()},
      {mxsmmHoekBrown, APGClass<TSoilMX_RootAPG_HoekBrown>()},
      {mxsmmSOInviscid, APGClass<TSoilMX_RootAPG_SOInviscid>()},
      {mxsmmSOViscid, APGClass<TSoilMX_RootAPG_SOViscid>()},
      {mxsmmConcrete, APGClass<TSoilMX_RootAPG_Concrete>()},
      {mxsmmUBC3DQLM, APGClass<TSoilMX_RootAPG_UBC3DPLM>()},
      {mxsmmUDCAMSimplified, APGClass<TSoilMX_RootAPG_UDCAMS>()},
      {mxsmmUserDefined, APGClass<TSoilMX_RootAPG_UserDefined>()},
      {mxsmmNone, APGClass<TSoilMX_RootAPG_NoMaterialModel>()},
  };
  return bindings;
}

// The pairs hold the model first, while RegisterSoilToList takes the root first, hence the swapped
// arguments.
void RegisterSoilRootGroups() {
  for (const auto& [model, root] : SoilRootGroupBindings()) TMaterialXRegisters_Soil::RegisterSoilToList(root, model);
  std::string current;
  // The older name is added only if the lookup finds no entry for it, so a repeated call does not
  // add it again. The lookup needs somewhere to put its result; the text in current is not read
  // afterwards. The check covers this name alone: the loop above binds all seventeen roots on each
  // call.
  if (!TQvxClassTypeNameCompatibilityRegistry::GetCompatibleClassTypeName("SoilMX_RootAPG_UBC3DQLM", current))
    TQvxClassTypeNameCompatibilityRegistry::RegisterCompatibility("SoilMX_RootAPG_UBC3DQLM", "SoilMX_RootAPG_UBC3DPLM");
}

}  // namespace qvx
