// Simple values as persisted objects: small wrapper objects that point at a
// variable of the caller (a flag, a number, a text, an identifier, a class, a
// date-time), and one persister per wrapper class that keeps the variable as the
// node's value. TAdditionalPersistObjects::Add makes the wrappers, so that a
// persister can store a variable of its object in a child node of its own.
//
// Reading uses the variable's current value as the default, so a node without
// a readable value leaves the variable unchanged.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/UniqueID.h"
#include "runtime/ClassInfo.h"
#include "runtime/DateTime.h"
#include "runtime/Object.h"
#include "storage/HierarchicPersisters.h"

namespace qvx {

// The base of the wrappers: the address of the caller's variable (not owned).
class TBaseSimpleValueObject : public TObject {
public:
  static const ClassInfo& StaticClassType();
  virtual const ClassInfo& ClassType() const { return StaticClassType(); }
  std::string ClassName() const override { return ClassType().ClassName(); }

  void* ValuePointer() const { return FPValue; }

protected:
  explicit TBaseSimpleValueObject(void* AP) : FPValue(AP) {}

  void* FPValue = nullptr;
};

// Declares the class reference of a wrapper class.
#define QVX_SIMPLE_VALUE_CLASS(Name)                                                       \
public:                                                                                    \
  static const ::qvx::ClassInfo& StaticClassType() {                                       \
    static const ::qvx::ClassInfo info(#Name, &TBaseSimpleValueObject::StaticClassType()); \
    return info;                                                                           \
  }                                                                                        \
  const ::qvx::ClassInfo& ClassType() const override { return StaticClassType(); }         \
                                                                                           \
private:

// A wrapper of a variable of type V.
template <class V>
class TSimpleValueObjectOf : public TBaseSimpleValueObject {
public:
  V Value() const { return *static_cast<V*>(FPValue); }
  void SetValue(V AValue) { *static_cast<V*>(FPValue) = std::move(AValue); }

protected:
  explicit TSimpleValueObjectOf(V* AP) : TBaseSimpleValueObject(AP) {}
};

class TSVOBoolean : public TSimpleValueObjectOf<bool> {
  QVX_SIMPLE_VALUE_CLASS(TSVOBoolean)
public:
  explicit TSVOBoolean(bool* AP) : TSimpleValueObjectOf(AP) {}
};

class TSVOByte : public TSimpleValueObjectOf<std::uint8_t> {
  QVX_SIMPLE_VALUE_CLASS(TSVOByte)
public:
  explicit TSVOByte(std::uint8_t* AP) : TSimpleValueObjectOf(AP) {}
};

class TSVOInteger : public TSimpleValueObjectOf<std::int32_t> {
  QVX_SIMPLE_VALUE_CLASS(TSVOInteger)
public:
  explicit TSVOInteger(std::int32_t* AP) : TSimpleValueObjectOf(AP) {}
};

class TSVOInt64 : public TSimpleValueObjectOf<std::int64_t> {
  QVX_SIMPLE_VALUE_CLASS(TSVOInt64)
public:
  explicit TSVOInt64(std::int64_t* AP) : TSimpleValueObjectOf(AP) {}
};

class TSVODouble : public TSimpleValueObjectOf<double> {
  QVX_SIMPLE_VALUE_CLASS(TSVODouble)
public:
  explicit TSVODouble(double* AP) : TSimpleValueObjectOf(AP) {}
};

class TSVOString : public TSimpleValueObjectOf<std::string> {
  QVX_SIMPLE_VALUE_CLASS(TSVOString)
public:
  explicit TSVOString(std::string* AP) : TSimpleValueObjectOf(AP) {}
};

class TSVOUniqueID : public TSimpleValueObjectOf<TUniqueID> {
  QVX_SIMPLE_VALUE_CLASS(TSVOUniqueID)
public:
  explicit TSVOUniqueID(TUniqueID* AP) : TSimpleValueObjectOf(AP) {}
};

// A class reference, turned into text and back by the caller's callbacks.
class TSVOClass : public TSimpleValueObjectOf<const ClassInfo*> {
  QVX_SIMPLE_VALUE_CLASS(TSVOClass)
public:
  using TClassToTextFunc = TAdditionalPersistObjects::TClassToTextFunc;
  using TTextToClassFunc = TAdditionalPersistObjects::TTextToClassFunc;

  TSVOClass(const ClassInfo** AP, TClassToTextFunc AClassToTextFunc, TTextToClassFunc ATextToClassFunc)
      : TSimpleValueObjectOf(AP),
        FClassToTextFunc(std::move(AClassToTextFunc)),
        FTextToClassFunc(std::move(ATextToClassFunc)) {}

  std::string ValueAsText() const { return FClassToTextFunc(Value()); }
  void SetValueFromText(const std::string& AText) { SetValue(FTextToClassFunc(AText)); }

private:
  TClassToTextFunc FClassToTextFunc;
  TTextToClassFunc FTextToClassFunc;
};

// A date-time (days since 1899-12-30, the time as the fraction).
class TSVODateTime : public TSimpleValueObjectOf<TDateTime> {
  QVX_SIMPLE_VALUE_CLASS(TSVODateTime)
public:
  explicit TSVODateTime(TDateTime* AP) : TSimpleValueObjectOf(AP) {}

  // Below 1 the time of day alone, "hh:nn:ss.zzz"; otherwise
  // "yyyy-mm-ddThh:nn:ss.zzz".
  std::string ValueString() const;
  // Read by character positions whatever the separators are: shorter than 13
  // characters a time of day (hh, nn, ss, zzz at 1, 4, 7, 10), else a date and
  // time (yyyy, mm, dd, hh, nn, ss, zzz at 1, 6, 9, 12, 15, 18, 21). A part that
  // is not a number, or a date or time that does not exist, raises EConvertError.
  void SetValueString(const std::string& AText);
};

// --- Persisters ----------------------------------------------------------------

// The base of the simple-value persisters: the value is the node's value.
class THPBaseSimpleValue : public THPCustomObject {
  QVX_ASSOCIATION_CLASS(THPBaseSimpleValue, THPCustomObject)
};

#define QVX_SIMPLE_VALUE_PERSISTER(Name, Wrapper, StorageName)                                             \
  class Name : public THPBaseSimpleValue {                                                                 \
    QVX_ASSOCIATION_CLASS(Name, THPBaseSimpleValue)                                                        \
  public:                                                                                                  \
    std::string GetDefaultStorageName(TObject*) const override { return StorageName; }                     \
    const ClassInfo* SupportedClass() const override { return &Wrapper::StaticClassType(); }               \
    void DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors) override; \
    void DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) override;                         \
  }

QVX_SIMPLE_VALUE_PERSISTER(THPString, TSVOString, "string");
QVX_SIMPLE_VALUE_PERSISTER(THPBoolean, TSVOBoolean, "Boolean");
QVX_SIMPLE_VALUE_PERSISTER(THPByte, TSVOByte, "Byte");
QVX_SIMPLE_VALUE_PERSISTER(THPInteger, TSVOInteger, "Integer");
QVX_SIMPLE_VALUE_PERSISTER(THPInt64, TSVOInt64, "Int64");
QVX_SIMPLE_VALUE_PERSISTER(THPDouble, TSVODouble, "Double");
QVX_SIMPLE_VALUE_PERSISTER(THPClass, TSVOClass, "Class");
QVX_SIMPLE_VALUE_PERSISTER(THPUniqueID, TSVOUniqueID, "UniqueID");
QVX_SIMPLE_VALUE_PERSISTER(THPDateTime, TSVODateTime, "DateTime");

#undef QVX_SIMPLE_VALUE_PERSISTER

// Registers one instance of each simple-value persister, in the order above
// (unit start); UnregisterSimpleValuePersisters removes them (unit end).
void RegisterSimpleValuePersisters();
void UnregisterSimpleValuePersisters();

}  // namespace qvx
