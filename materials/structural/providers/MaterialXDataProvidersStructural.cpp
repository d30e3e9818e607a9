#include "materials/structural/providers/MaterialXDataProvidersStructural.h"

#include <string>
#include <vector>

#include "materials/framework/bindings/MaterialXDataProviderFunctions.h"
#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/classes/QvxDiscontinuityMaterialX.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/structural/providers/MaterialXDataProviderStructuralFunctions.h"
#include "runtime/Enum.h"
#include "runtime/Format.h"

namespace qvx {

namespace {

using F = TMaterialXDataProviderFunctions;
using S = TMaterialXDataProviderStructuralFunctions;

// In 2D the derived property per unit of spacing, in 3D the property itself.
TMXDataValueFunction PerSpacingIn2D(const std::string& AName) {
  return S::GetDimensionDependentValueGetterFunction(S::GetIPDividedBySpacingDataValueFunction(AName),
                                                     F::GetUserIntrinsicPropertyFunction(AName));
}

}  // namespace

// ---- anchors

void TMaterialXDataProviderAnchor::RegisterInternalData() const {
  RegisterAnchorTypeEntries();
  RegisterAnchorParametersREntries();
  RegisterAnchorExtraValuesREntries();
}

void TMaterialXDataProviderAnchor::RegisterAnchorType(TMX_DataProviderIndex AIndex,
                                                      const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtAnchorType, AIndex, AFunction);
}

void TMaterialXDataProviderAnchor::RegisterAnchorParametersR(TMX_DataProviderIndex AIndex,
                                                             const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtAnchorParametersR, AIndex, AFunction);
}

void TMaterialXDataProviderAnchor::RegisterAnchorExtraValuesR(TMX_DataProviderIndex AIndex,
                                                              const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtAnchorExtraValuesR, AIndex, AFunction);
}

TMXDataValueFunction TMaterialXDataProviderAnchor_Common::GetMaterialTypeFunction() {
  return [](TQvxObject* AObject) {
    const auto type = TMaterialXTools::GetInternalEnumValueFrom<TMXStructural_MaterialType>(AObject, "MaterialType");
    std::int32_t value = 0;
    switch (type) {
      case mxsmtElastic: value = 0; break;
      case mxsmtElastoplastic: value = 1; break;
      case mxsmtElastoplasticWithResidualStrength: value = 2; break;
      default:
        throw EMaterialXDataProviderException(Format(
            "Unable to determine the material type value (%s) for anchor materials!", {std::string(EnumName(type))}));
    }
    return TValueWithQuantityType::Create(TValue::FromInteger(value), qtDummy, mxdvkInteger);
  };
}

void TMaterialXDataProviderAnchor_Common::RegisterAnchorTypeEntries() const {
  RegisterAnchorType(
      mxdpIndex1, S::GetDimensionDependentValueGetterFunction(F::GetConstantValueFunction<std::uint8_t>(0, qtDummy),
                                                              F::GetConstantValueFunction<std::uint8_t>(1, qtDummy)));
}

void TMaterialXDataProviderAnchor_Common::RegisterAnchorParametersREntries() const {
  RegisterAnchorParametersR(mxdpIndex1, PerSpacingIn2D("EA"));
  RegisterAnchorParametersR(
      mxdpIndex3, S::GetDimensionDependentValueGetterFunction(F::GetUserIntrinsicPropertyFunction("LSpacing"),
                                                              F::GetConstantValueFunction<double>(1.0, qtDummy)));
}

void TMaterialXDataProviderAnchor_Common::RegisterAnchorExtraValuesREntries() const {
  RegisterAnchorExtraValuesR(mxdpIndex1, GetMaterialTypeFunction());
  RegisterAnchorExtraValuesR(mxdpIndex5, F::GetUserIntrinsicPropertyFunction("Density"));
  RegisterAnchorExtraValuesR(mxdpIndex6, F::GetUserIntrinsicPropertyFunction("StructuralSpecificHeatCapacity"));
  RegisterAnchorExtraValuesR(mxdpIndex7, F::GetUserIntrinsicPropertyFunction("ThermalConductivity"));
  RegisterAnchorExtraValuesR(mxdpIndex8, F::GetUserIntrinsicPropertyFunction("ThermalExpansion"));
  RegisterAnchorExtraValuesR(mxdpIndex9, F::GetUserIntrinsicPropertyFunction("AEffT"));
}

void TMaterialXDataProviderAnchor_E::RegisterAnchorParametersREntries() const {
  // An elastic anchor has no force limits: "unlimited".
  RegisterAnchorParametersR(mxdpIndex2, F::GetConstantValueFunction<double>(1e15, qtDummy));
  RegisterAnchorParametersR(mxdpIndex4, F::GetConstantValueFunction<double>(1e15, qtDummy));
}

void TMaterialXDataProviderAnchor_Ep_EpRes::RegisterAnchorParametersREntries() const {
  RegisterAnchorParametersR(mxdpIndex2, PerSpacingIn2D("FMaxTens"));
  RegisterAnchorParametersR(mxdpIndex4, PerSpacingIn2D("FMaxComp"));
}

void TMaterialXDataProviderAnchor_EpRes::RegisterAnchorExtraValuesREntries() const {
  // Unlike the force limits, the residual forces are per spacing in 3D too.
  RegisterAnchorExtraValuesR(mxdpIndex2, S::GetIPDividedBySpacingDataValueFunction("FResTens"));
  RegisterAnchorExtraValuesR(mxdpIndex3, S::GetIPDividedBySpacingDataValueFunction("FResComp"));
}

// ---- beams

void TMaterialXDataProviderBeam::RegisterInternalData() const {
  RegisterBeamFSBEAMP_IEntries();
  RegisterBeamFSBEAMP_REntries();
  RegisterBeamBEAMXVL_REntries();
}

void TMaterialXDataProviderBeam::RegisterBeamFSBEAMP_I(TMX_DataProviderIndex AIndex,
                                                       const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtBeamFSBEAMP_I, AIndex, AFunction);
}

void TMaterialXDataProviderBeam::RegisterBeamFSBEAMP_R(TMX_DataProviderIndex AIndex,
                                                       const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtBeamFSBEAMP_R, AIndex, AFunction);
}

void TMaterialXDataProviderBeam::RegisterBeamBEAMXVL_R(TMX_DataProviderIndex AIndex,
                                                       const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtBeamBEAMXVL_R, AIndex, AFunction);
}

// ---- cables

void TMaterialXDataProviderCable::RegisterInternalData() const {
  RegisterCableCABLIPR_IEntries();
  RegisterCableCABLRPR_REntries();
}

void TMaterialXDataProviderCable::RegisterCableCABLIPR_I(TMX_DataProviderIndex AIndex,
                                                         const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtCableCABLIPR_I, AIndex, AFunction);
}

void TMaterialXDataProviderCable::RegisterCableCABLRPR_R(TMX_DataProviderIndex AIndex,
                                                         const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtCableCABLRPR_R, AIndex, AFunction);
}

// ---- discontinuities

void TMaterialXDataProviderDiscontinuity::RegisterInternalData() const {
  RegisterDiscontinuityDISCIPR_IEntries();
  RegisterDiscontinuityDISCRPR_REntries();
}

void TMaterialXDataProviderDiscontinuity::RegisterDiscontinuityDISCIPR_I(TMX_DataProviderIndex AIndex,
                                                                         const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtDiscontinuityDISCIPR_I, AIndex, AFunction);
}

void TMaterialXDataProviderDiscontinuity::RegisterDiscontinuityDISCRPR_R(TMX_DataProviderIndex AIndex,
                                                                         const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtDiscontinuityDISCRPR_R, AIndex, AFunction);
}

// ---- collections

namespace {

void EnumerateEach(const TMaterialXDataProviderEnumProc& AEnumProc,
                   std::initializer_list<TMaterialXDataProviderClass> AProviders) {
  for (TMaterialXDataProviderClass provider : AProviders) AEnumProc(provider);
}

const TMaterialXDataProvider* AnchorCommon() { return &TMaterialXDataProviderAnchor_Common::StaticClassType(); }
const TMaterialXDataProvider* AnchorEpEpRes() { return &TMaterialXDataProviderAnchor_Ep_EpRes::StaticClassType(); }
const TMaterialXDataProvider* BeamCommon() { return &TMaterialXDataProviderBeam_Common::StaticClassType(); }
const TMaterialXDataProvider* CableCommon() { return &TMaterialXDataProviderCable_Common::StaticClassType(); }

}  // namespace

void TMaterialXDataProviderCollectionAnchor_Elastic::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  EnumerateEach(AEnumProc, {AnchorCommon(), &TMaterialXDataProviderAnchor_E::StaticClassType()});
}

void TMaterialXDataProviderCollectionAnchor_Elastoplastic::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  EnumerateEach(AEnumProc, {AnchorCommon(), AnchorEpEpRes()});
}

void TMaterialXDataProviderCollectionAnchor_ElastoplasticRes::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  EnumerateEach(AEnumProc, {AnchorCommon(), AnchorEpEpRes(), &TMaterialXDataProviderAnchor_EpRes::StaticClassType()});
}

void TMaterialXDataProviderCollectionBeam_Elastic::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  EnumerateEach(AEnumProc, {BeamCommon()});
}

void TMaterialXDataProviderCollectionBeam_Elastoplastic::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  EnumerateEach(AEnumProc, {BeamCommon(), &TMaterialXDataProviderBeam_Ep::StaticClassType()});
}

void TMaterialXDataProviderCollectionCable_Elastic::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  EnumerateEach(AEnumProc, {CableCommon()});
}

void TMaterialXDataProviderCollectionCable_Elastoplastic::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  EnumerateEach(AEnumProc, {CableCommon(), &TMaterialXDataProviderCable_Ep::StaticClassType()});
}

void TMaterialXDataProviderCollectionDiscontinuity_MC::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  EnumerateEach(AEnumProc, {&TMaterialXDataProviderDiscontinuity_MC::StaticClassType()});
}

// ---- registration

void RegisterDataProvidersStructural() {
  for (TMaterialXDataProviderClass provider : std::initializer_list<TMaterialXDataProviderClass>{
           AnchorCommon(), &TMaterialXDataProviderAnchor_E::StaticClassType(), AnchorEpEpRes(),
           &TMaterialXDataProviderAnchor_EpRes::StaticClassType(), BeamCommon(),
           &TMaterialXDataProviderBeam_Ep::StaticClassType(), CableCommon(),
           &TMaterialXDataProviderCable_Ep::StaticClassType(),
           &TMaterialXDataProviderDiscontinuity_MC::StaticClassType()})
    provider->RegisterInternalData();
}

void RegisterDataProviderCollectionStructural() {
  struct TBinding {
    const TQvxMaterialXClass* MaterialClass;
    TMXStructural_MaterialType MaterialType;
    TMaterialXDataProviderCollectionClass Collection;
  };
  const TBinding bindings[] = {
      {&TQvxAnchorMaterialX::StaticClassType(), mxsmtElastic,
       &TMaterialXDataProviderCollectionAnchor_Elastic::StaticClassType()},
      {&TQvxAnchorMaterialX::StaticClassType(), mxsmtElastoplastic,
       &TMaterialXDataProviderCollectionAnchor_Elastoplastic::StaticClassType()},
      {&TQvxAnchorMaterialX::StaticClassType(), mxsmtElastoplasticWithResidualStrength,
       &TMaterialXDataProviderCollectionAnchor_ElastoplasticRes::StaticClassType()},
      {&TQvxBeamMaterialX::StaticClassType(), mxsmtElastic,
       &TMaterialXDataProviderCollectionBeam_Elastic::StaticClassType()},
      {&TQvxBeamMaterialX::StaticClassType(), mxsmtElastoplastic,
       &TMaterialXDataProviderCollectionBeam_Elastoplastic::StaticClassType()},
      {&TQvxCableMaterialX::StaticClassType(), mxsmtElastic,
       &TMaterialXDataProviderCollectionCable_Elastic::StaticClassType()},
      {&TQvxCableMaterialX::StaticClassType(), mxsmtElastoplastic,
       &TMaterialXDataProviderCollectionCable_Elastoplastic::StaticClassType()},
      {&TQvxDiscontinuityMaterialX::StaticClassType(), mxsmtMohrCoulomb,
       &TMaterialXDataProviderCollectionDiscontinuity_MC::StaticClassType()},
  };
  for (const TBinding& binding : bindings) {
    const TMaterialXSubIdentifier subIdentifier = TMaterialXSubIdentifier::Of(binding.MaterialType);
    TMaterialXDataProviderRegistry::RegisterDataProviderCollection(
        [materialClass = binding.MaterialClass, subIdentifier](const TQvxMaterialXClass* AMaterialClass,
                                                               const TMaterialXSubIdentifier& ASubIdentifier) {
          return AMaterialClass == materialClass && ASubIdentifier == subIdentifier;
        },
        binding.Collection);
  }
}

}  // namespace qvx
