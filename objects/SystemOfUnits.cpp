/*
 * Converts values between storage units and the units shown to the user, and builds the texts of
 * both. A dictionary holds factors, offsets and the texts accepted per storage unit; storage units
 * take their presentation from it, and compounds multiply powers of storage units. Setting a
 * presentation unit flows from the storage unit to its registered compounds, which rebuild text
 * and factor, and then to the observers, among them the system that owns the units. The system
 * creates storage units before compounds and destroys them in the reverse order, because a
 * compound keeps plain pointers to its members. Quantity types find their unit through a table
 * indexed by ordinal.
 */
#include "objects/SystemOfUnits.h"

#include <cmath>
#include <numbers>

#include "core/Translate.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"

namespace qvx {

namespace system_of_units_detail {

// Process-wide and shared by all systems of units; atomic, so one thread may switch it while
// another builds texts.
std::atomic<bool> superscriptDigitsEnabled{false};

// The exponent of a member in plain and symbolic form: "²" and "³"; 4 to 9 as
// superscript digits when enabled, else the digit and "^n#"; nothing otherwise.
void ExponentTexts(std::int32_t AExponent, std::string& APlain, std::string& ASymbolic) {
  // Widened to 64 bits before negating, because the negative of the smallest 32-bit value does not
  // fit in 32 bits. The sign is dropped here: the caller shows it with a slash.
  const std::int64_t e = AExponent < 0 ? -static_cast<std::int64_t>(AExponent) : AExponent;
  // Cleared first because the caller reuses the same two strings for each member; exponents 0, 1
  // and above 9 leave them empty.
  APlain.clear();
  ASymbolic.clear();
  if (e == 2) {
    APlain = ASymbolic = "\u00B2";
  } else if (e == 3) {
    APlain = ASymbolic = "\u00B3";
  } else if (e >= 4 && e <= 9) {
    if (SuperscriptDigitsEnabled()) {
      // U+2070 + e, written in UTF-8: E2 81 (B0 + e).
      APlain = std::string{'\xE2', '\x81', static_cast<char>(0xB0 + e)};
      // For e = 4 the last byte is B0 + 4 = B4, which gives U+2074, the superscript four. The
      // formula does not fit 2 and 3, whose superscripts lie in Latin-1, so they are handled
      // above.
      ASymbolic = APlain;
    } else {
      APlain = std::string(1, static_cast<char>('0' + e));
      // A fourth power gives "4" in the plain text and "^4#" in the symbolic one, so a length to
      // the fourth reads "m4" and "m^4#".
      ASymbolic = Format("^%d#", {static_cast<std::int32_t>(e)});
    }
  }
}

std::string Translated(const std::string& AText) { return TranslateTextVerbatim(AText); }

// Serves units made without a system. The local static is built on first use, so it does not
// depend on the order in which globals of different source files are initialized.
const TUnitConversionDictionary& DefaultDictionary() {
  static const TUnitConversionDictionary dictionary;
  return dictionary;
}

}  // namespace system_of_units_detail

bool SuperscriptDigitsEnabled() { return system_of_units_detail::superscriptDigitsEnabled.load(); }
// Texts already built stay as they are: a compound reads the switch when it refreshes, so set it
// before creating a system, or change a member unit afterwards.
void SetSuperscriptDigitsEnabled(bool AValue) { system_of_units_detail::superscriptDigitsEnabled.store(AValue); }

// Drops the four characters wherever they stand, not just at the ends, and puts InvalidUnitText in
// place of a text that has nothing left.
void SanitizeUnitText(std::string& AText) {
  std::string cleaned;
  cleaned.reserve(AText.size());
  for (const char c : AText)
    if (c != '.' && c != ';' && c != ',' && c != '=') cleaned += c;
  // Trimming has to follow the removal, which can expose blanks: "m ;" first becomes "m " and then
  // "m".
  AText = std::string(Trim(cleaned));
  if (AText.empty()) AText = std::string(InvalidUnitText);
}

// Maps a quantity to the one that results from dividing it by a length. Some results can be
// divided again: qtForce gives qtLinload, then qtLinloadPerLength, then
// qtLinloadPerLengthPerLength, and a fourth step raises. A quantity without a case here raises
// too, so a new per-length type needs its own line.
TQuantityType GetQuantityTypePerLength(TQuantityType AQuantityType) {
  switch (AQuantityType) {
    case qtDummy: return qtPerLength;
    case qtForce: return qtLinload;
    case qtLength: return qtLengthPerLength;
    case qtPercentage: return qtPercentagePerLength;
    case qtLinload: return qtLinloadPerLength;
    case qtPressure: return qtPressurePerLength;
    case qtSpeed: return qtSpeedPerLength;
    case qtFlowrate: return qtFlowratePerLength;
    case qtBendingMoment: return qtBendingMomentPerLength;
    case qtVolume: return qtLength3PerLength;
    case qtLinloadPerLength: return qtLinloadPerLengthPerLength;
    case qtTotalVapourFlux: return qtTotalVapourFluxPerLength;
    default: break;
  }
  const auto ordinal = static_cast<std::size_t>(AQuantityType);
  // The bounds check lets a value cast from outside the enumeration be reported by its number
  // instead of reading past the name table.
  const std::string name = ordinal < QuantityTypeNames.size() ? std::string(QuantityTypeNames[ordinal])
                                                              : IntToStr(static_cast<std::int32_t>(ordinal));
  throw Exception(Format("Unable to convert quantity type \"%s\" to quantity type per length.", {name}));
}

// ---------------------------------------------------------------------------
// TUnitConversionDictionary

TUnitConversionDictionary::TUnitConversionDictionary() {
  constexpr double pi = std::numbers::pi;
  // °F uses the exact 5/9: the factor is never stored (values are kept in
  // kelvin), so the rounded decimal would only put 2e-5 K of error into every
  // converted temperature.
  constexpr double fahrenheit = 5.0 / 9.0;
  // Each factor is the size of the unit in its storage unit, so 2.5 kN stands for 2500 N. This
  // table has one factor per text whatever the storage unit; where the same text needs different
  // factors, the accepted lists below decide. It must be filled before those lists, which copy
  // from it.
  FUnitFactorDict = {{"N", 1},
                     {"kN", 1000},
                     {"MN", 1000000},
                     {"lbf", 4.448221615},
                     {"kip", 4448.221615},
                     {"s", 1},
                     {"min", 60},
                     {"h", 3600},
                     {"day", 86400},
                     {"\u00B0C", 1},
                     {"\u00B0F", fahrenheit},
                     {"mm", 0.001},
                     {"cm", 0.01},
                     {"m", 1},
                     {"km", 1000},
                     {"in", 0.0254},
                     {"ft", 0.3048},
                     {"yd", 0.9144},
                     {"kg", 1},
                     {"t", 1000},
                     {"kt", 1000000},
                     {"lb", 0.45359237},
                     {"klb", 453.59237},
                     {"deg", 1},
                     {"radian", 1},
                     {"rad", 180.0 / pi},
                     {"\u00B0", pi / 180.0},
                     {"J", 1},
                     {"kJ", 1000},
                     {"MJ", 1000000},
                     {"W", 1},
                     {"kW", 1000},
                     {"MW", 1000000},
                     {"%", 0.01}};
  // In the presentation unit's own degrees, to be added before scaling: 32 °F gives (32 + 459.67)
  // * 5/9 = 273.15 K, and 0 °C gives 273.15 K.
  FUnitOffsetDict = {{"\u00B0C", 273.15}, {"\u00B0F", 459.67}};

  // Which texts each storage unit accepts, with their factor against it. The
  // angles differ from the shared table: a quantity stored in radians takes
  // "rad" and "radian" at factor 1.
  const auto shared = [this](std::initializer_list<const char*> ATexts) {
    std::vector<TAcceptedUnit> accepted;
    // The lookup with at() throws for a text missing from the factor table, so a misspelt entry
    // fails when the dictionary is built and not at a later conversion.
    for (const char* text : ATexts) accepted.push_back({text, FUnitFactorDict.at(text)});
    return accepted;
  };
  FAcceptedBySIUnit["N"] = shared({"N", "kN", "MN", "lbf", "kip"});
  FAcceptedBySIUnit["s"] = shared({"s", "min", "h", "day"});
  FAcceptedBySIUnit["m"] = shared({"mm", "cm", "m", "km", "in", "ft", "yd"});
  FAcceptedBySIUnit["kg"] = shared({"kg", "t", "kt", "lb", "klb"});
  // "K" itself is not listed. A unit stored in kelvin returns to it through the storage unit
  // branch of SetPresentationUnit, which does not ask the dictionary.
  FAcceptedBySIUnit["K"] = shared({"\u00B0C", "\u00B0F"});
  FAcceptedBySIUnit["W"] = shared({"W", "kW", "MW"});
  FAcceptedBySIUnit["J"] = shared({"J", "kJ", "MJ"});
  // Factors here are degrees per unit: one "rad" is 180/pi, about 57.2958 degrees.
  FAcceptedBySIUnit["\u00B0"] = {{"\u00B0", 1.0}, {"deg", 1.0}, {"rad", 180.0 / pi}};
  // Factors here are radians per unit, so 90 degrees become 90 * pi/180, about 1.5708. The shared
  // table would give "rad" the factor 57.2958, which is wrong for a quantity already stored in
  // radians.
  FAcceptedBySIUnit["rad"] = {{"rad", 1.0}, {"radian", 1.0}, {"\u00B0", pi / 180.0}};
  FAcceptedBySIUnit["radian"] = {{"radian", 1.0}, {"rad", 1.0}, {"\u00B0", pi / 180.0}};
}

// Reads the shared table without regard to a storage unit, so "rad" yields 180/pi here but 1 from
// GetFactorFor with storage unit "rad". Use GetFactorFor when the storage unit is known.
double TUnitConversionDictionary::GetFactor(std::string_view AUnitName) const {
  const auto it = FUnitFactorDict.find(AUnitName);
  if (it == FUnitFactorDict.end()) throw Exception(Format("Unknown project unit: %s", {std::string(AUnitName)}));
  return it->second;
}

// A missing entry is normal and means no shift, so unlike GetFactor this does not raise, not even
// for an unknown text.
double TUnitConversionDictionary::GetOffset(std::string_view AUnitName) const {
  const auto it = FUnitOffsetDict.find(AUnitName);
  return it == FUnitOffsetDict.end() ? 0.0 : it->second;
}

// Matches the text exactly, including case, because case separates units. The pointer refers into
// the dictionary's own list and stays valid while the dictionary lives and that list is unchanged;
// null covers both an unknown storage unit and a text it does not take.
const TUnitConversionDictionary::TAcceptedUnit* TUnitConversionDictionary::findAccepted(
    std::string_view ASIUnit, std::string_view AUnitName) const {
  const auto it = FAcceptedBySIUnit.find(ASIUnit);
  if (it == FAcceptedBySIUnit.end()) return nullptr;
  for (const TAcceptedUnit& accepted : it->second)
    if (accepted.Text == AUnitName) return &accepted;
  return nullptr;
}

double TUnitConversionDictionary::GetFactorFor(std::string_view ASIUnit, std::string_view AUnitName) const {
  const TAcceptedUnit* accepted = findAccepted(ASIUnit, AUnitName);
  // A known unit of the wrong kind raises the same error as an unknown one: "kg" for storage unit
  // "N" is refused although the shared table contains it.
  if (!accepted) throw Exception(Format("Unknown project unit: %s", {std::string(AUnitName)}));
  return accepted->Factor;
}

bool TUnitConversionDictionary::Accepts(std::string_view ASIUnit, std::string_view AUnitName) const {
  return findAccepted(ASIUnit, AUnitName) != nullptr;
}

// Lists the alternatives to the storage unit in the order of the constructor: "s" gives min, h and
// day, while "K" gives °C and °F. An unknown storage unit gives an empty list.
std::vector<std::string> TUnitConversionDictionary::GetUnitTextsFor(std::string_view ASIUnit) const {
  std::vector<std::string> texts;
  const auto it = FAcceptedBySIUnit.find(ASIUnit);
  if (it != FAcceptedBySIUnit.end())
    for (const TAcceptedUnit& accepted : it->second)
      if (accepted.Text != ASIUnit) texts.push_back(accepted.Text);
  return texts;
}

// ---------------------------------------------------------------------------
// Units

TUnit_Abstract::TUnit_Abstract(TSystemOfUnits* ASystemOfUnits)
    : FSystemOfUnits(ASystemOfUnits), FObservable(std::make_unique<TObservable>(this)) {
  // Runs while the derived part of the unit does not exist yet, so ObserveUnit may use nothing
  // beyond the base; it attaches to FObservable, which is already constructed. A unit without a
  // system has no such observer.
  if (FSystemOfUnits) FSystemOfUnits->ObserveUnit(this);
}

TUnit_Abstract::~TUnit_Abstract() = default;

// Goes through the storage unit, so two presentation units need no factor between each other: 25
// mm become 0.025 m and then 2.5 cm. A null source unit means the value is already in storage
// units.
double TUnit_Abstract::SourceToPresentation(double ASourceValue, const TUnit_Abstract* ASourceUnit) const {
  const double storage = ASourceUnit ? ASourceUnit->ToSI(ASourceValue) : ASourceValue;
  return ToPresentation(storage);
}

// The reverse direction of SourceToPresentation; with a null target the result stays in storage
// units.
double TUnit_Abstract::PresentationToTarget(double APresentationValue, const TUnit_Abstract* ATargetUnit) const {
  const double storage = ToSI(APresentationValue);
  return ATargetUnit ? ATargetUnit->ToPresentation(storage) : storage;
}

TStorageUnit::TStorageUnit(TSystemOfUnits* ASystemOfUnits, const std::string&, const std::string& ASIUnit)
    : TUnit_Abstract(ASystemOfUnits) {
  // A new unit presents values in its storage unit, so plain, symbolic and storage texts start out
  // equal.
  FSIUnit = ASIUnit;
  FPresentationUnit = ASIUnit;
  FSymbolicPresentationUnit = ASIUnit;
  FTranslatedSIUnit = system_of_units_detail::Translated(FSIUnit);
  FTranslatedPresentationUnit = system_of_units_detail::Translated(FPresentationUnit);
  FTranslatedSymbolicPresentationUnit = system_of_units_detail::Translated(FSymbolicPresentationUnit);
}

// Accepts a text from the user, cleans it and switches the unit over. An unaccepted text raises
// and leaves the unit as it was; a text equal to the current one ends early without refreshing
// compounds or notifying observers.
void TStorageUnit::SetPresentationUnit(const std::string& Value) {
  std::string value(Trim(Value));
  SanitizeUnitText(value);
  if (SameTextAscii(Trim(FPresentationUnit), value)) return;
  // Handled apart from the dictionary because some storage units, such as "K", "g" and "Hz", have
  // no entry of their own there. The text is taken from FSIUnit, so the spelling of the storage
  // unit is kept.
  if (SameTextAscii(Trim(FSIUnit), value)) {
    FFactor = 1.0;
    // The offset is set in both branches; otherwise the one of a former °C or °F would survive the
    // change.
    SetOffset(0.0);
    FPresentationUnit = FSIUnit;
  } else {
    const TUnitConversionDictionary& dictionary =
        FSystemOfUnits ? FSystemOfUnits->UnitConversionDictionary() : system_of_units_detail::DefaultDictionary();
    // Raises for a text this unit does not accept, before anything changes.
    const double factor = dictionary.GetFactorFor(Trim(FSIUnit), value);
    FFactor = factor;
    SetOffset(dictionary.GetOffset(value));
    FPresentationUnit = value;
  }
  FTranslatedPresentationUnit = system_of_units_detail::Translated(FPresentationUnit);
  // A single unit carries no exponent, so its symbolic text equals the plain one; the two differ
  // only in compounds.
  FSymbolicPresentationUnit = FPresentationUnit;
  FTranslatedSymbolicPresentationUnit = FTranslatedPresentationUnit;
  // A compound may unregister while it refreshes (never in practice): iterate a copy.
  const std::vector<TCompoundUnit*> compounds = FRegCompound;
  // Must come after the factor and texts are set, since Refresh reads them from this unit. Each
  // compound notifies its own observers, so one change of length can produce many notifications.
  for (TCompoundUnit* compound : compounds) compound->Refresh();
  // Comes last, so that an observer of this unit that reads a compound finds it already up to
  // date.
  NotifyObservers();
}

// Registers a compound once even if it has this unit twice, as length per length does; it then
// refreshes once per change.
void TStorageUnit::RegisterCompoundUnit(TCompoundUnit* ACompoundUnit) {
  for (TCompoundUnit* registered : FRegCompound)
    if (registered == ACompoundUnit) return;
  FRegCompound.push_back(ACompoundUnit);
}

// Erasing a pointer that is not there does nothing, which a compound holding the same unit twice
// relies on when it unregisters once per member.
void TStorageUnit::UnregisterCompoundUnit(TCompoundUnit* ACompoundUnit) { std::erase(FRegCompound, ACompoundUnit); }

TSimpleUnit::TSimpleUnit(TSystemOfUnits* ASystemOfUnits, const std::string& AStorageName, const std::string& ASIUnit,
                         double ASITolerance)
    : TStorageUnit(ASystemOfUnits, AStorageName, ASIUnit), FSITolerance(ASITolerance) {}

TCompoundUnit::~TCompoundUnit() {
  // Reset without its notification: nobody can rely on hearing from a unit that goes.
  unregisterFromMembers();
}

// Calls into the member units, so they must outlive the compound. It is noexcept because the
// destructor uses it.
void TCompoundUnit::unregisterFromMembers() noexcept {
  for (const TUnitMember& member : FMembers)
    if (member.FUnit) member.FUnit->UnregisterCompoundUnit(this);
  FMembers.clear();
}

// The coarsest member decides: tolerances of 1e-6 and 1e-9 give 1e-6. Exponents and factors play
// no part, and a compound without members gives 0.
double TCompoundUnit::GetTolerance() const {
  double tolerance = 0.0;
  bool first = true;
  for (const TUnitMember& member : FMembers) {
    const double t = member.FUnit->Tolerance();
    if (first || t > tolerance) tolerance = t;
    first = false;
  }
  return tolerance;
}

// Refreshes after each call, so positive powers have to be added before negative ones; otherwise
// the refresh raises.
void TCompoundUnit::AddUnit(TStorageUnit* AUnit, std::int32_t AExponent) { AddUnits({{AUnit, AExponent}}); }

// Appends to the members already present. All pointers are checked before the first is stored, so
// a null among them leaves the compound unchanged.
void TCompoundUnit::AddUnits(std::initializer_list<std::pair<TStorageUnit*, std::int32_t>> AMembers) {
  for (const auto& [member, exponent] : AMembers)
    if (!member) throw EArgumentNilException("A compound unit needs a member unit");
  for (const auto& [member, exponent] : AMembers) {
    FMembers.push_back({member, exponent});
    member->RegisterCompoundUnit(this);
  }
  // Done once after the whole list, so observers do not see a half-built unit. With an empty list
  // it still sets the empty texts and the factor 1.
  Refresh();
}

// Rebuilds texts and factor from nothing on each call. With force in kN and length in mm, powers 1
// and -2 give the text "kN/mm²" and the factor 1000 * 0.001^-2 = 1e9. Offsets are left out, so a
// temperature inside a compound counts as a difference.
void TCompoundUnit::Refresh() {
  FPresentationUnit.clear();
  FTranslatedPresentationUnit.clear();
  FSymbolicPresentationUnit.clear();
  FTranslatedSymbolicPresentationUnit.clear();
  FSIUnit.clear();
  FTranslatedSIUnit.clear();
  FFactor = 1.0;
  std::string plainExponent;
  std::string symbolicExponent;
  for (std::size_t i = 0; i < FMembers.size(); ++i) {
    const TUnitMember& member = FMembers[i];
    const std::int32_t e = member.Exponent;
    // The exponent texts carry no sign; the separator written after the previous member, or the
    // leading "1/", shows that a power is negative.
    system_of_units_detail::ExponentTexts(e, plainExponent, symbolicExponent);
    std::string plainSeparator;
    std::string symbolicSeparator;
    if (i + 1 < FMembers.size()) {
      // The separator depends on the sign of the next member, because it is written behind the
      // current one.
      if (FMembers[i + 1].Exponent > 0) {
        // Once a slash is written, a following factor would read as part of the denominator, so
        // member lists must put the positive powers first.
        if (e < 0) throw Exception("Did not expect positive power after negative power in unit");
        plainSeparator = "\u00B7";
        symbolicSeparator = " ";
      } else {
        // Each further negative power gets its own slash, read from left to right: force 1, length
        // -1 and angle -1 give "N/m/rad".
        plainSeparator = symbolicSeparator = "/";
      }
    }
    // Plain assignment is enough since nothing has been appended yet for the first member. Length
    // with power -1 thus becomes "1/m".
    if (i == 0 && e < 0) {
      for (std::string* text : {&FPresentationUnit, &FTranslatedPresentationUnit, &FSymbolicPresentationUnit,
                                &FTranslatedSymbolicPresentationUnit, &FSIUnit, &FTranslatedSIUnit})
        *text = "1/";
    }
    const TStorageUnit& unit = *member.FUnit;
    const std::string presentation = unit.PresentationUnit();
    const std::string translated = unit.TranslatedPresentationUnit();
    FPresentationUnit += presentation + plainExponent + plainSeparator;
    FTranslatedPresentationUnit += translated + plainExponent + plainSeparator;
    FSymbolicPresentationUnit += presentation + symbolicExponent + symbolicSeparator;
    FTranslatedSymbolicPresentationUnit += translated + symbolicExponent + symbolicSeparator;
    FSIUnit += unit.SIUnit() + plainExponent + plainSeparator;
    FTranslatedSIUnit += unit.TranslatedSIUnit() + plainExponent + plainSeparator;
    // A negative exponent divides: time in min with power -1 contributes 60^-1, about 0.01667.
    FFactor *= std::pow(unit.Factor(), static_cast<double>(e));
  }
  NotifyObservers();
}

// Leaves a compound without members, with empty texts and factor 1, that can be filled again.
// Unlike the destructor it notifies the observers.
void TCompoundUnit::Reset() {
  unregisterFromMembers();
  Refresh();
}

TCompoundUnitWithConstUnits::TCompoundUnitWithConstUnits(TSystemOfUnits* ASystemOfUnits, const std::string& ATextPrefix,
                                                         const std::string& ATextPostfix,
                                                         const std::string& ASymbolicPrefix,
                                                         const std::string& ASymbolicPostfix)
    : TCompoundUnit(ASystemOfUnits),
      FTextPrefix(ATextPrefix),
      FTextPostFix(ATextPostfix),
      FSymbolicPrefix(ASymbolicPrefix),
      FSymbolicPostFix(ASymbolicPostfix) {}

// ---------------------------------------------------------------------------
// TSystemOfUnits

template <class U, class... A>
U* TSystemOfUnits::own(A&&... args) {
  // Passes this system as the first argument, which makes the new unit attach the system's
  // observer during construction.
  auto unit = std::make_unique<U>(this, std::forward<A>(args)...);
  U* result = unit.get();
  // Creation order is kept, since the destructor takes units off the back. The returned pointer
  // survives growth of the list, because only the owning pointers move, not the units.
  FUnits.Items.push_back(std::move(unit));
  return result;
}

TCompoundUnit* TSystemOfUnits::compound(std::initializer_list<std::pair<TStorageUnit*, std::int32_t>> AMembers) {
  TCompoundUnit* unit = own<TCompoundUnit>();
  unit->AddUnits(AMembers);
  return unit;
}

// For units with a part that does not follow the user's choice: length with the postfix "/s" keeps
// seconds even when time is shown in hours. An empty member list leaves just the fixed text. The
// postfix serves both the plain and the symbolic form.
TCompoundUnitWithConstUnits* TSystemOfUnits::constCompound(
    std::initializer_list<std::pair<TStorageUnit*, std::int32_t>> AMembers, const std::string& APostfix) {
  TCompoundUnitWithConstUnits* unit = own<TCompoundUnitWithConstUnits>("", APostfix, "", APostfix);
  unit->AddUnits(AMembers);
  return unit;
}

// The observer has to exist before the body creates the first unit, because ObserveUnit skips a
// unit while there is none and nothing attaches it later.
TSystemOfUnits::TSystemOfUnits()
    : FUnitConversionDict(std::make_unique<TUnitConversionDictionary>()),
      FUnitObserver(std::make_unique<TObserver>([this](TObject* Sender) { UnitChanged(Sender); })),
      FObservable(std::make_unique<TObservable>(this)) {
  // Storage units come first: the compounds below take these pointers, and the reverse teardown
  // needs them to be older.
  Dummy = own<TDummyUnit>();
  Force = own<TSimpleUnit>("Force", "N", 1e-6);
  Time = own<TSimpleUnit>("Time", "s", 1e-5);
  Length = own<TSimpleUnit>("Length", "m", 1e-9);
  Mass = own<TSimpleUnit>("Mass", "kg", 1e-6);
  Temperature = own<TComplexUnit>("Temperature", "K", 0.001);
  TemperatureInterval = own<TSimpleUnit>("TemperatureInterval", "K", 0.001);
  Power = own<TSimpleUnit>("Power", "W", 1e-6);
  Energy = own<TSimpleUnit>("Energy", "J", 1e-6);
  Angle = own<TSimpleUnit>("Angle", "\u00B0", 0.001);
  AngleRad = own<TSimpleUnit>("AngleRad", "rad", 1e-6);
  AtomicAngle = own<TSimpleUnit>("AtomicAngle", "radian", 1e-6);
  // Stored in radians but shown in degrees from the start, with factor pi/180, about 0.01745.
  AtomicAngle->SetPresentationUnit("\u00B0");
  AccelerationG = own<TSimpleUnit>("AccelerationG", "g", 1e-6);
  Percentage = own<TSimpleUnit>("Percentage", "%", 1e-6);
  FrequencyHertz = own<TSimpleUnit>("FrequencyHertz", "Hz", 0.001);

  // Members stand in the order in which the text shows them, positive powers first. Equal units
  // are not merged: force, length and length to the power -1 read "N·m/m", while the two length
  // factors cancel in the number.
  Linload = compound({{Force, 1}, {Length, -1}});
  LinloadPerAngleRad = compound({{Force, 1}, {Length, -1}, {AngleRad, -1}});
  ForcePerAngleRad = compound({{Force, 1}, {AngleRad, -1}});
  Pressure = compound({{Force, 1}, {Length, -2}});
  PerPressure = compound({{Length, 2}, {Force, -1}});
  Speed = compound({{Length, 1}, {Time, -1}});
  SpeedPerLength = compound({{Length, 1}, {Time, -1}, {Length, -1}});
  Acceleration = compound({{Length, 1}, {Time, -2}});
  Flowrate = compound({{Length, 3}, {Time, -1}});
  MassDensity = compound({{Mass, 1}, {Length, -3}});
  ThermalConductivity = compound({{Power, 1}, {Length, -1}, {Temperature, -1}});
  SpecificHeat = compound({{Energy, 1}, {Mass, -1}, {Temperature, -1}});
  HeatInteraction = compound({{Power, 1}, {Length, -2}, {Temperature, -1}});
  KinematicViscosity = compound({{Length, 2}, {Time, -1}});
  DynamicViscosity = compound({{Force, 1}, {Time, 1}, {Length, -2}});
  DynamicViscosity_Mass = compound({{Mass, 1}, {Length, -1}, {Time, -1}});
  BendingStiffnessPerLength = compound({{Force, 1}, {Length, 2}, {Length, -1}});
  BendingMoment = compound({{Force, 1}, {Length, 1}});
  BendingMomentPerLength = compound({{Force, 1}, {Length, 1}, {Length, -1}});
  BendingMomentPerLengthPerRad = compound({{Force, 1}, {Length, 1}, {Length, -1}, {AngleRad, -1}});
  VolumetricWeight = compound({{Force, 1}, {Length, -3}});
  PressurePerLength = compound({{Force, 1}, {Length, -2}, {Length, -1}});
  Area = compound({{Length, 2}});
  Volume = compound({{Length, 3}});
  Length4 = compound({{Length, 4}});
  PerLength = compound({{Length, -1}});
  MomentOfForce = compound({{Force, 1}, {Length, 1}});
  LinLoadPerLength = compound({{Force, 1}, {Length, -1}, {Length, -1}});
  LinLoadPerLengthPerLength = compound({{Force, 1}, {Length, -1}, {Length, -1}, {Length, -1}});
  LengthPerLength = compound({{Length, 1}, {Length, -1}});
  PercentagePerLength = compound({{Percentage, 1}, {Length, -1}});
  PerTime = compound({{Time, -1}});
  FlowratePerLength = compound({{Length, 3}, {Time, -1}, {Length, -1}});
  FlowratePerAngleRad = compound({{Length, 3}, {Time, -1}, {AngleRad, -1}});
  PerTemperature = compound({{Temperature, -1}});
  VapourDiffusion = compound({{Length, 2}, {Time, -1}});
  ThermalInsulance = compound({{Length, 2}, {Temperature, 1}, {Power, -1}});
  PowerCU = compound({{Force, 1}, {Length, 1}, {Time, -1}});
  HeatFlux = compound({{Power, 1}, {Length, -2}});
  HeatFluxInc = compound({{Power, 1}, {Length, -2}, {Length, -1}});
  VapourFlux = compound({{Mass, 1}, {Length, -2}, {Time, -1}});
  TemperatureInc = compound({{Temperature, 1}, {Length, -1}});
  TransferCoefficient = compound({{Power, 1}, {Length, -2}, {Temperature, -1}});
  SpecificHeatCapacity = compound({{Energy, 1}, {Mass, -1}, {Temperature, -1}});
  LatentHeat = compound({{Energy, 1}, {Mass, -1}});
  HeatGeneration = compound({{Power, 1}, {Length, -3}});
  DeltaHeatFlux = compound({{Power, 1}, {Length, -2}});
  TotalHeatFlux = compound({{Power, 1}, {Length, -1}});
  TotalHeatFluxPerAngleRad = compound({{Power, 1}, {AngleRad, -1}});
  TotalVapourFlux = compound({{Mass, 1}, {Time, -1}});
  TotalVapourFluxPerLength = compound({{Mass, 1}, {Time, -1}, {Length, -1}});
  TotalVapourFluxPerAngleRad = compound({{Mass, 1}, {Time, -1}, {AngleRad, -1}});
  SpecificSurfaceArea = constCompound({}, "m\u00B2/g");
  SpeedAlwaysPerSecond = constCompound({{Length, 1}}, "/s");
  AccelerationAlwaysPerSecondSquare = constCompound({{Length, 1}}, "/s\u00B2");
  Gravity = constCompound({{Length, 1}}, "/s\u00B2");
  TimeAlwaysSecond = constCompound({}, "s");
  LengthAlwaysMM = constCompound({}, "mm");
  DrainageConductivity = compound({{Length, 3}, {Time, -1}, {Length, -1}});
  Length3PerLength = compound({{Length, 3}, {Length, -1}});
  FlexuralRigidityPerLength = compound({{Force, 1}, {Length, 2}, {Length, -1}});
  SurfaceTransfer = compound({{Power, 1}, {Length, -2}, {Temperature, -1}});
  RotationalSpeedPerSecond = constCompound({{Angle, 1}}, "/s");
  RotationalAccelerationPerSecondSquare = constCompound({{Angle, 1}}, "/s\u00B2");
  TemperatureAlwaysKelvin = constCompound({}, "K");
  RotationalSpeedRadAlwaysPerSecond = constCompound({{AngleRad, 1}}, "/s");
  PressurePerTemperature = compound({{Force, 1}, {Length, -2}, {Temperature, -1}});

  // The order must follow TQuantityType, because GetUnit uses the ordinal as index. Two quantities
  // may share a unit, as with Area, and then change together.
  TUnit_Abstract* const byQuantity[] = {Dummy,
                                        Force,
                                        Time,
                                        Length,
                                        Mass,
                                        Temperature,
                                        TemperatureInterval,
                                        Power,
                                        Energy,
                                        Angle,
                                        AngleRad,
                                        AccelerationG,
                                        Percentage,
                                        FrequencyHertz,
                                        Linload,
                                        LinloadPerAngleRad,
                                        ForcePerAngleRad,
                                        Pressure,
                                        PerPressure,
                                        Speed,
                                        SpeedPerLength,
                                        Acceleration,
                                        Flowrate,
                                        MassDensity,
                                        ThermalConductivity,
                                        SpecificHeat,
                                        HeatInteraction,
                                        KinematicViscosity,
                                        DynamicViscosity,
                                        DynamicViscosity_Mass,
                                        BendingStiffnessPerLength,
                                        BendingMoment,
                                        BendingMomentPerLength,
                                        BendingMomentPerLengthPerRad,
                                        VolumetricWeight,
                                        PressurePerLength,
                                        Area /* qtSurface */,
                                        Area,
                                        Volume,
                                        Length4,
                                        PerLength,
                                        MomentOfForce,
                                        LinLoadPerLength,
                                        LinLoadPerLengthPerLength,
                                        LengthPerLength,
                                        PercentagePerLength,
                                        PerTime,
                                        FlowratePerLength,
                                        FlowratePerAngleRad,
                                        PerTemperature,
                                        VapourDiffusion,
                                        ThermalInsulance,
                                        PowerCU,
                                        HeatFlux,
                                        HeatFluxInc,
                                        VapourFlux,
                                        TemperatureInc,
                                        TransferCoefficient,
                                        SpecificHeatCapacity,
                                        LatentHeat,
                                        HeatGeneration,
                                        DeltaHeatFlux,
                                        TotalHeatFlux,
                                        TotalHeatFluxPerAngleRad,
                                        TotalVapourFlux,
                                        TotalVapourFluxPerLength,
                                        TotalVapourFluxPerAngleRad,
                                        SpecificSurfaceArea,
                                        SpeedAlwaysPerSecond,
                                        AccelerationAlwaysPerSecondSquare,
                                        Gravity,
                                        TimeAlwaysSecond,
                                        LengthAlwaysMM,
                                        DrainageConductivity,
                                        Length3PerLength,
                                        FlexuralRigidityPerLength,
                                        SurfaceTransfer,
                                        RotationalSpeedPerSecond,
                                        RotationalAccelerationPerSecondSquare,
                                        TemperatureAlwaysKelvin,
                                        RotationalSpeedRadAlwaysPerSecond,
                                        PressurePerTemperature,
                                        AtomicAngle};
  // Checks the count but not the order: two exchanged rows would still compile and return each
  // other's unit.
  static_assert(std::size(byQuantity) == EnumCount<TQuantityType>(), "one unit per quantity type");
  std::copy(std::begin(byQuantity), std::end(byQuantity), FUnitsByQuantity.begin());
}

// The delegated constructor completes the object first, so the destructor runs if copying raises.
// A null source leaves the default units.
TSystemOfUnits::TSystemOfUnits(const TSystemOfUnits* ASource) : TSystemOfUnits() {
  if (ASource) CopyUnitsFrom(ASource);
}

// The units are popped one at a time because the standard does not fix the order in which clear()
// destroys a vector's elements, and a compound's destructor still calls its members.
TSystemOfUnits::~TSystemOfUnits() {
  // The system's own observers hear nothing of the teardown: the observer leaves
  // every unit first. Compounds go before the units they are built of.
  FUnitObserver.reset();
  FObservable.reset();
  while (!FUnits.Items.empty()) FUnits.Items.pop_back();
  FUnitConversionDict.reset();
}

void TSystemOfUnits::ObserveUnit(TUnit_Abstract* AUnit) {
  if (AUnit && FUnitObserver) AUnit->AttachObserver(FUnitObserver.get());
}

// The sender is not passed on: observers of the system learn that some unit changed, not which
// one.
void TSystemOfUnits::UnitChanged(TObject*) {
  if (FObservable) FObservable->NotifyObservers();
}

// The returned unit stays owned by the system and must not be deleted or kept beyond its life. The
// check catches values cast from outside the enumeration.
TUnit_Abstract* TSystemOfUnits::GetUnit(TQuantityType AQuantityType) const {
  const auto ordinal = static_cast<std::size_t>(AQuantityType);
  if (ordinal >= FUnitsByQuantity.size())
    throw Exception(Format("Unknown unit: %d", {static_cast<std::int32_t>(ordinal)}));
  return FUnitsByQuantity[ordinal];
}

std::array<TSimpleUnit*, 14> TSystemOfUnits::SimpleUnits() const {
  // CopyUnitsFrom and IsEqualTo pair two systems by position in this array, so the order is free
  // but shared. A new storage unit with a selectable presentation must be added here and the size
  // raised, or copying and comparing will pass over it.
  return {Force, Time,     Length,      Mass,       Temperature,    TemperatureInterval, Power,
          Angle, AngleRad, AtomicAngle, Percentage, FrequencyHertz, AccelerationG,       Energy};
}

// Copies just the presentation texts of the simple units; the compounds follow through their
// refresh. A null source or the system itself changes nothing.
void TSystemOfUnits::CopyUnitsFrom(const TSystemOfUnits* ASource) {
  if (!ASource || ASource == this) return;
  BeginUpdate();
  try {
    const auto target = SimpleUnits();
    const auto source = ASource->SimpleUnits();
    for (std::size_t i = 0; i < target.size(); ++i) target[i]->SetPresentationUnit(source[i]->PresentationUnit());
  } catch (...) {
    // EndUpdate must match BeginUpdate on the failing path as well. Units set before the exception
    // keep their new presentation.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

bool TSystemOfUnits::IsEqualTo(const TSystemOfUnits* ASystemOfUnits) const {
  if (!ASystemOfUnits) return false;
  const auto mine = SimpleUnits();
  const auto other = ASystemOfUnits->SimpleUnits();
  // Comparing the simple units is enough, since the compounds are derived from them in the same
  // way in each system.
  for (std::size_t i = 0; i < mine.size(); ++i)
    if (mine[i]->PresentationUnit() != other[i]->PresentationUnit()) return false;
  return true;
}

void TSystemOfUnits::SetForcePresentationUnit(const std::string& AForcePresentationUnit) {
  // Pairs each force with the mass of the same scale, for example kN with t, whose factors are
  // both 1000.
  static const std::pair<const char*, const char*> massForForce[] = {
      {"N", "kg"}, {"kN", "t"}, {"MN", "kt"}, {"lbf", "lb"}, {"kip", "klb"}};
  BeginUpdate();
  try {
    // Force goes first: a text it does not accept raises before the mass is touched.
    Force->SetPresentationUnit(AForcePresentationUnit);
    for (const auto& [force, mass] : massForForce)
      if (AForcePresentationUnit == force) Mass->SetPresentationUnit(mass);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

double TSystemOfUnits::Round_InvariantUnit(double AScalar, TQuantityType AQuantityType) const {
  // Treats a pressure below one storage unit as zero, with the scalar given in the presentation
  // unit. In kN/m² the limit is 0.001, so 0.0005 becomes 0 and 0.001 itself is kept. Other
  // quantities, and NaN, pass unchanged.
  if (AQuantityType == qtPressure && Pressure->ToPresentation(1.0) > std::fabs(AScalar)) return 0.0;
  return AScalar;
}

}  // namespace qvx
