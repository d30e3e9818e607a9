// The system of units of the data model: the quantity kinds of the data model
// (TQuantityType_DataModel) used directly. Eight kinds depend on the model's
// dimension: they map to other units in 3D, in axisymmetry and in plane strain.
//
// Also the process-wide default storage system of units, the units assumed
// when a project states none (created at start-up, never changed).
#pragma once

#include <array>
#include <cstddef>

#include "core/QuantityTypeDataModel.h"
#include "objects/SystemOfUnits.h"

namespace qvx {

class TSystemOfUnits_DataModel : public TSystemOfUnits {
public:
  TSystemOfUnits_DataModel();
  std::string ClassName() const override { return "TSystemOfUnits_DataModel"; }

  bool Is3D() const { return FIs3D; }
  void SetIs3D(bool AValue);
  bool IsAxisymmetric() const { return FIsAxisymmetric; }
  void SetIsAxisymmetric(bool AValue);

  // The unit quantity type of a data-model kind under this system's dimension flags.
  TQuantityType GetQuantityTypeFor(TQuantityType_DataModel AQuantityType) const;
  // The unit of a data-model kind: one array read, as value conversions ask it
  // per value. A kind outside the enumeration gets the dummy unit.
  TUnit_Abstract* GetUnitFor(TQuantityType_DataModel AQuantityType) const {
    const auto index = static_cast<std::size_t>(AQuantityType);
    return index < FUnitsByKind.size() ? FUnitsByKind[index] : Dummy;
  }

private:
  // Refills FUnitsByKind; the units of a system live as long as the system, so
  // only the dimension flags change what a kind maps to.
  void UpdateUnitsByKind();

  bool FIs3D = false;
  bool FIsAxisymmetric = false;
  std::array<TUnit_Abstract*, EnumCount<TQuantityType_DataModel>()> FUnitsByKind{};
};

// Force "kN", time "day", length "m", temperature "K", mass "t", power "kW",
// energy "kJ", atomic angle "radian".
void SetDefaultStoragePresentationUnits(TSystemOfUnits* ASystemOfUnits);

// The default storage system of units; null outside the unit's lifetime.
const TSystemOfUnits* GetDefaultStorageSystemOfUnits();

void InitializeSystemOfUnits_DataModel();
void FinalizeSystemOfUnits_DataModel();

}  // namespace qvx
