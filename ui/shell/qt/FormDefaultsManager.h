// Remembers what a user last entered in a dialog: the manager walks the form's
// widgets and actions, asks a callback for each one's setting name, and copies
// the value of every supported control from or to a settings object with a
// per-user default file ("<identifier>.settings.xml").
//
// The walk takes the form's children in creation order, depth first, a
// widget's own children right after it; the kinds, tested in this order: the
// value edit (its value), a combo box (its text), a line edit (its text), an
// action (checked state; a change is made by triggering it), an image label (a
// QLabel marked with MarkImageLabel: its picture), a check box (checked state).
// Other widgets are walked but hold no value; a component without a name is
// left alone.
//
//   TFormDefaultsManager defaults(dialog, TFormDefaultsManager::GetDefaultSettingNameForControl,
//                                 "Quelto3D", "Print", true);
//   defaults.InitializeControlsFromSettings();   // while the dialog is built
//   defaults.SaveControlsToSettings();           // when the user confirms
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

#include "runtime/QvxPtr.h"
#include "storage/QvxSettings.h"

class QLabel;
class QWidget;

namespace qvx {

// The setting name of a component; an empty name leaves it alone.
using TSettingNameGetter = std::function<std::string(QObject* AComponent)>;

// A resumable walk over a form's components: the widgets and actions below the
// parent, in creation order, a widget's own components right after it.
class TComponentsGeneratorForSettings {
public:
  explicit TComponentsGeneratorForSettings(QObject* AParentComponent);
  // Moves to the next component; false when the walk is over.
  bool Next();
  QObject* CurrentComponent() const { return FCurrent; }

private:
  std::vector<QObject*> FPending;
  QObject* FCurrent = nullptr;
};

class TFormDefaultsManager {
public:
  // Over settings the caller owns.
  TFormDefaultsManager(QWidget* AForm, TSettingNameGetter ASettingNameGetter, TQvxSettingsWithDefault* ASettings);
  // Over settings of its own, loaded from the per-user (ADiscriminateUser) or
  // shared default file of the identifiers; a file that cannot be read leaves
  // them empty, silently.
  TFormDefaultsManager(QWidget* AForm, TSettingNameGetter ASettingNameGetter, const std::string& AAppIdentifier,
                       const std::string& ASettingsIdentifier, bool ADiscriminateUser);
  TFormDefaultsManager(const TFormDefaultsManager&) = delete;
  TFormDefaultsManager& operator=(const TFormDefaultsManager&) = delete;
  // Frees its own settings, without saving.
  ~TFormDefaultsManager();

  // The component's object name.
  static std::string GetDefaultSettingNameForControl(QObject* AComponent);
  // Marks a label as an image whose picture is remembered.
  static void MarkImageLabel(QLabel* ALabel);
  static bool IsImageLabel(const QObject* AComponent);

  TQvxSettingsWithDefault* Settings() const { return FSettings; }
  void InitializeControlsFromSettings();
  // Stores the controls, then saves the settings to the file they were loaded
  // from (nothing is written for settings that were not loaded from one).
  void SaveControlsToSettings();

private:
  void ForEachNamed(const std::function<void(QObject*, const std::string&)>& AHandle);

  QPointer<QWidget> FForm;
  TSettingNameGetter FSettingNameGetter;
  QvxPtr<TQvxSettingsWithDefault> FOwnedSettings;
  TQvxSettingsWithDefault* FSettings = nullptr;
};

}  // namespace qvx
