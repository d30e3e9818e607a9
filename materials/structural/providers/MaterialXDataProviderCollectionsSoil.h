// The soil data-provider collections, one per soil material model: the
// providers whose entries together make up a soil's classic blocks, in a fixed
// order (no entry is bound twice within a collection; the UDCAM-S collection
// holds the NGI-ADP providers). The placeholder models have none.
//
// And the start-up registration of every data provider and collection, soil
// and structural: RegisterDataProviderCollections enters each collection into
// the data-provider registry under its material class and soil model or
// material type; RegisterDataProvidersInternalData has every concrete provider
// register its value functions, once. initializeStructuralGroups runs both
// (unless the legacy materials are in use); the registries' own finalisation
// frees them.
#pragma once

#include "materials/framework/bindings/MaterialXDataProviders.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXClassReferences.h"

namespace qvx {

class TQvxMaterialXClass;

#define QVX_MX_SOIL_PROVIDER_COLLECTION(Name)                                                      \
  class Name : public TMaterialXDataProviderCollection {                                           \
    QVX_MX_CLASS(Name, TMaterialXDataProviderCollection)                                           \
                                                                                                   \
  public:                                                                                          \
    void DoEnumerateDataProviders(const TMaterialXDataProviderEnumProc& AEnumProc) const override; \
  };
QVX_MX_SOIL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionSoil_NoMaterialModel)
QVX_MX_SOIL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionSoil_LinearElastic)
QVX_MX_SOIL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionSoil_MohrCoulomb)
QVX_MX_SOIL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionSoil_HardeningSoil)
QVX_MX_SOIL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionSoil_HSSmall)
QVX_MX_SOIL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionSoil_SoftSoil)
QVX_MX_SOIL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionSoil_SoftSoilCreep)
QVX_MX_SOIL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionSoil_JR)
QVX_MX_SOIL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionSoil_ModifiedCamClay)
QVX_MX_SOIL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionSoil_NGIADP)
QVX_MX_SOIL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionSoil_HoekBrown)
QVX_MX_SOIL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionSoil_SOInviscid)
QVX_MX_SOIL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionSoil_SOViscid)
QVX_MX_SOIL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionSoil_Concrete)
QVX_MX_SOIL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionSoil_UBC3DQLM)
QVX_MX_SOIL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionSoil_UDCAMS)
QVX_MX_SOIL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionSoil_UserDefined)
#undef QVX_MX_SOIL_PROVIDER_COLLECTION

// ---- registration

// The predicates the registrations below enter: true exactly for the soil class
// itself (or that structural class itself, not a class derived from it) with
// that model (or material type).
TMaterialXDataProviderRegistry::TDataProviderRegistrationFunc SoilDataProviderRegistrationFunc(
    TMXSoil_MaterialModel ASoilMaterialModelEnum);
TMaterialXDataProviderRegistry::TDataProviderRegistrationFunc StructuralDataProviderRegistrationFunc(
    const TQvxMaterialXClass* AStructuralMaterialXClass, TMXStructural_MaterialType AMaterialType);

// The collection serves soils (of the soil class itself: the registry asks
// with it for every soil) of that model.
void RegisterDataProviderCollectionSoil(TMXSoil_MaterialModel ASoilMaterialModelEnum,
                                        TMaterialXDataProviderCollectionClass ACollectionClass);
// The collection serves materials of exactly that structural class and type.
void RegisterDataProviderCollectionStructural(const TQvxMaterialXClass* AStructuralMaterialXClass,
                                              TMXStructural_MaterialType AMaterialType,
                                              TMaterialXDataProviderCollectionClass ACollectionClass);
void RegisterAnchorDataProviderCollection(TMXStructural_MaterialType AMaterialType,
                                          TMaterialXDataProviderCollectionClass ACollectionClass);
void RegisterBeamDataProviderCollection(TMXStructural_MaterialType AMaterialType,
                                        TMaterialXDataProviderCollectionClass ACollectionClass);
void RegisterEmbeddedBeamDataProviderCollection(TMXStructural_MaterialType AMaterialType,
                                                TMaterialXDataProviderCollectionClass ACollectionClass);
void RegisterCableDataProviderCollection(TMXStructural_MaterialType AMaterialType,
                                         TMaterialXDataProviderCollectionClass ACollectionClass);
void RegisterGeogridDataProviderCollection(TMXStructural_MaterialType AMaterialType,
                                           TMaterialXDataProviderCollectionClass ACollectionClass);
void RegisterPlateDataProviderCollection(TMXStructural_MaterialType AMaterialType,
                                         TMaterialXDataProviderCollectionClass ACollectionClass);
void RegisterDiscontinuityDataProviderCollection(TMXStructural_MaterialType AMaterialType,
                                                 TMaterialXDataProviderCollectionClass ACollectionClass);

// The 17 soil collections by model, then the 18 structural ones by class and type.
void RegisterDataProviderCollections();
// The 46 concrete providers' value functions: soil, structural, then the two
// soil interface providers and the discontinuity's.
void RegisterDataProvidersInternalData();

}  // namespace qvx
