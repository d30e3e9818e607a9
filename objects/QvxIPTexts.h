// The text property kinds the observable object declares for itself: a stored
// text, a large text (comments), the object's name and its type name (derived
// from the owner, never stored).
#pragma once

#include <string>

#include "objects/QvxIntrinsicProperty.h"

namespace qvx {

class TIPText : public TQvxIntrinsicProperty {
  QVX_METACLASS(TIPText, TQvxIntrinsicProperty)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Text"; }

  virtual std::string GetValue() const { return FValue; }
  // The change protocol; a write of the current text records nothing.
  virtual void SetValue(const std::string& AValue);
  std::string Value() const { return GetValue(); }

  bool SaveValue(TVarRec& AVarRec) const override;
  // Takes every text kind of record.
  bool LoadValue(const TVarRec& AVarRec) override;
  int CompareValues(const TVarRec& ALeftValue, const TVarRec& ARightValue) const override;
  bool HasSameValueAs(TQvxIntrinsicProperty* AOther) const override;
  bool IsEmpty() const override { return GetValue().empty(); }

protected:
  void DoAssign(TQvxObject* ASource) override;

  std::string FValue;
};

class TIPLargeText : public TIPText {
  QVX_METACLASS(TIPLargeText, TIPText)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "LargeText"; }
};

// The owner's name: reading and writing go to the owner (which records the rename).
class TIPName : public TIPText {
  QVX_METACLASS(TIPName, TIPText)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "ObjectName"; }
  std::string GetValue() const override;
  void SetValue(const std::string& AValue) override;
  bool GetIsDerived() const override { return true; }
};

// The owner's class-level type name; read only, empty without owner.
class TIPObjectTypeName : public TIPText {
  QVX_METACLASS(TIPObjectTypeName, TIPText)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "ObjectTypeName"; }
  std::string GetValue() const override;
  // There is no setter: writes are ignored.
  void SetValue(const std::string&) override {}
  bool GetIsDerived() const override { return true; }
};

}  // namespace qvx
