// The enumeration property kinds: one choice out of a fixed list of strings
// that the declaration gives; the value is the index of the chosen string.
//
// Users and commands name a choice by text: its number, its declared string or
// any text with the same compact form (trimmed, lower-cased, without blanks,
// "-", braces and parentheses), or a legacy string the declaration maps to a
// current one. Choices can be disabled (not selectable now; the value itself may
// still be a disabled choice) and hidden from display. Disabling and enabling
// are undoable: with an object manager they must run inside an undo snapshot.
//
// TIPClassEnum binds every choice to an observable-object class; the typed form
// over a C++ enumeration is in QvxIPEnumerationTyped.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Dictionary.h"
#include "runtime/Lists.h"
#include "objects/QvxIntrinsicProperty.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"

namespace qvx {

class TIPEnumeration;
class TQvxObservableObjectClass;

// A list of 32-bit integers.
using TIntList = TList<std::int32_t>;

// Tests a declaration attaches: whether a choice (by index) is hidden, and
// whether the user may set the property to a text.
using TIsHiddenFromVisualization = std::function<bool(TIPEnumeration* AIPEnumeration, std::int32_t AValue)>;
using TIsValidChangeByUser = std::function<bool(TIPEnumeration* AIPEnumeration, const std::string& ANewValue)>;

class TIPEnumerationDeclaration : public TQvxIntrinsicPropertyDeclaration {
  QVX_IP_DECLARATION(TIPEnumerationDeclaration, TQvxIntrinsicPropertyDeclaration)

public:
  static std::string GetObjectTypeName(const TQvxIntrinsicPropertyDeclarationClass&) {
    return "DeclarationEnumeration";
  }

  TIPEnumerationDeclaration() = default;
  // The full constructor. Raises Exception when there is no string, a string
  // reads as an integer, the captions (when given) do not match the strings one
  // to one, or two strings share a compact form. An empty array stands for none.
  TIPEnumerationDeclaration(const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass,
                            const TQvxObjectClass* AAssociatedClass, TQvxIntrinsicPropertyConfig AConfig,
                            const std::vector<std::string>& AEnumerationStrings,
                            const std::vector<std::string>& AVisualOrderStrings,
                            const std::vector<std::string>& AEnumerationCaptions, const std::string& ACaption);
  TIPEnumerationDeclaration(const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass,
                            TQvxIntrinsicPropertyConfig AConfig, const std::vector<std::string>& AEnumerationStrings,
                            const std::string& ACaption);
  TIPEnumerationDeclaration(const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass,
                            TQvxIntrinsicPropertyConfig AConfig, const std::vector<std::string>& AEnumerationStrings,
                            const std::vector<std::string>& AVisualOrderStrings, const std::string& ACaption);
  TIPEnumerationDeclaration(const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass,
                            const TQvxObjectClass* AAssociatedClass, TQvxIntrinsicPropertyConfig AConfig,
                            const std::vector<std::string>& AEnumerationStrings, const std::string& ACaption);

  // The declared strings, in index order.
  const std::vector<std::string>& EnumerationStrings() const { return FEnumerationStrings; }
  const std::vector<std::string>& EnumerationCompactStrings() const { return FEnumerationCompactStrings; }
  // The captions when there is at least one, else the declared strings.
  const std::vector<std::string>& EnumerationCaptionStrings() const {
    return FEnumerationCaptionStrings.empty() ? FEnumerationStrings : FEnumerationCaptionStrings;
  }
  const std::vector<std::string>& VisualOrderStrings() const { return FVisualOrderStrings; }
  const TIsHiddenFromVisualization& IsHiddenFromVisualization() const { return FIsHiddenFromVisualization; }
  void SetIsHiddenFromVisualization(TIsHiddenFromVisualization AValue) {
    FIsHiddenFromVisualization = std::move(AValue);
  }
  const TIsValidChangeByUser& IsValidChangeByUser() const { return FIsValidChangeByUser; }
  void SetIsValidChangeByUser(TIsValidChangeByUser AValue) { FIsValidChangeByUser = std::move(AValue); }

  // Files the compact form of ALegacyString as naming ANewString; a second
  // mapping of one compact form raises the dictionary's duplicate error.
  void AddLegacyStringMapping(const std::string& ALegacyString, const std::string& ANewString);
  // The mapped string when the compact form of AEnumString is mapped, else AEnumString.
  std::string CorrectLegacyStringIfMapped(const std::string& AEnumString) const;
  int LegacyStringMappingsCount() const { return FLegacyStringsMappings.Count(); }

  // Whether a value counts as empty; false here, declarations of other kinds say otherwise.
  virtual bool IsEmpty(const TIPEnumeration* AIPEnumeration) const { return false; }

  void Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) override;
  // Only the declaration itself: the string lists and the legacy mappings must be
  // the same objects.
  bool IsIdentical(const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const override;

private:
  std::vector<std::string> FEnumerationStrings;
  std::vector<std::string> FEnumerationCompactStrings;
  std::vector<std::string> FEnumerationCaptionStrings;
  std::vector<std::string> FVisualOrderStrings;
  TIsHiddenFromVisualization FIsHiddenFromVisualization;
  TIsValidChangeByUser FIsValidChangeByUser;
  TDictionary<std::string, std::string> FLegacyStringsMappings;
};

class TIPEnumeration : public TQvxIntrinsicProperty {
  QVX_METACLASS(TIPEnumeration, TQvxIntrinsicProperty)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Enumeration"; }

  // The declaration (null for properties made without one, such as undo backups).
  TIPEnumerationDeclaration* EnumerationDeclaration() const {
    return static_cast<TIPEnumerationDeclaration*>(Declaration());
  }

  // ---- published state
  int EnumerationCount() const { return static_cast<int>(EnumerationStrings().size()); }
  int GetEnumerationCount() const { return EnumerationCount(); }
  // EnumerationCount minus the number of disabled indices.
  int ValidEnumerationCount() const;
  const std::vector<std::string>& EnumerationStrings() const;
  const std::vector<std::string>& EnumerationCompactStrings() const;
  std::int32_t IntValue() const { return GetIntValue(); }
  // The compact, declared and caption string of the value (EListError outside the list).
  std::string StrValueCompact() const { return EnumerationStringCompact(GetIntValue()); }
  std::string StrValueOriginal() const { return EnumerationStringOriginal(GetIntValue()); }
  std::string GetStrValueOriginal() const { return StrValueOriginal(); }
  std::string ValueCaption() const { return EnumerationStringCaption(GetIntValue()); }
  // Entry i of the compact, declared or caption list; EListError "List index out
  // of bounds (%d)" outside the list.
  std::string EnumerationStringCompact(int i) const;
  std::string EnumerationStringOriginal(int i) const;
  std::string EnumerationStringCaption(int i) const;

  // ---- the value
  virtual std::int32_t GetIntValue() const { return FIntValue; }
  // The validating write: EIntrinsicPropertyAssignError "Invalid value %d for %s,
  // value from 0 to %d expected" outside the choices, and "Invalid value %d for
  // %s, value is disabled" for a disabled choice unless the object manager is
  // reverting or locked. A change is one undo step named "<string>(<index>)".
  virtual void SetIntValue(std::int32_t AValue);
  // A write without range or disabled check (copying).
  virtual void SetIntValueUnchecked(std::int32_t AValue);
  // The declaration's test, true without one.
  virtual bool IsValidChangeByUser(const std::string& ANewValue);
  // The index a text names: its number when it is one (-1 beyond the last choice),
  // else the first choice with its compact form (after legacy correction); -1
  // when none. Other negative numbers come back as they are.
  virtual std::int32_t GetStrValueAsIndexIfValid(const std::string& AStrValue) const;
  // Through the visual-order strings when the declaration has them.
  virtual std::int32_t GetEnumIndexByVisualIndex(std::int32_t AVisualIndex) const;
  virtual bool IsDisabledIntValue(std::int32_t AIntValue) const;
  // The declaration's test, false without one.
  virtual bool IsHiddenFromVisualization(std::int32_t AValue);

  // GetStrValueAsIndexIfValid, but -1 for a disabled choice.
  std::int32_t EnabledIndexOfStrValue(const std::string& AStrValue) const;
  // The compact strings of the enabled choices, each in double quotes, separated by ", ".
  std::string AllowedStringValues() const;
  bool WouldAcceptStringValue(const std::string& AValue) const { return EnabledIndexOfStrValue(AValue) >= 0; }
  // The setter of StrValueCompact and StrValueOriginal: EIntrinsicPropertyAssignError
  // "Invalid value: \"%s\". Allowed values are: %s or ordinal value." for a text
  // that names no enabled choice.
  void SetStrValueCompact(const std::string& Value);
  void SetStrValueOriginal(const std::string& Value) { SetStrValueCompact(Value); }
  // The write without the owner: no notification, no undo step, no disabled check.
  void SetValueWithoutNotification(std::int32_t AValue);

  // ---- disabled choices (each raises Exception "TIPEnumeration changes items
  // visibility without a snapshot" when the object manager has no undo snapshot open)
  // The disabled indices (an empty list when there are none).
  const TIntList& DisabledIntValues();
  int DisabledCount() const {
    const TIntList* disabled = disabledIfAny();
    return disabled ? disabled->Count() : 0;
  }
  void EnableAllValues();
  void DisableAllValues();
  void EnableIntValue(std::int32_t AValue);
  // Any integer; nothing when it is disabled already.
  void DisableIntValue(std::int32_t AValue);
  void EnableStrValue(const std::string& AValue);
  void DisableStrValue(const std::string& AValue);
  // Disables every choice but the given ones (values outside the choices are ignored).
  void EnableValuesExclusively(const std::vector<std::int32_t>& AValues);
  // By text; an empty array changes nothing.
  void EnableValuesExclusively(const std::vector<std::string>& AValues);

  // ---- overrides
  bool GetAlternativesArePossible() const override;
  void AssignConfigurationFrom(TQvxIntrinsicProperty* ASource) override;
  void SaveConfiguration(TConfiguration& AInto) const override;
  void RestoreConfiguration(const TConfiguration& AFrom) override;
  bool SaveValue(TVarRec& AVarRec) const override;
  bool LoadValue(const TVarRec& AVarRec) override;
  int CompareValues(const TVarRec& ALeftValue, const TVarRec& ARightValue) const override;
  bool HasSameValueAs(TQvxIntrinsicProperty* AOther) const override;
  bool IsEmpty() const override;

protected:
  // Refuses a declaration of another kind.
  void ConstructProperty(TQvxObservableObject* AOwner, TQvxIntrinsicPropertyDeclaration* ADeclaration) override;
  void DoAssign(TQvxObject* ASource) override;
  void _Destroy() override;

  std::int32_t FIntValue = 0;

private:
  void checkVisibilitySnapshot() const;
  // Runs AChange on the disabled list inside a nested undo snapshot, after the snapshot check.
  template <class Change>
  void changeDisabled(Change&& AChange);
  // The disabled indices live in a table beside the properties, made on the
  // first disabled index and dropped when none is left: most enumerations
  // never disable any.
  const TIntList* disabledIfAny() const;
  TIntList& disabledList();
  void dropDisabledIfEmpty();
  void dropDisabled();
};

// ---------------------------------------------------------------------------
// Class enumerations

using TQvxObservableObjectClassArray = std::vector<const TQvxObservableObjectClass*>;

class TIPClassEnumDeclaration : public TIPEnumerationDeclaration {
  QVX_IP_DECLARATION(TIPClassEnumDeclaration, TIPEnumerationDeclaration)

public:
  static std::string GetObjectTypeName(const TQvxIntrinsicPropertyDeclarationClass&) {
    return "DeclarationClassEnumeration";
  }

  TIPClassEnumDeclaration() = default;
  // The i-th class belongs to the i-th string.
  TIPClassEnumDeclaration(const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass,
                          TQvxIntrinsicPropertyConfig AConfig, TQvxObservableObjectClassArray AEnumClasses,
                          const std::vector<std::string>& AEnumClassesStrings, const std::string& ACaption);

  const TQvxObservableObjectClassArray& EnumClasses() const;

  // The class of the first choice whose compact form matches; null when none;
  // ERangeError when the class array ends before that choice.
  virtual const TQvxObservableObjectClass* StrEnumToClass(const std::string& AStrValue) const;
  // The declared string of the first position holding exactly AClassValue; empty when none.
  virtual std::string ClassToStrEnum(const TQvxObservableObjectClass* AClassValue) const;

  // Shares the source's class array.
  void Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) override;
  bool IsIdentical(const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const override;

private:
  std::shared_ptr<const TQvxObservableObjectClassArray> FEnumClasses;
};

class TIPClassEnum : public TIPEnumeration {
  QVX_METACLASS(TIPClassEnum, TIPEnumeration)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "ClassEnumeration"; }

  // The class of the current choice.
  const TQvxObservableObjectClass* GetClassValue() const;
  const TQvxObservableObjectClass* ClassValue() const { return GetClassValue(); }
  // The choice of the class: the range error with -1 for a class that is not a
  // choice or whose choice is disabled.
  void SetClassValue(const TQvxObservableObjectClass* AValue);
  const TQvxObservableObjectClass* EnumerationClass(int AIndex) const;
  bool IsEnabledClassValue(const TQvxObservableObjectClass* AClass) const;
  bool IsDisabledClassValue(const TQvxObservableObjectClass* AClass) const;
  void EnableClassValue(const TQvxObservableObjectClass* AValue);
  void DisableClassValue(const TQvxObservableObjectClass* AValue);
  using TIPEnumeration::EnableValuesExclusively;
  void EnableValuesExclusively(const TQvxObservableObjectClassArray& AValues);

protected:
  void ConstructProperty(TQvxObservableObject* AOwner, TQvxIntrinsicPropertyDeclaration* ADeclaration) override;

private:
  // The declaration; EIntrinsicPropertyDeclarationError without one.
  const TIPClassEnumDeclaration& classDeclaration() const;
};

// Registers the enumeration property classes and their declaration classes.
void RegisterIPEnumerationClasses();
void UnregisterIPEnumerationClasses();

}  // namespace qvx
