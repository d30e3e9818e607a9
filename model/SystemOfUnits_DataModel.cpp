/*
 * Translates the quantity kinds of the data model into unit quantity types, and those into units.
 * Kinds that depend on the dimension are answered from one table and the rest from a second one
 * indexed by kind. The constructor and both flag setters resolve every kind again into an array,
 * so a value conversion needs no table search. Apart from that, a process-wide storage system of
 * units exists between the initialize and finalize calls.
 */
#include "model/SystemOfUnits_DataModel.h"

#include <array>
#include <memory>

namespace qvx {

namespace system_of_units_data_model_detail {

using enum TQuantityType_DataModel;

// One dimension-dependent kind with its unit type for each of the three cases; GetQuantityTypeFor
// picks one column.
struct TDimensionRow {
  TQuantityType_DataModel Kind;
  TQuantityType In3D;
  TQuantityType Axisymmetric;
  TQuantityType Plane;
};

// For example, qtdmPointForce is a qtForce in 3D, a qtForcePerAngleRad in axisymmetry and a
// qtLinload otherwise.
constexpr TDimensionRow DimensionRows[] = {
    {qtdmPointForce, qtForce, qtForcePerAngleRad, qtLinload},
    {qtdmTotalDischarge, qtFlowrate, qtFlowratePerAngleRad, qtFlowratePerLength},
    {qtdmGlobalLinearForce, qtLinload, qtLinloadPerAngleRad, qtLinloadPerLength},
    {qtdmPointLoad, qtForce, qtLinload, qtLinload},
    {qtdmLineLoad, qtLinload, qtLinloadPerLength, qtLinloadPerLength},
    {qtdmTotalDischargeHeatFlux, qtPower, qtTotalHeatFluxPerAngleRad, qtTotalHeatFlux},
    {qtdmTotalDischargeVapourFlux, qtTotalVapourFlux, qtTotalVapourFluxPerAngleRad, qtTotalVapourFluxPerLength},
    {qtdmStressPerLength, qtPressure, qtPressurePerLength, qtPressurePerLength},
};

// The kinds whose unit does not depend on the dimension; the dimension-dependent
// ones read qtDummy here and are answered from DimensionRows.
constexpr std::array<TQuantityType, EnumCount<TQuantityType_DataModel>()> MakeFixedTable() {
  std::array<TQuantityType, EnumCount<TQuantityType_DataModel>()> table{};
  // Without this fill, a kind that has no entry below would read as the enumerator with value zero
  // instead of qtDummy.
  for (auto& entry : table) entry = qtDummy;
  auto put = [&table](TQuantityType_DataModel AKind, TQuantityType AType) {
    table[static_cast<std::size_t>(AKind)] = AType;
  };
  put(qtdmPercentage, qtPercentage);
  put(qtdmTemperature, qtTemperature);
  put(qtdmDistance, qtLength);
  put(qtdmAngle, qtAngle);
  put(qtdmVelocity, qtSpeedAlwaysPerSecond);
  put(qtdmAcceleration, qtGravity);
  put(qtdmDeformation, qtLength);
  put(qtdmStress, qtPressure);
  put(qtdmLinearMoment, qtMomentOfForce);
  put(qtdmPlaneMoment, qtBendingMomentPerLength);
  put(qtdmForce, qtForce);
  put(qtdmLinearForce, qtLinload);
  put(qtdmEnergy, qtEnergy);
  put(qtdmFlowField, qtSpeed);
  put(qtdmTime, qtTime);
  put(qtdmVolume, qtVolume);
  put(qtdmArea, qtArea);
  put(qtdmDynamicTime, qtTimeAlwaysSecond);
  put(qtdmTemperaturePerLength, qtHeatFlux);
  put(qtdmVapourflux, qtVapourFlux);
  put(qtdmAreaLoad, qtPressure);
  put(qtdmAccelerationInG, qtAccelerationG);
  put(qtdmFlowRatePerLength, qtFlowratePerLength);
  put(qtdmRotationalVelocity, qtRotationalSpeedAlwaysPerSecond);
  put(qtdmRotationalAcceleration, qtRotationalAccelerationAlwaysPerSecondSquare);
  put(qtdmVolumetricWeight, qtVolumetricWeight);
  put(qtdmAtomicAngle, qtAtomicAngle);
  return table;
}

constexpr auto FixedTable = MakeFixedTable();

// Holds null until InitializeSystemOfUnits_DataModel runs and again after the finalize call.
std::unique_ptr<TSystemOfUnits>& DefaultStorage() {
  static std::unique_ptr<TSystemOfUnits> system;
  return system;
}

}  // namespace system_of_units_data_model_detail

// Both flags are still false here, so the array starts with the plane column. The base class is
// built first, so its units can be asked for.
TSystemOfUnits_DataModel::TSystemOfUnits_DataModel() { UpdateUnitsByKind(); }

void TSystemOfUnits_DataModel::SetIs3D(bool AValue) {
  FIs3D = AValue;
  UpdateUnitsByKind();
}

// Has no effect on the units while the system is 3D, but the flag is kept and counts again once 3D
// is switched off.
void TSystemOfUnits_DataModel::SetIsAxisymmetric(bool AValue) {
  FIsAxisymmetric = AValue;
  UpdateUnitsByKind();
}

void TSystemOfUnits_DataModel::UpdateUnitsByKind() {
  for (std::size_t i = 0; i < FUnitsByKind.size(); ++i)
    FUnitsByKind[i] = GetUnit(GetQuantityTypeFor(static_cast<TQuantityType_DataModel>(i)));
}

TQuantityType TSystemOfUnits_DataModel::GetQuantityTypeFor(TQuantityType_DataModel AQuantityType) const {
  // The rows are searched before the fixed table, and 3D wins over axisymmetry when both flags are
  // set.
  for (const auto& row : system_of_units_data_model_detail::DimensionRows)
    if (row.Kind == AQuantityType) return FIs3D ? row.In3D : (FIsAxisymmetric ? row.Axisymmetric : row.Plane);
  const auto index = static_cast<std::size_t>(AQuantityType);
  // A kind cast from bad input has no unit of its own.
  return index < system_of_units_data_model_detail::FixedTable.size()
             ? system_of_units_data_model_detail::FixedTable[index]
             : qtDummy;
}

void SetDefaultStoragePresentationUnits(TSystemOfUnits* ASystemOfUnits) {
  ASystemOfUnits->BeginUpdate();
  ASystemOfUnits->Force->SetPresentationUnit("kN");
  ASystemOfUnits->Time->SetPresentationUnit("day");
  ASystemOfUnits->Length->SetPresentationUnit("m");
  ASystemOfUnits->Temperature->SetPresentationUnit("K");
  ASystemOfUnits->Mass->SetPresentationUnit("t");
  ASystemOfUnits->Power->SetPresentationUnit("kW");
  ASystemOfUnits->Energy->SetPresentationUnit("kJ");
  ASystemOfUnits->AtomicAngle->SetPresentationUnit("radian");
  ASystemOfUnits->EndUpdate();
}

// The caller borrows the pointer; it must not be kept past the finalize call or a repeated
// initialize call, which destroy the system.
const TSystemOfUnits* GetDefaultStorageSystemOfUnits() {
  return system_of_units_data_model_detail::DefaultStorage().get();
}

void InitializeSystemOfUnits_DataModel() {
  auto system = std::make_unique<TSystemOfUnits>();
  // The units are set before the system is stored, so a reader of the default storage does not
  // meet a half-configured one.
  SetDefaultStoragePresentationUnits(system.get());
  system_of_units_data_model_detail::DefaultStorage() = std::move(system);
}

void FinalizeSystemOfUnits_DataModel() { system_of_units_data_model_detail::DefaultStorage().reset(); }

}  // namespace qvx
