// The system of units: every physical value is kept in one fixed storage unit
// per kind of quantity (TQuantityType) and converted only when it is shown or
// typed in. A system holds one unit object per kind: a dummy unit for plain
// numbers, fourteen simple units whose presentation unit the user picks from a
// fixed set of unit texts, and compound units (products of powers of simple
// units) that rebuild their texts and factor whenever a member changes.
//
// Conversions of a unit with factor F and offset O:
//   presentation = storage / F - O        storage = F * (O + presentation)
// Only temperature has an offset.
//
// Every unit is observable, and the system observes all of its units, so the
// system's observers hear of any change. A change of a simple unit refreshes each
// compound built on it, so one change notifies once per affected unit; bracket a
// series of changes with BeginUpdate/EndUpdate (CopyUnitsFrom and
// SetForcePresentationUnit do) to have the system's observers told once.
//
// Unit texts are accepted per storage unit: "kN" is a force unit and is refused
// for a length, and "rad" on a quantity stored in radians has factor 1. Texts are
// matched exactly (case-sensitive), except that the storage text itself is
// recognised without regard to ASCII letter case.
//
// A system of units is not guarded: it must not be changed while another thread
// reads or changes it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Observers.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"

namespace qvx {

// ---------------------------------------------------------------------------
// Quantity types

// clang-format off
#define QVX_QUANTITY_TYPE(X)                                                                                      \
  X(qtDummy) X(qtForce) X(qtTime) X(qtLength) X(qtMass) X(qtTemperature) X(qtTemperatureInterval) X(qtPower)       \
  X(qtEnergy) X(qtAngle) X(qtAngleRad) X(qtAccelerationG) X(qtPercentage) X(qtFrequencyHertz) X(qtLinload)         \
  X(qtLinloadPerAngleRad) X(qtForcePerAngleRad) X(qtPressure) X(qtPerPressure) X(qtSpeed) X(qtSpeedPerLength)     \
  X(qtAcceleration) X(qtFlowrate) X(qtMassDensity) X(qtThermalConductivity) X(qtSpecificHeat) X(qtHeatInteraction) \
  X(qtKinematicViscosity) X(qtDynamicViscosity) X(qtDynamicViscosity_Mass) X(qtBendingStiffnessPerLength)          \
  X(qtBendingMoment) X(qtBendingMomentPerLength) X(qtBendingMomentPerLengthPerRad) X(qtVolumetricWeight)           \
  X(qtPressurePerLength) X(qtSurface) X(qtArea) X(qtVolume) X(qtLength4) X(qtPerLength) X(qtMomentOfForce)         \
  X(qtLinloadPerLength) X(qtLinloadPerLengthPerLength) X(qtLengthPerLength) X(qtPercentagePerLength) X(qtPerTime)  \
  X(qtFlowratePerLength) X(qtFlowratePerAngleRad) X(qtPerTemperature) X(qtVapourDiffusion) X(qtThermalInsulance)   \
  X(qtPowerCU) X(qtHeatFlux) X(qtHeatFluxInc) X(qtVapourFlux) X(qtTemperatureInc) X(qtTransferCoefficient)         \
  X(qtSpecificHeatCapacity) X(qtLatentHeat) X(qtHeatGeneration) X(qtDeltaHeatFlux) X(qtTotalHeatFlux)              \
  X(qtTotalHeatFluxPerAngleRad) X(qtTotalVapourFlux) X(qtTotalVapourFluxPerLength) X(qtTotalVapourFluxPerAngleRad) \
  X(qtSpecificSurfaceArea) X(qtSpeedAlwaysPerSecond) X(qtAccelerationAlwaysPerSecondSquare) X(qtGravity)           \
  X(qtTimeAlwaysSecond) X(qtLengthAlwaysMM) X(qtDrainageConductivity) X(qtLength3PerLength)                        \
  X(qtFlexuralRigidityPerLength) X(qtSurfaceTransfer) X(qtRotationalSpeedAlwaysPerSecond)                          \
  X(qtRotationalAccelerationAlwaysPerSecondSquare) X(qtTemperatureAlwaysKelvin)                                    \
  X(qtRotationalSpeedRadAlwaysPerSecond) X(qtPressurePerTemperature) X(qtAtomicAngle)
// clang-format on
QVX_ENUM(TQuantityType, std::uint8_t, QVX_QUANTITY_TYPE)
using enum TQuantityType;

namespace system_of_units_detail {
constexpr std::array<std::string_view, EnumCount<TQuantityType>()> MakeQuantityTypeNames() {
  std::array<std::string_view, EnumCount<TQuantityType>()> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = EnumName(static_cast<TQuantityType>(i)).substr(2);
  names[Ord(qtFlowratePerLength)] = "FlowRatePerLength";
  return names;
}
}  // namespace system_of_units_detail

// The names used in messages: each identifier without "qt" ("Force"), except
// "FlowRatePerLength".
inline constexpr std::array<std::string_view, EnumCount<TQuantityType>()> QuantityTypeNames =
    system_of_units_detail::MakeQuantityTypeNames();

// The per-length counterpart of a quantity (force to line load, ...): Exception
// "Unable to convert quantity type "%s" to quantity type per length." for the
// quantities that have none.
TQuantityType GetQuantityTypePerLength(TQuantityType AQuantityType);

// ---------------------------------------------------------------------------
// Process-wide state

// When set, compound exponents 4 to 9 are written as superscript digits; false at
// start. The command-line editor sets it once at its start; texts built earlier
// keep their digit form until their unit is refreshed.
bool SuperscriptDigitsEnabled();
void SetSuperscriptDigitsEnabled(bool AValue);

// The text that replaces a presentation unit that is empty after cleaning.
inline constexpr std::string_view InvalidUnitText = "<<invalid>>";

// Removes every ".", ";", "," and "=", trims, and makes an empty result InvalidUnitText.
void SanitizeUnitText(std::string& AText);

// ---------------------------------------------------------------------------
// Conversion dictionary

// Case-sensitive, exact unit texts to numbers.
using TSimpleUnitDictionary = std::map<std::string, double, std::less<>>;

// The factors and offsets of the unit texts. The shared tables give each text's
// factor against the storage unit it is written for ("rad" against degrees, "°"
// against radians); the per-storage tables say which texts a unit with a given
// storage text accepts, with their factor against that storage unit.
class TUnitConversionDictionary {
public:
  TUnitConversionDictionary();

  // Exception "Unknown project unit: %s" for a text not in the factor table.
  double GetFactor(std::string_view AUnitName) const;
  // 0 for a text not in the offset table.
  double GetOffset(std::string_view AUnitName) const;
  // The factor of AUnitName for values stored in ASIUnit; Exception "Unknown
  // project unit: %s" when that storage unit does not accept the text.
  double GetFactorFor(std::string_view ASIUnit, std::string_view AUnitName) const;
  bool Accepts(std::string_view ASIUnit, std::string_view AUnitName) const;
  // The texts a storage unit accepts besides its own, in the order of the table.
  std::vector<std::string> GetUnitTextsFor(std::string_view ASIUnit) const;

  const TSimpleUnitDictionary& UnitFactorDict() const { return FUnitFactorDict; }
  const TSimpleUnitDictionary& UnitOffsetDict() const { return FUnitOffsetDict; }

private:
  struct TAcceptedUnit {
    std::string Text;
    double Factor;
  };
  const TAcceptedUnit* findAccepted(std::string_view ASIUnit, std::string_view AUnitName) const;

  TSimpleUnitDictionary FUnitFactorDict;
  TSimpleUnitDictionary FUnitOffsetDict;
  std::map<std::string, std::vector<TAcceptedUnit>, std::less<>> FAcceptedBySIUnit;
};

// ---------------------------------------------------------------------------
// Units

class TSystemOfUnits;
class TCompoundUnit;

class TUnit_Abstract : public TObject {
public:
  // Factor 1, offset 0; a unit of a system is observed by that system.
  explicit TUnit_Abstract(TSystemOfUnits* ASystemOfUnits);
  ~TUnit_Abstract() override;
  TUnit_Abstract(const TUnit_Abstract&) = delete;
  TUnit_Abstract& operator=(const TUnit_Abstract&) = delete;

  std::string ClassName() const override { return "TUnit_Abstract"; }

  // The tolerance of a value, in presentation units.
  virtual double GetTolerance() const = 0;
  virtual std::string GetPresentationUnit() const { return FPresentationUnit; }
  virtual std::string GetSymbolicPresentationUnit() const { return FSymbolicPresentationUnit; }
  virtual std::string GetTranslatedSIUnit() const { return FTranslatedSIUnit; }
  virtual std::string GetTranslatedPresentationUnit() const { return FTranslatedPresentationUnit; }
  virtual std::string GetTranslatedSymbolicPresentationUnit() const { return FTranslatedSymbolicPresentationUnit; }
  // Storage value to presentation value: x / Factor - Offset.
  virtual double ToPresentation(double ASIValue) const { return ASIValue / FFactor - FOffset; }
  // A value in the source unit's presentation unit (a storage value without a
  // source unit) to this unit's presentation unit.
  virtual double SourceToPresentation(double ASourceValue, const TUnit_Abstract* ASourceUnit) const;
  // Presentation value to storage value: Factor * (Offset + x).
  virtual double ToSI(double AProjectValue) const { return FFactor * (FOffset + AProjectValue); }
  // This unit's presentation value to the target's presentation unit (to the
  // storage value without a target).
  virtual double PresentationToTarget(double APresentationValue, const TUnit_Abstract* ATargetUnit) const;

  std::string PresentationUnit() const { return GetPresentationUnit(); }
  std::string TranslatedPresentationUnit() const { return GetTranslatedPresentationUnit(); }
  std::string SymbolicPresentationUnit() const { return GetSymbolicPresentationUnit(); }
  std::string TranslatedSymbolicPresentationUnit() const { return GetTranslatedSymbolicPresentationUnit(); }
  std::string TranslatedSIUnit() const { return GetTranslatedSIUnit(); }
  double Tolerance() const { return GetTolerance(); }
  const std::string& SIUnit() const { return FSIUnit; }
  double Factor() const { return FFactor; }
  double Offset() const { return FOffset; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& AValue) { FName = AValue; }
  TSystemOfUnits* SystemOfUnits() const { return FSystemOfUnits; }

  void AttachObserver(TObserver* AObserver) { FObservable->AttachObserver(AObserver); }
  void DetachObserver(TObserver* AObserver) { FObservable->DetachObserver(AObserver); }

protected:
  void NotifyObservers() { FObservable->NotifyObservers(); }

  TSystemOfUnits* FSystemOfUnits = nullptr;
  std::unique_ptr<TObservable> FObservable;
  std::string FSymbolicPresentationUnit;
  std::string FTranslatedSymbolicPresentationUnit;
  std::string FSIUnit;
  std::string FTranslatedSIUnit;
  std::string FName;
  double FFactor = 1.0;
  std::string FPresentationUnit;
  std::string FTranslatedPresentationUnit;
  double FOffset = 0.0;
};

// Plain numbers: no texts, factor 1, offset 0, tolerance 0.
class TDummyUnit : public TUnit_Abstract {
public:
  using TUnit_Abstract::TUnit_Abstract;
  std::string ClassName() const override { return "TDummyUnit"; }
  double GetTolerance() const override { return 0.0; }
};

// A unit that stores values and can be a member of compound units.
class TStorageUnit : public TUnit_Abstract {
public:
  // Storage and presentation unit ASIUnit; AStorageName labels the quantity and is not kept.
  TStorageUnit(TSystemOfUnits* ASystemOfUnits, const std::string& AStorageName, const std::string& ASIUnit);

  std::string ClassName() const override { return "TStorageUnit"; }

  virtual void SetOffset(double AValue) = 0;

  // Trims and cleans the text (SanitizeUnitText). Nothing happens when it names
  // the current presentation unit (ASCII case ignored). The storage text (case
  // ignored) gives factor 1 and no offset; any other text must be one this
  // storage unit accepts, else Exception "Unknown project unit: %s" and nothing
  // changes. Then the texts are renewed, every compound built on this unit is
  // refreshed, and the observers are told.
  void SetPresentationUnit(const std::string& Value);

  // Nothing when registered already.
  void RegisterCompoundUnit(TCompoundUnit* ACompoundUnit);
  void UnregisterCompoundUnit(TCompoundUnit* ACompoundUnit);
  const std::vector<TCompoundUnit*>& RegisteredCompounds() const { return FRegCompound; }

private:
  std::vector<TCompoundUnit*> FRegCompound;
};

class TSimpleUnit : public TStorageUnit {
public:
  TSimpleUnit(TSystemOfUnits* ASystemOfUnits, const std::string& AStorageName, const std::string& ASIUnit,
              double ASITolerance);
  std::string ClassName() const override { return "TSimpleUnit"; }
  // The storage tolerance in presentation units.
  double GetTolerance() const override { return FSITolerance / FFactor; }
  // A simple unit never has an offset.
  void SetOffset(double) override {}
  double SITolerance() const { return FSITolerance; }

private:
  double FSITolerance = 0.0;
};

// A simple unit with an offset (temperature).
class TComplexUnit : public TSimpleUnit {
public:
  using TSimpleUnit::TSimpleUnit;
  std::string ClassName() const override { return "TComplexUnit"; }
  void SetOffset(double AValue) override { FOffset = AValue; }
};

struct TUnitMember {
  TStorageUnit* FUnit = nullptr;
  std::int32_t Exponent = 0;
};

// A product of powers of storage units. Member offsets play no part: a compound
// holding a temperature scales by its factor only.
class TCompoundUnit : public TUnit_Abstract {
public:
  using TUnit_Abstract::TUnit_Abstract;
  // Unregisters itself from its members.
  ~TCompoundUnit() override;

  std::string ClassName() const override { return "TCompoundUnit"; }
  // The largest tolerance among the members; 0 without members.
  double GetTolerance() const override;

  // Appends the member, registers with it, refreshes.
  void AddUnit(TStorageUnit* AUnit, std::int32_t AExponent);
  // Appends and registers every member in turn, then refreshes once (a refresh
  // per member would rebuild the texts each time, for the same result).
  void AddUnits(std::initializer_list<std::pair<TStorageUnit*, std::int32_t>> AMembers);
  // Rebuilds the six texts and the factor from the members and notifies. A
  // positive exponent after a negative one raises "Did not expect positive power
  // after negative power in unit", leaving the texts built so far.
  void Refresh();
  // No members, empty texts, factor 1; notifies.
  void Reset();
  const std::vector<TUnitMember>& Members() const { return FMembers; }

private:
  void unregisterFromMembers() noexcept;

  std::vector<TUnitMember> FMembers;
};

// A compound with constant texts around its own: they do not enter the factor
// ("/s" always means per second) nor the storage texts.
class TCompoundUnitWithConstUnits : public TCompoundUnit {
public:
  TCompoundUnitWithConstUnits(TSystemOfUnits* ASystemOfUnits, const std::string& ATextPrefix,
                              const std::string& ATextPostfix, const std::string& ASymbolicPrefix,
                              const std::string& ASymbolicPostfix);
  std::string ClassName() const override { return "TCompoundUnitWithConstUnits"; }
  std::string GetPresentationUnit() const override { return FTextPrefix + FPresentationUnit + FTextPostFix; }
  std::string GetSymbolicPresentationUnit() const override {
    return FSymbolicPrefix + FSymbolicPresentationUnit + FSymbolicPostFix;
  }
  std::string GetTranslatedPresentationUnit() const override {
    return FTextPrefix + FTranslatedPresentationUnit + FTextPostFix;
  }
  std::string GetTranslatedSymbolicPresentationUnit() const override {
    return FSymbolicPrefix + FTranslatedSymbolicPresentationUnit + FSymbolicPostFix;
  }

private:
  std::string FTextPrefix;
  std::string FTextPostFix;
  std::string FSymbolicPrefix;
  std::string FSymbolicPostFix;
};

// ---------------------------------------------------------------------------
// The system

class TSystemOfUnits : public TObject {
public:
  // Every simple unit shows its storage unit, except AtomicAngle, shown in "°".
  TSystemOfUnits();
  // A new system with the units of ASource.
  explicit TSystemOfUnits(const TSystemOfUnits* ASource);
  ~TSystemOfUnits() override;
  TSystemOfUnits(const TSystemOfUnits&) = delete;
  TSystemOfUnits& operator=(const TSystemOfUnits&) = delete;

  std::string ClassName() const override { return "TSystemOfUnits"; }

  // The unit of a quantity (qtSurface and qtArea share Area); Exception "Unknown
  // unit: %d" above the last quantity type.
  TUnit_Abstract* GetUnit(TQuantityType AQuantityType) const;
  // Takes over the presentation units of the fourteen simple units; the system's
  // observers are told once.
  void CopyUnitsFrom(const TSystemOfUnits* ASource);
  // The fourteen simple units show the same texts (case-sensitive).
  bool IsEqualTo(const TSystemOfUnits* ASystemOfUnits) const;
  // Sets the force unit and, for N, kN, MN, lbf and kip, the matching mass unit
  // (kg, t, kt, lb, klb); the system's observers are told once.
  void SetForcePresentationUnit(const std::string& AForcePresentationUnit);
  // For qtPressure, 0 when the value is smaller (in magnitude) than one storage
  // unit in presentation units; otherwise AScalar.
  double Round_InvariantUnit(double AScalar, TQuantityType AQuantityType) const;
  TCompoundUnit* Surface() const { return Area; }

  // The observers hear of every change of any unit of the system.
  void AttachObserver(TObserver* AObserver) { FObservable->AttachObserver(AObserver); }
  void DetachObserver(TObserver* AObserver) { FObservable->DetachObserver(AObserver); }
  // Holds the system's notifications back; the outermost EndUpdate tells the
  // observers once when anything changed meanwhile.
  void BeginUpdate() { FObservable->BeginUpdate(); }
  void EndUpdate() { FObservable->EndUpdate(); }
  // Lets the system hear of AUnit's changes (units of the system call it themselves).
  void ObserveUnit(TUnit_Abstract* AUnit);

  const TUnitConversionDictionary& UnitConversionDictionary() const { return *FUnitConversionDict; }
  // The simple units in the order CopyUnitsFrom and IsEqualTo use.
  std::array<TSimpleUnit*, 14> SimpleUnits() const;

  TDummyUnit* Dummy = nullptr;
  TSimpleUnit* Force = nullptr;
  TSimpleUnit* Time = nullptr;
  TSimpleUnit* Length = nullptr;
  TSimpleUnit* Mass = nullptr;
  TComplexUnit* Temperature = nullptr;
  TSimpleUnit* TemperatureInterval = nullptr;
  TSimpleUnit* Power = nullptr;
  TSimpleUnit* Energy = nullptr;
  TSimpleUnit* Angle = nullptr;
  TSimpleUnit* AngleRad = nullptr;
  TSimpleUnit* AtomicAngle = nullptr;
  TSimpleUnit* AccelerationG = nullptr;
  TSimpleUnit* Percentage = nullptr;
  TSimpleUnit* FrequencyHertz = nullptr;
  TCompoundUnit* Linload = nullptr;
  TCompoundUnit* LinloadPerAngleRad = nullptr;
  TCompoundUnit* ForcePerAngleRad = nullptr;
  TCompoundUnit* Pressure = nullptr;
  TCompoundUnit* PerPressure = nullptr;
  TCompoundUnit* Speed = nullptr;
  TCompoundUnit* SpeedPerLength = nullptr;
  TCompoundUnit* Acceleration = nullptr;
  TCompoundUnit* Flowrate = nullptr;
  TCompoundUnit* MassDensity = nullptr;
  TCompoundUnit* ThermalConductivity = nullptr;
  TCompoundUnit* SpecificHeat = nullptr;
  TCompoundUnit* HeatInteraction = nullptr;
  TCompoundUnit* KinematicViscosity = nullptr;
  TCompoundUnit* DynamicViscosity = nullptr;
  TCompoundUnit* DynamicViscosity_Mass = nullptr;
  TCompoundUnit* BendingStiffnessPerLength = nullptr;
  TCompoundUnit* BendingMoment = nullptr;
  TCompoundUnit* BendingMomentPerLength = nullptr;
  TCompoundUnit* BendingMomentPerLengthPerRad = nullptr;
  TCompoundUnit* VolumetricWeight = nullptr;
  TCompoundUnit* PressurePerLength = nullptr;
  TCompoundUnit* Area = nullptr;
  TCompoundUnit* Volume = nullptr;
  TCompoundUnit* Length4 = nullptr;
  TCompoundUnit* PerLength = nullptr;
  TCompoundUnit* MomentOfForce = nullptr;
  TCompoundUnit* LinLoadPerLength = nullptr;
  TCompoundUnit* LinLoadPerLengthPerLength = nullptr;
  TCompoundUnit* LengthPerLength = nullptr;
  TCompoundUnit* PercentagePerLength = nullptr;
  TCompoundUnit* PerTime = nullptr;
  TCompoundUnit* FlowratePerLength = nullptr;
  TCompoundUnit* FlowratePerAngleRad = nullptr;
  TCompoundUnit* PerTemperature = nullptr;
  TCompoundUnit* VapourDiffusion = nullptr;
  TCompoundUnit* ThermalInsulance = nullptr;
  TCompoundUnit* PowerCU = nullptr;
  TCompoundUnit* HeatFlux = nullptr;
  TCompoundUnit* HeatFluxInc = nullptr;
  TCompoundUnit* VapourFlux = nullptr;
  TCompoundUnit* TemperatureInc = nullptr;
  TCompoundUnit* TransferCoefficient = nullptr;
  TCompoundUnit* SpecificHeatCapacity = nullptr;
  TCompoundUnit* LatentHeat = nullptr;
  TCompoundUnit* HeatGeneration = nullptr;
  TCompoundUnit* DeltaHeatFlux = nullptr;
  TCompoundUnit* TotalHeatFlux = nullptr;
  TCompoundUnit* TotalHeatFluxPerAngleRad = nullptr;
  TCompoundUnit* TotalVapourFlux = nullptr;
  TCompoundUnit* TotalVapourFluxPerLength = nullptr;
  TCompoundUnit* TotalVapourFluxPerAngleRad = nullptr;
  TCompoundUnitWithConstUnits* SpecificSurfaceArea = nullptr;
  TCompoundUnitWithConstUnits* SpeedAlwaysPerSecond = nullptr;
  TCompoundUnitWithConstUnits* AccelerationAlwaysPerSecondSquare = nullptr;
  TCompoundUnitWithConstUnits* Gravity = nullptr;
  TCompoundUnitWithConstUnits* TimeAlwaysSecond = nullptr;
  TCompoundUnitWithConstUnits* LengthAlwaysMM = nullptr;
  TCompoundUnit* DrainageConductivity = nullptr;
  TCompoundUnit* Length3PerLength = nullptr;
  TCompoundUnit* FlexuralRigidityPerLength = nullptr;
  TCompoundUnit* SurfaceTransfer = nullptr;
  TCompoundUnitWithConstUnits* RotationalSpeedPerSecond = nullptr;
  TCompoundUnitWithConstUnits* RotationalAccelerationPerSecondSquare = nullptr;
  TCompoundUnitWithConstUnits* TemperatureAlwaysKelvin = nullptr;
  TCompoundUnitWithConstUnits* RotationalSpeedRadAlwaysPerSecond = nullptr;
  TCompoundUnit* PressurePerTemperature = nullptr;

private:
  void UnitChanged(TObject* Sender);
  template <class U, class... A>
  U* own(A&&... args);
  TCompoundUnit* compound(std::initializer_list<std::pair<TStorageUnit*, std::int32_t>> AMembers);
  TCompoundUnitWithConstUnits* constCompound(std::initializer_list<std::pair<TStorageUnit*, std::int32_t>> AMembers,
                                             const std::string& APostfix);

  std::unique_ptr<TUnitConversionDictionary> FUnitConversionDict;
  std::unique_ptr<TObserver> FUnitObserver;
  std::unique_ptr<TObservable> FObservable;
  // Every unit in creation order (simple units before the compounds built on
  // them), freed in reverse order so that compounds leave their members first.
  struct TOwnedUnits {
    std::vector<std::unique_ptr<TUnit_Abstract>> Items;
    ~TOwnedUnits() {
      while (!Items.empty()) Items.pop_back();
    }
  };
  TOwnedUnits FUnits;
  std::array<TUnit_Abstract*, EnumCount<TQuantityType>()> FUnitsByQuantity{};
};

}  // namespace qvx
