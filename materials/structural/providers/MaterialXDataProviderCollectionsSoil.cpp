/*
 * Ties each material class, together with its soil model or material type, to a collection of data
 * providers. A soil collection is a class whose one override hands a fixed list of provider class
 * references to a callback. Registration pairs a collection with a predicate that captures the
 * class and model it serves, and the registry receives both; the per-kind structural functions
 * only fix the class before passing on to the shared one. Two start-up functions drive this: one
 * enters all the collections, the other walks a flat table of providers so that each registers its
 * value functions. This code keeps no state of its own, so what it sets up lives in the
 * registries.
 */
#include "materials/structural/providers/MaterialXDataProviderCollectionsSoil.h"

#include <initializer_list>

#include "materials/framework/bindings/MaterialXBindingTypes.h"
#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/classes/QvxDiscontinuityMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/structural/providers/MaterialXDataProvidersSoil.h"
#include "materials/structural/providers/MaterialXDataProvidersSoilModels.h"
#include "materials/structural/providers/MaterialXDataProvidersStructural.h"

namespace qvx {

namespace soil_collections_detail {

// Calls back synchronously, in the order of the braces, so the written order of a collection's
// list is the order its consumer sees. The initializer list refers to a temporary array that lives
// until the call ends; that is enough here because nothing keeps the list afterwards. An empty
// list would give no calls.
void EnumerateEach(const TMaterialXDataProviderEnumProc& AEnumProc,
                   std::initializer_list<TMaterialXDataProviderClass> AProviders) {
  // What the callback receives is a class reference, not a provider instance; no provider object
  // is created during enumeration.
  for (TMaterialXDataProviderClass provider : AProviders) AEnumProc(provider);
}

// Turns a provider type into the class reference that lists and tables hold. The type is named as
// a template argument, so a misspelt provider fails to compile instead of going missing at run
// time. It takes no arguments, hence the empty parentheses after each use.
template <class P>
TMaterialXDataProviderClass Of() {
  // Taking the address relies on StaticClassType returning a reference to a lasting object, since
  // the pointer is used after this function has returned.
  return &P::StaticClassType();
}

}  // namespace soil_collections_detail

// ---- collections

#define QVX_MX_SOIL_COLLECTION_PROVIDERS(Collection, ...)                                            \
  void Collection::DoEnumerateDataProviders(const TMaterialXDataProviderEnumProc& AEnumProc) const { \
    using soil_collections_detail::Of;                                                               \
    soil_collections_detail::EnumerateEach(AEnumProc, {__VA_ARGS__});                                \
  }

// Each use of the macro defines one collection's override; the commas between providers reach the
// braces through __VA_ARGS__. The common provider comes first in every list. Apart from this first
// collection, which has nothing else, each list also holds exactly one of the two interface
// providers: the MCC_SO_UDSM one for ModifiedCamClay, SOInviscid, SOViscid and UserDefined, the
// StrengthParameters one for the rest. A new collection needs its class declared in the header,
// its list here and an entry in RegisterDataProviderCollections; a new provider also needs a line
// in the table of RegisterDataProvidersInternalData.
QVX_MX_SOIL_COLLECTION_PROVIDERS(TMaterialXDataProviderCollectionSoil_NoMaterialModel,
                                 Of<TMaterialXDataProviderSoil_Common>())
QVX_MX_SOIL_COLLECTION_PROVIDERS(TMaterialXDataProviderCollectionSoil_LinearElastic,
                                 Of<TMaterialXDataProviderSoil_Common>(),
                                 Of<TMaterialXDataProviderSoil_Elastic_HB_LE_MC>(),
                                 Of<TMaterialXDataProviderSoil_ElasticInc>(), Of<TMaterialXDataProviderSoil_RefLevel>(),
                                 Of<TMaterialXDataProviderSoil_UndrainedBehaviour>(),
                                 Of<TMaterialXDataProviderSoil_Interfaces_StrengthParameters>())
QVX_MX_SOIL_COLLECTION_PROVIDERS(
    TMaterialXDataProviderCollectionSoil_MohrCoulomb, Of<TMaterialXDataProviderSoil_Common>(),
    Of<TMaterialXDataProviderSoil_Elastic_HB_LE_MC>(), Of<TMaterialXDataProviderSoil_ElasticInc>(),
    Of<TMaterialXDataProviderSoil_MCFailureCriteria>(), Of<TMaterialXDataProviderSoil_RefLevel>(),
    Of<TMaterialXDataProviderSoil_Strength_HS_HSS_MC>(), Of<TMaterialXDataProviderSoil_UndrainedBehaviour>(),
    Of<TMaterialXDataProviderSoil_Interfaces_StrengthParameters>())
QVX_MX_SOIL_COLLECTION_PROVIDERS(
    TMaterialXDataProviderCollectionSoil_HardeningSoil, Of<TMaterialXDataProviderSoil_Common>(),
    Of<TMaterialXDataProviderSoil_MCFailureCriteria>(), Of<TMaterialXDataProviderSoil_RefLevel>(),
    Of<TMaterialXDataProviderSoil_Strength_HS_HSS_MC>(), Of<TMaterialXDataProviderSoil_HS_HSS>(),
    Of<TMaterialXDataProviderSoil_UndrainedBehaviour>(), Of<TMaterialXDataProviderSoil_Interfaces_StrengthParameters>())
QVX_MX_SOIL_COLLECTION_PROVIDERS(TMaterialXDataProviderCollectionSoil_HSSmall, Of<TMaterialXDataProviderSoil_Common>(),
                                 Of<TMaterialXDataProviderSoil_MCFailureCriteria>(),
                                 Of<TMaterialXDataProviderSoil_RefLevel>(),
                                 Of<TMaterialXDataProviderSoil_Strength_HS_HSS_MC>(),
                                 Of<TMaterialXDataProviderSoil_HS_HSS>(), Of<TMaterialXDataProviderSoil_HSS>(),
                                 Of<TMaterialXDataProviderSoil_UndrainedBehaviour>(),
                                 Of<TMaterialXDataProviderSoil_Interfaces_StrengthParameters>())
QVX_MX_SOIL_COLLECTION_PROVIDERS(TMaterialXDataProviderCollectionSoil_SoftSoil, Of<TMaterialXDataProviderSoil_Common>(),
                                 Of<TMaterialXDataProviderSoil_MCFailureCriteria>(),
                                 Of<TMaterialXDataProviderSoil_SS_SSC>(),
                                 Of<TMaterialXDataProviderSoil_SOI_SOV_SS_SSC>(),
                                 Of<TMaterialXDataProviderSoil_UndrainedBehaviour>(),
                                 Of<TMaterialXDataProviderSoil_Interfaces_StrengthParameters>())
QVX_MX_SOIL_COLLECTION_PROVIDERS(TMaterialXDataProviderCollectionSoil_SoftSoilCreep,
                                 Of<TMaterialXDataProviderSoil_Common>(),
                                 Of<TMaterialXDataProviderSoil_MCFailureCriteria>(),
                                 Of<TMaterialXDataProviderSoil_SS_SSC>(), Of<TMaterialXDataProviderSoil_SSC>(),
                                 Of<TMaterialXDataProviderSoil_SOI_SOV_SS_SSC>(),
                                 Of<TMaterialXDataProviderSoil_UndrainedBehaviour>(),
                                 Of<TMaterialXDataProviderSoil_Interfaces_StrengthParameters>())
QVX_MX_SOIL_COLLECTION_PROVIDERS(TMaterialXDataProviderCollectionSoil_JR, Of<TMaterialXDataProviderSoil_Common>(),
                                 Of<TMaterialXDataProviderSoil_JR>(),
                                 Of<TMaterialXDataProviderSoil_UndrainedBehaviour>(),
                                 Of<TMaterialXDataProviderSoil_Interfaces_StrengthParameters>())
QVX_MX_SOIL_COLLECTION_PROVIDERS(TMaterialXDataProviderCollectionSoil_ModifiedCamClay,
                                 Of<TMaterialXDataProviderSoil_Common>(), Of<TMaterialXDataProviderSoil_MCC>(),
                                 Of<TMaterialXDataProviderSoil_UndrainedBehaviour>(),
                                 Of<TMaterialXDataProviderSoil_Interfaces_MCC_SO_UDSM>())
QVX_MX_SOIL_COLLECTION_PROVIDERS(TMaterialXDataProviderCollectionSoil_NGIADP, Of<TMaterialXDataProviderSoil_Common>(),
                                 Of<TMaterialXDataProviderSoil_NGIADP>(), Of<TMaterialXDataProviderSoil_RefLevel>(),
                                 Of<TMaterialXDataProviderSoil_Interfaces_StrengthParameters>())
QVX_MX_SOIL_COLLECTION_PROVIDERS(TMaterialXDataProviderCollectionSoil_HoekBrown,
                                 Of<TMaterialXDataProviderSoil_Common>(),
                                 Of<TMaterialXDataProviderSoil_Elastic_HB_LE_MC>(), Of<TMaterialXDataProviderSoil_HB>(),
                                 Of<TMaterialXDataProviderSoil_UndrainedBehaviour>(),
                                 Of<TMaterialXDataProviderSoil_Interfaces_StrengthParameters>())
QVX_MX_SOIL_COLLECTION_PROVIDERS(TMaterialXDataProviderCollectionSoil_SOInviscid,
                                 Of<TMaterialXDataProviderSoil_Common>(),
                                 Of<TMaterialXDataProviderSoil_Interfaces_MCC_SO_UDSM>(),
                                 Of<TMaterialXDataProviderSoil_SOI_SOV_SS_SSC>(),
                                 Of<TMaterialXDataProviderSoil_SOI_SOV>(),
                                 Of<TMaterialXDataProviderSoil_UndrainedBehaviour>())
QVX_MX_SOIL_COLLECTION_PROVIDERS(TMaterialXDataProviderCollectionSoil_SOViscid, Of<TMaterialXDataProviderSoil_Common>(),
                                 Of<TMaterialXDataProviderSoil_Interfaces_MCC_SO_UDSM>(),
                                 Of<TMaterialXDataProviderSoil_SOI_SOV_SS_SSC>(),
                                 Of<TMaterialXDataProviderSoil_SOI_SOV>(), Of<TMaterialXDataProviderSoil_SOV>(),
                                 Of<TMaterialXDataProviderSoil_UndrainedBehaviour>())
QVX_MX_SOIL_COLLECTION_PROVIDERS(TMaterialXDataProviderCollectionSoil_Concrete, Of<TMaterialXDataProviderSoil_Common>(),
                                 Of<TMaterialXDataProviderSoil_Concrete>(),
                                 Of<TMaterialXDataProviderSoil_Interfaces_StrengthParameters>())
QVX_MX_SOIL_COLLECTION_PROVIDERS(TMaterialXDataProviderCollectionSoil_UBC3DQLM, Of<TMaterialXDataProviderSoil_Common>(),
                                 Of<TMaterialXDataProviderSoil_UBC3DQLM>(),
                                 Of<TMaterialXDataProviderSoil_UndrainedBehaviour>(),
                                 Of<TMaterialXDataProviderSoil_Interfaces_StrengthParameters>())
QVX_MX_SOIL_COLLECTION_PROVIDERS(TMaterialXDataProviderCollectionSoil_UDCAMS, Of<TMaterialXDataProviderSoil_Common>(),
                                 Of<TMaterialXDataProviderSoil_NGIADP>(), Of<TMaterialXDataProviderSoil_RefLevel>(),
                                 Of<TMaterialXDataProviderSoil_Interfaces_StrengthParameters>())
QVX_MX_SOIL_COLLECTION_PROVIDERS(TMaterialXDataProviderCollectionSoil_UserDefined,
                                 Of<TMaterialXDataProviderSoil_Common>(),
                                 Of<TMaterialXDataProviderSoil_Interfaces_MCC_SO_UDSM>(),
                                 Of<TMaterialXDataProviderSoil_UDSM>())
#undef QVX_MX_SOIL_COLLECTION_PROVIDERS

// ---- registration

TMaterialXDataProviderRegistry::TDataProviderRegistrationFunc SoilDataProviderRegistrationFunc(
    TMXSoil_MaterialModel ASoilMaterialModelEnum) {
  // Converted once, outside the lambda, so that each later query is only a comparison and the enum
  // itself need not be kept.
  const TMaterialXSubIdentifier model = TMaterialXSubIdentifier::Of(ASoilMaterialModelEnum);
  // The identifier is captured by value because the predicate is stored and called long after this
  // function's locals are gone; a capture by reference would dangle.
  return [model](const TQvxMaterialXClass* AMaterialClass, const TMaterialXSubIdentifier& ASubIdentifier) {
    // Both tests are needed: the class test keeps out a structural material even if its type
    // identifier were to compare equal to a soil model's. Classes are compared by address, which
    // is why a derived class does not match.
    return AMaterialClass == &TQvxSoilMaterialX::StaticClassType() && ASubIdentifier == model;
  };
}

// Builds the structural counterpart of the soil predicate, with the class as a parameter instead
// of a constant. For the anchor class and mxsmtElastic, a query with anchor and mxsmtElastic gives
// true, one with beam and mxsmtElastic fails on the class, and one with anchor and
// mxsmtElastoplastic fails on the type.
TMaterialXDataProviderRegistry::TDataProviderRegistrationFunc StructuralDataProviderRegistrationFunc(
    const TQvxMaterialXClass* AStructuralMaterialXClass, TMXStructural_MaterialType AMaterialType) {
  // As with soils, the enum is turned into the form the registry asks with before the predicate is
  // made.
  const TMaterialXSubIdentifier type = TMaterialXSubIdentifier::Of(AMaterialType);
  // The class is captured as a bare pointer, so the object it points to must outlive the
  // registration. The callers below pass the address of a StaticClassType result, which meets
  // this.
  return [AStructuralMaterialXClass, type](const TQvxMaterialXClass* AMaterialClass,
                                           const TMaterialXSubIdentifier& ASubIdentifier) {
    // The type alone could not select a collection: mxsmtElastic and mxsmtElastoplastic are each
    // registered for six different structural classes.
    return AMaterialClass == AStructuralMaterialXClass && ASubIdentifier == type;
  };
}

// Serves one model per call, so a collection meant for two models would need two calls. The soil
// class is not a parameter because the predicate has it built in.
void RegisterDataProviderCollectionSoil(TMXSoil_MaterialModel ASoilMaterialModelEnum,
                                        TMaterialXDataProviderCollectionClass ACollectionClass) {
  // The registry gets a question to ask, not a key to look up: it can find the collection only by
  // calling the predicate with a class and a sub-identifier.
  TMaterialXDataProviderRegistry::RegisterDataProviderCollection(
      SoilDataProviderRegistrationFunc(ASoilMaterialModelEnum), ACollectionClass);
}

// Shared end point of the seven per-kind functions below; a change here affects every structural
// registration.
void RegisterDataProviderCollectionStructural(const TQvxMaterialXClass* AStructuralMaterialXClass,
                                              TMXStructural_MaterialType AMaterialType,
                                              TMaterialXDataProviderCollectionClass ACollectionClass) {
  // The class goes into the predicate only. The registry is not told it separately, so a wrong
  // class here would show up just as a collection that is never matched, or is matched for the
  // wrong kind of material.
  TMaterialXDataProviderRegistry::RegisterDataProviderCollection(
      StructuralDataProviderRegistrationFunc(AStructuralMaterialXClass, AMaterialType), ACollectionClass);
}

// This and the six functions after it exist so that a registration names its kind once, in the
// function name, and cannot pair a collection with a class passed by mistake. They do not check
// that the collection itself belongs to that kind; the caller must see to that.
void RegisterAnchorDataProviderCollection(TMXStructural_MaterialType AMaterialType,
                                          TMaterialXDataProviderCollectionClass ACollectionClass) {
  RegisterDataProviderCollectionStructural(&TQvxAnchorMaterialX::StaticClassType(), AMaterialType, ACollectionClass);
}

void RegisterBeamDataProviderCollection(TMXStructural_MaterialType AMaterialType,
                                        TMaterialXDataProviderCollectionClass ACollectionClass) {
  RegisterDataProviderCollectionStructural(&TQvxBeamMaterialX::StaticClassType(), AMaterialType, ACollectionClass);
}

// Embedded beams are matched by their own class, so collections registered for beams do not serve
// them, nor the other way round, and both kinds need their own entries for the same type.
void RegisterEmbeddedBeamDataProviderCollection(TMXStructural_MaterialType AMaterialType,
                                                TMaterialXDataProviderCollectionClass ACollectionClass) {
  RegisterDataProviderCollectionStructural(&TQvxEmbeddedBeamMaterialX::StaticClassType(), AMaterialType,
                                           ACollectionClass);
}

void RegisterCableDataProviderCollection(TMXStructural_MaterialType AMaterialType,
                                         TMaterialXDataProviderCollectionClass ACollectionClass) {
  RegisterDataProviderCollectionStructural(&TQvxCableMaterialX::StaticClassType(), AMaterialType, ACollectionClass);
}

void RegisterGeogridDataProviderCollection(TMXStructural_MaterialType AMaterialType,
                                           TMaterialXDataProviderCollectionClass ACollectionClass) {
  RegisterDataProviderCollectionStructural(&TQvxGeogridMaterialX::StaticClassType(), AMaterialType, ACollectionClass);
}

void RegisterPlateDataProviderCollection(TMXStructural_MaterialType AMaterialType,
                                         TMaterialXDataProviderCollectionClass ACollectionClass) {
  RegisterDataProviderCollectionStructural(&TQvxPlateMaterialX::StaticClassType(), AMaterialType, ACollectionClass);
}

// Used for a single type, mxsmtMohrCoulomb; a discontinuity of another type would match none of
// the predicates entered here.
void RegisterDiscontinuityDataProviderCollection(TMXStructural_MaterialType AMaterialType,
                                                 TMaterialXDataProviderCollectionClass ACollectionClass) {
  RegisterDataProviderCollectionStructural(&TQvxDiscontinuityMaterialX::StaticClassType(), AMaterialType,
                                           ACollectionClass);
}

// No class and model or type pair occurs twice, so no two entries here compete for the same
// material. A model or type left out has no predicate that answers true for it, and nothing here
// supplies a fallback.
void RegisterDataProviderCollections() {
  // A soil without a model still gets a collection, holding only the common provider, so its
  // common entries remain available.
  RegisterDataProviderCollectionSoil(mxsmmNone,
                                     &TMaterialXDataProviderCollectionSoil_NoMaterialModel::StaticClassType());
  RegisterDataProviderCollectionSoil(mxsmmLinearElastic,
                                     &TMaterialXDataProviderCollectionSoil_LinearElastic::StaticClassType());
  RegisterDataProviderCollectionSoil(mxsmmJointedRock, &TMaterialXDataProviderCollectionSoil_JR::StaticClassType());
  // This collection has eight providers: the six of LinearElastic plus MCFailureCriteria and
  // Strength_HS_HSS_MC.
  RegisterDataProviderCollectionSoil(mxsmmMohrCoulomb,
                                     &TMaterialXDataProviderCollectionSoil_MohrCoulomb::StaticClassType());
  // Shares Elastic_HB_LE_MC with the two models named in it, but takes neither ElasticInc nor
  // RefLevel.
  RegisterDataProviderCollectionSoil(mxsmmHoekBrown,
                                     &TMaterialXDataProviderCollectionSoil_HoekBrown::StaticClassType());
  RegisterDataProviderCollectionSoil(mxsmmHardeningSoil,
                                     &TMaterialXDataProviderCollectionSoil_HardeningSoil::StaticClassType());
  // Lists the seven HardeningSoil providers plus HSS, placed straight after HS_HSS. The lists are
  // written out separately, so a provider added to one must be added to the other by hand if both
  // models need it.
  RegisterDataProviderCollectionSoil(mxsmmHardeningSoilSmall,
                                     &TMaterialXDataProviderCollectionSoil_HSSmall::StaticClassType());
  RegisterDataProviderCollectionSoil(mxsmmSoftSoil, &TMaterialXDataProviderCollectionSoil_SoftSoil::StaticClassType());
  // SoftSoil's six providers with SSC added after SS_SSC, making seven.
  RegisterDataProviderCollectionSoil(mxsmmSoftSoilCreep,
                                     &TMaterialXDataProviderCollectionSoil_SoftSoilCreep::StaticClassType());
  RegisterDataProviderCollectionSoil(mxsmmModifiedCamClay,
                                     &TMaterialXDataProviderCollectionSoil_ModifiedCamClay::StaticClassType());
  RegisterDataProviderCollectionSoil(mxsmmNGIADP, &TMaterialXDataProviderCollectionSoil_NGIADP::StaticClassType());
  RegisterDataProviderCollectionSoil(mxsmmSOViscid, &TMaterialXDataProviderCollectionSoil_SOViscid::StaticClassType());
  // The viscid list is this one plus SOV, so a change to the shared five providers has to be made
  // in both.
  RegisterDataProviderCollectionSoil(mxsmmSOInviscid,
                                     &TMaterialXDataProviderCollectionSoil_SOInviscid::StaticClassType());
  RegisterDataProviderCollectionSoil(mxsmmUBC3DQLM, &TMaterialXDataProviderCollectionSoil_UBC3DQLM::StaticClassType());
  // A class of its own although its four providers are the same as NGIADP's, in the same order;
  // editing one list leaves the other as it was.
  RegisterDataProviderCollectionSoil(mxsmmUDCAMSimplified,
                                     &TMaterialXDataProviderCollectionSoil_UDCAMS::StaticClassType());
  RegisterDataProviderCollectionSoil(mxsmmUserDefined,
                                     &TMaterialXDataProviderCollectionSoil_UserDefined::StaticClassType());
  // One of the collections without the UndrainedBehaviour provider; the others are
  // NoMaterialModel, NGIADP, UDCAMS and UserDefined.
  RegisterDataProviderCollectionSoil(mxsmmConcrete, &TMaterialXDataProviderCollectionSoil_Concrete::StaticClassType());

  RegisterAnchorDataProviderCollection(mxsmtElastic,
                                       &TMaterialXDataProviderCollectionAnchor_Elastic::StaticClassType());
  RegisterAnchorDataProviderCollection(mxsmtElastoplastic,
                                       &TMaterialXDataProviderCollectionAnchor_Elastoplastic::StaticClassType());
  // Needs its own entry because the predicate for mxsmtElastoplastic compares for equality and
  // does not cover this type.
  RegisterAnchorDataProviderCollection(mxsmtElastoplasticWithResidualStrength,
                                       &TMaterialXDataProviderCollectionAnchor_ElastoplasticRes::StaticClassType());
  RegisterGeogridDataProviderCollection(mxsmtElastic,
                                        &TMaterialXDataProviderCollectionGeogrid_Elastic::StaticClassType());
  RegisterGeogridDataProviderCollection(mxsmtElastoplastic,
                                        &TMaterialXDataProviderCollectionGeogrid_Elastoplastic::StaticClassType());
  RegisterGeogridDataProviderCollection(mxsmtElastoplasticNEps,
                                        &TMaterialXDataProviderCollectionGeogrid_ElastoplasticNEps::StaticClassType());
  RegisterGeogridDataProviderCollection(mxsmtViscoelastic,
                                        &TMaterialXDataProviderCollectionGeogrid_Viscoelastic::StaticClassType());
  RegisterEmbeddedBeamDataProviderCollection(mxsmtElastic,
                                             &TMaterialXDataProviderCollectionEmbeddedBeam_Elastic::StaticClassType());
  RegisterEmbeddedBeamDataProviderCollection(
      mxsmtElastoplastic, &TMaterialXDataProviderCollectionEmbeddedBeam_Elastoplastic::StaticClassType());
  RegisterEmbeddedBeamDataProviderCollection(
      mxsmtElastoplasticMK, &TMaterialXDataProviderCollectionEmbeddedBeam_ElastoplasticMK::StaticClassType());
  RegisterCableDataProviderCollection(mxsmtElastic, &TMaterialXDataProviderCollectionCable_Elastic::StaticClassType());
  RegisterCableDataProviderCollection(mxsmtElastoplastic,
                                      &TMaterialXDataProviderCollectionCable_Elastoplastic::StaticClassType());
  RegisterPlateDataProviderCollection(mxsmtElastic, &TMaterialXDataProviderCollectionPlate_Elastic::StaticClassType());
  RegisterPlateDataProviderCollection(mxsmtElastoplastic,
                                      &TMaterialXDataProviderCollectionPlate_Elastoplastic::StaticClassType());
  RegisterPlateDataProviderCollection(mxsmtElastoplasticMK,
                                      &TMaterialXDataProviderCollectionPlate_ElastoplasticMK::StaticClassType());
  RegisterBeamDataProviderCollection(mxsmtElastic, &TMaterialXDataProviderCollectionBeam_Elastic::StaticClassType());
  RegisterBeamDataProviderCollection(mxsmtElastoplastic,
                                     &TMaterialXDataProviderCollectionBeam_Elastoplastic::StaticClassType());
  RegisterDiscontinuityDataProviderCollection(mxsmtMohrCoulomb,
                                              &TMaterialXDataProviderCollectionDiscontinuity_MC::StaticClassType());
}

// Goes through a flat table instead of the collections because collections share providers: the
// common soil provider is in all 17 soil collections and would register 17 times that way.
void RegisterDataProvidersInternalData() {
  using soil_collections_detail::Of;
  // Each provider must stand here exactly once: 21 soil, 22 structural and 3 in the last group
  // make the 46. Being listed in a collection does not bring a provider into this table, so a new
  // one has to be added in both places.
  const TMaterialXDataProviderClass providers[] = {
      // soil
      Of<TMaterialXDataProviderSoil_Common>(),
      Of<TMaterialXDataProviderSoil_Concrete>(),
      Of<TMaterialXDataProviderSoil_ElasticInc>(),
      Of<TMaterialXDataProviderSoil_Elastic_HB_LE_MC>(),
      Of<TMaterialXDataProviderSoil_MCFailureCriteria>(),
      Of<TMaterialXDataProviderSoil_NGIADP>(),
      Of<TMaterialXDataProviderSoil_RefLevel>(),
      Of<TMaterialXDataProviderSoil_Strength_HS_HSS_MC>(),
      Of<TMaterialXDataProviderSoil_JR>(),
      Of<TMaterialXDataProviderSoil_SS_SSC>(),
      Of<TMaterialXDataProviderSoil_SSC>(),
      Of<TMaterialXDataProviderSoil_SOI_SOV_SS_SSC>(),
      Of<TMaterialXDataProviderSoil_SOI_SOV>(),
      Of<TMaterialXDataProviderSoil_SOV>(),
      Of<TMaterialXDataProviderSoil_MCC>(),
      Of<TMaterialXDataProviderSoil_HS_HSS>(),
      Of<TMaterialXDataProviderSoil_HSS>(),
      Of<TMaterialXDataProviderSoil_HB>(),
      Of<TMaterialXDataProviderSoil_UBC3DQLM>(),
      Of<TMaterialXDataProviderSoil_UDSM>(),
      Of<TMaterialXDataProviderSoil_UndrainedBehaviour>(),
      // structural
      Of<TMaterialXDataProviderAnchor_Common>(),
      Of<TMaterialXDataProviderAnchor_E>(),
      Of<TMaterialXDataProviderAnchor_Ep_EpRes>(),
      Of<TMaterialXDataProviderAnchor_EpRes>(),
      Of<TMaterialXDataProviderBeam_Common>(),
      Of<TMaterialXDataProviderBeam_Ep>(),
      Of<TMaterialXDataProviderEmbeddedBeam_Common>(),
      Of<TMaterialXDataProviderEmbeddedBeam_Ep>(),
      Of<TMaterialXDataProviderEmbeddedBeam_EpMK>(),
      Of<TMaterialXDataProviderCable_Common>(),
      Of<TMaterialXDataProviderCable_Ep>(),
      Of<TMaterialXDataProviderGeogrid_Common>(),
      Of<TMaterialXDataProviderGeogrid_NonVe>(),
      Of<TMaterialXDataProviderGeogrid_Ve>(),
      Of<TMaterialXDataProviderGeogrid_E_Ep>(),
      Of<TMaterialXDataProviderGeogrid_NEps>(),
      Of<TMaterialXDataProviderGeogrid_Ep_Ve>(),
      Of<TMaterialXDataProviderGeogrid_E>(),
      Of<TMaterialXDataProviderPlate_Common>(),
      Of<TMaterialXDataProviderPlate_E>(),
      Of<TMaterialXDataProviderPlate_Ep>(),
      Of<TMaterialXDataProviderPlate_EpMK>(),
      // the interfaces and discontinuities
      Of<TMaterialXDataProviderSoil_Interfaces_MCC_SO_UDSM>(),
      Of<TMaterialXDataProviderSoil_Interfaces_StrengthParameters>(),
      Of<TMaterialXDataProviderDiscontinuity_MC>(),
  };
  // Runs in table order with no record of what has been done, so a second call would ask every
  // provider to register again.
  for (TMaterialXDataProviderClass provider : providers) provider->RegisterInternalData();
}

}  // namespace qvx
