/*
 * Turns nodes of the data model into row objects and lets column adaptors read one property from
 * each row, chosen by the property index set on the adaptor. The headers come from two
 * process-wide name arrays, so the Register functions have to run before CreateColumns, or the
 * columns get empty names. For the input nodes, a list of node numbers is resolved against the
 * mesh. For the fixities, four lists of node numbers are first folded into one set of bits per
 * node, and the nodes are then walked once in mesh order.
 */
#include "features/tables/TableDataInputNodes.h"

#include <array>
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/Translate.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "runtime/Format.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

namespace table_data_input_nodes {

using TInputNodeNames = std::array<std::string, EnumCount<TInputNodesPropIndex>()>;
using TNodeFixNames = std::array<std::string, EnumCount<TNodeFixPropIndex>()>;

// The array is a function-local static, built on the first call, so code that runs during static
// initialisation can use it too. Its strings stay empty until registration.
TInputNodeNames& InputNodeNames() {
  static TInputNodeNames names;
  return names;
}

// Works as InputNodeNames does, with a separate array, so either table can be registered or
// cleared without the other.
TNodeFixNames& NodeFixNames() {
  static TNodeFixNames names;
  return names;
}

// The pointer must have been made from a TObject pointer, which is why the cast goes back through
// TObject before it goes down to the row class. Nothing is tested here: callers rule out null
// first, and a row of another class would be read as the wrong type.
const TInputNodes& InputNodeRow(const void* AItem) {
  return *static_cast<const TInputNodes*>(static_cast<const TObject*>(AItem));
}

// Follows the same pointer rule as InputNodeRow, for the rows of the fixity table.
const TNodeFixData& NodeFixRow(const void* AItem) {
  return *static_cast<const TNodeFixData*>(static_cast<const TObject*>(AItem));
}

// The fixed directions of each node number: a table by number for the numbers
// 1 .. 4 × the node count (meshes number their nodes so), a hash for the rest.
class TFixityFlags {
public:
  // Each direction has its own bit, so the flags of one node combine by OR: a node fixed in X and
  // in rotation holds 1 + 8 = 9.
  static constexpr std::uint8_t kX = 1, kY = 2, kZ = 4, kR = 8;
  // The extra element makes the highest number usable as an index. Ten nodes give 41 elements, so
  // numbers 1 to 40 are looked up in the table and 41 goes to the hash. A negative count is taken
  // as 0, which leaves one element that no number uses.
  explicit TFixityFlags(std::int32_t ANodeCount)
      : FTable(static_cast<std::size_t>(std::max(ANodeCount, 0)) * 4 + 1, 0) {}
  // Adds the flag to what is already there, so the lists can be marked in any order and a number
  // that occurs twice changes nothing.
  void Mark(const TQvxIntegerList& AList, std::uint8_t AFlag) {
    for (int i = 0; i < AList.Count(); ++i) {
      const std::int32_t id = AList[i];
      // The test for a positive number comes before the cast, because a negative number cast to
      // size_t would become a huge value. Zero and negative numbers are kept in the hash.
      if (id > 0 && static_cast<std::size_t>(id) < FTable.size()) FTable[static_cast<std::size_t>(id)] |= AFlag;
      else FOthers[id] |= AFlag;
    }
  }
  // Must split the numbers exactly as Mark does, or a marked number would be looked up in the
  // wrong container. A number that was never marked gives 0.
  std::uint8_t Of(std::int32_t AID) const {
    if (AID > 0 && static_cast<std::size_t>(AID) < FTable.size()) return FTable[static_cast<std::size_t>(AID)];
    // Spares the hash lookup for each node when every marked number fitted the table.
    if (FOthers.empty()) return 0;
    const auto found = FOthers.find(AID);
    return found == FOthers.end() ? 0 : found->second;
  }

private:
  std::vector<std::uint8_t> FTable;
  std::unordered_map<std::int32_t, std::uint8_t> FOthers;
};

}  // namespace table_data_input_nodes

using namespace table_data_input_nodes;

// --- column names --------------------------------------------------------------------------------

const std::string& InputNodeColumnName(TInputNodesPropIndex AIndex) {
  // The reference points into the shared array, so a later Register or Unregister call changes the
  // text behind it.
  return InputNodeNames()[static_cast<std::size_t>(AIndex)];
}

const std::string& NodeFixityColumnName(TNodeFixPropIndex AIndex) {
  return NodeFixNames()[static_cast<std::size_t>(AIndex)];
}

// The texts stand in the order of TInputNodesPropIndex, since the index is cast straight to an
// array position. A property added to the enum without a text here would get an empty name.
void RegisterInputNodeColumnNames() {
  InputNodeNames() = {TranslateText("None"), TranslateText("Index"), TranslateText("Node"),
                      TranslateText("X"),    TranslateText("Y"),     TranslateText("Z")};
}

// The order has to follow TNodeFixPropIndex, for the same reason as with the input nodes.
void RegisterNodeFixityColumnNames() {
  NodeFixNames() = {TranslateText("None"),      TranslateText("Node"),      TranslateText("Fixity_x#"),
                    TranslateText("Fixity_y#"), TranslateText("Fixity_z#"), TranslateText("Rotation fixity")};
}

// Assigning an empty array clears the strings but keeps the elements, so a name asked for
// afterwards is empty rather than out of range.
void UnregisterInputNodeColumnNames() { InputNodeNames() = {}; }
void UnregisterNodeFixityColumnNames() { NodeFixNames() = {}; }

// --- input nodes -----------------------------------------------------------------------------------

std::int32_t TColumnDataAdaptorInputNodes::AsInteger(const void* AItem) const {
  if (!AItem) return 0;
  const TInputNodes& row = InputNodeRow(AItem);
  switch (FInputNodesPropIndex) {
    case TInputNodesPropIndex::linIndex: return row.Index();
    case TInputNodesPropIndex::linID: return row.Node().ID();
    default: return 0;
  }
}

// Only the coordinates are converted to presentation units. The index and the node number leave
// through the default branch before the conversion, since they are not distances.
double TColumnDataAdaptorInputNodes::AsDouble(const void* AItem) const {
  if (!AItem) return 0.0;
  const TInputNodes& row = InputNodeRow(AItem);
  double value = 0.0;
  switch (FInputNodesPropIndex) {
    case TInputNodesPropIndex::linCoordX: value = row.Node().Coord().X; break;
    case TInputNodesPropIndex::linCoordY: value = row.Node().Coord().Y; break;
    case TInputNodesPropIndex::linCoordZ: value = row.Node().Coord().Z; break;
    default: return AsInteger(AItem);
  }
  // Without a TGenInfo the stored value is returned unconverted, and DataUnit then gives an empty
  // unit to match.
  return FGenInfo ? FGenInfo->GetPresentationValueFromStorage(value, TQuantityType_DataModel::qtdmDistance) : value;
}

std::string TColumnDataAdaptorInputNodes::AsString(const void* AItem) const {
  if (!AItem) return {};
  if (FInputNodesPropIndex == TInputNodesPropIndex::linIndex || FInputNodesPropIndex == TInputNodesPropIndex::linID)
    return Format("%d", {AsInteger(AItem)});
  // The row is no double: its coordinate is, as the formatter writes it.
  const double value = AsDouble(AItem);
  return ColumnFormatter() ? ColumnFormatter()->DoubleAsString(value) : FloatToStr(value);
}

std::string TColumnDataAdaptorInputNodes::DataUnit(const TDataModel*) const {
  switch (FInputNodesPropIndex) {
    case TInputNodesPropIndex::linCoordX:
    case TInputNodesPropIndex::linCoordY:
    case TInputNodesPropIndex::linCoordZ:
      return FGenInfo ? Format("%s", {FGenInfo->QuantityTypeToString(TQuantityType_DataModel::qtdmDistance)})
                      : std::string();
    default: return {};
  }
}

// Index and node number sort as whole numbers, and the coordinates by the value of AsDouble.
TSortKeyKind TColumnDataAdaptorInputNodes::SortKeyKind() const {
  return FInputNodesPropIndex == TInputNodesPropIndex::linIndex || FInputNodesPropIndex == TInputNodesPropIndex::linID
             ? TSortKeyKind::skInteger
             : TSortKeyKind::skDouble;
}

void TTableDataInputNodes::CreateTables() { AddTable(TranslateText("Input nodes"), true); }

void TTableDataInputNodes::CreateColumns() {
  // A missing data model leaves genInfo null, and the table then gets its columns without Z and
  // without units.
  TGenInfo* genInfo = DataModel() ? DataModel()->GenInfo() : nullptr;
  const auto add = [&](TInputNodesPropIndex AIndex, bool AKey) {
    AddTableColumn<TColumnDataAdaptorInputNodes>(0, AKey, InputNodeColumnName(AIndex),
                                                 [&](TColumnDataAdaptorInputNodes& AAdaptor) {
                                                   AAdaptor.SetInputNodesPropIndex(AIndex);
                                                   AAdaptor.SetGenInfo(genInfo);
                                                 });
  };
  add(TInputNodesPropIndex::linIndex, true);
  add(TInputNodesPropIndex::linID, true);
  add(TInputNodesPropIndex::linCoordX, false);
  add(TInputNodesPropIndex::linCoordY, false);
  if (DataModel() && DataModel()->Is3D()) add(TInputNodesPropIndex::linCoordZ, false);
}

// The row index is the position in the input-node list, not in the table, so skipped entries leave
// gaps: the numbers 5, 0, 7 give rows with the indices 0 and 2. A number listed twice gives two
// rows.
void TTableDataInputNodes::FillRows() {
  TDataModel* dataModel = DataModel();
  if (!dataModel) return;
  const TQvxIntegerList& numbers = dataModel->InputNodes();
  const TNodeList& nodes = dataModel->Nodes();
  TObjectRowList& rows = RowList(0);
  for (int i = 0; i < numbers.Count(); ++i) {
    const std::int32_t number = numbers[i];
    if (number == 0) continue;
    // The node at position number - 1 when it carries the number, else the first that does.
    TNode node = nodes.Get(number);
    // The search by number is the fallback for meshes whose numbers do not match the positions. If
    // it finds nothing either, the entry gets no row.
    if (!node) node = TNodeList::FindNodeByID(nodes, number);
    if (node) rows.Add(std::make_unique<TInputNodes>(node, i));
  }
}

// --- node fixities -----------------------------------------------------------------------------------

std::int32_t TColumnDataAdaptortNodeFixities::AsInteger(const void* AItem) const {
  return AItem && FNodeFixPropIndex == TNodeFixPropIndex::nfID ? NodeFixRow(AItem).Node().ID() : 0;
}

double TColumnDataAdaptortNodeFixities::AsDouble(const void* AItem) const { return AsInteger(AItem); }

// The fixity columns have no numeric value, since AsInteger and AsDouble give 0 for them. Their
// content exists only as the text made here.
std::string TColumnDataAdaptortNodeFixities::AsString(const void* AItem) const {
  if (!AItem) return {};
  const TNodeFixData& row = NodeFixRow(AItem);
  bool fixed = false;
  switch (FNodeFixPropIndex) {
    case TNodeFixPropIndex::nfNone: return {};
    case TNodeFixPropIndex::nfID: return Format("%d", {AsInteger(AItem)});
    case TNodeFixPropIndex::nfFixX: fixed = row.FixX(); break;
    case TNodeFixPropIndex::nfFixY: fixed = row.FixY(); break;
    case TNodeFixPropIndex::nfFixZ: fixed = row.FixZ(); break;
    case TNodeFixPropIndex::nfFixR: fixed = row.FixR(); break;
  }
  return fixed ? "X" : "";
}

// The numeric values of a fixity column are 0 for every row, so a numeric key could not tell fixed
// nodes from free ones.
TSortKeyKind TColumnDataAdaptortNodeFixities::SortKeyKind() const {
  return FNodeFixPropIndex == TNodeFixPropIndex::nfID ? TSortKeyKind::skInteger : TSortKeyKind::skCompare;
}

std::unique_ptr<TVisualizationDataBase> TTableDataNodeFixities::Clone() const {
  return TTabelDataModel::Create<TTableDataNodeFixities>(ProjectManager());
}

void TTableDataNodeFixities::CreateTables() {
  // Without a project the step is empty and the caption ends after the comma.
  const std::string step =
      EscapeFormatCodes(ProjectManager() ? ProjectManager()->GetPhaseStepDescription() : std::string());
  AddTable(Format(TranslateText("Node fixities, %s"), {step}), true);
}

void TTableDataNodeFixities::CreateColumns() {
  // The columns come before the rows: whether a listed node is fixed in
  // rotation is asked of the fixity lists here.
  FHasRotFix = false;
  if (TDataModel* dataModel = DataModel()) {
    // Only the rotation list is marked, as the other directions do not decide which columns exist.
    // The walk over the nodes ignores list entries that name no node of the mesh, and it stops at
    // the first match.
    TFixityFlags rotations(dataModel->Nodes().Count());
    rotations.Mark(dataModel->RotFix(), TFixityFlags::kR);
    for (const TNode& node : dataModel->Nodes())
      if (rotations.Of(node.ID()) != 0) {
        FHasRotFix = true;
        break;
      }
  }
  const auto add = [&](TNodeFixPropIndex AIndex, bool AKey) {
    AddTableColumn<TColumnDataAdaptortNodeFixities>(
        0, AKey, NodeFixityColumnName(AIndex),
        [AIndex](TColumnDataAdaptortNodeFixities& AAdaptor) { AAdaptor.SetNodeFixPropIndex(AIndex); });
  };
  add(TNodeFixPropIndex::nfID, true);
  add(TNodeFixPropIndex::nfFixX, false);
  add(TNodeFixPropIndex::nfFixY, false);
  if (DataModel() && DataModel()->Is3D()) add(TNodeFixPropIndex::nfFixZ, false);
  if (FHasRotFix) add(TNodeFixPropIndex::nfFixR, false);
}

// The four lists are marked before the walk, so a node that is in several lists still gets a
// single row. A node in the X and rotation lists has the flags 9, and its row reports FixX and
// FixR as true.
void TTableDataNodeFixities::FillRows() {
  TDataModel* dataModel = DataModel();
  if (!dataModel) return;
  TFixityFlags flags(dataModel->Nodes().Count());
  flags.Mark(dataModel->FixationsX(), TFixityFlags::kX);
  flags.Mark(dataModel->FixationsY(), TFixityFlags::kY);
  flags.Mark(dataModel->FixationsZ(), TFixityFlags::kZ);
  flags.Mark(dataModel->RotFix(), TFixityFlags::kR);
  TObjectRowList& rows = RowList(0);
  // Worked out again from the rows themselves, by the same test as in CreateColumns, so that
  // HasRotFix agrees with the rows just built.
  FHasRotFix = false;
  for (const TNode& node : dataModel->Nodes()) {
    const std::uint8_t fixed = flags.Of(node.ID());
    if (fixed == 0) continue;
    const bool r = (fixed & TFixityFlags::kR) != 0;
    FHasRotFix = FHasRotFix || r;
    rows.Add(std::make_unique<TNodeFixData>(node, (fixed & TFixityFlags::kX) != 0, (fixed & TFixityFlags::kY) != 0,
                                            (fixed & TFixityFlags::kZ) != 0, r));
  }
}

}  // namespace qvx
