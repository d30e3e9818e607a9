/*
 * Builds an index from contour type and component count to the kernel's result number, then
 * answers lookups from it without asking the kernel again. The constructor fills the remapping
 * table first, because buildMaps translates each result name through it while filing. Results
 * filed under their own type go straight into the dictionary of their location, while remapped
 * ones wait until the end and fill only the gaps. The lookups share one key format with the
 * filing, so both sides must change together.
 */
#include "model/datamodel/TessikResultTypeMapper.h"

#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"
#include "model/VistarXWrapper.h"

namespace qvx {

namespace tessik_result_type_mapper {

// The prefixes of the kernel's result names, in the order they are tried.
constexpr std::string_view ResultNamePrefixes[] = {"ResultTypes.Soil", "Point.Coordinates"};

struct TRemapping {
  TContourType From;
  TContourType To;
};

// Effective stresses of a material-point project are filed as total stresses.
constexpr TRemapping MPMRemappings[] = {
    {TContourType::ctSigxxE, TContourType::ctSigxxT},
    {TContourType::ctSigyyE, TContourType::ctSigyyT},
    {TContourType::ctSigzzE, TContourType::ctSigzzT},
    {TContourType::ctPrincipalEffectiveStress, TContourType::ctPrincipalTotalStress},
    {TContourType::ctSigmaEffective1, TContourType::ctSigmaTotal1},
    {TContourType::ctSigmaEffective2, TContourType::ctSigmaTotal2},
    {TContourType::ctSigmaEffective3, TContourType::ctSigmaTotal3},
    {TContourType::ctSigmaESum2, TContourType::ctSigmaTSum2},
    {TContourType::ctMeanEffStress, TContourType::ctMeanTotStress},
};

// A null text becomes an empty string: as a location or continuity it is then rejected with an
// exception, as a name it is skipped.
std::string KernelText(const char16_t* AText) {
  return AText ? Utf16ToUtf8(std::u16string_view(AText)) : std::string();
}

TTessikResultLocation LocationFromText(const std::string& AText) {
  // The comparison is exact, including case, and an unknown text stops the construction of the
  // mapper instead of dropping the result.
  if (AText == "Node") return TTessikResultLocation::rlNode;
  if (AText == "StressPoint") return TTessikResultLocation::rlStressPoint;
  if (AText == "MaterialPoint") return TTessikResultLocation::rlMaterialPoint;
  throw Exception("Unsupported result location: " + AText);
}

TTessikNodalContinuity ContinuityFromText(const std::string& AText) {
  if (AText == "FullyContinuous") return TTessikNodalContinuity::ncFullyContinuous;
  if (AText == "PartiallyContinuous") return TTessikNodalContinuity::ncPartiallyContinuous;
  if (AText == "Discontinuous") return TTessikNodalContinuity::ncDiscontinuous;
  throw Exception("Unsupported nodal result continuity: " + AText);
}

TTessikResultDataSize DataSizeFromComponents(std::uint64_t AComponents) {
  switch (AComponents) {
    case 1:
    case 2:
    case 3:
    case 4: return static_cast<TTessikResultDataSize>(AComponents);
    case 6:
    // Six and nine components share the size 9, so two such results of one contour type in the
    // same dictionary clash as duplicates.
    case 9: return 9;
    default:
      throw Exception(Format("Unexpected tessik result data size %d.", {static_cast<std::int64_t>(AComponents)}));
  }
}

}  // namespace tessik_result_type_mapper

namespace trtm = tessik_result_type_mapper;

TTessikResultTypeMapper::TTessikResultTypeMapper(std::shared_ptr<IResults> ATessikResults, bool AIsMPM)
    : FTessikResultsRef(std::move(ATessikResults)),
      FContourTypeToResultIdxMap_MaterialPoints(std::make_unique<TContourDimDictionary>()),
      FContourTypeToResultIdxMap_StressPoints(std::make_unique<TContourDimDictionary>()),
      FIsMPM(AIsMPM) {
  for (auto& map : FContourTypeToResultIdxMaps_Nodes) map = std::make_unique<TContourDimDictionary>();
  FRemappings = std::make_unique<TDictionary<TContourType, TContourType>>();
  // Outside material-point projects the table stays empty, so names keep their own contour type
  // without a separate check.
  if (FIsMPM) fillRemappings();
  buildMaps();
}

TTessikResultTypeMapper::~TTessikResultTypeMapper() = default;

void TTessikResultTypeMapper::fillRemappings() {
  for (const trtm::TRemapping& row : trtm::MPMRemappings) FRemappings->Add(row.From, row.To);
}

void TTessikResultTypeMapper::buildMaps() {
  // Without a result store the dictionaries stay empty and every lookup returns false.
  if (!FTessikResultsRef) return;
  IResults& results = *FTessikResultsRef;
  std::uint64_t count = 0;
  SafeCallCheck(results.GetResultCount(count));
  // Results filed under another contour type (effective stresses of a
  // material-point project) wait until every result of its own type is filed.
  struct TRemapped {
    // Borrowed from the mapper, which owns the dictionaries for longer than this list exists.
    TContourDimDictionary* Map;
    std::uint32_t Key;
    std::uintptr_t Index;
  };
  std::vector<TRemapped> remapped;
  for (std::uint64_t i = 0; i < count; ++i) {
    const char16_t* text = nullptr;
    SafeCallCheck(results.GetResultLocation(i, text));
    // The location is checked before the name, so an unsupported one raises even for a result that
    // would be skipped; size and continuity are checked only for results that are shown.
    const TTessikResultLocation location = trtm::LocationFromText(trtm::KernelText(text));

    // Cleared before each call, so that a call which leaves it unset cannot pass on the previous
    // text.
    text = nullptr;
    SafeCallCheck(results.GetResultName(i, text));
    bool isRemapped = false;
    const TContourType contourType = contourTypeOfResultName(trtm::KernelText(text), isRemapped);
    // Names without a contour type are normal here and are not an error.
    if (contourType == TContourType::ctNone) continue;

    std::uint64_t components = 0;
    SafeCallCheck(results.GetResultDataSize(i, components));
    const TTessikResultDataSize dataSize = trtm::DataSizeFromComponents(components);

    TContourDimDictionary* map = nullptr;
    switch (location) {
      case TTessikResultLocation::rlNode: {
        text = nullptr;
        SafeCallCheck(results.GetResultNodalContinuity(i, text));
        const TTessikNodalContinuity continuity = trtm::ContinuityFromText(trtm::KernelText(text));
        // The enumerator's value is the array index, so the order of TTessikNodalContinuity and
        // the array's three entries belong together.
        map = FContourTypeToResultIdxMaps_Nodes[static_cast<std::size_t>(continuity)].get();
        break;
      }
      case TTessikResultLocation::rlStressPoint: map = FContourTypeToResultIdxMap_StressPoints.get(); break;
      case TTessikResultLocation::rlMaterialPoint: map = FContourTypeToResultIdxMap_MaterialPoints.get(); break;
    }
    // Filing a remapped result at once would make the outcome depend on the kernel's order: an
    // effective stress listed before the total stress would take its key and make the later Add
    // fail.
    if (isRemapped) remapped.push_back({map, key(contourType, dataSize), static_cast<std::uintptr_t>(i)});
    else map->Add(key(contourType, dataSize), static_cast<std::uintptr_t>(i));
  }
  // A result of the type itself keeps its entry; two remapped results under
  // one key still clash.
  std::erase_if(remapped, [](const TRemapped& r) { return r.Map->ContainsKey(r.Key); });
  // The filter above ran over the whole list before the first Add. Checking inside this loop
  // instead would silently drop the second of two remapped results with the same key, where Add
  // now raises.
  for (const TRemapped& r : remapped) r.Map->Add(r.Key, r.Index);
}

TContourType TTessikResultTypeMapper::ContourTypeOfResultName(std::string_view AName) const {
  bool remapped = false;
  return contourTypeOfResultName(AName, remapped);
}

TContourType TTessikResultTypeMapper::contourTypeOfResultName(std::string_view AName, bool& ARemapped) const {
  ARemapped = false;
  for (const std::string_view prefix : trtm::ResultNamePrefixes) {
    if (!AName.starts_with(prefix)) continue;
    // The prefix is followed by one separator character, then the quantity.
    const std::string_view rest = AName.size() > prefix.size() ? AName.substr(prefix.size() + 1) : std::string_view();
    // For example "ResultTypes.Soil.SigxxE" leaves "SigxxE" and is looked up as "ctSigxxE"; in a
    // material-point project the table then turns it into ctSigxxT and ARemapped becomes true.
    TContourType contourType = ContourTypeFromIdentifier("ct" + std::string(rest));
    // A matching prefix with an unknown quantity does not end the search; the remaining prefixes
    // are still tried.
    if (contourType == TContourType::ctNone) continue;
    TContourType remapped;
    if (FRemappings->TryGetValue(contourType, remapped)) {
      contourType = remapped;
      ARemapped = true;
    }
    return contourType;
  }
  return TContourType::ctNone;
}

std::uint32_t TTessikResultTypeMapper::key(TContourType AContourType, TTessikResultDataSize ADataSize) {
  // The size takes the low 8 bits and the contour type the bits above: type 5 with size 9 gives 5
  // * 256 + 9 = 1289. Contour type values must therefore fit in 24 bits.
  return (static_cast<std::uint32_t>(AContourType) << 8) | (static_cast<std::uint32_t>(ADataSize) & 0xFFu);
}

bool TTessikResultTypeMapper::lookup(const TContourDimDictionary& ADictionary, TContourType AContourType,
                                     TTessikResultDataSize ADataSize, std::uintptr_t& AResultIdx) {
  // The key keeps only the low byte of the size, so without this check a request for size 265
  // would find the result of size 9.
  if (ADataSize < 0 || ADataSize > 0xFF) return false;
  return ADictionary.TryGetValue(key(AContourType, ADataSize), AResultIdx);
}

bool TTessikResultTypeMapper::GetTessikResultIdx_Node(TContourType AContourType, TTessikResultDataSize ADataSize,
                                                      TTessikNodalContinuity AContinuity,
                                                      std::uintptr_t& AResultIdx) const {
  const auto index = static_cast<std::size_t>(AContinuity);
  // Guards the array against a continuity value cast from outside the enumeration; AResultIdx is
  // then left untouched, so callers must test the return value first.
  if (index >= std::size(FContourTypeToResultIdxMaps_Nodes)) return false;
  return lookup(*FContourTypeToResultIdxMaps_Nodes[index], AContourType, ADataSize, AResultIdx);
}

bool TTessikResultTypeMapper::GetTessikResultIdx_StressPoint(TContourType AContourType, TTessikResultDataSize ADataSize,
                                                             std::uintptr_t& AResultIdx) const {
  return lookup(*FContourTypeToResultIdxMap_StressPoints, AContourType, ADataSize, AResultIdx);
}

bool TTessikResultTypeMapper::GetTessikResultIdx_MPMPoint(TContourType AContourType, TTessikResultDataSize ADataSize,
                                                          std::uintptr_t& AResultIdx) const {
  return lookup(*FContourTypeToResultIdxMap_MaterialPoints, AContourType, ADataSize, AResultIdx);
}

}  // namespace qvx
