// Property kinds whose value is not a scalar or a text: a reference to another
// model object (kept as its identifier, never owned), the owner's parent and the
// owner's user-feature list (both derived from the owner), a small table of
// doubles and its two-column form, and the empty base of staged wrappers. Also
// the registry of properties the multiply command leaves alone.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/UniqueID.h"
#include "runtime/Lists.h"
#include "objects/QvxIntrinsicProperty.h"

namespace qvx {

// A reference to a model object. Reads resolve the identifier in the owner's
// reference register (GetReferenceUIDRegister) on every access: a deleted object reads as null and comes back when
// undo resurrects it.
class TIPQvxObject : public TQvxIntrinsicProperty {
  QVX_METACLASS(TIPQvxObject, TQvxIntrinsicProperty)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Object"; }

  // The declaration's associated class (null without declaration).
  const TQvxObjectClass* ExpectedClass() const;
  virtual bool GetAllowSubclass() const;
  bool AllowSubclass() const { return GetAllowSubclass(); }
  virtual TQvxObject* GetValue() const;
  // EIntrinsicPropertyAssignError when the reference changes and the declaration
  // has no associated class, or the object is not of the expected class.
  virtual void SetValue(TQvxObject* AValue);
  TQvxObject* Value() const { return GetValue(); }
  bool IsCompatibleValue(const TQvxObject* AValue) const;
  const TUniqueID& ObjectID() const { return FObjectID; }
  // Stores the identifier as read from a file, and tells the owner.
  void SetObjectIDFromStorage(const TUniqueID& AID);

  bool SaveValue(TVarRec& AVarRec) const override;
  bool LoadValue(const TVarRec& AVarRec) override;
  int CompareValues(const TVarRec& ALeftValue, const TVarRec& ARightValue) const override;
  bool HasSameValueAs(TQvxIntrinsicProperty* AOther) const override;
  bool IsEmpty() const override { return FObjectID.IsEmpty(); }

protected:
  void DoAssign(TQvxObject* ASource) override;

  TUniqueID FObjectID{};
};

// The shape of the references that show an object the owner holds: derived,
// read only, never recorded, writes ignored; GetValue says which object. No
// class of its own (the classes below descend from TIPQvxObject by name).
class TIPQvxObjectShownFromOwner : public TIPQvxObject {
public:
  bool GetIsDerived() const override { return true; }
  bool GetReadOnly() const override { return true; }
  bool GetRevertEnabled() const override { return false; }
  void SetValue(TQvxObject*) override {}

protected:
  using TIPQvxObject::TIPQvxObject;
  ~TIPQvxObjectShownFromOwner() override = default;
};

// The owner's parent (parentable owners only).
class TIPParent : public TIPQvxObjectShownFromOwner {
  QVX_METACLASS(TIPParent, TIPQvxObjectShownFromOwner)

public:
  TQvxObject* GetValue() const override;
};

// The owner's user-feature list.
class TIPQvxObservableUserFeaturesList : public TIPQvxObjectShownFromOwner {
  QVX_METACLASS(TIPQvxObservableUserFeaturesList, TIPQvxObjectShownFromOwner)

public:
  TQvxObject* GetValue() const override;
};

// One row of a table.
class TRowValues : public TObject {
public:
  // ValueCount values copied from AFirstValue, or zeros without it.
  TRowValues(int AValueCount, const double* AFirstValue);
  std::string ClassName() const override { return "TRowValues"; }
  int Count() const { return static_cast<int>(FValues.size()); }
  // ERangeError "Range check error" outside 0..Count-1.
  double GetValue(int I) const;
  void SetValue(int I, double AValue);

private:
  std::vector<double> FValues;
};

// A small table of doubles, stored row by row.
class TIPTable : public TQvxIntrinsicProperty {
  QVX_METACLASS(TIPTable, TQvxIntrinsicProperty)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Table"; }

  int RowCount() const { return FTable ? FTable->Count() : 0; }
  std::int32_t ColCount() const { return FColCount; }
  // Neither records an undo step nor notifies. SetColCount discards every row;
  // SetRowCount adds rows of zeros or drops rows at the end (none while ColCount <= 0).
  void SetColCount(std::int32_t AValue);
  void SetRowCount(int AValue);
  // EListError / ERangeError for indices outside the table.
  double GetValue(int I, int J) const;
  // No undo step, no notification.
  void SetValue(int I, int J, double AValue);
  // The whole table in row-major order, as one undo step; a last incomplete row
  // keeps zeros. ERangeError when values are given to a table without columns.
  void SetValues(const std::vector<double>& AValues);
  void SetValues(std::initializer_list<double> AValues) { SetValues(std::vector<double>(AValues)); }
  // All values in row-major order.
  std::vector<double> GetValues() const;
  // "[1, 2, 3]" with invariant numbers; "[]" for an empty table.
  std::string ValuesText() const;

  bool SaveValue(TVarRec& AVarRec) const override;
  bool HasSameValueAs(TQvxIntrinsicProperty* AOther) const override;

protected:
  void DoAssign(TQvxObject* ASource) override;
  void _Destroy() override;

  std::unique_ptr<TClassicObjectList<TRowValues>> FTable;
  std::int32_t FColCount = 0;

private:
  void ensureTable();
};

// A table of two columns (x, y).
class TIPXYList : public TIPTable {
  QVX_METACLASS(TIPXYList, TIPTable)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "XYList"; }
  // Exception "GetX index out of range" / "GetY index out of range".
  double GetX(int i) const;
  double GetY(int i) const;

protected:
  void ConstructProperty(TQvxObservableObject* AOwner, TQvxIntrinsicPropertyDeclaration* ADeclaration) override;
};

// The base of the staged wrapper properties.
class TIPStaged : public TQvxIntrinsicProperty {
  QVX_METACLASS(TIPStaged, TQvxIntrinsicProperty)
};

// Properties the multiply command must leave alone: per exact class name, the
// lower-cased property names.
class TIPNonMultipliableRegistry {
public:
  static void AddOrSetValue(const std::string& AClassName, const std::vector<std::string>& APropNames);
  // Class names match exactly, property names whatever their case.
  static bool Contains(const std::string& AClassName, const std::string& APropName);
  static void Clear();
};

// Registers TIPTable in the class registry; the end of the unit
// empties the non-multipliable registry.
void RegisterIPObjectClasses();
void UnregisterIPObjectClasses();

}  // namespace qvx
