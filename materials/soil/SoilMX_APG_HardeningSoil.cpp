#include "materials/soil/SoilMX_APG_HardeningSoil.h"

#include <memory>
#include <string_view>

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"

#include "materials/soil/SoilMX_APG_GeneralPropertiesVoidRatio.h"
#include "materials/soil/SoilMX_APG_Initial.h"
#include "materials/soil/SoilMX_APG_MCFailureCriteria.h"
#include "materials/soil/SoilMX_APG_UndrainedBehaviour.h"
#include "materials/soil/SoilMX_APG_User_Miscellaneous.h"
#include "materials/soil/SoilMX_APG_User_MiscellaneousDefaults.h"
#include "materials/soil/SoilMX_APG_User_NuUR.h"
#include "materials/soil/SoilMX_APG_User_Stiffness.h"
#include "materials/soil/SoilMX_APG_User_StiffnessAlternatives.h"

namespace qvx {

namespace soilmx_apg_hardeningsoil {

// In declaration order; defaults in storage units (HSPRef 100 kN/m²).
constexpr TMXStoredParameterRow kRows[] = {
    {"ModulusMethod",
     "Modulus method",
     MXRowEnumeration<TMXSoil_IntrinsicsRelatedMethod>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsirmStandard),
     "Mechanical",
     {ipkNotPublished}},
    {"E50RefDirect", "E_50#^ref# (direct)", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"EoedRefDirect", "E_oed#^ref# (direct)", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"EurRefDirect", "E_ur#^ref# (direct)", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"HSNuUr", "HS ν_ur#", mxrkDouble, qtDummy, 0, 0.499, MXDefault(0.2), "Miscellaneous", {ipkNotPublished}},
    {"HSPRef", "p_ref#", mxrkDouble, qtPressure, 0, kMXNoLimit, MXDefault(100000.0), "Miscellaneous", {}},
    {"PowerMDirect", "power (m) (direct)", mxrkDouble, qtDummy, 0, 1, MXDefault(0.5), "StressDependency", {}},
    {"HSCcDirect", "HS C_c# (direct)", mxrkDouble, qtDummy, 0, kMXNoLimit, MXDefault(1.0), "Alternatives", {}},
    {"HSCsDirect", "HS C_s# (direct)", mxrkDouble, qtDummy, 0, kMXNoLimit, MXDefault(1.0), "Alternatives", {}},
    {"HSUseDefault", "Use defaults", mxrkBoolean, qtDummy, 0, 0, MXDefault(true), "Miscellaneous", {}},
    {"HSK0ncDirect", "HS K_0#^nc# (direct)", mxrkDouble, qtDummy, 0, 1, MXDefault(1.0), "Miscellaneous", {}},
    {"RfDirect", "R_f# (direct)", mxrkDouble, qtDummy, 0, 1, MXDefault(0.9), "Miscellaneous", {}},
    {"DeltaInterDirect",
     "δ_inter# (direct)",
     mxrkDouble,
     qtLength,
     0,
     kMXNoLimit,
     MXDefault(0.0),
     "InterfacesThickness",
     {}},
    {"eMinDirect", "e_min# (direct)", mxrkDouble, qtDummy, 1e-9, kMXNoLimit, kMXNoDefault, "DilatancyCutoff", {}},
    {"eMaxDirect", "e_max# (direct)", mxrkDouble, qtDummy, 1e-9, kMXNoLimit, MXDefault(999.0), "DilatancyCutoff", {}},
    {"DilatancyCutOff", "Dilatancy cut-off", mxrkBoolean, qtDummy, 0, 0, kMXNoDefault, "DilatancyCutoff", {}},
};

// The organizer's order (the order inside each collection).
constexpr std::string_view kPlacementOrder[] = {"ModulusMethod",    "E50RefDirect", "EoedRefDirect", "EurRefDirect",
                                                "PowerMDirect",     "HSCcDirect",   "HSCsDirect",    "HSUseDefault",
                                                "HSPRef",           "HSNuUr",       "HSK0ncDirect",  "RfDirect",
                                                "DeltaInterDirect", "eMinDirect",   "eMaxDirect",    "DilatancyCutOff"};

}  // namespace soilmx_apg_hardeningsoil

void TSoilMX_APG_HardeningSoil_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_hardeningsoil::kRows);
}

void TSoilMX_APG_HardeningSoil_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_hardeningsoil::kRows, AEnumProc, soilmx_apg_hardeningsoil::kPlacementOrder);
}

void TSoilMX_APG_HardeningSoil::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                      const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_MCFailureCriteria, TSoilMX_APG_Initial, TSoilMX_APG_GeneralPropertiesVoidRatio,
             TSoilMX_APG_UndrainedBehaviour, TSoilMX_APG_User_NuUR, TSoilMX_APG_User_Stiffness,
             TSoilMX_APG_User_StiffnessAlternatives, TSoilMX_APG_User_Miscellaneous,
             TSoilMX_APG_User_MiscellaneousDefaults>(AEnumProc);
}

void SoilMX_APG_Register_HardeningSoil() {
  RegisterParameterGroupCompanions(APGClass<TSoilMX_APG_HardeningSoil>(),
                                   std::make_unique<TSoilMX_APG_HardeningSoil_PersistentParametersConstructor>(),
                                   nullptr, &TSoilMX_APG_HardeningSoil_PersistentParametersOrganizer::StaticClassType(),
                                   nullptr, nullptr);
}

}  // namespace qvx
