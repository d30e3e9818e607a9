/*
 * Offers a read-only bending stiffness, "EI", for plates and records that it must be worked out
 * anew from "MkappaDiagram". The registration function ties the dependency list and the derived
 * constructor to the group.
 */
#include "materials/structural/StructMX_APG_Plate_EpMK.h"

#include "materials/framework/derived/StructuralMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/structural/StructMX_APG_EmbeddedBeam_Plate_EpMK.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

void TStructMX_APG_Plate_EpMK::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                     const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TStructMX_APG_EmbeddedBeam_Plate_EpMK>(AEnumProc);
}

void TStructMX_APG_Plate_EpMK_DerivedParametersConstructor::DoInitializeDeclarations() {
  // Its range runs from 0 upwards without a limit, and the read-only flag leaves the getter as the
  // source of the value.
  TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedDoubleWithUnitInRange(
      GetDeclarations(), "EI", {ipkReadOnly}, 0, kMXNoLimit, qtBendingStiffnessPerLength,
      TStructMXParametersConstructorFunctions::EIMKGetter(), nullptr, "EI");
}

void StructMX_APG_Register_Plate_EpMK() {
  const TMXAPGClassRef group = APGClass<TStructMX_APG_Plate_EpMK>();
  // No stored parameters: the derived constructor stands alone.
  RegisterParameterGroupCompanions(
      group, nullptr,
      [](TMXParametersConstructor*) {
        // The factory ignores the constructor it is handed, since this group has no stored
        // parameters to refer to.
        return std::make_unique<TStructMX_APG_Plate_EpMK_DerivedParametersConstructor>();
      },
      nullptr, nullptr, nullptr);
  // Both names are plain strings and must match the declared ones exactly.
  TMaterialXRegistries::RegisterAPGParameterGetRelation(group, "EI", {"MkappaDiagram"});
}

}  // namespace qvx
