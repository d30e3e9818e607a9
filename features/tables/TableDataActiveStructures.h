// Model-information tables of structures and clusters: "Structures per phase"
// (per structure type a table of its structures, an "X" in every phase in
// which a structure is active), "Applied volume strain" (initial volume and
// volume changes of every soil cluster) and "Deconfinement factors" (the
// factor of every inactive cluster).
//
//   RegisterClusterColumnNames();
//   auto active = TTabelDataModel::Create<TTableDataActiveStructures>(project);
//   active->NrTabels();   // 17, whether or not the model has such structures
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/QvxIntegerList.h"
#include "features/tables/TabelDataModel.h"
#include "runtime/Enum.h"

namespace qvx {

class TCluster;
class TGenInfo;
class TModel;
class TStructure;

// --- structures per phase ------------------------------------------------------------------------

// A structure and whether it is active in each phase of the phase results, in their order.
class TActiveStructuresData : public TObject {
public:
  TActiveStructuresData(const TStructure* AStructure, std::vector<bool> AActivePhase)
      : Structure(AStructure), ActivePhase(std::move(AActivePhase)) {}
  std::string ClassName() const override { return "TActiveStructuresData"; }
  const TStructure* Structure;  // not owned
  std::vector<bool> ActivePhase;
};

class TColumnDataAdaptorActiveStructures : public TColumnDataAdaptorDouble {
public:
  using TColumnDataAdaptorDouble::TColumnDataAdaptorDouble;
  std::string ClassName() const override { return "TColumnDataAdaptorActiveStructures"; }
  // The structure's number in the ID column, else 0.
  std::int32_t AsInteger(const void* AItem) const override;
  double AsDouble(const void* AItem) const override { return AsInteger(AItem); }
  // The number in the ID column; "X" in a phase in which the structure is active
  // (ERangeError for a phase beyond the row's).
  std::string AsString(const void* AItem) const override;
  std::string DataUnit(const TDataModel*) const override { return {}; }
  TSortKeyKind SortKeyKind() const override;

  // -1: the ID column; k >= 0: the column of phase k.
  std::int32_t ColVal() const { return FColVal; }
  void SetColVal(std::int32_t AValue) { FColVal = AValue; }

private:
  std::int32_t FColVal = -1;
};

class TTableDataActiveStructures : public TTabelDataModel {
public:
  std::string ClassName() const override { return "TTableDataActiveStructures"; }
  // The structure type of each table, in table order.
  const TQvxIntegerList& TableTypes() const { return FTableTypes; }

protected:
  friend class TTabelDataModel;
  explicit TTableDataActiveStructures(TVisualizationProject_Abstract* AProjectManager);
  // Seventeen tables, one per structure type, captioned with the type's name.
  void CreateTables() override;
  // "Id", then one column per phase of the phase results headed by its description.
  void CreateColumns() override;
  void FillRows() override;

private:
  TQvxIntegerList FTableTypes;
};

// --- clusters ------------------------------------------------------------------------------------

// clang-format off
#define QVX_CLUSTER_PROP_INDEX(X)                                                 \
  X(cpiNone) X(cpiID) X(cpiClusterName) X(cpiVolume) X(cpiVolumeD) X(cpiVolumeDD) \
  X(cpiVolumeDPercent) X(cpiVolumeDDPercent) X(cpiDeconfinement)
// clang-format on
QVX_ENUM(TClusterPropIndex, std::uint8_t, QVX_CLUSTER_PROP_INDEX)
#undef QVX_CLUSTER_PROP_INDEX

// The translated column names, by property (empty before registration); the
// deconfinement column takes the header of its contour type.
const std::string& ClusterColumnName(TClusterPropIndex AIndex);
void RegisterClusterColumnNames();
void UnregisterClusterColumnNames();

// A cluster of the data model (not owned) as a table row.
class TClusterRow : public TObject {
public:
  explicit TClusterRow(const TCluster* ACluster) : FCluster(ACluster) {}
  std::string ClassName() const override { return "TClusterRow"; }
  const TCluster& Cluster() const { return *FCluster; }

private:
  const TCluster* FCluster;
};

class TColumnDataAdaptorCluster : public TColumnDataAdaptorDouble {
public:
  using TColumnDataAdaptorDouble::TColumnDataAdaptorDouble;
  std::string ClassName() const override { return "TColumnDataAdaptorCluster"; }
  // Volumes (area in 2D) in the presentation units, changes in percent, the deconfinement factor.
  double AsDouble(const void* AItem) const override;
  std::int32_t AsInteger(const void* AItem) const override;
  std::string AsString(const void* AItem) const override;
  // "<distance unit>^2#" for the volumes, "%" for the changes and the factor.
  std::string DataUnit(const TDataModel*) const override;
  TSortKeyKind SortKeyKind() const override;
  // The name of the cluster's soil cluster entity, escaped; a cluster without
  // elements or entity is named by its number.
  std::string GetClusterName(const TCluster& ACluster) const;

  TClusterPropIndex ClusterPropIndex() const { return FClusterPropIndex; }
  void SetClusterPropIndex(TClusterPropIndex AValue) { FClusterPropIndex = AValue; }
  void SetEntityRegistry(TModel* AModel) { FModel = AModel; }
  void SetGenInfo(const TGenInfo* AValue) { FGenInfo = AValue; }

private:
  TClusterPropIndex FClusterPropIndex = TClusterPropIndex::cpiNone;
  TModel* FModel = nullptr;            // not owned; its entity registry names clusters
  const TGenInfo* FGenInfo = nullptr;  // not owned
};

class TTableDataClusterVolumes : public TTabelDataModel {
public:
  std::string ClassName() const override { return "TTableDataClusterVolumes"; }

protected:
  friend class TTabelDataModel;
  using TTabelDataModel::TTabelDataModel;
  void CreateTables() override;
  void CreateColumns() override;
  // Every cluster of the data model.
  void FillRows() override;
};

class TTableDataDeconfinement : public TTabelDataModel {
public:
  std::string ClassName() const override { return "TTableDataDeconfinement"; }

protected:
  friend class TTabelDataModel;
  using TTabelDataModel::TTabelDataModel;
  void CreateTables() override;
  void CreateColumns() override;
  // The clusters that are not active.
  void FillRows() override;
};

}  // namespace qvx
