// The soil table of a cross section: one row per visible point of every soil
// element the cross section cuts, the rows of one element forming a group. The
// first column names the element in a framed group painted in its material's
// colour; hidden material and cluster columns serve the filters; then come the
// point's local number, its coordinates and up to eight values of the point.
//
// The rows refer to the cut elements of the cross section, which must outlive
// the constructor; every cell is read from the cut point when asked.
//
//   TTableConstructorCrossSection builder(projectManager);
//   builder.SetCrossSectionSoilElemList(&section.CrossSectionSoilElemList());
//   builder.SetTableType(TContourType::ctUtot);
//   builder.Construct(&table, dataModel, {});
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "features/tables/base/ElementColumnData.h"
#include "features/tables/base/TableConstructor.h"
#include "features/tables/base/TableFormatters.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Enum.h"

namespace qvx {

class T3DElemSide;
class TCrossSectionSoilElem;
class TCrossSectionSoilElemList;
class TDataModel;
class TEnumColumnFilter;
class TGenInfo;

// The values of the hidden columns' enumeration filters, which the soil tables
// share: the soil materials numbered from 1 (classic or framework, as
// USE_LEGACY_MATERIALS says) by name, and the clusters by "Cluster <number>".
// Each clears the filter's list first; without a data model the list stays empty.
void FillSoilMaterialFilterValues(TEnumColumnFilter& AFilter, TDataModel* ADataModel);
void FillClusterFilterValues(TEnumColumnFilter& AFilter, TDataModel* ADataModel);

// clang-format off
#define QVX_CROSS_SECTION_POINT_PROP_INDEX(X) \
  X(csiNone) X(csiDescription) X(csiNumber) X(csiMaterial) X(csiCluster) X(csiX) X(csiY) X(csiZ) \
  X(csiV1) X(csiV2) X(csiV3) X(csiV4) X(csiV5) X(csiV6) X(csiV7) X(csiV8)
// clang-format on
QVX_ENUM(TCrossSectionPointPropIndex, std::uint8_t, QVX_CROSS_SECTION_POINT_PROP_INDEX)
#undef QVX_CROSS_SECTION_POINT_PROP_INDEX
#define QVX_SOIL_ELEMENT_PROP_INDEX(X) \
  X(epiNone) X(epiX) X(epiY) X(epiZ) X(epiNumber) X(epiDescription) X(epiLocalEnumeration) X(epiColor)
QVX_ENUM(TSoilElementPropIndex, std::uint8_t, QVX_SOIL_ELEMENT_PROP_INDEX)
#undef QVX_SOIL_ELEMENT_PROP_INDEX

// One visible point of one cut soil element. LocalEnumeration is the point's
// 0-based index among the element's visible points.
class TElementColumnDataCrossSection : public TElementColumnData {
public:
  using TElementColumnData::TElementColumnData;

  TCrossSectionSoilElem* CrossSectionSoilElem() const { return FCrossSectionSoilElem; }
  void SetCrossSectionSoilElem(TCrossSectionSoilElem* AValue) { FCrossSectionSoilElem = AValue; }
  // Not set by the soil tables; not owned.
  T3DElemSide* ElementSide() const { return FElementSide; }
  void SetElementSide(T3DElemSide* AValue) { FElementSide = AValue; }

  // By the row's place in its group: 0 "Clus. %d - El. %d"; 1 the cluster's
  // material (the classic one with the legacy materials, else the
  // framework's; sub- and superscript marks shown literally) or "No soil"; 2 the element's parent entity (empty without
  // entity model or parent); otherwise empty.
  std::string GetAsWideString() const override;
  // The element's material colour ($E8E29F without cluster).
  TColor GetColor() const override;
  std::int32_t GetNumber() const override { return 0; }
  // 0 without a soil element.
  std::int32_t GetClusterNumber() const override;
  std::int32_t GetElementID() const override;
  std::int32_t GetMatNumber() const override;
  // By the soil elements' numbers; 0 when either row has no cut element.
  int CompareTo(const TElementColumnData& AOther) const override;

private:
  TCrossSectionSoilElem* FCrossSectionSoilElem = nullptr;  // not owned
  T3DElemSide* FElementSide = nullptr;                     // not owned
};

// The cells of the cross-section soil table by CrossSectionPointPropIndex.
// Every column groups the rows of one soil element.
class TColumnDataAdaptorCrossSectionPoint : public TColumnDataAdaptorDouble {
public:
  using TColumnDataAdaptorDouble::TColumnDataAdaptorDouble;
  std::string ClassName() const override { return "TColumnDataAdaptorCrossSectionPoint"; }

  // Description, material and cluster: the row's numbers; number: the local
  // number from 1; X, Y, Z: the point's coordinate in presentation units; V1
  // to V8: the point's values 0 to 7 (EArgumentException "Argument out of
  // range" for one the point has not). NaN for no row.
  double AsDouble(const void* AItem) const override;
  // The row's numbers, else the nearest integer of AsDouble (ERangeError beyond 32 bits).
  std::int32_t AsInteger(const void* AItem) const override;
  // Description: the row's text for its place in its group; number: decimal; else the double text.
  std::string AsString(const void* AItem) const override;
  // Description by the rows' CompareTo, everything else as doubles.
  int Compare(const void* AItem1, const void* AItem2) const override;
  bool SameGroup(const void* AItem1, const void* AItem2) const override;
  TSortKeyKind SortKeyKind() const override;
  std::string DataUnit(const TDataModel*) const override { return {}; }

  TCrossSectionPointPropIndex CrossSectionPointPropIndex() const { return FCrossSectionPointPropIndex; }
  void SetCrossSectionPointPropIndex(TCrossSectionPointPropIndex AValue) { FCrossSectionPointPropIndex = AValue; }
  TGenInfo* GenInfo() const { return FGenInfo; }
  void SetGenInfo(TGenInfo* AValue) { FGenInfo = AValue; }

private:
  TCrossSectionPointPropIndex FCrossSectionPointPropIndex = TCrossSectionPointPropIndex::csiNone;
  TGenInfo* FGenInfo = nullptr;  // not owned
};

// A soil row's number, local number or colour; the description text. Any row
// of the element-row family.
class TColumnDataAdaptorSoilElement : public TColumnDataAdaptorTypes {
public:
  using TColumnDataAdaptorTypes::TColumnDataAdaptorTypes;
  std::string ClassName() const override { return "TColumnDataAdaptorSoilElement"; }

  double AsDouble(const void*) const override { return 0.0; }
  std::int32_t AsInteger(const void* AItem) const override;
  std::string AsString(const void* AItem) const override;
  int Compare(const void* AItem1, const void* AItem2) const override;
  TSortKeyKind SortKeyKind() const override { return TSortKeyKind::skCompare; }
  std::string DataUnit(const TDataModel*) const override { return {}; }

  TSoilElementPropIndex SoilElementPropIndex() const { return FSoilElementPropIndex; }
  void SetSoilElementPropIndex(TSoilElementPropIndex AValue) { FSoilElementPropIndex = AValue; }

private:
  TSoilElementPropIndex FSoilElementPropIndex = TSoilElementPropIndex::epiNone;
};

// A fixed column that frames each element's group with full lines (a group of
// one row on all four sides) and paints it in the element's colour.
class TSoilElementColumnFormatter : public TFixedColumnFormatter {
public:
  explicit TSoilElementColumnFormatter(TObject* AOwner);
  ~TSoilElementColumnFormatter() override;
  std::string ClassName() const override { return "TSoilElementColumnFormatter"; }
  TCellBorders GetCellBorders() const override;
  // The fixed columns' colour without a row.
  TColor GetColor() const override;

private:
  std::unique_ptr<TColumnDataAdaptorSoilElement> FDataAdaptor;
};

class TTableConstructorCrossSection : public TTableConstructor {
public:
  explicit TTableConstructorCrossSection(TProjectManager* AProjectManager);
  ~TTableConstructorCrossSection() override;
  std::string ClassName() const override { return "TTableConstructorCrossSection"; }

  // The cut elements (not owned); set before Construct.
  TCrossSectionSoilElemList* CrossSectionSoilElemList() const { return FCrossSectionSoilElemList; }
  void SetCrossSectionSoilElemList(TCrossSectionSoilElemList* AValue) { FCrossSectionSoilElemList = AValue; }
  // No Z column.
  bool Only2DColumns() const { return FOnly2DColumns; }
  void SetOnly2DColumns(bool AValue) { FOnly2DColumns = AValue; }
  // The state-parameter or calculated-result index of a leading ctStateParameter or ctCalcParameter.
  std::int32_t StateParameterIndex() const { return FStateParam; }
  void SetStateParameterIndex(std::int32_t AValue) { FStateParam = AValue; }
  // The leading contour type (values 0) and two more beside it (values 1 and 2;
  // 0 for none), written by the owner before Construct.
  TContourType TableType() const { return FTableType; }
  void SetTableType(TContourType AValue) { FTableType = AValue; }
  TContourType MinType() const { return FMinType; }
  void SetMinType(TContourType AValue) { FMinType = AValue; }
  TContourType MaxType() const { return FMaxType; }
  void SetMaxType(TContourType AValue) { FMaxType = AValue; }
  TElementColumnDataList& ElementColumnDataList() const { return *FElementColumnDataList; }

protected:
  // "Cross section".
  void InitializeCaption() override;
  // "Soil element", "Material" and "Cluster" (hidden), "Local number", X, Y,
  // Z unless 2D, the leading value, then the two others where the results hold them.
  void CreateColumns() override;
  // The visible points of every cut element, in list order.
  void FillTable() override;
  // The material filter's soil materials (classic ones with the legacy
  // materials, else the framework's), numbered from 1; the cluster filter's clusters.
  void AfterFill() override;

  // A point column: formatter and user interface by index, the index's header
  // and unit, replaced by the given ones when they are not empty.
  TColumn* AddPointColumn(TCrossSectionPointPropIndex AIndex, const std::string& AHeader = {},
                          const std::string& AUnit = {});
  void AddCoordinateColumns();
  TColumn* AddMaterialColumn();
  TColumn* AddClusterColumn();
  void AddElementRows(int AIndex);
  void CreateLeadingColumns();

private:
  TColumn* AddHiddenColumn(TCrossSectionPointPropIndex AIndex, const std::string& AHeader);

  TContourType FTableType = TContourType::ctUndefined;
  TContourType FMinType = TContourType::ctUndefined;
  TContourType FMaxType = TContourType::ctUndefined;
  TCrossSectionSoilElemList* FCrossSectionSoilElemList = nullptr;
  std::unique_ptr<TElementColumnDataList> FElementColumnDataList;
  bool FOnly2DColumns = false;
  std::int32_t FStateParam = 0;
};

// The same rows with the force columns of structural forces in volumes: three
// in 2D models, eight plane forces for a 3D cross section of a 3D model, else
// five. The owner fills the cut points' values 0 to 7 before Construct.
class TTableConstructorSoilStructure : public TTableConstructorCrossSection {
public:
  TTableConstructorSoilStructure(TProjectManager* AProjectManager, bool AIs3DCrossSection);
  std::string ClassName() const override { return "TTableConstructorSoilStructure"; }
  bool Is3DCrossSection() const { return FIs3DCrossSection; }

protected:
  // "Structural forces in volumes".
  void InitializeCaption() override;
  void CreateColumns() override;

private:
  bool FIs3DCrossSection = false;
};

}  // namespace qvx
