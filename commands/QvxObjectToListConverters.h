// Objects presented as lists of model objects. A converter says, for the class
// it supports and its descendants, how an object of that class lists its items;
// the interpreter's indexers, the scripting server's list requests and the
// autocompleter walk such lists. The converter chosen for a class is the one
// with the fewest inheritance steps from the class up to its supported class,
// the first registered winning a tie.
//
//   TObjectToListConverters::RegisterConverter(std::make_unique<TOLCList>());
//   if (auto* converter = TObjectToListConverters::GetConverterFor(object))
//     TQvxObject* last = converter->GetItem(object, -1);
#pragma once

#include <cstdint>
#include <memory>

#include "core/Associations.h"
#include "objects/QvxObjectList.h"
#include "runtime/Exceptions.h"
#include "runtime/QvxPtr.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EConvertToListException, Exception);

class TObjectToListConverter : public TAssociation {
  QVX_ASSOCIATION_CLASS(TObjectToListConverter, TAssociation)

public:
  // The steps from the class up to SupportedClass: 0 for the class itself, -1
  // when it does not descend from it (and for no class).
  int GetSupportLevel(const ClassInfo* AClass) const override;
  // Every converter names its class; the base raises EConvertToListException
  // "Implement SupportedClass in <class name>".
  virtual const ClassInfo& SupportedClass() const;
  // Appends the object's items to the list.
  virtual void ConvertTo(TQvxObject* AObject, TQvxObjectList* ATargetList) const = 0;
  // The item at the index, a negative index counting from the end; none outside.
  virtual TQvxObject* GetItem(TQvxObject* AObject, std::int32_t AIndex) const;
  virtual std::int32_t GetCount(TQvxObject* AObject) const;

  // A new non-owning list of the object's items; the caller frees it.
  QvxPtr<TQvxObjectList> ConvertToNewList(TQvxObject* AObject) const;
};

// The process-wide converters. Lookups are cached per class and may come from
// any thread; registering or removing a converter empties the cache.
class TObjectToListConverters : public TClassObjectAssociations<TObjectToListConverters> {
public:
  // The registry owns the converter; a second converter of exactly the same
  // class raises "An association object of type "%s" has already been registered".
  static TObjectToListConverter* RegisterConverter(std::unique_ptr<TObjectToListConverter> AConverter);
  // Removes and frees it.
  static void UnregisterConverter(TObjectToListConverter* AConverter);
  static void UnregisterConverter(const ClassInfo* AConverterClass);
  // The best converter for the object's class; none for no object, for an object
  // that is no model object and when no converter accepts the class.
  static TObjectToListConverter* GetConverterFor(const TObject* AObject);
  static TObjectToListConverter* GetConverterFor(const ClassInfo* AClass);
  // EListError "List index out of bounds (%d)" outside 0..Count-1.
  static TObjectToListConverter* GetConverter(int AIndex);
  // The converter's list of the object, or a new empty one when it has none.
  static QvxPtr<TQvxObjectList> ConvertToNewList(TQvxObject* AObject);
};

// Object lists list their own items; GetItem and GetCount read the list itself.
class TOLCList : public TObjectToListConverter {
  QVX_ASSOCIATION_CLASS(TOLCList, TObjectToListConverter)

public:
  const ClassInfo& SupportedClass() const override;
  void ConvertTo(TQvxObject* AObject, TQvxObjectList* ATargetList) const override;
  TQvxObject* GetItem(TQvxObject* AObject, std::int32_t AIndex) const override;
  std::int32_t GetCount(TQvxObject* AObject) const override;
};

// Unit start and end: TOLCList.
void RegisterObjectListConverter();
void UnregisterObjectListConverter();

}  // namespace qvx
