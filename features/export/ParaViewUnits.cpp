/*
 * Names the unit shown beside a result variable from two sources: the project's own units and the
 * quantity kinds of the variable's contour types. The constructors settle the units first, the
 * defaults and then whatever the database's factors name, and nothing here changes them
 * afterwards. LabelOf relies on that, since it caches each label on first use. The cache is filled
 * without a lock, so calls on one object must not overlap.
 */
#include "features/export/ParaViewUnits.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/SystemOfUnits_DataModel.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/manager/SUFPhaseParameterReader.h"
#include "projectdb/FacadeManagedDataOwningStrategy.h"
#include "results/varmapping/SQLiteDataProvider_VariableMappingRegistry.h"

namespace qvx {

using namespace TProjectDB;

namespace paraview_units {

struct TUnitProperty {
  TProjectProperties Property;
  // A pointer to member rather than a unit, so that one table serves each object's own
  // TSystemOfUnits, for the defaults and for the database's factors alike.
  TSimpleUnit* TSystemOfUnits::*Unit;
  const char* Default;
};

// The simple units the database's unit properties set, with the defaults of a
// database project.
const TUnitProperty UnitProperties[] = {
    {prForceUnitFactor, &TSystemOfUnits::Force, "kN"},  {prTimeUnitFactor, &TSystemOfUnits::Time, "s"},
    {prLengthUnitFactor, &TSystemOfUnits::Length, "m"}, {prMassUnitFactor, &TSystemOfUnits::Mass, "kg"},
    {prEnergyUnitFactor, &TSystemOfUnits::Energy, "J"}, {prPowerUnitFactor, &TSystemOfUnits::Power, "W"},
};

void SetPresentation(TSimpleUnit* AUnit, const std::string& AText) {
  if (AUnit && !AText.empty()) AUnit->SetPresentationUnit(AText);
}

bool IsUnitless(const TSystemOfUnits_DataModel& AUnits, TQuantityType_DataModel AKind) {
  const TUnit_Abstract* unit = AUnits.GetUnitFor(AKind);
  return !unit || unit == AUnits.Dummy || unit->PresentationUnit().empty();
}

}  // namespace paraview_units

using namespace paraview_units;

std::string UnitTextForFactor(const std::string& ASIUnit, double AFactor) {
  // An infinite factor has to leave here: the tolerance below would be infinite too, and the first
  // comparison would match.
  if (!std::isfinite(AFactor) || AFactor <= 0) return {};
  const TUnitConversionDictionary dictionary;
  // The tolerance is relative, so small and large units compare alike: 1e-6 around 1000, 1e-12
  // around 0.001.
  const auto matches = [AFactor](double AUnitFactor) {
    return std::fabs(AUnitFactor - AFactor) <= 1e-9 * std::max(std::fabs(AUnitFactor), std::fabs(AFactor));
  };
  // The storage unit first: a factor of 1 on temperatures is kelvin, not °C.
  if (matches(1.0)) return ASIUnit;
  for (const std::string& text : dictionary.GetUnitTextsFor(ASIUnit))
    if (dictionary.Accepts(ASIUnit, text) && matches(dictionary.GetFactorFor(ASIUnit, text))) return text;
  return {};
}

TParaViewResultUnits::TParaViewResultUnits(bool AIs3D) : FUnits(std::make_unique<TSystemOfUnits_DataModel>()) {
  FUnits->SetIs3D(AIs3D);
  for (const TUnitProperty& property : UnitProperties) SetPresentation((*FUnits).*property.Unit, property.Default);
}

TParaViewResultUnits::TParaViewResultUnits(TProjectDBFacade_Abstract& AFacade, TFMOProject* AProject, bool AIs3D)
    : TParaViewResultUnits(AIs3D) {
  if (!AProject) return;
  const TProjectPropertiesDataReader reader(&AFacade, AProject);
  TBlobIterator value = EmptyBlobIterator();
  const auto factorOf = [&](TProjectProperties AProperty, double& AFactor) {
    if (!reader.TryGetIterator(AProperty, value)) return false;
    try {
      AFactor = value.ToDouble(0);
      return true;
    } catch (const Exception&) {
      // A value of another kind or none: the default unit stays.
      return false;
    }
  };
  double factor = 0;
  try {
    if (reader.TryGetIterator(prAnalysisType, value))
      FUnits->SetIsAxisymmetric(value.ToProjectProperties(0) == prAnalysisTypeAxisymmetry);
  } catch (const Exception&) {
    // Another kind of value: no axisymmetry.
  }
  for (const TUnitProperty& property : UnitProperties) {
    TSimpleUnit* unit = (*FUnits).*property.Unit;
    // An unknown factor gives an empty text, which SetPresentation ignores, so the default set by
    // the delegated constructor stays.
    if (factorOf(property.Property, factor)) SetPresentation(unit, UnitTextForFactor(unit->SIUnit(), factor));
  }
  if (factorOf(prTemperatureUnitFactor, factor))
    if (const std::string text = UnitTextForFactor(FUnits->Temperature->SIUnit(), factor); !text.empty())
      FUnits->Temperature->SetPresentationUnit(text);
}

TParaViewResultUnits::~TParaViewResultUnits() = default;

std::string TParaViewResultUnits::LabelOf(TResultVariable AVariable) const {
  if (const auto found = FLabels.find(AVariable); found != FLabels.end()) return found->second;
  // The kind most of the variable's contour types have, among those with a unit;
  // on a tie the kind of the lowest contour type.
  std::vector<TContourType> types = TSQLiteDataProvider_VariableMappingRegistry::GetMappedContourTypesFor(AVariable);
  // Sorting puts the kinds into the order of their lowest contour type, which the tie rule needs.
  std::sort(types.begin(), types.end());
  std::map<TQuantityType_DataModel, int> counts;
  std::vector<TQuantityType_DataModel> order;
  for (TContourType type : types) {
    const TQuantityType_DataModel kind = ContourTypeQuantityKinds()[type];
    // Unitless types have no vote: three ratios and one stress still give the stress unit.
    if (IsUnitless(*FUnits, kind)) continue;
    if (counts[kind]++ == 0) order.push_back(kind);
  }
  std::string label;
  int best = 0;
  // Only a strictly higher count replaces the label: with sorted kinds A, B, B, A both count 2,
  // and A, met first, stays.
  for (TQuantityType_DataModel kind : order)
    if (counts[kind] > best) {
      best = counts[kind];
      label = FUnits->GetUnitFor(kind)->PresentationUnit();
    }
  // An empty label is cached as well, so a variable without a unit is looked up once.
  return FLabels.emplace(AVariable, label).first->second;
}

TResultUnitsLabelFunc TParaViewResultUnits::Labels() const {
  return [this](TResultVariable AVariable) { return LabelOf(AVariable); };
}

}  // namespace qvx
