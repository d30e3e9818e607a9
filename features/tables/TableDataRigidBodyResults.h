// "Rigid body results": one row per rigid body (however many structures it
// has), in tables of coordinates, deformations, dynamics (dynamic
// calculations only), forces and prescribed displacements. The rows name a
// body by its entity's description; the rigid-body configurations tree builds
// its rows with CreateRowDataList too.
//
//   auto data = TTabelDataModel::Create<TTableDataRigidBodyResults>(project);
//   data->TableManager(0)->Caption();   // "Coordinates"
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/QuantityTypeDataModel.h"
#include "features/tables/TabelDataModel.h"
#include "runtime/Enum.h"

namespace qvx {

class TEntityRegistry;
class TGenInfo;
class TRigidBodyConfiguration;
class TRigidBodyResult;
class TStructure;
class TStructureList;

// clang-format off
#define QVX_RIGID_BODY_RESULT_PROPERTY_INDEX(X)                                                \
  X(rbrpiName) X(rbrpiCoordinateX) X(rbrpiCoordinateY) X(rbrpiCoordinateZ)                     \
  X(rbrpiUpdatedCoordinateX) X(rbrpiUpdatedCoordinateY)                                        \
  X(                     \
      rbrpiUpdatedCoordinateZ) X(rbrpiTotalDisplacement)            \
  X(rbrpiTotalDisplacementX) X(rbrpiTotalDisplacementY) X(rbrpiTotalDisplacementZ)             \
  X(rbrpiPhaseDisplacement) X(rbrpiPhaseDisplacementX) X(rbrpiPhaseDisplacementY)              \
  X(    \
          rbrpiPhaseDisplacementZ) X(rbrpiIncrementalDisplacement)                   \
  X(rbrpiIncrementalDisplacementX) X(rbrpiIncrementalDisplacementY)                            \
  X(rbrpiIncrementalDisplacementZ) X(rbrpiTotalRotationX)                                      \
  X(                  \
              rbrpiTotalRotationY) X(rbrpiTotalRotationZ)              \
  X(rbrpiPhaseRotationX) X(rbrpiPhaseRotationY) X(rbrpiPhaseRotationZ)                         \
  X(rbrpiIncrementalRotationX) X(rbrpiIncrementalRotationY)                                    \
  X(                      \
                  rbrpiIncrementalRotationZ)                       \
  X(rbrpiVelocityDisplacement) X(rbrpiVelocityDisplacementX) X(rbrpiVelocityDisplacementY)     \
  X(rbrpiVelocityDisplacementZ) X(rbrpiVelocityRotationX)                                      \
  X(             \
                      rbrpiVelocityRotationY) X(rbrpiVelocityRotationZ)     \
  X(rbrpiAccelerationDisplacement) X(rbrpiAccelerationDisplacementX)                           \
  X(rbrpiAccelerationDisplacementY)                                                            \
  X(                           \
                          rbrpiAccelerationDisplacementZ)     \
  X(rbrpiAccelerationDisplacementG) X(rbrpiAccelerationDisplacementGX)                         \
  X(rbrpiAccelerationDisplacementGY)                                                           \
  X(                     \
                              rbrpiAccelerationDisplacementGZ)      \
  X(rbrpiAccelerationRotationX) X(rbrpiAccelerationRotationY) X(rbrpiAccelerationRotationZ)    \
  X(rbrpiReactionForce) X(     \
                                  rbrpiReactionForceX)        \
  X(rbrpiReactionForceY) X(rbrpiReactionForceZ) X(rbrpiReactionMoment) X(rbrpiReactionMomentX) \
  X(rbrpiReactionMomentY)                                                                      \
  X(            \
                                      rbrpiReactionMomentZ)                  \
  X(rbrpiInputForce) X(rbrpiInputForceX) X(rbrpiInputForceY) X(rbrpiInputForceZ)               \
  X(rbrpiInputMoment) X(rbrpiInputMomentX) X(rbrpiInputMomentY) X(rbrpiInputMomentZ)           \
  X(rbrpiActiveForce) X(rbrpiActiveForceX) X(rbrpiActiveForceY) X(rbrpiActiveForceZ)           \
  X(rbrpiPrevForce) X(rbrpiPrevForceX) X(rbrpiPrevForceY) X(rbrpiPrevForceZ)                   \
  X(rbrpiActiveMoment) X(rbrpiActiveMomentX)                                                   \
  X( \
                                                          rbrpiActiveMomentY)           \
  X(rbrpiActiveMomentZ) X(rbrpiPrevMoment) X(rbrpiPrevMomentX) X(rbrpiPrevMomentY)             \
  X(rbrpiPrevMomentZ) X(rbrpiPrescribedDisplacement) X(rbrpiPrescribedDisplacementX)           \
  X(rbrpiPrescribedDisplacementY) X(rbrpiPrescribedDisplacementZ) X(rbrpiPrescribedRotationX)  \
  X(rbrpiPrescribedRotationY) X(rbrpiPrescribedRotationZ)
// clang-format on
QVX_ENUM(TRigidBodyResultPropertyIndex, std::uint8_t, QVX_RIGID_BODY_RESULT_PROPERTY_INDEX)
#undef QVX_RIGID_BODY_RESULT_PROPERTY_INDEX

// One rigid body: its name, result and configuration (both the rigid-body structure's).
class TRigidBodyTableRowData : public TObject {
public:
  TRigidBodyTableRowData(std::string AName, const TRigidBodyResult* AResult,
                         const TRigidBodyConfiguration* AConfiguration)
      : FName(std::move(AName)), FRigidBodyResult(AResult), FRigidBodyConfiguration(AConfiguration) {}
  std::string ClassName() const override { return "TRigidBodyTableRowData"; }
  std::unique_ptr<TRigidBodyTableRowData> Clone() const {
    return std::make_unique<TRigidBodyTableRowData>(FName, FRigidBodyResult, FRigidBodyConfiguration);
  }
  const std::string& Name() const { return FName; }
  const TRigidBodyResult* RigidBodyResult() const { return FRigidBodyResult; }
  const TRigidBodyConfiguration* RigidBodyConfiguration() const { return FRigidBodyConfiguration; }

private:
  std::string FName;
  const TRigidBodyResult* FRigidBodyResult;
  const TRigidBodyConfiguration* FRigidBodyConfiguration;
};

class TColumnDataAdaptorRigidBodyResults : public TColumnDataAdaptorDouble {
public:
  using TColumnDataAdaptorDouble::TColumnDataAdaptorDouble;
  std::string ClassName() const override { return "TColumnDataAdaptorRigidBodyResults"; }
  // The column header of the property; Exception "Unknown property-index: %d" outside the enumeration.
  static std::string GetHeader(TRigidBodyResultPropertyIndex AIndex);
  // The quantity of the property's unit; the same exception outside the enumeration.
  static TQuantityType_DataModel QuantityTypeOf(TRigidBodyResultPropertyIndex AIndex);
  // The result's number for the name; the value in the presentation units otherwise.
  double AsDouble(const void* AItem) const override;
  std::int32_t AsInteger(const void* AItem) const override;
  // The name; "Free" for a prescribed value of 1e20 and above; the double's text otherwise.
  std::string AsString(const void* AItem) const override;
  // Values of 1e20 and above (free prescribed values) count for no statistics.
  bool IsValidDouble(double AValue) const override;
  std::string DataUnit(const TDataModel*) const override;
  TSortKeyKind SortKeyKind() const override;

  TRigidBodyResultPropertyIndex PropertyIndex() const { return FPropertyIndex; }
  void SetPropertyIndex(TRigidBodyResultPropertyIndex AValue) { FPropertyIndex = AValue; }
  void SetGenInfo(const TGenInfo* AValue) { FGenInfo = AValue; }

private:
  double StoredValue(const TRigidBodyResult& AResult) const;
  TRigidBodyResultPropertyIndex FPropertyIndex = TRigidBodyResultPropertyIndex::rbrpiName;
  const TGenInfo* FGenInfo = nullptr;  // not owned
};

using TRigidBodyRows = std::vector<std::unique_ptr<TRigidBodyTableRowData>>;
// The name of a rigid-body structure: its entity's parent's description.
using TRigidBodyNamer = std::function<std::string(const TStructure& AStructure)>;

// One row per rigid body of the structures (the first structure of a name
// counts), sorted by name without regard to ASCII case; "_" in a name is
// written "\_", a body without a name is named by its result's number.
// Structures that are no rigid bodies are left out.
TRigidBodyRows CreateRowDataList(const TStructureList& AList, const TRigidBodyNamer& ANamer);
TRigidBodyRows CreateRowDataList(const TStructureList& AList, const TEntityRegistry* AEntityRegistry);

class TTableDataRigidBodyResults : public TTabelDataModel {
public:
  std::string ClassName() const override { return "TTableDataRigidBodyResults"; }
  std::unique_ptr<TVisualizationDataBase> Clone() const override;

protected:
  friend class TTabelDataModel;
  explicit TTableDataRigidBodyResults(TVisualizationProject_Abstract* AProjectManager);
  // The caption "Rigid body results, <phase and step>"; the tables come with their columns.
  void CreateTables() override;
  // "Coordinates", "Deformations", "Dynamics" (dynamic calculations only), "Forces", "Prescribed displacements".
  void CreateColumns() override;
  // Every table gets a copy of every rigid body's row.
  void FillRows() override;

private:
  void AddRigidBodyTable(const char* ACaption, std::initializer_list<int> AProperties);
  const TEntityRegistry* FEntityRegistryRef = nullptr;  // not owned
};

}  // namespace qvx
