// The identifier contour types (element, node, stress-point and cluster
// numbers, local numbers, material positions) at any location, answered from
// the data model itself, so that they exist wherever database results do. It
// counts as a database provider: while database results are switched off it
// answers nothing.
#pragma once

#include <functional>

#include "project/GlobalDataModelDefinitions.h"
#include "results/SQLiteDataProvider_Abstract.h"

namespace qvx {

// The structure types whose elements carry a material.
inline constexpr TStructureTypeSet StructureTypesWithMaterial{TStructureType::fsBeam,
                                                              TStructureType::fsPlate,
                                                              TStructureType::fsPlate2D,
                                                              TStructureType::fsInterface,
                                                              TStructureType::fsGeoGrid,
                                                              TStructureType::fsPointSupport,
                                                              TStructureType::fsEmbeddedPile,
                                                              TStructureType::fsFixedAnchor,
                                                              TStructureType::fsNodeToNodeAnchor,
                                                              TStructureType::fsGeoGrid2D,
                                                              TStructureType::fsEmbeddedPileRow,
                                                              TStructureType::fsDiscontinuity2D,
                                                              TStructureType::fsDiscontinuity3D,
                                                              TStructureType::fsCable2D,
                                                              TStructureType::fsCable3D};

class TSQLiteDataProvider_MeshRelatedIDs : public TSQLiteDataProvider_AbstractRoot {
public:
  using TContourTypeProc = std::function<void(TContourType)>;

  using TSQLiteDataProvider_AbstractRoot::TSQLiteDataProvider_AbstractRoot;
  std::string_view UnitName() const override { return "SQLiteDataProvider_MeshRelatedIDs"; }
  std::string_view ClassName() const override { return "TSQLiteDataProvider_MeshRelatedIDs"; }

  // The identifier contour types it answers for soil, and for a structure type.
  static void EnumerateSupportedSoilContourTypes(const TContourTypeProc& AContourTypeProc);
  static void EnumerateSupportedStructureContourTypes(TStructureType AStructureType,
                                                      const TContourTypeProc& AContourTypeProc);

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override;
  bool DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) override;
  bool DoGetStressTensorData(const TDataQueryContext& ADQC, TStressRec& AResult) override;
  bool DoGetStrainTensorData(const TDataQueryContext& ADQC, TStrainRec& AResult) override;
};

}  // namespace qvx
