// Table rows that refer to model locations: a node or stress point of a
// structural element, a whole structural element, a soil element or one of its
// nodes. Every column of such a table is a TReferrerColumn over the one owning
// list of rows, so all columns share the rows; a report adaptor per column turns
// a row into that column's text, integer or double (fixed columns: numbers,
// description, material, colour; result columns: the value of a contour type
// at the row's location). The rows of one element form a group, which the
// grouped formatters draw as a box or with a heavier line at its end.
//
// Rows are small (a table of a million soil elements holds a million of them):
// the data model and the entity model are in the list's context, shared by its
// rows, and the rows live in the list's blocks.
//
//   TElementColumnDataList rows(dataModel, entityModel);
//   rows.Add<TElementColumnDataSoilElement>(element, TReportNodePropIndex::rpiNone);
//   auto column = std::make_unique<TReferrerColumn>(
//       ColumnClasses<TDefaultColumnFormatter, TElementColumnUserInterface, TColumnDataAdaptorReport>(), &rows);
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "features/tables/base/TableColumn.h"
#include "features/tables/base/TableFormatters.h"
#include "model/Nodes.h"
#include "model/datamodel/SmoothingStrategy.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Enum.h"

namespace qvx {

class TCluster;
class TDataModel;
class TModel;
class TSoilElem;
class TStressPoint;
class TStructure;

// clang-format off
#define QVX_REPORT_NODE_PROP_INDEX(X) \
  X(rpiNone) X(rpiNodeNumber) X(rpiWallNodeNumber) X(rpiNodeDescription) X(rpiNodeLocalEnumeration) \
  X(rpiNodeColor) X(rpiNodeMatDescription) X(rpiData) X(rpiNodeCluster)
// clang-format on
QVX_ENUM(TReportNodePropIndex, std::uint8_t, QVX_REPORT_NODE_PROP_INDEX)
#undef QVX_REPORT_NODE_PROP_INDEX
#define QVX_STRUCTURE_ELEMENT_PROP_INDEX(X) X(seiNone) X(seiDescription) X(seiLocalEnumeration) X(seiColor)
QVX_ENUM(TStructureElementPropIndex, std::uint8_t, QVX_STRUCTURE_ELEMENT_PROP_INDEX)
#undef QVX_STRUCTURE_ELEMENT_PROP_INDEX

// What the rows of one list share.
struct TElementColumnDataContext {
  TDataModel* DataModel = nullptr;  // not owned
  TModel* Model = nullptr;          // the entity model; not owned, may be null
};

// One row. LocalRowIndex (the row's place in its group, set by the adaptor that
// asks for a text) selects which description text AsWideString gives.
class TElementColumnData {
public:
  TElementColumnData(const TElementColumnDataContext* AContext, TReportNodePropIndex AAccentuatedColumn)
      : FContext(AContext), FAccentuatedColumn(AAccentuatedColumn) {}
  virtual ~TElementColumnData() = default;
  TElementColumnData(const TElementColumnData&) = delete;
  TElementColumnData& operator=(const TElementColumnData&) = delete;

  TDataModel* DataModel() const { return FContext ? FContext->DataModel : nullptr; }
  TModel* Model() const { return FContext ? FContext->Model : nullptr; }
  // The column whose text gets the mark " *".
  TReportNodePropIndex AccentuatedColumn() const { return FAccentuatedColumn; }
  void SetAccentuatedColumn(TReportNodePropIndex AValue) { FAccentuatedColumn = AValue; }
  // The 1-based number of the row's node or stress point within its element; 0
  // after creation. Kept in 16 bits (elements have a few dozen locations at most):
  // ERangeError beyond them.
  std::int32_t LocalEnumeration() const { return FLocalEnumeration; }
  void SetLocalEnumeration(std::int32_t AValue);
  // -1 after creation; the grid's groups are at most 50 rows apart (16 bits as well).
  std::int32_t LocalRowIndex() const { return FLocalRowIndex; }
  void SetLocalRowIndex(std::int32_t AValue) const;

  virtual std::string GetAsWideString() const = 0;
  std::string AsWideString() const { return GetAsWideString(); }
  virtual TColor GetColor() const = 0;
  virtual std::int32_t GetNumber() const = 0;
  virtual std::int32_t GetWallNumber() const { return 0; }
  virtual std::int32_t GetClusterNumber() const = 0;
  std::int32_t ChainNumber() const { return GetClusterNumber(); }
  virtual std::int32_t GetElementID() const = 0;
  virtual std::int32_t GetMatNumber() const = 0;
  // Zero for the same element (one group); negative or positive to order groups.
  virtual int CompareTo(const TElementColumnData& AOther) const = 0;

private:
  // 32 bytes with a pointer of a derived row: a million rows fit in 40 MB with their index.
  const TElementColumnDataContext* FContext = nullptr;
  std::int16_t FLocalEnumeration = 0;
  mutable std::int16_t FLocalRowIndex = -1;
  TReportNodePropIndex FAccentuatedColumn = TReportNodePropIndex::rpiNone;
};

// The owning list of a table's rows, with the context they share. Rows are
// made in place, in blocks, and freed with the list.
class TElementColumnDataList {
public:
  TElementColumnDataList(TDataModel* ADataModel, TModel* AModel);
  ~TElementColumnDataList();
  TElementColumnDataList(const TElementColumnDataList&) = delete;
  TElementColumnDataList& operator=(const TElementColumnDataList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises EListError "List index out of bounds (%d)".
  TElementColumnData* Items(int AIndex) const;
  const TElementColumnDataContext& Context() const { return FContext; }
  // The models every row of the list reads from now on.
  void SetContext(TDataModel* ADataModel, TModel* AModel) { FContext = {ADataModel, AModel}; }
  // Room for that many more rows of class T: in the index, and in the next block.
  template <class T>
  void Reserve(int ACount) {
    if (ACount <= 0) return;
    FItems.reserve(FItems.size() + static_cast<std::size_t>(ACount));
    FNextBlockSize = static_cast<std::size_t>(ACount) * sizeof(T);
  }
  void Clear();

  // A new row of class T made with the list's context first, then AArgs.
  template <class T, class... A>
  T* Add(A&&... AArgs) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    void* place = Allocate(sizeof(T), alignof(T));
    T* row = new (place) T(&FContext, std::forward<A>(AArgs)...);
    FItems.push_back(row);
    return row;
  }

private:
  void* Allocate(std::size_t ASize, std::size_t AAlignment);

  TElementColumnDataContext FContext;
  std::vector<TElementColumnData*> FItems;
  std::vector<std::unique_ptr<std::byte[]>> FBlocks;
  std::size_t FBlockUsed = 0;
  std::size_t FNextBlockSize = 0;
  std::size_t FBlockSize = 0;
};

// --- rows of structural elements ----------------------------------------------------------

class TElementColumnDataStructureElementBase : public TElementColumnData {
public:
  TElementColumnDataStructureElementBase(const TElementColumnDataContext* AContext, TStructure* AStructure,
                                         TReportNodePropIndex AAccentuatedColumn)
      : TElementColumnData(AContext, AAccentuatedColumn), FStructure(AStructure) {}
  TStructure* Structure() const { return FStructure; }

  // 0: the structure's parent entity; 1: "Element %d-%d (%s)" with chain,
  // element number and structure type; 2: the material "(%s)" by its name, or
  // "(Material set %d)" by its number where the project holds no material of
  // that number; otherwise empty.
  std::string GetAsWideString() const override;
  TColor GetColor() const override;
  // The number of the element's node LocalEnumeration; the list's index error outside its nodes.
  std::int32_t GetNumber() const override;
  // The number of the node on the other side of that node; 0 without one.
  std::int32_t GetWallNumber() const override;
  std::int32_t GetClusterNumber() const override;
  std::int32_t GetElementID() const override;
  std::int32_t GetMatNumber() const override;
  // By structure type, then chain, then element number.
  int CompareTo(const TElementColumnData& AOther) const override;

protected:
  // For rows that learn their structure after they are made.
  void SetStructure(TStructure* AValue) { FStructure = AValue; }

private:
  TStructure* FStructure = nullptr;
};

// One row per structural element: "%s (El. %d)".
class TElementColumnDataStructureElement : public TElementColumnDataStructureElementBase {
public:
  using TElementColumnDataStructureElementBase::TElementColumnDataStructureElementBase;
  std::string GetAsWideString() const override;
};

class TElementColumnDataStructureElementNode : public TElementColumnDataStructureElementBase {
public:
  TElementColumnDataStructureElementNode(const TElementColumnDataContext* AContext, TStructure* AStructure,
                                         const TNode& ANode, TReportNodePropIndex AAccentuatedColumn)
      : TElementColumnDataStructureElementBase(AContext, AStructure, AAccentuatedColumn), FNode(ANode) {}
  const TNode& Node() const { return FNode; }

private:
  TNode FNode;
};

class TElementColumnDataStructureElementStressPoint : public TElementColumnDataStructureElementBase {
public:
  TElementColumnDataStructureElementStressPoint(const TElementColumnDataContext* AContext, TStructure* AStructure,
                                                TStressPoint* AStressPoint, TReportNodePropIndex AAccentuatedColumn)
      : TElementColumnDataStructureElementBase(AContext, AStructure, AAccentuatedColumn), FStressPoint(AStressPoint) {}
  TStressPoint* StressPoint() const { return FStressPoint; }

private:
  TStressPoint* FStressPoint = nullptr;
};

// --- rows of soil elements --------------------------------------------------------------------

// The row's cluster is its element's.
class TElementColumnDataSoilElement : public TElementColumnData {
public:
  TElementColumnDataSoilElement(const TElementColumnDataContext* AContext, TSoilElem* ASoilElement,
                                TReportNodePropIndex AAccentuatedColumn)
      : TElementColumnData(AContext, AAccentuatedColumn), FSoilElement(ASoilElement) {}
  TSoilElem* SoilElement() const { return FSoilElement; }
  TCluster* Cluster() const;

  // 0: "Clus. %d - El. %d"; 1: the cluster's material or "No soil"; 2: the
  // element's parent entity; otherwise empty.
  std::string GetAsWideString() const override;
  TColor GetColor() const override;
  std::int32_t GetNumber() const override;
  std::int32_t GetClusterNumber() const override;
  std::int32_t GetElementID() const override;
  std::int32_t GetMatNumber() const override;
  // By element number; 0 when either row has no element.
  int CompareTo(const TElementColumnData& AOther) const override;

private:
  TSoilElem* FSoilElement = nullptr;
};

class TElementColumnDataSoilElementNode : public TElementColumnDataSoilElement {
public:
  TElementColumnDataSoilElementNode(const TElementColumnDataContext* AContext, TSoilElem* ASoilElement,
                                    const TNode& ANode, TReportNodePropIndex AAccentuatedColumn)
      : TElementColumnDataSoilElement(AContext, ASoilElement, AAccentuatedColumn), FNode(ANode) {}
  const TNode& Node() const { return FNode; }
  // The node's number.
  std::int32_t GetNumber() const override;

private:
  TNode FNode;
};

// --- columns, adaptors and formatters ---------------------------------------------------------

// A column whose items are the rows of a list it does not own.
class TReferrerColumn : public TColumn {
public:
  TReferrerColumn(const TColumnClasses& AClasses, const TElementColumnDataList* AList)
      : TColumn(AClasses), FList(AList) {}
  std::string ClassName() const override { return "TReferrerColumn"; }
  int GetCount() const override { return FList ? FList->Count() : 0; }
  const void* GetItems(int AIndex) const override { return FList->Items(AIndex); }
  const TElementColumnDataList* List() const { return FList; }

private:
  const TElementColumnDataList* FList = nullptr;
};

// A fixed column the user may sort by.
class TElementColumnUserInterface : public TFixedColumnUserInterface {
public:
  using TFixedColumnUserInterface::TFixedColumnUserInterface;
  std::string ClassName() const override { return "TElementColumnUserInterface"; }
  bool GetIsAlwaysSorted() const override { return false; }
};

// The common base of the report adaptors; the hooks do nothing here.
class TColumnDataAdaptorTypes : public TColumnDataAdaptorDouble {
public:
  using TColumnDataAdaptorDouble::TColumnDataAdaptorDouble;
  std::string ClassName() const override { return "TColumnDataAdaptorTypes"; }
  virtual int GetTypeCount() const { return 0; }
  virtual void UpdateTypes() {}
};

// A row as the text, integer or double of one of its properties
// (ReportNodePropIndex); rpiData columns show the value of ContourType.
class TColumnDataAdaptorReport : public TColumnDataAdaptorTypes {
public:
  using TColumnDataAdaptorTypes::TColumnDataAdaptorTypes;
  std::string ClassName() const override { return "TColumnDataAdaptorReport"; }

  std::string AsString(const void* AItem) const override;
  std::int32_t AsInteger(const void* AItem) const override;
  // rpiData: NaN here (the structure adaptors read the data model); any other property: AsInteger.
  double AsDouble(const void* AItem) const override;
  // Descriptions by the rows' CompareTo, everything else as doubles.
  int Compare(const void* AItem1, const void* AItem2) const override;
  // Both rows set and of one element.
  bool SameGroup(const void* AItem1, const void* AItem2) const override;
  std::string DataUnit(const TDataModel*) const override { return {}; }
  TSortKeyKind SortKeyKind() const override { return TSortKeyKind::skCompare; }

  TReportNodePropIndex ReportNodePropIndex() const { return FReportNodePropIndex; }
  void SetReportNodePropIndex(TReportNodePropIndex AValue) { FReportNodePropIndex = AValue; }
  TContourType ContourType() const { return FContourType; }
  void SetContourType(TContourType AValue) { FContourType = AValue; }
  std::int32_t StateParameterIndex() const { return FStateParameterIndex; }
  void SetStateParameterIndex(std::int32_t AValue) { FStateParameterIndex = AValue; }
  TDataModel* DataModel() const { return FDataModel; }
  void SetDataModel(TDataModel* AValue) { FDataModel = AValue; }
  TSmoothingType SmoothingType() const { return FSmoothingType; }
  void SetSmoothingType(TSmoothingType AValue) { FSmoothingType = AValue; }
  bool IsSmoothingUsed() const { return FSmoothingType != TSmoothingType::stNoSmoothing; }

protected:
  // The row of an item; Exception for a null item or a column without property.
  const TElementColumnData& Row(const void* AItem) const;
  // The text with " *" when this column is the row's accentuated one.
  std::string Accentuated(const TElementColumnData& ARow, std::string AText) const;

private:
  TReportNodePropIndex FReportNodePropIndex = TReportNodePropIndex::rpiNone;
  TContourType FContourType = TContourType::ctUndefined;
  std::int32_t FStateParameterIndex = 0;
  TDataModel* FDataModel = nullptr;  // not owned
  TSmoothingType FSmoothingType = TSmoothingType::stNoSmoothing;
};

// Rows of structure nodes: values from the data model, NaN for a disabled
// structure or a result not shown for it.
class TColumnDataAdaptorReportStructureNode : public TColumnDataAdaptorReport {
public:
  using TColumnDataAdaptorReport::TColumnDataAdaptorReport;
  std::string ClassName() const override { return "TColumnDataAdaptorReportStructureNode"; }
  double AsDouble(const void* AItem) const override;
};

// Rows of structure stress points: values from the data model; plastic-point
// types as their texts.
class TColumnDataAdaptorReportStructureStressPoint : public TColumnDataAdaptorReport {
public:
  using TColumnDataAdaptorReport::TColumnDataAdaptorReport;
  std::string ClassName() const override { return "TColumnDataAdaptorReportStructureStressPoint"; }
  double AsDouble(const void* AItem) const override;
  std::string AsString(const void* AItem) const override;
};

// A row as its description, local number or colour.
class TColumnDataAdaptorStructureElement : public TColumnDataAdaptorDouble {
public:
  using TColumnDataAdaptorDouble::TColumnDataAdaptorDouble;
  std::string ClassName() const override { return "TColumnDataAdaptorStructureElement"; }
  std::string AsString(const void* AItem) const override;
  std::int32_t AsInteger(const void* AItem) const override;
  double AsDouble(const void* AItem) const override { return AsInteger(AItem); }
  int Compare(const void* AItem1, const void* AItem2) const override;
  std::string DataUnit(const TDataModel*) const override { return {}; }
  TSortKeyKind SortKeyKind() const override { return TSortKeyKind::skCompare; }

  TStructureElementPropIndex StructureElementPropIndex() const { return FStructureElementPropIndex; }
  void SetStructureElementPropIndex(TStructureElementPropIndex AValue) { FStructureElementPropIndex = AValue; }

private:
  TStructureElementPropIndex FStructureElementPropIndex = TStructureElementPropIndex::seiNone;
};

// A fixed column drawn as a box around each group, in the row's colour.
class TStructureElementColumnFormatter : public TFixedColumnFormatter {
public:
  explicit TStructureElementColumnFormatter(TObject* AOwner);
  ~TStructureElementColumnFormatter() override;
  std::string ClassName() const override { return "TStructureElementColumnFormatter"; }
  TCellBorders GetCellBorders() const override;
  TColor GetColor() const override;

private:
  std::unique_ptr<TColumnDataAdaptorStructureElement> FDataAdaptor;
};

// Light lines inside a group, a full one under its last row.
class TGroupedColumnFormatter : public TDefaultColumnFormatter {
public:
  using TDefaultColumnFormatter::TDefaultColumnFormatter;
  std::string ClassName() const override { return "TGroupedColumnFormatter"; }
  TCellBorders GetCellBorders() const override;
};

}  // namespace qvx
