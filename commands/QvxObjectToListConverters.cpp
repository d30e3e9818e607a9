#include "commands/QvxObjectToListConverters.h"

namespace qvx {

// ---------------------------------------------------------------------------
// TObjectToListConverter

int TObjectToListConverter::GetSupportLevel(const ClassInfo* AClass) const {
  if (!AClass) return -1;
  return AClass->InheritanceDistance(SupportedClass());
}

const ClassInfo& TObjectToListConverter::SupportedClass() const {
  throw EConvertToListException("Implement SupportedClass in " + ClassName());
}

TQvxObject* TObjectToListConverter::GetItem(TQvxObject* AObject, std::int32_t AIndex) const {
  QvxPtr<TQvxObjectList> items = ConvertToNewList(AObject);
  const std::int32_t count = items->Count();
  const std::int32_t index = AIndex < 0 ? AIndex + count : AIndex;
  if (index < 0 || index >= count) return nullptr;
  return items->GetItem(index);
}

std::int32_t TObjectToListConverter::GetCount(TQvxObject* AObject) const { return ConvertToNewList(AObject)->Count(); }

QvxPtr<TQvxObjectList> TObjectToListConverter::ConvertToNewList(TQvxObject* AObject) const {
  QvxPtr<TQvxObjectList> list = TQvxObjectList::Create(nullptr, false);
  ConvertTo(AObject, list.get());
  return list;
}

// ---------------------------------------------------------------------------
// TObjectToListConverters

TObjectToListConverter* TObjectToListConverters::RegisterConverter(std::unique_ptr<TObjectToListConverter> AConverter) {
  return static_cast<TObjectToListConverter*>(Register(std::move(AConverter)));
}

void TObjectToListConverters::UnregisterConverter(TObjectToListConverter* AConverter) { Unregister(AConverter); }

void TObjectToListConverters::UnregisterConverter(const ClassInfo* AConverterClass) {
  UnregisterClass(AConverterClass);
}

TObjectToListConverter* TObjectToListConverters::GetConverterFor(const TObject* AObject) {
  const auto* object = dynamic_cast<const TQvxObject*>(AObject);
  if (!object) return nullptr;
  return GetConverterFor(&object->ClassType());
}

TObjectToListConverter* TObjectToListConverters::GetConverterFor(const ClassInfo* AClass) {
  if (!AClass) return nullptr;
  return static_cast<TObjectToListConverter*>(GetAssociationFor(AClass));
}

TObjectToListConverter* TObjectToListConverters::GetConverter(int AIndex) {
  return static_cast<TObjectToListConverter*>(Items(AIndex));
}

QvxPtr<TQvxObjectList> TObjectToListConverters::ConvertToNewList(TQvxObject* AObject) {
  if (TObjectToListConverter* converter = GetConverterFor(AObject)) return converter->ConvertToNewList(AObject);
  return TQvxObjectList::Create(nullptr, false);
}

// ---------------------------------------------------------------------------
// TOLCList

const ClassInfo& TOLCList::SupportedClass() const { return TQvxObjectList::StaticClassType(); }

void TOLCList::ConvertTo(TQvxObject* AObject, TQvxObjectList* ATargetList) const {
  auto* list = static_cast<TQvxObjectList*>(AObject);
  for (int i = 0; i < list->Count(); ++i) ATargetList->Add(list->GetItem(i));
}

TQvxObject* TOLCList::GetItem(TQvxObject* AObject, std::int32_t AIndex) const {
  auto* list = static_cast<TQvxObjectList*>(AObject);
  const std::int32_t count = list->Count();
  const std::int32_t index = AIndex < 0 ? AIndex + count : AIndex;
  return index >= 0 && index < count ? list->GetItem(index) : nullptr;
}

std::int32_t TOLCList::GetCount(TQvxObject* AObject) const { return static_cast<TQvxObjectList*>(AObject)->Count(); }

void RegisterObjectListConverter() { TObjectToListConverters::RegisterConverter(std::make_unique<TOLCList>()); }

void UnregisterObjectListConverter() { TObjectToListConverters::UnregisterConverter(&TOLCList::StaticClassType()); }

}  // namespace qvx
