// Model-information tables of what acts on the nodes of load-like structures,
// one row per structure node: the loads of the current step ("Load
// information": point, line and surface loads), the prescribed displacements,
// the moving loads (one row per moving point load and per moving line load)
// and the water loads on structures. They share one adaptor of 84 properties,
// one row class (a structure, its forces at one node, that node's coordinates,
// and the far end of the structure's chain) and one table of column names that
// RegisterLoadInfoColumnNames fills at start-up.
//
//   RegisterLoadInfoColumnNames();
//   auto loads = TTabelDataModel::Create<TTableDataLoads>(project);
//   loads->HasData();                        // some point, line or surface load
//   loads->TableManager(0)->Caption();       // "Point load"
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/QuantityTypeDataModel.h"
#include "features/tables/TabelDataModel.h"
#include "features/tables/base/ElementColumnData.h"
#include "model/Nodes.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Enum.h"

namespace qvx {

class TGenInfo;
class TStructure;
class TStructureForces;

// clang-format off
#define QVX_LOAD_INFO_PROP_INDEX(X)                                                                        \
  X(lipiNone) X(lipiID) X(lipiLocalNumber) X(lipiNodeNumber) X(lipiColor)                                  \
  X(lipiCoordX) X(lipiCoordY) X(lipiCoordZ)                                                                \
  X(lipiPointLoadX) X(lipiPointLoadY) X(lipiPointLoadZ)                                                    \
  X(lipiLineLoadX) X(lipiLineLoadY) X(lipiLineLoadZ)                                                       \
  X(lipiDistributedLoadX) X(lipiDistributedLoadY) X(lipiDistributedLoadZ)                                  \
  X(lipiAppliedPointLoadX) X(lipiAppliedPointLoadY) X(lipiAppliedPointLoadZ)                               \
  X(lipiAppliedLineLoadX) X(lipiAppliedLineLoadY) X(lipiAppliedLineLoadZ)                                  \
  X(lipiAppliedDistributedLoadX) X(lipiAppliedDistributedLoadY) X(lipiAppliedDistributedLoadZ)             \
  X(lipiDynamicPointLoadX) X(lipiDynamicPointLoadY) X(lipiDynamicPointLoadZ)                               \
  X(lipiDynamicLineLoadX) X(lipiDynamicLineLoadY) X(lipiDynamicLineLoadZ)                                  \
  X(lipiDynamicDistributedLoadX) X(lipiDynamicDistributedLoadY) X(lipiDynamicDistributedLoadZ)             \
  X(lipiPrescrDispLoadX) X(lipiPrescrDispLoadY) X(lipiPrescrDispLoadZ)                                     \
  X(lipiReactionForceX) X(lipiReactionForceY) X(lipiReactionForceZ)                                        \
  X(lipiWaterLoadX) X(lipiWaterLoadY) X(lipiWaterLoadZ)                                                    \
  X(lipiLoadOriginalX) X(lipiLoadOriginalY) X(lipiLoadOriginalZ)                                           \
  X(lipiMovedLoadX) X(lipiMovedLoadY) X(lipiMovedLoadZ)                                                    \
  X(lipiLineLoadOriginalStartX) X(lipiLineLoadOriginalStartY) X(lipiLineLoadOriginalStartZ)                \
  X(lipiLineLoadOriginalEndX) X(lipiLineLoadOriginalEndY) X(lipiLineLoadOriginalEndZ)                      \
  X(lipiMovedLineLoadStartX) X(lipiMovedLineLoadStartY) X(lipiMovedLineLoadStartZ)                         \
  X(lipiMovedLineLoadEndX) X(lipiMovedLineLoadEndY) X(lipiMovedLineLoadEndZ)                               \
  X(lipiLineLoadStartX) X(lipiLineLoadStartY) X(lipiLineLoadStartZ)                                        \
  X(lipiLineLoadEndX) X(lipiLineLoadEndY) X(lipiLineLoadEndZ)                                              \
  X(lipiAppliedLineLoadStartX) X(lipiAppliedLineLoadStartY) X(lipiAppliedLineLoadStartZ)                   \
  X(lipiAppliedLineLoadEndX) X(lipiAppliedLineLoadEndY) X(lipiAppliedLineLoadEndZ)                         \
  X(lipiBendingMoment) X(lipiMomentX) X(lipiMomentY) X(lipiMomentZ)                                        \
  X(lipiAppliedMomentX) X(lipiAppliedMomentY) X(lipiAppliedMomentZ)                                        \
  X(lipiDynamicMomentX) X(lipiDynamicMomentY) X(lipiDynamicMomentZ)
// clang-format on
QVX_ENUM(TLoadInfoPropIndex, std::uint8_t, QVX_LOAD_INFO_PROP_INDEX)
#undef QVX_LOAD_INFO_PROP_INDEX

// The translated column name of a property (empty before registration).
const std::string& LoadInfoColumnName(TLoadInfoPropIndex AIndex);
void RegisterLoadInfoColumnNames();
void UnregisterLoadInfoColumnNames();

// --- rows ------------------------------------------------------------------------------------

// One node of a load-like structure. The far end is the last node of the last
// structure of this structure's chain (null when that structure has no nodes),
// with that structure's last forces entry.
class TElementColumnDataLoadInfo : public TObject, public TElementColumnData {
public:
  TElementColumnDataLoadInfo(const TElementColumnDataContext* AContext, TStructure* AStructure,
                             TStructureForces* AStructureForces, const TNode& AOppositeNode,
                             TStructureForces* AOppositeStructureForces);
  std::string ClassName() const override { return "TElementColumnDataLoadInfo"; }

  TStructure* Structure() const { return FStructure; }
  // Null when the structure has no entry for the node.
  TStructureForces* StructureForces() const { return FStructureForces; }
  std::int32_t ID() const { return FID; }
  void SetID(std::int32_t AValue) { FID = AValue; }
  std::int32_t NodeNumber() const { return FNodeNumber; }
  void SetNodeNumber(std::int32_t AValue) { FNodeNumber = AValue; }
  // NaN components when the node is not in the data model.
  const TQvxPointRec& NodeCoordinates() const { return FNodeCoordinates; }
  void SetNodeCoordinates(const TQvxPointRec& AValue) { FNodeCoordinates = AValue; }
  const TNode& OppositeNode() const { return FOppositeNode; }
  TStructureForces* OppositeStructureForces() const { return FOppositeStructureForces; }
  // The factor of the water-load components; 1 for other rows.
  virtual double StartValue() const { return 1.0; }

  // The ID on a group's first row, empty on the others.
  std::string GetAsWideString() const override;
  TColor GetColor() const override;
  std::int32_t GetNumber() const override { return FNodeNumber; }
  std::int32_t GetClusterNumber() const override { return 0; }
  std::int32_t GetElementID() const override { return FID; }
  std::int32_t GetMatNumber() const override { return 0; }
  int CompareTo(const TElementColumnData& AOther) const override;

private:
  TStructure* FStructure = nullptr;              // not owned
  TStructureForces* FStructureForces = nullptr;  // not owned
  std::int32_t FID = 0;
  std::int32_t FNodeNumber = 0;
  TQvxPointRec FNodeCoordinates;
  TNode FOppositeNode;
  TStructureForces* FOppositeStructureForces = nullptr;  // not owned
};

class TElementColumnDataWaterLoadInfo : public TElementColumnDataLoadInfo {
public:
  TElementColumnDataWaterLoadInfo(const TElementColumnDataContext* AContext, TStructure* AStructure,
                                  TStructureForces* AStructureForces, const TNode& AOppositeNode,
                                  TStructureForces* AOppositeStructureForces, double AWeightFactor)
      : TElementColumnDataLoadInfo(AContext, AStructure, AStructureForces, AOppositeNode, AOppositeStructureForces),
        FWeightFactor(AWeightFactor) {}
  std::string ClassName() const override { return "TElementColumnDataWaterLoadInfo"; }
  double WeightFactor() const { return FWeightFactor; }
  double StartValue() const override { return FWeightFactor; }

private:
  double FWeightFactor = 1.0;
};

// --- columns ---------------------------------------------------------------------------------

class TColumnDataAdaptorLoadInfo : public TColumnDataAdaptorDouble {
public:
  using TColumnDataAdaptorDouble::TColumnDataAdaptorDouble;
  std::string ClassName() const override { return "TColumnDataAdaptorLoadInfo"; }

  // The value in the presentation units (the integer properties unconverted);
  // Exception "Undefined property index" for lipiNone.
  double AsDouble(const void* AItem) const override;
  // ID, local node, node and colour; 0 for the others.
  std::int32_t AsInteger(const void* AItem) const override;
  // Whole numbers for the integer properties; "Free" for a free direction of a
  // prescribed displacement; the formatted value otherwise.
  std::string AsString(const void* AItem) const override;
  // The presentation unit of the property's quantity; empty for the integer properties.
  std::string DataUnit(const TDataModel* ADataModel) const override;
  // Rows of one load.
  bool SameGroup(const void* AItem1, const void* AItem2) const override;

  // Exception "Unexpected property-index: %d" (with this adaptor's property) for
  // lipiNone and values beyond the table.
  TQuantityType_DataModel QuantityTypeOf(TLoadInfoPropIndex AIndex) const;
  // Z components and the moments of 3D models.
  static bool IsThreeDOnlyProperty(TLoadInfoPropIndex AIndex);

  TLoadInfoPropIndex LoadInfoPropIndex() const { return FLoadInfoPropIndex; }
  void SetLoadInfoPropIndex(TLoadInfoPropIndex AValue) { FLoadInfoPropIndex = AValue; }
  std::int32_t UserDefinedProLayerIndex() const { return FUserDefinedProLayerIndex; }
  void SetUserDefinedProLayerIndex(std::int32_t AValue) { FUserDefinedProLayerIndex = AValue; }
  TGenInfo* GenInfo() const { return FGenInfo; }
  void SetGenInfo(TGenInfo* AValue) { FGenInfo = AValue; }

private:
  double StoredValue(const TElementColumnDataLoadInfo& ARow) const;
  TLoadInfoPropIndex FLoadInfoPropIndex = TLoadInfoPropIndex::lipiNone;
  std::int32_t FUserDefinedProLayerIndex = 0;
  TGenInfo* FGenInfo = nullptr;  // not owned
};

// The ID column: a box around each load's rows, in the row's colour.
class TLoadInfoColumnFormatter : public TFixedColumnFormatter {
public:
  explicit TLoadInfoColumnFormatter(TObject* AOwner);
  ~TLoadInfoColumnFormatter() override;
  std::string ClassName() const override { return "TLoadInfoColumnFormatter"; }
  TCellBorders GetCellBorders() const override;
  TColor GetColor() const override;
  void SetGenInfo(TGenInfo* AValue);

private:
  std::unique_ptr<TColumnDataAdaptorLoadInfo> FDataAdaptor;
};

// --- tables ----------------------------------------------------------------------------------

#define QVX_LOAD_TABLE_TYPE(X) X(ttPointLoad) X(ttLineLoad) X(ttDistributedLoad)
QVX_ENUM(TTableType, std::uint8_t, QVX_LOAD_TABLE_TYPE)
#undef QVX_LOAD_TABLE_TYPE

class TBaseLoadTable : public TTabelDataModel {
public:
  std::string ClassName() const override { return "TBaseLoadTable"; }
  // 1 for an empty list, else the last row's ID plus 1.
  static std::int32_t NextLoadID(const TObjectRowList& ARows);

protected:
  explicit TBaseLoadTable(TVisualizationProject_Abstract* AProjectManager);
  // A row per node of the structure, each with an ID of its own.
  virtual void AddStructureRows(TObjectRowList& ARows, TStructure& AStructure);
  // Formatter and user interface by property (ID, node numbers, values).
  void AddColumn(int ATable, TLoadInfoPropIndex AIndex);
  // ID, node, the local node (AWithLocalNode), X, Y and Z in 3D.
  void AddCommonColumns(int ATable, bool AWithLocalNode);
  // The row of node ALocalIndex (from 0) of the structure: the node by its
  // connectivity number, the structure's forces at that node, the chain's far
  // end. A number the model has no node of gives NaN coordinates.
  std::unique_ptr<TElementColumnDataLoadInfo> CreateLoadRow(TStructure& AStructure, std::int32_t ALocalIndex,
                                                            std::int32_t AID, double AWeightFactor = 0.0,
                                                            bool AWaterLoad = false);
  const TElementColumnDataContext& RowContext() const { return FRowContext; }

private:
  // The last structure of the chain of each structure type, built when first asked.
  const std::map<std::int32_t, std::vector<TStructure*>>& ChainsOf(TStructureType AType);
  TElementColumnDataContext FRowContext;
  std::map<TStructureType, std::map<std::int32_t, std::vector<TStructure*>>> FChains;
};

// "Load information": tables "Point load", "Line load" and "Surface load".
class TTableDataLoads : public TBaseLoadTable {
public:
  std::string ClassName() const override { return "TTableDataLoads"; }

protected:
  friend class TTabelDataModel;
  explicit TTableDataLoads(TVisualizationProject_Abstract* AProjectManager);
  void CreateTables() override;
  void CreateColumns() override;
  // Every enabled load that is no moving load, by its type.
  void FillRows() override;
};

// "Prescribed displacement information": table "Prescribed displacements";
// the reaction forces with the toggle VISTAR_REACTION_FORCES.
class TTableDataDisplacements : public TBaseLoadTable {
public:
  std::string ClassName() const override { return "TTableDataDisplacements"; }

protected:
  friend class TTabelDataModel;
  explicit TTableDataDisplacements(TVisualizationProject_Abstract* AProjectManager);
  void CreateTables() override;
  void CreateColumns() override;
  void FillRows() override;
};

// "Moving load information": one row per moving point load and per moving line
// load (its chain's first structure; the far end its chain's last node).
class TMovingLoadsTable : public TBaseLoadTable {
public:
  std::string ClassName() const override { return "TMovingLoadsTable"; }

protected:
  friend class TTabelDataModel;
  explicit TMovingLoadsTable(TVisualizationProject_Abstract* AProjectManager);
  // One row: the structure's first node.
  void AddStructureRows(TObjectRowList& ARows, TStructure& AStructure) override;
  void CreateTables() override;
  // No ID or node columns; no Z components or moments in 2D.
  void CreateColumns() override;
  void FillRows() override;
};

// "Water load information": table "Water loads"; all rows of a structure share
// one ID, and structures whose water loads are all below 1e-10 are left out.
class TTableDataWaterLoads : public TBaseLoadTable {
public:
  std::string ClassName() const override { return "TTableDataWaterLoads"; }
  // The rows anew (the columns stay).
  void ReInitialize() override;

protected:
  friend class TTabelDataModel;
  explicit TTableDataWaterLoads(TVisualizationProject_Abstract* AProjectManager);
  void CreateTables() override;
  void CreateColumns() override;
  void FillRows() override;

private:
  void AddWaterLoadRows(TStructure& AStructure, double AWeightFactor);
};

}  // namespace qvx
