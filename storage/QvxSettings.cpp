/*
 * Settings are kept as intrinsic properties looked up by name: the typed getters fall back to a
 * default or null when a lookup gives nothing, while the setters create the property or replace
 * one of another kind. Each property made here refers to a declaration held in
 * FDeclarationsGarbageCollect, so a declaration has to outlive its property, and removal, copying
 * and destruction follow that order. The second half moves a whole settings object to or from a
 * file: the extension picks the storage class, a persister found for the object fills or reads the
 * storage tree, and the file name is remembered for later loads, saves and the automatic save on
 * destruction.
 */
#include "storage/QvxSettings.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "storage/HierarchicPersisters.h"
#include "storage/HierarchicStorage.h"
#include "storage/QueltoRegistry.h"

namespace qvx {

namespace qvx_settings_detail {

// The file's extension from its last '.' on (empty when the last path element has none).
std::string SettingsFileExtension(const std::string& AFileName) {
  // Both slash kinds count as separators, and a dot before the last one belongs to a folder:
  // "a.b/settings" has its slash at 3 and its dot at 1, so the result is empty, while
  // "x.settings.xml" gives ".xml".
  const std::size_t slash = AFileName.find_last_of("/\\");
  const std::size_t dot = AFileName.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  return AFileName.substr(dot);
}

// Runs the action up to `tries` times, pausing after each failed try; the
// error of the last try passes on.
template <class Action>
void WithRetries(int tries, Action&& action) {
  // With tries = 3 there are at most three runs and two pauses, as the last failure is rethrown
  // before the sleep. The action runs at least once even for tries below 1. Errors not derived
  // from Exception are not retried.
  for (int attempt = 1;; ++attempt) {
    try {
      action();
      return;
    } catch (const Exception&) {
      if (attempt >= tries) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(TQvxSettingsWithDefault::kPersistRetryPauseMs));
  }
}

}  // namespace qvx_settings_detail

using namespace qvx_settings_detail;

// ---------------------------------------------------------------------------
// TQvxSettings

std::string TQvxSettings::GetString(const std::string& AName, const std::string& ADefault) {
  TIPText* property = findSetting<TIPText>(AName);
  return property ? property->Value() : ADefault;
}

std::int32_t TQvxSettings::GetInteger(const std::string& AName, std::int32_t ADefault) {
  TIPInteger* property = findSetting<TIPInteger>(AName);
  return property ? property->Value() : ADefault;
}

double TQvxSettings::GetDouble(const std::string& AName, double ADefault) {
  TIPDouble* property = findSetting<TIPDouble>(AName);
  return property ? property->Value() : ADefault;
}

bool TQvxSettings::GetBoolean(const std::string& AName, bool ADefault) {
  TIPBoolean* property = findSetting<TIPBoolean>(AName);
  return property ? property->Value() : ADefault;
}

std::unique_ptr<TGraphic> TQvxSettings::GetNewGraphic(const std::string& AName) {
  TIPImage* property = findSetting<TIPImage>(AName);
  return property ? property->GetNewGraphic() : nullptr;
}

// No copy is made here: the caller gets the stream pointer the property hands out, rewound so that
// reading starts at the first byte. Null means there is no such blob setting.
TMemoryStream* TQvxSettings::GetNewBlob(const std::string& AName) {
  TIPBlob* property = findSetting<TIPBlob>(AName);
  if (!property) return nullptr;
  property->Value()->SetPosition(0);
  return property->Value();
}

void TQvxSettings::SetGraphic(const std::string& AName, const TGraphic* AGraphic) {
  // The static_cast here and in the other setters relies on GetOrCreateIntrinsicProperty returning
  // either a property whose class inherits from the one passed or a new one created by that class.
  static_cast<TIPImage*>(GetOrCreateIntrinsicProperty(AName, &TIPImage::StaticClassType()))->LoadFromGraphic(AGraphic);
}

void TQvxSettings::SetBLOB(const std::string& AName, TStream* AStream) {
  static_cast<TIPBlob*>(GetOrCreateIntrinsicProperty(AName, &TIPBlob::StaticClassType()))->SetValue(AStream);
}

void TQvxSettings::SetString(const std::string& AName, const std::string& AValue) {
  static_cast<TIPText*>(GetOrCreateIntrinsicProperty(AName, &TIPText::StaticClassType()))->SetValue(AValue);
}

void TQvxSettings::SetInteger(const std::string& AName, std::int32_t AValue) {
  static_cast<TIPInteger*>(GetOrCreateIntrinsicProperty(AName, &TIPInteger::StaticClassType()))->SetValue(AValue);
}

void TQvxSettings::SetDouble(const std::string& AName, double AValue) {
  static_cast<TIPDouble*>(GetOrCreateIntrinsicProperty(AName, &TIPDouble::StaticClassType()))->SetValue(AValue);
}

void TQvxSettings::SetBoolean(const std::string& AName, bool AValue) {
  static_cast<TIPBoolean*>(GetOrCreateIntrinsicProperty(AName, &TIPBoolean::StaticClassType()))->SetValue(AValue);
}

// Compares by address, not by name. It separates declarations made for this object alone from
// class-level ones, which must not be freed here.
bool TQvxSettings::ownsDeclaration(const TQvxIntrinsicPropertyDeclaration* ADeclaration) const {
  for (const auto& declaration : FDeclarationsGarbageCollect)
    if (declaration.get() == ADeclaration) return true;
  return false;
}

// Frees the declaration, so no property may still refer to it. A declaration not in the list is
// ignored.
void TQvxSettings::dropDeclaration(const TQvxIntrinsicPropertyDeclaration* ADeclaration) {
  for (auto it = FDeclarationsGarbageCollect.begin(); it != FDeclarationsGarbageCollect.end(); ++it)
    if (it->get() == ADeclaration) {
      FDeclarationsGarbageCollect.erase(it);
      return;
    }
}

// Reuses a property of the wanted class or a descendant, otherwise makes one. If "Width" is held
// as TIPInteger, SetInteger keeps the property, whereas SetString removes it with its own
// declaration and adds a TIPText under the same name.
TQvxIntrinsicProperty* TQvxSettings::GetOrCreateIntrinsicProperty(const std::string& APropName,
                                                                  const TQvxIntrinsicPropertyClass* AClass) {
  if (!AClass) throw EArgumentNilException("A setting needs a property class");
  TQvxIntrinsicPropertyList* properties = GetIntrinsicPropertyList();
  TQvxIntrinsicProperty* property = properties->GetByName(APropName);
  if (property && !property->ClassType().InheritsFrom(AClass)) {
    // A setting of another kind: replaced. Its own declaration goes with it, so
    // that a copy of this object does not bring the old kind back.
    TQvxIntrinsicPropertyDeclaration* oldDeclaration = property->Declaration();
    // The property leaves the list before its declaration is freed, because it refers to that
    // declaration.
    properties->Remove(property);
    if (ownsDeclaration(oldDeclaration)) dropDeclaration(oldDeclaration);
    property = nullptr;
  }
  if (property) return property;
  auto declaration = std::make_unique<TQvxIntrinsicPropertyDeclaration>(APropName, AClass,
                                                                        TQvxIntrinsicPropertyConfig{}, std::string());
  TQvxIntrinsicPropertyDeclaration* raw = declaration.get();
  // The list owns the declaration before the property is created; raw stays valid because moving
  // the unique_ptr does not move the object it points to.
  FDeclarationsGarbageCollect.push_back(std::move(declaration));
  QvxPtr<TQvxObject> created;
  try {
    created = AClass->Create(this, raw);
  } catch (...) {
    // Without this, a failed creation would leave a declaration that no property uses.
    dropDeclaration(raw);
    throw;
  }
  property = static_cast<TQvxIntrinsicProperty*>(created.release());
  properties->Add(property);
  return property;
}

// Rebuilds this object's set of properties to match the source, then copies the values. A source
// that is null or not a TQvxSettings goes to the base method, which leaves the declarations here
// alone.
void TQvxSettings::CopyIntrinsicPropertiesFrom(TQvxObservableObject* ASource, TCopyIPOptions AOptions) {
  auto* source = dynamic_cast<TQvxSettings*>(ASource);
  if (!source) {
    TQvxObservableObject::CopyIntrinsicPropertiesFrom(ASource, AOptions);
    return;
  }
  // Copying onto itself must stop here, since the Clear below would wipe the very settings to be
  // copied.
  if (source == this) return;
  TQvxIntrinsicPropertyList* properties = GetIntrinsicPropertyList();
  // Properties are cleared before the declarations they refer to.
  properties->Clear();
  FDeclarationsGarbageCollect.clear();
  // One property per setting of the source: the class-level ones from the same
  // declaration, the source's own ones from a duplicate declaration kept here.
  TQvxIntrinsicPropertyList* sourceProperties = source->GetIntrinsicPropertyList();
  for (int i = 0; i < sourceProperties->Count(); ++i) {
    TQvxIntrinsicProperty* sourceProperty = sourceProperties->GetItem(i);
    TQvxIntrinsicPropertyDeclaration* declaration = sourceProperty->Declaration();
    if (!declaration) continue;
    // A declaration owned by the source dies with the source, so this object needs its own
    // duplicate. Class-level declarations are shared as they are.
    if (source->ownsDeclaration(declaration)) {
      FDeclarationsGarbageCollect.push_back(declaration->CreateDuplicate());
      declaration = FDeclarationsGarbageCollect.back().get();
    }
    properties->Add(declaration->CreateInstanceOfProperty(this));
  }
  // Values are copied only now, when the loop has given each declared source property a
  // counterpart here.
  TQvxObservableObject::CopyIntrinsicPropertiesFrom(properties, sourceProperties, AOptions);
}

void TQvxSettings::_Destroy() {
  // The properties go first: they refer to the declarations.
  inherited::_Destroy();
  FDeclarationsGarbageCollect.clear();
}

// ---------------------------------------------------------------------------
// TQvxSettingsWithDefault

std::string TQvxSettingsWithDefault::GetDefaultSettingsFilename(const std::string& ASettingsIdentifier) {
  // "Main" becomes "Main.settings.xml"; its last extension, ".xml", is what later selects the
  // storage class.
  return Format("%s.settings.xml", {ASettingsIdentifier});
}

std::string TQvxSettingsWithDefault::MakeDefaultSettingsFileName(const std::string& AAppIdentifier,
                                                                 const std::string& ASettingsIdentifier,
                                                                 bool ADiscriminateUser) {
  // The two parts are joined as they are, so the folder has to end with its separator.
  return GetUserSettingsFolder(AAppIdentifier, ADiscriminateUser) + GetDefaultSettingsFilename(ASettingsIdentifier);
}

std::string TQvxSettingsWithDefault::GetDefaultFileName(const std::string& AAppIdentifier,
                                                        const std::string& ASettingsIdentifier,
                                                        bool ADiscriminateUser) {
  return MakeDefaultSettingsFileName(AAppIdentifier, ASettingsIdentifier, ADiscriminateUser);
}

void TQvxSettingsWithDefault::LoadFromDefault(const std::string& AAppIdentifier, const std::string& ASettingsIdentifier,
                                              bool ADiscriminateUser) {
  LoadFromFile(GetDefaultFileName(AAppIdentifier, ASettingsIdentifier, ADiscriminateUser));
}

void TQvxSettingsWithDefault::SaveToDefault(const std::string& AAppIdentifier, const std::string& ASettingsIdentifier,
                                            bool ADiscriminateUser) {
  SaveToFile(GetDefaultFileName(AAppIdentifier, ASettingsIdentifier, ADiscriminateUser));
}

void TQvxSettingsWithDefault::LoadFromFile(const std::string& AFileName) { Persist(AFileName, TPersistMode::Load); }

void TQvxSettingsWithDefault::SaveToFile(const std::string& AFileName) { Persist(AFileName, TPersistMode::Save); }

void TQvxSettingsWithDefault::LoadFromCachedFileName() {
  // The name is set by Persist, so an earlier load or save must have got that far. This error is
  // raised even when FReportPersistenceErrors is off.
  if (FCachedFileName.empty())
    throw Exception(Format("Cannot load %s from cached file name because it hasn't been cached yet", {ClassName()}));
  LoadFromFile(FCachedFileName);
}

void TQvxSettingsWithDefault::SaveToCachedFileName() {
  if (FCachedFileName.empty())
    throw Exception(Format("Cannot persist %s to cached file name because it hasn't been cached yet", {ClassName()}));
  SaveToFile(FCachedFileName);
}

// Shared path of loading and saving. With FReportPersistenceErrors off, a missing storage class or
// persister and any Exception from the transfer end the call silently.
void TQvxSettingsWithDefault::Persist(const std::string& AFileName, TPersistMode AMode) {
  TStorageClass storageClass = THierarchicStorageRegistry::GetStorageByExtension(SettingsFileExtension(AFileName));
  if (!storageClass) {
    if (FReportPersistenceErrors)
      throw Exception(Format("Did not find storage class for file type \"%s\"", {SettingsFileExtension(AFileName)}));
    return;
  }
  // Remembered before the file is touched, so a load of a file that does not exist yet still sets
  // the target for a later save. An unknown extension keeps the previous name.
  FCachedFileName = AFileName;
  std::unique_ptr<THierarchicStorage> root = storageClass->Create("Settings");
  THPObject* persister = THierarchicPersisters::GetPersisterForObject(this);
  if (!persister) {
    if (FReportPersistenceErrors) throw Exception(Format("Did not find persister for class \"%s\"", {ClassName()}));
    return;
  }
  if (AMode == TPersistMode::Load) {
    std::error_code ec;
    // A missing file is no error: the current settings stay and AfterLoadFromFile is not called.
    // The error_code overload turns a failed check into false instead of an exception.
    if (!std::filesystem::is_regular_file(AFileName, ec)) return;
    try {
      // Only the file read is retried; filling the object from the tree happens once, after a read
      // has succeeded.
      WithRetries(kPersistTries, [&] { root->LoadFromFile(AFileName, true); });
      persister->LoadObjectDirectlyFromStorage(this, *root, nullptr);
      AfterLoadFromFile();
    } catch (const Exception& e) {
      if (FReportPersistenceErrors) throw Exception(Format("File \"%s\" is corrupt,\r\n%s", {AFileName, e.Message()}));
    }
    return;
  }
  try {
    // The hook runs before the persister reads the object, so changes it makes are saved. The tree
    // is built once and only the write is repeated.
    BeforeSaveToFile();
    persister->PersistObjectDirectlyInStorage(this, *root);
    WithRetries(kPersistTries, [&] { root->SaveToFile(AFileName, true); });
  } catch (const Exception& e) {
    if (FReportPersistenceErrors)
      throw Exception(Format("Cannot write to file \"%s\",\r\n%s", {AFileName, e.Message()}));
  }
}

void TQvxSettingsWithDefault::_Destroy() {
  try {
    // Saving has to come before the inherited _Destroy, which releases the properties that the
    // persister reads. Checking the name first avoids the exception for an object never loaded or
    // saved.
    if (FAutoSaveOnDestroy && !FCachedFileName.empty()) SaveToCachedFileName();
  } catch (...) {
    // The object is destroyed all the same; the error goes on to be logged.
    inherited::_Destroy();
    throw;
  }
  inherited::_Destroy();
}

}  // namespace qvx
