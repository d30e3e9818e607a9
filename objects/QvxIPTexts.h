// The text property kinds: properties that hold one string.
//
// TIPText is the single-line text. Every value written to it is cleaned by its
// class's CleanText (trimmed, line breaks and control characters turned into
// blanks) and is a change only when the cleaned text differs, case-sensitively,
// from the current one; a change is one undo step "Set <owner>.<name> to
// "<text>"" that stores the text and notifies the owner. The descendants differ
// in the cleaning rule (TIPFreeText keeps the text as written), in their type
// name, or only in the way editors and renderers treat them. TIPPassword keeps
// its text out of undo descriptions. TIPName is the owner's name, read from and
// written to the owner (which validates, records and notifies the rename).
#pragma once

#include <string>

#include "objects/QvxIntrinsicProperty.h"

namespace qvx {

// The metaclass of text properties: adds the class-level cleaning rule.
class TIPTextClass : public TQvxIntrinsicPropertyClass {
public:
  using TQvxIntrinsicPropertyClass::TQvxIntrinsicPropertyClass;
  // The text as a property of this class stores it.
  virtual std::string CleanText(const std::string& AText) const = 0;
};

template <class C>
class TIPTextClassOf : public TQvxObjectClassOf<C, TIPTextClass> {
public:
  using TQvxObjectClassOf<C, TIPTextClass>::TQvxObjectClassOf;
  std::string CleanText(const std::string& AText) const override { return C::CleanText(*this, AText); }
};

class TIPText : public TQvxIntrinsicProperty {
  QVX_METACLASS_AS(TIPText, TQvxIntrinsicProperty, TIPTextClassOf<TIPText>)

public:
  template <class C>
  using TMetaClassOf = TIPTextClassOf<C>;

  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Text"; }
  // Leading and trailing characters up to the blank (code 32) are removed, each
  // CR LF pair becomes one blank, then every other control character (codes 0 to
  // 31) becomes one blank; inner runs of blanks stay.
  static std::string CleanText(const TIPTextClass& Self, const std::string& AText);

  const TIPTextClass& TextClassType() const { return static_cast<const TIPTextClass&>(ClassType()); }

  virtual std::string GetValue() const { return FValue; }
  // The change protocol; a write that cleans to the current text records nothing.
  virtual void SetValue(const std::string& AValue);
  std::string Value() const { return GetValue(); }

  // A vkUnicodeString record.
  bool SaveValue(TVarRec& AVarRec) const override;
  // Takes a Unicode or wide string record; any other record raises EVarRec
  // "Could not retrieve String from TVarRec" and leaves the value unchanged.
  bool LoadValue(const TVarRec& AVarRec) override;
  // Ordinal, case-sensitive: -1, 0 or 1.
  int CompareValues(const TVarRec& ALeftValue, const TVarRec& ARightValue) const override;
  // Any text kind with the same text, case-sensitively.
  bool HasSameValueAs(TQvxIntrinsicProperty* AOther) const override;
  bool IsEmpty() const override { return GetValue().empty(); }

protected:
  // The text an undo description shows for a new value.
  virtual std::string GetUndoValueText(const std::string& AValue) const { return AValue; }
  void DoAssign(TQvxObject* ASource) override;

  std::string FValue;
};

// Longer texts, such as the comments of every observable object; cleaned as TIPText.
class TIPLargeText : public TIPText {
  QVX_METACLASS(TIPLargeText, TIPText)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "LargeText"; }
};

// A text stored exactly as written: blanks and line breaks included.
class TIPFreeText : public TIPLargeText {
  QVX_METACLASS(TIPFreeText, TIPLargeText)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "FreeText"; }
  static std::string CleanText(const TIPTextClass&, const std::string& AText) { return AText; }
};

// The kind of the identification texts of data sets such as materials.
class TIPIdentification : public TIPText {
  QVX_METACLASS(TIPIdentification, TIPText)
};

// A text that value renderers show with a renderer of its own.
class TIPCaption : public TIPText {
  QVX_METACLASS(TIPCaption, TIPText)
};

// A text that value renderers show with a renderer of its own.
class TIPFormattedText : public TIPText {
  QVX_METACLASS(TIPFormattedText, TIPText)
};

// A text that editors show masked ("*") unless Shown; undo descriptions never
// contain it.
class TIPPassword : public TIPText {
  QVX_METACLASS(TIPPassword, TIPText)

public:
  bool Shown() const { return FShown; }
  // Only stores the flag: no owner check, no notification, no undo.
  void SetShown(bool AValue) { FShown = AValue; }

protected:
  std::string GetUndoValueText(const std::string&) const override { return std::string(); }

private:
  bool FShown = false;
};

// The owner's name. Reading gives the owner's name at once; writing goes to the
// owner's SetName, which validates the name, records the undo step and notifies.
// The property itself cleans nothing and records nothing.
class TIPName : public TIPText {
  QVX_METACLASS(TIPName, TIPText)

public:
  std::string GetValue() const override;
  void SetValue(const std::string& AValue) override;
  bool GetIsDerived() const override { return true; }
  bool GetRevertEnabled() const override { return false; }
};

// The owner's class-level type name; read only, empty without owner.
class TIPObjectTypeName : public TIPIdentification {
  QVX_METACLASS(TIPObjectTypeName, TIPIdentification)

public:
  std::string GetValue() const override;
  // There is no setter: writes are ignored.
  void SetValue(const std::string&) override {}
  bool GetIsDerived() const override { return true; }
};

}  // namespace qvx
