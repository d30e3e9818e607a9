// Settings objects: a bag of named, typed settings that needs no declaration in
// advance. The first time a value is set under a name, the object creates an
// intrinsic property of the matching kind (with a declaration of its own) for
// it; setting a name that holds another kind replaces the setting by one of the
// new kind. Names are compared ignoring case and surrounding blanks.
//
// TQvxSettingsWithDefault gives such an object a file: "<identifier>.settings.xml"
// in the program's per-user (or all-users) settings folder, loaded and saved with
// retries; errors are raised or silently ignored at the caller's choice.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/QvxGraphics.h"
#include "objects/QvxIPBlob.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObservableObject.h"

namespace qvx {

class TQvxSettings : public TQvxObservableObject {
  QVX_METACLASS(TQvxSettings, TQvxObservableObject)

public:
  // The value of the setting when it exists and is of the kind (or a descendant
  // kind); otherwise ADefault.
  std::string GetString(const std::string& AName, const std::string& ADefault);
  std::int32_t GetInteger(const std::string& AName, std::int32_t ADefault);
  double GetDouble(const std::string& AName, double ADefault);
  bool GetBoolean(const std::string& AName, bool ADefault);
  // A new picture owned by the caller, copied from the picture setting of that
  // name; nothing when there is no such setting or it holds no picture.
  std::unique_ptr<TGraphic> GetNewGraphic(const std::string& AName);
  // The content of the byte-block setting of that name (owned by the setting,
  // positioned at its start), or nothing.
  TMemoryStream* GetNewBlob(const std::string& AName);

  // Finds or creates the setting of the kind, then sets its value (observers
  // hear of the change as for any property).
  void SetString(const std::string& AName, const std::string& AValue);
  void SetInteger(const std::string& AName, std::int32_t AValue);
  void SetDouble(const std::string& AName, double AValue);
  void SetBoolean(const std::string& AName, bool AValue);
  // The picture is copied into the setting; nothing empties it.
  void SetGraphic(const std::string& AName, const TGraphic* AGraphic);
  // The stream's whole content is copied; nothing empties the setting.
  void SetBLOB(const std::string& AName, TStream* AStream);

  // The property named APropName when it is of AClass or a descendant; a
  // property of another kind under that name is removed first; a missing one is
  // created with a declaration of this object.
  TQvxIntrinsicProperty* GetOrCreateIntrinsicProperty(const std::string& APropName,
                                                      const TQvxIntrinsicPropertyClass* AClass);

  // With another settings object as the source: the object gets exactly the
  // source's settings, of the same kinds, then their values. Other sources are
  // copied as by any observable object.
  void CopyIntrinsicPropertiesFrom(TQvxObservableObject* ASource, TCopyIPOptions AOptions) override;
  using TQvxObservableObject::CopyIntrinsicPropertiesFrom;

  // The declarations this object made for its settings.
  int OwnDeclarationCount() const { return static_cast<int>(FDeclarationsGarbageCollect.size()); }

protected:
  void _Destroy() override;

private:
  template <class T>
  T* findSetting(const std::string& AName) {
    return dynamic_cast<T*>(GetIntrinsicPropertyByName(AName));
  }
  bool ownsDeclaration(const TQvxIntrinsicPropertyDeclaration* ADeclaration) const;
  void dropDeclaration(const TQvxIntrinsicPropertyDeclaration* ADeclaration);

  // Declarations live as long as the object: its properties refer to them.
  std::vector<std::unique_ptr<TQvxIntrinsicPropertyDeclaration>> FDeclarationsGarbageCollect;
};

class TQvxSettingsWithDefault : public TQvxSettings {
  QVX_METACLASS(TQvxSettingsWithDefault, TQvxSettings)

public:
  // "<identifier>.settings.xml".
  static std::string GetDefaultSettingsFilename(const std::string& ASettingsIdentifier);
  // The user settings folder of the application (the user's own with
  // ADiscriminateUser, else the one of all users) followed by the file name.
  static std::string MakeDefaultSettingsFileName(const std::string& AAppIdentifier,
                                                 const std::string& ASettingsIdentifier, bool ADiscriminateUser);

  const std::string& CachedFileName() const { return FCachedFileName; }
  bool ReportPersistenceErrors() const { return FReportPersistenceErrors; }
  void SetReportPersistenceErrors(bool AValue) { FReportPersistenceErrors = AValue; }
  bool AutoSaveOnDestroy() const { return FAutoSaveOnDestroy; }
  void SetAutoSaveOnDestroy(bool AValue) { FAutoSaveOnDestroy = AValue; }

  virtual void AfterLoadFromFile() {}
  virtual void BeforeSaveToFile() {}
  // MakeDefaultSettingsFileName; a descendant may answer another place.
  virtual std::string GetDefaultFileName(const std::string& AAppIdentifier, const std::string& ASettingsIdentifier,
                                         bool ADiscriminateUser);
  virtual void SaveToFile(const std::string& AFileName);
  virtual void LoadFromFile(const std::string& AFileName);

  void LoadFromDefault(const std::string& AAppIdentifier, const std::string& ASettingsIdentifier,
                       bool ADiscriminateUser);
  void SaveToDefault(const std::string& AAppIdentifier, const std::string& ASettingsIdentifier, bool ADiscriminateUser);
  // Exception "Cannot load %s from cached file name because it hasn't been cached yet".
  void LoadFromCachedFileName();
  // Exception "Cannot persist %s to cached file name because it hasn't been cached yet".
  void SaveToCachedFileName();

  // Tries of reading or writing the file, and the pause after a failed try.
  static constexpr int kPersistTries = 10;
  static constexpr int kPersistRetryPauseMs = 50;

protected:
  // Saves to the cached file first when AutoSaveOnDestroy is set.
  void _Destroy() override;

private:
  enum class TPersistMode { Load, Save };
  void Persist(const std::string& AFileName, TPersistMode AMode);

  std::string FCachedFileName;
  bool FReportPersistenceErrors = false;
  bool FAutoSaveOnDestroy = false;
};

}  // namespace qvx
