/*
 * Holds the table of built-in groundwater data sets and finds one set from a classification, a
 * soil class and, where the classification uses it, a sub or top soil choice. On first use the
 * rows become parameter objects owned by one registry, filed under a key of four integers and also
 * listed in table order. A selection is answered first from a flat array of pointers into that
 * registry, and by the keyed lookup when the array has no entry. Both paths must number
 * classifications, soil choices and classes alike. The sets do not change once built, so callers
 * receive references to shared constant objects.
 */
#include "materials/framework/derived/GroundwaterMaterialXRegisters.h"

#include <array>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Translate.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace groundwater_registers {

using TSoilModelValue = TGroundwaterMaterialXRegisters::TSoilModelValue;

// Shared by all sets together with kHMin. Neither is a column of the table; both are inserted
// between HK and the clay percentage when a row is turned into a record.
constexpr double kCSat = 1e-4;
constexpr double kHMin = -10000;

// One set: GA, GL, GN, ThetaR, ThetaS, KS, HS, HK, clay and silt percentages;
// the extra texts after the name are Comment, SoilClassName, PercLoam,
// PercLatum, PercOrganic and M50.
struct TDataSetRow {
  TMXSoil_GroundwaterClassificationType DataSet;
  // Only a filler when BySubTopSoil is false: the Standard and USDA rows carry mxsstSubSoil here,
  // but it does not reach their keys.
  TMXSoil_SubsoilTopSoil SubTopSoil;
  bool BySubTopSoil;  // the key carries the sub or top soil choice
  // Must hold the enumeration that TKeyRecord::From reads for this DataSet, and for Staring also
  // for this SubTopSoil. A value of another enumeration raises EInvalidCast while the registry is
  // being built.
  TSoilModelValue SoilModel;
  std::string_view Name;
  // Purely positional, so a swapped pair compiles and silently gives a wrong set. The clay and
  // silt percentages are entries 8 and 9 here, but the last two of the twelve arguments of the
  // parameters record.
  std::array<double, 10> Values;
  // Ranges are kept as display text, such as "10-18" for PercLoam, and are not parsed here. The
  // Standard, Hypres and USDA rows leave all six texts empty.
  std::array<std::string_view, 6> Extra;
};

// clang-format off
const TDataSetRow kDataSets[] = {
    {mxsgctStandard, mxsstSubSoil, false, mxsgstCoarse, "Coarse", {3.83, 1.25, 1.3774, 0.025, 0.403, 6.944e-6, -2.37, -1.06, 10, 13}, {"", "", "", "", "", ""}},
    {mxsgctStandard, mxsstSubSoil, false, mxsgstMedium, "Medium", {3.14, -2.3421, 1.1804, 0.01, 0.439, 1.396e-6, -4.66, -0.5, 19, 41}, {"", "", "", "", "", ""}},
    {mxsgctStandard, mxsstSubSoil, false, mxsgstMediumFine, "Medium fine", {0.83, -0.5884, 1.2539, 0.01, 0.43, 2.63e-7, -8.98, -1.2, 19, 74}, {"", "", "", "", "", ""}},
    {mxsgctStandard, mxsstSubSoil, false, mxsgstFine, "Fine", {3.67, -1.9772, 1.1012, 0.01, 0.52, 2.87e-6, -7.12, -0.5, 46, 26}, {"", "", "", "", "", ""}},
    {mxsgctStandard, mxsstSubSoil, false, mxsgstVeryFine, "Very fine", {2.65, 2.5, 1.1033, 0.01, 0.614, 1.736e-6, -8.31, -0.73, 74, 11}, {"", "", "", "", "", ""}},
    {mxsgctStandard, mxsstSubSoil, false, mxsgstOrganic, "Organic", {1.3, 0.4, 1.2039, 0.01, 0.766, 9.26e-7, -7.35, 0.97, 0, 0}, {"", "", "", "", "", ""}},
    {mxsgctHypres, mxsstSubSoil, true, mxsgstCoarse, "Coarse", {4.3, 1.25, 1.5206, 0.025, 0.366, 8.102e-6, -1.82, -1, 10, 13}, {"", "", "", "", "", ""}},
    {mxsgctHypres, mxsstSubSoil, true, mxsgstMedium, "Medium", {2.49, -0.7437, 1.1689, 0.01, 0.392, 1.245e-6, -5.6, -0.5, 19, 41}, {"", "", "", "", "", ""}},
    {mxsgctHypres, mxsstSubSoil, true, mxsgstMediumFine, "Medium fine", {0.82, 0.5, 1.2179, 0.01, 0.412, 4.63e-7, -10.15, -1.73, 19, 74}, {"", "", "", "", "", ""}},
    {mxsgctHypres, mxsstSubSoil, true, mxsgstFine, "Fine", {1.98, -3.7124, 1.0861, 0.01, 0.481, 9.84e-7, -11.66, -0.5, 46, 26}, {"", "", "", "", "", ""}},
    {mxsgctHypres, mxsstSubSoil, true, mxsgstVeryFine, "Very fine", {1.68, 0.0001, 1.073, 0.01, 0.538, 9.53e-7, -15.06, -0.5, 74, 11}, {"", "", "", "", "", ""}},
    {mxsgctHypres, mxsstSubSoil, true, mxsgstOrganic, "Organic", {1.3, 0.4, 1.2039, 0.01, 0.766, 9.26e-7, -7.35, -0.97, 0, 0}, {"", "", "", "", "", ""}},
    {mxsgctHypres, mxsstTopSoil, true, mxsgstCoarse, "Coarse", {3.83, 1.25, 1.3774, 0.025, 0.403, 6.944e-6, -2.37, -1.06, 10, 13}, {"", "", "", "", "", ""}},
    {mxsgctHypres, mxsstTopSoil, true, mxsgstMedium, "Medium", {3.14, -2.3421, 1.1804, 0.01, 0.439, 1.396e-6, -4.66, -0.5, 19, 41}, {"", "", "", "", "", ""}},
    {mxsgctHypres, mxsstTopSoil, true, mxsgstMediumFine, "Medium fine", {0.83, -0.5884, 1.2539, 0.01, 0.43, 2.63e-7, -8.98, -1.2, 19, 74}, {"", "", "", "", "", ""}},
    {mxsgctHypres, mxsstTopSoil, true, mxsgstFine, "Fine", {3.67, -1.9772, 1.1012, 0.01, 0.52, 2.87e-6, -7.12, -0.5, 46, 26}, {"", "", "", "", "", ""}},
    {mxsgctHypres, mxsstTopSoil, true, mxsgstVeryFine, "Very fine", {2.65, 2.5, 1.1033, 0.01, 0.614, 1.736e-6, -8.31, -0.73, 74, 11}, {"", "", "", "", "", ""}},
    {mxsgctHypres, mxsstTopSoil, true, mxsgstOrganic, "Organic", {1.3, 0.4, 1.2039, 0.01, 0.766, 9.26e-7, -7.35, -0.97, 0, 0}, {"", "", "", "", "", ""}},
    {mxsgctUSDA, mxsstSubSoil, false, mxsgstSand, "Sand", {14.5, 0.5, 2.68, 0.045, 0.43, 8.25e-5, -1.01, -0.5, 4, 4}, {"", "", "", "", "", ""}},
    {mxsgctUSDA, mxsstSubSoil, false, mxsgstLoamySand, "Loamy sand", {12.4, 0.5, 2.28, 0.057, 0.41, 4.05e-5, -1.04, -0.5, 6, 11}, {"", "", "", "", "", ""}},
    {mxsgctUSDA, mxsstSubSoil, false, mxsgstSandyLoam, "Sandy loam", {7.5, 0.5, 1.89, 0.065, 0.41, 1.23e-5, -1.2, -0.5, 11, 26}, {"", "", "", "", "", ""}},
    {mxsgctUSDA, mxsstSubSoil, false, mxsgstLoam, "Loam", {3.6, 0.5, 1.56, 0.078, 0.43, 2.89e-6, -1.87, -0.6, 20, 40}, {"", "", "", "", "", ""}},
    {mxsgctUSDA, mxsstSubSoil, false, mxsgstSilt, "Silt", {1.6, 0.5, 1.37, 0.034, 0.46, 6.94e-6, -4, -1.22, 6, 87}, {"", "", "", "", "", ""}},
    {mxsgctUSDA, mxsstSubSoil, false, mxsgstSiltLoam, "Silt loam", {2, 0.5, 1.41, 0.067, 0.45, 1.25e-6, -3.18, -1.02, 14, 65}, {"", "", "", "", "", ""}},
    {mxsgctUSDA, mxsstSubSoil, false, mxsgstSandyClayLoam, "Sandy clay loam", {5.9, 0.5, 1.48, 0.1, 0.39, 3.64e-6, -1.72, -0.5, 28, 12}, {"", "", "", "", "", ""}},
    {mxsgctUSDA, mxsstSubSoil, false, mxsgstClayLoam, "Clay loam", {1.9, 0.5, 1.31, 0.095, 0.41, 7.22e-6, -4.05, -0.95, 34, 34}, {"", "", "", "", "", ""}},
    {mxsgctUSDA, mxsstSubSoil, false, mxsgstSiltyClayLoam, "Silty clay loam", {1, 0.5, 1.23, 0.089, 0.43, 1.94e-6, -8.23, -1.48, 34, 55}, {"", "", "", "", "", ""}},
    {mxsgctUSDA, mxsstSubSoil, false, mxsgstSandyClay, "Sandy clay", {2.7, 0.5, 1.23, 0.1, 0.38, 3.33e-6, -4.14, -0.55, 42, 5}, {"", "", "", "", "", ""}},
    {mxsgctUSDA, mxsstSubSoil, false, mxsgstSiltyClay, "Silty clay", {0.5, 0.5, 1.09, 0.07, 0.36, 5.5e-8, -31.95, -0.95, 48, 45}, {"", "", "", "", "", ""}},
    {mxsgctUSDA, mxsstSubSoil, false, mxsgstClay, "Clay", {0.8, 0.5, 1.09, 0.068, 0.38, 5.5e-7, -21.42, -0.6, 70, 13}, {"", "", "", "", "", ""}},
    {mxsgctStaring, mxsstSubSoil, true, mxsgstO1, "Non-loamy sand", {2.24, 0, 2.286, 0.01, 0.36, 1.76e-6, -1.48, -1.15, 4, 3}, {"Loam poor, very fine to moderate fine sand", "O1", "0-10", "-", "0-3", "105-210"}},
    {mxsgctStaring, mxsstSubSoil, true, mxsgstO2, "Loamy sand", {2.13, 0.168, 1.951, 0.02, 0.38, 1.47e-6, -1.79, -1.51, 4, 10}, {"Weak loamy, very fine to moderate fine sand", "O2", "10-18", "-", "0-3", "105-210"}},
    {mxsgctStaring, mxsstSubSoil, true, mxsgstO3, "Very loamy sand", {1.7, 0, 1.717, 0.01, 0.34, 1.26e-6, -2.46, -1.93, 4, 22}, {"Strong loamy, very fine to moderate fine sand", "O3", "18-33", "-", "0-3", "105-210"}},
    {mxsgctStaring, mxsstSubSoil, true, mxsgstO4, "Extremely loamy sand", {1.55, 0, 1.525, 0.01, 0.35, 1.14e-6, -3.22, -2.3, 4, 38}, {"Very strong loamy, very fine to moderate fine sand", "O4", "33-50", "-", "0-3", "105-210"}},
    {mxsgctStaring, mxsstSubSoil, true, mxsgstO5, "Coarse sand", {5.21, 0, 2.374, 0.01, 0.32, 2.89e-6, -1.11, -0.48, 0, 0}, {"", "O5", "-", "-", "0-3", "210-2000"}},
    {mxsgctStaring, mxsstSubSoil, true, mxsgstO6, "Boulder clay", {1.62, -1.33, 1.311, 0.01, 0.33, 3.93e-6, -4.5, -1.18, 0, 0}, {"", "O6", "0-50", "-", "0-3", "50-2000"}},
    {mxsgctStaring, mxsstSubSoil, true, mxsgstO7, "River loam", {1.23, -2.023, 1.152, 0.01, 0.51, 4.53e-6, -9.76, -0.98, 0, 0}, {"Brook loam", "O7", "33-50", "-", "0-3", "50-150"}},
    {mxsgctStaring, mxsstSubSoil, true, mxsgstO8, "Sandy loam", {1.36, -0.803, 1.342, 0, 0.47, 1.05e-6, -4.78, -1.74, 10, 20}, {"Very light sandy clay", "O8", "-", "8-12", "0-3", "-"}},
    {mxsgctStaring, mxsstSubSoil, true, mxsgstO9, "Silt loam", {0.94, -1.382, 1.4, 0, 0.46, 2.58e-7, -5.89, -2.07, 15, 20}, {"Moderate light sandy clay", "O9", "-", "12-18", "0-3", "-"}},
    {mxsgctStaring, mxsstSubSoil, true, mxsgstO10, "Clayey loam", {0.97, -1.879, 1.257, 0.01, 0.48, 2.45e-7, -7.77, -1.59, 22, 27}, {"Heavy sandy clay", "O10", "-", "18-25", "0-3", "-"}},
    {mxsgctStaring, mxsstSubSoil, true, mxsgstO11, "Light clay", {1.91, -1.384, 1.152, 0, 0.42, 1.6e-6, -7.2, -0.76, 30, 31}, {"", "O11", "-", "25-35", "0-3", "-"}},
    {mxsgctStaring, mxsstSubSoil, true, mxsgstO12, "Heavy clay", {0.95, -4.295, 1.158, 0.01, 0.56, 1.18e-7, -11.55, -0.82, 43, 26}, {"Moderate light clay", "O12", "-", "35-50", "0-3", "-"}},
    {mxsgctStaring, mxsstSubSoil, true, mxsgstO13, "Very heavy clay", {1.94, -5.955, 1.089, 0.01, 0.57, 5.06e-7, -11.45, -0.24, 70, 13}, {"", "O13", "-", "50-100", "0-3", "-"}},
    {mxsgctStaring, mxsstSubSoil, true, mxsgstO14, "Loam", {0.3, -0.292, 1.729, 0.01, 0.38, 1.75e-7, -20.68, -9.37, 8, 63}, {"Sandy loam", "O14", "50-85", "-", "0-3", "-"}},
    {mxsgctStaring, mxsstSubSoil, true, mxsgstO15, "Heavy loam", {0.71, 0.912, 1.298, 0.01, 0.41, 4.28e-7, -9.3, -14.08, 13, 79}, {"Silty loam", "O15", "85-100", "-", "0-3", "-"}},
    {mxsgctStaring, mxsstSubSoil, true, mxsgstO16, "Oligotrophic peat", {1.03, -1.411, 1.376, 0, 0.89, 1.24e-7, -5.64, -1.86, 0, 0}, {"", "O16", "-", "-", "35-100", "-"}},
    {mxsgctStaring, mxsstSubSoil, true, mxsgstO17, "Eutrophic peat", {1.23, -1.592, 1.276, 0.01, 0.86, 3.39e-7, -6.06, -1.39, 0, 0}, {"Mesotrophic peat and eutrophic peat", "O17", "-", "-", "35-100", "-"}},
    {mxsgctStaring, mxsstSubSoil, true, mxsgstO18, "Peaty layer", {1.38, -1.204, 1.323, 0.01, 0.57, 3.99e-7, -4.93, -1.45, 0, 0}, {"Peaty intermediate layer", "O18", "-", "-", "15-35", "-"}},
    {mxsgctStaring, mxsstTopSoil, true, mxsgstB1, "Non-loamy sand", {2.34, 0, 1.801, 0.02, 0.43, 2.71e-6, -1.87, -1.35, 4, 3}, {"Loam poor, very fine to moderate fine sand", "B1", "0-10", "-", "0-15", "105-210"}},
    {mxsgctStaring, mxsstTopSoil, true, mxsgstB2, "Loamy sand", {2.76, -1.06, 1.491, 0.02, 0.42, 1.45e-6, -2.32, -0.79, 4, 10}, {"Weak loamy, very fine to moderate fine sand", "B2", "10-18", "-", "0-15", "105-210"}},
    {mxsgctStaring, mxsstTopSoil, true, mxsgstB3, "Very loamy sand", {1.44, -0.215, 1.534, 0.02, 0.46, 1.78e-6, -3.37, -2.18, 4, 22}, {"Strong loamy, very fine to moderate fine sand", "B3", "18-33", "-", "0-15", "105-210"}},
    {mxsgctStaring, mxsstTopSoil, true, mxsgstB4, "Extremely loamy sand", {1.56, 0, 1.406, 0.02, 0.46, 3.38e-6, -3.81, -2.36, 4, 38}, {"Very strong loamy, very fine to moderate fine sand", "B4", "33-50", "-", "0-15", "105-210"}},
    {mxsgctStaring, mxsstTopSoil, true, mxsgstB5, "Coarse sand", {4.52, -0.359, 1.933, 0.01, 0.36, 6.12e-6, -1.31, -0.56, 0, 0}, {"", "B5", "-", "-", "0-15", "210-2000"}},
    {mxsgctStaring, mxsstTopSoil, true, mxsgstB6, "Boulder clay", {2.22, -1.747, 1.238, 0.01, 0.38, 1.17e-5, -4.51, 0.7, 0, 0}, {"", "B6", "0-50", "-", "0-15", "50-2000"}},
    {mxsgctStaring, mxsstTopSoil, true, mxsgstB7, "Sandy loam", {1.94, -0.802, 1.25, 0, 0.4, 1.63e-6, -4.72, -1.14, 0, 0}, {"Very light sandy clay", "B7", "-", "8-12", "0-15", "-"}},
    {mxsgctStaring, mxsstTopSoil, true, mxsgstB8, "Silt loam", {0.99, -2.244, 1.288, 0.01, 0.43, 2.73e-7, -7.03, -1.46, 15, 20}, {"Moderate light sandy clay", "B8", "-", "12-18", "0-15", "-"}},
    {mxsgctStaring, mxsstTopSoil, true, mxsgstB9, "Clayey loam", {0.65, -2.161, 1.325, 0, 0.43, 1.78e-7, -9.61, -2.33, 22, 27}, {"Heavy sandy clay", "B9", "-", "18-25", "0-15", "-"}},
    {mxsgctStaring, mxsstTopSoil, true, mxsgstB10, "Light clay", {0.64, -3.884, 1.21, 0.01, 0.43, 8.1e-8, -13.06, -1.47, 30, 31}, {"", "B10", "-", "25-35", "0-3", "-"}},
    {mxsgctStaring, mxsstTopSoil, true, mxsgstB11, "Heavy clay", {1.95, -5.901, 1.109, 0.01, 0.59, 5.24e-7, -9.51, -0.27, 43, 26}, {"Moderate light clay", "B11", "-", "35-50", "0-15", "-"}},
    {mxsgctStaring, mxsstTopSoil, true, mxsgstB12, "Very heavy clay", {2.39, -5.681, 1.094, 0.01, 0.54, 6.22e-7, -9.61, -0.21, 70, 13}, {"", "B12", "-", "50-100", "0-15", "-"}},
    {mxsgctStaring, mxsstTopSoil, true, mxsgstB13, "Loam", {0.84, -1.497, 1.441, 0.01, 0.42, 1.5e-6, -6.19, -2.25, 8, 63}, {"Sandy loam", "B13", "50-85", "-", "0-15", "-"}},
    {mxsgctStaring, mxsstTopSoil, true, mxsgstB14, "Heavy loam", {0.51, 0, 1.305, 0.01, 0.42, 9.26e-8, -12.82, -7.09, 13, 79}, {"Silty loam", "B14", "85-100", "-", "0-15", "-"}},
    {mxsgctStaring, mxsstTopSoil, true, mxsgstB15, "Peaty sand", {2.42, -1.476, 1.28, 0.01, 0.53, 9.41e-6, -3.77, -0.73, 0, 0}, {"", "B15", "-", "0-8", "15-25", "-"}},
    {mxsgctStaring, mxsstTopSoil, true, mxsgstB16, "Sandy peat", {1.76, -2.259, 1.293, 0.01, 0.8, 7.86e-7, -4.45, -0.82, 0, 0}, {"", "B16", "-", "0-8", "16-45", "-"}},
    {mxsgctStaring, mxsstTopSoil, true, mxsgstB17, "Peaty clay", {1.8, -0.35, 1.14, 0, 0.72, 5.16e-7, -8.03, -1.19, 0, 0}, {"", "B17", "-", "8-100", "16-45", "-"}},
    {mxsgctStaring, mxsstTopSoil, true, mxsgstB18, "Clayey peat", {1.97, -1.845, 1.154, 0, 0.77, 7.72e-7, -6.98, -0.64, 0, 0}, {"", "B18", "-", "8-100", "25-70", "-"}},
};
// clang-format on

struct TRegistry {
  // Owns the parameter objects. Each has its own heap allocation, so its address survives
  // rehashing of the map and moving of the registry; the raw pointers in InOrder and in the direct
  // table depend on that.
  std::unordered_map<TGroundwaterMaterialXRegisters::TKeyRecord, std::unique_ptr<TGroundwaterParameters>> Sets;
  // Borrowed pointers in table order, which the hash map does not preserve. The typed key is kept
  // beside each one because the integer key has lost the enumeration type of the soil class.
  std::vector<std::pair<TGroundwaterMaterialXRegisters::TTypedKeyRecord, const TGroundwaterParameters*>> InOrder;
};

// Builds the registry at the first call and returns the same object afterwards. The initialization
// of a function-local static is thread-safe, and if it throws, the exception reaches that caller
// and the next call tries again.
const TRegistry& Registry() {
  static const TRegistry registry = [] {
    using R = TGroundwaterMaterialXRegisters;
    TRegistry result;
    for (const TDataSetRow& row : kDataSets) {
      // The key is made with the sub or top soil choice only where the row says so. Lookups have
      // to build their keys in the same way, or the row is not found.
      const R::TTypedKeyRecord typedKey =
          row.BySubTopSoil ? R::TTypedKeyRecord::CreateRecord(row.DataSet, row.SubTopSoil, row.SoilModel)
                           : R::TTypedKeyRecord::CreateRecord(row.DataSet, row.SoilModel);
      const auto& v = row.Values;
      // Row "Medium" of Standard, for example, passes 3.14, -2.3421, 1.1804, 0.01, 0.439,
      // 1.396e-6, -4.66 and -0.5, then the two shared constants, then 19 and 41 as clay and silt.
      // The texts are copied into strings, so the finished set does not refer back to the table.
      auto set = std::make_unique<TGroundwaterParameters>(
          TGroundwaterParametersRecord::CreateRecord(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], kCSat, kHMin, v[8],
                                                     v[9]),
          TGroundwaterExtraInformationRecord::CreateRecord(
              std::string(row.Name), std::string(row.Extra[0]), std::string(row.Extra[1]), std::string(row.Extra[2]),
              std::string(row.Extra[3]), std::string(row.Extra[4]), std::string(row.Extra[5])));
      // Has to come before the emplace below, which moves the pointer out of set; afterwards
      // set.get() could no longer supply the address.
      result.InOrder.emplace_back(typedKey, set.get());
      const auto [where, added] = result.Sets.emplace(R::TKeyRecord::From(typedKey), std::move(set));
      // Two rows with the same integer key stop the whole build. The entry just added to InOrder
      // may then point to a destroyed object, but it is discarded along with result.
      if (!added) throw EListError("Duplicates not allowed");
    }
    return result;
  }();
  return registry;
}

// The ordinal of the soil class read as E: an empty value reads as 0, another
// enumeration's value is a cast error.
template <class E>
std::int32_t SoilModelOrdinal(const TSoilModelValue& AValue) {
  // A key without a soil class therefore selects the class with ordinal 0 instead of failing.
  if (std::holds_alternative<std::monostate>(AValue)) return 0;
  // The type is compared as well as the number. A USDA class given with the Standard
  // classification is refused, although its ordinal might also be a valid Standard one.
  if (const E* value = std::get_if<E>(&AValue)) return static_cast<std::int32_t>(Ord(*value));
  throw EInvalidCast("Invalid class typecast");
}

}  // namespace groundwater_registers

// Reduces a typed key to plain integers: the data set, the sub or top soil choice (-1 where it
// plays no part), a number for the enumeration the class was read from, and the class ordinal.
// Rows and lookups both pass through here, so they agree by construction. directSetOf repeats the
// same numbers by hand, so a change here must be made there too.
TGroundwaterMaterialXRegisters::TKeyRecord TGroundwaterMaterialXRegisters::TKeyRecord::From(
    const TTypedKeyRecord& ATypedKey) {
  using namespace groundwater_registers;
  switch (ATypedKey.DataSet) {
    // The sub or top soil choice is replaced by -1, so two Standard keys that differ only in that
    // choice find the same set. USDA is treated the same way.
    case mxsgctStandard: return {0, -1, 0, SoilModelOrdinal<TMXSoil_GroundwaterSoilTypeStandard>(ATypedKey.SoilModel)};
    // Shares the class enumeration with Standard, hence the same third number 0. The data set
    // number and the soil choice keep the sets apart: "Coarse" exists once for Standard and twice
    // for Hypres, under three different keys.
    case mxsgctHypres:
      return {1, static_cast<std::int32_t>(Ord(ATypedKey.SubTopSoil)), 0,
              SoilModelOrdinal<TMXSoil_GroundwaterSoilTypeStandard>(ATypedKey.SoilModel)};
    case mxsgctUSDA: return {2, -1, 1, SoilModelOrdinal<TMXSoil_GroundwaterSoilTypeUSDA>(ATypedKey.SoilModel)};
    // Subsoil and topsoil classes are separate enumerations, so the soil choice decides which one
    // the class is read as. A topsoil class combined with mxsstSubSoil ends in EInvalidCast.
    case mxsgctStaring:
      if (ATypedKey.SubTopSoil == mxsstSubSoil)
        return {3, 0, 2, SoilModelOrdinal<TMXSoil_GroundwaterSoilTypeSubsoilStaring>(ATypedKey.SoilModel)};
      if (ATypedKey.SubTopSoil == mxsstTopSoil)
        return {3, 1, 3, SoilModelOrdinal<TMXSoil_GroundwaterSoilTypeTopsoilStaring>(ATypedKey.SoilModel)};
      throw Exception(TranslateText("The specified sub/top soil method is not recognized"));
    // Gives a well-formed key that no table row has, so the failure is raised by the lookup and
    // not by this conversion. The soil class is not examined at all.
    case mxsgctUserDefined: return {4, -1, 255, -1};
  }
  // Reached only for a classification value that none of the cases names, which is why the message
  // shows its number.
  throw Exception(
      Format("Unable to find the groundwater data set %s", {std::to_string(static_cast<int>(Ord(ATypedKey.DataSet)))}));
}

// The other overloads end here. The returned reference points into the registry and stays valid
// until static objects are destroyed at program exit, so callers need not copy the set.
const TGroundwaterParameters& TGroundwaterMaterialXRegisters::GetGroundwaterParameters(
    const TTypedKeyRecord& ATypedKey) {
  const auto& sets = groundwater_registers::Registry().Sets;
  const auto found = sets.find(TKeyRecord::From(ATypedKey));
  // This is where a user-defined classification ends up, as does a soil class that has no row for
  // the chosen data set.
  if (found == sets.end()) throw Exception(TranslateText("Unable to find the groundwater key in registry"));
  return *found->second;
}

// No soil class is passed on. If the key holds an empty class value, the conversion reads it as
// ordinal 0.
const TGroundwaterParameters& TGroundwaterMaterialXRegisters::GetGroundwaterParameters(
    TMXSoil_GroundwaterClassificationType AClassificationType) {
  return GetGroundwaterParameters(TTypedKeyRecord::CreateRecord(AClassificationType));
}

// Suits Standard and USDA, whose keys ignore the sub or top soil choice. For Hypres and Staring
// that choice is part of the key, so use the overload that takes it.
const TGroundwaterParameters& TGroundwaterMaterialXRegisters::GetGroundwaterParameters(
    TMXSoil_GroundwaterClassificationType AClassificationType, TSoilModelValue ASoilModel) {
  return GetGroundwaterParameters(TTypedKeyRecord::CreateRecord(AClassificationType, ASoilModel));
}

// For Staring the type of ASoilModel has to match ASubTopSoil: a subsoil class with mxsstSubSoil,
// a topsoil class with mxsstTopSoil.
const TGroundwaterParameters& TGroundwaterMaterialXRegisters::GetGroundwaterParameters(
    TMXSoil_GroundwaterClassificationType AClassificationType, TMXSoil_SubsoilTopSoil ASubTopSoil,
    TSoilModelValue ASoilModel) {
  return GetGroundwaterParameters(TTypedKeyRecord::CreateRecord(AClassificationType, ASubTopSoil, ASoilModel));
}

// Visits the sets in the order of the table rows: Standard, Hypres, USDA, then Staring, with
// subsoil before topsoil. AProc runs during the call, and an exception it throws ends the walk.
void TGroundwaterMaterialXRegisters::ForEachSet(
    const std::function<void(const TTypedKeyRecord&, const TGroundwaterParameters&)>& AProc) {
  for (const auto& [key, set] : groundwater_registers::Registry().InOrder) AProc(key, *set);
}

namespace groundwater_registers {

// The registered sets by the numbers of their keys (data set, sub or top soil
// plus one, soil class), for the getters that pick a set at every read: an
// array index in place of a key made of a variant and a hash lookup.
constexpr std::size_t kDirectDataSets = 4;
// The choices -1, 0 and 1, shifted up by one to serve as an array index.
constexpr std::size_t kDirectSubTop = 3;
// A class numbered 32 or higher gets no place in the array. Its set is still found, through the
// keyed lookup.
constexpr std::size_t kDirectClasses = 32;
using TDirectSets = std::array<const TGroundwaterParameters*, kDirectDataSets * kDirectSubTop * kDirectClasses>;

// Maps three key numbers to one array index, or to the largest size_t as the mark for "no place".
// Callers must test for that mark before indexing.
std::size_t directPlace(std::int32_t ADataSet, std::int32_t ASubTop, std::int32_t AClass) {
  // The ranges are checked while the numbers are still signed; a negative one cast to size_t would
  // become a huge index. The largest accepted input, 3, 1 and 31, gives 383, the last of the 384
  // elements.
  if (ADataSet < 0 || ADataSet >= static_cast<std::int32_t>(kDirectDataSets) || ASubTop < -1 ||
      ASubTop + 1 >= static_cast<std::int32_t>(kDirectSubTop) || AClass < 0 ||
      AClass >= static_cast<std::int32_t>(kDirectClasses))
    return ~std::size_t{0};
  // Classes lie next to each other within a soil choice, and soil choices within a data set. Data
  // set 1 with choice 1 and class 2 gives (1 * 3 + 2) * 32 + 2 = 162.
  return (static_cast<std::size_t>(ADataSet) * kDirectSubTop + static_cast<std::size_t>(ASubTop + 1)) * kDirectClasses +
         static_cast<std::size_t>(AClass);
}

// Built once, at the first call, which also forces the registry to be built. The array only
// borrows the sets, which works because the registry is not altered afterwards.
const TDirectSets& directSets() {
  static const TDirectSets sets = [] {
    // The empty braces set every element to null, and places without a registered set stay that
    // way. directSetOf relies on this to report a miss.
    TDirectSets result{};
    // Walks the hash map because its keys already hold the integers needed. The undefined order
    // does no harm, since different keys land in different places.
    for (const auto& [key, set] : Registry().Sets) {
      const std::size_t place = directPlace(key.DataSetValue, key.SubTopSoilValue, key.SoilModelValue);
      if (place != ~std::size_t{0}) result[place] = set.get();
    }
    return result;
  }();
  return sets;
}

// The set of the selection when the direct table holds it, else null (the
// keyed lookup then answers, or raises as it does).
const TGroundwaterParameters* directSetOf(const TGroundwaterDataSetSelection& s) {
  // Starts as "no place", so a user-defined classification, or a value no case names, leaves the
  // switch with nothing to look up.
  std::size_t place = ~std::size_t{0};
  switch (s.Classification) {
    // The literal numbers here and in the cases below must equal those that TKeyRecord::From
    // returns, since the array was filled from its keys. A mismatch would return another set or
    // miss the array.
    case mxsgctStandard: place = directPlace(0, -1, static_cast<std::int32_t>(Ord(s.StandardClass))); break;
    case mxsgctHypres:
      place =
          directPlace(1, static_cast<std::int32_t>(Ord(s.SubTopSoil)), static_cast<std::int32_t>(Ord(s.StandardClass)));
      break;
    case mxsgctUSDA: place = directPlace(2, -1, static_cast<std::int32_t>(Ord(s.USDAClass))); break;
    case mxsgctStaring:
      // Anything other than mxsstTopSoil counts as subsoil. Only the class field belonging to the
      // chosen side is read; the other may hold any value.
      place = s.SubTopSoil == mxsstTopSoil ? directPlace(3, 1, static_cast<std::int32_t>(Ord(s.TopSoilStaringClass)))
                                           : directPlace(3, 0, static_cast<std::int32_t>(Ord(s.SubSoilStaringClass)));
      break;
    case mxsgctUserDefined: break;
  }
  // Null covers two cases: numbers outside the array, and a place inside it to which no set was
  // assigned.
  return place == ~std::size_t{0} ? nullptr : directSets()[place];
}

}  // namespace groundwater_registers

// Picks the set for a whole selection. A registered set normally comes straight from the array;
// the switch below serves what the array misses, and there the keyed lookup either finds the set
// or raises its own error. The result is a reference and not a pointer, so a failure is always an
// exception.
const TGroundwaterParameters& GroundwaterDataSetOf(const TGroundwaterDataSetSelection& ASelection) {
  using R = TGroundwaterMaterialXRegisters;
  const TGroundwaterDataSetSelection& s = ASelection;
  if (const TGroundwaterParameters* set = groundwater_registers::directSetOf(s)) return *set;
  switch (s.Classification) {
    case mxsgctStandard: return R::GetGroundwaterParameters(mxsgctStandard, s.StandardClass);
    case mxsgctHypres: return R::GetGroundwaterParameters(mxsgctHypres, s.SubTopSoil, s.StandardClass);
    case mxsgctUSDA: return R::GetGroundwaterParameters(mxsgctUSDA, s.USDAClass);
    case mxsgctStaring:
      // Splits the soil choice exactly as directSetOf does, and passes a literal choice with the
      // class of the same side. The key conversion thus cannot meet a mismatched class type or an
      // unrecognized soil choice from here.
      if (s.SubTopSoil == mxsstTopSoil)
        return R::GetGroundwaterParameters(mxsgctStaring, mxsstTopSoil, s.TopSoilStaringClass);
      return R::GetGroundwaterParameters(mxsgctStaring, mxsstSubSoil, s.SubSoilStaringClass);
    case mxsgctUserDefined: break;
  }
  // A user-defined selection arrives here, because it has no built-in set. The message shows the
  // enumeration name, or the bare number if the ordinal matches no enumerator.
  const auto name = EnumFromOrdinal<TMXSoil_GroundwaterClassificationType>(Ord(s.Classification));
  throw Exception(
      Format(TranslateText("Unable to find the groundwater data set %s"),
             {name ? std::string(EnumName(*name)) : std::to_string(static_cast<int>(Ord(s.Classification)))}));
}

}  // namespace qvx
