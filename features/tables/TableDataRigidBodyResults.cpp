/*
 * Shows rigid bodies in several tables whose columns are all described by one array,
 * kRigidBodyProperties, indexed by the property's number in the enumeration. CreateColumns lists
 * those numbers per table, and AddRigidBodyTable makes one adaptor for each. FillRows gets one row
 * per body name from CreateRowDataList and puts a copy into every table. A cell is then read
 * through its adaptor: StoredValue picks the raw component, AsDouble converts it to presentation
 * units, and AsString turns it into text or "Free". The enumeration, the array and the number
 * lists must therefore change together.
 */
#include "features/tables/TableDataRigidBodyResults.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "core/Translate.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/datamodel/Entity.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/RigidBodyInfo.h"
#include "model/datamodel/Structure.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

namespace table_data_rigid_body_results {

using RbQ = TQuantityType_DataModel;
using TRigidBodyVector = TQvxPointRec TRigidBodyResult::*;

// What a property shows: its header (a contour type's caption when it has
// one), the vector of the result and its component (3: the length), the
// quantity, and whether a literal header is translated.
struct TRigidBodyProperty {
  const char* Header;
  // With ctUndefined here, GetHeader goes straight to the literal header.
  TContourType ContourType;
  // Null only for the name, and StoredValue uses that to return the result's number instead of a
  // component.
  TRigidBodyVector Vector;
  // 0, 1 and 2 select X, Y and Z. The name's -1 is never looked at, because its null vector is
  // tested first.
  int Component;
  RbQ Quantity;
  // False for the name and for the prescribed values, whose literal headers are shown as written.
  bool Translated;
};

constexpr TContourType kNoRigidBodyType = TContourType::ctUndefined;

// One use yields three neighbouring entries in the order X, Y, Z, so the enumeration needs three
// neighbouring members in that same order.
#define QVX_RB_XYZ(AHeaderX, AHeaderY, AHeaderZ, ACtX, ACtY, ACtZ, AVector, AQuantity, ATranslated)                   \
  TRigidBodyProperty{AHeaderX, ACtX, &TRigidBodyResult::AVector, 0, AQuantity, ATranslated},                          \
      TRigidBodyProperty{AHeaderY, ACtY, &TRigidBodyResult::AVector, 1, AQuantity, ATranslated}, TRigidBodyProperty { \
    AHeaderZ, ACtZ, &TRigidBodyResult::AVector, 2, AQuantity, ATranslated                                             \
  }
// Yields a single entry with component 3, the length of the same vector whose X, Y and Z entries
// come from QVX_RB_XYZ.
#define QVX_RB_LENGTH(AHeader, ACt, AVector, AQuantity, ATranslated) \
  TRigidBodyProperty { AHeader, ACt, &TRigidBodyResult::AVector, 3, AQuantity, ATranslated }

using RbC = TContourType;
// The position in this array is the property's number: 0 is the name, 1 to 3 the coordinates, 7
// the length of the total displacement, 78 to 84 the prescribed values. The size comes from the
// enumeration, so an entry too few still compiles and leaves an empty one at the end; an entry in
// the wrong place shifts every later column.
const std::array<TRigidBodyProperty, EnumCount<TRigidBodyResultPropertyIndex>()> kRigidBodyProperties{{
    TRigidBodyProperty{"Name", kNoRigidBodyType, nullptr, -1, RbQ::qtdmNone, false},
    QVX_RB_XYZ("X", "Y", "Z", RbC::ctRBXRef, RbC::ctRBYRef, RbC::ctRBZRef, Coordinate, RbQ::qtdmDistance, true),
    QVX_RB_XYZ("X_upd.", "Y_upd.", "Z_upd.", kNoRigidBodyType, kNoRigidBodyType, kNoRigidBodyType, UpdatedCoordinate,
               RbQ::qtdmDistance, true),
    QVX_RB_LENGTH("|u|", RbC::ctRBUtot, TotalDisplacement, RbQ::qtdmDistance, true),
    QVX_RB_XYZ("u_x#", "u_y#", "u_z#", RbC::ctRBUx, RbC::ctRBUy, RbC::ctRBUz, TotalDisplacement, RbQ::qtdmDistance,
               true),
    QVX_RB_LENGTH("|Pu|", RbC::ctRBPUtot, PhaseDisplacement, RbQ::qtdmDistance, true),
    QVX_RB_XYZ("Pu_x#", "Pu_y#", "Pu_z#", RbC::ctRBPUx, RbC::ctRBPUy, RbC::ctRBPUz, PhaseDisplacement,
               RbQ::qtdmDistance, true),
    QVX_RB_LENGTH("|\xCE\x94u|", RbC::ctRBdUtot, IncrementalDisplacement, RbQ::qtdmDistance, true),
    QVX_RB_XYZ("\xCE\x94u_x#", "\xCE\x94u_y#", "\xCE\x94u_z#", RbC::ctRBdUx, RbC::ctRBdUy, RbC::ctRBdUz,
               IncrementalDisplacement, RbQ::qtdmDistance, true),
    QVX_RB_XYZ("@j_x#", "@j_y#", "@j_z#", RbC::ctRBphix, RbC::ctRBphiy, RbC::ctRBphiz, TotalRotation, RbQ::qtdmAngle,
               true),
    QVX_RB_XYZ("P@j_x#", "P@j_y#", "P@j_z#", RbC::ctRBPphix, RbC::ctRBPphiy, RbC::ctRBPphiz, PhaseRotation,
               RbQ::qtdmAngle, true),
    QVX_RB_XYZ("\xCE\x94@j_x#", "\xCE\x94@j_y#", "\xCE\x94@j_z#", RbC::ctRBdphix, RbC::ctRBdphiy, RbC::ctRBdphiz,
               IncrementalRotation, RbQ::qtdmAngle, true),
    QVX_RB_LENGTH("|v|", RbC::ctRBVtot, VelocityDisplacement, RbQ::qtdmVelocity, true),
    QVX_RB_XYZ("v_x#", "v_y#", "v_z#", RbC::ctRBVx, RbC::ctRBVy, RbC::ctRBVz, VelocityDisplacement, RbQ::qtdmVelocity,
               true),
    QVX_RB_XYZ("v_rot,x#", "v_rot,y#", "v_rot,z#", RbC::ctRBVrotx, RbC::ctRBVroty, RbC::ctRBVrotz, VelocityRotation,
               RbQ::qtdmRotationalVelocity, true),
    QVX_RB_LENGTH("|a|", RbC::ctRBAtot, AccelerationDisplacement, RbQ::qtdmAcceleration, true),
    QVX_RB_XYZ("a_x#", "a_y#", "a_z#", RbC::ctRBAx, RbC::ctRBAy, RbC::ctRBAz, AccelerationDisplacement,
               RbQ::qtdmAcceleration, true),
    QVX_RB_LENGTH("|a|('g')", RbC::ctRBAgtot, AccelerationInG, RbQ::qtdmAccelerationInG, true),
    QVX_RB_XYZ("a_x#('g')", "a_y#('g')", "a_z#('g')", RbC::ctRBAgx, RbC::ctRBAgy, RbC::ctRBAgz, AccelerationInG,
               RbQ::qtdmAccelerationInG, true),
    QVX_RB_XYZ("a_rot,x#", "a_rot,y#", "a_rot,z#", RbC::ctRBArotx, RbC::ctRBAroty, RbC::ctRBArotz, AccelerationRotation,
               RbQ::qtdmRotationalAcceleration, true),
    QVX_RB_LENGTH("|F_reac#|", RbC::ctRBFreaction, ReactionForce, RbQ::qtdmForce, true),
    QVX_RB_XYZ("F_reac,x#", "F_reac,y#", "F_reac,z#", RbC::ctRBFxreaction, RbC::ctRBFyreaction, RbC::ctRBFzreaction,
               ReactionForce, RbQ::qtdmForce, true),
    QVX_RB_LENGTH("|M_reac#|", RbC::ctRBMreaction, ReactionMoment, RbQ::qtdmLinearMoment, true),
    QVX_RB_XYZ("M_reac,x#", "M_reac,y#", "M_reac,z#", RbC::ctRBMxreaction, RbC::ctRBMyreaction, RbC::ctRBMzreaction,
               ReactionMoment, RbQ::qtdmLinearMoment, true),
    QVX_RB_LENGTH("|F|", kNoRigidBodyType, InputForce, RbQ::qtdmForce, true),
    QVX_RB_XYZ("F_x", "F_y", "F_z", kNoRigidBodyType, kNoRigidBodyType, kNoRigidBodyType, InputForce, RbQ::qtdmForce,
               true),
    QVX_RB_LENGTH("|M|", kNoRigidBodyType, InputMoment, RbQ::qtdmLinearMoment, true),
    QVX_RB_XYZ("M_x", "M_y", "M_z", kNoRigidBodyType, kNoRigidBodyType, kNoRigidBodyType, InputMoment,
               RbQ::qtdmLinearMoment, true),
    QVX_RB_LENGTH("|F_a#|", kNoRigidBodyType, ActiveForce, RbQ::qtdmForce, true),
    QVX_RB_XYZ("F_a,x", "F_a,y", "F_a,z", kNoRigidBodyType, kNoRigidBodyType, kNoRigidBodyType, ActiveForce,
               RbQ::qtdmForce, true),
    QVX_RB_LENGTH("|F_prev#|", RbC::ctRBFprev, PreviousForce, RbQ::qtdmForce, true),
    QVX_RB_XYZ("F_prev,x#", "F_prev,y#", "F_prev,z#", RbC::ctRBFxprev, RbC::ctRBFyprev, RbC::ctRBFzprev, PreviousForce,
               RbQ::qtdmForce, true),
    QVX_RB_LENGTH("|M_a#|", kNoRigidBodyType, ActiveMoment, RbQ::qtdmLinearMoment, true),
    QVX_RB_XYZ("M_a,x", "M_a,y", "M_a,z", kNoRigidBodyType, kNoRigidBodyType, kNoRigidBodyType, ActiveMoment,
               RbQ::qtdmLinearMoment, true),
    QVX_RB_LENGTH("|M_prev#|", RbC::ctRBMprev, PreviousMoment, RbQ::qtdmLinearMoment, true),
    QVX_RB_XYZ("M_prev,x#", "M_prev,y#", "M_prev,z#", RbC::ctRBMxprev, RbC::ctRBMyprev, RbC::ctRBMzprev, PreviousMoment,
               RbQ::qtdmLinearMoment, true),
    QVX_RB_LENGTH("|u|", kNoRigidBodyType, PrescribedDisplacement, RbQ::qtdmDistance, false),
    QVX_RB_XYZ("u_x", "u_y", "u_z", kNoRigidBodyType, kNoRigidBodyType, kNoRigidBodyType, PrescribedDisplacement,
               RbQ::qtdmDistance, false),
    QVX_RB_XYZ("@j_x", "@j_y", "@j_z", kNoRigidBodyType, kNoRigidBodyType, kNoRigidBodyType, PrescribedRotation,
               RbQ::qtdmAngle, false),
}};
#undef QVX_RB_XYZ
#undef QVX_RB_LENGTH

// A prescribed value this large stands for a free direction.
constexpr double kRigidBodyFree = 1e20;

// The last valid number is 84. The column lists are plain integers cast to the enumeration, so a
// wrong one such as 85 is caught here, when GetHeader is called for the new column.
const TRigidBodyProperty& RigidBodyPropertyOf(TRigidBodyResultPropertyIndex AIndex) {
  const auto index = static_cast<std::size_t>(AIndex);
  if (index >= kRigidBodyProperties.size())
    throw Exception(Format("Unknown property-index: %d", {static_cast<int>(AIndex)}));
  return kRigidBodyProperties[index];
}

// Relies on the prescribed displacements and rotations being the last members, 78 to 84. A
// property added behind them would also be treated as prescribed.
bool IsPrescribedProperty(TRigidBodyResultPropertyIndex AIndex) {
  return AIndex >= TRigidBodyResultPropertyIndex::rbrpiPrescribedDisplacement;
}

// The pointer must be non-null and come from a TObject pointer to a rigid body row. The cast goes
// back through TObject first, because a void pointer may only be cast back to the type it was made
// from.
const TRigidBodyTableRowData& RigidBodyRowOf(const void* AItem) {
  return *static_cast<const TRigidBodyTableRowData*>(static_cast<const TObject*>(AItem));
}

}  // namespace table_data_rigid_body_results

using namespace table_data_rigid_body_results;

// A contour type's caption wins over the literal header. Number 4, "X_upd.", has no contour type
// and shows its translated literal; number 7 shows the caption of ctRBUtot and falls back to "|u|"
// only if that caption is empty.
std::string TColumnDataAdaptorRigidBodyResults::GetHeader(TRigidBodyResultPropertyIndex AIndex) {
  const TRigidBodyProperty& property = RigidBodyPropertyOf(AIndex);
  if (property.ContourType != kNoRigidBodyType) {
    const std::string& caption = ContourTypeCaptions()[property.ContourType];
    if (!caption.empty()) return caption;
  }
  return property.Translated ? TranslateText(property.Header) : std::string(property.Header);
}

TQuantityType_DataModel TColumnDataAdaptorRigidBodyResults::QuantityTypeOf(TRigidBodyResultPropertyIndex AIndex) {
  return RigidBodyPropertyOf(AIndex).Quantity;
}

double TColumnDataAdaptorRigidBodyResults::StoredValue(const TRigidBodyResult& AResult) const {
  const TRigidBodyProperty& property = RigidBodyPropertyOf(FPropertyIndex);
  if (!property.Vector) return AResult.ID();
  const TQvxPointRec& v = AResult.*property.Vector;
  switch (property.Component) {
    case 0: return v.X;
    case 1: return v.Y;
    case 2: return v.Z;
    // The vector (3, 4, 0) gives 5. For prescribed displacements one component of 1e20 already
    // lifts the length to at least 1e20, so the length counts as free as soon as one direction
    // holds that mark.
    default: return std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
  }
}

double TColumnDataAdaptorRigidBodyResults::AsDouble(const void* AItem) const {
  // A body without a result reads as 0 in every numeric column.
  if (!AItem || !RigidBodyRowOf(AItem).RigidBodyResult()) return 0.0;
  const double value = StoredValue(*RigidBodyRowOf(AItem).RigidBodyResult());
  // The name's number is no physical quantity and must not be converted. Without general model
  // information the other columns show the value in storage units.
  if (FPropertyIndex == TRigidBodyResultPropertyIndex::rbrpiName || !FGenInfo) return value;
  // A free prescribed value stays the mark it is.
  if (IsPrescribedProperty(FPropertyIndex) && value >= kRigidBodyFree) return value;
  // Marks of free directions never get this far. Converting 1e20 from metres to kilometres would
  // give 1e17, below the limit, and AsString would print a number instead of "Free".
  return FGenInfo->GetPresentationValueFromStorage(value, QuantityTypeOf(FPropertyIndex));
}

// The name column returns the result's number directly, or 0 when the row or its result is absent,
// instead of going through the double conversion of the other columns.
std::int32_t TColumnDataAdaptorRigidBodyResults::AsInteger(const void* AItem) const {
  if (FPropertyIndex == TRigidBodyResultPropertyIndex::rbrpiName)
    return AItem && RigidBodyRowOf(AItem).RigidBodyResult() ? RigidBodyRowOf(AItem).RigidBodyResult()->ID() : 0;
  return TColumnDataAdaptorDouble::AsInteger(AItem);
}

std::string TColumnDataAdaptorRigidBodyResults::AsString(const void* AItem) const {
  if (!AItem) return {};
  // The name comes from the row itself, so it is shown even for a body without a result.
  if (FPropertyIndex == TRigidBodyResultPropertyIndex::rbrpiName) return RigidBodyRowOf(AItem).Name();
  // The limit can be tested on the converted value because AsDouble hands the marks through
  // unchanged.
  const double value = AsDouble(AItem);
  if (IsPrescribedProperty(FPropertyIndex) && value >= kRigidBodyFree) return TranslateText("Free");
  return ColumnFormatter() ? ColumnFormatter()->DoubleAsString(value) : FloatToStr(value);
}

// The limit applies to every property, not just the prescribed ones. NaN fails the comparison too
// and is thus invalid.
bool TColumnDataAdaptorRigidBodyResults::IsValidDouble(double AValue) const {
  return AValue < kRigidBodyFree && TColumnDataAdaptorDouble::IsValidDouble(AValue);
}

// Uses the same quantity as the conversion in AsDouble, so the unit in the header fits the numbers
// below it. Without general model information there is no unit text, matching the unconverted
// values.
std::string TColumnDataAdaptorRigidBodyResults::DataUnit(const TDataModel*) const {
  if (FPropertyIndex == TRigidBodyResultPropertyIndex::rbrpiName || !FGenInfo) return {};
  return FGenInfo->QuantityTypeToString(QuantityTypeOf(FPropertyIndex));
}

// As a double the name column holds the result's number, so sorting by it would ignore the
// displayed text; the name is therefore sorted by comparison.
TSortKeyKind TColumnDataAdaptorRigidBodyResults::SortKeyKind() const {
  return FPropertyIndex == TRigidBodyResultPropertyIndex::rbrpiName ? TSortKeyKind::skCompare : TSortKeyKind::skDouble;
}

// --- rows ------------------------------------------------------------------------------------------

TRigidBodyRows CreateRowDataList(const TStructureList& AList, const TRigidBodyNamer& ANamer) {
  TRigidBodyRows rows;
  // Holds the names after escaping and compares them exactly, while the final sort ignores ASCII
  // case: "Body" and "body" stay two rows.
  std::set<std::string> names;
  for (int i = 0; i < AList.Count(); ++i) {
    // The cast gives null for other structures as well as for null entries, and both are skipped.
    const auto* body = dynamic_cast<const TStructureRigidBody*>(AList.Items(i));
    if (!body) continue;
    std::string name;
    // "Pile_1" becomes "Pile\_1". An empty namer is allowed and gives an empty name, which the
    // fallback below replaces with a number.
    for (const char c : ANamer ? ANamer(*body) : std::string()) {
      if (c == '_') name += '\\';
      name += c;
    }
    // A body without entity is named by its number rather than merged with every other unnamed one.
    if (name.empty()) name = Format("%d", {body->RigidBodyResult() ? body->RigidBodyResult()->ID() : body->ID()});
    // Of several structures with the same name only the first gives a row; the result and
    // configuration of the later ones are not looked at.
    if (!names.insert(name).second) continue;
    // The row only borrows the result and the configuration, so both must outlive the row and its
    // copies.
    rows.push_back(std::make_unique<TRigidBodyTableRowData>(name, body->RigidBodyResult(), body->Configuration()));
  }
  // Being stable, the sort keeps names that differ only in ASCII case in the order of the
  // structure list.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& A, const auto& B) { return CompareTextAscii(A->Name(), B->Name()) < 0; });
  return rows;
}

TRigidBodyRows CreateRowDataList(const TStructureList& AList, const TEntityRegistry* AEntityRegistry) {
  // The explicit return type is needed because some branches return empty braces, from which no
  // type can be deduced.
  return CreateRowDataList(AList, [AEntityRegistry](const TStructure& AStructure) -> std::string {
    if (!AEntityRegistry) return {};
    // A lookup that ends in EListError counts as no name, just like an absent registry or entity,
    // so the body still gets a row under its number and the list is not cut short.
    try {
      TEntity* entity = AEntityRegistry->GetInternalEntity(&AStructure);
      return entity ? GetParentDescription(entity) : std::string();
    } catch (const EListError&) {
      return {};
    }
  });
}

// --- the tables ----------------------------------------------------------------------------------

TTableDataRigidBodyResults::TTableDataRigidBodyResults(TVisualizationProject_Abstract* AProjectManager)
    : TTabelDataModel(AProjectManager) {
  // Without a project or model the registry stays null, and bodies are then named by number.
  if (TModel* model = AProjectManager ? AProjectManager->GetModel() : nullptr)
    FEntityRegistryRef = &model->EntityRegistry();
}

// Only the project is handed over; no caption, column or row is copied from this object.
std::unique_ptr<TVisualizationDataBase> TTableDataRigidBodyResults::Clone() const {
  return TTabelDataModel::Create<TTableDataRigidBodyResults>(ProjectManager());
}

void TTableDataRigidBodyResults::CreateTables() {
  SetCaption(
      Format(TranslateText("Rigid body results, %s"),
             {EscapeFormatCodes(ProjectManager() ? ProjectManager()->GetPhaseStepDescription() : std::string())}));
}

void TTableDataRigidBodyResults::AddRigidBodyTable(const char* ACaption, std::initializer_list<int> AProperties) {
  const int table = AddTable(TranslateText(ACaption), true);
  const TGenInfo* genInfo = DataModel() ? DataModel()->GenInfo() : nullptr;
  for (const int property : AProperties) {
    const auto index = static_cast<TRigidBodyResultPropertyIndex>(property);
    // The lambda captures the loop's index by reference, so it has to run within this call and
    // must not be kept for later.
    AddTableColumn<TColumnDataAdaptorRigidBodyResults>(table, index == TRigidBodyResultPropertyIndex::rbrpiName,
                                                       TColumnDataAdaptorRigidBodyResults::GetHeader(index),
                                                       [&](TColumnDataAdaptorRigidBodyResults& AAdaptor) {
                                                         // A new adaptor stands on rbrpiName, so without this
                                                         // every column would show the body's name.
                                                         AAdaptor.SetPropertyIndex(index);
                                                         AAdaptor.SetGenInfo(genInfo);
                                                       });
  }
}

void TTableDataRigidBodyResults::CreateColumns() {
  AddRigidBodyTable("Coordinates", {0, 1, 2, 3, 4, 5, 6});
  // The numbers are deliberately out of sequence: total displacements (7 to 10) are followed by
  // total rotations (19 to 21), then the phase values (11 to 14, 22 to 24) and the incremental
  // ones (15 to 18, 25 to 27). Every list starts with 0, the name.
  AddRigidBodyTable("Deformations",
                    {0, 7, 8, 9, 10, 19, 20, 21, 11, 12, 13, 14, 22, 23, 24, 15, 16, 17, 18, 25, 26, 27});
  const TCalcInfo* calcInfo = DataModel() ? DataModel()->CalcInfo() : nullptr;
  // When this table is left out the later ones move up: "Forces" has index 2 instead of 3. Code
  // that looks for a table by a fixed index has to allow for that.
  if (calcInfo && calcInfo->IsDynamic())
    AddRigidBodyTable("Dynamics", {0, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 43, 44, 45, 39, 40, 41, 42});
  // Reaction (46 to 53) and input values (54 to 61) come first. Active force and moment (62 to 65,
  // 70 to 73) are then kept together ahead of the previous ones (66 to 69, 74 to 77), although the
  // enumeration alternates them.
  AddRigidBodyTable("Forces", {0,  46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61,
                               62, 63, 64, 65, 70, 71, 72, 73, 66, 67, 68, 69, 74, 75, 76, 77});
  AddRigidBodyTable("Prescribed displacements", {0, 78, 79, 80, 81, 82, 83, 84});
}

void TTableDataRigidBodyResults::FillRows() {
  TDataModel* dataModel = DataModel();
  if (!dataModel) return;
  // The list is built once and lives only during this call, so each table receives its own copies.
  // Three bodies in the four tables of a calculation that is not dynamic make 12 row objects, all
  // pointing to the same three results.
  const TRigidBodyRows rows =
      CreateRowDataList(dataModel->GetStructureTypeList(TStructureType::fsRigidBody), FEntityRegistryRef);
  // Goes by the number of tables present, so the columns step, which adds the tables, must have
  // run before; otherwise no row is stored.
  for (int table = 0; table < NrTabels(); ++table)
    for (const auto& row : rows) RowList(table).Add(row->Clone());
}

}  // namespace qvx
