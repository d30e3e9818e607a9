/*
 * Builds the tables of loads, prescribed displacements, moving loads and water loads from the
 * structures of the data model. One constexpr table, kProperties, says for each column property
 * what it is called, where its value comes from and which quantity it has; names, values, units
 * and the 3D filter are all read from it. FillRows picks the structures, and CreateLoadRow ties
 * each row to a node, its forces and the far end of its chain. The adaptor later fetches the value
 * from the row on request. The column names must be registered before columns are created.
 */
#include "features/tables/TableDataLoadDisplacements.h"

#include <array>
#include <cmath>
#include <limits>

#include "core/HiddenSettings.h"
#include "core/SystemColors.h"
#include "core/Translate.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureLoads.h"
#include "model/datamodel/StructurePrescribedDisplacement.h"
#include "results/DerivedKinematicDataProviders.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace table_data_load_displacements {

using P = TLoadInfoPropIndex;
using V = TStructureForcesResultTypeVector;
using Q = TQuantityType_DataModel;

// Taken from the enum, so the name array and the check below kProperties follow when a property is
// added.
constexpr std::size_t kPropertyCount = EnumCount<TLoadInfoPropIndex>();

// Where a property's value comes from.
enum class TSource : std::uint8_t {
  // The integer properties are answered by AsInteger. The other sources are resolved in
  // StoredValue.
  sInteger,         // ID, local node, node, colour
  sCoordinate,      // the row's node
  sOppositeCoord,   // the chain's far node
  sOwnVector,       // a result vector of the row's forces
  sOppositeVector,  // a result vector of the far end's forces
  sWaterVector,     // the water load times the row's weight factor
  sAppliedMoment,   // the applied bending moment of the row's forces
};

// One entry per property. Fields that a source does not use hold fillers: a coordinate, for
// example, carries rtvRot without reading that vector.
struct TLoadProperty {
  const char* Name;
  TSource Source;
  V Vector;  // for the vector sources
  int Component;
  Q Quantity;
  bool ThreeDOnly;
};

// The vector and component are fillers here. The quantity qtdmNone goes with an integer, for which
// DataUnit returns no unit.
constexpr TLoadProperty Integer(const char* AName) {
  return {AName, TSource::sInteger, V::rtvRot, 0, Q::qtdmNone, false};
}
// The three components X, Y, Z of one source; Z only in 3D.
constexpr std::array<TLoadProperty, 3> Xyz(const char* AX, const char* AY, const char* AZ, TSource ASource, V AVector,
                                           Q AQuantity) {
  // Component 0, 1 or 2 selects X, Y or Z in Component(). Only the last entry is marked as 3D
  // only, so a 2D table keeps the first two.
  return {{{AX, ASource, AVector, 0, AQuantity, false},
           {AY, ASource, AVector, 1, AQuantity, false},
           {AZ, ASource, AVector, 2, AQuantity, true}}};
}

// Joins arrays of different lengths into one whose length is the sum of theirs. The fold over the
// comma operator copies the parts from left to right, and the shared counter i carries on from
// part to part: parts of 5 and 3 entries fill the positions 0 to 4 and 5 to 7.
template <std::size_t... N>
constexpr auto Concat(const std::array<TLoadProperty, N>&... AParts) {
  std::array<TLoadProperty, (N + ...)> result{};
  std::size_t i = 0;
  (([&] {
     for (const TLoadProperty& p : AParts) result[i++] = p;
   }()),
   ...);
  return result;
}

// The same, all three only in 3D.
constexpr std::array<TLoadProperty, 3> Xyz3D(const char* AX, const char* AY, const char* AZ, V AVector, Q AQuantity) {
  // The X and Y entries are marked 3D only as well, so a 2D table that filters by
  // IsThreeDOnlyProperty shows none of these moments.
  return {{{AX, TSource::sOwnVector, AVector, 0, AQuantity, true},
           {AY, TSource::sOwnVector, AVector, 1, AQuantity, true},
           {AZ, TSource::sOwnVector, AVector, 2, AQuantity, true}}};
}

// Wraps a single property as an array, because Concat takes nothing but arrays.
constexpr std::array<TLoadProperty, 1> One(TLoadProperty AProperty) { return {{AProperty}}; }

using S = TSource;
// clang-format off
constexpr auto kProperties = Concat(
    std::array<TLoadProperty, 5>{{{"None", S::sInteger, V::rtvRot, 0, Q::qtdmNone, false}, Integer("ID"),
                                  Integer("Local node"), Integer("Node"), Integer("Colour")}},
    Xyz("X", "Y", "Z", S::sCoordinate, V::rtvRot, Q::qtdmDistance),
    Xyz("F_x#", "F_y#", "F_z#", S::sOwnVector, V::rtvLoad, Q::qtdmPointLoad),
    Xyz("q_x#", "q_y#", "q_z#", S::sOwnVector, V::rtvLoad, Q::qtdmLineLoad),
    Xyz("q_x#", "q_y#", "q_z#", S::sOwnVector, V::rtvLoad, Q::qtdmAreaLoad),
    Xyz("F_a,x#", "F_a,y#", "F_a,z#", S::sOwnVector, V::rtvAppliedLoad, Q::qtdmPointLoad),
    Xyz("q_a,x#", "q_a,y#", "q_a,z#", S::sOwnVector, V::rtvAppliedLoad, Q::qtdmLineLoad),
    Xyz("q_a,x#", "q_a,y#", "q_a,z#", S::sOwnVector, V::rtvAppliedLoad, Q::qtdmAreaLoad),
    Xyz("F_d,x#", "F_d,y#", "F_d,z#", S::sOwnVector, V::rtvDynamicLoad, Q::qtdmPointLoad),
    Xyz("q_d,x#", "q_d,y#", "q_d,z#", S::sOwnVector, V::rtvDynamicLoad, Q::qtdmLineLoad),
    Xyz("q_d,x#", "q_d,y#", "q_d,z#", S::sOwnVector, V::rtvDynamicLoad, Q::qtdmAreaLoad),
    Xyz("U_x#", "U_y#", "U_z#", S::sOwnVector, V::rtvPrescribedDisplacement, Q::qtdmDistance),
    Xyz("F_a,x#", "F_a,y#", "F_a,z#", S::sOwnVector, V::rtvReactionForce, Q::qtdmPointLoad),
    Xyz("q_x#", "q_y#", "q_z#", S::sWaterVector, V::rtvWaterLoad, Q::qtdmStress),
    Xyz("X_original#", "Y_original#", "Z_original#", S::sCoordinate, V::rtvRot, Q::qtdmDistance),
    Xyz("X", "Y", "Z", S::sOwnVector, V::rtvMovedCoordinate, Q::qtdmDistance),
    Xyz("X_start,original#", "Y_start,original#", "Z_start,original#", S::sCoordinate, V::rtvRot, Q::qtdmDistance),
    Xyz("X_end,original#", "Y_end,original#", "Z_end,original#", S::sOppositeCoord, V::rtvRot, Q::qtdmDistance),
    Xyz("X_start#", "Y_start#", "Z_start#", S::sOwnVector, V::rtvMovedCoordinate, Q::qtdmDistance),
    Xyz("X_end#", "Y_end#", "Z_end#", S::sOppositeVector, V::rtvMovedCoordinate, Q::qtdmDistance),
    Xyz("q_x,start#", "q_y,start#", "q_z,start#", S::sOwnVector, V::rtvLoad, Q::qtdmLineLoad),
    Xyz("q_x,end#", "q_y,end#", "q_z,end#", S::sOppositeVector, V::rtvLoad, Q::qtdmLineLoad),
    Xyz("q_a,x,start#", "q_a,y,start#", "q_a,z,start#", S::sOwnVector, V::rtvAppliedLoad, Q::qtdmLineLoad),
    Xyz("q_a,x,end#", "q_a,y,end#", "q_a,z,end#", S::sOppositeVector, V::rtvAppliedLoad, Q::qtdmLineLoad),
    One({"M", S::sAppliedMoment, V::rtvRot, 0, Q::qtdmPlaneMoment, false}),
    Xyz3D("M_x#", "M_y#", "M_z#", V::rtvMoment, Q::qtdmLinearMoment),
    Xyz3D("M_a,x#", "M_a,y#", "M_a,z#", V::rtvAppliedMoment, Q::qtdmLinearMoment),
    Xyz3D("M_d,x#", "M_d,y#", "M_d,z#", V::rtvDynamicMoment, Q::qtdmLinearMoment));
// clang-format on
static_assert(kProperties.size() == kPropertyCount);

// The enum value is the position in kProperties, so the entries must stand in the order of
// TLoadInfoPropIndex. The static_assert compares the counts only; two swapped entries would still
// compile and give columns the wrong values. The index is not checked here, so callers test the
// range where it may be off.
const TLoadProperty& PropertyOf(TLoadInfoPropIndex AIndex) { return kProperties[static_cast<std::size_t>(AIndex)]; }

// Relies on the ID, local node, node and colour being neighbours in the enum. lipiNone lies
// outside the range, so it falls through to the functions that throw for it.
bool IsIntegerProperty(TLoadInfoPropIndex AIndex) { return AIndex >= P::lipiID && AIndex <= P::lipiColor; }

using TLoadInfoNames = std::array<std::string, kPropertyCount>;

TLoadInfoNames& LoadInfoNames() {
  static TLoadInfoNames names;
  return names;
}

// The pointer must come from a TObject pointer and must not be null. StoredValue keeps to this by
// converting the row to TObject before it hands on its address.
const TElementColumnDataLoadInfo& LoadRow(const void* AItem) {
  return *static_cast<const TElementColumnDataLoadInfo*>(static_cast<const TObject*>(AItem));
}

// Any component other than 0 and 1 reads Z.
double Component(const TQvxPointRec& APoint, int AComponent) {
  return AComponent == 0 ? APoint.X : AComponent == 1 ? APoint.Y : APoint.Z;
}

// Marks a value that does not exist, so that a missing node or force is not mistaken for a real 0.
// It survives the multiplication by the weight factor of a water load.
constexpr double kNoLoadValue = std::numeric_limits<double>::quiet_NaN();

}  // namespace table_data_load_displacements

using namespace table_data_load_displacements;

// --- column names --------------------------------------------------------------------------------

const std::string& LoadInfoColumnName(TLoadInfoPropIndex AIndex) {
  return LoadInfoNames()[static_cast<std::size_t>(AIndex)];
}

// Walks kProperties, so a name cannot drift away from its property. Until this has run,
// LoadInfoColumnName returns empty strings.
void RegisterLoadInfoColumnNames() {
  TLoadInfoNames& names = LoadInfoNames();
  for (std::size_t i = 0; i < kPropertyCount; ++i) names[i] = TranslateText(kProperties[i].Name);
}

void UnregisterLoadInfoColumnNames() { LoadInfoNames() = {}; }

// --- rows ----------------------------------------------------------------------------------------

TElementColumnDataLoadInfo::TElementColumnDataLoadInfo(const TElementColumnDataContext* AContext,
                                                       TStructure* AStructure, TStructureForces* AStructureForces,
                                                       const TNode& AOppositeNode,
                                                       TStructureForces* AOppositeStructureForces)
    : TElementColumnData(AContext, TReportNodePropIndex::rpiNone),
      FStructure(AStructure),
      FStructureForces(AStructureForces),
      FNodeCoordinates{kNoLoadValue, kNoLoadValue, kNoLoadValue},
      FOppositeNode(AOppositeNode),
      FOppositeStructureForces(AOppositeStructureForces) {}

// The ID is written in the first row of a group only, so a load of several rows shows its number
// once.
std::string TElementColumnDataLoadInfo::GetAsWideString() const {
  return LocalRowIndex() != 0 ? std::string() : Format("%d", {FID});
}

TColor TElementColumnDataLoadInfo::GetColor() const { return clBtnFace; }

// The other row must be a load row too, since the cast is unchecked. The IDs handed out by
// NextLoadID start at 1, so the difference of two of them cannot overflow.
int TElementColumnDataLoadInfo::CompareTo(const TElementColumnData& AOther) const {
  return FID - static_cast<const TElementColumnDataLoadInfo&>(AOther).FID;
}

// --- adaptor -------------------------------------------------------------------------------------

std::int32_t TColumnDataAdaptorLoadInfo::AsInteger(const void* AItem) const {
  if (!AItem) return 0;
  const TElementColumnDataLoadInfo& row = LoadRow(AItem);
  switch (FLoadInfoPropIndex) {
    case P::lipiID: return row.ID();
    case P::lipiLocalNumber: return row.LocalEnumeration();
    case P::lipiNodeNumber: return row.NodeNumber();
    case P::lipiColor: return static_cast<std::int32_t>(row.GetColor());
    default: return 0;
  }
}

// Gives the value in storage units; AsDouble converts it afterwards. Each source that depends on a
// node or on forces yields kNoLoadValue when the row has none.
double TColumnDataAdaptorLoadInfo::StoredValue(const TElementColumnDataLoadInfo& ARow) const {
  const TLoadProperty& property = PropertyOf(FLoadInfoPropIndex);
  // Shared by the three vector sources. The row's own forces and those of the far end differ only
  // in the pointer passed in, so a start and an end column can use the same vector and component.
  const auto vectorOf = [&](const TStructureForces* AForces) {
    return AForces ? Component(AForces->GetResultVector(property.Vector), property.Component) : kNoLoadValue;
  };
  switch (property.Source) {
    case S::sInteger: return AsInteger(&static_cast<const TObject&>(ARow));
    case S::sCoordinate: return Component(ARow.NodeCoordinates(), property.Component);
    case S::sOppositeCoord:
      return ARow.OppositeNode() ? Component(ARow.OppositeNode().Coord(), property.Component) : kNoLoadValue;
    case S::sOwnVector: return vectorOf(ARow.StructureForces());
    case S::sOppositeVector: return vectorOf(ARow.OppositeStructureForces());
    // StartValue supplies the weight factor of the row, so the factor is applied on reading and
    // the forces keep their unweighted load.
    case S::sWaterVector: return ARow.StartValue() * vectorOf(ARow.StructureForces());
    case S::sAppliedMoment:
      return ARow.StructureForces() ? ARow.StructureForces()->GetResult(TStructureForcesResultType::rtAppliedMoment)
                                    : kNoLoadValue;
  }
  return kNoLoadValue;
}

// An undefined property throws even for a null row, because it is tested first. A null row then
// gives 0 for an integer property and kNoLoadValue for the rest.
double TColumnDataAdaptorLoadInfo::AsDouble(const void* AItem) const {
  if (FLoadInfoPropIndex == P::lipiNone || static_cast<std::size_t>(FLoadInfoPropIndex) >= kPropertyCount)
    throw Exception("Undefined property index");
  if (IsIntegerProperty(FLoadInfoPropIndex)) return AsInteger(AItem);
  if (!AItem) return kNoLoadValue;
  const double value = StoredValue(LoadRow(AItem));
  // The quantity chooses the conversion, which is why line and surface loads have separate
  // properties although their names are alike: one is converted as qtdmLineLoad, the other as
  // qtdmAreaLoad.
  return FGenInfo ? FGenInfo->GetPresentationValueFromStorage(value, QuantityTypeOf(FLoadInfoPropIndex)) : value;
}

std::string TColumnDataAdaptorLoadInfo::AsString(const void* AItem) const {
  if (!AItem) return {};
  if (IsIntegerProperty(FLoadInfoPropIndex)) return Format("%d", {AsInteger(AItem)});
  // A direction in which the displacement is free shows a word in place of a number. AsDouble
  // knows nothing of this and still returns the stored component. The range test needs X, Y and Z
  // to be neighbours in the enum.
  if (FLoadInfoPropIndex >= P::lipiPrescrDispLoadX && FLoadInfoPropIndex <= P::lipiPrescrDispLoadZ) {
    const auto* displacement = dynamic_cast<const TStructurePrescribedDisplacement*>(LoadRow(AItem).Structure());
    if (displacement) {
      const bool free = FLoadInfoPropIndex == P::lipiPrescrDispLoadX   ? displacement->XFree()
                        : FLoadInfoPropIndex == P::lipiPrescrDispLoadY ? displacement->YFree()
                                                                       : displacement->ZFree();
      if (free) return TranslateText("Free");
    }
  }
  // The row is no double: its value is, as the formatter writes it.
  const double value = AsDouble(AItem);
  return ColumnFormatter() ? ColumnFormatter()->DoubleAsString(value) : FloatToStr(value);
}

// The data model passed in takes precedence over the TGenInfo set on the adaptor, which serves
// only when no model is given. An undefined property throws in QuantityTypeOf.
std::string TColumnDataAdaptorLoadInfo::DataUnit(const TDataModel* ADataModel) const {
  if (IsIntegerProperty(FLoadInfoPropIndex)) return {};
  const TQuantityType_DataModel quantity = QuantityTypeOf(FLoadInfoPropIndex);
  const TGenInfo* genInfo = ADataModel ? ADataModel->GenInfo() : FGenInfo;
  return genInfo ? genInfo->QuantityTypeToString(quantity) : std::string();
}

// Rows belong together when their IDs are equal. A null row is in no group, not even with another
// null row.
bool TColumnDataAdaptorLoadInfo::SameGroup(const void* AItem1, const void* AItem2) const {
  return AItem1 && AItem2 && LoadRow(AItem1).ID() == LoadRow(AItem2).ID();
}

TQuantityType_DataModel TColumnDataAdaptorLoadInfo::QuantityTypeOf(TLoadInfoPropIndex AIndex) const {
  if (AIndex == P::lipiNone || static_cast<std::size_t>(AIndex) >= kPropertyCount)
    throw Exception(Format("Unexpected property-index: %d", {static_cast<int>(FLoadInfoPropIndex)}));
  return PropertyOf(AIndex).Quantity;
}

// An index beyond the table answers false instead of throwing, so the range test has to come
// before PropertyOf.
bool TColumnDataAdaptorLoadInfo::IsThreeDOnlyProperty(TLoadInfoPropIndex AIndex) {
  return static_cast<std::size_t>(AIndex) < kPropertyCount && PropertyOf(AIndex).ThreeDOnly;
}

// --- formatter -----------------------------------------------------------------------------------

TLoadInfoColumnFormatter::TLoadInfoColumnFormatter(TObject* AOwner)
    : TFixedColumnFormatter(AOwner), FDataAdaptor(std::make_unique<TColumnDataAdaptorLoadInfo>(nullptr)) {
  // This adaptor belongs to the formatter and is separate from the one of the column. It is fixed
  // to the colour property, so GetColor can ask it for the colour of a row whatever the column
  // shows.
  FDataAdaptor->SetLoadInfoPropIndex(P::lipiColor);
}

TLoadInfoColumnFormatter::~TLoadInfoColumnFormatter() = default;

// Draws one frame around all rows of a group. With three rows, row 0 has the third border, row 2
// the fourth and row 1 neither; a single row has both. The comparison with LocalRows - 1 also
// closes the frame when LocalRows is 0.
TCellBorders TLoadInfoColumnFormatter::GetCellBorders() const {
  using B = TCellBorderStyle;
  return MakeCellBorders(B::cbsFull, B::cbsFull, LocalRowIndex == 0 ? B::cbsFull : B::cbsNone,
                         LocalRowIndex >= LocalRows - 1 ? B::cbsFull : B::cbsNone);
}

TColor TLoadInfoColumnFormatter::GetColor() const {
  // Without a row the cell falls back to the colour of the fixed columns.
  if (Value) return FDataAdaptor->AsInteger(Value);
  return TFixedColumnFormatter::GetColor();
}

void TLoadInfoColumnFormatter::SetGenInfo(TGenInfo* AValue) { FDataAdaptor->SetGenInfo(AValue); }

// --- the common table ----------------------------------------------------------------------------

TBaseLoadTable::TBaseLoadTable(TVisualizationProject_Abstract* AProjectManager) : TTabelDataModel(AProjectManager) {
  FRowContext.DataModel = DataModel();
  FRowContext.Model = AProjectManager ? AProjectManager->GetModel() : nullptr;
}

// Numbers start at 1 in each row list and go on from the last row, so rows have to be appended in
// order. If the last row has the ID 4, the next number is 5.
std::int32_t TBaseLoadTable::NextLoadID(const TObjectRowList& ARows) {
  if (ARows.Count() == 0) return 1;
  return static_cast<const TElementColumnDataLoadInfo*>(ARows.Items(ARows.Count() - 1))->ID() + 1;
}

// The class set depends on the property: the ID column gets the framed group cells, the local and
// node numbers get fixed cells, and the values get the grouped formatter. All three sets name the
// same adaptor class, which makes the static_cast below valid.
void TBaseLoadTable::AddColumn(int ATable, TLoadInfoPropIndex AIndex) {
  TColumnClasses classes;
  if (AIndex == P::lipiID)
    classes = ColumnClasses<TLoadInfoColumnFormatter, TElementColumnUserInterface, TColumnDataAdaptorLoadInfo>();
  else if (AIndex == P::lipiLocalNumber || AIndex == P::lipiNodeNumber)
    classes = ColumnClasses<TFixedColumnFormatter, TFixedColumnUserInterface, TColumnDataAdaptorLoadInfo>();
  else classes = ColumnClasses<TGroupedColumnFormatter, TDefaultColumnUserInterface, TColumnDataAdaptorLoadInfo>();
  auto column = std::make_unique<TObjectRowListColumn>(classes, &RowList(ATable));
  TGenInfo* genInfo = DataModel() ? DataModel()->GenInfo() : nullptr;
  auto& adaptor = static_cast<TColumnDataAdaptorLoadInfo&>(*column->ColumnDataAdaptor());
  // The property has to be set before the unit is asked for further down, since DataUnit reads it
  // and throws while it is still lipiNone.
  adaptor.SetLoadInfoPropIndex(AIndex);
  adaptor.SetGenInfo(genInfo);
  // Only the ID column has this formatter. Its inner adaptor is a separate object, so it needs the
  // TGenInfo as well.
  if (auto* formatter = dynamic_cast<TLoadInfoColumnFormatter*>(column->ColumnFormatter()))
    formatter->SetGenInfo(genInfo);
  column->SetHeader(LoadInfoColumnName(AIndex));
  column->SetDataUnit(TrimColumnUnit(adaptor.DataUnit(DataModel())));
  TableManager(ATable)->ColumnList().Add(std::move(column));
}

// Adds the leading columns in display order: ID, node, the local node if wanted, then the
// coordinates. Call it before the value columns, since each column is appended at the end of the
// list.
void TBaseLoadTable::AddCommonColumns(int ATable, bool AWithLocalNode) {
  AddColumn(ATable, P::lipiID);
  AddColumn(ATable, P::lipiNodeNumber);
  if (AWithLocalNode) AddColumn(ATable, P::lipiLocalNumber);
  AddColumn(ATable, P::lipiCoordX);
  AddColumn(ATable, P::lipiCoordY);
  if (DataModel() && DataModel()->Is3D()) AddColumn(ATable, P::lipiCoordZ);
}

// The chain dictionary of a structure type is built on the first request and reused, so that it is
// not made again for each row. The data model is not tested here; the FillRows methods return
// early without one.
const std::map<std::int32_t, std::vector<TStructure*>>& TBaseLoadTable::ChainsOf(TStructureType AType) {
  auto found = FChains.find(AType);
  if (found == FChains.end())
    found = FChains.emplace(AType, DataModel()->GetStructureTypeList(AType).CreateChainDictionary()).first;
  return found->second;
}

// Collects all that the adaptor will need later: the node number, the coordinates, the forces at
// the node and the far end of the chain. ALocalIndex counts from 0 within the structure. The
// forces are looked up by node number and may be null, in which case the value columns show
// kNoLoadValue.
std::unique_ptr<TElementColumnDataLoadInfo> TBaseLoadTable::CreateLoadRow(TStructure& AStructure,
                                                                          std::int32_t ALocalIndex, std::int32_t AID,
                                                                          double AWeightFactor, bool AWaterLoad) {
  // The number comes from the connectivity of the structure, so it is known even if the node
  // itself is not found. The row then keeps its node number, while its coordinates stay at
  // kNoLoadValue.
  const std::int32_t number = AStructure.GetConnec(ALocalIndex);
  const TNode node = DataModel()->Nodes().Get(number) ? DataModel()->Nodes().Get(number)
                                                      : TNodeList::FindNodeByID(DataModel()->Nodes(), number);
  TStructureForces* forces = AStructure.Forces().Get(number);
  // The far end: the last node of the last structure of the chain (the
  // structure's own chain holds it at least; its nodes may be missing).
  TNode opposite;
  // Stays null when the chain is not found or its last structure has no forces, and the end
  // columns are then without a value.
  TStructureForces* oppositeForces = nullptr;
  const auto& chains = ChainsOf(AStructure.StructureType());
  const auto chain = chains.find(AStructure.ChainNo());
  if (chain != chains.end() && !chain->second.empty()) {
    // All rows of a chain share this far end. In a chain of three line loads, a row of the first
    // one refers to the last node of the third.
    const TStructure& last = *chain->second.back();
    if (last.Nodes().Count() > 0) opposite = last.LastNode();
    if (last.Forces().Count() > 0) oppositeForces = last.Forces().Last();
  }
  std::unique_ptr<TElementColumnDataLoadInfo> row;
  // The water row class is the one that carries the weight factor. For the other rows
  // AWeightFactor is ignored.
  if (AWaterLoad)
    row = std::make_unique<TElementColumnDataWaterLoadInfo>(&FRowContext, &AStructure, forces, opposite, oppositeForces,
                                                            AWeightFactor);
  else row = std::make_unique<TElementColumnDataLoadInfo>(&FRowContext, &AStructure, forces, opposite, oppositeForces);
  row->SetID(AID);
  row->SetNodeNumber(number);
  if (node) row->SetNodeCoordinates(node.Coord());
  // The display counts local nodes from 1, so index 0 becomes local node 1.
  row->SetLocalEnumeration(ALocalIndex + 1);
  return row;
}

// Makes the rows in the local node order of the structure, so a structure of three nodes gives the
// local numbers 1, 2 and 3. A structure without nodes adds nothing.
void TBaseLoadTable::AddStructureRows(TObjectRowList& ARows, TStructure& AStructure) {
  for (std::int32_t i = 0; i < AStructure.Nodes().Count(); ++i)
    ARows.Add(CreateLoadRow(AStructure, i, NextLoadID(ARows)));
}

// --- loads ---------------------------------------------------------------------------------------

TTableDataLoads::TTableDataLoads(TVisualizationProject_Abstract* AProjectManager) : TBaseLoadTable(AProjectManager) {
  SetCaption(TranslateText("Load information"));
}

void TTableDataLoads::CreateTables() {
  // The position of a caption is the table number: FillRows puts point, line and surface loads
  // into the row lists 0, 1 and 2, and CreateColumns reaches the same tables through TTableType.
  static constexpr const char* kCaptions[] = {"Point load", "Line load", "Surface load"};
  for (const char* caption : kCaptions) AddTable(TranslateText(caption), true);
}

void TTableDataLoads::CreateColumns() {
  const bool is3D = DataModel() && DataModel()->Is3D();
  // The dynamic columns need calculation info that reports a dynamic calculation; without such
  // info they are left out.
  const bool dynamic = DataModel() && DataModel()->CalcInfo() && DataModel()->CalcInfo()->IsDynamic();
  // The X, Y and (in 3D) Z of the property AFirst.
  const auto xyz = [&](int ATable, P AFirst) {
    // Steps through the enum by adding 0, 1 and 2, which needs the X, Y and Z of every property
    // passed in to be neighbours. In 2D the loop stops after Y.
    const auto first = static_cast<int>(AFirst);
    for (int k = 0; k < (is3D ? 3 : 2); ++k) AddColumn(ATable, static_cast<P>(first + k));
  };
  const auto groups = [&](int ATable, P ALoad, P AApplied, P ADynamic) {
    xyz(ATable, ALoad);
    xyz(ATable, AApplied);
    if (dynamic) xyz(ATable, ADynamic);
  };
  const int point = static_cast<int>(TTableType::ttPointLoad);
  // A point load has a single node in its table, so the local node column is left out here and
  // kept for lines and surfaces.
  AddCommonColumns(point, false);
  groups(point, P::lipiPointLoadX, P::lipiAppliedPointLoadX, P::lipiDynamicPointLoadX);
  // In 2D the moment is one applied value and needs one column. In 3D it is a vector, shown as
  // total, applied and, if dynamic, dynamic components.
  if (!is3D) {
    AddColumn(point, P::lipiBendingMoment);
  } else {
    xyz(point, P::lipiMomentX);
    xyz(point, P::lipiAppliedMomentX);
    if (dynamic) xyz(point, P::lipiDynamicMomentX);
  }
  const int line = static_cast<int>(TTableType::ttLineLoad);
  AddCommonColumns(line, true);
  groups(line, P::lipiLineLoadX, P::lipiAppliedLineLoadX, P::lipiDynamicLineLoadX);
  const int surface = static_cast<int>(TTableType::ttDistributedLoad);
  AddCommonColumns(surface, true);
  groups(surface, P::lipiDistributedLoadX, P::lipiAppliedDistributedLoadX, P::lipiDynamicDistributedLoadX);
}

// Takes the enabled structures that are loads and sorts them into the three tables by structure
// type. Other structure types are passed over.
void TTableDataLoads::FillRows() {
  TDataModel* dataModel = DataModel();
  if (!dataModel) return;
  for (TStructure* structure : dataModel->StructureList()) {
    if (!structure->Enabled()) continue;
    const auto* load = dynamic_cast<const TStructureLoad*>(structure);
    // The cast gives null for a structure that is no load. Moving loads are left to
    // TMovingLoadsTable, so a load does not appear in both places.
    if (!load || load->IsMovingLoad()) continue;
    switch (structure->StructureType()) {
      case TStructureType::fsPointLoad: AddStructureRows(RowList(0), *structure); break;
      case TStructureType::fsLineLoad: AddStructureRows(RowList(1), *structure); break;
      case TStructureType::fsDistLoad: AddStructureRows(RowList(2), *structure); break;
      default: break;
    }
  }
}

// --- prescribed displacements --------------------------------------------------------------------

TTableDataDisplacements::TTableDataDisplacements(TVisualizationProject_Abstract* AProjectManager)
    : TBaseLoadTable(AProjectManager) {
  SetCaption(TranslateText("Prescribed displacement information"));
}

void TTableDataDisplacements::CreateTables() { AddTable(TranslateText("Prescribed displacements"), true); }

// The reaction forces appear only when a hidden setting asks for them. The setting is read when
// the columns are built, so a later change shows only after they are built again.
void TTableDataDisplacements::CreateColumns() {
  const bool is3D = DataModel() && DataModel()->Is3D();
  AddCommonColumns(0, true);
  AddColumn(0, P::lipiPrescrDispLoadX);
  AddColumn(0, P::lipiPrescrDispLoadY);
  if (is3D) AddColumn(0, P::lipiPrescrDispLoadZ);
  if (GetHiddenSetting("VISTAR_REACTION_FORCES")) {
    AddColumn(0, P::lipiReactionForceX);
    AddColumn(0, P::lipiReactionForceY);
    if (is3D) AddColumn(0, P::lipiReactionForceZ);
  }
}

// The structure type alone decides here, as no load class is involved. AsString looks for the
// displacement class itself when it needs to know about free directions.
void TTableDataDisplacements::FillRows() {
  TDataModel* dataModel = DataModel();
  if (!dataModel) return;
  for (TStructure* structure : dataModel->StructureList())
    if (structure->Enabled() && structure->StructureType() == TStructureType::fsPrediscDispl)
      AddStructureRows(RowList(0), *structure);
}

// --- moving loads --------------------------------------------------------------------------------

TMovingLoadsTable::TMovingLoadsTable(TVisualizationProject_Abstract* AProjectManager)
    : TBaseLoadTable(AProjectManager) {
  SetCaption(TranslateText("Moving load information"));
}

// FillRows relies on this order: point loads go to table 0 and line loads to table 1.
void TMovingLoadsTable::CreateTables() {
  AddTable(TranslateText("Point load"), true);
  AddTable(TranslateText("Line load"), true);
}

// One row stands for the whole load, made from its first node. The far end of a line comes from
// the opposite node that CreateLoadRow attaches, so no second row is needed. The structure must
// have at least one node, which FillRows checks.
void TMovingLoadsTable::AddStructureRows(TObjectRowList& ARows, TStructure& AStructure) {
  ARows.Add(CreateLoadRow(AStructure, 0, NextLoadID(ARows)));
}

void TMovingLoadsTable::CreateColumns() {
  const bool is3D = DataModel() && DataModel()->Is3D();
  // Drops the properties that exist only in 3D, so the lists below can name every component. In 2D
  // this removes each Z and all three moments.
  const auto add = [&](int ATable, P AIndex) {
    if (is3D || !TColumnDataAdaptorLoadInfo::IsThreeDOnlyProperty(AIndex)) AddColumn(ATable, AIndex);
  };
  for (const P index :
       {P::lipiLoadOriginalX, P::lipiLoadOriginalY, P::lipiLoadOriginalZ, P::lipiMovedLoadX, P::lipiMovedLoadY,
        P::lipiMovedLoadZ, P::lipiPointLoadX, P::lipiPointLoadY, P::lipiPointLoadZ, P::lipiAppliedPointLoadX,
        P::lipiAppliedPointLoadY, P::lipiAppliedPointLoadZ, P::lipiMomentX, P::lipiMomentY, P::lipiMomentZ})
    add(0, index);
  // Takes the whole run of the enum from the original start to the applied load at the end. Those
  // are eight groups of three in kProperties, so 24 columns in 3D and 16 in 2D. A property
  // inserted within this run would appear in the table as well.
  for (int index = static_cast<int>(P::lipiLineLoadOriginalStartX);
       index <= static_cast<int>(P::lipiAppliedLineLoadEndZ); ++index)
    add(1, static_cast<P>(index));
}

void TMovingLoadsTable::FillRows() {
  TDataModel* dataModel = DataModel();
  if (!dataModel) return;
  // Also requires a node, because AddStructureRows reads the one at index 0.
  const auto moving = [](const TStructure& AStructure) {
    const auto* load = dynamic_cast<const TStructureLoad*>(&AStructure);
    return AStructure.Enabled() && load && load->IsMovingLoad() && AStructure.Nodes().Count() > 0;
  };
  for (TStructure* structure : dataModel->GetStructureTypeList(TStructureType::fsPointLoad))
    if (moving(*structure)) AddStructureRows(RowList(0), *structure);
  // A line load may consist of several structures in a chain. Only the first one makes a row; its
  // far end is the last node of the chain, so the row spans the whole line. Whether the chain is
  // enabled and moving is asked of that first structure alone.
  for (const auto& [chain, structures] :
       dataModel->GetStructureTypeList(TStructureType::fsLineLoad).CreateChainDictionary())
    if (!structures.empty() && moving(*structures.front())) AddStructureRows(RowList(1), *structures.front());
}

// --- water loads ---------------------------------------------------------------------------------

TTableDataWaterLoads::TTableDataWaterLoads(TVisualizationProject_Abstract* AProjectManager)
    : TBaseLoadTable(AProjectManager) {
  SetCaption(TranslateText("Water load information"));
}

void TTableDataWaterLoads::CreateTables() { AddTable(TranslateText("Water loads"), true); }

void TTableDataWaterLoads::CreateColumns() {
  AddCommonColumns(0, true);
  AddColumn(0, P::lipiWaterLoadX);
  AddColumn(0, P::lipiWaterLoadY);
  if (DataModel() && DataModel()->Is3D()) AddColumn(0, P::lipiWaterLoadZ);
}

// Leaves out structures without a noticeable water load, so the table is not filled with zero
// rows. Once one node is loaded, the structure is listed with all its nodes.
void TTableDataWaterLoads::FillRows() {
  TDataModel* dataModel = DataModel();
  if (!dataModel) return;
  // The factor depends on the calculation info of the model, not on a structure, so it is fetched
  // once for all rows.
  const double weightFactor = TWaterDataProviderHelper::GetWeightFactor(dataModel->CalcInfo());
  for (TStructure* structure : dataModel->GetStructureTypeList(TStructureType::fsWDistLoad)) {
    if (!structure->Enabled()) continue;
    bool loaded = false;
    // Stops at the first node whose load vector is longer than the limit. The length is taken
    // before weighting, so the weight factor has no say in which structures are listed.
    for (std::int32_t i = 0; i < structure->Forces().Count() && !loaded; ++i) {
      const TQvxPointRec load = structure->Forces().Items(i)->GetResultVector(V::rtvWaterLoad);
      loaded = std::sqrt(load.X * load.X + load.Y * load.Y + load.Z * load.Z) > 1e-10;
    }
    if (loaded) AddWaterLoadRows(*structure, weightFactor);
  }
}

void TTableDataWaterLoads::AddWaterLoadRows(TStructure& AStructure, double AWeightFactor) {
  TObjectRowList& rows = RowList(0);
  // Taken once before the loop, so all rows of a structure carry the same ID and SameGroup joins
  // them. With four nodes on an empty table, all four rows have the ID 1.
  const std::int32_t id = NextLoadID(rows);
  for (std::int32_t i = 0; i < AStructure.Nodes().Count(); ++i)
    rows.Add(CreateLoadRow(AStructure, i, id, AWeightFactor, true));
}

// The weight factor and the choice of loaded structures are fixed when the rows are made, so the
// rows are made again to follow changed results.
void TTableDataWaterLoads::ReInitialize() {
  TBaseLoadTable::ReInitialize();
  RebuildRows();
}

}  // namespace qvx
