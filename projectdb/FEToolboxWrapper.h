// The element-topology library (libquadrix.so in "tools/database" beside the
// executable): node counts, dimensions, local node and integration-point
// coordinates and shape-function interpolation of every mesh element type.
//
// The library, the name it is loaded by and its six entry points are state of
// the process: every wrapper works on the one loaded library. It is loaded on
// the first operation of any wrapper and stays loaded until
// UnloadFEToolboxLibrary (the end of the program).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Object.h"
#include "projectdb/FEToolboxTypes.h"
#include "projectdb/ProjectDBTypes.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EFEToolboxWrapper, Exception);

// The library's file name when a wrapper is given none.
inline constexpr const char* DefaultFEToolboxLibraryName = "libquadrix.so";

class TFEToolboxWrapper : public TObject {
public:
  // Makes ADLLName (DefaultFEToolboxLibraryName when empty) the name the
  // library is loaded by. A library already loaded from another path raises
  // Exception "DLL is already loaded from "%s"" with the name in use.
  explicit TFEToolboxWrapper(const std::string& ADLLName = "");
  std::string ClassName() const override { return "TFEToolboxWrapper"; }

  // Each operation first loads the library when it is not loaded: Exception
  // "Cannot load the library %s", or "Function "%s" was not found in the DLL
  // "%s"" for a missing entry point.
  std::int64_t GetNumberOfNodes(TProjectDB::TMeshElementType AMeshElementType) const;
  // −1 when the combination has no integration points.
  std::int64_t GetNumberOfIntegrationPoints(TProjectDB::TMeshElementType AMeshElementType,
                                            TProjectDB::TIntegrationMethodType AIntegrationMethodType) const;
  // Raises EFEToolboxWrapper "Unknown MeshElementType encountered: %d" for a
  // type the library does not know.
  int GetDimensionOfElementType(TProjectDB::TMeshElementType AMeshElementType) const;
  // Dimension × node count values, node after node; empty when the library has none.
  std::vector<double> GetLocalElementNodesCoordinates(TProjectDB::TMeshElementType AMeshElementType) const;
  // One record per integration point, coordinates beyond the dimension NaN;
  // empty when the library has none.
  std::vector<TFEToolbox::TCoord3D> GetLocalIntegrationPointsCoordinates(
      TProjectDB::TMeshElementType AMeshElementType, TProjectDB::TIntegrationMethodType AIntegrationMethodType) const;
  // The nodal values ANodes (ADimension values per node, node after node)
  // interpolated at ALocalCoordinate: X, then Y when ADimension ≥ 2 and Z when
  // ADimension ≥ 3, NaN otherwise. ERangeError when ADimension is below 1 or
  // ANodes holds fewer than node count × ADimension values.
  std::array<double, 3> TransformLocalToGlobal(TProjectDB::TMeshElementType AMeshElementType,
                                               std::span<const double> ANodes,
                                               const TFEToolbox::TCoord3D& ALocalCoordinate, int ADimension) const;
};

bool IsFEToolboxLibraryLoaded();
// The name the library is loaded by (empty before any wrapper and after unloading).
std::string FEToolboxLibraryName();
// Releases the library and forgets the name in use.
void UnloadFEToolboxLibrary() noexcept;

}  // namespace qvx
