#include "features/tables/TableDataInputNodes.h"

#include <array>
#include <unordered_set>

#include "core/Translate.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "runtime/Format.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace table_data_input_nodes {

using TInputNodeNames = std::array<std::string, EnumCount<TInputNodesPropIndex>()>;
using TNodeFixNames = std::array<std::string, EnumCount<TNodeFixPropIndex>()>;

TInputNodeNames& InputNodeNames() {
  static TInputNodeNames names;
  return names;
}

TNodeFixNames& NodeFixNames() {
  static TNodeFixNames names;
  return names;
}

const TInputNodes& InputNodeRow(const void* AItem) {
  return *static_cast<const TInputNodes*>(static_cast<const TObject*>(AItem));
}

const TNodeFixData& NodeFixRow(const void* AItem) {
  return *static_cast<const TNodeFixData*>(static_cast<const TObject*>(AItem));
}

// The numbers of a fixity list, for lookups by node number.
std::unordered_set<std::int32_t> NumberSet(const TQvxIntegerList& AList) {
  std::unordered_set<std::int32_t> numbers;
  numbers.reserve(static_cast<std::size_t>(AList.Count()));
  for (int i = 0; i < AList.Count(); ++i) numbers.insert(AList[i]);
  return numbers;
}

}  // namespace table_data_input_nodes

using namespace table_data_input_nodes;

// --- column names --------------------------------------------------------------------------------

const std::string& InputNodeColumnName(TInputNodesPropIndex AIndex) {
  return InputNodeNames()[static_cast<std::size_t>(AIndex)];
}

const std::string& NodeFixityColumnName(TNodeFixPropIndex AIndex) {
  return NodeFixNames()[static_cast<std::size_t>(AIndex)];
}

void RegisterInputNodeColumnNames() {
  InputNodeNames() = {TranslateText("None"), TranslateText("Index"), TranslateText("Node"),
                      TranslateText("X"),    TranslateText("Y"),     TranslateText("Z")};
}

void RegisterNodeFixityColumnNames() {
  NodeFixNames() = {TranslateText("None"),      TranslateText("Node"),      TranslateText("Fixity_x#"),
                    TranslateText("Fixity_y#"), TranslateText("Fixity_z#"), TranslateText("Rotation fixity")};
}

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
  return FGenInfo ? FGenInfo->GetPresentationValueFromStorage(value, TQuantityType_DataModel::qtdmDistance) : value;
}

std::string TColumnDataAdaptorInputNodes::AsString(const void* AItem) const {
  if (FInputNodesPropIndex == TInputNodesPropIndex::linIndex || FInputNodesPropIndex == TInputNodesPropIndex::linID)
    return AItem ? Format("%d", {AsInteger(AItem)}) : std::string();
  return TColumnDataAdaptorDouble::AsString(AItem);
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

TSortKeyKind TColumnDataAdaptorInputNodes::SortKeyKind() const {
  return FInputNodesPropIndex == TInputNodesPropIndex::linIndex || FInputNodesPropIndex == TInputNodesPropIndex::linID
             ? TSortKeyKind::skInteger
             : TSortKeyKind::skDouble;
}

void TTableDataInputNodes::CreateTables() { AddTable(TranslateText("Input nodes"), true); }

void TTableDataInputNodes::CreateColumns() {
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
    if (!node) node = TNodeList::FindNodeByID(nodes, number);
    if (node) rows.Add(std::make_unique<TInputNodes>(node, i));
  }
}

// --- node fixities -----------------------------------------------------------------------------------

std::int32_t TColumnDataAdaptortNodeFixities::AsInteger(const void* AItem) const {
  return AItem && FNodeFixPropIndex == TNodeFixPropIndex::nfID ? NodeFixRow(AItem).Node().ID() : 0;
}

double TColumnDataAdaptortNodeFixities::AsDouble(const void* AItem) const { return AsInteger(AItem); }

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

TSortKeyKind TColumnDataAdaptortNodeFixities::SortKeyKind() const {
  return FNodeFixPropIndex == TNodeFixPropIndex::nfID ? TSortKeyKind::skInteger : TSortKeyKind::skCompare;
}

std::unique_ptr<TVisualizationDataBase> TTableDataNodeFixities::Clone() const {
  return TTabelDataModel::Create<TTableDataNodeFixities>(ProjectManager());
}

void TTableDataNodeFixities::CreateTables() {
  const std::string step = ProjectManager() ? ProjectManager()->GetPhaseStepDescription() : std::string();
  AddTable(Format(TranslateText("Node fixities, %s"), {step}), true);
}

void TTableDataNodeFixities::CreateColumns() {
  // The columns come before the rows: whether a listed node is fixed in
  // rotation is asked of the fixity lists here.
  FHasRotFix = false;
  if (TDataModel* dataModel = DataModel()) {
    const std::unordered_set<std::int32_t> rotations = NumberSet(dataModel->RotFix());
    for (const TNode& node : dataModel->Nodes())
      if (rotations.count(node.ID())) {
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

void TTableDataNodeFixities::FillRows() {
  TDataModel* dataModel = DataModel();
  if (!dataModel) return;
  const std::unordered_set<std::int32_t> fixX = NumberSet(dataModel->FixationsX());
  const std::unordered_set<std::int32_t> fixY = NumberSet(dataModel->FixationsY());
  const std::unordered_set<std::int32_t> fixZ = NumberSet(dataModel->FixationsZ());
  const std::unordered_set<std::int32_t> fixR = NumberSet(dataModel->RotFix());
  TObjectRowList& rows = RowList(0);
  FHasRotFix = false;
  for (const TNode& node : dataModel->Nodes()) {
    const std::int32_t id = node.ID();
    const bool x = fixX.count(id) > 0, y = fixY.count(id) > 0, z = fixZ.count(id) > 0, r = fixR.count(id) > 0;
    if (!(x || y || z || r)) continue;
    FHasRotFix = FHasRotFix || r;
    rows.Add(std::make_unique<TNodeFixData>(node, x, y, z, r));
  }
}

}  // namespace qvx
