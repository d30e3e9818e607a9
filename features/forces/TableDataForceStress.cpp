/*
 * Fills three tables about one set of force data: forces on the soil body, stresses per side node,
 * and forces from structures. Columns are made first, each with an adaptor that knows one property
 * and turns a row into header, unit, number, text and sort order. FillRows then builds the rows;
 * both force tables end with a total row, and their moments and percentages are worked out only
 * once all force rows are present. The formatters finally learn the row counts, which they need to
 * recognise the total row.
 */
#include "features/forces/TableDataForceStress.h"

#include <cmath>

#include "core/Translate.h"
#include "features/forces/SoilBodyForceData.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "runtime/Format.h"

namespace qvx {

namespace {

using R = TQvxPointRec;
using enum TForcesPropIndex;

// The item has to be a TObject pointer passed as void*. Going back through TObject first lets the
// compiler adjust the address if TObject is not at the start of the row; a direct cast from void*
// would not.
const TForceContainer& forceRow(const void* AItem) {
  return *static_cast<const TForceContainer*>(static_cast<const TObject*>(AItem));
}
const TSideContainter& stressRow(const void* AItem) {
  return *static_cast<const TSideContainter*>(static_cast<const TObject*>(AItem));
}

// Without a column formatter the number is written by plain FloatToStr.
std::string doubleText(const TColumnDataAdaptor& AAdaptor, double AValue) {
  return AAdaptor.ColumnFormatter() ? AAdaptor.ColumnFormatter()->DoubleAsString(AValue) : FloatToStr(AValue);
}

std::string unitOf(const TGenInfo& AGenInfo, TQuantityType_DataModel AType) {
  return AGenInfo.QuantityTypeToString(AType);
}
// The presentation units of force and distance.
std::string forceUnit(const TGenInfo& AGenInfo) { return unitOf(AGenInfo, TQuantityType_DataModel::qtdmPointForce); }
std::string distanceUnit(const TGenInfo& AGenInfo) { return unitOf(AGenInfo, TQuantityType_DataModel::qtdmDistance); }

bool isForceProperty(TForcesPropIndex AProperty) {
  return AProperty == fpiFX || AProperty == fpiFY || AProperty == fpiFZ || AProperty == fpiFTot;
}
// The percentage properties, whose unit is "%" whatever the project's units are.
bool isShareProperty(TForcesPropIndex AProperty) {
  return AProperty == fpipFX || AProperty == fpipFY || AProperty == fpipFZ || AProperty == fpipFTot ||
         AProperty == fpipM;
}

}  // namespace

std::string ForceTypeText(TForceType AType) {
  switch (AType) {
    case TForceType::ftGravity: return TranslateText("Gravity");
    case TForceType::ftLineLoad: return TranslateText("Line loads");
    case TForceType::ftPrescribeDisplacement: return TranslateText("Prescribed displacements");
    case TForceType::ftPointLoad: return TranslateText("Point load");
    case TForceType::ftN2NAnchor: return TranslateText("Anchor");
    case TForceType::ftFixedAnchor: return TranslateText("Fixed-end anchor");
    case TForceType::ftStructure: return TranslateText("Structure");
    case TForceType::ftSoilStress: return TranslateText("Soil stress");
    case TForceType::ftWaterPressure: return TranslateText("Water pressure");
    case TForceType::ftTotal: return TranslateText("Total");
  }
  // Reached only by a value outside the enumeration. The switch has no default, so a compiler can
  // warn when a new force type gets no text.
  return {};
}

// --- rows -----------------------------------------------------------------------------------

void TForceContainer::CalcM(const R& ACenter) {
  // The arm runs from the centre to the point where the force acts. Z plays no part: this is the
  // moment about the z axis only.
  double dx = Location.X - ACenter.X, dy = Location.Y - ACenter.Y;
  // The arm is converted to presentation units before it is multiplied; without a TGenInfo it
  // stays in storage units.
  if (FGenInfo) {
    dx = FGenInfo->GetPresentationValueFromStorage(dx, TQuantityType_DataModel::qtdmDistance);
    dy = FGenInfo->GetPresentationValueFromStorage(dy, TQuantityType_DataModel::qtdmDistance);
  }
  // Example: an arm of (2, 1) and a force of (3, 4) give 2 * 4 - 1 * 3 = 5, added to the moment
  // the row already carries in InternalM.
  M = InternalM + dx * Force.Y - dy * Force.X;
}

R TForceContainer::CreateLocationInPresentationUnits() const {
  // Without a TGenInfo no conversion is possible and the stored location is returned as it is.
  if (!FGenInfo) return Location;
  const auto d = [this](double v) {
    return FGenInfo->GetPresentationValueFromStorage(v, TQuantityType_DataModel::qtdmDistance);
  };
  return {d(Location.X), d(Location.Y), d(Location.Z)};
}

// --- the stress table's cells ---------------------------------------------------------------

std::string TColumnDataAdaptorForceStress::Header() const {
  switch (FForcesPropIndex) {
    case fpiID: return TranslateText("Item");
    case fpiNodeID: return TranslateText("Node id");
    case fpiWP: return TranslateText("σ_W#");
    case fpiNormalSoilStress: return TranslateText("σ'_n#");
    case fpiShearSoilStress: return TranslateText("τ_s#");
    case fpiShearSoilStressT: return TranslateText("τ_t#");
    default: return {};
  }
}

std::string TColumnDataAdaptorForceStress::DataUnit(const TDataModel* ADataModel) const {
  // The two identifying columns have no unit, and without a data model there is none to ask.
  if (FForcesPropIndex == fpiID || FForcesPropIndex == fpiNodeID || !ADataModel) return {};
  const TGenInfo& info = *ADataModel->GenInfo();
  // With "kN" and "m" as unit texts this gives "kN/m^2#".
  return Format("%s/%s^2#", {forceUnit(info), distanceUnit(info)});
}

std::int32_t TColumnDataAdaptorForceStress::AsInteger(const void* AItem) const {
  // Only the node column has a whole number; the others, the item column included, answer 0.
  if (!AItem || FForcesPropIndex != fpiNodeID) return 0;
  const TSideContainter& row = stressRow(AItem);
  return row.Side ? row.Side->GetNodes(row.NodeCnt).ID() : 0;
}

double TColumnDataAdaptorForceStress::AsDouble(const void* AItem) const {
  if (!AItem) return 0.0;
  const TSideContainter& row = stressRow(AItem);
  // A row without a side shows zero rather than failing.
  if (!row.Side) return 0.0;
  const TSFForces& forces = row.Side->GetForces(row.NodeCnt);
  switch (FForcesPropIndex) {
    case fpiWP: return forces.WaterLoadValue();
    case fpiNormalSoilStress: return forces.SoilStressNormalLoadValue();
    case fpiShearSoilStress: return forces.SoilStressShearLoadSValue();
    case fpiShearSoilStressT: return forces.SoilStressShearLoadTValue();
    default: return AsInteger(AItem);
  }
}

std::string TColumnDataAdaptorForceStress::AsString(const void* AItem) const {
  if (!AItem) return {};
  const TSideContainter& row = stressRow(AItem);
  // Both numbers count from 0, so "2 - 0" is the first node of the third side.
  if (FForcesPropIndex == fpiID) return Format("%d - %d", {row.SideCnt, row.NodeCnt});
  if (FForcesPropIndex == fpiNodeID) return Format("%d", {AsInteger(AItem)});
  return doubleText(*this, AsDouble(AItem));
}

// Both items must be non-null when the item column is compared, since the rows are read here
// without a test.
int TColumnDataAdaptorForceStress::Compare(const void* AItem1, const void* AItem2) const {
  // The item column needs its own order because AsDouble gives 0 for each of its rows. Side comes
  // first, then node, both as numbers: "2 - 3" sorts before "10 - 1", which a comparison of the
  // texts would reverse.
  if (FForcesPropIndex == fpiID) {
    const TSideContainter &a = stressRow(AItem1), &b = stressRow(AItem2);
    if (a.SideCnt != b.SideCnt) return a.SideCnt < b.SideCnt ? -1 : 1;
    return a.NodeCnt == b.NodeCnt ? 0 : (a.NodeCnt < b.NodeCnt ? -1 : 1);
  }
  return CompareDoubles(AsDouble(AItem1), AsDouble(AItem2));
}

// --- the force tables' cells ----------------------------------------------------------------

std::string TColumnDataAdaptorForce::Header() const {
  switch (FForcesPropIndex) {
    case fpiID: return TranslateText("Index");
    case fpiFType: return TranslateText("Type");
    case fpiLocX: return "X";
    case fpiLocY: return "Y";
    case fpiLocZ: return "Z";
    // A force and its percentage share one header; only the unit below it tells the two columns
    // apart.
    case fpiFX:
    case fpipFX: return TranslateText("F_x#");
    case fpiFY:
    case fpipFY: return TranslateText("F_y#");
    case fpiFZ:
    case fpipFZ: return TranslateText("F_z#");
    case fpiFTot:
    case fpipFTot: return TranslateText("|F|");
    case fpiM:
    case fpipM: return TranslateText("M");
    default: return {};
  }
}

std::string TColumnDataAdaptorForce::ForceUnit(const TGenInfo& AGenInfo) const {
  return unitOf(AGenInfo, TQuantityType_DataModel::qtdmPointForce);
}

// With "kN" and "m" the text is "kNm" in an axisymmetric project and "kNm/m" in others.
std::string TColumnDataAdaptorForce::MomentUnit(const TGenInfo& AGenInfo) const {
  const std::string f = forceUnit(AGenInfo), l = distanceUnit(AGenInfo);
  return AGenInfo.Axisymmetric() ? Format("%s%s", {f, l}) : Format("%s%s/%s", {f, l, l});
}

// The structure table names its forces by the qtdmForce quantity, where the soil table uses
// qtdmPointForce.
std::string TColumnDataAdaptorForceStructures::ForceUnit(const TGenInfo& AGenInfo) const {
  return unitOf(AGenInfo, TQuantityType_DataModel::qtdmForce);
}

std::string TColumnDataAdaptorForceStructures::MomentUnit(const TGenInfo& AGenInfo) const {
  const std::string f = forceUnit(AGenInfo), l = distanceUnit(AGenInfo);
  return AGenInfo.Axisymmetric() ? Format("%s%s%s", {f, l, l}) : Format("%s%s", {f, l});
}

std::string TColumnDataAdaptorForce::DataUnit(const TDataModel* ADataModel) const {
  if (!ADataModel) return {};
  const TGenInfo& info = *ADataModel->GenInfo();
  if (FForcesPropIndex == fpiLocX || FForcesPropIndex == fpiLocY || FForcesPropIndex == fpiLocZ)
    return distanceUnit(info);
  if (isForceProperty(FForcesPropIndex)) return ForceUnit(info);
  if (FForcesPropIndex == fpiM) return MomentUnit(info);
  if (isShareProperty(FForcesPropIndex)) return "%";
  // Index and type have no unit.
  return {};
}

std::int32_t TColumnDataAdaptorForce::AsInteger(const void* AItem) const { return AItem ? forceRow(AItem).Index : 0; }

double TColumnDataAdaptorForce::AsDouble(const void* AItem) const {
  if (!AItem) return 0.0;
  const TForceContainer& row = forceRow(AItem);
  switch (FForcesPropIndex) {
    // Locations are stored in storage units and converted for each cell, so sorting and text see
    // the same presentation value.
    case fpiLocX: return row.CreateLocationInPresentationUnits().X;
    case fpiLocY: return row.CreateLocationInPresentationUnits().Y;
    case fpiLocZ: return row.CreateLocationInPresentationUnits().Z;
    case fpiFX: return row.Force.X;
    case fpiFY: return row.Force.Y;
    case fpiFZ: return row.Force.Z;
    case fpiFTot: return row.Force.Length();
    case fpiM: return row.M;
    case fpipFX: return row.PercForceX;
    case fpipFY: return row.PercForceY;
    case fpipFZ: return row.PercForceZ;
    case fpipFTot: return row.PercForce;
    case fpipM: return row.PercM;
    // The index and type columns end here. The type column therefore needs its own branch in
    // AsString and in Compare.
    default: return row.Index;
  }
}

std::string TColumnDataAdaptorForce::AsString(const void* AItem) const {
  if (!AItem) return {};
  const TForceContainer& row = forceRow(AItem);
  // The total row belongs to no single place and is not one of the numbered forces, so its index
  // and location cells stay blank.
  const bool total = row.ForceType == TForceType::ftTotal;
  switch (FForcesPropIndex) {
    case fpiID: return total ? std::string() : Format("%d", {row.Index});
    case fpiFType: return ForceTypeText(row.ForceType);
    case fpiLocX:
    case fpiLocY:
    case fpiLocZ:
      if (total) return {};
      break;
    default: break;
  }
  return doubleText(*this, AsDouble(AItem));
}

// Types sort by their order in the enumeration, not by their translated names, so the order does
// not change with the language. Neither item may be null for this column.
int TColumnDataAdaptorForce::Compare(const void* AItem1, const void* AItem2) const {
  if (FForcesPropIndex == fpiFType) {
    const int a = static_cast<int>(forceRow(AItem1).ForceType), b = static_cast<int>(forceRow(AItem2).ForceType);
    return a == b ? 0 : (a < b ? -1 : 1);
  }
  return CompareDoubles(AsDouble(AItem1), AsDouble(AItem2));
}

// --- the force tables' formatter ------------------------------------------------------------

TForceColumnFormatter::TForceColumnFormatter(TObject* AOwner) : TDefaultColumnFormatter(AOwner) {
  // The bold font is prepared once as a copy, because GetFont returns a reference and needs an
  // object that outlives the call.
  FBoldFont = Font();
  FBoldFont.Style.Include(TFontStyle::fsBold);
}

TCellBorders TForceColumnFormatter::GetCellBorders() const {
  using enum TCellBorderStyle;
  // Rows count from 0 and the last one is the total. With five rows, row 3 is the last force and
  // row 4 the total, and these two get borders that set the total apart. This relies on the count
  // handed over by FillRows.
  if (Row() == FNrRows - 2) return MakeCellBorders(cbsLight, cbsLight, cbsNone, cbsFull);
  if (Row() == FNrRows - 1) return MakeCellBorders(cbsNone, cbsFull, cbsFull, cbsFull);
  return TDefaultColumnFormatter::GetCellBorders();
}

const TTableFont& TForceColumnFormatter::GetFont() const {
  return Row() == FNrRows - 1 ? FBoldFont : TDefaultColumnFormatter::GetFont();
}

// --- the tables -----------------------------------------------------------------------------

TTableDataForceStress::TTableDataForceStress(TVisualizationProject_Abstract* AProjectManager,
                                             const TForceData* AForceData)
    : TTabelDataModel(AProjectManager), FForceData(AForceData) {
  SetCaption(TranslateText("Forces"));
}

void TTableDataForceStress::CreateTables() {
  // The table constants used below address these tables by number, so they have to agree with the
  // order of these calls.
  AddTable(TranslateText("Soil force data"), true);
  AddTable(TranslateText("Soil stress data"), true);
  AddTable(TranslateText("Structure force data"), true);
  // The one result row is the total that completeForceTable appends; the stress table has no total
  // and gets none.
  TableManager(kSoilForceTable)->SetResultRows(1);
  TableManager(kStructureForceTable)->SetResultRows(1);
}

// The adaptor class given here is the one the column is built with, which is what makes the
// static_cast below valid.
template <class TFormatter, class TUserInterface, class TAdaptor>
void TTableDataForceStress::addColumn(int ATable, TForcesPropIndex AProperty) {
  auto column =
      std::make_unique<TObjectRowListColumn>(ColumnClasses<TFormatter, TUserInterface, TAdaptor>(), &RowList(ATable));
  auto& adaptor = static_cast<TAdaptor&>(*column->ColumnDataAdaptor());
  // The property has to be set before the header and unit are read, as both are chosen by it.
  adaptor.SetForcesPropIndex(AProperty);
  column->SetHeader(adaptor.Header());
  column->SetDataUnit(TrimColumnUnit(adaptor.DataUnit(DataModel())));
  TableManager(ATable)->ColumnList().Add(std::move(column));
}

void TTableDataForceStress::CreateColumns() {
  const bool is3D = GetIs3D();
  using TFixed = TFixedColumnFormatter;
  using TFixedUI = TFixedColumnUserInterface;
  using TDefault = TDefaultColumnFormatter;
  using TDefaultUI = TDefaultColumnUserInterface;
  addColumn<TFixed, TFixedUI, TColumnDataAdaptorForceStress>(kSoilStressTable, fpiID);
  addColumn<TFixed, TFixedUI, TColumnDataAdaptorForceStress>(kSoilStressTable, fpiNodeID);
  for (const TForcesPropIndex p : {fpiWP, fpiNormalSoilStress, fpiShearSoilStress})
    addColumn<TDefault, TDefaultUI, TColumnDataAdaptorForceStress>(kSoilStressTable, p);
  // The second shear component exists as a column in 3D only, like the z location and z force
  // below.
  if (is3D) addColumn<TDefault, TDefaultUI, TColumnDataAdaptorForceStress>(kSoilStressTable, fpiShearSoilStressT);

  std::vector<TForcesPropIndex> forces{fpiFType, fpiLocX, fpiLocY};
  if (is3D) forces.push_back(fpiLocZ);
  // Each force component is followed directly by its percentage.
  for (const TForcesPropIndex p : {fpiFX, fpipFX, fpiFY, fpipFY}) forces.push_back(p);
  if (is3D) forces.insert(forces.end(), {fpiFZ, fpipFZ});
  forces.insert(forces.end(), {fpiFTot, fpipFTot, fpiM, fpipM});
  // The index column uses the fixed formatter, not TForceColumnFormatter, so the bold font and
  // borders of the total row do not apply to it.
  addColumn<TFixed, TFixedUI, TColumnDataAdaptorForce>(kSoilForceTable, fpiID);
  addColumn<TFixed, TFixedUI, TColumnDataAdaptorForceStructures>(kStructureForceTable, fpiID);
  // Both force tables get the same columns in the same order; only the adaptor class, and with it
  // the units, differs.
  for (const TForcesPropIndex p : forces) {
    addColumn<TForceColumnFormatter, TDefaultUI, TColumnDataAdaptorForce>(kSoilForceTable, p);
    addColumn<TForceColumnFormatter, TDefaultUI, TColumnDataAdaptorForceStructures>(kStructureForceTable, p);
  }
}

void TTableDataForceStress::fillSoilForces() {
  TObjectRowList& rows = RowList(kSoilForceTable);
  // Without a data model the rows get a null TGenInfo, and their locations then stay unconverted.
  const TGenInfo* info = DataModel() ? DataModel()->GenInfo() : nullptr;
  const auto add = [&](TForceType AType, const TQvxPoint& ALocation, const TQvxPoint& AForce) {
    auto row = std::make_unique<TForceContainer>(info);
    row->ForceType = AType;
    row->Location = ALocation.AsQvxPointRec();
    row->Force = AForce.AsQvxPointRec();
    rows.Add(std::move(row));
  };
  // Gravity is added whatever its size, so this table has at least one force row before its total.
  add(TForceType::ftGravity, FForceData->GravityPoint(), FForceData->GravityForce());
  const TSFSideListList& runs = FForceData->SideStructure().StraightSides();
  // Soil stress and water pressure go in separate passes to keep the rows grouped by type. With
  // two runs, all above the minimum, gravity gets index 1, soil stress 2 and 3, water pressure 4
  // and 5. Forces shorter than kMinimumForce get no row.
  for (int i = 0; i < runs.Count(); ++i)
    if (runs.Items(i)->SoilStressForce().VectorLength() >= kMinimumForce)
      add(TForceType::ftSoilStress, runs.Items(i)->SoilStressLocation(), runs.Items(i)->SoilStressForce());
  for (int i = 0; i < runs.Count(); ++i)
    if (runs.Items(i)->WaterPressureForce().VectorLength() >= kMinimumForce)
      add(TForceType::ftWaterPressure, runs.Items(i)->WaterPressureLocation(), runs.Items(i)->WaterPressureForce());
  completeForceTable(kSoilForceTable);
}

void TTableDataForceStress::fillSoilStresses() {
  TObjectRowList& rows = RowList(kSoilStressTable);
  const TSFSideList& sides = FForceData->SideStructure().SideList();
  for (int s = 0; s < sides.Count(); ++s)
    for (std::int32_t n = 0; n < sides.Items(s)->NodeCount(); ++n) {
      // The row holds only the side and the node number. The stress values are read from the side
      // when a cell asks for them, so the sides must stay alive while the table is in use.
      auto row = std::make_unique<TSideContainter>();
      row->SideCnt = s;
      row->NodeCnt = n;
      row->Side = sides.Items(s);
      rows.Add(std::move(row));
    }
}

void TTableDataForceStress::fillStructureForces() {
  TObjectRowList& rows = RowList(kStructureForceTable);
  const TGenInfo* info = DataModel() ? DataModel()->GenInfo() : nullptr;
  const TStructureInformation& structures = FForceData->StructureInformation();
  const TEQStructureSideListList& groups = structures.EQStructureSideListList();
  // The outer loop runs over the types, so all line loads come before all prescribed
  // displacements, whatever their order among the groups.
  for (const auto& [type, kind] : {std::pair{TStructureType::fsLineLoad, TForceType::ftLineLoad},
                                   std::pair{TStructureType::fsPrediscDispl, TForceType::ftPrescribeDisplacement}})
    for (int i = 0; i < groups.Count(); ++i) {
      const TEQStructureSideList& group = *groups.Items(i);
      // A group without structures is left out, even if its type fits.
      if (group.Structures().Count() == 0 || group.StructureType() != type) continue;
      auto row = std::make_unique<TForceContainer>(info);
      row->ForceType = kind;
      row->Location = group.EQForceLocation().AsQvxPointRec();
      row->Force = group.EQForce().AsQvxPointRec();
      rows.Add(std::move(row));
    }
  const TStructuresForceList& forces = structures.StructuresForces();
  for (int i = 0; i < forces.Count(); ++i) {
    const TStructuresForce& force = *forces.Items(i);
    auto row = std::make_unique<TForceContainer>(info);
    // A force without a structure counts as fsNone and falls, like the remaining types, under the
    // general "Structure" kind.
    switch (force.Structure() ? force.Structure()->StructureType() : TStructureType::fsNone) {
      case TStructureType::fsPointLoad: row->ForceType = TForceType::ftPointLoad; break;
      case TStructureType::fsFixedAnchor: row->ForceType = TForceType::ftFixedAnchor; break;
      case TStructureType::fsNodeToNodeAnchor: row->ForceType = TForceType::ftN2NAnchor; break;
      default: row->ForceType = TForceType::ftStructure; break;
    }
    row->Location = force.Location().AsQvxPointRec();
    row->Force = force.Force().AsQvxPointRec();
    // This moment is kept apart from the one the force causes through its arm; CalcM adds the two.
    row->InternalM = force.Moment();
    rows.Add(std::move(row));
  }
  completeForceTable(kStructureForceTable);
}

// Expects a list with force rows only and no total yet, since each row present is numbered and
// summed as a force. It has to run after the last force row is added.
void TTableDataForceStress::completeForceTable(int ATable) {
  TObjectRowList& rows = RowList(ATable);
  // Both tables take their moments about the soil's gravity point, so their totals refer to the
  // same centre. The gravity force itself has no arm there and adds nothing through it.
  const R center = FForceData->GravityPoint().AsQvxPointRec();
  auto total = std::make_unique<TForceContainer>(DataModel() ? DataModel()->GenInfo() : nullptr);
  total->ForceType = TForceType::ftTotal;
  // These sums take absolute values, unlike the total row, which adds with signs. Opposite forces
  // thus cancel in the total but not in the base of the percentages.
  double sumX = 0, sumY = 0, sumZ = 0, sumF = 0, sumM = 0;
  for (int i = 0; i < rows.Count(); ++i) {
    auto& row = static_cast<TForceContainer&>(*rows.Items(i));
    row.Index = i + 1;
    row.CalcM(center);
    total->Force = total->Force + row.Force;
    // The total's moment is the sum of the rows' moments; CalcM is not called for it, as it has no
    // location of its own.
    total->M += row.M;
    sumX += std::fabs(row.Force.X);
    sumY += std::fabs(row.Force.Y);
    sumZ += std::fabs(row.Force.Z);
    sumF += row.Force.Length();
    sumM += std::fabs(row.M);
  }
  // Added only after the loop, so the total does not count itself, and before the next one, so it
  // gets percentages too.
  rows.Add(std::move(total));
  // A sum at or below the minimum gives 0 percent, which avoids dividing by zero, for instance for
  // the z components when all of them are 0.
  const auto share = [](double AValue, double ASum) { return ASum > kMinimumShareSum ? AValue * 100 / ASum : 0.0; };
  for (int i = 0; i < rows.Count(); ++i) {
    auto& row = static_cast<TForceContainer&>(*rows.Items(i));
    // Example: x forces of 30 and -10 have the base 40, so the rows show 75 and -25 and the total
    // of 20 shows 50.
    row.PercForceX = share(row.Force.X, sumX);
    row.PercForceY = share(row.Force.Y, sumY);
    row.PercForceZ = share(row.Force.Z, sumZ);
    // For the total this is the length of the resultant against the sum of the lengths: forces of
    // 3 along x and 4 along y give 5 * 100 / 7, about 71, not 100.
    row.PercForce = share(row.Force.Length(), sumF);
    row.PercM = share(row.M, sumM);
  }
}

void TTableDataForceStress::FillRows() {
  // Without force data the tables keep their columns but get no rows.
  if (!FForceData) return;
  fillSoilForces();
  fillSoilStresses();
  fillStructureForces();
  // The columns were made before the rows: they learn the row counts now.
  for (const int table : {kSoilForceTable, kStructureForceTable}) {
    TColumnList& columns = TableManager(table)->ColumnList();
    for (int c = 0; c < columns.Count(); ++c)
      if (auto* formatter = dynamic_cast<TForceColumnFormatter*>(columns[c]->ColumnFormatter()))
        formatter->SetNrRows(RowList(table).Count());
  }
}

}  // namespace qvx
