// The view data of the model table: the values of one report item at the
// nodes, stress points or material points of soil elements, or per element.
// It keeps the global numbers of the elements to show (none: every active
// element), chooses the constructor for the display type and the 2D and
// axisymmetric column rules, estimates the row count without a fill, and keeps
// its state in stored views (view-data kind 11, "Model table").
//
//   TTableDataModel data(project, item, &selected);
//   data.SetDisplayType(TTableDataType::tdElementNodes);
//   data.Initialize(&grid.TableManager(), progress);   // on the window's task
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/tables/TableDataBase.h"
#include "model/datamodel/SoilElements.h"

namespace qvx {

class TTableDataModel : public TTableDataBase {
public:
  // The view-data kind of model tables in stored views.
  static constexpr std::int32_t kViewDataIdentifier = 11;

  // The item becomes a table item (its related one for an image) and sets the
  // display type; Exception "Unexpected type: %d" for a location kind without
  // a soil table. ASoilElements may be null.
  TTableDataModel(TVisualizationProject_Abstract* AProjectManager, const TReportInformation& ATableType,
                  const TSoilElemList* ASoilElements);
  // The empty table a stored view is read into: no table type yet.
  static std::unique_ptr<TTableDataModel> CreateEmpty(TVisualizationProject_Abstract* AProjectManager);
  ~TTableDataModel() override;
  std::string ClassName() const override { return "TTableDataModel"; }

  // A new table of the same item over the elements that resolve now; the
  // display type, smoothing, state-parameter index and element type copied.
  std::unique_ptr<TVisualizationDataBase> Clone() const override;
  void SaveToXML(pugi::xml_node& ARoot) const override;
  // Exception "Unable to find TableType" for an item the catalogue lacks;
  // EConvertError for a value that is no integer; Exception "Unexpected
  // display type: %d" outside the display types.
  void LoadFromXML(const pugi::xml_node& ARoot) override;
  // Soil only.
  TStructureTypeSet GetTableStructureTypes() const override;
  // Nodes, stress points, soil elements and soil material points; Exception
  // "Unexpected type: %d" for any other kind.
  TTableDataType GetDisplayTypeOf(TNSPMPType AType) const override;
  // Fills the table of the display type (none for a type without a table);
  // Exception "Not yet implemented: Structure material points". An item
  // without contour types gives the fixed columns only.
  void Initialize(TTableManager* ATable, const TTableProgressEvent& AOnProgress) override;
  void ReInitialize(TTableManager* ATable, const TTableProgressEvent& AOnProgress) override {
    Initialize(ATable, AOnProgress);
  }
  // The row count the display type gives for the resolved elements, without a
  // fill; EIntOverflow beyond 32 bits.
  int GetRowHint() override;

  // The global numbers of the elements, in list order (null: none).
  void SetSoilElements(const TSoilElemList* ASoilElements);
  // The listed elements that exist and are active now, in list order.
  void ResolveSoilElements() const;
  const std::vector<TSoilElemGlobalID>& SoilIds() const { return FSoilIds; }
  const TSoilElemList& ResolvedSoilElements() const { return *FSoilElements; }

private:
  struct TEmpty {};
  TTableDataModel(TVisualizationProject_Abstract* AProjectManager, TEmpty);
  // The number of the data model's active elements, or the resolved ones.
  int ResolvedCount() const;

  std::vector<TSoilElemGlobalID> FSoilIds;
  std::unique_ptr<TSoilElemList> FSoilElements;
};

// Registers and removes the model table's stored-view kind.
void registerModelTableData();
void unregisterModelTableData();

}  // namespace qvx
