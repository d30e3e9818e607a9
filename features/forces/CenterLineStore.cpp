/*
 * Defines the cylindrical centre-line object with its persister, and reads stored lists of objects
 * from a project, a file or a text. All three ways of reading end in one loader, which gives
 * either a complete list or null. The object keeps its vectors as separate double properties whose
 * names are put together from a prefix and a component. The classes have to be registered before a
 * store that contains such objects is read.
 */
#include "features/forces/CenterLineStore.h"

#include <filesystem>

#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "project/ProjectFiler.h"
#include "runtime/Streams.h"
#include "storage/HSJSON.h"
#include "storage/HierarchicPersisters.h"

namespace qvx {

namespace center_line_store {

// Each prefix is joined with each component, giving 15 property names from "CylOriginX" to
// "CylAxis3Z". Declaration and access build the names alike, so a changed entry must be changed
// for the callers that pass a prefix too.
const char* const kVectorPrefixes[] = {"CylOrigin", "CylEndPoint", "CylAxis1", "CylAxis2", "CylAxis3"};
const char* const kComponents[] = {"X", "Y", "Z"};

// Loads the list from the source; null when any message was collected.
template <class Source>
QvxPtr<TQvxObservableObjectList> LoadStore(Source&& ASource) {
  auto list = MetaClassAccess::Downcast<TQvxObservableObjectList>(TQvxObservableObjectList::Create(nullptr, true));
  THPReadErrorList errors;
  THierarchicPersisters::LoadObject(list.get(), std::forward<Source>(ASource), &THSJSON::StaticClassType(), &errors);
  // One message is enough to discard the whole list, even if some objects were loaded; callers
  // never get a partial result.
  if (errors.Count() > 0) return nullptr;
  return list;
}

}  // namespace center_line_store

TQvxIntrinsicPropertyDeclarationList* TSFCenterLineCylindricalObject::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  list->Add("SourceName", &TIPText::StaticClassType(), {}, "");
  for (const char* prefix : center_line_store::kVectorPrefixes)
    for (const char* component : center_line_store::kComponents)
      list->Add(std::string(prefix) + component, &TIPDouble::StaticClassType(), {}, "");
  return list;
}

std::string TSFCenterLineCylindricalObject::SourceName() { return Property<TIPText>("SourceName")->GetValue(); }

void TSFCenterLineCylindricalObject::SetSourceName(const std::string& AValue) {
  Property<TIPText>("SourceName")->SetValue(AValue);
}

TVector3d TSFCenterLineCylindricalObject::vector(const std::string& APrefix) {
  TVector3d result{};
  // The prefix has to be one of kVectorPrefixes, as only those have declared properties.
  for (int i = 0; i < 3; ++i) result[i] = Property<TIPDouble>(APrefix + center_line_store::kComponents[i])->Value();
  return result;
}

void TSFCenterLineCylindricalObject::setVector(const std::string& APrefix, const TVector3d& AValue) {
  // The components are set one after another, not as a single change.
  for (int i = 0; i < 3; ++i) Property<TIPDouble>(APrefix + center_line_store::kComponents[i])->SetValue(AValue[i]);
}

void THPSFCenterLineCylindricalObject::AddAdditionalPersistObjects(TObject* AObject, TAdditionalPersistObjects& AList) {
  THPSFCenterLineDataObject::AddAdditionalPersistObjects(AObject, AList);
  // The cast is unchecked, so this persister may only be given objects of the cylindrical class.
  AList.Add("SourceID", static_cast<TSFCenterLineCylindricalObject*>(AObject)->SourceIDRef());
}

QvxPtr<TQvxObservableObjectList> ReadCenterLineStore(TProjectFiler& AProjectFiler) {
  const std::string fileName = AProjectFiler.GetFileRead(kCenterLineStoreExtension, -1);
  // Null stands for a missing store as well as for one that failed to load.
  if (fileName.empty()) return nullptr;
  return ReadCenterLineStoreFile(fileName);
}

QvxPtr<TQvxObservableObjectList> ReadCenterLineStoreFile(const std::string& AFileName) {
  // With the error code passed in, a failed file query does not throw but counts as no file.
  std::error_code error;
  if (AFileName.empty() || !std::filesystem::is_regular_file(AFileName, error)) return nullptr;
  return center_line_store::LoadStore(AFileName);
}

QvxPtr<TQvxObservableObjectList> ReadCenterLineStoreText(const std::string& AText) {
  TMemoryViewStream stream(AText.data(), static_cast<std::int64_t>(AText.size()));
  // The cast makes the template see a TStream& instead of the derived stream type.
  return center_line_store::LoadStore(static_cast<TStream&>(stream));
}

void RegisterCenterLineStoreClasses() {
  TQvxObjectClassRegistry::RegisterClassIfAbsent(&TSFCenterLineCylindricalObject::StaticClassType());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPSFCenterLineCylindricalObject>());
}

void UnregisterCenterLineStoreClasses() {
  // Undone in the reverse order of registration: the persister goes before the class it serves.
  THierarchicPersisters::UnregisterPersister(&THPSFCenterLineCylindricalObject::StaticClassType());
  TQvxObjectClassRegistry::UnregisterClass(&TSFCenterLineCylindricalObject::StaticClassType());
}

}  // namespace qvx
