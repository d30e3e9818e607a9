// Intrinsic-property editors: a small component that shows one property of an
// observable object in a control, lets the user change it and writes it back,
// to the property or, when the host assigned OnSave, to the host (the tree's
// edit link commits through the property's access strategy). Values come from
// the property or, with OnLoad, from the host. The rules live here, over an
// IIPEditorControl; the widgets are the control factory's business.
//
// An editor watches the object that owns its property. The property may be
// freed under an open editor (a structure-changing edit rebuilds the owner's
// properties): the editor then drops it and turns read-only. It only touches a
// property it finds alive among its owner's properties, with the serial it had
// when the editor was made, so a new property at a freed one's address is
// never taken for it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Associations.h"
#include "core/Observers.h"
#include "materials/views/editors/IPEditorControl.h"
#include "runtime/Object.h"
#include "runtime/VarRec.h"

namespace qvx {

class TIPBoolean;
class TIPColor;
class TIPDouble;
class TIPDoubleWithUnit;
class TIPEnumeration;
class TIPInteger;
class TIPText;
class TQvxIntrinsicProperty;
class TQvxInterpreter_Virtual;
class TQvxObservableObject;
class TSystemOfUnits;

enum TGUIProperty : unsigned {
  gpShowControlCaption = 1u << 0,
  gpShowLabelCaption = 1u << 1,
  gpSpan12 = 1u << 2,
  gpSpan23 = 1u << 3,
  gpVerticalExpand = 1u << 4,
  gpShowSpin = 1u << 5,
  gpDontUseFullColumn = 1u << 6,
  gpHideUnit = 1u << 7
};
using TGUIPropertiesSet = unsigned;

// The text multi-object strategies load when the selected objects' values differ.
inline constexpr const char* kVariousValuesText = "<Various>";

class TBaseIPEditor : public TObject {
public:
  using TKeyEvent = std::function<void(TBaseIPEditor* ASender, int& AKey, unsigned AShift)>;
  using TSaveEvent = std::function<bool(const TVarRec& AValue)>;
  using TLoadEvent = std::function<void(TVarRec& AValue)>;
  using TEditorEvent = std::function<void(TBaseIPEditor* ASender)>;

  ~TBaseIPEditor() override;
  TBaseIPEditor(const TBaseIPEditor&) = delete;
  TBaseIPEditor& operator=(const TBaseIPEditor&) = delete;
  std::string ClassName() const override { return "TBaseIPEditor"; }

  // Makes an editor of class E and loads the property's value into it.
  template <class E, class... A>
  static std::unique_ptr<E> Create(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner, void* AParent,
                                   A&&... AArgs) {
    std::unique_ptr<E> editor(new E(AProperty, AOwner, AParent, std::forward<A>(AArgs)...));
    editor->AfterConstruction();
    return editor;
  }

  // ---- the editor's own rules
  // Writes the control's value; false when there is nothing valid to write.
  virtual bool SaveToIP() = 0;
  // Shows the current value.
  virtual void ReloadFromIP() = 0;
  // Whether the edit may end now.
  virtual bool CanHide() = 0;
  // Shows no value.
  virtual void ClearValue() = 0;
  virtual void Show();
  virtual void Hide();
  virtual void PerformClick() {}
  virtual bool HasCursor() const { return false; }
  virtual bool CursorInLeftmostPosition() const { return false; }
  virtual bool CursorInRightmostPosition() const { return false; }
  virtual bool CompletelySelected() const { return true; }
  virtual int VerticalPadding() const { return 0; }
  virtual int LabelTopDelta() const { return VerticalPadding() - 4; }
  virtual void SetGUIPropertiesSet(TGUIPropertiesSet AValue);
  virtual void SetDoNotAutoCorrectErrorsOnExit(bool) {}
  virtual void SetBoundsRect(const TEditorBounds& ABounds) { FControl->SetBounds(ABounds); }
  // The control was clicked, or an item chosen: nothing here.
  virtual void ControlClicked() {}
  virtual void ControlChanged() {}
  // Keys of the control, passed on to the host.
  virtual void DoEditKeyDown(int& AKey, unsigned AShift);
  virtual void DoEditKeyUp(int& AKey, unsigned AShift);

  // The control was left: saves while the property is held. False when the
  // value was refused or saving raised (LastError tells why); nothing escapes.
  bool ControlExit();
  const std::string& LastError() const { return FLastError; }
  // The edit link's save path: nothing when AValue equals the stored value;
  // else a "set" through the interpreter, or the value loaded into the property
  // (Exception "DoSaveIP called with wrong var type" when it refuses the kind).
  // False when the command did not run or failed.
  bool DoSaveIP(const TVarRec& AValue, TQvxInterpreter_Virtual* AInterpreter);
  // Lets go of the property and the owner: nothing is saved from now on.
  void ClearIPReference();
  void SetFocus();

  // The property, while it is alive; null after ClearIPReference.
  TQvxIntrinsicProperty* IntrinsicProperty() const;
  IIPEditorControl* Control() const { return FControl.get(); }
  TEditorBounds BoundsRect() const { return FControl->Bounds(); }
  TGUIPropertiesSet GUIPropertiesSet() const { return FGUIPropertiesSet; }
  bool Visible() const { return FControl->Visible(); }
  std::string Caption() const { return FControl->Caption(); }
  void SetCaption(const std::string& AValue) { FControl->SetCaption(AValue); }
  bool ReadOnly() const { return FControl->ReadOnly(); }
  void SetReadOnly(bool AValue) { FControl->SetReadOnly(AValue); }

  void SetOnSave(TSaveEvent AEvent) { FOnSave = std::move(AEvent); }
  void SetOnLoad(TLoadEvent AEvent) { FOnLoad = std::move(AEvent); }
  void SetOnEditKeyDown(TKeyEvent AEvent) { FOnEditKeyDown = std::move(AEvent); }
  void SetOnEditKeyUp(TKeyEvent AEvent) { FOnEditKeyUp = std::move(AEvent); }
  void SetOnCancelEdit(TEditorEvent AEvent) { FOnCancelEdit = std::move(AEvent); }
  void SetOnEndEdit(TEditorEvent AEvent) { FOnEndEdit = std::move(AEvent); }

protected:
  TBaseIPEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner, void* AParent,
                TIPEditorControlKind AKind);
  void AfterConstruction() { ReloadFromIP(); }
  // The owner changed or goes: a property no longer alive is dropped (read-only
  // from then on); otherwise the value and read-only state are shown again.
  void ObservedObjectChanged(TObject* ASender);

  // The host supplies values of a property still held.
  bool HasOnLoad() const { return FOnLoad && IntrinsicProperty(); }
  bool HasOnSave() const { return static_cast<bool>(FOnSave); }
  TVarRec LoadFromHost() const;
  // OnSave's answer, or AWrite's writing the property (true).
  bool SaveValue(const TVarRec& AValue, const std::function<void()>& AWrite);
  // The property's access strategy says the selected objects' values differ.
  bool PropertyHasVariousValues() const;
  void RaiseCancelEdit() {
    if (FOnCancelEdit) FOnCancelEdit(this);
  }

  std::unique_ptr<IIPEditorControl> FControl;

private:
  TQvxIntrinsicProperty* FIntrinsicProperty;
  std::uint64_t FPropertySerial;
  std::string FPropertyName;
  TQvxObservableObject* FOwnerObservable;
  std::uint64_t FOwnerSerial;
  std::unique_ptr<TObserver> FObserver;
  TGUIPropertiesSet FGUIPropertiesSet = 0;
  TSaveEvent FOnSave;
  TLoadEvent FOnLoad;
  TKeyEvent FOnEditKeyDown;
  TKeyEvent FOnEditKeyUp;
  TEditorEvent FOnCancelEdit;
  TEditorEvent FOnEndEdit;
  std::string FLastError;
};

// ---- editors on a text control ------------------------------------------------------------

class TIPEditor_CustomEdit : public TBaseIPEditor {
public:
  bool HasCursor() const override { return true; }
  bool CursorInLeftmostPosition() const override;
  bool CursorInRightmostPosition() const override;
  bool CompletelySelected() const override;
  void ClearValue() override { FControl->SetText(""); }
  bool CanHide() override { return true; }

protected:
  using TBaseIPEditor::TBaseIPEditor;
};

// A text as the editors store it: trimmed, CR LF and every control character a space.
std::string CleanEditorText(const std::string& AText);

class TIPTextEditor : public TIPEditor_CustomEdit {
public:
  TIPTextEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner, void* AParent);
  // Exception "Could not retrieve String from TVarRec" when the host loads no text.
  void ReloadFromIP() override;
  bool SaveToIP() override;

protected:
  TIPTextEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner, void* AParent,
                TIPEditorControlKind AKind);
  TIPText* FIPText;
};

// Masked unless the password is Shown; the stored password never reaches the
// control, and an untouched (empty) text keeps it.
class TIPPasswordEditor : public TIPTextEditor {
public:
  using TIPTextEditor::TIPTextEditor;
  void ReloadFromIP() override;
  bool SaveToIP() override;
};

class TIPLargeTextEditor : public TIPTextEditor {
public:
  TIPLargeTextEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner, void* AParent);
  void ReloadFromIP() override;
};

// A colour typed as a colour number, as "R, G, B" (missing components repeat
// the last, components above 255 count as 255) or as the name of a default
// colour in any case; false for anything else.
bool TryParseColorText(const std::string& AText, std::int32_t& AColor);

class TIPColorEditor : public TIPEditor_CustomEdit {
public:
  TIPColorEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner, void* AParent);
  void ReloadFromIP() override;
  bool SaveToIP() override;
  bool CanHide() override;

private:
  TIPColor* FIPColor;
};

// ---- numeric editors over the value edit's rule ------------------------------------------

class TIPEditor_ValueEdit : public TIPEditor_CustomEdit {
public:
  void SetGUIPropertiesSet(TGUIPropertiesSet AValue) override;
  void SetDoNotAutoCorrectErrorsOnExit(bool AValue) override;
  // A text that is no number is replaced by the stored value first.
  void Hide() override;
  void ClearValue() override { Rule().SetUninterpretedText("0"); }
  TValueEditRule& Rule() const { return *FControl->ValueRule(); }
  double Increment() const { return Rule().Increment(); }
  void SetIncrement(double AValue) { Rule().SetIncrement(AValue); }

protected:
  TIPEditor_ValueEdit(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner, void* AParent);
  // In the various state with a text that is no number: nothing to write.
  bool UnchangedVarious() const;
  // Parses the typed text into the value (within the limits); false when it is no number.
  bool CommitTypedText();
};

class TIPIntegerEditor : public TIPEditor_ValueEdit {
public:
  TIPIntegerEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner, void* AParent);
  void ReloadFromIP() override;
  bool SaveToIP() override;
  // To the nearest integer, halves to even; beyond 32 bits the largest of the sign.
  static std::int32_t RoundedValue(double AValue);

private:
  TIPInteger* FIPInteger;
};

class TIPDoubleEditor : public TIPEditor_ValueEdit {
public:
  TIPDoubleEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner, void* AParent);
  void ReloadFromIP() override;
  bool SaveToIP() override;

protected:
  virtual double GetValueToShow() const;
  virtual double ConvertToStoredValue(double AValue) const { return AValue; }
  bool LoadedValueIsVarious() const;
  TIPDouble* FIPDouble;
};

// Shown and typed in the presentation unit of its system of units; stored in SI.
class TIPDoubleWithUnitEditor : public TIPDoubleEditor {
public:
  TIPDoubleWithUnitEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner, void* AParent);
  TSystemOfUnits* SystemOfUnits() const { return FSystemOfUnits; }
  // The limits follow; the value is shown again in the new unit.
  void SetSystemOfUnits(TSystemOfUnits* AValue);

protected:
  double GetValueToShow() const override;
  double ConvertToStoredValue(double AValue) const override;

private:
  TIPDoubleWithUnit* FIPDoubleWithUnit;
  TSystemOfUnits* FSystemOfUnits = nullptr;
  double FMinValueInSI = 0.0;
  double FMaxValueInSI = 0.0;
};

// ---- check box and lists -------------------------------------------------------------------

// A click commits at once; grey (various values) saves nothing.
class TIPBooleanEditor : public TBaseIPEditor {
public:
  TIPBooleanEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner, void* AParent);
  void ReloadFromIP() override;
  bool SaveToIP() override;
  bool CanHide() override { return true; }
  void ClearValue() override { FControl->SetChecked(false); }
  void PerformClick() override;
  int VerticalPadding() const override { return 4; }
  int LabelTopDelta() const override { return VerticalPadding() - 8; }
  // The control was clicked: the new state is written.
  void ControlClicked() override;

private:
  TIPBoolean* FIPBoolean;
};

// A non-editable drop-down list. Choosing an item commits and closes the edit;
// while the list is open only Enter (which commits) goes on to the host.
class TIPEditor_Combobox : public TBaseIPEditor {
public:
  bool CanHide() override { return true; }
  void ClearValue() override { FControl->SetItemIndex(-1); }
  void DoEditKeyDown(int& AKey, unsigned AShift) override;
  // The selection changed (by the user).
  void ComboChange();
  void ControlChanged() override { ComboChange(); }

protected:
  TIPEditor_Combobox(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner, void* AParent);
  bool FChanging = false;
};

class TIPEnumerationEditor : public TIPEditor_Combobox {
public:
  TIPEnumerationEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner, void* AParent);
  // The enabled, visible choices in visual order; a hidden or disabled current
  // value selects nothing.
  void ReloadFromIP() override;
  bool SaveToIP() override;

private:
  TIPEnumeration* FIPEnumeration;
};

// Lists and tables show a read-only line; they are edited elsewhere.
class TIPReadOnlyLineEditor : public TBaseIPEditor {
public:
  TIPReadOnlyLineEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner, void* AParent);
  void ReloadFromIP() override {}
  bool SaveToIP() override { return true; }
  bool CanHide() override { return true; }
  void ClearValue() override { FControl->SetText(""); }
};

// ---- creators and their registry ------------------------------------------------------------

class TBaseIPEditorCreator : public TAssociation {
  QVX_ASSOCIATION_CLASS(TBaseIPEditorCreator, TAssociation)

public:
  // Parent steps from the class up to the served class; -1 when it does not derive from it.
  int GetSupportLevel(const ClassInfo* ATargetClass) const override;
  virtual const ClassInfo& SupportedIPClass() const = 0;
  virtual std::unique_ptr<TBaseIPEditor> CreateIPEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner,
                                                        TQvxInterpreter_Virtual* AInterpreter, void* AParent) const = 0;
};

class TIPEditorCreators : public TClassObjectAssociations<TIPEditorCreators> {
public:
  static void RegisterIPEditorCreator(std::unique_ptr<TBaseIPEditorCreator> ACreator);
  static void UnregisterIPEditorCreator(const ClassInfo* ACreatorClass) { UnregisterClass(ACreatorClass); }
  // The creator nearest to the property's class, or null.
  static TBaseIPEditorCreator* CreatorFor(const TQvxIntrinsicProperty* AProperty);
  // The editor of the nearest creator, loaded (showing no value when the
  // property's strategy cannot read it); null for a class without creator.
  static std::unique_ptr<TBaseIPEditor> GetIPEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner,
                                                    TQvxInterpreter_Virtual* AInterpreter, void* AParent);
};

// Registers the editor creators (in their fixed order), the value renderers
// and the default-colours factory of the project manager; finalisation
// removes them.
void initializeMaterialViews();
void finalizeMaterialViews();

}  // namespace qvx
