/*
 * Builds tables of structures against phases, of cluster volume changes and of deconfinement
 * factors. The rows wrap pointers into the data model that they do not own, and a column adaptor
 * set to one phase or one property turns a row into a cell text, a number or a sort key.
 * FTableTypes ties each structure table's index to its type, so CreateTables has to run before
 * FillRows. The cluster headings sit in one shared array, which must be registered before the
 * cluster columns are made. Without phase results the structure tables keep just their Id column;
 * without a data model no rows are added.
 */
#include "features/tables/TableDataActiveStructures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/Translate.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "model/GenInfo.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/Entity.h"
#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/SoilElements.h"
#include "runtime/Exceptions.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/CheckedMath.h"
#include "runtime/Format.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace table_data_active_structures {

using TClusterNames = std::array<std::string, EnumCount<TClusterPropIndex>()>;

// Built on first use and shared by the register, unregister and lookup functions; until
// registration it holds empty strings.
TClusterNames& ClusterNames() {
  static TClusterNames names;
  return names;
}

// The pointer must carry a TObject address, hence the step through TObject. The cast down is
// unchecked, so just rows made by the matching FillRows may arrive here, and the callers test for
// null first.
const TActiveStructuresData& ActiveRow(const void* AItem) {
  return *static_cast<const TActiveStructuresData*>(static_cast<const TObject*>(AItem));
}

const TCluster& ClusterOf(const void* AItem) {
  return static_cast<const TClusterRow*>(static_cast<const TObject*>(AItem))->Cluster();
}

// A column formatter takes precedence and gets the value as it is, even when it is not finite.
// Without one, infinities as well as NaN become "N/A".
std::string ClusterTableDoubleText(const TColumnDataAdaptor& AAdaptor, double AValue) {
  const TColumnFormatter* formatter = AAdaptor.ColumnFormatter();
  if (formatter) return formatter->DoubleAsString(AValue);
  // No value reads as the formatter says it, never as "NAN".
  return std::isfinite(AValue) ? FloatToStr(AValue) : "N/A";
}

// The structure types with a table, in type order.
TStructureTypeSet TableStructureTypes() {
  using S = TStructureType;
  TStructureTypeSet types{
      S::fsBeam,         S::fsPlate,           S::fsPlate2D,     S::fsInterface,        S::fsGeoGrid,
      S::fsEmbeddedPile, S::fsVolumePile,      S::fsFixedAnchor, S::fsNodeToNodeAnchor, S::fsAnchorGroutBody,
      S::fsGeoGrid2D,    S::fsEmbeddedPileRow, S::fsAddedMass,   S::fsDiscontinuity2D,  S::fsDiscontinuity3D,
      S::fsCable2D,      S::fsCable3D};
  // Adds a type missing from the list above and takes one of its entries out again: 17 + 1 - 1
  // leaves 17 tables. Types outside the set get no table in CreateTables.
  types.Include(S::fsPointSupport);
  types.Exclude(S::fsAnchorGroutBody);
  return types;
}

}  // namespace table_data_active_structures

using namespace table_data_active_structures;

// --- structures per phase ------------------------------------------------------------------------

std::int32_t TColumnDataAdaptorActiveStructures::AsInteger(const void* AItem) const {
  // Phase columns have no number and give 0, as does a row without a structure. AsDouble passes on
  // the same result.
  if (!AItem || FColVal != -1) return 0;
  const TStructure* structure = ActiveRow(AItem).Structure;
  return structure ? structure->ID() : 0;
}

std::string TColumnDataAdaptorActiveStructures::AsString(const void* AItem) const {
  if (!AItem) return {};
  if (FColVal == -1) return Format("%d", {AsInteger(AItem)});
  const std::vector<bool>& active = ActiveRow(AItem).ActivePhase;
  // A row made for three phases accepts 0 to 2; 3, or a value below -1, raises the range error
  // instead of reading outside the vector.
  if (FColVal < 0 || static_cast<std::size_t>(FColVal) >= active.size()) RaiseRangeError();
  return active[static_cast<std::size_t>(FColVal)] ? "X" : "";
}

TSortKeyKind TColumnDataAdaptorActiveStructures::SortKeyKind() const {
  // In a phase column AsInteger is 0 for every row, so a numeric key could not tell rows apart;
  // the "X" or empty text has to be compared.
  return FColVal == -1 ? TSortKeyKind::skInteger : TSortKeyKind::skCompare;
}

TTableDataActiveStructures::TTableDataActiveStructures(TVisualizationProject_Abstract* AProjectManager)
    : TTabelDataModel(AProjectManager) {
  SetCaption(TranslateText("Active structures"));
}

void TTableDataActiveStructures::CreateTables() {
  const TStructureTypeSet types = TableStructureTypes();
  for (std::size_t i = 0; i < EnumCount<TStructureType>(); ++i) {
    const auto type = static_cast<TStructureType>(i);
    if (!types.Contains(type)) continue;
    // The fixed type names, not translated.
    AddTable(StructureTypeNames()[type], true);
    // Appended in the same pass as AddTable, skipping the same types, so entry n is the type of
    // table n. FillRows relies on this match.
    FTableTypes.Add(static_cast<std::int32_t>(i));
  }
}

void TTableDataActiveStructures::CreateColumns() {
  TPhaseResults* results = ProjectManager() ? ProjectManager()->GetPhaseResults() : nullptr;
  for (int table = 0; table < NrTabels(); ++table) {
    AddTableColumn<TColumnDataAdaptorActiveStructures>(
        table, true, TranslateText("Id"), [](TColumnDataAdaptorActiveStructures& AAdaptor) { AAdaptor.SetColVal(-1); });
    // The Id column stands on its own when there are no phase results; FillRows then uses a phase
    // count of 0 and makes rows with empty phase vectors.
    if (!results) continue;
    const TQvxIntegerList& phases = results->Phases();
    for (int k = 0; k < phases.Count(); ++k) {
      const auto* phase = static_cast<const TPhaseResult*>(phases.Objects(k));
      // Column k and element k of a row's vector mean the same phase, so a missing phase object
      // still gets a column, with an empty heading, to keep later phases in place.
      AddTableColumn<TColumnDataAdaptorActiveStructures>(
          table, false, EscapeSubAndSuperscriptCodes(phase ? phase->Description() : std::string()),
          [k](TColumnDataAdaptorActiveStructures& AAdaptor) { AAdaptor.SetColVal(k); });
    }
  }
}

void TTableDataActiveStructures::FillRows() {
  TDataModel* dataModel = DataModel();
  if (!dataModel) return;
  TPhaseResults* results = ProjectManager() ? ProjectManager()->GetPhaseResults() : nullptr;
  const int phaseCount = results ? results->Phases().Count() : 0;
  for (int table = 0; table < NrTabels(); ++table) {
    const auto type = static_cast<TStructureType>(FTableTypes[table]);
    // The enabled structures of this type, per phase, sorted for the lookups of many structures.
    std::vector<std::vector<std::int32_t>> enabled(static_cast<std::size_t>(phaseCount));
    for (int k = 0; k < phaseCount; ++k) {
      auto* phase = static_cast<TPhaseResult*>(results->Phases().Objects(k));
      // The list of a missing phase stays empty, so its structures read as not active there and
      // the following phases keep their index.
      if (!phase) continue;
      const TQvxIntegerList& ids = phase->GetEnabledStructures(type);
      std::vector<std::int32_t>& sorted = enabled[static_cast<std::size_t>(k)];
      sorted.reserve(static_cast<std::size_t>(ids.Count()));
      for (int i = 0; i < ids.Count(); ++i) sorted.push_back(ids[i]);
      // binary_search below needs ascending order. With ids 7, 3, 5 sorted to 3, 5, 7, structure 5
      // is found and gets true, structure 4 gets false.
      std::sort(sorted.begin(), sorted.end());
    }
    TObjectRowList& rows = RowList(table);
    const TStructureList& structures = dataModel->GetStructureTypeList(type);
    rows.Reserve(structures.Count());
    for (int i = 0; i < structures.Count(); ++i) {
      const TStructure* structure = structures.Items(i);
      if (!structure) continue;
      std::vector<bool> active(static_cast<std::size_t>(phaseCount), false);
      for (std::size_t k = 0; k < enabled.size(); ++k)
        active[k] = std::binary_search(enabled[k].begin(), enabled[k].end(), structure->ID());
      rows.Add(std::make_unique<TActiveStructuresData>(structure, std::move(active)));
    }
  }
}

// --- clusters ------------------------------------------------------------------------------------

const std::string& ClusterColumnName(TClusterPropIndex AIndex) {
  return ClusterNames()[static_cast<std::size_t>(AIndex)];
}

void RegisterClusterColumnNames() {
  // The entries are matched to TClusterPropIndex by position alone, so a new or moved property
  // needs the same change here. The two pairs of equal headings belong to the absolute and percent
  // columns, which differ in their DataUnit. Translations and the contour caption are read now,
  // not when a table is made.
  ClusterNames() = {TranslateText("None"),
                    TranslateText("ID"),
                    TranslateText("Cluster"),
                    TranslateText("Volume_init"),
                    TranslateText("\xCE\x94Volume_tot#"),
                    TranslateText("\xCE\x94Volume_phase#"),
                    TranslateText("\xCE\x94Volume_tot#"),
                    TranslateText("\xCE\x94Volume_phase#"),
                    ContourTypeCaptions()[TContourType::ctDeconfinement]};
}

// Empties the strings but keeps the array, so ClusterColumnName stays callable and returns empty
// text.
void UnregisterClusterColumnNames() { ClusterNames() = {}; }

// Goes from the cluster's first element to its internal entity and on to that entity's first
// parent, which must be a soil cluster entity. A failed step, a missing model or an EListError
// from the lookup ends at the cluster number.
std::string TColumnDataAdaptorCluster::GetClusterName(const TCluster& ACluster) const {
  // A cluster without elements has no entity to name it: its number stands in.
  const TSoilElemList& elements = ACluster.SoilElemList();
  if (elements.Count() > 0 && elements.Items(0) && FModel) {
    try {
      if (TEntity* entity = FModel->EntityRegistry().GetInternalEntity(elements.Items(0)))
        if (auto* cluster = dynamic_cast<TSoilClusterEntity*>(entity->FirstParent()))
          return EscapeSubAndSuperscriptCodes(cluster->SoilClusterName());
    } catch (const EListError&) {}
  }
  return Format("%d", {ACluster.ID()});
}

std::int32_t TColumnDataAdaptorCluster::AsInteger(const void* AItem) const {
  return AItem && FClusterPropIndex == TClusterPropIndex::cpiID ? ClusterOf(AItem).ID() : 0;
}

double TColumnDataAdaptorCluster::AsDouble(const void* AItem) const {
  if (!AItem) return 0.0;
  const TCluster& cluster = ClusterOf(AItem);
  // Converts from storage to presentation units; without a TGenInfo the stored value is shown
  // unchanged.
  const auto area = [this](double AValue) {
    return FGenInfo ? FGenInfo->GetPresentationValueFromStorage(AValue, TQuantityType_DataModel::qtdmArea) : AValue;
  };
  using P = TClusterPropIndex;
  switch (FClusterPropIndex) {
    case P::cpiID: return cluster.ID();
    case P::cpiVolume: return area(cluster.Volume());
    // The change is stored as a fraction of the initial volume. With volume 50 and change 0.02
    // this column gives 1 before unit conversion, and the percent column gives 2.
    case P::cpiVolumeD: return area(cluster.TotalVolumeChange() * cluster.Volume());
    case P::cpiVolumeDD: return area(cluster.PhaseVolumeChange() * cluster.Volume());
    case P::cpiVolumeDPercent: return cluster.TotalVolumeChange() * 100;
    case P::cpiVolumeDDPercent: return cluster.PhaseVolumeChange() * 100;
    case P::cpiDeconfinement: return cluster.Deconfinement();
    // The name and "none" properties have no numeric value and end up as 0 through AsInteger.
    default: return AsInteger(AItem);
  }
}

std::string TColumnDataAdaptorCluster::AsString(const void* AItem) const {
  if (!AItem) return {};
  switch (FClusterPropIndex) {
    case TClusterPropIndex::cpiID: return Format("%d", {AsInteger(AItem)});
    case TClusterPropIndex::cpiClusterName: return GetClusterName(ClusterOf(AItem));
    default: return ClusterTableDoubleText(*this, AsDouble(AItem));
  }
}

std::string TColumnDataAdaptorCluster::DataUnit(const TDataModel*) const {
  using P = TClusterPropIndex;
  switch (FClusterPropIndex) {
    case P::cpiVolume:
    case P::cpiVolumeD:
    case P::cpiVolumeDD:
      return Format("%s^2#",
                    {FGenInfo ? FGenInfo->QuantityTypeToString(TQuantityType_DataModel::qtdmDistance) : std::string()});
    case P::cpiVolumeDPercent:
    case P::cpiVolumeDDPercent:
    case P::cpiDeconfinement: return "%";
    default: return {};
  }
}

// Names sort by comparison because AsDouble is 0 for them; the remaining columns sort by the value
// itself, not by its formatted text.
TSortKeyKind TColumnDataAdaptorCluster::SortKeyKind() const {
  switch (FClusterPropIndex) {
    case TClusterPropIndex::cpiID: return TSortKeyKind::skInteger;
    case TClusterPropIndex::cpiClusterName: return TSortKeyKind::skCompare;
    default: return TSortKeyKind::skDouble;
  }
}

void TTableDataClusterVolumes::CreateTables() { AddTable(TranslateText("Applied volume strain"), true); }

void TTableDataClusterVolumes::CreateColumns() {
  // May be null, in which case the adaptors show stored values. No model is handed over, as this
  // table has no name column and GetClusterName is not reached.
  const TGenInfo* genInfo = DataModel() ? DataModel()->GenInfo() : nullptr;
  using P = TClusterPropIndex;
  for (const P index :
       {P::cpiID, P::cpiVolume, P::cpiVolumeDPercent, P::cpiVolumeD, P::cpiVolumeDDPercent, P::cpiVolumeDD})
    AddTableColumn<TColumnDataAdaptorCluster>(0, index == P::cpiID, ClusterColumnName(index),
                                              [&](TColumnDataAdaptorCluster& AAdaptor) {
                                                AAdaptor.SetClusterPropIndex(index);
                                                AAdaptor.SetGenInfo(genInfo);
                                              });
}

void TTableDataClusterVolumes::FillRows() {
  if (!DataModel()) return;
  const TClusterList& clusters = DataModel()->Clusters();
  TObjectRowList& rows = RowList(0);
  // Null entries are left out because TClusterRow::Cluster dereferences its pointer without a
  // test.
  for (int i = 0; i < clusters.Count(); ++i)
    if (const TCluster* cluster = clusters.Items(i)) rows.Add(std::make_unique<TClusterRow>(cluster));
}

void TTableDataDeconfinement::CreateTables() { AddTable(TranslateText("Deconfinement factors"), true); }

void TTableDataDeconfinement::CreateColumns() {
  // Needed for the name column alone; with a null model the clusters are listed by number. The
  // factor is not converted, so no TGenInfo is set.
  TModel* model = ProjectManager() ? ProjectManager()->GetModel() : nullptr;
  using P = TClusterPropIndex;
  for (const P index : {P::cpiClusterName, P::cpiDeconfinement})
    AddTableColumn<TColumnDataAdaptorCluster>(0, index == P::cpiClusterName, ClusterColumnName(index),
                                              [&](TColumnDataAdaptorCluster& AAdaptor) {
                                                AAdaptor.SetClusterPropIndex(index);
                                                AAdaptor.SetEntityRegistry(model);
                                              });
}

void TTableDataDeconfinement::FillRows() {
  if (!DataModel()) return;
  const TClusterList& clusters = DataModel()->Clusters();
  TObjectRowList& rows = RowList(0);
  // The null test comes before IsActive and also keeps null out of the rows. An active cluster
  // gets no row at all, so row numbers here do not match positions in the cluster list.
  for (int i = 0; i < clusters.Count(); ++i)
    if (const TCluster* cluster = clusters.Items(i); cluster && !cluster->IsActive())
      rows.Add(std::make_unique<TClusterRow>(cluster));
}

}  // namespace qvx
