// The predefined groundwater flow parameter sets of soil materials: for every
// soil class of the Standard, Hypres (sub and top soil), USDA and Staring (sub
// and top soil) data sets, the van Genuchten retention and conductivity
// parameters, the pressure heads of the approximate fit and the typical clay
// and silt contents. The registry is filled once, on first use, from one
// constant table and only read afterwards, so concurrent lookups need no lock.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <variant>

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"

namespace qvx {

struct TGroundwaterParametersRecord {
  double GA = 0;      // van Genuchten alpha, 1/m
  double GL = 0;      // van Genuchten l (pore connectivity)
  double GN = 0;      // van Genuchten n
  double ThetaR = 0;  // residual volumetric water content
  double ThetaS = 0;  // saturated volumetric water content
  double KS = 0;      // saturated permeability, m/s
  double HS = 0;      // pressure heads of the approximate van Genuchten fit, m
  double HK = 0;
  double CSat = 0;
  double HMin = 0;  // m
  double ClayPercentage = 0;
  double SiltPercentage = 0;

  static TGroundwaterParametersRecord CreateRecord(double AGA, double AGL, double AGN, double AThetaR, double AThetaS,
                                                   double AKS, double AHS, double AHK, double ACSat, double AHMin,
                                                   double AClayPerc, double ASiltPerc) {
    return {AGA, AGL, AGN, AThetaR, AThetaS, AKS, AHS, AHK, ACSat, AHMin, AClayPerc, ASiltPerc};
  }
};

// Display texts of a set: percentage ranges in the three Perc fields, the
// median grain size range in M50, "-" where none applies.
struct TGroundwaterExtraInformationRecord {
  std::string Name;
  std::string Comment;
  std::string SoilClassName;
  std::string PercLoam;
  std::string PercLatum;
  std::string PercOrganic;
  std::string M50;

  static TGroundwaterExtraInformationRecord CreateRecord(std::string AName, std::string AComment = {},
                                                         std::string ASoilClassName = {}, std::string APercLoam = {},
                                                         std::string APercLatum = {}, std::string APercOrganic = {},
                                                         std::string AM50 = {}) {
    return {std::move(AName),     std::move(AComment),   std::move(ASoilClassName),
            std::move(APercLoam), std::move(APercLatum), std::move(APercOrganic),
            std::move(AM50)};
  }
};

class TGroundwaterParameters {
public:
  explicit TGroundwaterParameters(const TGroundwaterParametersRecord& AParameters) : FParametersRecord(AParameters) {}
  TGroundwaterParameters(const TGroundwaterParametersRecord& AParameters,
                         TGroundwaterExtraInformationRecord AExtraInformation)
      : FParametersRecord(AParameters), FExtraInformationRecord(std::move(AExtraInformation)) {}

  const TGroundwaterParametersRecord& Parameters() const { return FParametersRecord; }
  const TGroundwaterExtraInformationRecord& ExtraInformation() const { return FExtraInformationRecord; }

private:
  TGroundwaterParametersRecord FParametersRecord;
  TGroundwaterExtraInformationRecord FExtraInformationRecord;
};

class TGroundwaterMaterialXRegisters {
public:
  // The soil class of a key: empty, or a value of one of the four class enumerations.
  using TSoilModelValue =
      std::variant<std::monostate, TMXSoil_GroundwaterSoilTypeStandard, TMXSoil_GroundwaterSoilTypeUSDA,
                   TMXSoil_GroundwaterSoilTypeSubsoilStaring, TMXSoil_GroundwaterSoilTypeTopsoilStaring>;

  struct TTypedKeyRecord {
    TMXSoil_GroundwaterClassificationType DataSet{};
    TMXSoil_SubsoilTopSoil SubTopSoil{};
    TSoilModelValue SoilModel;

    static TTypedKeyRecord CreateRecord(TMXSoil_GroundwaterClassificationType ADataSet) { return {ADataSet, {}, {}}; }
    static TTypedKeyRecord CreateRecord(TMXSoil_GroundwaterClassificationType ADataSet, TSoilModelValue ASoilModel) {
      return {ADataSet, {}, ASoilModel};
    }
    static TTypedKeyRecord CreateRecord(TMXSoil_GroundwaterClassificationType ADataSet,
                                        TMXSoil_SubsoilTopSoil ASubTopSoil, TSoilModelValue ASoilModel) {
      return {ADataSet, ASubTopSoil, ASoilModel};
    }
  };

  // The dictionary key; equal when all four numbers are.
  struct TKeyRecord {
    std::int32_t DataSetValue = 0;
    std::int32_t SubTopSoilValue = 0;
    std::int32_t SoilModelClassValue = 0;
    std::int32_t SoilModelValue = 0;
    bool operator==(const TKeyRecord&) const = default;

    // Raises "The specified sub/top soil method is not recognized" for a Staring
    // key without sub or top soil, "Unable to find the groundwater data set %s"
    // for a data set outside the enumeration, and EInvalidCast for a soil class
    // of another enumeration than the data set's.
    static TKeyRecord From(const TTypedKeyRecord& ATypedKey);
  };

  TGroundwaterMaterialXRegisters() = delete;

  // The registered set, owned by the registry. A key without a set raises
  // "Unable to find the groundwater key in registry"; no user-defined set exists.
  static const TGroundwaterParameters& GetGroundwaterParameters(
      TMXSoil_GroundwaterClassificationType AClassificationType);
  static const TGroundwaterParameters& GetGroundwaterParameters(
      TMXSoil_GroundwaterClassificationType AClassificationType, TSoilModelValue ASoilModel);
  static const TGroundwaterParameters& GetGroundwaterParameters(
      TMXSoil_GroundwaterClassificationType AClassificationType, TMXSoil_SubsoilTopSoil ASubTopSoil,
      TSoilModelValue ASoilModel);
  static const TGroundwaterParameters& GetGroundwaterParameters(const TTypedKeyRecord& ATypedKey);

  // Every registered set with its typed key, in registration order.
  static void ForEachSet(const std::function<void(const TTypedKeyRecord&, const TGroundwaterParameters&)>& AProc);
};

// The selectors of a material that pick its data set.
struct TGroundwaterDataSetSelection {
  TMXSoil_GroundwaterClassificationType Classification{};
  TMXSoil_SubsoilTopSoil SubTopSoil{};
  TMXSoil_GroundwaterSoilTypeStandard StandardClass{};
  TMXSoil_GroundwaterSoilTypeUSDA USDAClass{};
  TMXSoil_GroundwaterSoilTypeSubsoilStaring SubSoilStaringClass{};
  TMXSoil_GroundwaterSoilTypeTopsoilStaring TopSoilStaringClass{};
};

// The data set the selectors name: the standard class for Standard and Hypres
// (Hypres also by sub or top soil), the USDA class, and for Staring the top soil
// class when top soil is selected, the sub soil class otherwise. A user-defined
// material has none: "Unable to find the groundwater data set mxsgctUserDefined".
const TGroundwaterParameters& GroundwaterDataSetOf(const TGroundwaterDataSetSelection& ASelection);

}  // namespace qvx

template <>
struct std::hash<qvx::TGroundwaterMaterialXRegisters::TKeyRecord> {
  std::size_t operator()(const qvx::TGroundwaterMaterialXRegisters::TKeyRecord& AKey) const noexcept {
    const std::uint64_t a =
        (std::uint64_t(std::uint32_t(AKey.DataSetValue)) << 32) | std::uint32_t(AKey.SubTopSoilValue);
    const std::uint64_t b =
        (std::uint64_t(std::uint32_t(AKey.SoilModelClassValue)) << 32) | std::uint32_t(AKey.SoilModelValue);
    return std::hash<std::uint64_t>{}(a * 0x9E3779B97F4A7C15ull ^ b);
  }
};
