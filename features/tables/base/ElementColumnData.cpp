/*
 * Supplies the rows behind element-based table columns and turns them into numbers, text and sort
 * order. A list places its rows in large memory blocks and hands them to the columns as untyped
 * pointers, which RowOf turns back into rows. The adaptors pick one property of a row by their
 * property index, and the data property is fetched from the data model when asked for. A
 * description spans several lines of a group: the adaptor first stores the wanted line in the row,
 * then asks for its text. Sorting and grouping both rest on CompareTo, so rows that compare as 0
 * are shown as one group.
 */
#include "features/tables/base/ElementColumnData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/HiddenSettings.h"
#include "core/SystemColors.h"
#include "core/Translate.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/Entity.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

namespace element_column_data {

// The smallest block that Allocate requests; larger ones come from a reserved count or a single
// large request.
constexpr std::size_t kRowBlockSize = 64 * 1024;

// The description of the first parent of the entity of the object, escaped;
// empty without entity model, entity or parent.
template <class T>
std::string ParentDescriptionOf(TModel* AModel, const T* AObject) {
  if (!AModel || !AObject) return {};
  TEntity* entity = nullptr;
  try {
    // The lookup reports failure by exception. EListError is taken as an object without an entity
    // and so without a parent; other exceptions pass through.
    entity = AModel->EntityRegistry().GetInternalEntity(AObject);
  } catch (const EListError&) {
    return {};
  }
  if (!entity) return {};
  // The result is drawn as formatted text, so a name such as "Wall_1" must be escaped or its
  // underscore would be read as markup.
  return EscapeSubAndSuperscriptCodes(GetParentDescription(entity));
}

// Reduces a 64-bit difference to -1, 0 or 1. Callers widen before subtracting: 2000000000 minus
// -2000000000 does not fit in 32 bits.
int Sign(std::int64_t AValue) { return AValue > 0 ? 1 : (AValue < 0 ? -1 : 0); }

// The cast checks nothing, so the pointer must have been made from a TElementColumnData pointer,
// not directly from one to a derived row.
const TElementColumnData* RowOf(const void* AItem) { return static_cast<const TElementColumnData*>(AItem); }

std::int32_t RoundedToInt32(double AValue) {
  // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  const double rounded = std::nearbyint(AValue);
  // Written as a negated range test so that not-a-number, for which both comparisons are false, is
  // rejected as well.
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) throw ERangeError("Range check error");
  return static_cast<std::int32_t>(rounded);
}

// Rows compared by CompareTo; a missing row first.
int CompareRows(const void* AItem1, const void* AItem2) {
  // Two missing rows are equal, and one missing row sorts before a present one, which keeps the
  // order consistent in both directions.
  if (!AItem1 || !AItem2) return AItem1 ? 1 : (AItem2 ? -1 : 0);
  return Sign(RowOf(AItem1)->CompareTo(*RowOf(AItem2)));
}

// At 32 bytes a block of 64 KB holds 2048 rows; a field that pushes the row over the limit stops
// the build.
static_assert(sizeof(TElementColumnDataSoilElement) <= 32, "soil rows stay small");

}  // namespace element_column_data

using namespace element_column_data;

// --- the list ---------------------------------------------------------------------------------

TElementColumnDataList::TElementColumnDataList(TDataModel* ADataModel, TModel* AModel) : FContext{ADataModel, AModel} {}

TElementColumnDataList::~TElementColumnDataList() { Clear(); }

// The list keeps ownership. Blocks are never moved, so the pointer stays valid while rows are
// added and ends with Clear or the list itself.
TElementColumnData* TElementColumnDataList::Items(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  return FItems[static_cast<std::size_t>(AIndex)];
}

void TElementColumnDataList::Clear() {
  // Rows live inside the blocks and were not allocated one by one, so they are destroyed by
  // explicit destructor calls and never deleted. This must happen before the blocks that hold them
  // are released.
  for (TElementColumnData* row : FItems) row->~TElementColumnData();
  FItems.clear();
  FBlocks.clear();
  // With both at 0 the next Allocate starts a new block.
  FBlockUsed = 0;
  FBlockSize = 0;
}

void* TElementColumnDataList::Allocate(std::size_t ASize, std::size_t AAlignment) {
  // Rounds the used size up to the next multiple of the alignment: 20 bytes used with an alignment
  // of 8 gives offset 24.
  std::size_t offset = (FBlockUsed + AAlignment - 1) / AAlignment * AAlignment;
  // Only the last block is ever filled. What is left in it when a row does not fit stays unused
  // until Clear.
  if (FBlocks.empty() || offset + ASize > FBlockSize) {
    // A reserved count makes one block of its size (up to 1 GB); otherwise blocks of 64 KB.
    FBlockSize = std::max({kRowBlockSize, ASize, std::min<std::size_t>(FNextBlockSize, std::size_t{1} << 30)});
    // The reserved size counts for one block only; later ones go back to the normal size.
    FNextBlockSize = 0;
    FBlocks.push_back(std::make_unique<std::byte[]>(FBlockSize));
    offset = 0;
  }
  void* place = FBlocks.back().get() + offset;
  FBlockUsed = offset + ASize;
  return place;
}

void TElementColumnData::SetLocalEnumeration(std::int32_t AValue) {
  // The number is stored in 16 bits. It selects a node of the element, so a value out of range is
  // refused instead of being cut to a different node.
  if (AValue < std::numeric_limits<std::int16_t>::min() || AValue > std::numeric_limits<std::int16_t>::max())
    throw ERangeError("Range check error");
  FLocalEnumeration = static_cast<std::int16_t>(AValue);
}

void TElementColumnData::SetLocalRowIndex(std::int32_t AValue) const {
  FLocalRowIndex = static_cast<std::int16_t>(std::clamp<std::int32_t>(AValue, std::numeric_limits<std::int16_t>::min(),
                                                                      std::numeric_limits<std::int16_t>::max()));
}

// --- structural elements -----------------------------------------------------------------------

std::string TElementColumnDataStructureElementBase::GetAsWideString() const {
  const TStructure& s = *FStructure;
  // The lines of the group: the parent's description (when the element has a parent), the element, its material;
  // an element without parent opens with itself, so that a group of one row still names its element.
  const std::string parent = ParentDescriptionOf(Model(), &s);
  // Shifts the lines up by one when there is no parent. Index 0 then gives case 1, the element,
  // and index 1 gives case 2, the material; with a parent they give the parent and the element.
  const std::int32_t line = parent.empty() ? LocalRowIndex() + 1 : LocalRowIndex();
  switch (line) {
    case 0: return parent;
    case 1:
      return Format(TranslateText("Element %d-%d (%s)"),
                    {s.ChainNo(), s.ID(), StructureTypeNames()[s.StructureType()]});
    case 2: {
      std::string name;
      // Kept apart from the name, so that a material with an empty name still counts as found.
      bool found = false;
      if (TDataModel* dataModel = DataModel()) {
        if (UseLegacyMaterials()) {
          if (const TQvxMaterial_Virtual* material = dataModel->GetStructureMaterial(s)) {
            name = material->Identification();
            found = true;
          }
        } else if (const TQvxMaterialX_Virtual* material = dataModel->GetStructureMaterialX(s)) {
          name = material->Identification();
          found = true;
        }
      }
      // A structure whose material the project does not give (no set of it: the database alone of a project
      // that keeps its structures' sets in the step files) names none, not a set 0.
      if (!found && s.GetMaterialID() < 1) return {};
      // With a material the line is its name in brackets; without one, a structure of material
      // number 3 reads "(Material set 3)".
      const std::string text =
          found ? Format("(%s)", {name}) : Format(TranslateText("(Material set %d)"), {s.GetMaterialID()});
      return EscapeSubAndSuperscriptCodes(text);
    }
    default: return {};
  }
}

TColor TElementColumnDataStructureElementBase::GetColor() const { return clBtnFace; }

std::int32_t TElementColumnDataStructureElementBase::GetNumber() const {
  // Local enumeration counts from 1 and the node list from 0, so row 1 shows node 0. A row left at
  // 0 gives index -1 and raises the list error.
  const std::int32_t index = LocalEnumeration() - 1;
  if (index < 0 || index >= FStructure->Nodes().Count())
    throw EListError(Format("List index out of bounds (%d)", {index}));
  return FStructure->Nodes()[index].ID();
}

std::int32_t TElementColumnDataStructureElementBase::GetWallNumber() const {
  const std::int32_t index = LocalEnumeration() - 1;
  if (index < 0 || index >= FStructure->Nodes().Count())
    throw EListError(Format("List index out of bounds (%d)", {index}));
  const TNode other = FStructure->GetNodeOtherSide(FStructure->Nodes()[index]);
  // 0 stands for a node that has no partner on the other side.
  return other ? other.ID() : 0;
}

std::int32_t TElementColumnDataStructureElementBase::GetClusterNumber() const { return FStructure->ChainNo(); }
std::int32_t TElementColumnDataStructureElementBase::GetElementID() const { return FStructure->ID(); }
std::int32_t TElementColumnDataStructureElementBase::GetMatNumber() const { return FStructure->GetMaterialID(); }

int TElementColumnDataStructureElementBase::CompareTo(const TElementColumnData& AOther) const {
  const auto* other = dynamic_cast<const TElementColumnDataStructureElementBase*>(&AOther);
  // A row that does not belong to a structure never compares equal here, so the two cannot share a
  // group.
  if (!other) return 1;
  const TStructure& a = *FStructure;
  const TStructure& b = *other->FStructure;
  // Type decides first, then chain, then element number: within one type, element 1-13 comes
  // before 2-4. The node or stress point of the row takes no part, so the rows of one element
  // compare as equal.
  if (a.StructureType() != b.StructureType())
    return static_cast<int>(a.StructureType()) - static_cast<int>(b.StructureType());
  if (a.ChainNo() != b.ChainNo()) return Sign(static_cast<std::int64_t>(a.ChainNo()) - b.ChainNo());
  return Sign(static_cast<std::int64_t>(a.ID()) - b.ID());
}

std::string TElementColumnDataStructureElement::GetAsWideString() const {
  // The element's number once, on the group's first line: after its parent's description; an element without
  // parent opens with its own line, "Element 1-13 (Plate)", which holds the number already.
  const std::string text = TElementColumnDataStructureElementBase::GetAsWideString();
  // Only the parent line gets the number. For element 13 under a parent "Wall" the first line
  // reads "Wall (El. 13)", and the lines after it are returned as they are.
  if (LocalRowIndex() != 0 || ParentDescriptionOf(Model(), Structure()).empty()) return text;
  return Format(TranslateText("%s (El. %d)"), {text, Structure()->ID()});
}

// --- soil elements -----------------------------------------------------------------------------

TCluster* TElementColumnDataSoilElement::Cluster() const { return FSoilElement ? FSoilElement->Cluster() : nullptr; }

std::string TElementColumnDataSoilElement::GetAsWideString() const {
  const TSoilElem& e = *FSoilElement;
  switch (LocalRowIndex()) {
    case 0: return Format(TranslateText("Clus. %d - El. %d"), {e.ClusterID(), e.GlobalID().AsOneBasedIndex()});
    case 1: {
      const TCluster* cluster = Cluster();
      if (cluster && cluster->HasMaterial()) {
        // The legacy set is used only if the setting is on and the cluster has one; otherwise the
        // newer material is tried. A cluster that yields neither falls through to the "No soil"
        // text.
        if (UseLegacyMaterials() && cluster->Material())
          return EscapeSubAndSuperscriptCodes(cluster->Material()->Identification());
        if (cluster->MaterialX()) return EscapeSubAndSuperscriptCodes(cluster->MaterialX()->Identification());
      }
      return TranslateText("No soil");
    }
    case 2: return ParentDescriptionOf(Model(), FSoilElement);
    default: return {};
  }
}

TColor TElementColumnDataSoilElement::GetColor() const { return FSoilElement->MatColor(); }
std::int32_t TElementColumnDataSoilElement::GetNumber() const { return FSoilElement->GlobalID().AsOneBasedIndex(); }
std::int32_t TElementColumnDataSoilElement::GetClusterNumber() const { return FSoilElement->ClusterID(); }
std::int32_t TElementColumnDataSoilElement::GetElementID() const { return FSoilElement->GlobalID().AsOneBasedIndex(); }
std::int32_t TElementColumnDataSoilElement::GetMatNumber() const { return FSoilElement->MaterialID(); }

int TElementColumnDataSoilElement::CompareTo(const TElementColumnData& AOther) const {
  const auto* other = dynamic_cast<const TElementColumnDataSoilElement*>(&AOther);
  // Without two soil elements there is nothing to order by, and the rows count as equal.
  if (!other || !FSoilElement || !other->FSoilElement) return 0;
  return Sign(static_cast<std::int64_t>(FSoilElement->GlobalID().AsOneBasedIndex()) -
              other->FSoilElement->GlobalID().AsOneBasedIndex());
}

std::int32_t TElementColumnDataSoilElementNode::GetNumber() const { return FNode.ID(); }

// --- the report adaptor -------------------------------------------------------------------------

const TElementColumnData& TColumnDataAdaptorReport::Row(const void* AItem) const {
  // Callers that accept an empty cell test for null themselves before coming here, so this
  // exception marks a call that needed a row.
  if (!AItem) throw EInvalidCast("Invalid class typecast");
  if (FReportNodePropIndex == TReportNodePropIndex::rpiNone)
    throw Exception("Fatal error: the column shows no property of its rows");
  return *RowOf(AItem);
}

std::string TColumnDataAdaptorReport::Accentuated(const TElementColumnData& ARow, std::string AText) const {
  // The star is appended only if this column shows the property that the row names as its
  // accentuated one.
  if (FReportNodePropIndex == ARow.AccentuatedColumn()) AText += " *";
  return AText;
}

std::int32_t TColumnDataAdaptorReport::AsInteger(const void* AItem) const {
  if (!AItem) return 0;
  const TElementColumnData& r = Row(AItem);
  using enum TReportNodePropIndex;
  switch (FReportNodePropIndex) {
    case rpiNodeNumber: return r.GetNumber();
    case rpiWallNodeNumber: return r.GetWallNumber();
    case rpiNodeDescription: return r.GetElementID();
    case rpiNodeLocalEnumeration: return r.LocalEnumeration();
    case rpiNodeColor: return r.GetColor();
    case rpiNodeMatDescription: return r.GetMatNumber();
    case rpiNodeCluster: return r.GetClusterNumber();
    // AsDouble is virtual, so a derived adaptor delivers the result value here. A value that is
    // not a number or exceeds 32 bits raises the range error.
    case rpiData: return RoundedToInt32(AsDouble(AItem));
    case rpiNone: break;
  }
  return 0;
}

double TColumnDataAdaptorReport::AsDouble(const void* AItem) const {
  // Returning here for the data property also stops a loop, because AsInteger calls AsDouble for
  // that property and AsDouble calls AsInteger for the others.
  if (FReportNodePropIndex == TReportNodePropIndex::rpiData) return std::numeric_limits<double>::quiet_NaN();
  return AsInteger(AItem);
}

std::string TColumnDataAdaptorReport::AsString(const void* AItem) const {
  if (!AItem) return {};
  const TElementColumnData& r = Row(AItem);
  using enum TReportNodePropIndex;
  std::string text;
  switch (FReportNodePropIndex) {
    case rpiNodeNumber:
    case rpiWallNodeNumber:
    case rpiNodeLocalEnumeration:
    case rpiNodeColor: text = IntToStr(AsInteger(AItem)); break;
    case rpiNodeDescription:
      // The line must be stored before the text is requested, as the row chooses its text by it.
      // Without a formatter the first line is used.
      r.SetLocalRowIndex(ColumnFormatter() ? ColumnFormatter()->LocalRowIndex : 0);
      text = r.AsWideString();
      break;
    case rpiNodeMatDescription:
      // Asks for a fixed line whatever the formatter says; for a soil row that is the material
      // name. The row keeps this index until the next call sets another.
      r.SetLocalRowIndex(1);
      text = r.AsWideString();
      break;
    case rpiNodeCluster:
    case rpiData: {
      const double value = AsDouble(AItem);
      // The formatter decides how the number looks, if there is one; cluster numbers take this
      // path too, as doubles.
      text = ColumnFormatter() ? ColumnFormatter()->DoubleAsString(value) : FloatToStr(value);
      break;
    }
    case rpiNone: break;
  }
  return Accentuated(r, std::move(text));
}

int TColumnDataAdaptorReport::Compare(const void* AItem1, const void* AItem2) const {
  // Description columns sort by the elements themselves and not by the displayed text, so element
  // 2 comes before element 10.
  if (FReportNodePropIndex == TReportNodePropIndex::rpiNodeDescription ||
      FReportNodePropIndex == TReportNodePropIndex::rpiNodeMatDescription)
    return CompareRows(AItem1, AItem2);
  // Missing rows are ordered before any value is read, with the same rule as CompareRows.
  if (!AItem1 || !AItem2) return AItem1 ? 1 : (AItem2 ? -1 : 0);
  return CompareDoubles(AsDouble(AItem1), AsDouble(AItem2));
}

bool TColumnDataAdaptorReport::SameGroup(const void* AItem1, const void* AItem2) const {
  // Two missing rows are not a group, although CompareRows calls them equal.
  return AItem1 && AItem2 && RowOf(AItem1)->CompareTo(*RowOf(AItem2)) == 0;
}

double TColumnDataAdaptorReportStructureNode::AsDouble(const void* AItem) const {
  const auto* r = dynamic_cast<const TElementColumnDataStructureElementBase*>(RowOf(AItem));
  // Null ends up here too, since a dynamic_cast of null gives null: the base then answers
  // not-a-number for data and 0 for other properties.
  if (!r) return TColumnDataAdaptorReport::AsDouble(AItem);
  TStructure* s = r->Structure();
  // The adaptor's own data model goes first; the model in the row's context is the fallback.
  TDataModel* dataModel = DataModel() ? DataModel() : r->DataModel();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  // Tested before the property is looked at, so for a disabled or skipped element every property
  // reads as not-a-number here, not just the result.
  if (!s->Enabled() || (dataModel && dataModel->DoSkipResultDisplay(ContourType(), s))) return nan;
  if (ReportNodePropIndex() != TReportNodePropIndex::rpiData) return TColumnDataAdaptorReport::AsDouble(AItem);
  const auto* nodeRow = dynamic_cast<const TElementColumnDataStructureElementNode*>(r);
  // A result belongs to a node, so a structure row that is not a node row has none.
  if (!nodeRow || !dataModel) return nan;
  bool failed = false;
  const double value =
      dataModel->GetStructureNodeContourTypeData(ContourType(), s, nodeRow->Node(), IsSmoothingUsed(), &failed);
  return failed ? nan : value;
}

double TColumnDataAdaptorReportStructureStressPoint::AsDouble(const void* AItem) const {
  if (ReportNodePropIndex() != TReportNodePropIndex::rpiData) return TColumnDataAdaptorReport::AsDouble(AItem);
  const auto* r = dynamic_cast<const TElementColumnDataStructureElementStressPoint*>(RowOf(AItem));
  // The row may be null or of another type at this point, hence the guarded access; the next line
  // covers both cases.
  TDataModel* dataModel = DataModel() ? DataModel() : (r ? r->DataModel() : nullptr);
  if (!r || !dataModel) return std::numeric_limits<double>::quiet_NaN();
  bool hidden = false;
  return dataModel->GetStructureStressPointContourTypeData(ContourType(), r->Structure(), r->StressPoint(), &hidden);
}

std::string TColumnDataAdaptorReportStructureStressPoint::AsString(const void* AItem) const {
  // For plastic-point contour types the cell shows a text from the data model instead of a
  // formatted number. It still passes through Accentuated, so the star appears as in other
  // columns.
  if (AItem && ReportNodePropIndex() == TReportNodePropIndex::rpiData && IsPlasticPointContourType(ContourType())) {
    const auto* r = dynamic_cast<const TElementColumnDataStructureElementStressPoint*>(RowOf(AItem));
    TDataModel* dataModel = DataModel() ? DataModel() : (r ? r->DataModel() : nullptr);
    if (r && dataModel) {
      bool hidden = false;
      return Accentuated(*r, dataModel->GetStructureStressPointContourTypeText(ContourType(), r->Structure(),
                                                                               r->StressPoint(), &hidden));
    }
  }
  // Reached for null items, other properties and contour types, and rows without a stress point or
  // data model.
  return TColumnDataAdaptorReport::AsString(AItem);
}

// --- the structure-element adaptor ---------------------------------------------------------------

std::int32_t TColumnDataAdaptorStructureElement::AsInteger(const void* AItem) const {
  if (!AItem) return 0;
  const TElementColumnData& r = *RowOf(AItem);
  switch (FStructureElementPropIndex) {
    // A description has no numeric form and gives 0, whereas a column with no property set leaves
    // the switch and raises the exception.
    case TStructureElementPropIndex::seiDescription: return 0;
    case TStructureElementPropIndex::seiLocalEnumeration: return r.LocalEnumeration();
    case TStructureElementPropIndex::seiColor: return r.GetColor();
    case TStructureElementPropIndex::seiNone: break;
  }
  throw Exception("Fatal error: the column shows no property of its rows");
}

std::string TColumnDataAdaptorStructureElement::AsString(const void* AItem) const {
  if (!AItem) return {};
  if (FStructureElementPropIndex == TStructureElementPropIndex::seiDescription) {
    const TElementColumnData& r = *RowOf(AItem);
    r.SetLocalRowIndex(ColumnFormatter() ? ColumnFormatter()->LocalRowIndex : 0);
    return r.AsWideString();
  }
  return IntToStr(AsInteger(AItem));
}

int TColumnDataAdaptorStructureElement::Compare(const void* AItem1, const void* AItem2) const {
  // Must be handled apart, because AsInteger gives 0 for each description and all rows would
  // compare as equal.
  if (FStructureElementPropIndex == TStructureElementPropIndex::seiDescription) return CompareRows(AItem1, AItem2);
  if (!AItem1 || !AItem2) return AItem1 ? 1 : (AItem2 ? -1 : 0);
  return CompareDoubles(AsDouble(AItem1), AsDouble(AItem2));
}

// --- formatters ----------------------------------------------------------------------------------

TStructureElementColumnFormatter::TStructureElementColumnFormatter(TObject* AOwner)
    : TFixedColumnFormatter(AOwner), FDataAdaptor(std::make_unique<TColumnDataAdaptorStructureElement>(nullptr)) {
  // The private adaptor is fixed to the colour property, so GetColor can read the background of a
  // row through it.
  FDataAdaptor->SetStructureElementPropIndex(TStructureElementPropIndex::seiColor);
}

TStructureElementColumnFormatter::~TStructureElementColumnFormatter() = default;

TCellBorders TStructureElementColumnFormatter::GetCellBorders() const {
  using S = TCellBorderStyle;
  // Frames the group as one box. In a group of three rows, index 0 has the third border full,
  // index 1 has neither the third nor the fourth, and index 2 has the fourth; a group of one row
  // has both.
  return MakeCellBorders(S::cbsFull, S::cbsFull, LocalRowIndex == 0 ? S::cbsFull : S::cbsNone,
                         LocalRowIndex >= LocalRows - 1 ? S::cbsFull : S::cbsNone);
}

TColor TStructureElementColumnFormatter::GetColor() const {
  // Value is the row shown in the cell and must be a TElementColumnData pointer. Cells without a
  // row use the inherited colour.
  if (Value) return FDataAdaptor->AsInteger(Value);
  return TFixedColumnFormatter::GetColor();
}

TCellBorders TGroupedColumnFormatter::GetCellBorders() const {
  using S = TCellBorderStyle;
  // Light lines separate the rows inside a group and a full one ends it: with three rows, indexes
  // 0 and 1 are light and index 2 is full.
  return MakeCellBorders(S::cbsNone, S::cbsLight, S::cbsNone,
                         LocalRowIndex >= LocalRows - 1 ? S::cbsFull : S::cbsLight);
}

}  // namespace qvx
