#include "model/GenInfo.h"

#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"

namespace qvx {

using enum TQuantityType_DataModel;

namespace gen_info_detail {

// Value texts of the enumeration properties, in ordinal order.
const std::vector<std::string>& AnalysisTypeTexts() {
  static const std::vector<std::string> texts{"PlaneStrain", "Axisymmetric", "Undefined"};
  return texts;
}
const std::vector<std::string>& SoilElemTypeTexts() {
  static const std::vector<std::string> texts{"Tetra10Nodes",   "Prism15Nodes",   "Tetra4Nodes",
                                              "Triangle3Nodes", "Triangle6Nodes", "Triangle15Nodes"};
  return texts;
}
const std::vector<std::string>& ProjectTypeTexts() {
  static const std::vector<std::string> texts{
      "Undefined",      "Quelto3DCalora",      "Quelto3DFoundation",  "Quelto2DVanilla", "Quelto2DKinetra",
      "Seepwise",       "Quelto3DT",           "Quelto3DComplete",    "Quelto-Tovan",    "Quelto3DQSMPM",
      "Quelto3DDYNMPM", "Quelto3DCompleteOld", "Quelto2D2010OrNewer", "Quelto2DX"};
  return texts;
}

struct TQuantityTextRow {
  const char* Text;
  TQuantityType_DataModel Kind;
};

// Compared in this order; the first match wins. "L/s^2" is an acceleration (the
// formula dialog offers it as one), not a velocity.
constexpr TQuantityTextRow QuantityTextRows[] = {
    {"%", qtdmPercentage}, {"TEMP", qtdmTemperature}, {"L", qtdmDistance},         {"\u00B0", qtdmAngle},
    {"DEG", qtdmAngle},    {"L/s", qtdmVelocity},     {"L/s^2", qtdmAcceleration}, {"s", qtdmDynamicTime},
    {"T", qtdmTime},       {"F/L^2", qtdmStress},     {"FL", qtdmLinearMoment},    {"FL/L", qtdmPlaneMoment},
    {"F", qtdmForce},      {"F/L", qtdmLinearForce},  {"kJ", qtdmEnergy},          {"L^3", qtdmVolume},
    {"L^2", qtdmArea},     {"L/T", qtdmFlowField},    {"L^3/T/L", qtdmFlowField},
};

}  // namespace gen_info_detail

// ---------------------------------------------------------------------------
// Class level

const TClassTypeInfo& TGenInfo::ClassTypeInfo() {
  const TQvxIntrinsicPropertyConfig ro{ipkReadOnly};
  static const TClassTypeInfo info =
      TClassTypeInfoOf<TGenInfo>("TGenInfo")
          .Property("Title", &TGenInfo::Title, &TGenInfo::SetTitle, IntrinsicAttribute("Title", ro))
          .Property("Filename", &TGenInfo::Filename, &TGenInfo::SetFilename,
                    IntrinsicAttribute("Filename", "Filename", {ipkNotPublished}))
          .Property("UnitF", &TGenInfo::UnitF, &TGenInfo::SetUnitF, IntrinsicAttribute("UnitForce", ro))
          .Property("UnitL", &TGenInfo::UnitL, &TGenInfo::SetUnitL, IntrinsicAttribute("UnitLength", ro))
          .Property("UnitT", &TGenInfo::UnitT, &TGenInfo::SetUnitT, IntrinsicAttribute("UnitTime", ro))
          .Property("UnitTemp", &TGenInfo::UnitTemp, &TGenInfo::SetUnitTemp, IntrinsicAttribute("UnitTemperature", ro))
          .Property("UnitMass", &TGenInfo::UnitMass, &TGenInfo::SetUnitMass, IntrinsicAttribute("UnitMass", ro))
          .Property("UnitEnergy", &TGenInfo::UnitEnergy, &TGenInfo::SetUnitEnergy, IntrinsicAttribute("UnitEnergy", ro))
          .Property("UnitPower", &TGenInfo::UnitPower, &TGenInfo::SetUnitPower, IntrinsicAttribute("UnitPower", ro))
          .Property("GravityAngle", &TGenInfo::GravityAngle, &TGenInfo::SetGravityAngle,
                    IntrinsicUnitAttribute("GravityAngle", qtdmAngle, ro))
          .Property("AccelerationX", &TGenInfo::AccelerationX, &TGenInfo::SetAccelerationX,
                    IntrinsicUnitAttribute("AccelerationX", qtdmAcceleration, ro))
          .Property("AccelerationY", &TGenInfo::AccelerationY, &TGenInfo::SetAccelerationY,
                    IntrinsicUnitAttribute("AccelerationY", qtdmAcceleration, ro))
          .Property("Gravity", &TGenInfo::Gravity, &TGenInfo::SetGravity,
                    IntrinsicUnitAttribute("Gravity", qtdmAcceleration, ro))
          .Property("WWater", &TGenInfo::WWater, &TGenInfo::SetWWater,
                    IntrinsicUnitAttribute("GroundwaterWeight", qtdmVolumetricWeight, ro))
          .Property("NrStressPointsPerElement", &TGenInfo::NrStressPointsPerElement,
                    &TGenInfo::SetNrStressPointsPerElement, IntrinsicAttribute("StressPointsPerElement", ro))
          .Property("NrMaterialPointsPerElement", &TGenInfo::NrMaterialPointsPerElement,
                    &TGenInfo::SetNrMaterialPointsPerElement, IntrinsicAttribute("MaterialPointsPerElement", ro))
          .Property("NrNodes", &TGenInfo::NrNodes, &TGenInfo::SetNrNodes, IntrinsicAttribute("NodeCount", ro))
          .Property("NTot2D", &TGenInfo::NTot2D, &TGenInfo::SetNTot2D, IntrinsicAttribute("NodesPerPlane", ro))
          .Property("NumIntEl", &TGenInfo::NumIntEl, &TGenInfo::SetNumIntEl, IntrinsicAttribute("InterfaceCount", ro))
          .Property("NumClus2D", &TGenInfo::NumClus2D, &TGenInfo::SetNumClus2D,
                    IntrinsicAttribute("Cluster2DCount", ro))
          .Property("NumClus3D", &TGenInfo::NumClus3D, &TGenInfo::SetNumClus3D,
                    IntrinsicAttribute("Cluster3DCount", ro))
          .Property("NrSoilElements", &TGenInfo::NrSoilElements, &TGenInfo::SetNrSoilElements,
                    IntrinsicAttribute("SoilElementCount", ro))
          .Property("NrNodesPerElement", &TGenInfo::NrNodesPerElement, &TGenInfo::SetNrNodesPerElement,
                    IntrinsicAttribute("NodesPerSoilElement", ro))
          .Property("SmallestElem", &TGenInfo::SmallestElem, &TGenInfo::SetSmallestElem,
                    IntrinsicUnitAttribute("SmallestElementSize", qtdmDistance, ro))
          .Property("NumSeg", &TGenInfo::NumSeg, &TGenInfo::SetNumSeg, IntrinsicAttribute("SegmentCount", ro))
          .Property("NrSideNodes", &TGenInfo::NrSideNodes, &TGenInfo::SetNrSideNodes,
                    IntrinsicAttribute("SideNodeCount", ro))
          .Property("NrSideStressPoints", &TGenInfo::NrSideStressPoints, &TGenInfo::SetNrSideStressPoints,
                    IntrinsicAttribute("SideStressPointCount", ro))
          .Property("HasEffectiveSaturation", &TGenInfo::HasEffectiveSaturation, &TGenInfo::SetHasEffectiveSaturation,
                    IntrinsicAttribute("HasEffectiveSaturation", ro))
          .Property("AnalysisType", &TGenInfo::AnalysisType, &TGenInfo::SetAnalysisType,
                    IntrinsicAttribute("AnalysisType", ro))
          .Property("Axisymmetric", &TGenInfo::Axisymmetric, nullptr, IntrinsicAttribute("Axisymmetric", ro))
          .Property("ProjectType", &TGenInfo::ProjectType, &TGenInfo::SetProjectType,
                    IntrinsicAttribute("ProjectType", ro))
          .Property("Is3D", &TGenInfo::Is3D, &TGenInfo::SetIs3D, IntrinsicAttribute("Is3D", ro))
          .Property("SoilElemType", &TGenInfo::SoilElemType, nullptr, IntrinsicAttribute("SoilElementType", ro))
          .Property("Declination", &TGenInfo::Declination, &TGenInfo::SetDeclination)
          .Property("IsOld2D", &TGenInfo::IsOld2D, &TGenInfo::SetIsOld2D);
  return info;
}

TQvxIntrinsicPropertyDeclarationList* TGenInfo::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  TypeInfoRegisters::CreateDeclarations<TGenInfo>(list);
  return list;
}

QvxPtr<TGenInfo> TGenInfo::CreateWithStorageUnits(TQvxObjectManager* AObjectManager,
                                                  const TSystemOfUnits* AStorageSystemOfUnits) {
  QvxPtr<TGenInfo> result = Create(AObjectManager);
  if (AStorageSystemOfUnits) result->setStorageUnits(AStorageSystemOfUnits);
  return result;
}

TQuantityType_DataModel TGenInfo::GetQuantityTypeFromString(const std::string& AQuantityTypeText) {
  std::string text;
  text.reserve(AQuantityTypeText.size());
  for (char c : AQuantityTypeText)
    if (c != '_' && c != '@' && c != '#' && c != ' ') text.push_back(c);
  for (const auto& row : gen_info_detail::QuantityTextRows)
    if (SameTextAscii(text, row.Text)) return row.Kind;
  return qtdmUndefined;
}

// ---------------------------------------------------------------------------
// Construction

void TGenInfo::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FPresentationSystemOfUnits = std::make_unique<TSystemOfUnits_DataModel>();
  FStorageSystemOfUnits = std::make_unique<TSystemOfUnits_DataModel>();
  FBackupSystemOfUnits = std::make_unique<TSystemOfUnits_DataModel>();
  SetDefaultStoragePresentationUnits(FStorageSystemOfUnits.get());
  FNumSeg = 1;
  FHasEffectiveSaturation = false;
  FGravity = GetStorageValueFromSIFor(9.81, qtGravity);
  FAccelerationX = 0.0;
  FAccelerationY = 0.0;
  FGravityAngle = -90.0;
}

void TGenInfo::setStorageUnits(const TSystemOfUnits* AStorageSystemOfUnits) {
  FStorageSystemOfUnits->CopyUnitsFrom(AStorageSystemOfUnits);
  FGravity = GetStorageValueFromSIFor(9.81, qtGravity);
}

void TGenInfo::_Destroy() {
  FPresentationSystemOfUnits.reset();
  FStorageSystemOfUnits.reset();
  FBackupSystemOfUnits.reset();
  inherited::_Destroy();
}

// ---------------------------------------------------------------------------
// Values

void TGenInfo::setUnit(std::string& AField, const std::string& Value, const char* ADefault, TQuantityType AUnit) {
  const std::string text = Trim(Value).empty() ? std::string(ADefault) : Value;
  // The units first: a text they refuse leaves the field as it was.
  for (TSystemOfUnits* system : {static_cast<TSystemOfUnits*>(FPresentationSystemOfUnits.get()),
                                 static_cast<TSystemOfUnits*>(FBackupSystemOfUnits.get())})
    static_cast<TStorageUnit*>(system->GetUnit(AUnit))->SetPresentationUnit(text);
  AField = text;
}

void TGenInfo::SetUnitF(const std::string& Value) { setUnit(FUnitF, Value, "kN", qtForce); }
void TGenInfo::SetUnitL(const std::string& Value) { setUnit(FUnitL, Value, "m", qtLength); }
void TGenInfo::SetUnitT(const std::string& Value) { setUnit(FUnitT, Value, "day", qtTime); }
void TGenInfo::SetUnitTemp(const std::string& Value) { setUnit(FUnitTemp, Value, "K", qtTemperature); }
void TGenInfo::SetUnitMass(const std::string& Value) { setUnit(FUnitMass, Value, "kg", qtMass); }
void TGenInfo::SetUnitEnergy(const std::string& Value) { setUnit(FUnitEnergy, Value, "J", qtEnergy); }
void TGenInfo::SetUnitPower(const std::string& Value) { setUnit(FUnitPower, Value, "kW", qtPower); }

void TGenInfo::SetIs3D(bool AValue) {
  FIs3D = AValue;
  FPresentationSystemOfUnits->SetIs3D(AValue);
  FStorageSystemOfUnits->SetIs3D(AValue);
  FBackupSystemOfUnits->SetIs3D(AValue);
}

void TGenInfo::SetAnalysisType(TAnalysisType AValue) {
  FAnalysisType = AValue;
  const bool axisymmetric = Axisymmetric();
  FPresentationSystemOfUnits->SetIsAxisymmetric(axisymmetric);
  FStorageSystemOfUnits->SetIsAxisymmetric(axisymmetric);
  FBackupSystemOfUnits->SetIsAxisymmetric(axisymmetric);
}

TSoilElemType TGenInfo::SoilElemType() const {
  if (FIs3D) {
    switch (FNrNodesPerElement) {
      case 4: return TSoilElemType::set3DTetra4Nodes;
      case 10: return TSoilElemType::set3DTetra10Nodes;
      case 15: return TSoilElemType::set3DPrism15Nodes;
      default: break;
    }
  } else {
    switch (FNrNodesPerElement) {
      case 3: return TSoilElemType::set2DTriangle3Nodes;
      case 6: return TSoilElemType::set2DTriangle6Nodes;
      case 15: return TSoilElemType::set2DTriangle15Nodes;
      default: break;
    }
  }
  throw Exception("TGenInfo.GetSoilElemType Unknown Type");
}

// ---------------------------------------------------------------------------
// Conversions

double TGenInfo::GetPresentationValueFor(double AStorageValue, const TSystemOfUnits_DataModel* ASystemOfUnits,
                                         TQuantityType_DataModel AQuantityType) const {
  const double si = FStorageSystemOfUnits->GetUnitFor(AQuantityType)->ToSI(AStorageValue);
  return ASystemOfUnits->GetUnitFor(AQuantityType)->ToPresentation(si);
}

double TGenInfo::GetPresentationValueFor(double AValue, const TSystemOfUnits_DataModel* ASystemOfUnits,
                                         TContourType AContourType, std::int32_t AStateParamIndex) const {
  // Called per value by the range and plot passes: the kind is found once and
  // both units are array reads.
  const TQuantityType_DataModel kind = GetQuantityKindForContourType(AContourType, AStateParamIndex);
  const double si = FStorageSystemOfUnits->GetUnitFor(kind)->ToSI(AValue);
  return ASystemOfUnits->GetUnitFor(kind)->ToPresentation(si);
}

TQvxPointRec TGenInfo::GetPresentationValueFor(const TQvxPointRec& AStorageValue,
                                               const TSystemOfUnits_DataModel* ASystemOfUnits) const {
  return {GetPresentationValueFor(AStorageValue.X, ASystemOfUnits, TContourType::ctLength, 0),
          GetPresentationValueFor(AStorageValue.Y, ASystemOfUnits, TContourType::ctLength, 0),
          GetPresentationValueFor(AStorageValue.Z, ASystemOfUnits, TContourType::ctLength, 0)};
}

TQvxPointRec TGenInfo::GetPresentationValueFor(const TQvxPointRec& AStorageValue,
                                               const TSystemOfUnits_DataModel* ASystemOfUnits,
                                               TQuantityType_DataModel AQuantityType) const {
  return {GetPresentationValueFor(AStorageValue.X, ASystemOfUnits, AQuantityType),
          GetPresentationValueFor(AStorageValue.Y, ASystemOfUnits, AQuantityType),
          GetPresentationValueFor(AStorageValue.Z, ASystemOfUnits, AQuantityType)};
}

double TGenInfo::GetPresentationValueFromStorage(double AStorageValue, TQuantityType_DataModel AQuantityType) const {
  return GetPresentationValueFor(AStorageValue, FPresentationSystemOfUnits.get(), AQuantityType);
}

double TGenInfo::GetStorageValueFor(double APresentationValue, const TSystemOfUnits_DataModel* ASystemOfUnits,
                                    TQuantityType_DataModel AQuantityType) const {
  const double si = ASystemOfUnits->GetUnitFor(AQuantityType)->ToSI(APresentationValue);
  return FStorageSystemOfUnits->GetUnitFor(AQuantityType)->ToPresentation(si);
}

void TGenInfo::ApplyUnitConversion(double& AValue, TQuantityType_DataModel AQuantityType) const {
  AValue = GetPresentationValueFromStorage(AValue, AQuantityType);
}

double TGenInfo::GetStorageValueFromSIFor(double ASIValue, TQuantityType AQuantityType) const {
  return FStorageSystemOfUnits->GetUnit(AQuantityType)->ToPresentation(ASIValue);
}

double TGenInfo::GetSIValueFromStorage(double AStorageValue, TQuantityType AQuantityType) const {
  return FStorageSystemOfUnits->GetUnit(AQuantityType)->ToSI(AStorageValue);
}

double TGenInfo::GetDistancePresentationCoefficient() const {
  return GetPresentationValueFromStorage(1.0, qtdmDistance);
}

double TGenInfo::GetPresentationDistance(double AValue) const {
  return GetPresentationValueFor(AValue, FPresentationSystemOfUnits.get(), qtdmDistance);
}

double TGenInfo::GetStorageDistance(double AValue) const {
  return GetStorageValueFor(AValue, FPresentationSystemOfUnits.get(), qtdmDistance);
}

std::string TGenInfo::QuantityTypeToString(TQuantityType_DataModel AQuantityType) const {
  return FPresentationSystemOfUnits->GetUnitFor(AQuantityType)->TranslatedSymbolicPresentationUnit();
}

namespace gen_info_detail {
const TIPDoubleFromProperty* DoublePropertyOf(TQvxObservableObject* ATarget, const std::string& AIPName) {
  const auto* property =
      ATarget ? dynamic_cast<const TIPDoubleFromProperty*>(ATarget->GetIntrinsicPropertyByName(AIPName)) : nullptr;
  if (!property) throw EInvalidCast("Invalid class typecast");
  return property;
}
}  // namespace gen_info_detail

double TGenInfo::GetPresentationValueForIntrinsicProperty(TQvxObservableObject* ATarget,
                                                          const std::string& AIPName) const {
  const TIPDoubleFromProperty* property = gen_info_detail::DoublePropertyOf(ATarget, AIPName);
  return GetPresentationValueFromStorage(property->Value(), GetQuantityTypeOfIntrinsicProperty(property));
}

std::string TGenInfo::GetQuantityTypeStringForIntrinsicProperty(TQvxObservableObject* ATarget,
                                                                const std::string& AIPName) const {
  const TIPDoubleFromProperty* property = gen_info_detail::DoublePropertyOf(ATarget, AIPName);
  return FPresentationSystemOfUnits->GetUnitFor(GetQuantityTypeOfIntrinsicProperty(property))->PresentationUnit();
}

TUnit_Abstract* TGenInfo::GetUnitForContourType(const TSystemOfUnits_DataModel* ASystemOfUnits,
                                                TContourType AContourType, std::int32_t AStateParamIndex) const {
  return ASystemOfUnits->GetUnitFor(GetQuantityKindForContourType(AContourType, AStateParamIndex));
}

TQuantityType_DataModel TGenInfo::GetQuantityKindForContourType(TContourType AContourType,
                                                                std::int32_t AStateParamIndex) const {
  TQuantityType_DataModel kind = qtdmUndefined;
  if (AContourType == TContourType::ctStateParameter) {
    if (!FStateParamInfoGetter) throw Exception("StateParamInfoGetter not assigned.");
    TStateParameterRec stateParam;
    FStateParamInfoGetter(AStateParamIndex, stateParam, kind);
  } else {
    kind = ContourTypeQuantityKinds()[AContourType];
  }
  return kind;
}

// ---------------------------------------------------------------------------

void InitializeGenInfo() {
  TypeInfoRegisters::RegisterEnumeration<TAnalysisType>(gen_info_detail::AnalysisTypeTexts());
  TypeInfoRegisters::RegisterEnumeration<TProjectType>(gen_info_detail::ProjectTypeTexts());
  TypeInfoRegisters::RegisterEnumeration<TSoilElemType>(gen_info_detail::SoilElemTypeTexts());
}

}  // namespace qvx
