/*
 * Runs the registration function of each soil and common parameter group in one fixed order. The
 * three functions nest: the whole registration calls the all-soil-materials sequence, which starts
 * with the general-properties sequence. Nothing is kept here; the effects lie in the registries
 * that the called functions fill. A new group needs its header included above and one call below,
 * since no list is searched for groups.
 */
#include "materials/soil/SoilMX_ParameterGroups.h"

#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/soil/CommonMX_APG_Damping.h"
#include "materials/soil/SoilMX_APG_Alias_Einit.h"
#include "materials/soil/SoilMX_APG_Concrete.h"
#include "materials/soil/SoilMX_APG_Elastic.h"
#include "materials/soil/SoilMX_APG_ElasticInc.h"
#include "materials/soil/SoilMX_APG_Elastic_HB_LE_MC.h"
#include "materials/soil/SoilMX_APG_Elastic_LE_MC_Stiffness.h"
#include "materials/soil/SoilMX_APG_GeneralProperties.h"
#include "materials/soil/SoilMX_APG_GeneralPropertiesDamping.h"
#include "materials/soil/SoilMX_APG_GeneralPropertiesVoidRatio.h"
#include "materials/soil/SoilMX_APG_Groundwater.h"
#include "materials/soil/SoilMX_APG_HB_Stiffness.h"
#include "materials/soil/SoilMX_APG_HSSmall.h"
#include "materials/soil/SoilMX_APG_HardeningSoil.h"
#include "materials/soil/SoilMX_APG_HoekBrown.h"
#include "materials/soil/SoilMX_APG_Initial.h"
#include "materials/soil/SoilMX_APG_Interfaces.h"
#include "materials/soil/SoilMX_APG_Interfaces_StrengthParameters.h"
#include "materials/soil/SoilMX_APG_Intrinsic.h"
#include "materials/soil/SoilMX_APG_JointedRock.h"
#include "materials/soil/SoilMX_APG_LinearElastic.h"
#include "materials/soil/SoilMX_APG_MC.h"
#include "materials/soil/SoilMX_APG_MCFailureCriteria.h"
#include "materials/soil/SoilMX_APG_MCFailureCriteriaInterfaces.h"
#include "materials/soil/SoilMX_APG_MaterialSet.h"
#include "materials/soil/SoilMX_APG_ModifiedCamClay.h"
#include "materials/soil/SoilMX_APG_NGIADP.h"
#include "materials/soil/SoilMX_APG_NoMaterialDummy.h"
#include "materials/soil/SoilMX_APG_ProjectParameters.h"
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
#include "materials/soil/SoilMX_APG_Tension.h"
#include "materials/soil/SoilMX_APG_Thermal.h"
#include "materials/soil/SoilMX_APG_UBC3DPLM.h"
#include "materials/soil/SoilMX_APG_UDCAMS.h"
#include "materials/soil/SoilMX_APG_UndrainedBehaviour.h"
#include "materials/soil/SoilMX_APG_UserDefined.h"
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
#include "materials/soil/SoilMX_APG_WaveVelocities.h"

namespace qvx {

// These five calls are already part of SoilMX_RegisterAllSoilMaterialsSequence, so a caller that
// runs that sequence must not call this one as well, or the five groups are registered twice.
void SoilMX_RegisterGeneralPropertiesSequence() {
  SoilMX_APG_Register_GeneralProperties();
  SoilMX_APG_Register_GeneralPropertiesDamping();
  SoilMX_APG_Register_GeneralPropertiesVoidRatio();
  SoilMX_APG_Register_Intrinsic();
  SoilMX_APG_Register_ProjectParameters();
}

// Eleven groups in all: the five of the general-properties sequence, then the six named here.
void SoilMX_RegisterAllSoilMaterialsSequence() {
  SoilMX_RegisterGeneralPropertiesSequence();
  SoilMX_APG_Register_Groundwater();
  SoilMX_APG_Register_Initial();
  SoilMX_APG_Register_Interfaces();
  SoilMX_APG_Register_MaterialSet();
  SoilMX_APG_Register_Thermal();
  SoilMX_APG_Register_UndrainedBehaviour();
}

// Sixty groups are registered: two common ones, the eleven of the nested sequences and forty-seven
// named directly. A root group can name a group whose call is left out here, because it refers to
// the class itself, but that group's companions and relations would then not be registered by this
// function.
void RegisterSoilParameterGroups() {
  CommonMX_APG_Register_Damping();
  CommonMX_APG_Register_ClientGeometry();
  // Comes before the model groups, so that GeneralProperties, on which for example WaveVelocities
  // depends, is registered ahead of them.
  SoilMX_RegisterAllSoilMaterialsSequence();
  SoilMX_APG_Register_Alias_Einit();
  SoilMX_APG_Register_Elastic();
  SoilMX_APG_Register_Elastic_HB_LE_MC();
  SoilMX_APG_Register_Elastic_LE_MC_Stiffness();
  SoilMX_APG_Register_HB_Stiffness();
  SoilMX_APG_Register_ElasticInc();
  SoilMX_APG_Register_HardeningSoil();
  SoilMX_APG_Register_HoekBrown();
  SoilMX_APG_Register_HSSmall();
  SoilMX_APG_Register_JointedRock();
  SoilMX_APG_Register_LinearElastic();
  SoilMX_APG_Register_MC();
  // No root in SoilMX_RootAPGs.cpp names the Tension group directly, so its place in this list
  // cannot be checked against those roots.
  SoilMX_APG_Register_Tension();
  SoilMX_APG_Register_MCFailureCriteria();
  SoilMX_APG_Register_MCFailureCriteriaInterfaces();
  SoilMX_APG_Register_ModifiedCamClay();
  SoilMX_APG_Register_NoMaterialDummy();
  SoilMX_APG_Register_NGIADP();
  SoilMX_APG_Register_RefLevel();
  SoilMX_APG_Register_RefLevel_Strength();
  SoilMX_APG_Register_RefLevel_Stiffness();
  SoilMX_APG_Register_SoftSoil();
  SoilMX_APG_Register_SoftSoilCreep();
  SoilMX_APG_Register_SOI_SOV();
  SoilMX_APG_Register_SOI_SOV_SS_SSC();
  SoilMX_APG_Register_SOI_SS();
  SoilMX_APG_Register_SOInviscid();
  SoilMX_APG_Register_SOV_SSC();
  SoilMX_APG_Register_SOViscid();
  SoilMX_APG_Register_SS_SSC();
  SoilMX_APG_Register_Strength_HS_HSS_MC();
  SoilMX_APG_Register_UBC3DPLM();
  SoilMX_APG_Register_UDCAMS();
  SoilMX_APG_Register_UserDefined();
  // Both groups it depends on, Elastic_HB_LE_MC and GeneralProperties, have been registered by
  // this point.
  SoilMX_APG_Register_WaveVelocities();
  SoilMX_APG_Register_Concrete();
  // The category groups start here. They place parameters by name, whichever model declares them,
  // and the roots do not name them directly.
  SoilMX_APG_Register_User_Nu();
  SoilMX_APG_Register_User_NuU();
  SoilMX_APG_Register_User_NuUR();
  SoilMX_APG_Register_User_Psi();
  // A model group in the midst of the category groups: twelve roots name it directly, so it is not
  // tied to a single model.
  SoilMX_APG_Register_Interfaces_StrengthParameters();
  SoilMX_APG_Register_User_Stiffness();
  SoilMX_APG_Register_User_StiffnessAlternatives();
  SoilMX_APG_Register_User_Strength();
  SoilMX_APG_Register_User_Miscellaneous();
  SoilMX_APG_Register_User_MiscellaneousDefaults();
  SoilMX_APG_Register_User_CreepDeformation();
}

}  // namespace qvx
