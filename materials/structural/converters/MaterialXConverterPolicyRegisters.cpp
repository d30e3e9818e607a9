/*
 * Fills the converter-policy registry at start from two static lists: the policy groups, whose
 * rules go in first, and the bindings, which pair a material class and a model or type with a
 * collection. A binding passes through the wrapper of its class to one of two functions, and these
 * give the registry a predicate built from that pair. Classes are compared by the address of their
 * static class objects throughout. The text description walks the same bindings, so it does not
 * depend on whether the registration has run.
 */
#include "materials/structural/converters/MaterialXConverterPolicyRegisters.h"

#include <string_view>

#include "core/HiddenSettings.h"
#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/structural/converters/MaterialXConverterPolicyGroupCollections.h"
#include "materials/structural/converters/SoilMX_ConverterPolicyGroups.h"
#include "materials/structural/converters/StructMX_ConverterPolicyGroups.h"

namespace qvx {

namespace {

// Turns a collection type into the address of its static class object, the form in which bindings
// and registrations pass a collection around. No collection object is created here.
template <class TCollection>
TMaterialXConverterPolicyGroupCollectionClass Collection() {
  return &TCollection::StaticClassType();
}

// The same for a policy group, returned as a pointer to the common base so that groups of
// different types fit into one list. A type that is not a policy group does not compile here.
template <class TGroup>
const TMaterialXConverterPolicyGroup* Group() {
  return &TGroup::StaticClassType();
}

// As a function, it asks for the class object at the moment of use, so no pointer at namespace
// scope depends on the order of static initialization.
const TQvxMaterialXClass* SoilClass() { return &TQvxSoilMaterialX::StaticClassType(); }

// A group's name without its family prefix ("Common", "AnchorEp_EpRes").
std::string ShortGroupName(TMaterialXConverterPolicyGroupClass AGroup) {
  // The first prefix that fits is cut off: "TMaterialXConverterPolicyGroupStructural_Plate_Ep"
  // becomes "Plate_Ep". The two prefixes differ after "PolicyGroup", so a name can match one of
  // them at most.
  const std::string& name = AGroup->ClassName();
  for (const std::string_view prefix :
       {"TMaterialXConverterPolicyGroupSoil_", "TMaterialXConverterPolicyGroupStructural_"})
    if (name.starts_with(prefix)) return name.substr(prefix.size());
  // A name of neither family is returned whole, so such a group still shows up in the description.
  return name;
}

}  // namespace

// Adds one predicate for one soil model. Nothing here looks for an earlier registration of the
// same model; keeping the models distinct is the job of the binding list.
void RegisterMXConverterPolicyGroupCollectionsSoil(
    TMXSoil_MaterialModel ASoilMaterialModelEnum,
    TMaterialXConverterPolicyGroupCollectionClass APolicyGroupCollectionClass) {
  // The model is captured by value because the predicate runs in later lookups, after this
  // function has returned and its parameters are gone.
  TMaterialXConverterPolicyRegistry::RegisterPolicyGroupCollection(
      [ASoilMaterialModelEnum](const TQvxMaterialXClass* AMaterialClass,
                               const TMaterialXSubIdentifier& ASubIdentifier) {
        // The class is tested first, so the sub-identifier is read as a soil model only when the
        // material is a soil.
        return AMaterialClass == SoilClass() && ASubIdentifier.As<TMXSoil_MaterialModel>() == ASoilMaterialModelEnum;
      },
      APolicyGroupCollectionClass);
}

// Common path of the five structural wrappers. The predicate keeps the pointer itself, so the
// class object must live as long as the registry may be asked; the wrappers pass static class
// objects, which do.
void RegisterMXConverterPolicyGroupsCollectionStructural(
    const TQvxMaterialXClass* AStructuralMaterialXClass, TMXStructural_MaterialType AMaterialType,
    TMaterialXConverterPolicyGroupCollectionClass APolicyGroupCollectionClass) {
  TMaterialXConverterPolicyRegistry::RegisterPolicyGroupCollection(
      [AStructuralMaterialXClass, AMaterialType](const TQvxMaterialXClass* AMaterialClass,
                                                 const TMaterialXSubIdentifier& ASubIdentifier) {
        // Both tests are needed, since the structural classes share one enumeration: mxsmtElastic
        // is bound for anchors, geogrids, beams, embedded beams and plates, each time to a
        // different collection.
        return AMaterialClass == AStructuralMaterialXClass &&
               ASubIdentifier.As<TMXStructural_MaterialType>() == AMaterialType;
      },
      APolicyGroupCollectionClass);
}

// Fixes the class, so a caller supplies the type and the collection alone. Whether anchors have
// such a type is not checked here; the valid pairs are those listed in
// ConverterPolicyCollectionBindings.
void RegisterAnchorPolicyGroupCollection(TMXStructural_MaterialType AMaterialType,
                                         TMaterialXConverterPolicyGroupCollectionClass APolicyGroupCollectionClass) {
  RegisterMXConverterPolicyGroupsCollectionStructural(&TQvxAnchorMaterialX::StaticClassType(), AMaterialType,
                                                      APolicyGroupCollectionClass);
}

void RegisterBeamPolicyGroupCollection(TMXStructural_MaterialType AMaterialType,
                                       TMaterialXConverterPolicyGroupCollectionClass APolicyGroupCollectionClass) {
  RegisterMXConverterPolicyGroupsCollectionStructural(&TQvxBeamMaterialX::StaticClassType(), AMaterialType,
                                                      APolicyGroupCollectionClass);
}

void RegisterEmbeddedBeamPolicyGroupCollection(
    TMXStructural_MaterialType AMaterialType,
    TMaterialXConverterPolicyGroupCollectionClass APolicyGroupCollectionClass) {
  RegisterMXConverterPolicyGroupsCollectionStructural(&TQvxEmbeddedBeamMaterialX::StaticClassType(), AMaterialType,
                                                      APolicyGroupCollectionClass);
}

void RegisterGeogridPolicyGroupCollection(TMXStructural_MaterialType AMaterialType,
                                          TMaterialXConverterPolicyGroupCollectionClass APolicyGroupCollectionClass) {
  RegisterMXConverterPolicyGroupsCollectionStructural(&TQvxGeogridMaterialX::StaticClassType(), AMaterialType,
                                                      APolicyGroupCollectionClass);
}

void RegisterPlatePolicyGroupCollection(TMXStructural_MaterialType AMaterialType,
                                        TMaterialXConverterPolicyGroupCollectionClass APolicyGroupCollectionClass) {
  RegisterMXConverterPolicyGroupsCollectionStructural(&TQvxPlateMaterialX::StaticClassType(), AMaterialType,
                                                      APolicyGroupCollectionClass);
}

// The order of this list is the order in which the groups register their data. A new group has to
// be added here, otherwise RegisterMXConverterPolicyGroupsInternalData does not reach it, even if
// a collection names it.
const std::vector<const TMaterialXConverterPolicyGroup*>& ConverterPolicyGroupsInRegistrationOrder() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The pointers refer to static class objects and are not owned by the list.
  static const std::vector<const TMaterialXConverterPolicyGroup*> groups = {
      Group<TMaterialXConverterPolicyGroupSoil_Common>(),
      Group<TMaterialXConverterPolicyGroupSoil_ElasticInc>(),
      Group<TMaterialXConverterPolicyGroupSoil_Elastic_HB_LE_MC>(),
      Group<TMaterialXConverterPolicyGroupSoil_Concrete>(),
      Group<TMaterialXConverterPolicyGroupSoil_MCC>(),
      Group<TMaterialXConverterPolicyGroupSoil_MCFailureCriteria>(),
      Group<TMaterialXConverterPolicyGroupSoil_NGIADP>(),
      Group<TMaterialXConverterPolicyGroupSoil_HB>(),
      Group<TMaterialXConverterPolicyGroupSoil_UBC3DQLM>(),
      Group<TMaterialXConverterPolicyGroupSoil_Interfaces_StrengthParameters>(),
      Group<TMaterialXConverterPolicyGroupSoil_Strength_HS_HSS_MC>(),
      Group<TMaterialXConverterPolicyGroupSoil_SOI_SOV_SS_SSC>(),
      Group<TMaterialXConverterPolicyGroupSoil_SOI_SOV>(),
      Group<TMaterialXConverterPolicyGroupSoil_SOV>(),
      Group<TMaterialXConverterPolicyGroupSoil_HS_HSS>(),
      Group<TMaterialXConverterPolicyGroupSoil_HSS>(),
      Group<TMaterialXConverterPolicyGroupSoil_SoftSoilCreep>(),
      Group<TMaterialXConverterPolicyGroupSoil_SS_SSC>(),
      Group<TMaterialXConverterPolicyGroupSoil_JR>(),
      Group<TMaterialXConverterPolicyGroupSoil_RefLevel>(),
      Group<TMaterialXConverterPolicyGroupSoil_UDSM>(),
      Group<TMaterialXConverterPolicyGroupSoil_UndrainedBehaviour>(),
      Group<TMaterialXConverterPolicyGroupStructural_AnchorCommon>(),
      Group<TMaterialXConverterPolicyGroupStructural_AnchorEpRes>(),
      Group<TMaterialXConverterPolicyGroupStructural_AnchorEp_EpRes>(),
      Group<TMaterialXConverterPolicyGroupStructural_GeogridCommon>(),
      Group<TMaterialXConverterPolicyGroupStructural_Geogrid_Elastic>(),
      Group<TMaterialXConverterPolicyGroupStructural_Geogrid_Elastoplastic>(),
      Group<TMaterialXConverterPolicyGroupStructural_Geogrid_E_Ep>(),
      Group<TMaterialXConverterPolicyGroupStructural_Geogrid_EpNEps>(),
      Group<TMaterialXConverterPolicyGroupStructural_Geogrid_Ep_Ve>(),
      Group<TMaterialXConverterPolicyGroupStructural_Geogrid_Ve>(),
      Group<TMaterialXConverterPolicyGroupStructural_BeamCommon>(),
      Group<TMaterialXConverterPolicyGroupStructural_Beam_Ep>(),
      Group<TMaterialXConverterPolicyGroupStructural_EmbeddedBeamCommon>(),
      Group<TMaterialXConverterPolicyGroupStructural_EmbeddedBeam_EpMK>(),
      Group<TMaterialXConverterPolicyGroupStructural_EmbeddedBeam_Ep>(),
      Group<TMaterialXConverterPolicyGroupStructural_PlateCommon>(),
      Group<TMaterialXConverterPolicyGroupStructural_Plate_E_Ep>(),
      Group<TMaterialXConverterPolicyGroupStructural_Plate_Ep>(),
      Group<TMaterialXConverterPolicyGroupStructural_Plate_Elastic>(),
      Group<TMaterialXConverterPolicyGroupStructural_Plate_EpMK>(),
  };
  return groups;
}

// The single source for both the registration and the description. A new type of a known class
// needs one row here; a new class also needs a wrapper and its own branch in
// RegisterMXConverterPolicyGroupCollections.
const std::vector<TMXConverterPolicyCollectionBinding>& ConverterPolicyCollectionBindings() {
  // The lambda is called on the spot, which lets the list be filled step by step and still be
  // constant afterwards. It runs once, on the first call.
  static const std::vector<TMXConverterPolicyCollectionBinding> bindings = [] {
    std::vector<TMXConverterPolicyCollectionBinding> all;
    const auto soil = [&all](TMXSoil_MaterialModel AModel, TMaterialXConverterPolicyGroupCollectionClass ACollection) {
      // A soil binding has no structural type, so that field gets mxsmtNoMaterialType. Readers
      // must look at MaterialClass first to know which of the two fields counts.
      all.push_back({SoilClass(), AModel, mxsmtNoMaterialType, ACollection});
    };
    soil(mxsmmLinearElastic, Collection<TMaterialXConverterPolicyGroupCollectionSoil_LinearElastic>());
    soil(mxsmmModifiedCamClay, Collection<TMaterialXConverterPolicyGroupCollectionSoil_ModifiedCamClay>());
    soil(mxsmmMohrCoulomb, Collection<TMaterialXConverterPolicyGroupCollectionSoil_MohrCoulomb>());
    soil(mxsmmNGIADP, Collection<TMaterialXConverterPolicyGroupCollectionSoil_NGIADP>());
    soil(mxsmmUBC3DQLM, Collection<TMaterialXConverterPolicyGroupCollectionSoil_UBC3DQLM>());
    soil(mxsmmSOViscid, Collection<TMaterialXConverterPolicyGroupCollectionSoil_SOViscid>());
    soil(mxsmmSOInviscid, Collection<TMaterialXConverterPolicyGroupCollectionSoil_SOInviscid>());
    soil(mxsmmJointedRock, Collection<TMaterialXConverterPolicyGroupCollectionSoil_JointedRock>());
    soil(mxsmmSoftSoil, Collection<TMaterialXConverterPolicyGroupCollectionSoil_SoftSoil>());
    soil(mxsmmSoftSoilCreep, Collection<TMaterialXConverterPolicyGroupCollectionSoil_SoftSoilCreep>());
    soil(mxsmmConcrete, Collection<TMaterialXConverterPolicyGroupCollectionSoil_Concrete>());
    soil(mxsmmHoekBrown, Collection<TMaterialXConverterPolicyGroupCollectionSoil_HoekBrown>());
    soil(mxsmmHardeningSoil, Collection<TMaterialXConverterPolicyGroupCollectionSoil_HardeningSoil>());
    soil(mxsmmHardeningSoilSmall, Collection<TMaterialXConverterPolicyGroupCollectionSoil_HSSmall>());
    soil(mxsmmUDCAMSimplified, Collection<TMaterialXConverterPolicyGroupCollectionSoil_UDCAMS>());
    soil(mxsmmUserDefined, Collection<TMaterialXConverterPolicyGroupCollectionSoil_UserDefined>());
    const auto structural = [&all](const TQvxMaterialXClass* AClass, TMXStructural_MaterialType AType,
                                   TMaterialXConverterPolicyGroupCollectionClass ACollection) {
      // The mirror case: mxsmmNone fills the soil model that a structural binding does not use.
      all.push_back({AClass, mxsmmNone, AType, ACollection});
    };
    const TQvxMaterialXClass* anchor = &TQvxAnchorMaterialX::StaticClassType();
    structural(anchor, mxsmtElastic, Collection<TMaterialXConverterPolicyGroupCollectionAnchor_Elastic>());
    structural(anchor, mxsmtElastoplastic, Collection<TMaterialXConverterPolicyGroupCollectionAnchor_Elastoplastic>());
    structural(anchor, mxsmtElastoplasticWithResidualStrength,
               Collection<TMaterialXConverterPolicyGroupCollectionAnchor_ElastoplasticRes>());
    const TQvxMaterialXClass* geogrid = &TQvxGeogridMaterialX::StaticClassType();
    structural(geogrid, mxsmtElastic, Collection<TMaterialXConverterPolicyGroupCollectionGeogrid_Elastic>());
    structural(geogrid, mxsmtElastoplastic,
               Collection<TMaterialXConverterPolicyGroupCollectionGeogrid_Elastoplastic>());
    structural(geogrid, mxsmtElastoplasticNEps,
               Collection<TMaterialXConverterPolicyGroupCollectionGeogrid_ElastoplasticNEps>());
    structural(geogrid, mxsmtViscoelastic, Collection<TMaterialXConverterPolicyGroupCollectionGeogrid_Viscoelastic>());
    const TQvxMaterialXClass* beam = &TQvxBeamMaterialX::StaticClassType();
    structural(beam, mxsmtElastic, Collection<TMaterialXConverterPolicyGroupCollectionBeam_Elastic>());
    structural(beam, mxsmtElastoplastic, Collection<TMaterialXConverterPolicyGroupCollectionBeam_Elastoplastic>());
    const TQvxMaterialXClass* embedded = &TQvxEmbeddedBeamMaterialX::StaticClassType();
    structural(embedded, mxsmtElastic, Collection<TMaterialXConverterPolicyGroupCollectionEmbeddedBeam_Elastic>());
    structural(embedded, mxsmtElastoplastic,
               Collection<TMaterialXConverterPolicyGroupCollectionEmbeddedBeam_Elastoplastic>());
    structural(embedded, mxsmtElastoplasticMK,
               Collection<TMaterialXConverterPolicyGroupCollectionEmbeddedBeam_ElastoplasticMK>());
    const TQvxMaterialXClass* plate = &TQvxPlateMaterialX::StaticClassType();
    structural(plate, mxsmtElastic, Collection<TMaterialXConverterPolicyGroupCollectionPlate_Elastic>());
    structural(plate, mxsmtElastoplastic, Collection<TMaterialXConverterPolicyGroupCollectionPlate_Elastoplastic>());
    structural(plate, mxsmtElastoplasticMK,
               Collection<TMaterialXConverterPolicyGroupCollectionPlate_ElastoplasticMK>());
    return all;
  }();
  return bindings;
}

// Runs over the groups in list order, whether or not a collection uses them.
void RegisterMXConverterPolicyGroupsInternalData() {
  for (const TMaterialXConverterPolicyGroup* group : ConverterPolicyGroupsInRegistrationOrder())
    group->RegisterInternalData();
}

void RegisterMXConverterPolicyGroupCollections() {
  const TQvxMaterialXClass* anchor = &TQvxAnchorMaterialX::StaticClassType();
  const TQvxMaterialXClass* beam = &TQvxBeamMaterialX::StaticClassType();
  const TQvxMaterialXClass* embedded = &TQvxEmbeddedBeamMaterialX::StaticClassType();
  const TQvxMaterialXClass* geogrid = &TQvxGeogridMaterialX::StaticClassType();
  for (const TMXConverterPolicyCollectionBinding& binding : ConverterPolicyCollectionBindings()) {
    // The soil branch reads SoilModel and the other branches read MaterialType. The final else
    // takes whatever class is left, which with the present bindings is the plate; a binding of a
    // further class without its own branch would be registered as a plate.
    if (binding.MaterialClass == SoilClass())
      RegisterMXConverterPolicyGroupCollectionsSoil(binding.SoilModel, binding.Collection);
    else if (binding.MaterialClass == anchor)
      RegisterAnchorPolicyGroupCollection(binding.MaterialType, binding.Collection);
    else if (binding.MaterialClass == geogrid)
      RegisterGeogridPolicyGroupCollection(binding.MaterialType, binding.Collection);
    else if (binding.MaterialClass == beam) RegisterBeamPolicyGroupCollection(binding.MaterialType, binding.Collection);
    else if (binding.MaterialClass == embedded)
      RegisterEmbeddedBeamPolicyGroupCollection(binding.MaterialType, binding.Collection);
    else RegisterPlatePolicyGroupCollection(binding.MaterialType, binding.Collection);
  }
}

// Keeps no record of having run, so calling it once is up to the caller.
void RegisterMXConverterPolicies() {
  // With legacy materials on, the registry gets nothing from this function, neither group rules
  // nor collections.
  if (UseLegacyMaterials()) return;
  // The groups come first, so that no collection can be found in the registry while its groups
  // still lack their rules.
  RegisterMXConverterPolicyGroupsInternalData();
  RegisterMXConverterPolicyGroupCollections();
}

// Reads the static bindings, not the registry, and therefore gives the same lines in the same
// order before, after or without registration.
std::vector<std::string> DescribeConverterPolicyCollections() {
  std::vector<std::string> lines;
  for (const TMXConverterPolicyCollectionBinding& binding : ConverterPolicyCollectionBindings()) {
    // The class decides which enumeration supplies the name. The unused field would print the
    // filler value of the binding instead.
    std::string line = std::string(binding.MaterialClass->ClassName()) + " " +
                       std::string(binding.MaterialClass == SoilClass() ? EnumName(binding.SoilModel)
                                                                        : EnumName(binding.MaterialType)) +
                       " | " + binding.Collection->ClassName() + " |";
    // Chooses the separator: a space before the first group, a comma and a space before later
    // ones. A collection that reports no group leaves the line ending in its second bar.
    bool first = true;
    // The callback appends to line and first by reference, so the groups stand in the order in
    // which the collection enumerates them.
    binding.Collection->EnumeratePolicyGroups([&](TMaterialXConverterPolicyGroupClass AGroup) {
      line += (first ? " " : ", ") + ShortGroupName(AGroup);
      first = false;
    });
    lines.push_back(line);
  }
  return lines;
}

}  // namespace qvx
