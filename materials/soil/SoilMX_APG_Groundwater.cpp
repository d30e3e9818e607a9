#include "materials/soil/SoilMX_APG_Groundwater.h"

#include "materials/framework/core/IntrinsicPropertyPsiPermSatTable.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/soil/SoilMX_APG_GeneralPropertiesVoidRatio.h"
#include "materials/soil/SoilMX_APG_MaterialSet.h"

namespace qvx {

namespace soilmx_apg_groundwater {

// The stored parameters in declaration order, in two parts around the permeability spline table.
constexpr TMXStoredParameterRow kRowsBeforeTable[] = {
    // model selectors
    {"GroundwaterClassificationType",
     "Classification type",
     MXRowEnumeration<TMXSoil_GroundwaterClassificationType>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "Model",
     {}},
    {"SWCCFittingMethod",
     "SWCC fitting method",
     MXRowEnumeration<TMXSoil_SWCCFittingMethod>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "Model",
     {}},
    // model parameters
    {"SaturationResidualDirect", "S_res# (direct)", mxrkDouble, qtDummy, 0, 1, kMXNoDefault, "ModelParameters", {}},
    {"SaturationSaturatedDirect", "S_sat#", mxrkDouble, qtDummy, 0, 1, MXDefault(1.0), "ModelParameters", {}},
    {"GenuchtenGnDirect",
     "g_n# (direct)",
     mxrkDouble,
     qtDummy,
     -kMXNoLimit,
     kMXNoLimit,
     kMXNoDefault,
     "ModelParameters",
     {}},
    {"GenuchtenGaDirect",
     "g_a# (direct)",
     mxrkDouble,
     qtPerLength,
     -kMXNoLimit,
     kMXNoLimit,
     kMXNoDefault,
     "ModelParameters",
     {}},
    {"GenuchtenGlDirect",
     "g_l# (direct)",
     mxrkDouble,
     qtDummy,
     -kMXNoLimit,
     kMXNoLimit,
     kMXNoDefault,
     "ModelParameters",
     {}},
    {"GroundwaterFractionsMethod",
     "Fractions method",
     MXRowEnumeration<TMXSoil_GroundwaterFractionsMethod>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsgfmFromSoilClass),
     "ModelParameters",
     {ipkNotPublished}},
};

constexpr std::string_view kTableName = "TablePsiPermSat";
constexpr std::string_view kTableCaption = "Permeability spline table";
constexpr std::string_view kTableCategory = "ModelParameters";
constexpr std::int32_t kTableRows = 20;

constexpr TMXStoredParameterRow kRowsAfterTable[] = {
    // the curve's pressure heads: those of the Standard "Coarse" data set
    {"GroundwaterPsiKDirect",
     "\u03c8_k#",
     mxrkDouble,
     qtLength,
     -kMXNoLimit,
     kMXNoLimit,
     MXDefault(-1.06),
     "ModelParameters",
     {}},
    {"GroundwaterPsiSDirect",
     "\u03c8_s#",
     mxrkDouble,
     qtLength,
     -kMXNoLimit,
     kMXNoLimit,
     MXDefault(-2.37),
     "ModelParameters",
     {}},
    // soil classes and fractions
    {"SubsoilTopsoil",
     "Subsoil / Topsoil",
     MXRowEnumeration<TMXSoil_SubsoilTopSoil>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "Model",
     {}},
    {"GroundwaterSoilClassStandard",
     "Soil class (Standard)",
     MXRowEnumeration<TMXSoil_GroundwaterSoilTypeStandard>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "Model",
     {}},
    {"GroundwaterSoilClassUSDA",
     "Soil class (USDA)",
     MXRowEnumeration<TMXSoil_GroundwaterSoilTypeUSDA>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "Model",
     {}},
    {"GroundwaterSubSoilClassStaring",
     "Soil class (Staring Subsoil)",
     MXRowEnumeration<TMXSoil_GroundwaterSoilTypeSubsoilStaring>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "Model",
     {}},
    {"GroundwaterTopSoilClassStaring",
     "Soil class (Staring Topsoil)",
     MXRowEnumeration<TMXSoil_GroundwaterSoilTypeTopsoilStaring>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "Model",
     {}},
    {"ClayFraction_direct", "< 2 \u03bcm (direct)", mxrkDouble, qtPercentage, 0, 100, kMXNoDefault, "Soil", {}},
    {"SiltFraction_direct",
     "2 \u03bcm - 50 \u03bcm (direct)",
     mxrkDouble,
     qtPercentage,
     0,
     100,
     kMXNoDefault,
     "Soil",
     {}},
    {"SandFraction", "50 \u03bcm - 2 mm", mxrkDouble, qtPercentage, 0, 100, kMXNoDefault, "Soil", {ipkReadOnly}},
    // permeabilities and the unsaturated zone
    {"GwUseDefaultsDirect", "Use defaults (direct)", mxrkBoolean, qtDummy, 0, 0, kMXNoDefault, "Permeabilities", {}},
    {"GwDefaultsMethod",
     "Defaults method",
     MXRowEnumeration<TMXSoil_GroundwaterDefaultsMethod>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "Permeabilities",
     {}},
    {"PermHorizontalPrimaryDirect",
     "k_x# (direct)",
     mxrkDouble,
     qtSpeed,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "Permeabilities",
     {}},
    {"PermHorizontalSecondaryDirect",
     "k_y# (direct)",
     mxrkDouble,
     qtSpeed,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "Permeabilities",
     {}},
    {"PermVerticalDirect",
     "k_vertical# (direct)",
     mxrkDouble,
     qtSpeed,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "Permeabilities",
     {}},
    {"VoidRatioDependency", "Void ratio dependency", mxrkBoolean, qtDummy, 0, 0, kMXNoDefault, "Permeabilities", {}},
    {"cKDirect", "c_k# (direct)", mxrkDouble, qtDummy, 0, kMXNoLimit, MXDefault(1e15), "Permeabilities", {}},
    {"GwPsiUnsatDirect",
     "-\u03c8_unsat# (direct)",
     mxrkDouble,
     qtLength,
     0,
     kMXNoLimit,
     MXDefault(10000.0),
     "UnsaturatedZone",
     {}},
};

}  // namespace soilmx_apg_groundwater

void TSoilMX_APG_Groundwater::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                    const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_GeneralPropertiesVoidRatio, TSoilMX_APG_MaterialSet, TCommonMX_APG_ClientGeometry>(AEnumProc);
}

void TSoilMX_APG_Groundwater_PersistentParametersConstructor::DoInitializeDeclarations() {
  using namespace soilmx_apg_groundwater;
  DeclareStoredParameters(GetDeclarations(), kRowsBeforeTable);
  GetDeclarations()->Add(std::string(kTableName), &TIPPsiPermSatTable::StaticClassType(),
                         TQvxIntrinsicPropertyConfig{ipkNotPublished}, std::string(kTableCaption));
  DeclareStoredParameters(GetDeclarations(), kRowsAfterTable);
}

void TSoilMX_APG_Groundwater_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  using namespace soilmx_apg_groundwater;
  EnumerateStoredPlacements(kRowsBeforeTable, AEnumProc);
  // Twenty empty rows, the most the table takes.
  AEnumProc(std::string(kTableCategory), std::string(kTableName), mxpctPersistent,
            TMXAssociatedParameterGroupOrganizer::CreateDefaultTableRows(kTableRows));
  EnumerateStoredPlacements(kRowsAfterTable, AEnumProc);
}

const TGroundwaterParameters& SoilMX_GroundwaterDataSetOf(TQvxObject* AMaterial) {
  using T = TMaterialXTools;
  TGroundwaterDataSetSelection selection;
  selection.Classification =
      T::GetInternalEnumValueFrom<TMXSoil_GroundwaterClassificationType>(AMaterial, "GroundwaterClassificationType");
  selection.SubTopSoil = T::GetInternalEnumValueFrom<TMXSoil_SubsoilTopSoil>(AMaterial, "SubsoilTopsoil");
  selection.StandardClass =
      T::GetInternalEnumValueFrom<TMXSoil_GroundwaterSoilTypeStandard>(AMaterial, "GroundwaterSoilClassStandard");
  selection.USDAClass =
      T::GetInternalEnumValueFrom<TMXSoil_GroundwaterSoilTypeUSDA>(AMaterial, "GroundwaterSoilClassUSDA");
  selection.SubSoilStaringClass = T::GetInternalEnumValueFrom<TMXSoil_GroundwaterSoilTypeSubsoilStaring>(
      AMaterial, "GroundwaterSubSoilClassStaring");
  selection.TopSoilStaringClass = T::GetInternalEnumValueFrom<TMXSoil_GroundwaterSoilTypeTopsoilStaring>(
      AMaterial, "GroundwaterTopSoilClassStaring");
  return GroundwaterDataSetOf(selection);
}

void SoilMX_APG_Register_Groundwater() {
  RegisterParameterGroupCompanions(
      APGClass<TSoilMX_APG_Groundwater>(), std::make_unique<TSoilMX_APG_Groundwater_PersistentParametersConstructor>(),
      nullptr, &TSoilMX_APG_Groundwater_PersistentParametersOrganizer::StaticClassType(), nullptr, nullptr);
}

}  // namespace qvx
