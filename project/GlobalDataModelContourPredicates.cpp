// Predicates that group contour types, the fixed legend limits and the column of
// the extreme-value buffer: pure functions of the ordinal (or of its quantity kind).
#include "project/GlobalDataModelDefinitions.h"
#include "project/GlobalDataModelCurveGroups.h"

#include <initializer_list>

namespace qvx {

namespace global_data_model_contour_predicates {

// An inclusive range of ordinals; one number stands for itself.
struct TOrdinalRange {
  constexpr TOrdinalRange(int AOrdinal) : First(AOrdinal), Last(AOrdinal) {}  // NOLINT(google-explicit-constructor)
  constexpr TOrdinalRange(int AFirst, int ALast) : First(AFirst), Last(ALast) {}
  int First;
  int Last;
};

constexpr TContourTypeSet MakeSet(std::initializer_list<TOrdinalRange> ARanges) {
  TContourTypeSet set;
  for (const auto& range : ARanges)
    for (int i = range.First; i <= range.Last; ++i) set.Include(static_cast<TContourType>(i));
  return set;
}

// clang-format off
constexpr TContourTypeSet Displacement = MakeSet({{4, 23}, {191, 194}, {248, 251}, {287, 295}, {433, 436}, {647}});
constexpr TContourTypeSet AnyDisplacement = MakeSet({{4, 23}, {91, 102}, {191, 194}, {248, 251}, {287, 295}, {433, 436}, {647}});
constexpr TContourTypeSet HiddenIn2DTables = MakeSet({{3}, {6}, {10}, {13}, {18}, {22}, {26}, {28, 29}, {32}, {34, 35}, {38}, {40, 41}, {74, 75}, {81}, {93}, {97}, {101}, {121}, {126, 127}, {188}, {216}, {218, 219}, {250}, {289}, {292}, {295}, {316}, {319}, {326}, {329}, {332}, {361}, {364}, {368}, {371}, {375}, {378}, {382}, {385}, {403}, {406}, {410}, {413}, {417}, {420}, {424}, {427}, {435}, {471}, {481}, {483, 484}, {651}});
constexpr TContourTypeSet IgnoredIn2DResultTypes = MakeSet({{3}, {6}, {10}, {13}, {18}, {22}, {26}, {28, 29}, {32}, {34, 35}, {38}, {40, 41}, {74, 75}, {81}, {88, 90}, {93}, {97}, {101}, {103, 119}, {153, 168}, {172}, {188}, {193}, {216}, {219}, {250}, {267}, {271, 275}, {283}, {285}, {289}, {292}, {295}, {304}, {316}, {319}, {326}, {329}, {332}, {336, 341}, {345}, {349, 353}, {357}, {361}, {364}, {368}, {371}, {375}, {378}, {382}, {385}, {403}, {406}, {410}, {413}, {417}, {420}, {424}, {427}, {435}, {453, 460}, {464}, {471}, {481}, {483, 484}, {500}, {504}, {508}, {512, 528}, {643}, {651}, {657}, {739}, {753}});
constexpr TContourTypeSet HiddenIn3DTables = MakeSet({{120, 136}, {184}, {222}, {229}, {233}, {237}, {315}, {317, 320}, {323, 335}, {359, 392}, {399, 432}, {437, 439}, {446}, {529, 530}, {533}, {744, 752}});
constexpr TContourTypeSet AxisymmetricHoop = MakeSet({{26}, {32}, {38}, {69}, {72}, {121}, {126, 127}});
constexpr TContourTypeSet PerElement = MakeSet({{215, 217}, {219}, {285, 286}, {300, 301}, {315, 316}});
constexpr TContourTypeSet MeshQuality = MakeSet({{215, 219}, {286}, {313}, {315, 316}});
constexpr TContourTypeSet CrossSection = MakeSet({{1, 23}, {88, 173}, {180, 183}, {191, 193}, {248, 251}, {262, 263}, {287, 295}, {299}, {304}, {311}, {334, 341}, {359, 386}, {401, 436}, {438, 440}, {447, 448}, {469, 471}, {643, 645}, {647}, {654, 663}, {742, 753}});
constexpr TContourTypeSet NodalValue = MakeSet({{1, 23}, {181, 182}, {248, 251}, {359, 386}, {389, 392}, {401, 436}, {440}, {647}});
constexpr TContourTypeSet Groundwater = MakeSet({{180, 183}, {185, 188}, {299}, {323, 326}, {387, 388}, {399, 400}, {437}, {440}, {468, 471}, {648, 651}});
constexpr TContourTypeSet HydraulicGradient = MakeSet({{648, 651}});
constexpr TContourTypeSet Flux = MakeSet({{185, 188}, {317, 320}, {323, 326}, {330, 333}, {469, 471}});
constexpr TContourTypeSet FlowVector = MakeSet({{185, 188}, {317, 320}, {323, 326}, {330, 333}, {469, 471}, {648, 651}});
constexpr TContourTypeSet WaterFlow = MakeSet({{185, 188}, {323, 326}, {469, 471}, {648, 651}});
constexpr TContourTypeSet HeatOrVapourFlux = MakeSet({{317, 320}, {330, 333}});
constexpr TContourTypeSet ThermalFlux = MakeSet({{317, 320}});
constexpr TContourTypeSet VapourFlux = MakeSet({{330, 333}});
constexpr TContourTypeSet PlasticPoint = MakeSet({{195}, {393, 398}});
constexpr TContourTypeSet PlasticPointHistory = MakeSet({{393, 398}});
constexpr TContourTypeSet PlasticPointPlot = MakeSet({{195}, {393, 398}});
constexpr TContourTypeSet PrincipalDirection = MakeSet({{53}, {199}, {202, 204}});
constexpr TContourTypeSet TotalMinimum = MakeSet({{389, 392}, {429, 432}});
constexpr TContourTypeSet Envelope = MakeSet({{124, 131}, {137, 168}, {359, 392}, {401, 432}, {644, 645}, {747, 752}});
constexpr TContourTypeSet DisplacementCurve = MakeSet({{4, 15}, {359, 365}, {401, 407}, {433, 436}, {647}});
constexpr TContourTypeSet VelocityCurve = MakeSet({{16, 19}, {366, 372}});
constexpr TContourTypeSet AccelerationCurve = MakeSet({{20, 23}, {248, 251}, {373, 386}, {415, 428}});
constexpr TContourTypeSet VelocityOrAccelerationCurve = MakeSet({{16, 23}, {248, 251}, {366, 386}, {415, 428}});
constexpr TContourTypeSet StrainCurve = MakeSet({{24, 66}, {85, 87}, {202, 203}, {211}});
constexpr TContourTypeSet StressCurve = MakeSet({{67, 84}, {196, 199}, {201}, {204, 209}, {239}, {303}});
constexpr TContourTypeSet MaterialStateCurve = MakeSet({{190}, {212, 214}, {302}});
constexpr TContourTypeSet PorePressureCurve = MakeSet({{180, 183}, {299}, {387, 388}, {437}, {440}});
constexpr TContourTypeSet FlowCurve = MakeSet({{185, 188}, {323, 326}, {648, 651}});
constexpr TContourTypeSet StructuralForceCurve = MakeSet({{103, 168}, {304}, {334, 341}, {643, 645}, {660}, {663}, {742, 753}});
constexpr TContourTypeSet InterfaceCurve = MakeSet({{88, 102}, {169, 173}, {178, 183}, {262, 263}, {287, 295}, {299}, {311}, {440}, {447, 448}, {469, 471}});
constexpr TContourTypeSet RigidBody = MakeSet({{569, 642}});
constexpr TContourTypeSet LoadVariant = MakeSet({{664, 735}});
// clang-format on

constexpr TContourTypeSet Connectivity = MakeSet({{191, 194}});
constexpr TContourTypeSet VectorTotal = MakeSet({{7}, {11}, {15}, {19}, {23}, {94}, {98}, {102}, {191, 194}});
constexpr TContourTypeSet SumPhaseDisplacement = MakeSet({{433, 436}});

bool HasKind(TContourType AContourType, TQuantityType_DataModel AKind) {
  return static_cast<std::size_t>(AContourType) < ContourTypeCount && ContourTypeQuantityKinds()[AContourType] == AKind;
}

struct TFixedLimit {
  double Value;
  TContourTypeSet ContourTypes;
};

constexpr TFixedLimit FixedMinima[] = {
    {0.0, MakeSet({{7},   {11},  {15},  {19},  {23},  {78},  {94},       {98},  {102}, {185}, {189}, {215, 219},
                   {251}, {252}, {262}, {263}, {285}, {286}, {313, 315}, {447}, {448}, {465}, {466}, {648}})},
    {-90.0, MakeSet({{222}, {229}, {233}, {237}})},
    {1.0, MakeSet({{247}})},
    {-1.0, MakeSet({{316}})},
};

constexpr TFixedLimit FixedMaxima[] = {
    {1.0, MakeSet({{78}, {215, 219}, {252}, {313}, {315}, {316}})},
    {100.0, MakeSet({{189}, {263}, {448}, {465}, {466}})},
    {90.0, MakeSet({{222}, {229}, {233}, {237}})},
};

template <std::size_t N>
bool FindLimit(const TFixedLimit (&ALimits)[N], TContourType AContourType, double& AValue) {
  AValue = 0.0;
  for (const auto& limit : ALimits)
    if (limit.ContourTypes.Contains(AContourType)) {
      AValue = limit.Value;
      return true;
    }
  return false;
}

// The contour types that structure nodes carry.
constexpr TContourTypeSet StructureNode =
    MakeSet({{1, 23},    {88, 173},  {180, 183}, {191, 193}, {248, 251}, {262, 263}, {287, 295},
             {299},      {304},      {311},      {334, 341}, {359, 386}, {401, 436}, {438, 440},
             {447, 448}, {469, 471}, {643, 645}, {647},      {654, 663}, {742, 753}});

// First ordinals of the families of vector minima and maxima, each laid out as
// x min, y min, z min, x max, y max, z max, magnitude max.
constexpr int ExtremeFamilyStarts[] = {359, 366, 373, 401, 408, 415};

}  // namespace global_data_model_contour_predicates

namespace gdm_predicates = global_data_model_contour_predicates;

bool IsDisplacementContourType(TContourType AContourType) {
  return gdm_predicates::Displacement.Contains(AContourType);
}
bool IsAnyDisplacementContourType(TContourType AContourType) {
  return gdm_predicates::AnyDisplacement.Contains(AContourType);
}
bool IsContourTypeHiddenIn2DTables(TContourType AContourType) {
  return gdm_predicates::HiddenIn2DTables.Contains(AContourType);
}
bool IsContourTypeIgnoredIn2DResultTypes(TContourType AContourType) {
  return gdm_predicates::IgnoredIn2DResultTypes.Contains(AContourType);
}
bool IsContourTypeHiddenIn3DTables(TContourType AContourType) {
  return gdm_predicates::HiddenIn3DTables.Contains(AContourType);
}
const TContourTypeArray& ContourTypesNotIn2D() {
  static const TContourTypeArray list = [] {
    // clang-format off
    constexpr gdm_predicates::TOrdinalRange ranges[] = {{3}, {6}, {10}, {13}, {18}, {22}, {26}, {28, 29}, {32}, {34, 35}, {38}, {40, 41}, {74, 75}, {81}, {88, 90}, {93}, {97}, {101}, {103, 119}, {153, 168}, {172}, {188}, {193}, {216}, {219}, {250}, {267}, {271, 275}, {283}, {285}, {289}, {292}, {295}, {304}, {316}, {319}, {326}, {329}, {332}, {336, 341}, {345}, {349, 353}, {357}, {361}, {364}, {368}, {371}, {375}, {378}, {382}, {385}, {403}, {406}, {410}, {413}, {417}, {420}, {424}, {427}, {435}, {453, 460}, {464}, {471}, {481}, {483, 484}, {500}, {504}, {508}, {512, 528}, {643}, {651}, {657}, {739}, {753}};
    // clang-format on
    TContourTypeArray types;
    for (const auto& range : ranges)
      for (int i = range.First; i <= range.Last; ++i) types.push_back(static_cast<TContourType>(i));
    return types;
  }();
  return list;
}

const TContourTypeArray& ContourTypesNotIn3D() {
  static const TContourTypeArray list = [] {
    // clang-format off
    constexpr gdm_predicates::TOrdinalRange ranges[] = {{120, 136}, {184}, {222}, {229}, {233}, {237}, {315}, {317, 320}, {323, 335}, {359, 392}, {399, 432}, {437, 439}, {446}, {529, 530}, {533}, {744, 752}};
    // clang-format on
    TContourTypeArray types;
    for (const auto& range : ranges)
      for (int i = range.First; i <= range.Last; ++i) types.push_back(static_cast<TContourType>(i));
    return types;
  }();
  return list;
}

bool IsAxisymmetricHoopContourType(TContourType AContourType) {
  return gdm_predicates::AxisymmetricHoop.Contains(AContourType);
}
bool IsPerElementContourType(TContourType AContourType) { return gdm_predicates::PerElement.Contains(AContourType); }
bool IsMeshQualityContourType(TContourType AContourType) { return gdm_predicates::MeshQuality.Contains(AContourType); }
bool IsCrossSectionContourType(TContourType AContourType) {
  return gdm_predicates::CrossSection.Contains(AContourType);
}
bool IsNodalValueContourType(TContourType AContourType) { return gdm_predicates::NodalValue.Contains(AContourType); }
bool IsStructureNodeContourType(TContourType AContourType) {
  return gdm_predicates::StructureNode.Contains(AContourType);
}
bool IsGroundwaterContourType(TContourType AContourType) { return gdm_predicates::Groundwater.Contains(AContourType); }
bool IsHydraulicGradientContourType(TContourType AContourType) {
  return gdm_predicates::HydraulicGradient.Contains(AContourType);
}
bool IsFluxContourType(TContourType AContourType) { return gdm_predicates::Flux.Contains(AContourType); }
bool IsFlowVectorContourType(TContourType AContourType) { return gdm_predicates::FlowVector.Contains(AContourType); }
bool IsFlowContourType(TContourType AContourType) { return gdm_predicates::FlowVector.Contains(AContourType); }
bool IsWaterFlowContourType(TContourType AContourType) { return gdm_predicates::WaterFlow.Contains(AContourType); }
bool IsHeatOrVapourFluxContourType(TContourType AContourType) {
  return gdm_predicates::HeatOrVapourFlux.Contains(AContourType);
}
bool IsThermalFluxContourType(TContourType AContourType) { return gdm_predicates::ThermalFlux.Contains(AContourType); }
bool IsVapourFluxContourType(TContourType AContourType) { return gdm_predicates::VapourFlux.Contains(AContourType); }
bool IsPlasticPointContourType(TContourType AContourType) {
  return gdm_predicates::PlasticPoint.Contains(AContourType);
}
bool IsPlasticPointHistoryContourType(TContourType AContourType) {
  return gdm_predicates::PlasticPointHistory.Contains(AContourType);
}
bool IsPlasticPointPlotContourType(TContourType AContourType) {
  return gdm_predicates::PlasticPointPlot.Contains(AContourType);
}
bool IsPrincipalDirectionContourType(TContourType AContourType) {
  return gdm_predicates::PrincipalDirection.Contains(AContourType);
}
bool IsTotalMinimumContourType(TContourType AContourType) {
  return gdm_predicates::TotalMinimum.Contains(AContourType);
}
bool IsEnvelopeContourType(TContourType AContourType) { return gdm_predicates::Envelope.Contains(AContourType); }
bool IsDisplacementCurveContourType(TContourType AContourType) {
  return gdm_predicates::DisplacementCurve.Contains(AContourType);
}
bool IsVelocityCurveContourType(TContourType AContourType) {
  return gdm_predicates::VelocityCurve.Contains(AContourType);
}
bool IsAccelerationCurveContourType(TContourType AContourType) {
  return gdm_predicates::AccelerationCurve.Contains(AContourType);
}
bool IsVelocityOrAccelerationCurveContourType(TContourType AContourType) {
  return gdm_predicates::VelocityOrAccelerationCurve.Contains(AContourType);
}
bool IsStrainCurveContourType(TContourType AContourType) { return gdm_predicates::StrainCurve.Contains(AContourType); }
bool IsStressCurveContourType(TContourType AContourType) { return gdm_predicates::StressCurve.Contains(AContourType); }
bool IsMaterialStateCurveContourType(TContourType AContourType) {
  return gdm_predicates::MaterialStateCurve.Contains(AContourType);
}
bool IsPorePressureCurveContourType(TContourType AContourType) {
  return gdm_predicates::PorePressureCurve.Contains(AContourType);
}
bool IsFlowCurveContourType(TContourType AContourType) { return gdm_predicates::FlowCurve.Contains(AContourType); }
bool IsStructuralForceCurveContourType(TContourType AContourType) {
  return gdm_predicates::StructuralForceCurve.Contains(AContourType);
}
bool IsInterfaceCurveContourType(TContourType AContourType) {
  return gdm_predicates::InterfaceCurve.Contains(AContourType);
}
bool IsRigidBodyContourType(TContourType AContourType) { return gdm_predicates::RigidBody.Contains(AContourType); }
bool IsLoadVariantContourType(TContourType AContourType) { return gdm_predicates::LoadVariant.Contains(AContourType); }
bool IsNotConnectivityContourType(TContourType AContourType) {
  return !gdm_predicates::Connectivity.Contains(AContourType);
}
bool IsNotVectorTotalContourType(TContourType AContourType) {
  return !gdm_predicates::VectorTotal.Contains(AContourType);
}
bool IsSumPhaseDisplacementContourType(TContourType AContourType) {
  return gdm_predicates::SumPhaseDisplacement.Contains(AContourType);
}

// The curve groups are the curve-quantity sets above.
bool InDisplacementGroup(TContourType AContourType) { return IsDisplacementCurveContourType(AContourType); }
bool InVelocityGroup(TContourType AContourType) { return IsVelocityCurveContourType(AContourType); }
bool InAccelerationGroup(TContourType AContourType) { return IsAccelerationCurveContourType(AContourType); }
bool InVelocityOrAccelerationGroup(TContourType AContourType) {
  return IsVelocityOrAccelerationCurveContourType(AContourType);
}
bool InStrainGroup(TContourType AContourType) { return IsStrainCurveContourType(AContourType); }
bool InStressGroup(TContourType AContourType) { return IsStressCurveContourType(AContourType); }
bool InStateParameterGroup(TContourType AContourType) { return IsMaterialStateCurveContourType(AContourType); }
bool InPorePressureGroup(TContourType AContourType) { return IsPorePressureCurveContourType(AContourType); }
bool InFlowGroup(TContourType AContourType) { return IsFlowCurveContourType(AContourType); }
bool InStructureForceGroup(TContourType AContourType) { return IsStructuralForceCurveContourType(AContourType); }
bool InInterfaceStressGroup(TContourType AContourType) { return IsInterfaceCurveContourType(AContourType); }

bool IsStressContourType(TContourType AContourType) {
  return gdm_predicates::HasKind(AContourType, TQuantityType_DataModel::qtdmStress);
}
bool IsForceContourType(TContourType AContourType) {
  return gdm_predicates::HasKind(AContourType, TQuantityType_DataModel::qtdmForce);
}
bool IsLinearForceContourType(TContourType AContourType) {
  return gdm_predicates::HasKind(AContourType, TQuantityType_DataModel::qtdmLinearForce);
}
bool IsPlaneMomentContourType(TContourType AContourType) {
  return gdm_predicates::HasKind(AContourType, TQuantityType_DataModel::qtdmPlaneMoment);
}

bool IsFilterableResultContourType(TContourType AContourType) {
  return (IsForceContourType(AContourType) && !IsRigidBodyContourType(AContourType)) ||
         (IsStressContourType(AContourType) && !IsGroundwaterContourType(AContourType)) ||
         IsLinearForceContourType(AContourType) || IsPlaneMomentContourType(AContourType) ||
         AContourType == TContourType::ctRelativeShearStress;
}

bool GetContourTypeFixedMinimum(TContourType AContourType, double& AValue) {
  return gdm_predicates::FindLimit(gdm_predicates::FixedMinima, AContourType, AValue);
}

bool GetContourTypeFixedMaximum(TContourType AContourType, double& AValue) {
  return gdm_predicates::FindLimit(gdm_predicates::FixedMaxima, AContourType, AValue);
}

std::uint8_t ExtremeContourTypeColumn(TContourType AContourType) {
  const int ordinal = static_cast<int>(AContourType);
  for (const int first : gdm_predicates::ExtremeFamilyStarts)
    if (ordinal >= first && ordinal <= first + 6) return static_cast<std::uint8_t>(ordinal - first);
  switch (AContourType) {
    case TContourType::ctUtotMin:
    case TContourType::ctVtotMin:
    case TContourType::ctAtotMin:
    case TContourType::ctPUtotMin:
    case TContourType::ctPVtotMin:
    case TContourType::ctPAtotMin: return 255;
    default: return 254;
  }
}

}  // namespace qvx
