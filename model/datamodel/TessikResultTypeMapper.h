// The index of the new calculation kernel's result that holds a contour type.
//
// Projects calculated by the new kernel keep their results in the kernel's own
// store, read through IResults. Each kernel result has a name, a number of
// components, a place (node, stress point or material point) and, at nodes, a
// nodal continuity. The mapper reads them all once and files every result whose
// name names a contour type under (contour type, data size), in one dictionary
// per place and, for nodes, one per continuity; the lookups then answer the
// index of the kernel result.
//
// Kernel result names are "ResultTypes.Soil.<X>" and "Point.Coordinates.<X>",
// where ct<X> is the identifier of a contour type (compared without regard to
// case). Other names are not results the viewer shows and are skipped.
//
// In material-point projects the kernel's effective stresses are shown as total
// stresses: they are filed under the total-stress contour types instead, where
// the kernel has no total stress of the same place and data size (a total
// stress the kernel holds keeps its entry).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "runtime/Dictionary.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class IResults;

// The number of components of a kernel result as the mapper files it: 1, 2, 3,
// 4 or 9 (results of 6 and of 9 components are both filed under 9).
using TTessikResultDataSize = std::int32_t;

// Where the kernel keeps a result, by the kernel's texts "Node", "StressPoint"
// and "MaterialPoint".
enum class TTessikResultLocation : std::uint8_t { rlNode, rlStressPoint, rlMaterialPoint };

// How a node result is continuous over elements, by the kernel's texts
// "FullyContinuous", "PartiallyContinuous" and "Discontinuous".
enum class TTessikNodalContinuity : std::uint8_t { ncFullyContinuous, ncPartiallyContinuous, ncDiscontinuous };

class TTessikResultTypeMapper {
public:
  // Builds the whole mapping from the kernel's results. Raises Exception
  // "Unsupported result location: <text>", "Unexpected tessik result data size
  // <n>." or "Unsupported nodal result continuity: <text>" for a kernel result
  // the mapper cannot file, EListError "Duplicates not allowed" when two kernel
  // results are filed under the same key of one dictionary, and
  // ESafecallException when the kernel reports a failure.
  TTessikResultTypeMapper(std::shared_ptr<IResults> ATessikResults, bool AIsMPM);
  TTessikResultTypeMapper(const TTessikResultTypeMapper&) = delete;
  TTessikResultTypeMapper& operator=(const TTessikResultTypeMapper&) = delete;
  ~TTessikResultTypeMapper();

  // The index of the kernel result of that key; false when there is none.
  bool GetTessikResultIdx_Node(TContourType AContourType, TTessikResultDataSize ADataSize,
                               TTessikNodalContinuity AContinuity, std::uintptr_t& AResultIdx) const;
  bool GetTessikResultIdx_StressPoint(TContourType AContourType, TTessikResultDataSize ADataSize,
                                      std::uintptr_t& AResultIdx) const;
  bool GetTessikResultIdx_MPMPoint(TContourType AContourType, TTessikResultDataSize ADataSize,
                                   std::uintptr_t& AResultIdx) const;

  // The contour type a kernel result of that name is filed under (remapped in
  // material-point projects); ctNone for a name the viewer does not show.
  TContourType ContourTypeOfResultName(std::string_view AName) const;

  const std::shared_ptr<IResults>& TessikResults() const { return FTessikResultsRef; }
  bool IsMPM() const { return FIsMPM; }

private:
  // (contour type, data size) packed into one key.
  using TContourDimDictionary = TDictionary<std::uint32_t, std::uintptr_t>;

  static std::uint32_t key(TContourType AContourType, TTessikResultDataSize ADataSize);
  static bool lookup(const TContourDimDictionary& ADictionary, TContourType AContourType,
                     TTessikResultDataSize ADataSize, std::uintptr_t& AResultIdx);
  // ContourTypeOfResultName; ARemapped tells whether the type was remapped.
  TContourType contourTypeOfResultName(std::string_view AName, bool& ARemapped) const;
  void fillRemappings();
  void buildMaps();

  std::shared_ptr<IResults> FTessikResultsRef;
  std::unique_ptr<TContourDimDictionary> FContourTypeToResultIdxMap_MaterialPoints;
  std::unique_ptr<TContourDimDictionary> FContourTypeToResultIdxMap_StressPoints;
  std::unique_ptr<TContourDimDictionary> FContourTypeToResultIdxMaps_Nodes[3];
  std::unique_ptr<TDictionary<TContourType, TContourType>> FRemappings;
  bool FIsMPM = false;
};

}  // namespace qvx
