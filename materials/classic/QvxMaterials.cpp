/*
 * Implements a material as a set of parameters and properties that are kept consistent by an
 * update cycle. A value stores a number in standard units, clamped to its kind's limits, and
 * converts to and from presentation units. When a parameter's own value changes, the parameter
 * tells its material, which runs UpdateParameters once and holds back the cycles that this run
 * would start itself. Construction, loading and assignment raise the same suspend flag. Parameters
 * sit in one list, owned ones first, with a parallel list of kinds for fast lookup, and are
 * published through properties that are often made only when asked for.
 */
#include "materials/classic/QvxMaterials.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <numbers>
#include <unordered_map>

#include "core/ComparisonUtils.h"
#include "core/NumberFormat.h"
#include "core/Translate.h"
#include "materials/classic/MaterialClient.h"
#include "materials/classic/MaterialColors.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxObjectManager.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "runtime/TryFinally.h"

namespace qvx {

namespace qvx_materials_detail {

constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kRadiansToDegrees = 57.29577951308232;

// The limits of the value's kind (none without parameter).
double WithKindLimits(const TMatParameter* AParameter, double AValue) {
  // A value can exist without a parameter; there is then no kind to take limits from and the
  // number passes unchanged.
  if (!AParameter) return AValue;
  const TParameterInfo& info = ParameterInfoArray[AParameter->ParameterType()];
  return TIPDouble::GetValueWithLimits(AValue, info.MinValue, info.MaxValue);
}

// The unit texts user libraries report, normalised, and their quantities.
const std::map<std::string, TQuantityType, std::less<>>& UserParameterUnitQuantityTypes() {
  // Keys must be written the way UserParameterUnitQuantityType normalises its input: capitals,
  // without spaces, '_', '@', '#' or '^'. A key in another form would not be found. Normalising
  // does not merge spellings, so "/L" and "1/L" both need an entry.
  static const std::map<std::string, TQuantityType, std::less<>> table{{"F/L2", qtPressure},
                                                                       {"FL2/L", qtBendingStiffnessPerLength},
                                                                       {"L", qtLength},
                                                                       {"/L", qtPerLength},
                                                                       {"1/L", qtPerLength},
                                                                       {"F/L", qtLinload},
                                                                       {"FL/L", qtBendingMomentPerLength},
                                                                       {"F", qtForce},
                                                                       {"L/T", qtSpeed},
                                                                       {"F/L3", qtVolumetricWeight},
                                                                       {"F/L2/L", qtPressurePerLength},
                                                                       {"F/L/L", qtLinloadPerLength},
                                                                       {"L2", qtArea},
                                                                       {"L4", qtLength4},
                                                                       {"L2/T", qtKinematicViscosity},
                                                                       {"DEG", qtAngle},
                                                                       {"T", qtTime},
                                                                       {"/T", qtPerTime},
                                                                       {"1/T", qtPerTime},
                                                                       {"%", qtPercentage},
                                                                       {"TEMP", qtTemperature},
                                                                       {"/TEMP", qtPerTemperature},
                                                                       {"1/TEMP", qtPerTemperature},
                                                                       {"TEMPINKELVIN", qtTemperatureAlwaysKelvin},
                                                                       {"L2/F", qtPerPressure},
                                                                       {"F/L2/TEMP", qtPressurePerTemperature}};
  return table;
}

// The suffix makes names of parameters of one kind distinct; without an indexer the plain
// description stays.
std::string IndexerSuffix(std::int32_t AIndexer) {
  return AIndexer == kNoIndexer ? std::string() : std::to_string(AIndexer);
}

// The position of the first AKind in AKinds from AStart on; its size when there is none.
std::size_t FindKind(const std::vector<TMatPropKind>& AKinds, TMatPropKind AKind, std::size_t AStart = 0) {
  // The search reads the kinds straight from memory as 16-bit numbers, so an enumeration of
  // another width would break it.
  static_assert(sizeof(TMatPropKind) == sizeof(std::uint16_t));
  using TBlock = std::uint16_t __attribute__((vector_size(16)));
  // 16 bytes hold 8 kinds.
  constexpr std::size_t kPerBlock = sizeof(TBlock) / sizeof(std::uint16_t);
  const TMatPropKind* kinds = AKinds.data();
  const std::size_t count = AKinds.size();
  // Adding a single number to a zero vector copies it into each lane, so one comparison tests
  // eight kinds.
  const TBlock key = TBlock{} + static_cast<std::uint16_t>(AKind);
  // A block's hits as two words of four lanes (a lane of a hit is all ones).
  const auto hits = [&](std::size_t AAt, std::uint64_t(&AWords)[2]) {
    TBlock block;
    // Copied rather than read through a vector pointer, because the position need not lie on a
    // 16-byte boundary.
    std::memcpy(&block, kinds + AAt, sizeof block);
    const TBlock hit = block == key;
    std::memcpy(AWords, &hit, sizeof AWords);
  };
  // Each lane takes 16 bits, so a first hit in lane 2 leaves 32 zero bits below it and 32 / 16
  // gives 2. This counts on the lowest lane lying in the lowest bits, and on a word that is not
  // zero.
  const auto firstLane = [](std::uint64_t AWord) { return static_cast<std::size_t>(std::countr_zero(AWord)) / 16; };
  std::size_t i = AStart;
  for (; i + kPerBlock <= count; i += kPerBlock) {
    std::uint64_t words[2];
    hits(i, words);
    // The lower four lanes are tested first, otherwise a later hit could be returned ahead of the
    // first one.
    if (words[0]) return i + firstLane(words[0]);
    // The second word starts four lanes further: with i = 8 and a hit in its lane 1 the position
    // is 8 + 4 + 1 = 13.
    if (words[1]) return i + kPerBlock / 2 + firstLane(words[1]);
  }
  // The rest that fills no block, one by one: of 19 kinds searched from 0, blocks cover 0 to 15
  // and this loop 16 to 18. A start at or past the end skips both loops and gives the size.
  for (; i < count; ++i)
    if (kinds[i] == AKind) return i;
  return count;
}

}  // namespace qvx_materials_detail

using namespace qvx_materials_detail;

// ---------------------------------------------------------------------------
// Values

TMatValue::TMatValue(TMatParameter* AParameter, bool) : FParameter(AParameter) {
  // Zero goes through the limits as well, so a kind whose minimum lies above zero starts at that
  // minimum.
  FValue = WithKindLimits(FParameter, 0.0);
}

// Known by identity, so that a parameter's many values stay small.
bool TMatValue::isBound() const { return FParameter && FParameter->Value() == this; }

// Null when there is no parameter or the parameter has no unit; the conversions then use the
// stored number as it is.
TUnit_Abstract* TMatValue::GetPresentationUnit() const {
  return FParameter ? FParameter->GetPresentationUnit() : nullptr;
}

double TMatValue::GetPresentationValue() const {
  const TUnit_Abstract* unit = GetPresentationUnit();
  return unit ? unit->ToPresentation(FValue) : FValue;
}

void TMatValue::SetPresentationValue(double AValue) {
  const TUnit_Abstract* unit = GetPresentationUnit();
  // Goes through the standard-unit setter, so limits and change notification apply to presentation
  // values too.
  SetValueInStandardUnits(unit ? unit->ToSI(AValue) : AValue);
}

void TMatValue::SetValueInStandardUnits(double AValue) {
  const double value = WithKindLimits(FParameter, AValue);
  // Values that are not their parameter's own, such as limits and conversion helpers, are stored
  // silently: they must not start an update of the material.
  if (!isBound()) {
    FValue = value;
    return;
  }
  // Compared after clamping: a value already at its maximum that is set higher still does not
  // change, and no update cycle starts.
  if (CompareDoubleValuesSignedZero(FValue, value) == 0) return;
  FValue = value;
  // Comes after the store, because the update cycle that this starts in the material reads the new
  // number.
  if (FParameter) FParameter->ValueChanged();
}

std::string TMatValue::GetPresentationAsText() const {
  const TUnit_Abstract* unit = GetPresentationUnit();
  // Without a unit the text still ends with the separating space.
  return Format("%s %s", {FloatToStrInvariant(GetPresentationValue()), unit ? unit->GetPresentationUnit() : ""});
}

// The stored number is the sine of the angle: 30 degrees is kept as 0.5 and read back as 30. The
// arcsine covers -90 to 90 degrees only, so 150 degrees, whose sine is also 0.5, would read back
// as 30.
double TMatValueAngle::GetPresentationValue() const { return std::asin(FValue) * kRadiansToDegrees; }

void TMatValueAngle::SetPresentationValue(double AValue) {
  SetValueInStandardUnits(std::sin(AValue * kDegreesToRadians));
}

// A porosity of 1 reads as an infinite void ratio (floating-point exceptions
// are masked).
double TMatValueVoidRatio::GetPresentationValue() const { return FValue / (1.0 - FValue); }

// A void ratio of -1 has no porosity: it is tested for, not divided by, and
// stores the kind's lowest value, as the limits clamp every porosity below it.
void TMatValueVoidRatio::SetPresentationValue(double AValue) {
  // The stored number is the porosity: a void ratio of 0.6 becomes 0.6 / 1.6 = 0.375, and reading
  // gives 0.375 / 0.625 = 0.6 again.
  const double denominator = AValue + 1.0;
  SetValueInStandardUnits(denominator == 0.0 ? ParameterInfoArray[ppEinit].MinValue : AValue / denominator);
}

// ---------------------------------------------------------------------------
// Parameters

QvxPtr<TQvxObject> TMatParameterClass::Create(TQvxMaterial* AParentMaterial, TMatPropKind AParType, std::int32_t AIndex,
                                              bool AEditable, bool AVisible, std::int32_t AIndexer) const {
  // The general construction runs first, with no object manager, and the parameter's own data
  // follow. The cast requires that this metaclass describes TMatParameter or a descendant.
  return TQvxObject::Construct(*this, [&](TQvxObject& AObject) {
    auto& parameter = static_cast<TMatParameter&>(AObject);
    parameter.ConstructCreate(nullptr);
    parameter.ConstructParameter(AParentMaterial, AParType, AIndex, AEditable, AVisible, AIndexer);
  });
}

TQvxIntrinsicPropertyDeclarationList* TMatParameter::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  // Each parameter publishes its number through one property of its own, declared under the kind
  // ppMaterialParValue, by which ValueChanged finds it again.
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  const TParameterInfo& info = ParameterInfoArray[ppMaterialParValue];
  list->Add(std::make_unique<TIPDoubleDeclaration>(
      std::string(info.Description), &TIPMatParameterValue::StaticClassType(), TQvxIntrinsicPropertyConfig{ipkAdvanced},
      0.0, 0.0, std::string(info.UserDescription), -1));
  return list;
}

void TMatParameter::ConstructCreate(TQvxObjectManager* AObjectManager) {
  // Parameters are many and rarely asked for their identifier.
  FUniqueIDDeferred = true;
  // Runs after the flag is set, so that the deferral is already in force during the inherited
  // construction.
  inherited::ConstructCreate(AObjectManager);
}

void TMatParameter::AfterConstruction() {
  // Covers a parameter that was constructed without ConstructParameter, so that FValue exists in
  // any finished parameter. A value made earlier is kept.
  if (!FValue) CreateValues();
  inherited::AfterConstruction();
}

void TMatParameter::ConstructParameter(TQvxMaterial* AParentMaterial, TMatPropKind AParType, std::int32_t AIndex,
                                       bool AEditable, bool AVisible, std::int32_t AIndexer) {
  // The range is checked before anything is stored, so a bad array index leaves the parameter
  // without a parent.
  FIndexInArray = checkedIndex(AIndex, "index in the array");
  FParentMaterial = AParentMaterial;
  FEditable = AEditable;
  FVisible = AVisible;
  FParameterType = AParType;
  FIndexer = checkedIndex(AIndexer, "indexer");
  // Must follow the kind: the new value reads it to clamp its starting number.
  CreateValues();
}

void TMatParameter::CreateValues() { FValue = CreateValueObject(true); }

// Descendants replace this to choose the class of value. It serves the parameter's own value as
// well as the limits and temporary conversion values, which are asked for with false.
std::unique_ptr<TMatValue> TMatParameter::CreateValueObject(bool ABound) {
  return std::make_unique<TMatValue>(this, ABound);
}

std::int16_t TMatParameter::checkedIndex(std::int32_t AValue, const char* AWhat) {
  // -1 is let through as "none"; InArray leaves such a parameter out of stored arrays. The check
  // has to come before the cast to 16 bits, which would silently change a larger number.
  if (AValue < -1 || AValue > kMaxParameterIndex)
    throw EArgumentOutOfRangeException(Format("Parameter %s out of range: %d", {std::string(AWhat), AValue}));
  return static_cast<std::int16_t>(AValue);
}

// Parameters of materials in different managers may be used on different
// threads, hence the lock. Alive turns false when the table goes at exit, so
// that a parameter destroyed later does not reach it.
struct TMatParameter::TLimitsTable {
  std::mutex Lock;
  // Kept outside the parameters, so that the many whose limits are not asked for carry just a
  // flag. The key is the address, hence freeLimits must take the entry out before the parameter's
  // memory goes.
  std::unordered_map<const TMatParameter*, std::unique_ptr<TLimits>> Items;
  // A separate static, so that freeLimits can ask whether the table still exists without touching
  // the table itself.
  static inline std::atomic<bool> Alive{false};
  TLimitsTable() { Alive = true; }
  ~TLimitsTable() { Alive = false; }
};

TMatParameter::TLimitsTable& TMatParameter::limitsTable() {
  static TLimitsTable table;
  return table;
}

// The limits are made on first request and kept until the parameter is destroyed. FHasLimits and
// an entry in the table belong together: the flag promises that the lookup finds one.
TMatParameter::TLimits& TMatParameter::limits() {
  TLimitsTable& table = limitsTable();
  {
    std::lock_guard guard(table.Lock);
    if (FHasLimits) return *table.Items.at(this);
  }
  // Made outside the lock: the value classes may be any descendant's.
  auto made = std::make_unique<TLimits>();
  // Made unbound, so setting the limits notifies nobody and leaves the material's update cycle
  // alone.
  made->Min = CreateValueObject(false);
  made->Min->SetPresentationValue(ParameterInfoArray[FParameterType].MinValue);
  made->Max = CreateValueObject(false);
  made->Max->SetPresentationValue(ParameterInfoArray[FParameterType].MaxValue);
  std::lock_guard guard(table.Lock);
  // The table holds pointers, so a limits object keeps its address when the table grows, and the
  // reference returned here stays usable after the lock is released.
  std::unique_ptr<TLimits>& slot = table.Items[this];
  slot = std::move(made);
  FHasLimits = true;
  return *slot;
}

void TMatParameter::freeLimits() noexcept {
  // Most calls can end here without taking the lock, as no limits were asked for.
  if (!FHasLimits) return;
  FHasLimits = false;
  // At program exit the table may already be gone, and its entries with it; nothing is left to
  // remove.
  if (!TLimitsTable::Alive) return;
  // Declared before the guard so that it is destroyed after it: the entry is moved out under the
  // lock, but the value objects are freed once the lock is open.
  std::unique_ptr<TLimits> limits;
  TLimitsTable& table = limitsTable();
  std::lock_guard guard(table.Lock);
  if (auto found = table.Items.find(this); found != table.Items.end()) {
    limits = std::move(found->second);
    table.Items.erase(found);
  }
}

// The table owns the returned value. It lasts until the parameter is destroyed, so callers must
// neither free it nor keep it longer.
TMatValue* TMatParameter::MinValue() { return limits().Min.get(); }

TMatValue* TMatParameter::MaxValue() { return limits().Max.get(); }

// This is the name under which the parameter is declared and looked up in its material. A
// description "X" with indexer 3 gives "X3", with no space, unlike the extended description meant
// for reading.
std::string TMatParameter::GetDescription() const {
  return std::string(ParameterInfoArray[FParameterType].Description) + IndexerSuffix(FIndexer);
}

std::string TMatParameter::GetExtendedDescription() const {
  std::string result(ParameterInfoArray[FParameterType].UserDescription);
  if (FIndexer != kNoIndexer) result += " " + std::to_string(FIndexer);
  return result;
}

// Returns a property that has already been made and does not make one, so showing, hiding or
// locking a parameter stays cheap.
TQvxIntrinsicProperty* TMatParameter::existingProperty() const {
  return FParentMaterial ? FParentMaterial->existingPropertyOfParameter(*this) : nullptr;
}

bool TMatParameter::GetVisible() {
  // Once the property exists it decides, since its published state can be changed without the
  // parameter; the field takes over its answer and serves as long as there is no property.
  if (const TQvxIntrinsicProperty* property = existingProperty()) FVisible = property->IsPublished();
  return FVisible;
}

void TMatParameter::SetVisible(bool AValue) {
  FVisible = AValue;
  if (TQvxIntrinsicProperty* property = existingProperty()) property->SetNotPublished(!FVisible);
}

// A hidden parameter reads as not editable, but FEditable is kept, so it is editable again as soon
// as it is shown.
bool TMatParameter::GetEditable() { return FEditable && GetVisible(); }

void TMatParameter::SetEditable(bool AValue) {
  FEditable = AValue;
  // The property follows the stored flag alone, not the visibility that GetEditable also takes
  // into account.
  if (TQvxIntrinsicProperty* property = existingProperty()) property->SetReadOnly(!FEditable);
}

// Other conversions build on this method, so a descendant that picks another unit, as the
// user-defined parameter does, changes them all together.
TUnit_Abstract* TMatParameter::GetUnit(const TSystemOfUnits* ASystemOfUnits) const {
  return ASystemOfUnits ? ASystemOfUnits->GetUnit(GetQuantityType()) : nullptr;
}

TUnit_Abstract* TMatParameter::GetPresentationUnit() const {
  return GetUnit(FParentMaterial ? FParentMaterial->PresentationSystemOfUnits() : nullptr);
}

std::string TMatParameter::GetPresentationUnitSymbol() const {
  const TUnit_Abstract* unit = GetPresentationUnit();
  return unit ? unit->GetSymbolicPresentationUnit() : std::string();
}

// Without a system of units or a matching unit the number passes through unchanged, and the same
// holds for the opposite direction below.
double TMatParameter::ValueInSI(double APresentationValue, const TSystemOfUnits* ASourceSystemOfUnits) const {
  const TUnit_Abstract* unit = GetUnit(ASourceSystemOfUnits);
  return unit ? unit->ToSI(APresentationValue) : APresentationValue;
}

double TMatParameter::SIValueInTargetUnits(double ASIValue, const TSystemOfUnits* ATargetSystemOfUnits) const {
  const TUnit_Abstract* unit = GetUnit(ATargetSystemOfUnits);
  return unit ? unit->ToPresentation(ASIValue) : ASIValue;
}

double TMatParameter::MaterialCaseValueInTargetUnits(double AMaterialCaseValue,
                                                     const TSystemOfUnits* ATargetSystemOfUnits) const {
  // A temporary value of the parameter's own class does the special conversion, so an angle of 30
  // turns into the sine 0.5 before units are applied. The temporary is unbound, so the parameter
  // itself does not change in spite of the const_cast.
  std::unique_ptr<TMatValue> value = const_cast<TMatParameter*>(this)->CreateValueObject(false);
  value->SetPresentationValue(AMaterialCaseValue);
  return SIValueInTargetUnits(value->GetValueInStandardUnits(), ATargetSystemOfUnits);
}

void TMatParameter::SetStorageValue(double AStorageValue, const TSystemOfUnits* AStorageSystemOfUnits) {
  // Sets the parameter's own value, so limits apply and a real change starts an update cycle
  // unless one is suspended.
  FValue->SetValueInStandardUnits(ValueInSI(AStorageValue, AStorageSystemOfUnits));
}

std::string TMatParameter::GetName() const {
  if (!FParentMaterial) return inherited::GetName();
  // Built from the kind's description without the indexer, so parameters of one kind that differ
  // by indexer share this name; GetDescription tells them apart.
  return FParentMaterial->Name() + "." + std::string(ParameterInfoArray[FParameterType].Description);
}

std::string TMatParameter::GetCaption() const {
  if (!FParentMaterial) return {};
  // Looks the property up by name, which makes it if it does not exist yet, in contrast to
  // existingProperty.
  TQvxIntrinsicProperty* property = FParentMaterial->GetIntrinsicPropertyByName(GetDescription());
  return property ? property->GetCaption() : std::string();
}

void TMatParameter::IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) {
  inherited::IntrinsicPropertyChanged(AProperty);
  // A parameter on its way out must not start a cycle in its material, which may be in destruction
  // as well.
  if (IsFreedOrBeingDestroyed()) return;
  // The kind goes along, so the material's update knows which parameter set it off.
  if (FParentMaterial) FParentMaterial->UpdateParameters(FParameterType);
}

void TMatParameter::ValueChanged() {
  TQvxIntrinsicProperty* property = nullptr;
  // Without a property list there is no property to name, and making the list just to report a
  // change would cost every parameter its own list. The change is then reported with null.
  if (HasIntrinsicPropertyList()) {
    TQvxIntrinsicPropertyDeclarationList* declarations = IntrinsicPropertyDeclarations();
    const int index = DeclarationIndexOfKind(*declarations, ppMaterialParValue);
    property = MadePropertyAt(*declarations, IntrinsicPropertyListAsBuilt(), index);
    // Declared but not made yet: the lookup by name makes it, so that those who listen get a real
    // property.
    if (!property && index >= 0)
      property = GetIntrinsicPropertyByName(std::string(ParameterInfoArray[ppMaterialParValue].Description));
  }
  IntrinsicPropertyChanged(property);
}

void TMatParameter::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  auto* source = dynamic_cast<TMatParameter*>(ASource);
  if (!source) return;
  // Copied in standard units, so the two materials may present in different units. Unless the
  // material has suspended updates, as it does during its own assignment, a change starts a cycle.
  FValue->SetValueInStandardUnits(source->FValue->GetValueInStandardUnits());
  FEditable = source->FEditable;
  FVisible = source->FVisible;
  // The flags were written directly, so a property that already exists has to be brought in line
  // by hand.
  if (TQvxIntrinsicProperty* property = existingProperty()) {
    property->SetNotPublished(!FVisible);
    property->SetReadOnly(!FEditable);
  }
}

void TMatParameter::_Destroy() {
  FValue.reset();
  // Has to happen while the address still belongs to this parameter, because the table finds the
  // entry by it.
  freeLimits();
  inherited::_Destroy();
}

// Replacing this method, and not just CreateValues, makes the limits and the temporary values
// angles too.
std::unique_ptr<TMatValue> TMatParameterAngle::CreateValueObject(bool ABound) {
  return std::make_unique<TMatValueAngle>(this, ABound);
}

// Only the parameter's own value is a void ratio; limits and temporary values still come from
// CreateValueObject and are plain values.
void TMatParameterVoidRatio::CreateValues() { FValue = std::make_unique<TMatValueVoidRatio>(this, true); }

// Finds the quantity behind a unit text from a user library. "f/L^2" loses the '^' and is put in
// capitals, becoming "F/L2", which gives qtPressure; a text that is not in the table gives
// qtDummy.
TQuantityType UserParameterUnitQuantityType(std::string_view AUnitText) {
  std::string key;
  key.reserve(AUnitText.size());
  for (char c : AUnitText) {
    if (c == '_' || c == '@' || c == '#' || c == '^' || c == ' ') continue;
    // Converts ASCII letters alone, so the result does not depend on the locale.
    key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  const auto& table = UserParameterUnitQuantityTypes();
  const auto it = table.find(key);
  return it == table.end() ? qtDummy : it->second;
}

std::string TMatParameterUserDefined::userUnitText(PUserModel AModel) const {
  // Indexers of user parameters count from 1, so indexer 1 reads Parameters[0]. An indexer of 0,
  // below, or past the end gives an empty text instead of an access outside the vector.
  if (!AModel || FIndexer < 1 || static_cast<std::size_t>(FIndexer) > AModel->Parameters.size()) return {};
  return AModel->Parameters[static_cast<std::size_t>(FIndexer - 1)].QuantityType;
}

std::string TMatParameterUserDefined::GetCaption() const {
  const std::string caption = inherited::GetCaption();
  const PUserModel model = FParentMaterial ? FParentMaterial->SelectedUserModel() : nullptr;
  // The name from the selected model wins; the inherited caption remains when there is no model or
  // the indexer lies outside its parameters.
  if (model && FIndexer >= 1 && static_cast<std::size_t>(FIndexer) <= model->Parameters.size())
    return model->Parameters[static_cast<std::size_t>(FIndexer - 1)].Name;
  return caption;
}

TUnit_Abstract* TMatParameterUserDefined::GetUnit(const TSystemOfUnits* ASystemOfUnits) const {
  if (!ASystemOfUnits) return nullptr;
  const PUserModel model = FParentMaterial ? FParentMaterial->SelectedUserModel() : nullptr;
  // Without a selected model the kind's own quantity decides; with one, the unit text reported by
  // the model does.
  if (!model) return inherited::GetUnit(ASystemOfUnits);
  return ASystemOfUnits->GetUnit(UserParameterUnitQuantityType(userUnitText(model)));
}

std::string TMatParameterUserDefined::GetPresentationUnitSymbol() const {
  const std::string symbol = inherited::GetPresentationUnitSymbol();
  const PUserModel model = FParentMaterial ? FParentMaterial->SelectedUserModel() : nullptr;
  // Three sources in order: the inherited symbol, the symbol of the unit found for the model, and
  // last the model's raw unit text, so that a unit the table does not know is still shown. A model
  // implies a parent material, so the pointer used below is not null.
  if (!symbol.empty() || !model) return symbol;
  if (const TUnit_Abstract* unit = GetUnit(FParentMaterial->PresentationSystemOfUnits()))
    return unit->GetSymbolicPresentationUnit();
  return userUnitText(model);
}

// ---------------------------------------------------------------------------
// The material: declarations and construction

TQvxIntrinsicPropertyDeclarationList* TQvxMaterial::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  AddDeclaration(list, ppMaterialName, &classicmat::TIPIdentification::StaticClassType(),
                 TQvxIntrinsicPropertyConfig{ipkAdvanced});
  if (TQvxIntrinsicPropertyDeclaration* comments = list->GetDeclarationFor("Comments")) comments->SetIsAdvanced(true);
  AddDeclaration(list, ppColor, &TIPColor::StaticClassType(), TQvxIntrinsicPropertyConfig{});
  // Declared by name without a material kind, which is why GetNumber and SetNumber look it up by
  // name. It is read-only as a property, and SetNumber writes its value from code.
  list->Add("MaterialNumber", &TIPInteger::StaticClassType(), TQvxIntrinsicPropertyConfig{ipkReadOnly},
            TranslateText("Identification number"));
  return list;
}

std::string TQvxMaterial::GetMaterialTypeName(const TQvxMaterialClass& Self) {
  // Each concrete material class has to supply its own version; the message names the class that
  // lacks one.
  throw Exception(Format("Implement GetMaterialTypeName for %s", {Self.ClassName()}));
}

std::string TQvxMaterial::GetMaterialGroupName(const TQvxMaterialClass& Self) {
  throw Exception(Format("Implement GetMaterialGroupName for %s", {Self.ClassName()}));
}

std::string TQvxMaterial::PropertyName(TMatPropKind AParameter) {
  return std::string(ParameterInfoArray[AParameter].Description);
}

void TQvxMaterial::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FNameOfMaterial = TranslateText("Material");
  // Held from here until the first initialisation is finished, so parameters added and defaults
  // set by descendants do not start cycles on a half-built material.
  FSuspendUpdatingParameters = true;
  FBeginUpdateObservable = std::make_unique<TObservable>(this);
  FEndUpdateObservable = std::make_unique<TObservable>(this);
  FPropertyUnitObservable = std::make_unique<TObservable>(this);
}

void TQvxMaterial::AfterConstruction() {
  inherited::AfterConstruction();
  // The hook is optional, and what it reports through changed is not used here.
  if (const TConfigureMaterialEvent& configure = OnConfigureMaterial()) {
    bool changed = false;
    configure(this, false, changed);
  }
}

void TQvxMaterial::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  // The parameters are all made by now: the lists keep no spare room.
  FOwnedParameters.shrink_to_fit();
  FMaterialParameters.shrink_to_fit();
  FParameterKinds.shrink_to_fit();
  // Until this point lookups scan the kinds, because the table would have had to be rebuilt for
  // each parameter added during construction.
  keepFirstPositions();
  // Defaults are set while updates are still suspended, so a default cannot trigger calculations
  // from others that are not set yet.
  InitializeMaterialProps();
  // The first colour comes from the class's palette; a class outside them gets black.
  SetColor(TMaterialColors::NextColor(ClassType(), nullptr));
  // The flag has to drop before the call below, which would otherwise return at once. That single
  // cycle then derives everything from the complete set of defaults.
  FSuspendUpdatingParameters = false;
  UpdateParameters(ppInitialize);
}

void TQvxMaterial::InitializeMaterialProps() { SetIdentification(TranslateText("<NoName>")); }

void TQvxMaterial::_Destroy() {
  // With the observables gone first, an update cycle during destruction notifies nobody;
  // UpdateParameters tests for null.
  FBeginUpdateObservable.reset();
  FEndUpdateObservable.reset();
  FPropertyUnitObservable.reset();
  inherited::_Destroy();
  // The plain pointers go before the owned parameters they point to, so the list does not hold
  // freed objects at any moment. The position table is invalidated with them, as it refers to this
  // list.
  FMaterialParameters.clear();
  FParameterKinds.clear();
  FFirstPositionsValid = false;
  ++FParameterListVersion;
  FOwnedParameters.clear();
}

QvxPtr<TQvxMaterial> TQvxMaterial::CreateCopy(TQvxObjectManager* AObjectManager) {
  // Made from the actual class, so copying through a base pointer keeps the descendant type. The
  // caller owns the result.
  QvxPtr<TQvxMaterial> copy = MetaClassAccess::Downcast<TQvxMaterial>(ClassType().Create(AObjectManager));
  // Units and water weight come before Assign, so they are already in place when the copy takes
  // over and derives its values.
  copy->SetPresentationSystemOfUnits(FPresentationSystemOfUnits);
  copy->SetProjectWaterWeight(FProjectWaterWeight);
  copy->Assign(this);
  return copy;
}

// ---------------------------------------------------------------------------
// Properties

TQvxIntrinsicProperty* TQvxMaterial::existingPropertyByName(const std::string& AName) const {
  // Answers without a list, since asking must not cause the properties to be made.
  if (!HasIntrinsicPropertyList()) return nullptr;
  TQvxIntrinsicPropertyList* list = IntrinsicPropertyListAsBuilt();
  TQvxIntrinsicPropertyDeclarationList* declarations = IntrinsicPropertyDeclarations();
  const int index = declarations->GetIndexOfDeclarationFor(AName);
  // Equal counts mean that list and declarations match position by position, which saves the
  // search by name. The slot may still be null when its property has not been made.
  if (list->Count() == declarations->Count()) {
    // Slot for slot with the declarations: an undeclared name has no property.
    if (index < 0) return nullptr;
    if (index < list->Count()) return list->GetItem(index);
  }
  // The list is shorter than the declarations, for example after a parameter was declared later by
  // another material of the class, so positions prove nothing and the names are compared.
  for (int i = 0; i < list->Count(); ++i)
    if (TQvxIntrinsicProperty* property = list->GetItem(i); property && SameTextAscii(property->GetName(), AName))
      return property;
  return nullptr;
}

int TQvxMaterial::declarationIndexOfParameter(const TMatParameter& AParameter) const {
  // The position is the same for every material of the class (declarations
  // are only ever appended): looked up once. A parameter not declared (yet)
  // is looked up again next time; one without indexer is published under its
  // kind's description.
  int index = AParameter.FDeclarationIndex;
  if (index == TMatParameter::kDeclarationIndexUnknown) {
    TQvxIntrinsicPropertyDeclarationList* declarations = IntrinsicPropertyDeclarations();
    index = AParameter.Indexer() == kNoIndexer ? DeclarationIndexOfKind(*declarations, AParameter.ParameterType())
                                               : declarations->GetIndexOfDeclarationFor(AParameter.GetDescription());
    // The field has 16 bits; a larger position is still returned correctly but is looked up again
    // at each call.
    if (index >= 0 && index <= TMatParameter::kMaxKeptDeclarationIndex)
      AParameter.FDeclarationIndex = static_cast<std::int16_t>(index);
  }
  return index;
}

TQvxIntrinsicProperty* TQvxMaterial::existingPropertyOfParameter(const TMatParameter& AParameter) const {
  if (!HasIntrinsicPropertyList()) return nullptr;
  const int index = declarationIndexOfParameter(AParameter);
  TQvxIntrinsicPropertyList* list = IntrinsicPropertyListAsBuilt();
  // The position is trusted only while the list has as many entries as there are declarations;
  // otherwise the search by name decides.
  if (index >= 0 && index < list->Count() && list->Count() == IntrinsicPropertyDeclarations()->Count())
    return list->GetItem(index);
  return existingPropertyByName(AParameter.GetDescription());
}

// A name may also be declared with a property of another class; such a declaration does not
// publish the parameter, and callers then treat the two separately.
bool TQvxMaterial::isParameterDeclaration(const TQvxIntrinsicPropertyDeclaration* ADeclaration) const {
  return ADeclaration && ADeclaration->PropClass() &&
         ADeclaration->PropClass()->InheritsFrom(TIPMatParameter::StaticClassType());
}

// Prefers the property of a parameter of this kind. All parameters of the kind are tried in list
// order, because the first may be in destruction or not be declared as a parameter; kinds without
// a usable parameter, such as the colour, end in GetIntrinsicPropertyOfKind.
TQvxIntrinsicProperty* TQvxMaterial::GetIntrinsicPropertyByEnum(TMatPropKind AMatPropKind) {
  TQvxIntrinsicPropertyDeclarationList* declarations = IntrinsicPropertyDeclarations();
  for (std::size_t i = firstPositionOf(AMatPropKind); i < FParameterKinds.size();
       i = FindKind(FParameterKinds, AMatPropKind, i + 1)) {
    const TMatParameter* parameter = FMaterialParameters[i];
    if (parameter->IsFreedOrBeingDestroyed()) continue;
    const int index = declarationIndexOfParameter(*parameter);
    if (index < 0 || index >= declarations->Count() || !isParameterDeclaration(declarations->GetItem(index))) continue;
    // A property that exists is taken by position; the lookup by name that follows makes it when
    // needed.
    if (TQvxIntrinsicProperty* property = MadePropertyAt(*declarations, IntrinsicPropertyListAsBuilt(), index))
      return property;
    if (TQvxIntrinsicProperty* property = GetIntrinsicPropertyByName(parameter->GetDescription())) return property;
  }
  return GetIntrinsicPropertyOfKind(AMatPropKind);
}

TQvxIntrinsicProperty* TQvxMaterial::GetIntrinsicPropertyOfKind(TMatPropKind AKind) {
  TQvxIntrinsicPropertyDeclarationList* declarations = IntrinsicPropertyDeclarations();
  const int index = DeclarationIndexOfKind(*declarations, AKind);
  // A class may lack a declaration for this kind altogether; undeclaredPropertyOfKind then decides
  // the answer.
  if (index < 0) return undeclaredPropertyOfKind(AKind);
  if (TQvxIntrinsicProperty* property = MadePropertyAt(*declarations, IntrinsicPropertyListAsBuilt(), index))
    return property;
  // Not made yet: made as a lookup by name makes it.
  return GetIntrinsicPropertyByName(PropertyName(AKind));
}

std::int32_t TQvxMaterial::GetColor() const {
  // The lookup may make the property, hence the const_cast; a material without the property
  // answers 0.
  auto* property = const_cast<TQvxMaterial*>(this)->propertyOf<TIPColor>(ppColor);
  return property ? property->GetValue() : 0;
}

void TQvxMaterial::SetColor(std::int32_t AValue) {
  if (auto* property = propertyOf<TIPColor>(ppColor)) property->SetValue(AValue);
}

std::string TQvxMaterial::GetIdentification() const {
  auto* property = const_cast<TQvxMaterial*>(this)->propertyOf<TIPText>(ppMaterialName);
  return property ? property->GetValue() : std::string();
}

std::string TQvxMaterial::Identification() const {
  std::string identification = GetIdentification();
  // An empty identification falls back to the object name, so that lists and messages have
  // something to show. GetIdentification returns the empty text itself, which validation needs.
  return identification.empty() ? Name() : identification;
}

void TQvxMaterial::SetIdentification(const std::string& AValue) {
  if (auto* property = propertyOf<TIPText>(ppMaterialName)) property->SetValue(AValue);
}

std::string TQvxMaterial::IdentificationAndName() const { return Format("%s [%s]", {GetIdentification(), Name()}); }

std::int32_t TQvxMaterial::GetNumber() const {
  auto* property = const_cast<TQvxMaterial*>(this)->Property<TIPInteger>("MaterialNumber");
  return property ? property->GetValue() : 0;
}

void TQvxMaterial::SetNumber(std::int32_t AValue) {
  if (auto* property = Property<TIPInteger>("MaterialNumber")) property->SetValue(AValue);
}

std::uint8_t TQvxMaterial::GetSoilModel() const {
  auto* property =
      dynamic_cast<TIPEnumeration*>(const_cast<TQvxMaterial*>(this)->GetIntrinsicPropertyByEnum(ppSoilModel));
  // 0 stands for a material without a soil model property as well as for a model numbered 0.
  return property ? static_cast<std::uint8_t>(property->GetIntValue()) : 0;
}

void TQvxMaterial::SetSoilModel(std::uint8_t AValue) {
  if (auto* property = dynamic_cast<TIPEnumeration*>(GetIntrinsicPropertyByEnum(ppSoilModel)))
    property->SetIntValue(AValue);
}

// Looks up a value by the kind's name: first the parameter in presentation units, then a property
// of that kind turned into a number. Unlike the overload that takes a kind and returns 0.0, it
// tells "not there" apart from zero by an empty result.
std::optional<double> TQvxMaterial::GetParameterValue(std::string_view AKind) const {
  const std::optional<TMatPropKind> kind = EnumFromName<TMatPropKind>(AKind, false);
  if (!kind) return std::nullopt;
  if (const TMatParameter* parameter = GetParameter(*kind)) return parameter->Value()->GetPresentationValue();
  // Properties are declared under their description, so a kind without one cannot have a property.
  if (ParameterInfoArray[*kind].Description.empty()) return std::nullopt;
  TQvxIntrinsicProperty* property = const_cast<TQvxMaterial*>(this)->GetIntrinsicPropertyOfKind(*kind);
  if (const auto* enumeration = dynamic_cast<const TIPEnumeration*>(property)) return enumeration->GetIntValue();
  if (const auto* integer = dynamic_cast<const TIPInteger*>(property)) return integer->GetValue();
  if (const auto* flag = dynamic_cast<const TIPBoolean*>(property)) return flag->GetValue() ? 1.0 : 0.0;
  if (const auto* number = dynamic_cast<const TIPDouble*>(property)) return number->GetValue();
  return std::nullopt;
}

// Materials of different classes count as compatible; assignFrom copies what both have.
bool TQvxMaterial::IsCompatibleObject(const TQvxObject* AObject) const {
  return dynamic_cast<const TQvxMaterial*>(AObject) != nullptr;
}

void TQvxMaterial::IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) {
  inherited::IntrinsicPropertyChanged(AProperty);
  if (IsFreedOrBeingDestroyed()) return;
  // The kind is read from the property's declaration; a change without a property is passed on as
  // ppNull and still runs a cycle.
  UpdateParameters(AProperty ? MatPropKindOfDeclaration(AProperty->Declaration()) : ppNull);
}

// ---------------------------------------------------------------------------
// Parameters

TMatParameter* TQvxMaterial::AddParameter(QvxPtr<TMatParameter> AParameter) {
  TMatParameter* parameter = AParameter.get();
  TQvxIntrinsicPropertyDeclarationList* declarations = IntrinsicPropertyDeclarations();
  // The lookup comes first because the declarations belong to the class: an earlier material may
  // already have declared this parameter, and a second declaration would put positions out of
  // step.
  const int index = declarationIndexOfParameter(*parameter);
  TQvxIntrinsicPropertyDeclaration* declaration = index >= 0 ? declarations->GetItem(index) : nullptr;
  if (!declaration) {
    declarations->Add(parameter->GetDescription(), &TIPMatParameter::StaticClassType(),
                      &TMatParameter::StaticClassType(), true, TQvxIntrinsicPropertyConfig{ipkAdvanced},
                      std::string(ParameterInfoArray[parameter->ParameterType()].UserDescription));
    declaration = declarations->Last();
  }
  // The parameter is published by its property (made when first asked for),
  // which starts visible as its declaration says.
  if (isParameterDeclaration(declaration)) parameter->FVisible = declaration->GetIsPublished();
  // Own parameters come before attached ones.
  const auto position = static_cast<std::ptrdiff_t>(FOwnedParameters.size());
  // Kinds and parameters must keep the same order, so both get the insertion at the same place.
  // With 5 owned and 2 attached parameters the new one goes to position 5 and the attached ones
  // move to 6 and 7.
  FMaterialParameters.insert(FMaterialParameters.begin() + position, parameter);
  FParameterKinds.insert(FParameterKinds.begin() + position, parameter->ParameterType());
  ++FParameterListVersion;
  // Attached parameters may have moved up, so the table is rebuilt as a whole.
  if (FFirstPositionsValid) keepFirstPositions();
  // Follows the insertion, because the number of owned parameters gave the position.
  FOwnedParameters.push_back(std::move(AParameter));
  return parameter;
}

// Adds a parameter that someone else owns. The material keeps a plain pointer, so the owner has to
// call DetachParameter before destroying it.
void TQvxMaterial::AttachParameter(TMatParameter* AParameter) {
  if (!AParameter) return;
  AParameter->SetParentMaterial(this);
  FMaterialParameters.push_back(AParameter);
  FParameterKinds.push_back(AParameter->ParameterType());
  ++FParameterListVersion;
  if (FFirstPositionsValid) {
    // Appended: the first of its kind only when the kind was missing.
    std::uint8_t& kept = FFirstPositions[static_cast<std::size_t>(AParameter->ParameterType())];
    // Both lists have already grown, so the new position is the size minus one. Positions too
    // large for the byte are marked as far and searched for when asked.
    if (kept == kFirstPositionNone)
      kept = FParameterKinds.size() - 1 < kFirstPositionFar ? static_cast<std::uint8_t>(FParameterKinds.size() - 1)
                                                            : kFirstPositionFar;
  }
}

void TQvxMaterial::DetachParameter(TMatParameter* AParameter) {
  // The search starts behind the owned parameters, so a parameter the material owns cannot be
  // detached; an unknown pointer is ignored.
  const auto owned = FMaterialParameters.begin() + static_cast<std::ptrdiff_t>(FOwnedParameters.size());
  const auto it = std::find(owned, FMaterialParameters.end(), AParameter);
  if (it == FMaterialParameters.end()) return;
  // The kind goes first, since its position is worked out from an iterator that the erase further
  // down invalidates.
  FParameterKinds.erase(FParameterKinds.begin() + (it - FMaterialParameters.begin()));
  ++FParameterListVersion;
  FMaterialParameters.erase(it);
  if (FFirstPositionsValid) keepFirstPositions();
}

// A kind the material does not have is ignored, here and in the two setters below, so shared
// set-up code may name kinds that a class lacks.
void TQvxMaterial::initialValue(TMatPropKind AKind, double AValue) {
  if (TMatParameter* parameter = GetParameter(AKind)) parameter->Value()->SetPresentationValue(AValue);
}

void TQvxMaterial::setEditable(TMatPropKind AKind, bool AValue) {
  if (TMatParameter* parameter = GetParameter(AKind)) parameter->SetEditable(AValue);
}

void TQvxMaterial::setVisible(TMatPropKind AKind, bool AValue) {
  if (TMatParameter* parameter = GetParameter(AKind)) parameter->SetVisible(AValue);
}

TMatParameter* TQvxMaterial::AddNewParameter(TMatPropKind AParType, std::int32_t AIndexInArray, bool AEditable,
                                             bool AVisible, std::int32_t AIndexer, const TMatParameterClass* AClass) {
  // Without a class given, a plain parameter is made; special values such as angles need their own
  // parameter class here.
  const TMatParameterClass& metaClass = AClass ? *AClass : TMatParameter::StaticClassType();
  return AddParameter(MetaClassAccess::Downcast<TMatParameter>(
      metaClass.Create(this, AParType, AIndexInArray, AEditable, AVisible, AIndexer)));
}

TMatParameter* TQvxMaterial::GetParameter(TMatPropKind AParType) const {
  // The kinds lie side by side: the search touches no parameter object and
  // compares eight kinds at a time.
  const std::size_t position = firstPositionOf(AParType);
  // A missing kind comes back as the size of the list, hence the comparison before the access.
  return position < FParameterKinds.size() ? FMaterialParameters[position] : nullptr;
}

void TQvxMaterial::keepFirstPositions() {
  FFirstPositions.fill(kFirstPositionNone);
  // Runs backwards so that the lowest position is written last and stays. For kinds A, B, A the
  // entry of A is first 2 and then 0.
  for (std::size_t i = FParameterKinds.size(); i-- > 0;)
    FFirstPositions[static_cast<std::size_t>(FParameterKinds[i])] =
        i < kFirstPositionFar ? static_cast<std::uint8_t>(i) : kFirstPositionFar;
  FFirstPositionsValid = true;
}

std::size_t TQvxMaterial::firstPositionOf(TMatPropKind AKind) const {
  // During construction the table is not kept yet and the whole list is scanned.
  if (!FFirstPositionsValid) return FindKind(FParameterKinds, AKind);
  const std::uint8_t kept = FFirstPositions[static_cast<std::size_t>(AKind)];
  if (kept == kFirstPositionNone) return FParameterKinds.size();
  // "Far" means that the first hit lies at kFirstPositionFar or later, so the scan can leave out
  // everything before it.
  if (kept == kFirstPositionFar) return FindKind(FParameterKinds, AKind, kFirstPositionFar);
  return kept;
}

// GetParameter returns the first of a kind whatever its indexer; this search needs both to match
// and walks the parameters themselves.
TMatParameter* TQvxMaterial::GetParameterWithID(TMatPropKind AParType, std::int32_t AIndexer) const {
  for (const auto& parameter : FMaterialParameters)
    if (parameter->ParameterType() == AParType && parameter->Indexer() == AIndexer) return parameter;
  return nullptr;
}

double TQvxMaterial::GetParameterValue(TMatPropKind AParType) const {
  const TMatParameter* parameter = GetParameter(AParType);
  // A missing parameter reads as 0.0, which the caller cannot tell from a real zero.
  return parameter ? parameter->Value()->GetPresentationValue() : 0.0;
}

double TQvxMaterial::GetParameterWithIdValue(TMatPropKind AParType, std::int32_t AIndexer) const {
  const TMatParameter* parameter = GetParameterWithID(AParType, AIndexer);
  return parameter ? parameter->Value()->GetPresentationValue() : 0.0;
}

void TQvxMaterial::SetParameterValue(TMatPropKind AParType, double ANewVal) {
  TMatParameter* parameter = GetParameter(AParType);
  if (!parameter) return;
  // Equal numbers only: a NaN on either side always applies.
  if (parameter->Value()->GetPresentationValue() == ANewVal) return;
  // The step's name is only made when a step is recorded (a snapshot does
  // nothing without undo).
  if (!IsFreed() && GetRevertEnabled())
    BeginUndoSnapshot("Set %s.%s to \"%s\"", {Name(), parameter->Name(), FloatToStr(ANewVal)});
  // The snapshot is closed even if setting or updating throws, so an undo step is not left open.
  TryFinally(
      [&] {
        parameter->Value()->SetPresentationValue(ANewVal);
        // Needed although a changed value starts a cycle itself: if clamping leaves the stored
        // number as it was, the setter starts none, and this call still derives everything again.
        UpdateParameters(AParType);
      },
      [&] { EndUndoSnapshot(); });
}

void TQvxMaterial::SetParameterWithIdValue(TMatPropKind AParType, std::int32_t AIndexer, double ANewVal) {
  TMatParameter* parameter = GetParameterWithID(AParType, AIndexer);
  if (!parameter) return;
  // Differs from SetParameterValue in that it opens no undo snapshot and does not compare first,
  // so a cycle runs even for an equal number.
  parameter->Value()->SetPresentationValue(ANewVal);
  UpdateParameters(AParType);
}

void TQvxMaterial::SetParametersVisibleAndEditable(std::span<const TMatPropKind> AKinds, bool AVisible,
                                                   bool AEditable) {
  TQvxIntrinsicPropertyDeclarationList* declarations = IntrinsicPropertyDeclarations();
  for (TMatPropKind kind : AKinds) {
    if (TMatParameter* parameter = GetParameter(kind)) {
      const int index = declarationIndexOfParameter(*parameter);
      // The parameter route is for kinds published by a parameter property. If another property
      // class is declared under that name, the property itself is switched further down.
      if (index >= 0 && index < declarations->Count() && isParameterDeclaration(declarations->GetItem(index))) {
        parameter->SetVisible(AVisible);
        parameter->SetEditable(AEditable);
        continue;
      }
    }
    // Kinds without a published parameter, such as enumerations or flags. The lookup can make the
    // property, so the setting is not lost when it has not been used before.
    if (TQvxIntrinsicProperty* property = GetIntrinsicPropertyOfKind(kind)) {
      property->SetIsPublished(AVisible);
      property->SetReadOnly(!AEditable);
    }
  }
}

// ---------------------------------------------------------------------------
// Stored values

double TQvxMaterial::GetSaveValue(const TMatParameter* AParameter, const TSystemOfUnits* ASystemOfUnits) const {
  // Starts from the standard-unit value, so the result does not depend on the units the material
  // is presented in.
  return AParameter->SIValueInTargetUnits(AParameter->Value()->GetValueInStandardUnits(), ASystemOfUnits);
}

double TQvxMaterial::GetSaveValue(TMatPropKind APropKind, const TSystemOfUnits* ASystemOfUnits) const {
  const TMatParameter* parameter = GetParameter(APropKind);
  return parameter ? GetSaveValue(parameter, ASystemOfUnits) : 0.0;
}

void TQvxMaterial::SetValueFromSaved(TMatParameter* AParameter, const TSystemOfUnits* ASystemOfUnits,
                                     double ASavedValue) {
  // PreprocessLoadValue may change the number in place, so it works on a copy. It sees the number
  // as stored, before the conversion to standard units.
  double value = ASavedValue;
  PreprocessLoadValue(AParameter->ParameterType(), value);
  AParameter->Value()->SetValueInStandardUnits(AParameter->ValueInSI(value, ASystemOfUnits));
}

void TQvxMaterial::SetValueFromSaved(TMatPropKind APropKind, const TSystemOfUnits* ASystemOfUnits, double ASavedValue) {
  if (TMatParameter* parameter = GetParameter(APropKind)) SetValueFromSaved(parameter, ASystemOfUnits, ASavedValue);
}

namespace qvx_materials_detail {
// An array index of -1 keeps a parameter out of storage. With a shorter array, index 12 in 10
// values is skipped as well, so a load leaves that parameter at its current value.
bool InArray(const TMatParameter& AParameter, std::size_t ASize) {
  return AParameter.IndexInArray() >= 0 && static_cast<std::size_t>(AParameter.IndexInArray()) < ASize;
}
}  // namespace qvx_materials_detail

// A load ends with one cycle that derives everything from the loaded values, so
// the cycles each stored value would start on its own are held back meanwhile.
void TQvxMaterial::LoadFromArrayOfDoubles(std::span<const double> AReadArr, const TSystemOfUnits* ASystemOfUnits) {
  // The previous state is remembered instead of assuming false, so a load inside a larger
  // suspended operation does not end that suspension.
  const bool suspended = FSuspendUpdatingParameters;
  FSuspendUpdatingParameters = true;
  TryFinally(
      [&] {
        for (TMatParameter* parameter : FMaterialParameters) {
          if (!InArray(*parameter, AReadArr.size())) continue;
          double value = AReadArr[static_cast<std::size_t>(parameter->IndexInArray())];
          PreprocessLoadValue(parameter->ParameterType(), value);
          parameter->Value()->SetValueInStandardUnits(parameter->ValueInSI(value, ASystemOfUnits));
        }
      },
      [&] { FSuspendUpdatingParameters = suspended; });
  // Placed after the flag is restored, as a suspended material ignores the call. If an outer
  // operation still holds updates back, deriving is left to that operation.
  UpdateParameters(ppInitialize);
}

// Takes numbers in the material's own presentation units, so an angle is given in degrees. They go
// in as they are, without PreprocessLoadValue.
void TQvxMaterial::LoadFromArrayOfPresentationValues(std::span<const double> AReadArr) {
  const bool suspended = FSuspendUpdatingParameters;
  FSuspendUpdatingParameters = true;
  TryFinally(
      [&] {
        for (TMatParameter* parameter : FMaterialParameters)
          if (InArray(*parameter, AReadArr.size()))
            parameter->Value()->SetPresentationValue(AReadArr[static_cast<std::size_t>(parameter->IndexInArray())]);
      },
      [&] { FSuspendUpdatingParameters = suspended; });
  UpdateParameters(ppInitialize);
}

void TQvxMaterial::SaveToArrayOfDoubles(std::span<double> AWriteArr, const TSystemOfUnits* ASystemOfUnits) {
  // Slots that no parameter claims are written as zero, so no old content of the caller's array is
  // left behind. If two parameters share an index, the later one in the list stays.
  std::fill(AWriteArr.begin(), AWriteArr.end(), 0.0);
  for (const auto& parameter : FMaterialParameters)
    if (InArray(*parameter, AWriteArr.size()))
      AWriteArr[static_cast<std::size_t>(parameter->IndexInArray())] = GetSaveValue(parameter, ASystemOfUnits);
}

// The counterpart of LoadFromArrayOfPresentationValues; reading back gives the same values as long
// as the presentation units do not change in between.
void TQvxMaterial::SaveToArrayOfPresentationValues(std::span<double> AWriteArr) {
  std::fill(AWriteArr.begin(), AWriteArr.end(), 0.0);
  for (const auto& parameter : FMaterialParameters)
    if (InArray(*parameter, AWriteArr.size()))
      AWriteArr[static_cast<std::size_t>(parameter->IndexInArray())] = parameter->Value()->GetPresentationValue();
}

void TQvxMaterial::Read(const TMaterialReaderMethod& AMaterialReaderMethod) {
  // The reader is optional. The cycle after it derives the dependent values from whatever was
  // read.
  if (AMaterialReaderMethod) AMaterialReaderMethod(this);
  UpdateParameters(ppInitialize);
}

// ---------------------------------------------------------------------------
// Update cycle, validation, state

void TQvxMaterial::UpdateParameters(TMatPropKind ATriggeringParameter) {
  // Also the guard against recursion: values derived in DoUpdateParameters report their own change
  // and end up here again. Such nested calls are dropped, not queued, so one run has to derive
  // everything it depends on.
  if (FSuspendUpdatingParameters) return;
  FSuspendUpdatingParameters = true;
  if (FBeginUpdateObservable) FBeginUpdateObservable->NotifyObservers(this);
  TryFinally([&] { DoUpdateParameters(ATriggeringParameter); },
             [&] {
               // Dropped before the observers are told, so an observer that changes a value at the
               // end of a cycle starts a new one. This also runs when the update throws, which
               // would otherwise leave the material suspended.
               FSuspendUpdatingParameters = false;
               if (FEndUpdateObservable) FEndUpdateObservable->NotifyObservers(this);
             });
}

void TQvxMaterial::DoUpdateParameters(TMatPropKind) {
  // The basic cycle just keeps the comments visible; the test before the call spares a property
  // change in each cycle.
  if (TQvxIntrinsicProperty* comments = GetIntrinsicPropertyByName("Comments"); comments && !comments->IsPublished())
    comments->SetIsPublished(true);
}

bool TQvxMaterial::Validate(const TValidateEventFunc& AValidateEventFunc) {
  // Starts the chain that _Validate and its overrides share: once a handler sets this to false,
  // later issues are no longer reported.
  bool continueValidating = true;
  return _Validate(AValidateEventFunc, continueValidating);
}

bool TQvxMaterial::_Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
  bool result = true;
  // Trimmed first, so a name made of spaces counts as missing.
  ReportValidationIssue(Trim(GetIdentification()).empty(), veError, TranslateText("Please enter a model name."),
                        AValidateEventFunc, ppMaterialName, AContinueValidating, result);
  return result;
}

void TQvxMaterial::MakeAllPropertiesWritable(bool ASkipIfDeclaredAsReadonly) {
  // Cleared before anything else, because DoAllowModification refuses changes while the flag is
  // set.
  FAllPropertiesReadOnly = false;
  inherited::MakeAllPropertiesWritable(ASkipIfDeclaredAsReadonly);
  for (const auto& parameter : FMaterialParameters)
    if (isParameterDeclaration(IntrinsicPropertyDeclarations()->GetDeclarationFor(parameter->GetDescription())))
      parameter->SetEditable(true);
}

void TQvxMaterial::MakeAllPropertiesReadOnly() {
  FAllPropertiesReadOnly = true;
  // Parameters directly, so that their properties need not be made.
  TQvxIntrinsicPropertyDeclarationList* declarations = IntrinsicPropertyDeclarations();
  for (const auto& parameter : FMaterialParameters)
    if (isParameterDeclaration(declarations->GetDeclarationFor(parameter->GetDescription())))
      parameter->SetEditable(false);
  // The second pass covers the properties that do not belong to parameters. They are fetched by
  // name and made if necessary, since they have no parameter to carry the flag.
  for (int i = 0; i < declarations->Count(); ++i) {
    const TQvxIntrinsicPropertyDeclaration* declaration = declarations->GetItem(i);
    if (isParameterDeclaration(declaration)) continue;
    if (TQvxIntrinsicProperty* property = GetIntrinsicPropertyByName(declaration->OriginalName()))
      property->SetReadOnly(true);
  }
}

bool TQvxMaterial::DoAllowModification(std::string& AErrorText) {
  // An inherited refusal comes first and keeps its own text; the read-only message is set only
  // when this flag is the reason.
  if (!inherited::DoAllowModification(AErrorText)) return false;
  if (!FAllPropertiesReadOnly) return true;
  AErrorText = Format(TranslateText("The material %s is read-only."), {GetIdentification()});
  return false;
}

// ---------------------------------------------------------------------------
// Assignment

void TQvxMaterial::DoBeforeAssign() {
  inherited::DoBeforeAssign();
  // One last cycle brings the material into a consistent state while that is still possible; from
  // the next statement until DoAfterAssign no cycle runs, so derived calculations cannot overwrite
  // values that were just copied.
  UpdateParameters(ppInitialize);
  FSuspendUpdatingParameters = true;
}

void TQvxMaterial::DoAfterAssign() {
  inherited::DoAfterAssign();
  // No cycle is started here: the copied numbers stand as they came from the source until the next
  // change.
  FSuspendUpdatingParameters = false;
}

void TQvxMaterial::DoAssign(TQvxObject* ASource) {
  // Enumerations take over the choices the source offers.
  WithChoicesSnapshot(*this, [&] { assignFrom(ASource); });
}

void TQvxMaterial::assignFrom(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  // A source that is no material contributes what the inherited assignment takes and nothing more.
  auto* source = dynamic_cast<TQvxMaterial*>(ASource);
  if (!source) return;
  // The copy shares the source's index for now; adding it to a material list gives it a new one in
  // ItemAdded.
  FMatIndex = source->FMatIndex;
  const int count = GetIntrinsicPropertiesCount();
  for (int i = 0; i < count; ++i) {
    TQvxIntrinsicProperty* property = GetIntrinsicProperty(i);
    // Parameters follow below; computed properties hold nothing to copy.
    if (!property || dynamic_cast<TIPMatParameter*>(property) || property->GetIsDerived()) continue;
    // Matched by name and not by position, because the source may be of another class. A property
    // the source lacks keeps its value here.
    if (TQvxIntrinsicProperty* sourceProperty = source->GetIntrinsicPropertyByName(property->GetName()))
      property->Assign(sourceProperty);
  }
  for (const auto& parameter : FMaterialParameters) {
    // Parameters with an indexer need kind and indexer to match, or several of one kind would all
    // take the first one's value. A parameter without a partner in the source is left alone.
    TMatParameter* sourceParameter = parameter->Indexer() == kNoIndexer
                                         ? source->GetParameter(parameter->ParameterType())
                                         : source->GetParameterWithID(parameter->ParameterType(), parameter->Indexer());
    if (sourceParameter) parameter->Assign(sourceParameter);
  }
}

// The base has no calculation of its own, so a class on which this is called has to override it.
double TMatSoil_Virtual::CalcDefaultK0() { throw EAbstractError("Abstract error"); }

// ---------------------------------------------------------------------------
// Routines

void CheckParameterDescription(TMatPropKind AMatPropKind) {
  // The description serves as the property's name, so a kind without one could be declared but not
  // told apart or found again.
  if (ParameterInfoArray[AMatPropKind].Description.empty())
    throw Exception(Format("Property %s has no description in ParameterInfoArray (MaterialsTypes)",
                           {std::string(EnumName(AMatPropKind))}));
}

namespace qvx_materials_detail {
// Common part of the two declaring routines below. The declaration is built only if the name is
// free, so the first one stands and declaring a kind again, for instance in a descendant, has no
// effect.
template <class MakeDeclaration>
void AddMaterialDeclaration(TQvxIntrinsicPropertyDeclarationList* AList, TMatPropKind AMatPropKind,
                            MakeDeclaration&& AMake) {
  CheckParameterDescription(AMatPropKind);
  const TParameterInfo& info = ParameterInfoArray[AMatPropKind];
  const std::string name(info.Description);
  if (AList->HasDeclarationFor(name)) return;
  AList->Add(AMake(name, std::string(info.UserDescription)));
}
}  // namespace qvx_materials_detail

void AddMaterialIntrinsicPropertyDeclaration(TQvxIntrinsicPropertyDeclarationList* AList, TMatPropKind AMatPropKind,
                                             const TQvxIntrinsicPropertyClass* AIntrinsicPropertyClass,
                                             TQvxIntrinsicPropertyConfig AConfig) {
  AddMaterialDeclaration(AList, AMatPropKind, [&](const std::string& AName, const std::string& ACaption) {
    auto declaration =
        std::make_unique<TMaterialIntrinsicPropertyDeclaration>(AName, AIntrinsicPropertyClass, AConfig, ACaption);
    // Ties the declaration to its kind, which is how a changed property is reported to
    // UpdateParameters under the right kind.
    declaration->SetMatPropKind(AMatPropKind);
    return declaration;
  });
}

void AddMaterialEnumerationIntrinsicPropertyDeclaration(TQvxIntrinsicPropertyDeclarationList* AList,
                                                        TMatPropKind AMatPropKind,
                                                        const TQvxIntrinsicPropertyClass* AIntrinsicPropertyClass,
                                                        const std::vector<std::string>& AEnumerationStrings,
                                                        const std::vector<std::string>& AEnumerationStringsVisualOrder,
                                                        TQvxIntrinsicPropertyConfig AConfig) {
  AddMaterialDeclaration(AList, AMatPropKind, [&](const std::string& AName, const std::string& ACaption) {
    auto declaration = std::make_unique<TMaterialEnumerationIntrinsicPropertyDeclaration>(
        AName, AIntrinsicPropertyClass, AConfig, AEnumerationStrings, AEnumerationStringsVisualOrder, ACaption);
    // Enumerations need the kind just like plain properties, as the soil model is looked up by it.
    declaration->SetMatPropKind(AMatPropKind);
    return declaration;
  });
}

void TQvxMaterial::AddDeclaration(TQvxIntrinsicPropertyDeclarationList* AList, TMatPropKind AMatPropKind,
                                  const TQvxIntrinsicPropertyClass* AIntrinsicPropertyClass,
                                  TQvxIntrinsicPropertyConfig AConfig) {
  AddMaterialIntrinsicPropertyDeclaration(AList, AMatPropKind, AIntrinsicPropertyClass, AConfig);
}

void TQvxMaterial::AddDeclaration(TQvxIntrinsicPropertyDeclarationList* AList, TMatPropKind AMatPropKind,
                                  const TQvxIntrinsicPropertyClass* AIntrinsicPropertyClass,
                                  const std::vector<std::string>& AEnumerationStrings,
                                  TQvxIntrinsicPropertyConfig AConfig) {
  // The empty list means that no separate visual order is given.
  AddMaterialEnumerationIntrinsicPropertyDeclaration(AList, AMatPropKind, AIntrinsicPropertyClass, AEnumerationStrings,
                                                     {}, AConfig);
}

void TQvxMaterial::AddDeclaration(TQvxIntrinsicPropertyDeclarationList* AList, TMatPropKind AMatPropKind,
                                  const TQvxIntrinsicPropertyClass* AIntrinsicPropertyClass,
                                  const std::vector<std::string>& AEnumerationStrings,
                                  const std::vector<std::string>& AEnumerationStringsVisualOrder,
                                  TQvxIntrinsicPropertyConfig AConfig) {
  AddMaterialEnumerationIntrinsicPropertyDeclaration(AList, AMatPropKind, AIntrinsicPropertyClass, AEnumerationStrings,
                                                     AEnumerationStringsVisualOrder, AConfig);
}

void ReportValidationIssue(bool ACondition, TValidateEventType AEventType, const std::string& AEventString,
                           const TValidateEventFunc& AValidateEventFunc, TMatPropKind AEventParameter,
                           bool& AContinueValidating, bool& AResult, std::int32_t AIndexer,
                           const std::string& AAdditionalMessage) {
  // Nothing happens when the condition does not hold or an earlier handler has stopped the
  // validation; AResult then keeps its value.
  if (!ACondition || !AContinueValidating) return;
  AContinueValidating =
      AValidateEventFunc ? AValidateEventFunc(AEventType, AEventString, AEventParameter, AIndexer, AAdditionalMessage)
                         : true;
  // The result can turn false but not true again. An error makes it false whatever the handler
  // answers; a warning leaves it unchanged if the handler lets validation go on, and makes it
  // false if the handler stops.
  AResult = AResult && AEventType == veWarning && AContinueValidating;
}

void WithChoicesSnapshot(TQvxObject& AObject, const std::function<void()>& AWork) {
  TQvxObjectManager* manager = AObject.GetObjectManager();
  // Runs the work directly when there is no undo to record to or when a snapshot is already open,
  // in which case the changes belong to that one.
  if (!manager || !manager->RevertStacksManager() || manager->IsUndoRedoSnapshotOpened()) {
    AWork();
    return;
  }
  manager->UndoBeginSnapshot(std::string());
  // A snapshot that recorded nothing is rolled back, so an assignment without changes leaves no
  // empty undo step. It is closed as well when the work throws.
  TryFinally([&] { AWork(); }, [&] { manager->UndoEndSnapshotWithRollbackIfEmpty(); });
}

bool HasUserDefinedParameters(const TQvxMaterial* AMaterial) {
  // One parameter of the kind is enough, whatever its indexer; a null material has none.
  return AMaterial && AMaterial->GetParameter(ppUser) != nullptr;
}

}  // namespace qvx
