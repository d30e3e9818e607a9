/*
 * Stores one moment-curvature table and exposes it through a derived interface of the same name.
 * The stored and the derived side each have a constructor that declares the table and an organizer
 * that places it, and the register function joins the four.
 */
#include "materials/structural/StructMX_APG_EmbeddedBeam_Plate_EpMK.h"

#include "materials/framework/core/MaterialXTableProperties.h"

namespace qvx {

namespace structmx_apg_embeddedbeam_plate_epmk {
// One key serves both the stored table and its interface. The sibling group that derives "E"
// repeats it as a literal in its get relation, so a rename has to reach that file too.
constexpr const char* kDiagram = "MkappaDiagram";
constexpr const char* kCategory = "Strength";
}  // namespace structmx_apg_embeddedbeam_plate_epmk

void TStructMX_APG_EmbeddedBeam_Plate_EpMK_PersistentParametersConstructor::DoInitializeDeclarations() {
  // The last argument is only the label; lookups go by the key.
  GetDeclarations()->Add(structmx_apg_embeddedbeam_plate_epmk::kDiagram, &TIPMKDiagramTable::StaticClassType(), {},
                         "M-\u03ba diagram");
}

void TStructMX_APG_EmbeddedBeam_Plate_EpMK_DerivedParametersConstructor::DoInitializeDeclarations() {
  AddInterfaceToAdvancedTable(structmx_apg_embeddedbeam_plate_epmk::kDiagram);
}

void TStructMX_APG_EmbeddedBeam_Plate_EpMK_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  using namespace structmx_apg_embeddedbeam_plate_epmk;
  // Row by row, kappa then M.
  AEnumProc(kCategory, kDiagram, mxpctPersistent, CreateDefaultValuesForAdvancedTable({0.0, 0.0, 1.0, 1000.0}));
}

void TStructMX_APG_EmbeddedBeam_Plate_EpMK_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  using namespace structmx_apg_embeddedbeam_plate_epmk;
  // The defaults stay empty here because the interface takes its rows from the stored table, which
  // has its own.
  AEnumProc(kCategory, kDiagram, mxpctDerived, {});
}

void StructMX_APG_Register_EmbeddedBeam_Plate_EpMK() {
  // The final null means that this group adds no visibility or mutability rules.
  RegisterParameterGroupCompanions(
      APGClass<TStructMX_APG_EmbeddedBeam_Plate_EpMK>(),
      std::make_unique<TStructMX_APG_EmbeddedBeam_Plate_EpMK_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TStructMX_APG_EmbeddedBeam_Plate_EpMK_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_EmbeddedBeam_Plate_EpMK_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_EmbeddedBeam_Plate_EpMK_DerivedParametersOrganizer::StaticClassType(), nullptr);
}

}  // namespace qvx
