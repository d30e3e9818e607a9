// Which contour types a loaded project can show for each kind of model element
// (soil, or a structure type): the answer the menus and pickers of result
// quantities ask for. Built once per project load, in one of three ways:
// - results of the new calculation kernel: a fixed list of soil quantities;
// - with database results (ENABLE_NDM, read when the mapper is made): the
//   mapping table's keys of the project's dimension (their load aliases turned
//   into the master quantity) and the identifier quantities of each location;
// - otherwise by asking the provider chains for every contour type on a stub
//   model with zero results (TStubResultData): a contour type counts where the
//   chain delivers a number for it. The probes ask with ermSetErrorStatus, so a
//   failed walk raises nothing; a data-provider exception leaves that contour
//   type out and any other exception ends the construction.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TResultData;
class TRootDataProvider;
class TStubResultData;
struct TDataQueryContext;

// One registered pair, packed into four bytes (the padding always 0, so that
// the record compares and hashes as its bytes).
struct TContourOfStructure {
  TContourType ContourType = TContourType::ctUndefined;
  TStructureType StructureType = TStructureType::fsNone;
  std::uint8_t _PADDING = 0;

  static TContourOfStructure Create(TStructureType AStructureType, TContourType AContourType) {
    return {AContourType, AStructureType, 0};
  }
  friend bool operator==(const TContourOfStructure&, const TContourOfStructure&) = default;
};
static_assert(sizeof(TContourOfStructure) == 4);

class TResultTypeMapper {
public:
  // AResultData is the project's result data: kernel results attached to it
  // choose the fixed list (null: none). The probes use a stub of their own.
  // Raises Exception "Unimplemented stub structure %s" for a probed structure
  // type the stub cannot make.
  TResultTypeMapper(bool AIs3D, TCallType ACallType, bool AIsMPM, const TResultData* AResultData);
  TResultTypeMapper(const TResultTypeMapper&) = delete;
  TResultTypeMapper& operator=(const TResultTypeMapper&) = delete;

  // Soil quantities are asked with fsSoil. False for values beyond either enumeration.
  bool IsContourOfStructure(TContourType AContourType, TStructureType AStructureType) const;
  // The number of registered pairs.
  std::size_t Count() const { return FCount; }

  // The probe rule: contour types never asked of a kind of element.
  static bool IsExcludedFromProbing(TContourType AContourType, TStructureType AStructureType);

private:
  static constexpr std::size_t StructureTypeCount = EnumCount<TStructureType>();

  // The pair's bit in the set; none for values beyond either enumeration.
  static std::optional<std::size_t> bitOf(const TContourOfStructure& APair);
  void add(TStructureType AStructureType, TContourType AContourType);
  void initializeTessikContours();
  void initializeStructureContoursNDM(bool AIs3D);
  void initializeStructureContours(bool AIs3D, TCallType ACallType, bool AIsMPM);
  void probeStructure(const TStubResultData& AStub, TStructureType AStructureType);
  void probe(TRootDataProvider& ARoot, const TDataQueryContext& ALocation, TStructureType AStructureType);

  // The set, one bit per pair (structure type major).
  std::bitset<ContourTypeCount * StructureTypeCount> FStructureContourTypes;
  std::size_t FCount = 0;
};

}  // namespace qvx
