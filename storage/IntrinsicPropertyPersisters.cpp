#include "storage/IntrinsicPropertyPersisters.h"

#include <algorithm>
#include <vector>

#include "objects/QvxAdvancedTables.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "runtime/Streams.h"
#include "objects/QvxIPBlob.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxIntrinsicProperty.h"

namespace qvx {

const ClassInfo* THPIntrinsicProperty::SupportedClass() const { return &TQvxIntrinsicProperty::StaticClassType(); }

void THPIntrinsicProperty::DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors) {
  LoadPropertyValue(static_cast<TQvxIntrinsicProperty*>(AObject), AStorage, AErrors);
}

void THPIntrinsicProperty::DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) {
  PersistPropertyValue(static_cast<TQvxIntrinsicProperty*>(AObject), AStorage);
}

void THPIntrinsicProperty::PersistObjectInSubStorage(TObject* AObject, THierarchicStorage& AParentStorage) {
  THierarchicStorage& child = *AParentStorage.AddChild(GetDefaultStorageName(AObject));
  WriteIdentity(static_cast<TQvxObject*>(AObject), child);
  PersistObjectDirectlyInStorage(AObject, child);
}

void THPIntrinsicProperty::LoadObjectFromSubStorage(TObject* AObject, THierarchicStorage& AParentStorage,
                                                    THPReadErrorList* AErrors) {
  THierarchicStorage& child = ExpectedSubStorage(AObject, AParentStorage);
  ReadIdentity(static_cast<TQvxObject*>(AObject), child);
  LoadObjectDirectlyFromStorage(AObject, child, AErrors);
}

void THPIntrinsicProperty::LoadPropertyValue(TQvxIntrinsicProperty*, THierarchicStorage&, THPReadErrorList*) {}
void THPIntrinsicProperty::PersistPropertyValue(TQvxIntrinsicProperty*, THierarchicStorage&) {}

// --- The kinds ---------------------------------------------------------------------

const ClassInfo* THPIPBoolean::SupportedClass() const { return &TIPBoolean::StaticClassType(); }
void THPIPBoolean::PersistPropertyValue(TQvxIntrinsicProperty* AProperty, THierarchicStorage& AStorage) {
  AStorage.SetValueAsBoolean(static_cast<TIPBoolean*>(AProperty)->Value());
}
void THPIPBoolean::LoadPropertyValue(TQvxIntrinsicProperty* AProperty, THierarchicStorage& AStorage,
                                     THPReadErrorList*) {
  auto* property = static_cast<TIPBoolean*>(AProperty);
  property->SetValue(AStorage.GetValueAsBoolean(property->Value()));
}

const ClassInfo* THPIPInteger::SupportedClass() const { return &TIPInteger::StaticClassType(); }
void THPIPInteger::PersistPropertyValue(TQvxIntrinsicProperty* AProperty, THierarchicStorage& AStorage) {
  AStorage.SetValueAsInteger(static_cast<TIPInteger*>(AProperty)->Value());
}
void THPIPInteger::LoadPropertyValue(TQvxIntrinsicProperty* AProperty, THierarchicStorage& AStorage,
                                     THPReadErrorList*) {
  auto* property = static_cast<TIPInteger*>(AProperty);
  property->SetValue(AStorage.GetValueAsInteger(property->Value()));
}

const ClassInfo* THPIPDouble::SupportedClass() const { return &TIPDouble::StaticClassType(); }
void THPIPDouble::PersistPropertyValue(TQvxIntrinsicProperty* AProperty, THierarchicStorage& AStorage) {
  AStorage.SetValueAsDouble(static_cast<TIPDouble*>(AProperty)->Value());
}
void THPIPDouble::LoadPropertyValue(TQvxIntrinsicProperty* AProperty, THierarchicStorage& AStorage, THPReadErrorList*) {
  auto* property = static_cast<TIPDouble*>(AProperty);
  property->SetValue(AStorage.GetValueAsDouble(property->Value()));
}

const ClassInfo* THPIPText::SupportedClass() const { return &TIPText::StaticClassType(); }
void THPIPText::PersistPropertyValue(TQvxIntrinsicProperty* AProperty, THierarchicStorage& AStorage) {
  AStorage.SetValueAsString(static_cast<TIPText*>(AProperty)->Value());
}
void THPIPText::LoadPropertyValue(TQvxIntrinsicProperty* AProperty, THierarchicStorage& AStorage, THPReadErrorList*) {
  auto* property = static_cast<TIPText*>(AProperty);
  property->SetValue(AStorage.GetValueAsString(property->Value()));
}

const ClassInfo* THPIntrinsicPropertyBlob::SupportedClass() const { return &TIPBlob::StaticClassType(); }
void THPIntrinsicPropertyBlob::PersistPropertyValue(TQvxIntrinsicProperty* AProperty, THierarchicStorage& AStorage) {
  AStorage.SetValueAsBlob(static_cast<TIPBlob*>(AProperty)->Value());
}
void THPIntrinsicPropertyBlob::LoadPropertyValue(TQvxIntrinsicProperty* AProperty, THierarchicStorage& AStorage,
                                                 THPReadErrorList*) {
  TMemoryStream stream;
  AStorage.GetValueAsBlob(stream);
  static_cast<TIPBlob*>(AProperty)->SetValue(&stream);
}

const ClassInfo* THPIntrinsicPropertyImage::SupportedClass() const { return &TIPImage::StaticClassType(); }

const ClassInfo* THPIPEnumeration::SupportedClass() const { return &TIPEnumeration::StaticClassType(); }
void THPIPEnumeration::PersistPropertyValue(TQvxIntrinsicProperty* AProperty, THierarchicStorage& AStorage) {
  auto* property = static_cast<TIPEnumeration*>(AProperty);
  AStorage.AddChild("IntegerValue")->SetValueAsInteger(property->IntValue());
  // A value outside the choices (copied unchecked from another enumeration) has no
  // string: the empty text, so that saving never fails; loading then takes the index.
  const std::int32_t index = property->IntValue();
  AStorage.AddChild("TextValue")
      ->SetValueAsString(index >= 0 && index < property->EnumerationCount() ? property->StrValueOriginal()
                                                                            : std::string());
}
void THPIPEnumeration::LoadPropertyValue(TQvxIntrinsicProperty* AProperty, THierarchicStorage& AStorage,
                                         THPReadErrorList*) {
  auto* property = static_cast<TIPEnumeration*>(AProperty);
  THierarchicStorage* textNode = AStorage.GetChildByName("TextValue");
  const std::string text = TranslateStoredText(textNode ? textNode->GetValueAsString("") : std::string());
  THierarchicStorage* numberNode = AStorage.GetChildByName("IntegerValue");
  const std::int32_t number = numberNode ? numberNode->GetValueAsInteger(0) : -1;
  if (property->WouldAcceptStringValue(text)) property->SetStrValueCompact(text);
  else property->SetIntValue(number);
}

const ClassInfo* THPIPQvxObject::SupportedClass() const { return &TIPQvxObject::StaticClassType(); }
void THPIPQvxObject::PersistPropertyValue(TQvxIntrinsicProperty* AProperty, THierarchicStorage& AStorage) {
  TQvxObject* object = static_cast<TIPQvxObject*>(AProperty)->Value();
  AStorage.SetValueAsString(object ? object->UniqueID().AsText() : std::string());
}
void THPIPQvxObject::LoadPropertyValue(TQvxIntrinsicProperty* AProperty, THierarchicStorage& AStorage,
                                       THPReadErrorList*) {
  const std::string text = AStorage.GetValueAsString(std::string());
  // EConvertError for a text that is no identifier.
  static_cast<TIPQvxObject*>(AProperty)->SetObjectIDFromStorage(text.empty() ? TUniqueID{} : TUniqueID::FromText(text));
}

const ClassInfo* THPIPAdvancedTable::SupportedClass() const { return &TIPAdvancedTable::StaticClassType(); }

void THPIPAdvancedTable::PersistPropertyValue(TQvxIntrinsicProperty* AProperty, THierarchicStorage& AStorage) {
  auto* table = static_cast<TIPAdvancedTable*>(AProperty);
  for (std::int32_t row = 0; row < table->RowCount(); ++row) {
    THierarchicStorage& rowNode = *AStorage.AddChild("Row");
    for (std::int32_t column = 0; column < table->ColCount(); ++column) {
      TQvxIntrinsicProperty* cell = table->GetCellByIndex(row, column);
      THPObject* persister = cell ? THierarchicPersisters::GetPersisterForObject(cell) : nullptr;
      if (persister) persister->PersistObjectDirectlyInStorage(cell, *rowNode.AddChild(cell->CleanName()));
    }
  }
}

void THPIPAdvancedTable::LoadPropertyValue(TQvxIntrinsicProperty* AProperty, THierarchicStorage& AStorage,
                                           THPReadErrorList* AErrors) {
  auto* table = static_cast<TIPAdvancedTable*>(AProperty);
  std::vector<THierarchicStorage*> rowNodes;
  for (int i = 0; i < AStorage.GetChildCount(); ++i)
    if (THierarchicStorage* child = AStorage.GetChildByIndex(i); child && child->HasName("Row"))
      rowNodes.push_back(child);
  table->SetRowCount(
      static_cast<std::int32_t>(std::min<std::size_t>(rowNodes.size(), TIPAdvancedTable::NoMaxRowCount)));
  const std::int32_t rows = table->RowCount();
  if (AErrors && rows < static_cast<std::int32_t>(rowNodes.size()))
    AErrors->AddError(hresWarning,
                      Format("The table \"%s\" holds at most %d rows; the other %d stored rows were skipped.",
                             {AProperty->Name(), rows, static_cast<std::int32_t>(rowNodes.size()) - rows}),
                      AProperty->Name(), AProperty, nullptr);
  for (std::int32_t row = 0; row < rows; ++row)
    for (std::int32_t column = 0; column < table->ColCount(); ++column) {
      TQvxIntrinsicProperty* cell = table->GetCellByIndex(row, column);
      if (!cell) continue;
      THierarchicStorage* cellNode = rowNodes[static_cast<std::size_t>(row)]->GetChildByName(cell->CleanName());
      THPObject* persister = THierarchicPersisters::GetPersisterForObject(cell);
      if (cellNode && persister) persister->LoadObjectDirectlyFromStorage(cell, *cellNode, AErrors);
    }
}

// --- Registration --------------------------------------------------------------------

void RegisterIntrinsicPropertyPersisters() {
  THierarchicPersisters::RegisterPersister(std::make_unique<THPIntrinsicProperty>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPIPBoolean>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPIPInteger>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPIPDouble>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPIPText>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPIPQvxObject>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPIPEnumeration>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPIntrinsicPropertyBlob>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPIntrinsicPropertyImage>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPIPAdvancedTable>());
}

void UnregisterIntrinsicPropertyPersisters() {
  for (const ClassInfo* c :
       {&THPIntrinsicProperty::StaticClassType(), &THPIPBoolean::StaticClassType(), &THPIPInteger::StaticClassType(),
        &THPIPDouble::StaticClassType(), &THPIPText::StaticClassType(), &THPIntrinsicPropertyBlob::StaticClassType(),
        &THPIntrinsicPropertyImage::StaticClassType(), &THPIPEnumeration::StaticClassType(),
        &THPIPQvxObject::StaticClassType(), &THPIPAdvancedTable::StaticClassType()})
    THierarchicPersisters::UnregisterPersister(c);
}

}  // namespace qvx
