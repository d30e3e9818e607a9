/*
 * Declares the columns of the two-column material tables, checks their diagrams, derives
 * stiffnesses from the first segment and writes tables as text. The column declarations name each
 * cell and give its quantity and limits. The checks and stiffnesses share the slope helpers, which
 * read column 0 as the horizontal axis and column 1 as the vertical one. The resistance tables use
 * a plainer check on distances instead, and the water content table has no check here but fills
 * its new rows itself.
 */
#include "materials/classic/MaterialTableProperties.h"

#include <cmath>
#include <limits>

#include "core/NumberFormat.h"
#include "core/Translate.h"
#include "materials/classic/MaterialClient.h"
#include "materials/classic/QvxMaterials.h"
#include "runtime/Format.h"

namespace qvx {

namespace material_table_properties_detail {

constexpr double kNoUpperLimit = 1e12;
constexpr double kNoUpperDistance = 1e9;

[[noreturn]] void RaiseUnexpectedColumn(std::int32_t AColumnNr) {
  throw Exception(Format("Unexpected column number: %d", {AColumnNr}));
}

// The first column does not descend beyond the tolerance; false below two rows.
bool FirstColumnAscending(const TIPAdvancedTableDoubles& ATable, double ATolerance) {
  // Neighbours are compared pair by pair, so equal values pass and a small step back within the
  // tolerance does too: with 0.01, going from 1.00 to 0.995 is accepted.
  const std::int32_t rows = ATable.RowCount();
  if (rows < 2) return false;
  for (std::int32_t r = 1; r < rows; ++r)
    if (ATable.GetValue(0, r - 1) - ATable.GetValue(0, r) > ATolerance) return false;
  return true;
}

// Every segment's slope is positive and none exceeds the one before beyond the
// tolerance; false below two rows. A segment without length has no slope and
// fails, without a division.
bool SlopesPositiveAndDecreasing(const TIPAdvancedTableDoubles& ATable, double ATolerance) {
  const std::int32_t rows = ATable.RowCount();
  if (rows < 2) return false;
  // Starting at infinity lets the first segment pass the comparison with its predecessor whatever
  // its slope. Rows (0, 0), (1, 1000), (2, 1500) give slopes 1000 and 500 and pass; a further row
  // (3, 2100) has slope 600, more than 500, and fails.
  double previousSlope = std::numeric_limits<double>::infinity();
  for (std::int32_t r = 1; r < rows; ++r) {
    const double dx = ATable.GetValue(0, r) - ATable.GetValue(0, r - 1);
    const double dy = ATable.GetValue(1, r) - ATable.GetValue(1, r - 1);
    if (dx == 0.0 || !std::isfinite(dx) || !std::isfinite(dy)) return false;
    const double slope = dy / dx;
    if (slope < -ATolerance || slope - previousSlope > ATolerance) return false;
    previousSlope = slope;
  }
  return true;
}

// The slope of the first segment; AValue when there is none.
double FirstSlope(const TIPAdvancedTableDoubles& ATable, double ADefaultValue) {
  if (ATable.RowCount() < 2) return ADefaultValue;
  const double dx = ATable.GetValue(0, 1) - ATable.GetValue(0, 0);
  // A first segment no longer than 1e-10 counts as none, so the caller gets its default instead of
  // a huge quotient.
  if (std::fabs(dx) <= kTableStiffnessTolerance) return ADefaultValue;
  return (ATable.GetValue(1, 1) - ATable.GetValue(1, 0)) / dx;
}

}  // namespace material_table_properties_detail

using namespace material_table_properties_detail;

// The owner is looked at only for its system of units; a table owned by something other than a
// material is written without one.
std::string MaterialTableText(const TIPAdvancedTable* ATable) {
  const auto* material = ATable ? dynamic_cast<const TQvxMaterial*>(ATable->Owner()) : nullptr;
  const std::vector<TValue> values = TIPAdvancedTableHelper::GetTablePresentationValues(
      ATable, material ? material->PresentationSystemOfUnits() : nullptr);
  std::string text = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ", ";
    // The separator is written before the kind is tested, so a cell that holds no double leaves an
    // empty place and later cells keep their position in the list.
    if (values[i].Kind() == tvkDouble) text += FloatToStrInvariant(values[i].AsDouble());
  }
  return text + "]";
}

void TIPElastoplasticTable::ValidateValues(bool& AHasError, std::string& AErrorMessage, double ATolerance) const {
  // The checks write a message only where they fail, so after this an empty message goes with a
  // table that passed.
  AErrorMessage.clear();
  DoValidateValues(AHasError, AErrorMessage, ATolerance);
}

bool TIPElastoplasticTable::SaveValue(TVarRec& AVarRec) const {
  AVarRec = TVarRec(MaterialTableText(this));
  return true;
}

void TIPElastoplasticMKTable::GetDoubleColumnDeclaration(std::int32_t AColumnNr,
                                                         TDoubleColumnDeclaration& ADeclaration) const {
  if (AColumnNr == 0) ADeclaration.Reset("K", "", {}, qtPerLength, 0.0, kNoUpperLimit);
  else if (AColumnNr == 1) ADeclaration.Reset("M", "", {}, qtBendingMomentPerLength, 0.0, kNoUpperLimit);
  else RaiseUnexpectedColumn(AColumnNr);
}

// The slope dM/dK of the first segment is the bending stiffness EI: K from 0 to 0.002 with M from
// 0 to 100 gives 50000.
double TIPElastoplasticMKTable::CalculateEIValue(double ADefaultValue) const {
  return FirstSlope(*this, ADefaultValue);
}

double TIPElastoplasticMKTable::CalculateEValue(double AI) const {
  if (std::fabs(AI) <= kTableStiffnessTolerance) return 0.0;
  // NaN marks a missing first segment, which no ordinary default could do without being mistaken
  // for a slope. With EI 50000 and AI 0.0001 the result is 5e8.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double slope = FirstSlope(*this, nan);
  return std::isnan(slope) ? 0.0 : slope / AI;
}

void TIPElastoplasticMKTable::DoValidateValues(bool& AHasError, std::string& AErrorMessage, double ATolerance) const {
  // The order of K is checked first, and only the first failure is reported; the slopes are looked
  // at once the K values are known to be in order.
  if (!FirstColumnAscending(*this, ATolerance)) {
    AHasError = true;
    AErrorMessage = TranslateText("Enter K values such that Kn-1 <= Kn <= Kn+1");
  } else if (!SlopesPositiveAndDecreasing(*this, ATolerance)) {
    AHasError = true;
    AErrorMessage = TranslateText("Enter positive and decreasing dM/dK values.");
  } else {
    AHasError = false;
  }
}

// Only the quantity of M differs from the base table; the checks and the stiffness calculations
// are inherited and work on the stored numbers.
void TIPElastoplasticBeamRowMKTable::GetDoubleColumnDeclaration(std::int32_t AColumnNr,
                                                                TDoubleColumnDeclaration& ADeclaration) const {
  if (AColumnNr == 0) ADeclaration.Reset("K", "", {}, qtPerLength, 0.0, kNoUpperLimit);
  else if (AColumnNr == 1) ADeclaration.Reset("M", "", {}, qtBendingMoment, 0.0, kNoUpperLimit);
  else RaiseUnexpectedColumn(AColumnNr);
}

void TIPNEpsilonTable::GetDoubleColumnDeclaration(std::int32_t AColumnNr,
                                                  TDoubleColumnDeclaration& ADeclaration) const {
  if (AColumnNr == 0) ADeclaration.Reset("eps", "", {}, qtDummy, 0.0, kNoUpperLimit);
  else if (AColumnNr == 1) ADeclaration.Reset("N", "", {}, qtLinload, 0.0, kNoUpperLimit);
  else RaiseUnexpectedColumn(AColumnNr);
}

// In this diagram the first slope is dN/dEps, the axial stiffness EA.
double TIPNEpsilonTable::CalculateEAValue(double ADefaultValue) const { return FirstSlope(*this, ADefaultValue); }

void TIPNEpsilonTable::DoValidateValues(bool& AHasError, std::string& AErrorMessage, double ATolerance) const {
  if (!FirstColumnAscending(*this, ATolerance)) {
    AHasError = true;
    AErrorMessage = TranslateText("Enter decreasing epsilon values.");
  } else if (!SlopesPositiveAndDecreasing(*this, ATolerance)) {
    AHasError = true;
    AErrorMessage = TranslateText("Enter positive and decreasing dN/dEps values.");
  } else {
    AHasError = false;
  }
}

void TIPSkinResistanceTable::GetDoubleColumnDeclaration(std::int32_t AColumnNr,
                                                        TDoubleColumnDeclaration& ADeclaration) const {
  if (AColumnNr == 0) ADeclaration.Reset("Distance", "", {}, qtLength, 0.0, kNoUpperDistance);
  else if (AColumnNr == 1)
    ADeclaration.Reset("SkinResistance", "Axial skin resistance", {}, qtLinload, 0.0, kNoUpperLimit);
  else RaiseUnexpectedColumn(AColumnNr);
}

void TIPSkinResistanceTable::DoValidateValues(bool& AHasError, std::string& AErrorMessage, double ATolerance) const {
  // Stricter than the check of the diagrams: each step must exceed the tolerance, so equal
  // distances fail, and with 0.001 so does a step from 1.0 to 1.0005. A table of no rows or one
  // row passes, since the loop has nothing to compare. The lateral resistance table inherits this
  // check.
  AHasError = false;
  for (std::int32_t r = 1; r < RowCount(); ++r)
    if (GetValue(0, r) - GetValue(0, r - 1) <= ATolerance) {
      AHasError = true;
      AErrorMessage = TranslateText("Distance values should increase in every data point.");
      return;
    }
}

void TIPLateralResistanceTable::GetDoubleColumnDeclaration(std::int32_t AColumnNr,
                                                           TDoubleColumnDeclaration& ADeclaration) const {
  if (AColumnNr == 0) ADeclaration.Reset("Distance", "", {}, qtLength, 0.0, kNoUpperDistance);
  else if (AColumnNr == 1)
    ADeclaration.Reset("LateralResistance", "Lateral resistance", {}, qtLinload, 0.0, kNoUpperLimit);
  else RaiseUnexpectedColumn(AColumnNr);
}

void TIPTableUnfrozenWaterContent::GetDoubleColumnDeclaration(std::int32_t AColumnNr,
                                                              TDoubleColumnDeclaration& ADeclaration) const {
  if (AColumnNr == 0)
    ADeclaration.Reset("Temperature", "T", TQvxIntrinsicPropertyConfig{ipkAdvanced}, qtTemperature, 0.0, 0.0);
  else if (AColumnNr == 1)
    ADeclaration.Reset("UnfrozenWaterContent", "Wu/W0", TQvxIntrinsicPropertyConfig{ipkAdvanced}, qtDummy, 0.0, 0.0);
}

void TIPTableUnfrozenWaterContent::InitializeNewRow(TQvxObservableObject* ARow) {
  // The base sets up the row first, so that the values below are the ones that remain. The cells
  // are found by the names given in GetDoubleColumnDeclaration; if a name changed there alone, the
  // cast would give null and the cell would be skipped silently.
  inherited::InitializeNewRow(ARow);
  if (auto* temperature = dynamic_cast<TIPDouble*>(ARow->GetIntrinsicPropertyByName("Temperature")))
    temperature->SetValue(kNewRowTemperature);
  if (auto* content = dynamic_cast<TIPDouble*>(ARow->GetIntrinsicPropertyByName("UnfrozenWaterContent")))
    content->SetValue(0.0);
}

bool TIPTableUnfrozenWaterContent::GetIsDerived() const {
  // Without a material client the table counts as not derived.
  const TMaterialClient* client = MaterialClient();
  return client && client->Is3D();
}

bool TIPTableUnfrozenWaterContent::SaveValue(TVarRec& AVarRec) const {
  AVarRec = TVarRec(MaterialTableText(this));
  return true;
}

}  // namespace qvx
