/*
 * Moves one property value between an observable object and a control: ReloadFromIP fills the
 * control, SaveToIP reads it back, checks it and writes it. The base class holds the shared parts,
 * namely the observer on the owner, the check that the property is still alive, the control's
 * events and the host's load and save hooks. Leaving the control goes through ControlExit to
 * SaveToIP, while check boxes and lists also commit on a click or choice. SaveValue then hands the
 * value to the host hook if there is one, otherwise to the property. Reloading is virtual, so the
 * first load has to wait until the derived constructor has finished.
 */
#include "materials/views/editors/IPEditors.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "core/Translate.h"
#include "materials/views/editors/DefaultColors.h"
#include "model/AccessStrategyIP_Default.h"
#include "model/QvxInterpreter_Virtual.h"
#include "objects/QvxObjectManager.h"
#include "objects/AccessStrategyIP_Virtual.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxIntrinsicProperty.h"
#include "objects/QvxObservableObject.h"
#include "objects/SystemOfUnits.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "runtime/Exceptions.h"

namespace qvx {

namespace ip_editors {

// Derived constructors call this once the base part is built, so a mismatch unwinds through the
// base destructor, which detaches the observer. A null property also raises, because dynamic_cast
// of null gives null.
template <class T>
T* Typed(TQvxIntrinsicProperty* AProperty) {
  T* typed = dynamic_cast<T*>(AProperty);
  if (!typed) throw EInvalidCast("Invalid class typecast");
  return typed;
}

// The kind is tested first so that VString is read only from a value holding a string.
bool IsVariousText(const TVarRec& AValue) { return AValue.IsStringKind() && AValue.VString() == kVariousValuesText; }

// Strips spaces and control characters from both ends. The casts to unsigned char matter: where
// char is signed, bytes of 0x80 and above would be negative and be cut off as if they were blanks.
// Text made of blanks alone gives an empty string.
std::string Trimmed(const std::string& AText) {
  std::size_t first = 0, last = AText.size();
  while (first < last && static_cast<unsigned char>(AText[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(AText[last - 1]) <= ' ') --last;
  return AText.substr(first, last - first);
}

// A non-negative whole number (digits only, up to 2^31 - 1).
bool ReadNonNegative(const std::string& AText, std::int64_t& AValue) {
  // Ten digits reach at most 9999999999, which fits 64 bits, so the sum below cannot overflow.
  // Leading zeros count towards the ten.
  if (AText.empty() || AText.size() > 10) return false;
  AValue = 0;
  for (const char c : AText) {
    if (c < '0' || c > '9') return false;
    AValue = AValue * 10 + (c - '0');
  }
  // 2147483647 passes and 2147483648 fails. AValue has been overwritten by then, so callers may
  // use it only after a true result.
  return AValue <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace ip_editors

using namespace ip_editors;

// ---- TBaseIPEditor -----------------------------------------------------------------------------

TBaseIPEditor::TBaseIPEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner, void* AParent,
                             TIPEditorControlKind AKind)
    : FIntrinsicProperty(AProperty),
      FPropertySerial(AProperty ? AProperty->Serial() : 0),
      FPropertyName(AProperty ? AProperty->Name() : std::string()),
      FOwnerObservable(AOwner),
      FOwnerSerial(AOwner ? AOwner->Serial() : 0) {
  // Without an owner nothing is observed, and IntrinsicProperty returns the raw pointer unchecked;
  // the caller must then keep the property alive as long as the editor.
  if (AOwner) {
    FObserver = std::make_unique<TObserver>([this](TObject* ASender) { ObservedObjectChanged(ASender); });
    AOwner->AttachObserver(FObserver.get());
  }
  FControl = CreateIPEditorControl(AKind, AParent);
  FControl->SetVisible(false);
  // The handlers capture this and reach the virtual methods, so overrides in derived editors
  // receive the control's events. They stay valid only until the destructor replaces them with
  // empty ones.
  TIPEditorControlEvents events;
  events.OnExit = [this] { ControlExit(); };
  events.OnClick = [this] { ControlClicked(); };
  events.OnChange = [this] { ControlChanged(); };
  events.OnKeyDown = [this](int& AKey, unsigned AShift) { DoEditKeyDown(AKey, AShift); };
  events.OnKeyUp = [this](int& AKey, unsigned AShift) { DoEditKeyUp(AKey, AShift); };
  FControl->SetEvents(std::move(events));
}

TBaseIPEditor::~TBaseIPEditor() {
  // A control that goes tells nobody (a widget losing the focus as it is deleted).
  if (FControl) FControl->SetEvents({});
  // The observer's callback captures this as well, so it must leave the owner before the editor's
  // members go.
  if (FObserver) FObserver->DetachFromAll();
}

// Looks the property up anew on each call instead of trusting the stored pointer. Call it again
// after anything that may rebuild the owner's properties, and don't keep the result across such a
// call.
TQvxIntrinsicProperty* TBaseIPEditor::IntrinsicProperty() const {
  // This test comes first because ClearIPReference nulls the owner too, and the next line would
  // otherwise treat the editor as one without an owner.
  if (!FIntrinsicProperty) return nullptr;
  if (!FOwnerObservable) return FIntrinsicProperty;
  // The observer left the owner when it went; while attached, the owner lives.
  if (!FObserver || FObserver->ObservableCount() == 0) return nullptr;
  if (FOwnerObservable->IsFreedOrBeingDestroyed()) return nullptr;
  TQvxIntrinsicProperty* found = FOwnerObservable->GetIntrinsicPropertyByName(FPropertyName);
  // The stored pointer is compared but not dereferenced. A lookup that finds nothing differs from
  // it, so the serial is read only from an object the owner still lists.
  if (found != FIntrinsicProperty || found->Serial() != FPropertySerial || found->IsFreedOrBeingDestroyed())
    return nullptr;
  return found;
}

void TBaseIPEditor::ObservedObjectChanged(TObject*) {
  if (!FIntrinsicProperty) return;
  TQvxIntrinsicProperty* property = IntrinsicProperty();
  if (!property) {
    // While an undo or redo runs on the owner its property may come back: wait for it.
    const bool ownerAlive = FOwnerObservable && FObserver && FObserver->ObservableCount() > 0 &&
                            !FOwnerObservable->IsFreedOrBeingDestroyed();
    // Returning here leaves the references and the control as they are. Until the property is
    // back, IntrinsicProperty gives null and SaveValue writes nothing to it; the next notification
    // checks again.
    if (ownerAlive && FOwnerObservable->ObjectManager() && FOwnerObservable->ObjectManager()->IsReverting()) return;
    ClearIPReference();
    SetReadOnly(true);
    return;
  }
  SetReadOnly(property->ReadOnly());
  ReloadFromIP();
}

// Derived editors keep their own typed pointers to the property, which are not reset here. They
// may be dereferenced only after IntrinsicProperty has returned non-null.
void TBaseIPEditor::ClearIPReference() {
  if (FObserver) FObserver->DetachFromAll();
  FIntrinsicProperty = nullptr;
  FOwnerObservable = nullptr;
}

bool TBaseIPEditor::ControlExit() {
  // Cleared on each exit, so after a false result an empty LastError means the value was refused
  // and a filled one means that saving raised.
  FLastError.clear();
  // With the property gone there is nothing to save, and leaving the control counts as successful.
  if (!IntrinsicProperty()) return true;
  try {
    return SaveToIP();
  } catch (const std::exception& AError) {
    FLastError = AError.what();
    return false;
  }
}

void TBaseIPEditor::Show() {
  FControl->SetVisible(true);
  FControl->SetFocus();
  FControl->Repaint();
}

void TBaseIPEditor::Hide() { FControl->SetVisible(false); }

void TBaseIPEditor::SetFocus() {
  if (!FControl->Visible()) Show();
  FControl->SetFocus();
}

// The caption is set only while the property is alive. Clearing gpShowControlCaption later does
// not remove a caption already set.
void TBaseIPEditor::SetGUIPropertiesSet(TGUIPropertiesSet AValue) {
  FGUIPropertiesSet = AValue;
  if (AValue & gpShowControlCaption)
    if (TQvxIntrinsicProperty* property = IntrinsicProperty()) SetCaption(TranslateText(property->PropertyCaption()));
}

// AKey is passed by reference, so the host can change the key that the control goes on to handle.
void TBaseIPEditor::DoEditKeyDown(int& AKey, unsigned AShift) {
  if (FOnEditKeyDown) FOnEditKeyDown(this, AKey, AShift);
}

void TBaseIPEditor::DoEditKeyUp(int& AKey, unsigned AShift) {
  if (FOnEditKeyUp) FOnEditKeyUp(this, AKey, AShift);
}

// Requires an assigned OnLoad, as calling an empty std::function throws; callers test HasOnLoad
// first.
TVarRec TBaseIPEditor::LoadFromHost() const {
  TVarRec value;
  FOnLoad(value);
  return value;
}

// A host hook takes over completely: the property is neither checked nor written here, and the
// hook's answer is the result. Otherwise AWrite runs only after the property was found alive,
// which is why callers put their typed pointer inside the lambda.
bool TBaseIPEditor::SaveValue(const TVarRec& AValue, const std::function<void()>& AWrite) {
  if (FOnSave) return FOnSave(AValue);
  if (!IntrinsicProperty()) return false;
  AWrite();
  return true;
}

bool TBaseIPEditor::PropertyHasVariousValues() const {
  TQvxIntrinsicProperty* property = IntrinsicProperty();
  return property && property->AccessStrategyClass() &&
         property->AccessStrategyClass()->HasVariousValues(property, nullptr);
}

bool TBaseIPEditor::DoSaveIP(const TVarRec& AValue, TQvxInterpreter_Virtual* AInterpreter) {
  TQvxIntrinsicProperty* property = IntrinsicProperty();
  if (!property) return false;
  const TASIP_Default& strategy = TASIP_Default::ValueStrategyOf(property);
  // An equal value counts as saved, so leaving an unchanged editor runs no command.
  if (strategy.CompareValue(property, AValue) == 0) return true;
  bool written = true;
  if (AInterpreter) {
    written = strategy.SetValue(property, AValue, AInterpreter);
  } else if (!property->LoadValue(AValue)) {
    throw Exception("DoSaveIP called with wrong var type");
  }
  // The command may have rebuilt the owner's properties.
  if (IntrinsicProperty()) ReloadFromIP();
  return written;
}

// ---- text editors ----------------------------------------------------------------------------

bool TIPEditor_CustomEdit::CursorInLeftmostPosition() const { return FControl->SelStart() == 0; }

bool TIPEditor_CustomEdit::CursorInRightmostPosition() const {
  return FControl->SelStart() == static_cast<int>(FControl->Text().size());
}

// An empty text counts as completely selected, since both the start and the length are 0. It is
// also leftmost and rightmost at once.
bool TIPEditor_CustomEdit::CompletelySelected() const {
  return FControl->SelStart() == 0 && FControl->SelLength() == static_cast<int>(FControl->Text().size());
}

std::string CleanEditorText(const std::string& AText) {
  return TIPText::CleanText(static_cast<const TIPTextClass&>(TIPText::StaticClassType()), AText);
}

TIPTextEditor::TIPTextEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner, void* AParent)
    : TIPTextEditor(AProperty, AOwner, AParent, TIPEditorControlKind::LineEdit) {}

TIPTextEditor::TIPTextEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner, void* AParent,
                             TIPEditorControlKind AKind)
    : TIPEditor_CustomEdit(AProperty, AOwner, AParent, AKind), FIPText(Typed<TIPText>(AProperty)) {}

// When the property is gone, HasOnLoad is false as well, so neither branch runs and the control
// keeps its text.
void TIPTextEditor::ReloadFromIP() {
  if (HasOnLoad()) {
    const TVarRec value = LoadFromHost();
    if (!value.IsStringKind()) throw Exception("Could not retrieve String from TVarRec");
    FControl->SetText(value.VString());
  } else if (IntrinsicProperty()) {
    FControl->SetText(FIPText->GetValue());
  }
}

// The text is cleaned once, so the host hook and the property receive the same string.
bool TIPTextEditor::SaveToIP() {
  const std::string text = CleanEditorText(FControl->Text());
  return SaveValue(TVarRec(text), [&] { FIPText->SetValue(text); });
}

// Sets only the masking and does not call the inherited reload, which would put the stored text
// into the control. A property that is not a TIPPassword is masked too.
void TIPPasswordEditor::ReloadFromIP() {
  const auto* password = dynamic_cast<const TIPPassword*>(FIPText);
  FControl->SetMasked(!(password && password->Shown()));
}

bool TIPPasswordEditor::SaveToIP() {
  // Nothing typed: the stored password stays.
  if (FControl->Text().empty()) return true;
  return TIPTextEditor::SaveToIP();
}

TIPLargeTextEditor::TIPLargeTextEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner, void* AParent)
    : TIPTextEditor(AProperty, AOwner, AParent, TIPEditorControlKind::Memo) {}

void TIPLargeTextEditor::ReloadFromIP() {
  TIPTextEditor::ReloadFromIP();
  // With everything selected, the first typed character replaces the whole text.
  FControl->SelectAll();
}

// ---- colours ---------------------------------------------------------------------------------

bool TryParseColorText(const std::string& AText, std::int32_t& AColor) {
  const std::string text = Trimmed(AText);
  std::int64_t number = 0;
  // A lone number is taken as a complete colour number, not as a red component: "255" gives colour
  // 255. This must come before the component loop, which needs a comma.
  if (ReadNonNegative(text, number)) {
    AColor = static_cast<std::int32_t>(number);
    return true;
  }
  std::int32_t components[3] = {};
  int read = 0;
  std::string rest = text;
  // The comma is searched in the whole text, not in rest, so the loop goes on after the last comma
  // is used up and reads the last component again. "10, 20" reads 10, then 20, then 20 once more.
  // "10," leaves an empty component, which stops the loop at one. Anything after a third component
  // is ignored.
  while (read < 3 && text.find(',') != std::string::npos) {
    const std::size_t comma = rest.find(',');
    const std::string component = Trimmed(rest.substr(0, comma));
    std::int64_t value = 0;
    if (!ReadNonNegative(component, value)) break;
    // Clamped while still 64 bits wide, so 300 becomes 255.
    components[read++] = static_cast<std::int32_t>(std::min<std::int64_t>(value, 255));
    if (comma != std::string::npos) rest = Trimmed(rest.substr(comma + 1));
  }
  if (read == 3) {
    AColor = TIPColor::RGBToColor(components[0], components[1], components[2]);
    return true;
  }
  const std::string name = ConvertObjectNameCase(text, true);
  for (const TDefaultColor& color : DefaultColorTable()) {
    std::string candidate(color.Name);
    std::transform(candidate.begin(), candidate.end(), candidate.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // An empty name matches nothing, so a blank text is no colour. The first match in the table
    // wins.
    if (!name.empty() && candidate == name) {
      AColor = color.Value;
      return true;
    }
  }
  return false;
}

TIPColorEditor::TIPColorEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner, void* AParent)
    : TIPEditor_CustomEdit(AProperty, AOwner, AParent, TIPEditorControlKind::LineEdit),
      FIPColor(Typed<TIPColor>(AProperty)) {}

void TIPColorEditor::ReloadFromIP() {
  std::int32_t r = 0, g = 0, b = 0;
  if (HasOnLoad()) {
    const TVarRec value = LoadFromHost();
    // A host value that is not an integer, such as the text for differing values, is shown as
    // colour 0.
    TIPColor::ColorToRGB(value.VType() == TVarRecKind::vkInteger ? value.VInteger() : 0, r, g, b);
  } else if (IntrinsicProperty()) {
    FIPColor->GetRGB(r, g, b);
  } else {
    return;
  }
  FControl->SetText(std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b));
  FControl->Repaint();
}

bool TIPColorEditor::SaveToIP() {
  std::int32_t color = 0;
  if (!TryParseColorText(FControl->Text(), color)) return false;
  return SaveValue(TVarRec(color), [&] { FIPColor->SetValue(color); });
}

// Parses the text without writing anything, so the edit cannot end while the text is no colour.
bool TIPColorEditor::CanHide() {
  std::int32_t color = 0;
  return TryParseColorText(FControl->Text(), color);
}

// ---- numeric editors -------------------------------------------------------------------------

TIPEditor_ValueEdit::TIPEditor_ValueEdit(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner, void* AParent)
    : TIPEditor_CustomEdit(AProperty, AOwner, AParent, TIPEditorControlKind::ValueEdit) {
  // Rule() dereferences this pointer without a test, so a control lacking the rule has to be
  // rejected here, before its first use.
  if (!FControl->ValueRule()) throw Exception("The value editor's control has no value edit");
  Rule().SetShowSpin(false);
  Rule().SetIncrement(0.0);
}

void TIPEditor_ValueEdit::SetGUIPropertiesSet(TGUIPropertiesSet AValue) {
  TIPEditor_CustomEdit::SetGUIPropertiesSet(AValue);
  Rule().SetShowSpin((AValue & gpShowSpin) != 0);
  // The step becomes 1 whether or not the spin buttons are shown. A different step must be set
  // with SetIncrement after this call, or it is overwritten.
  Rule().SetIncrement(1.0);
}

void TIPEditor_ValueEdit::SetDoNotAutoCorrectErrorsOnExit(bool AValue) {
  Rule().SetKeepIncorrectValueOnPressEnter(AValue);
}

void TIPEditor_ValueEdit::Hide() {
  // Reloading has to come before hiding, so that an unreadable text is not what the control holds
  // when it is shown again.
  if (!Rule().HasValidState()) ReloadFromIP();
  TIPEditor_CustomEdit::Hide();
}

bool TIPEditor_ValueEdit::UnchangedVarious() const { return Rule().IsVarious() && !Rule().HasValidState(); }

bool TIPEditor_ValueEdit::CommitTypedText() {
  if (!Rule().HasValidState()) return false;
  // Assigning the text to itself makes the rule parse it. Callers must do this before reading
  // Rule().Value(), which could otherwise still be the earlier value.
  Rule().SetText(Rule().Text());
  return true;
}

TIPIntegerEditor::TIPIntegerEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner, void* AParent)
    : TIPEditor_ValueEdit(AProperty, AOwner, AParent), FIPInteger(Typed<TIPInteger>(AProperty)) {
  Rule().SetPrecision(0);
  // The limits are read only when the declaration is an integer one; otherwise the rule keeps the
  // limits it came with.
  if (dynamic_cast<const TIPIntegerDeclaration*>(AProperty->Declaration())) {
    Rule().SetMinValue(FIPInteger->MinValue());
    Rule().SetMaxValue(FIPInteger->MaxValue());
  }
}

void TIPIntegerEditor::ReloadFromIP() {
  if (HasOnLoad()) {
    const TVarRec value = LoadFromHost();
    const bool isInteger = value.VType() == TVarRecKind::vkInteger;
    Rule().SetValue(isInteger ? value.VInteger() : 0);
    Rule().SetIsVarious(!isInteger && IsVariousText(value));
  } else if (IntrinsicProperty()) {
    Rule().SetValue(FIPInteger->GetValue());
    Rule().SetIsVarious(PropertyHasVariousValues());
  }
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. NaN is handled first because it
// fails both range tests and would reach the cast, which is undefined for it. The lower bound
// mirrors the upper one, so -2147483648 becomes -2147483647.
std::int32_t TIPIntegerEditor::RoundedValue(double AValue) {
  if (std::isnan(AValue)) return 0;
  const double rounded = std::nearbyint(AValue);  // the default mode: halves to even
  if (rounded > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (rounded < -static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return -std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(rounded);
}

bool TIPIntegerEditor::SaveToIP() {
  // Comes before the commit, which would report the text for differing values as invalid.
  // Returning true lets the user leave the editor without touching the differing values.
  if (UnchangedVarious()) return true;
  if (!CommitTypedText()) return false;
  const std::int32_t value = RoundedValue(Rule().Value());
  return SaveValue(TVarRec(value), [&] { FIPInteger->SetValue(value); });
}

TIPDoubleEditor::TIPDoubleEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner, void* AParent)
    : TIPEditor_ValueEdit(AProperty, AOwner, AParent), FIPDouble(Typed<TIPDouble>(AProperty)) {
  const bool declared = dynamic_cast<const TIPDoubleDeclaration*>(AProperty->Declaration()) != nullptr;
  Rule().SetMinValue(declared ? FIPDouble->MinValue() : 0.0);
  Rule().SetMaxValue(declared ? FIPDouble->MaxValue() : 0.0);
  Rule().SetPrecision(ValueEditDefaultDigits());
}

// Virtual so that a derived editor can convert for display. ConvertToStoredValue must be its exact
// counterpart, or loading and saving would change the value.
double TIPDoubleEditor::GetValueToShow() const {
  if (HasOnLoad()) {
    const TVarRec value = LoadFromHost();
    return value.VType() == TVarRecKind::vkExtended ? value.VExtended() : 0.0;
  }
  return IntrinsicProperty() ? FIPDouble->GetValue() : 0.0;
}

// Asks the host separately from GetValueToShow, so one reload runs OnLoad twice; the handler has
// to give the same answer both times.
bool TIPDoubleEditor::LoadedValueIsVarious() const {
  if (HasOnLoad()) {
    const TVarRec value = LoadFromHost();
    return value.VType() != TVarRecKind::vkExtended && IsVariousText(value);
  }
  return PropertyHasVariousValues();
}

void TIPDoubleEditor::ReloadFromIP() {
  if (!HasOnLoad() && !IntrinsicProperty()) return;
  Rule().SetValue(GetValueToShow());
  Rule().SetIsVarious(LoadedValueIsVarious());
}

bool TIPDoubleEditor::SaveToIP() {
  if (UnchangedVarious()) return true;
  if (!CommitTypedText()) return false;
  // Conversion comes last, since the limits and the typed number are both in the shown unit.
  const double value = ConvertToStoredValue(Rule().Value());
  return SaveValue(TVarRec(value), [&] { FIPDouble->SetValue(value); });
}

TIPDoubleWithUnitEditor::TIPDoubleWithUnitEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner,
                                                 void* AParent)
    : TIPDoubleEditor(AProperty, AOwner, AParent), FIPDoubleWithUnit(Typed<TIPDoubleWithUnit>(AProperty)) {
  // The SI limits are kept so that each change of unit converts from them and not from limits
  // already converted.
  FMinValueInSI = FIPDoubleWithUnit->MinValue();
  FMaxValueInSI = FIPDoubleWithUnit->MaxValue();
  SetSystemOfUnits(TSystemOfUnitsQueryFunctionsRegistry::GetUnsafeSystemOfUnits(this));
}

// Replaces the limits that the base constructor set in SI. If the unit shows metres as
// millimetres, limits of 0 to 2 become 0 to 2000, and a typed 1500 is stored as 1.5. Without a
// system or a unit, the SI numbers are used as they are.
void TIPDoubleWithUnitEditor::SetSystemOfUnits(TSystemOfUnits* AValue) {
  FSystemOfUnits = AValue;
  const TUnit_Abstract* unit = AValue ? AValue->GetUnit(FIPDoubleWithUnit->QuantityType()) : nullptr;
  Rule().SetMinValue(unit ? unit->ToPresentation(FMinValueInSI) : FMinValueInSI);
  Rule().SetMaxValue(unit ? unit->ToPresentation(FMaxValueInSI) : FMaxValueInSI);
}

double TIPDoubleWithUnitEditor::GetValueToShow() const {
  const double value = TIPDoubleEditor::GetValueToShow();
  const TUnit_Abstract* unit = FSystemOfUnits ? FSystemOfUnits->GetUnit(FIPDoubleWithUnit->QuantityType()) : nullptr;
  return unit ? unit->ToPresentation(value) : value;
}

double TIPDoubleWithUnitEditor::ConvertToStoredValue(double AValue) const {
  const TUnit_Abstract* unit = FSystemOfUnits ? FSystemOfUnits->GetUnit(FIPDoubleWithUnit->QuantityType()) : nullptr;
  return unit ? unit->ToSI(AValue) : AValue;
}

// ---- Boolean ---------------------------------------------------------------------------------

TIPBooleanEditor::TIPBooleanEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner, void* AParent)
    : TBaseIPEditor(AProperty, AOwner, AParent, TIPEditorControlKind::CheckBox),
      FIPBoolean(Typed<TIPBoolean>(AProperty)) {}

void TIPBooleanEditor::ReloadFromIP() {
  if (HasOnLoad()) {
    const TVarRec value = LoadFromHost();
    // A value of another kind shows as unchecked; the box turns grey only for the text that marks
    // differing values.
    FControl->SetChecked(value.VType() == TVarRecKind::vkBoolean && value.VBoolean());
    FControl->SetGrayed(IsVariousText(value));
  } else if (IntrinsicProperty()) {
    FControl->SetChecked(FIPBoolean->GetValue());
    FControl->SetGrayed(PropertyHasVariousValues());
  }
  FControl->Repaint();
}

bool TIPBooleanEditor::SaveToIP() {
  if (FControl->Grayed()) return false;
  const bool checked = FControl->Checked();
  return SaveValue(TVarRec(checked), [&] { FIPBoolean->SetValue(checked); });
}

void TIPBooleanEditor::ControlClicked() { SaveToIP(); }

void TIPBooleanEditor::PerformClick() {
  // Grey must be cleared before the click is handled, because SaveToIP refuses a grey box. A grey,
  // unchecked box thus becomes checked and saves true.
  FControl->SetGrayed(false);
  FControl->SetChecked(!FControl->Checked());
  ControlClicked();
}

// ---- drop-down lists ---------------------------------------------------------------------------

TIPEditor_Combobox::TIPEditor_Combobox(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner, void* AParent)
    : TBaseIPEditor(AProperty, AOwner, AParent, TIPEditorControlKind::ComboBox) {}

void TIPEditor_Combobox::ComboChange() {
  // FChanging is set while the editor fills the list itself, so its own changes are not saved as a
  // choice. While the list is open, moving through the items commits nothing.
  if (FChanging || FControl->DroppedDown()) return;
  SaveToIP();
  RaiseCancelEdit();
}

// Space opens or closes the list and is turned into ikNone, so the host does not see it. With the
// list open, Enter closes it and saves before the host gets the key, so a host that ends the edit
// on Enter finds the value written.
void TIPEditor_Combobox::DoEditKeyDown(int& AKey, unsigned AShift) {
  if (AKey == ikSpace) {
    FControl->SetDroppedDown(!FControl->DroppedDown());
    AKey = ikNone;
    return;
  }
  if (FControl->DroppedDown()) {
    if (AKey != ikReturn) return;
    FControl->SetDroppedDown(false);
    SaveToIP();
  }
  TBaseIPEditor::DoEditKeyDown(AKey, AShift);
}

TIPEnumerationEditor::TIPEnumerationEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner,
                                           void* AParent)
    : TIPEditor_Combobox(AProperty, AOwner, AParent), FIPEnumeration(Typed<TIPEnumeration>(AProperty)) {}

void TIPEnumerationEditor::ReloadFromIP() {
  std::int32_t current = 0;
  if (HasOnLoad()) {
    const TVarRec value = LoadFromHost();
    if (value.VType() == TVarRecKind::vkInteger) current = value.VInteger();
  } else if (IntrinsicProperty()) {
    current = FIPEnumeration->IntValue();
  } else {
    return;
  }
  std::vector<std::string> items;
  int selected = -1;
  // The list position differs from the enumeration index, since items follow the visual order and
  // some are skipped. With visual order 2, 0, 1, index 0 disabled and current value 1, the list
  // holds the captions of 2 and 1, and selected is 1.
  for (int visual = 0; visual < FIPEnumeration->EnumerationCount(); ++visual) {
    const std::int32_t index = FIPEnumeration->GetEnumIndexByVisualIndex(visual);
    if (FIPEnumeration->IsDisabledIntValue(index) || FIPEnumeration->IsHiddenFromVisualization(index)) continue;
    const std::string caption = TranslateText(FIPEnumeration->EnumerationStringCaption(index));
    if (Trimmed(caption).empty()) continue;
    items.push_back(caption);
    if (index == current) selected = static_cast<int>(items.size()) - 1;
  }
  // Nothing is touched when the list and selection already match, so frequent owner notifications
  // don't rebuild the list.
  if (selected == FControl->ItemIndex() && items == FControl->Items()) return;
  FChanging = true;
  try {
    FControl->SetItems(items);
    FControl->SetItemIndex(selected);
  } catch (...) {
    FChanging = false;
    throw;
  }
  FChanging = false;
}

// The control knows only captions, so the choice is mapped back by comparing its text with each
// raw and translated caption. The first match wins, so captions must differ to be told apart. The
// host receives the compact string, while the property is set by index.
bool TIPEnumerationEditor::SaveToIP() {
  const int item = FControl->ItemIndex();
  const std::vector<std::string> items = FControl->Items();
  if (item < 0 || item >= static_cast<int>(items.size())) return false;
  const std::string& text = items[static_cast<std::size_t>(item)];
  try {
    for (int i = 0; i < FIPEnumeration->EnumerationCount(); ++i) {
      const std::string caption = FIPEnumeration->EnumerationStringCaption(i);
      if (caption != text && TranslateText(caption) != text) continue;
      return SaveValue(TVarRec(FIPEnumeration->EnumerationStringCompact(i)), [&] { FIPEnumeration->SetIntValue(i); });
    }
  } catch (const Exception&) {
    return false;
  }
  return false;
}

TIPReadOnlyLineEditor::TIPReadOnlyLineEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner,
                                             void* AParent)
    : TBaseIPEditor(AProperty, AOwner, AParent, TIPEditorControlKind::ReadOnlyEdit) {
  FControl->SetReadOnly(true);
}

}  // namespace qvx
