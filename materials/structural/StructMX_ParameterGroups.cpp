/*
 * Ties each structural material class and material type to its root parameter group at start-up,
 * and runs the registration functions of the groups themselves. StructuralRootGroupBindings builds
 * the bindings as plain data; RegisterStructuralRootGroups walks that list into
 * TMaterialXRegisters_Structural and then maps the older cable root names.
 * RegisterStructuralParameterGroups is a separate step that start-up runs after the roots. The
 * list depends on the material client, because one plate root is bound only for a 2D model, so the
 * client has to exist and know its dimension before the roots are registered.
 */
#include "materials/structural/StructMX_ParameterGroups.h"

#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxDiscontinuityMaterialX.h"
#include "materials/framework/core/MaterialXClient_Abstract.h"
#include "materials/framework/core/MaterialXRegisters_Structural.h"
#include "objects/QvxBaseClasses.h"

#include <string>
#include "materials/structural/AnchorMX_RootAPGs.h"
#include "materials/structural/BeamMX_RootAPGs.h"
#include "materials/structural/EmbeddedBeamMX_RootAPGs.h"
#include "materials/structural/CableMX_RootAPGs.h"
#include "materials/structural/GeogridMX_RootAPGs.h"
#include "materials/structural/PlateMX_RootAPGs.h"
#include "materials/structural/DiscontinuityMX_RootAPGs.h"
#include "materials/structural/StructMX_APG_AnchorProperties.h"
#include "materials/structural/StructMX_APG_Anchor_Ep_EpRes.h"
#include "materials/structural/StructMX_APG_Anchor_EpRes.h"
#include "materials/structural/StructMX_APG_BeamCableProperties.h"
#include "materials/structural/StructMX_APG_BeamProperties.h"
#include "materials/structural/StructMX_APG_BeamCableProperties_E.h"
#include "materials/structural/StructMX_APG_Beam_EmbeddedBeam_Ep.h"
#include "materials/structural/StructMX_APG_Cable.h"
#include "materials/structural/StructMX_APG_Cable_Ep.h"
#include "materials/structural/StructMX_APG_Damping.h"
#include "materials/structural/StructMX_APG_Gamma.h"
#include "materials/structural/StructMX_APG_Isotropic.h"
#include "materials/structural/StructMX_APG_MaterialSet.h"
#include "materials/structural/StructMX_APG_Spacing.h"
#include "materials/structural/StructMX_APG_Thermal.h"
#include "materials/structural/StructMX_APG_Discontinuity_MaterialSet.h"
#include "materials/structural/StructMX_APG_Discontinuity_Groundwater.h"
#include "materials/structural/StructMX_APG_Discontinuity_MC.h"
#include "materials/structural/StructMX_APG_Discontinuity_Thermal.h"
#include "materials/structural/StructMX_APG_EmbeddedBeamProperties.h"
#include "materials/structural/StructMX_APG_EmbeddedBeam_Ep.h"
#include "materials/structural/StructMX_APG_EmbeddedBeam_EpMK_E.h"
#include "materials/structural/StructMX_APG_EmbeddedBeam_Plate_EpMK.h"
#include "materials/structural/StructMX_APG_Geogrid_Plate_EA.h"
#include "materials/structural/StructMX_APG_Geogrid_Plate_NonVe.h"
#include "materials/structural/StructMX_APG_Geogrid_E_Ep.h"
#include "materials/structural/StructMX_APG_Geogrid_Plate_Ep_Ve.h"
#include "materials/structural/StructMX_APG_Geogrid_EpNEps.h"
#include "materials/structural/StructMX_APG_Geogrid_Ve.h"
#include "materials/structural/StructMX_APG_PlateProperties.h"
#include "materials/structural/StructMX_APG_Plate_E_Ep.h"
#include "materials/structural/StructMX_APG_Plate_Ep.h"
#include "materials/structural/StructMX_APG_Plate_EpMK.h"

namespace qvx {

namespace structmx_parametergroups {
// A missing client counts as not 2D: the null test comes first, so Is2D is not called without an
// instance. Roots registered before the client exists therefore lack the plate's
// mxsmtElastoplasticMK row, and no error tells of it.
bool clientIs2D() {
  const TMaterialXClient_Abstract* client = TMaterialXClient_Abstract::Instance();
  return client != nullptr && client->Is2D();
}
}  // namespace structmx_parametergroups

// The list is built anew at each call, and the client is asked once at the top. It has 25 rows for
// a 2D model (4 anchor, 3 beam, 4 embedded-beam, 3 cable, 5 geogrid, 4 plate, 2 discontinuity) and
// 24 otherwise.
std::vector<TStructuralRootBinding> StructuralRootGroupBindings() {
  const bool is2D = structmx_parametergroups::clientIs2D();
  std::vector<TStructuralRootBinding> bindings;
  // Stores the address of the class object, not a copy, so what is passed here must outlive the
  // returned list.
  auto bind = [&bindings](const TQvxMaterialXClass& AClass, TMXStructural_MaterialType AType, TMXAPGClassRef ARoot) {
    bindings.push_back({&AClass, AType, ARoot});
  };
  // A new material type of a class needs a row of its own here; a pair without a row gets no root
  // from this list.
  bind(TQvxAnchorMaterialX::StaticClassType(), mxsmtElastic, APGClass<TAnchorMX_RootAPG_Elastic>());
  bind(TQvxAnchorMaterialX::StaticClassType(), mxsmtElastoplastic, APGClass<TAnchorMX_RootAPG_Elastoplastic>());
  bind(TQvxAnchorMaterialX::StaticClassType(), mxsmtElastoplasticWithResidualStrength,
       APGClass<TAnchorMX_RootAPG_ElastoplasticWithResidualStrength>());
  // Each class of the list also has an mxsmtNoMaterialType row, so a material with that value
  // finds a root too.
  bind(TQvxAnchorMaterialX::StaticClassType(), mxsmtNoMaterialType, APGClass<TAnchorMX_RootAPG_NoMaterialModel>());
  bind(TQvxBeamMaterialX::StaticClassType(), mxsmtElastic, APGClass<TBeamMX_RootAPG_Elastic>());
  bind(TQvxBeamMaterialX::StaticClassType(), mxsmtElastoplastic, APGClass<TBeamMX_RootAPG_Elastoplastic>());
  bind(TQvxBeamMaterialX::StaticClassType(), mxsmtNoMaterialType, APGClass<TBeamMX_RootAPG_NoMaterialModel>());
  bind(TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtElastic, APGClass<TEmbeddedBeamMX_RootAPG_Elastic>());
  bind(TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtElastoplastic,
       APGClass<TEmbeddedBeamMX_RootAPG_Elastoplastic>());
  // Bound whatever the client reports, unlike the plate root of the same material type further
  // down.
  bind(TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtElastoplasticMK,
       APGClass<TEmbeddedBeamMX_RootAPG_ElastoplasticMK>());
  bind(TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtNoMaterialType,
       APGClass<TEmbeddedBeamMX_RootAPG_NoMaterialModel>());
  bind(TQvxCableMaterialX::StaticClassType(), mxsmtElastic, APGClass<TCableMX_RootAPG_Elastic>());
  bind(TQvxCableMaterialX::StaticClassType(), mxsmtElastoplastic, APGClass<TCableMX_RootAPG_Elastoplastic>());
  bind(TQvxCableMaterialX::StaticClassType(), mxsmtNoMaterialType, APGClass<TCableMX_RootAPG_NoMaterialModel>());
  bind(TQvxGeogridMaterialX::StaticClassType(), mxsmtElastic, APGClass<TGeogridMX_RootAPG_Elastic>());
  bind(TQvxGeogridMaterialX::StaticClassType(), mxsmtElastoplastic, APGClass<TGeogridMX_RootAPG_Elastoplastic>());
  bind(TQvxGeogridMaterialX::StaticClassType(), mxsmtElastoplasticNEps,
       APGClass<TGeogridMX_RootAPG_ElastoplasticNEps>());
  // Geogrids are the one class here with a viscoelastic and an N-eps root; the classic reader
  // reaches the two through type codes 4 and 3 of the geogrid extra-value record.
  bind(TQvxGeogridMaterialX::StaticClassType(), mxsmtViscoelastic, APGClass<TGeogridMX_RootAPG_Viscoelastic>());
  bind(TQvxGeogridMaterialX::StaticClassType(), mxsmtNoMaterialType, APGClass<TGeogridMX_RootAPG_NoMaterialModel>());
  bind(TQvxPlateMaterialX::StaticClassType(), mxsmtElastic, APGClass<TPlateMX_RootAPG_Elastic>());
  bind(TQvxPlateMaterialX::StaticClassType(), mxsmtElastoplastic, APGClass<TPlateMX_RootAPG_Elastoplastic>());
  // Plates follow an M-kappa diagram in 2D models only.
  if (is2D)
    bind(TQvxPlateMaterialX::StaticClassType(), mxsmtElastoplasticMK, APGClass<TPlateMX_RootAPG_ElastoplasticMK>());
  bind(TQvxPlateMaterialX::StaticClassType(), mxsmtNoMaterialType, APGClass<TPlateMX_RootAPG_NoMaterialModel>());
  bind(TQvxDiscontinuityMaterialX::StaticClassType(), mxsmtNoMaterialType,
       APGClass<TDiscontinuityMX_RootAPG_NoMaterialModel>());
  // The classic reader gives a discontinuity mxsmtMohrCoulomb without looking at a type code, so
  // converting one needs this row.
  bind(TQvxDiscontinuityMaterialX::StaticClassType(), mxsmtMohrCoulomb,
       APGClass<TDiscontinuityMX_RootAPG_MohrCoulomb>());
  return bindings;
}

// One registration a row, in list order. The call takes class, root, type, while the fields of the
// binding stand as class, type, root.
void RegisterStructuralRootGroups() {
  for (const TStructuralRootBinding& binding : StructuralRootGroupBindings())
    TMaterialXRegisters_Structural::RegisterMaterialToList(binding.MaterialClass, binding.Root, binding.MaterialType);
  RegisterLegacyCableRootNames();
}

// May run twice in one start: initializeStructuralGroups calls it directly, and
// RegisterStructuralRootGroups calls it again. The lookup before the registration makes the second
// run leave the existing entries as they are.
void RegisterLegacyCableRootNames() {
  // Cable materials were once stored under these root names.
  for (const char* type : {"Elastic", "Elastoplastic", "NoMaterialModel"}) {
    // For "Elastic" the pair is CableBoltMX_RootAPG_Elastic and CableMX_RootAPG_Elastic. The three
    // suffixes are those of the three cable roots bound above.
    const std::string legacy = std::string("CableBoltMX_RootAPG_") + type;
    // Needed as the lookup's output argument; just the returned yes or no is used.
    std::string current;
    if (!TQvxClassTypeNameCompatibilityRegistry::GetCompatibleClassTypeName(legacy, current))
      TQvxClassTypeNameCompatibilityRegistry::RegisterCompatibility(legacy, std::string("CableMX_RootAPG_") + type);
  }
}

// Start-up calls this after the root groups. A further group needs its include, its call here and
// a new count in the header; a group without a call still compiles but is not registered from
// here.
void RegisterStructuralParameterGroups() {
  StructMX_APG_Register_MaterialSet();
  StructMX_APG_Register_Damping();
  StructMX_APG_Register_Isotropic();
  StructMX_APG_Register_Gamma();
  StructMX_APG_Register_Spacing();
  StructMX_APG_Register_Anchor_Ep_EpRes();
  StructMX_APG_Register_Anchor_EpRes();
  StructMX_APG_Register_AnchorProperties();
  StructMX_APG_Register_EmbeddedBeam_Ep();
  StructMX_APG_Register_PlateProperties();
  StructMX_APG_Register_Plate_Ep();
  StructMX_APG_Register_Plate_E_Ep();
  StructMX_APG_Register_Geogrid_E_Ep();
  StructMX_APG_Register_Plate_EpMK();
  StructMX_APG_Register_Geogrid_Plate_NonVe();
  StructMX_APG_Register_Geogrid_Plate_EA();
  StructMX_APG_Register_Geogrid_Plate_Ep_Ve();
  StructMX_APG_Register_Beam_EmbeddedBeam_Ep();
  StructMX_APG_Register_Geogrid_Ve();
  StructMX_APG_Register_EmbeddedBeamProperties();
  StructMX_APG_Register_Thermal();
  StructMX_APG_Register_Geogrid_EpNEps();
  StructMX_APG_Register_BeamCableProperties();
  StructMX_APG_Register_BeamProperties();
  StructMX_APG_Register_EmbeddedBeam_EpMK_E();
  StructMX_APG_Register_BeamCableProperties_E();
  StructMX_APG_Register_EmbeddedBeam_Plate_EpMK();
  StructMX_APG_Register_Cable();
  StructMX_APG_Register_Cable_Ep();
  StructMX_APG_Register_Discontinuity_Groundwater();
  StructMX_APG_Register_Discontinuity_MaterialSet();
  StructMX_APG_Register_Discontinuity_MC();
  StructMX_APG_Register_Discontinuity_Thermal();
}

}  // namespace qvx
