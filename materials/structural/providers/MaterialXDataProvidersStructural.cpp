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
using T = TMaterialXTools;

// In 2D the derived property per unit of spacing, in 3D the property itself.
TMXDataValueFunction PerSpacingIn2D(const std::string& AName) {
  return S::GetDimensionDependentValueGetterFunction(S::GetIPDividedBySpacingDataValueFunction(AName),
                                                     F::GetUserIntrinsicPropertyFunction(AName));
}

// A derived angle in degrees as radians, an extended value with the property's quantity type.
TMXDataValueFunction RadiansOf(const std::string& AName) {
  TMXDataValueFunction scaled = F::GetScaledUserIntrinsicValueFunction(AName, 0.017453292519943295);
  return [scaled](TQvxObject* AObject) {
    TValueWithQuantityType result = scaled(AObject);
    result.Kind = mxdvkExtended;
    return result;
  };
}

[[noreturn]] void RaiseUnexpectedMaterialType(TMXStructural_MaterialType AType) {
  throw EMaterialXDataProviderException(Format("Unexpected material type: %s", {std::string(EnumName(AType))}));
}

[[noreturn]] void RaiseUnexpectedBeamType(TMXStructural_PredefinedCrossSectionType AType) {
  throw EMaterialXDataProviderException(Format("Unexpected predefined beam type: %s", {std::string(EnumName(AType))}));
}

// 1 for an elastic, 2 for an elastoplastic structure.
TValueWithQuantityType ElasticOrPlastic(TMXStructural_MaterialType AType) {
  if (AType == mxsmtElastic) return TValueWithQuantityType::Create(TValue::FromInteger(1), qtDummy, mxdvkInteger);
  if (AType == mxsmtElastoplastic) return TValueWithQuantityType::Create(TValue::FromInteger(2), qtDummy, mxdvkInteger);
  RaiseUnexpectedMaterialType(AType);
}

TValueWithQuantityType IntegerOf(std::int32_t AValue) {
  return TValueWithQuantityType::Create(TValue::FromInteger(AValue), qtDummy, mxdvkInteger);
}

TValueWithQuantityType ZeroCurrency(TQuantityType AQuantityType) {
  return TValueWithQuantityType::Create(TValue::FromInteger(0), AQuantityType, mxdvkCurrency);
}

// The beam's stored cross section: mxscstUserDefined gives no predefined type.
bool BeamIsUserDefined(TQvxObject* AObject, TMXStructural_PredefinedCrossSectionType& APredefined) {
  if (T::GetInternalEnumValueFrom<TMXStructural_CrossSectionType>(AObject, "CrossSectionType") == mxscstUserDefined)
    return true;
  APredefined =
      T::GetInternalEnumValueFrom<TMXStructural_PredefinedCrossSectionType>(AObject, "PredefinedCrossSectionType");
  return false;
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

TMXDataValueFunction TMaterialXDataProviderBeam_Common::GetMaterialTypeFunction() {
  return [](TQvxObject* AObject) {
    return ElasticOrPlastic(T::GetInternalEnumValueFrom<TMXStructural_MaterialType>(AObject, "MaterialType"));
  };
}

TMXDataValueFunction TMaterialXDataProviderBeam_Common::GetBeamTypeFunction() {
  return [](TQvxObject* AObject) {
    TMXStructural_PredefinedCrossSectionType predefined{};
    if (BeamIsUserDefined(AObject, predefined)) return IntegerOf(0);
    switch (predefined) {
      case mxspcstSolidCircularBeam: return IntegerOf(1);
      case mxspcstCircularTube: return IntegerOf(2);
      case mxspcstSolidRectangularBeam: return IntegerOf(3);
      default: RaiseUnexpectedBeamType(predefined);
    }
  };
}

TMXDataValueFunction TMaterialXDataProviderBeam_Common::GetBeamWidthFunction() {
  return [](TQvxObject* AObject) {
    TMXStructural_PredefinedCrossSectionType predefined{};
    if (BeamIsUserDefined(AObject, predefined)) return ZeroCurrency(qtDummy);
    switch (predefined) {
      case mxspcstSolidCircularBeam:
      case mxspcstCircularTube: return F::GetUserIntrinsicPropertyFunction("Diameter")(AObject);
      case mxspcstSolidRectangularBeam: return F::GetUserIntrinsicPropertyFunction("Width")(AObject);
      default: RaiseUnexpectedBeamType(predefined);
    }
  };
}

TMXDataValueFunction TMaterialXDataProviderBeam_Common::GetBeamHeightFunction() {
  return [](TQvxObject* AObject) {
    TMXStructural_PredefinedCrossSectionType predefined{};
    if (BeamIsUserDefined(AObject, predefined)) return ZeroCurrency(qtLength);
    switch (predefined) {
      case mxspcstSolidCircularBeam: return ZeroCurrency(qtLength);
      case mxspcstCircularTube: return F::GetUserIntrinsicPropertyFunction("Thickness")(AObject);
      case mxspcstSolidRectangularBeam: return F::GetUserIntrinsicPropertyFunction("Height")(AObject);
      default: RaiseUnexpectedBeamType(predefined);
    }
  };
}

void TMaterialXDataProviderBeam_Common::RegisterBeamFSBEAMP_IEntries() const {
  RegisterBeamFSBEAMP_I(mxdpIndex3, F::GetConstantValueFunction<std::int32_t>(7, qtDummy));
  RegisterBeamFSBEAMP_I(mxdpIndex4, F::GetConstantValueFunction<std::int32_t>(3, qtDummy));
  for (TMX_DataProviderIndex index : {mxdpIndex5, mxdpIndex6, mxdpIndex7})
    RegisterBeamFSBEAMP_I(index, F::GetConstantValueFunction<std::int32_t>(0, qtDummy));
}

void TMaterialXDataProviderBeam_Common::RegisterBeamFSBEAMP_REntries() const {
  RegisterBeamFSBEAMP_R(mxdpIndex1, F::GetUserIntrinsicPropertyFunction("E"));
  RegisterBeamFSBEAMP_R(mxdpIndex2, F::GetUserIntrinsicPropertyFunction("A"));
  RegisterBeamFSBEAMP_R(mxdpIndex3, F::GetUserIntrinsicPropertyFunction("I3"));
  RegisterBeamFSBEAMP_R(mxdpIndex4, F::GetUserIntrinsicPropertyFunction("I2"));
  RegisterBeamFSBEAMP_R(mxdpIndex5, F::GetConstantValueFunction<double>(0.0, qtDummy));
  RegisterBeamFSBEAMP_R(mxdpIndex6, F::GetConstantValueFunction<double>(0.0, qtDummy));
  RegisterBeamFSBEAMP_R(mxdpIndex7, F::GetUserIntrinsicPropertyFunction("Gamma"));
  RegisterBeamFSBEAMP_R(mxdpIndex8, F::GetConstantValueFunction<double>(0.0, qtDummy));
  RegisterBeamFSBEAMP_R(mxdpIndex9, F::GetConstantValueFunction<double>(1.0, qtDummy));
  RegisterBeamFSBEAMP_R(mxdpIndex10, F::GetConstantValueFunction<double>(0.0, qtDummy));
}

void TMaterialXDataProviderBeam_Common::RegisterBeamBEAMXVL_REntries() const {
  RegisterBeamBEAMXVL_R(mxdpIndex1, F::GetUserIntrinsicPropertyFunction("RayleighAlpha"));
  RegisterBeamBEAMXVL_R(mxdpIndex2, F::GetUserIntrinsicPropertyFunction("RayleighBeta"));
  RegisterBeamBEAMXVL_R(mxdpIndex3, GetMaterialTypeFunction());
  RegisterBeamBEAMXVL_R(mxdpIndex4, GetBeamTypeFunction());
  RegisterBeamBEAMXVL_R(mxdpIndex5, GetBeamWidthFunction());
  RegisterBeamBEAMXVL_R(mxdpIndex6, GetBeamHeightFunction());
}

void TMaterialXDataProviderBeam_Ep::RegisterBeamBEAMXVL_REntries() const {
  RegisterBeamBEAMXVL_R(mxdpIndex7, F::GetUserIntrinsicPropertyFunction("YieldStress"));
  RegisterBeamBEAMXVL_R(mxdpIndex8, F::GetUserEnumerationIPAsTFunction<std::int32_t>("CriticalDirection", 0));
  RegisterBeamBEAMXVL_R(mxdpIndex9, S::GetWBasedOnCriticalDirectionFunction());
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

void TMaterialXDataProviderCable_Common::RegisterCableCABLIPR_IEntries() const {
  // The cable reads its cross section from the derived enumerations.
  const TMXDataValueFunction materialType = [](TQvxObject* AObject) {
    return ElasticOrPlastic(T::GetInternalEnumValueFrom<TMXStructural_MaterialType>(AObject, "MaterialType"));
  };
  const TMXDataValueFunction sectionType = [](TQvxObject* AObject) {
    if (T::GetUserEnumValueFrom<TMXStructural_CrossSectionType>(AObject, "CrossSectionType") == mxscstUserDefined)
      return IntegerOf(0);
    const auto predefined =
        T::GetUserEnumValueFrom<TMXStructural_PredefinedCrossSectionType>(AObject, "PredefinedCrossSectionType");
    if (predefined == mxspcstSolidCircularBeam) return IntegerOf(1);
    if (predefined == mxspcstCircularTube) return IntegerOf(2);
    RaiseUnexpectedBeamType(predefined);
  };
  RegisterCableCABLIPR_I(mxdpIndex2, materialType);
  RegisterCableCABLIPR_I(mxdpIndex3, sectionType);
  RegisterCableCABLIPR_I(mxdpIndex4, F::GetInternalBooleanIPAsTFunction<std::int8_t>("FullyBonded", 1, 0, qtDummy));
  RegisterCableCABLIPR_I(mxdpIndex5, F::GetUserEnumerationIPAsTFunction<TMXStructural_BondStrengthDistributionType>(
                                         "BondStrengthDistribution", 0));
  RegisterCableCABLIPR_I(mxdpIndex6, F::GetInternalTablePropRowCountValueFunction("MultiLinearStrength"));
  RegisterCableCABLIPR_I(mxdpIndex7,
                         F::GetUserEnumerationIPAsTFunction<std::int32_t>("FailureSurfacePerimeter", {1, 0}));
}

void TMaterialXDataProviderCable_Common::RegisterCableCABLRPR_REntries() const {
  RegisterCableCABLRPR_R(mxdpIndex1, F::GetUserIntrinsicPropertyFunction("E"));
  RegisterCableCABLRPR_R(mxdpIndex2, F::GetUserIntrinsicPropertyFunction("A"));
  RegisterCableCABLRPR_R(mxdpIndex3, F::GetUserIntrinsicPropertyFunction("Diameter"));
  RegisterCableCABLRPR_R(mxdpIndex4, F::GetUserIntrinsicPropertyFunction("Thickness"));
  RegisterCableCABLRPR_R(mxdpIndex5, F::GetUserIntrinsicPropertyFunction("LSpacing"));
  RegisterCableCABLRPR_R(mxdpIndex8, F::GetUserIntrinsicPropertyFunction("CohesiveStrengthBond"));
  RegisterCableCABLRPR_R(mxdpIndex9, RadiansOf("PhiBond"));
  RegisterCableCABLRPR_R(mxdpIndex10, F::GetUserIntrinsicPropertyFunction("Perimeter"));
  RegisterCableCABLRPR_R(mxdpIndex11, F::GetUserIntrinsicPropertyFunction("KnBond"));
  RegisterCableCABLRPR_R(mxdpIndex12, F::GetUserIntrinsicPropertyFunction("KsBond"));
}

void TMaterialXDataProviderCable_Ep::RegisterCableCABLRPR_REntries() const {
  RegisterCableCABLRPR_R(mxdpIndex6, F::GetUserIntrinsicPropertyFunction("Npcomp"));
  RegisterCableCABLRPR_R(mxdpIndex7, F::GetUserIntrinsicPropertyFunction("Nptens"));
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

void TMaterialXDataProviderDiscontinuity_MC::RegisterDiscontinuityDISCIPR_IEntries() const {
  RegisterDiscontinuityDISCIPR_I(mxdpIndex1, F::GetConstantValueFunction<std::int32_t>(0, qtDummy));
  RegisterDiscontinuityDISCIPR_I(mxdpIndex2, F::GetUserEnumerationIPAsTFunction<std::int32_t>("DrainageType", {0, 4}));
  RegisterDiscontinuityDISCIPR_I(mxdpIndex3, F::GetUserEnumerationIPAsTFunction<std::int32_t>("StrengthMethod", 0));
  RegisterDiscontinuityDISCIPR_I(mxdpIndex4,
                                 F::GetInternalBooleanIPAsTFunction<std::int32_t>("GapClosure", 1, 0, qtDummy));
  RegisterDiscontinuityDISCIPR_I(mxdpIndex5, F::GetConstantValueFunction<std::int32_t>(3, qtDummy));
}

void TMaterialXDataProviderDiscontinuity_MC::RegisterDiscontinuityDISCRPR_REntries() const {
  RegisterDiscontinuityDISCRPR_R(mxdpIndex1, F::GetUserIntrinsicPropertyFunction("NormalStiffness"));
  RegisterDiscontinuityDISCRPR_R(mxdpIndex2, F::GetUserIntrinsicPropertyFunction("ShearStiffness"));
  RegisterDiscontinuityDISCRPR_R(mxdpIndex3, F::GetUserIntrinsicPropertyFunction("cRef"));
  RegisterDiscontinuityDISCRPR_R(mxdpIndex4, RadiansOf("phi"));
  RegisterDiscontinuityDISCRPR_R(mxdpIndex5, RadiansOf("psi"));
  RegisterDiscontinuityDISCRPR_R(mxdpIndex6,
                                 F::GetInternalIntrinsicPropertyFunction("DiscontinuityTensileStrengthInternal"));
  RegisterDiscontinuityDISCRPR_R(mxdpIndex7, F::GetUserIntrinsicPropertyFunction("ResidualStrengthFactor"));
  RegisterDiscontinuityDISCRPR_R(mxdpIndex8, F::GetUserIntrinsicPropertyFunction("TransmissivityPrimary"));
  RegisterDiscontinuityDISCRPR_R(mxdpIndex9, F::GetUserIntrinsicPropertyFunction("TransmissivityPrimary3D"));
  RegisterDiscontinuityDISCRPR_R(mxdpIndex10, F::GetUserIntrinsicPropertyFunction("TransmissivitySecondary"));
  RegisterDiscontinuityDISCRPR_R(mxdpIndex11, F::GetUserIntrinsicPropertyFunction("ThermalResistance"));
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
