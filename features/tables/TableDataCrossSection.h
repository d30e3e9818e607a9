// The view data of a table of a soil cross section: it owns the cross section
// (always of soil, without element filter) and builds one of two tables from
// the report item it shows: the stress-point table of the soil elements the
// section cuts, for a table item of stress points; otherwise the soil table of
// the cut polygons with the item's values interpolated at their points. An
// image item of principal strains or stresses is shown through its related
// table item. Stored views keep it as view-data kind 31.
//
//   TTableDataCrossSection data(project, item, 0, -1, points);
//   data.Initialize(&grid.TableManager(), progress);   // on the window's task
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "features/sections/CrossSectionPoints.h"
#include "features/tables/TableDataBase.h"

namespace qvx {

class TBaseCrossSection;
class TSoilElemList;

// The contour types of ordinals up to 207 whose image items a cross-section
// table shows through their related table items: the principal strains and
// stresses, ctCUx and the filler ctNone.
bool IsPrincipalTableContourType(TContourType AContourType);

class TTableDataCrossSection : public TTableDataBase {
public:
  // The view-data kind of cross-section tables in stored views.
  static constexpr std::int32_t kViewDataIdentifier = 31;

  // A soil cross section of the points; the item copied as it is. Exception
  // "Unexpected type: %d" for an item whose location kind has no soil table.
  TTableDataCrossSection(TVisualizationProject_Abstract* AProjectManager, const TReportInformation& ATableType,
                         std::uint8_t ACrossSectionNumber, std::int32_t AStateParameterIndex,
                         const TCrossSectionPoints& APoints);
  // The empty table a stored view is read into: a horizontal section at height 0.
  static std::unique_ptr<TTableDataCrossSection> CreateEmpty(TVisualizationProject_Abstract* AProjectManager);
  ~TTableDataCrossSection() override;
  std::string ClassName() const override { return "TTableDataCrossSection"; }

  // The same item, number, state-parameter index and points; smoothing,
  // display type and element type copied. Nothing is cut yet.
  std::unique_ptr<TVisualizationDataBase> Clone() const override;
  // "TableType", "DisplayType" and "CSPoints"; not the number.
  void SaveToXML(pugi::xml_node& ARoot) const override;
  // Exception "Unable to find TableType" for an item the catalogue lacks and
  // "Unable to read cross section points" for points of no kind (the table is
  // unchanged then). A loaded section is number 0; a missing "IsInfinite" reads infinite.
  void LoadFromXML(const pugi::xml_node& ARoot) override;
  // The item itself, whatever its kind.
  const TReportInformation& GetRelatedTableType(const TReportInformation& AItem) const override { return AItem; }
  TStructureTypeSet GetTableStructureTypes() const override;
  // Nodes, stress points, soil elements and soil material points; Exception
  // "Unexpected type: %d" for any other kind.
  TTableDataType GetDisplayTypeOf(TNSPMPType AType) const override;
  // Cuts anew and builds the table the item asks for into ATable (null: a
  // table of the object's own); errors of the evaluation or the item leave it.
  void Initialize(TTableManager* ATable, const TTableProgressEvent& AOnProgress) override;
  void ReInitialize(TTableManager* ATable, const TTableProgressEvent& AOnProgress) override {
    Initialize(ATable, AOnProgress);
  }
  bool IsCrossection() const override { return true; }

  // "<call type>, cross section A-A*, [<phase and step>, ]<item with units>"
  // (the state parameter's or calculated result's name for those items).
  std::string GetDescription() const;
  TCrossSectionType CrossSectionType() const;
  const TBaseCrossSection& CrossSectionData() const { return *FCrossSectionData; }
  TBaseCrossSection& CrossSectionData() { return *FCrossSectionData; }
  // The soil elements of the last stress-point table; null before one.
  const TSoilElemList* SoilElements() const { return FSoilElements.get(); }

private:
  struct TEmpty {};
  TTableDataCrossSection(TVisualizationProject_Abstract* AProjectManager, TEmpty);
  void PrepareResults();
  void BuildCrossSectionTable(TTableManager* ATable, const TTableProgressEvent& AOnProgress);
  void BuildStressPointTable(TTableManager* ATable, const TTableProgressEvent& AOnProgress);
  void SetProjectFileName(TTableManager& ATable) const;

  std::unique_ptr<TBaseCrossSection> FCrossSectionData;
  std::unique_ptr<TSoilElemList> FSoilElements;
};

}  // namespace qvx
