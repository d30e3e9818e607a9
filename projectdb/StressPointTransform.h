// Global coordinates of the stress points of element components, from the
// node coordinates of their mesh: each stress point is the weighted sum of its
// element's nodes, with the weights of TInterpolationFactors. The tables come
// from a process-wide cache keyed by element type and integration method, so
// each is asked of the element-topology library once per run, whatever the mesh
// dimension.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/Object.h"
#include "projectdb/InterpolationFactors.h"
#include "projectdb/ProjectDBTypes.h"

namespace qvx {

class TFMOMeshComponentType;

class TStressPointTransform : public TObject {
public:
  // The cache key.
  struct TMeshComponentTypeRec {
    TProjectDB::TMeshElementType MeshElementType{};
    TProjectDB::TIntegrationMethodType IntegrationMethodType{};

    static TMeshComponentTypeRec Create(TProjectDB::TMeshElementType AMeshElementType,
                                        TProjectDB::TIntegrationMethodType AIntegrationMethodType) {
      return {AMeshElementType, AIntegrationMethodType};
    }
    bool operator==(const TMeshComponentTypeRec&) const = default;
  };

  // AMeshDimension (1 to 3, else ERangeError): coordinates per node in the
  // node-coordinate arrays that Convert reads. The table of the component
  // type's element type and integration method is taken from the cache, or made
  // and cached (EInterpolationFactors from a library whose weights are unfit;
  // the table is then not cached).
  TStressPointTransform(std::int32_t AMeshDimension, const TFMOMeshComponentType& AMeshComponentType);
  std::string ClassName() const override { return "TStressPointTransform"; }

  // Writes the coordinates of the StressPointCount stress points of one element
  // component: ANodalCoordinates holds the mesh's nodes, MeshDimension values
  // each, node number k (from 1) at (k − 1) × MeshDimension; ANodalIndices the
  // NodeCount node numbers of the component in the element's node order;
  // AStressPointCoordinates receives AResultingDimension (1 to 3) values per
  // stress point, coordinates beyond the mesh dimension 0. Allocates nothing.
  // ERangeError for a node number 0 or a resulting dimension outside 1 to 3.
  void Convert(const double* ANodalCoordinates, const std::uint64_t* ANodalIndices, std::int32_t AResultingDimension,
               double* AStressPointCoordinates) const;

  std::int32_t MeshDimension() const { return FMeshDimension; }
  std::int32_t NodeCount() const;
  std::int32_t StressPointCount() const;
  // The shared table (owned by the cache).
  const TInterpolationFactors& InterpolationFactors() const { return *FInterpolationFactors; }

private:
  using TConvertFunction = void (*)(const TInterpolationFactors&, std::size_t, const double*, const std::uint64_t*,
                                    std::size_t, double*);

  std::int32_t FMeshDimension = 0;
  const TInterpolationFactors* FInterpolationFactors = nullptr;
  // The loop for this table's sizes and the mesh dimension.
  TConvertFunction FConvert = nullptr;
};

// Frees the cached tables: the end of the program (and tests that change the
// element-topology library). Transforms made before must not be used afterwards.
void ClearInterpolationFactorsCache();

}  // namespace qvx
