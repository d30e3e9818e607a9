// Persisters of intrinsic properties. Inside an observable object a property is
// the child named by its clean name and holds only its value; inside a settings
// object it is a child named by its kind (the property's type name) that also
// holds the property's "ID" and "Name".
//
// Values are read with the property's current value as the default, so a node
// whose value cannot be read as the property's kind leaves the property as it is.
#pragma once

#include "storage/BaseObjectPersisters.h"

namespace qvx {

class TQvxIntrinsicProperty;

class THPIntrinsicProperty : public THPQvxObject {
  QVX_ASSOCIATION_CLASS(THPIntrinsicProperty, THPQvxObject)
public:
  const ClassInfo* SupportedClass() const override;
  // The value only; no identity.
  void DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors) override;
  void DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) override;
  // A child named by the property's type name holding the identity and the value.
  void PersistObjectInSubStorage(TObject* AObject, THierarchicStorage& AParentStorage) override;
  // Raises "Expected to find substorage \"%s\" in \"%s\", but it's missing!".
  void LoadObjectFromSubStorage(TObject* AObject, THierarchicStorage& AParentStorage,
                                THPReadErrorList* AErrors) override;

  // The value of the kind; nothing in the base.
  virtual void LoadPropertyValue(TQvxIntrinsicProperty* AProperty, THierarchicStorage& AStorage,
                                 THPReadErrorList* AErrors);
  virtual void PersistPropertyValue(TQvxIntrinsicProperty* AProperty, THierarchicStorage& AStorage);
};

#define QVX_IP_PERSISTER(Name)                                                                          \
  class Name : public THPIntrinsicProperty {                                                            \
    QVX_ASSOCIATION_CLASS(Name, THPIntrinsicProperty)                                                   \
  public:                                                                                               \
    const ClassInfo* SupportedClass() const override;                                                   \
    void LoadPropertyValue(TQvxIntrinsicProperty* AProperty, THierarchicStorage& AStorage,              \
                           THPReadErrorList* AErrors) override;                                         \
    void PersistPropertyValue(TQvxIntrinsicProperty* AProperty, THierarchicStorage& AStorage) override; \
  }

QVX_IP_PERSISTER(THPIPBoolean);
QVX_IP_PERSISTER(THPIPInteger);
QVX_IP_PERSISTER(THPIPDouble);
QVX_IP_PERSISTER(THPIPText);
// An object reference as the GUID text (with braces) of the referenced object's
// identifier, empty for none; read back into the property's identifier.
QVX_IP_PERSISTER(THPIPQvxObject);
// The bytes of a BLOB as the node's BLOB value (compressed when large); read back
// through the property's Value, which copies them.
QVX_IP_PERSISTER(THPIntrinsicPropertyBlob);

#undef QVX_IP_PERSISTER

// Images are stored as BLOBs.
class THPIntrinsicPropertyImage : public THPIntrinsicPropertyBlob {
  QVX_ASSOCIATION_CLASS(THPIntrinsicPropertyImage, THPIntrinsicPropertyBlob)
public:
  const ClassInfo* SupportedClass() const override;
};

// An enumeration as two children: "IntegerValue" (the index) and "TextValue"
// (the declared string). Read back by the text when the enumeration accepts it
// (so files stay right when choices are inserted or renamed with a legacy
// mapping), else by the index.
class THPIPEnumeration : public THPIntrinsicProperty {
  QVX_ASSOCIATION_CLASS(THPIPEnumeration, THPIntrinsicProperty)
public:
  const ClassInfo* SupportedClass() const override;
  void LoadPropertyValue(TQvxIntrinsicProperty* AProperty, THierarchicStorage& AStorage,
                         THPReadErrorList* AErrors) override;
  void PersistPropertyValue(TQvxIntrinsicProperty* AProperty, THierarchicStorage& AStorage) override;
  // Applied to the stored text before it is tried; the text unchanged here.
  virtual std::string TranslateStoredText(const std::string& AText) { return AText; }
};

// A table as one child "Row" per row, in order, holding one child per cell
// named by its column's clean name, each written by the cell's persister. Read
// back into as many rows as the table allows (rows beyond its maximum are
// skipped with a warning); a cell without child keeps the new row's value.
class THPIPAdvancedTable : public THPIntrinsicProperty {
  QVX_ASSOCIATION_CLASS(THPIPAdvancedTable, THPIntrinsicProperty)
public:
  const ClassInfo* SupportedClass() const override;
  void LoadPropertyValue(TQvxIntrinsicProperty* AProperty, THierarchicStorage& AStorage,
                         THPReadErrorList* AErrors) override;
  void PersistPropertyValue(TQvxIntrinsicProperty* AProperty, THierarchicStorage& AStorage) override;
};

// Unit start and end.
void RegisterIntrinsicPropertyPersisters();
void UnregisterIntrinsicPropertyPersisters();

}  // namespace qvx
