// The table of the structures a cross section cuts: one row per point where
// the cut meets a structure, with the structure results of the report item at
// that point; the rows of one cut structure form a group. The view data owns
// the cross section (of structures), keeps the structures to show by their
// global numbers and is kept in stored views as view-data kind 33.
//
//   TTableDataCSStructures data(project, item, {TModelComponentType::esPlate}, &ids, 0, points);
//   data.Initialize(&grid.TableManager(), progress);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/sections/CrossSectionPoints.h"
#include "features/tables/TableDataStructures.h"
#include "features/tables/base/ElementColumnData.h"
#include "features/tables/base/TableConstructor.h"
#include "model/datamodel/CrossSectionStructure.h"
#include "runtime/Enum.h"

namespace qvx {

class TBaseCrossSection;
class TCrossSectionStructure;
class TGenInfo;

#define QVX_CS_STRUCTURE_POINT_PROP_INDEX(X) X(cssiNone) X(cssiX) X(cssiY) X(cssiZ) X(cssiData)
QVX_ENUM(TCSStructurePointPropIndex, std::uint8_t, QVX_CS_STRUCTURE_POINT_PROP_INDEX)
#undef QVX_CS_STRUCTURE_POINT_PROP_INDEX

// One cut point of one structure; LocalEnumeration is the point's number from 1.
class TElementColumnDataCSStructures : public TElementColumnDataStructureElement {
public:
  TElementColumnDataCSStructures(const TElementColumnDataContext* AContext, TReportNodePropIndex AAccentuatedColumn)
      : TElementColumnDataStructureElement(AContext, nullptr, AAccentuatedColumn) {}
  TCrossSectionStructure* CSStructure() const { return FCSStructure; }
  // The row's structure becomes the one the cut cuts.
  void SetCSStructure(TCrossSectionStructure* AValue);
  // The row's point of its cut, from 1 (its LocalEnumeration is its number in the structure's group of rows,
  // which may hold the points of several cuts of the structure).
  std::int32_t PointNr() const { return FPointNr; }
  void SetPointNr(std::int32_t AValue) { FPointNr = AValue; }

private:
  TCrossSectionStructure* FCSStructure = nullptr;  // not owned
  std::int32_t FPointNr = 0;
};

// A coordinate (presentation units) or a structure result (as stored) of a row's cut point.
class TColumnDataAdaptorCSStructurePoint : public TColumnDataAdaptorDouble {
public:
  using TColumnDataAdaptorDouble::TColumnDataAdaptorDouble;
  std::string ClassName() const override { return "TColumnDataAdaptorCSStructurePoint"; }

  // NaN for no row; ERangeError "Range check error" for a point the cut has not.
  double AsDouble(const void* AItem) const override;
  // AsDouble through the column's formatter; empty for no row.
  std::string AsString(const void* AItem) const override;
  // The rows of one cut structure.
  bool SameGroup(const void* AItem1, const void* AItem2) const override;
  std::string DataUnit(const TDataModel*) const override { return {}; }
  TSortKeyKind SortKeyKind() const override { return TSortKeyKind::skDouble; }

  TCSStructurePointPropIndex CSStructurePointPropIndex() const { return FCSStructurePointPropIndex; }
  void SetCSStructurePointPropIndex(TCSStructurePointPropIndex AValue) { FCSStructurePointPropIndex = AValue; }
  TContourType ContourType() const { return FContourType; }
  void SetContourType(TContourType AValue) { FContourType = AValue; }
  TGenInfo* GenInfo() const { return FGenInfo; }
  void SetGenInfo(TGenInfo* AValue) { FGenInfo = AValue; }

private:
  TCSStructurePointPropIndex FCSStructurePointPropIndex = TCSStructurePointPropIndex::cssiNone;
  TContourType FContourType = TContourType::ctNone;
  TGenInfo* FGenInfo = nullptr;  // not owned
};

using TCrossSectionStructureRefs = std::vector<TCrossSectionStructure*>;

// "Structural element", "Number" and one column per contour type of the item;
// the cut points of every enabled structure of the list, in order.
class TTableConstructorCSStructure : public TTableConstructor {
public:
  // The list is not owned and must outlive the constructor.
  TTableConstructorCSStructure(TProjectManager* AProjectManager, const TCrossSectionStructureRefs* AList);
  ~TTableConstructorCSStructure() override;
  std::string ClassName() const override { return "TTableConstructorCSStructure"; }

  // Not owned; a table item (EReportException otherwise, at Construct).
  void SetReportInformation(const TReportInformation* AValue) { FReportInformation = AValue; }
  TElementColumnDataList& ElementColumnDataList() const { return *FElementColumnDataList; }

protected:
  // "Structure cross section".
  void InitializeCaption() override;
  void CreateColumns() override;
  void FillTable() override;

private:
  std::unique_ptr<TElementColumnDataList> FElementColumnDataList;
  const TCrossSectionStructureRefs* FCSStructureList = nullptr;
  const TReportInformation* FReportInformation = nullptr;
};

class TTableDataCSStructures : public TTableDataStructures {
public:
  // The view-data kind of structure cross-section tables in stored views.
  static constexpr std::int32_t kViewDataIdentifier = 33;

  // A cross section of structures of the points; without indices the
  // structures as a structure table chooses them.
  TTableDataCSStructures(TVisualizationProject_Abstract* AProjectManager, const TReportInformation& ATableType,
                         TModelComponentSet AStructureTypes, const TQvxIntegerList* AStructureIndices,
                         std::uint8_t ACrossSectionNumber, const TCrossSectionPoints& APoints);
  // The empty table a stored view is read into: a horizontal section at height 0.
  static std::unique_ptr<TTableDataCSStructures> CreateEmpty(TVisualizationProject_Abstract* AProjectManager);
  ~TTableDataCSStructures() override;
  std::string ClassName() const override { return "TTableDataCSStructures"; }

  // The same item, types, indices, number and points; smoothing, display type and element type copied.
  std::unique_ptr<TVisualizationDataBase> Clone() const override;
  // "Structures" (the types), "TableType", "DisplayType", "Structures" (the
  // "StrId"s) and "CSPoints"; not the number.
  void SaveToXML(pugi::xml_node& ARoot) const override;
  // Exception "Unable to find TableType" for an item the catalogue lacks and
  // "Unable to read cross section points" for points of no kind (the table is
  // unchanged then). A loaded section is number 0; a missing "IsInfinite" reads finite.
  void LoadFromXML(const pugi::xml_node& ARoot) override;
  // Cuts the structures anew and fills the table of the listed ones into
  // ATable (null: a table of the object's own). EReportException for an item
  // that is no table item.
  void Initialize(TTableManager* ATable, const TTableProgressEvent& AOnProgress) override;
  bool IsCrossection() const override { return true; }
  // The rows are the points where the cut meets the structures, with the structures' node results there.
  bool RowsHold(TContourType AType) const override { return CutPointHolds(AType); }
  // A table item stays; for another item the catalogue's related table, the
  // plates' table of forces in place of the geogrids' when plates are cut.
  const TReportInformation& GetRelatedTableType(const TReportInformation& AItem) const override;

  TCrossSectionType CrossSectionType() const;
  std::string GetDescription() const { return {}; }
  const TBaseCrossSection& CrossSectionData() const { return *FCrossSectionData; }
  // The listed cuts of the last fill, in the cross section's order.
  const TCrossSectionStructureRefs& CSStructureList() const { return FCSStructureList; }

private:
  struct TEmpty {};
  TTableDataCSStructures(TVisualizationProject_Abstract* AProjectManager, TEmpty);
  void BuildCSStructureList();

  std::unique_ptr<TBaseCrossSection> FCrossSectionData;
  TCrossSectionStructureRefs FCSStructureList;
};

}  // namespace qvx
