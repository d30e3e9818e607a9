/*
 * Copies values between a form's controls and a settings object, under names supplied by a
 * callback. Loading and saving share ForEachNamed, which drives the walk and hands on each
 * component with a non-empty name; a chain of casts then picks the branch for its kind. Both
 * chains test the kinds in the same order, so a value is read back with the type it was written
 * with. Loading falls back on what the control already shows, so an absent setting changes
 * nothing.
 */
#include "ui/shell/qt/FormDefaultsManager.h"

#include <QAction>
#include <QBuffer>
#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <utility>

#include "objects/QvxGraphics.h"
#include "runtime/Exceptions.h"
#include "ui/shell/qt/QvxValueEdit.h"
#include "visualization/core/qt/GraphicImage.h"

namespace qvx {

namespace form_defaults {

// What a combo box's stored text is read with when there is none: no item has it.
constexpr const char* kNoComboText = "knyoviwbtysk";
// Dynamic property set by MarkImageLabel; on a label without it the lookup gives an invalid
// QVariant, which converts to false.
constexpr const char* kImageLabelProperty = "qvxImageLabel";

// Layouts and other plain objects are children of a widget too; this test makes the walk pass over
// them.
bool IsSupportedKind(const QObject* AObject) {
  return qobject_cast<const QWidget*>(AObject) != nullptr || qobject_cast<const QAction*>(AObject) != nullptr;
}

// The picture of a stored graphic; null when it holds none that decodes or draws. A metafile is drawn at the
// size its header gives (at most 1024 pixels a side), else at 320 by 240.
QPixmap PixmapOf(const TGraphic& AGraphic) {
  // Each side is limited on its own: 2000 by 500 becomes 1024 by 500. A side of 0 or less ends as
  // 0, which makes the size empty and replaces both sides.
  QSize size(std::clamp(AGraphic.Width(), 0, 1024), std::clamp(AGraphic.Height(), 0, 1024));
  if (size.isEmpty()) size = QSize(320, 240);
  const QImage image = GraphicImage(AGraphic, size);
  return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

// A label's picture as a PNG graphic (empty without a picture).
std::unique_ptr<TPngImage> PngOf(const QLabel& ALabel) {
  auto graphic = std::make_unique<TPngImage>();
  const QPixmap pixmap = ALabel.pixmap();
  if (pixmap.isNull()) return graphic;
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  if (!pixmap.save(&buffer, "PNG")) return graphic;
  graphic->LoadFromBytes(std::vector<std::uint8_t>(data.begin(), data.end()));
  return graphic;
}

// The comparison ignores case and outer spaces, and the first match wins: a stored " a4 " selects
// the item "A4". Text that matches no item leaves the selection alone.
void LoadComboBox(QComboBox& ABox, TQvxSettings& ASettings, const std::string& AName) {
  const QString text = QString::fromStdString(ASettings.GetString(AName, kNoComboText)).trimmed();
  for (int i = 0; i < ABox.count(); ++i) {
    if (ABox.itemText(i).trimmed().compare(text, Qt::CaseInsensitive) != 0) continue;
    // Selecting another item fires the box's change signal.
    if (ABox.currentIndex() != i) ABox.setCurrentIndex(i);
    return;
  }
}

// Triggering runs the handlers a user's click would run, so it is done only when the stored state
// differs from the present one.
void LoadAction(QAction& AAction, TQvxSettings& ASettings, const std::string& AName) {
  const bool stored = ASettings.GetBoolean(AName, AAction.isChecked());
  if (stored == AAction.isChecked()) return;
  AAction.trigger();
  // A disabled action ignores trigger, and a handler may switch the state back, so a state that
  // still differs is set directly.
  if (AAction.isChecked() != stored) AAction.setChecked(stored);
}

void LoadImage(QLabel& ALabel, TQvxSettings& ASettings, const std::string& AName) {
  std::unique_ptr<TGraphic> graphic;
  try {
    graphic = ASettings.GetNewGraphic(AName);
  } catch (const Exception&) {
    // A stored picture that cannot be read leaves the label as designed.
    return;
  }
  // Each failure returns before the label is touched; it is cleared only once a replacement
  // picture is ready.
  if (!graphic || graphic->Empty()) return;
  const QPixmap pixmap = PixmapOf(*graphic);
  if (pixmap.isNull()) return;
  ALabel.clear();
  ALabel.setPixmap(pixmap);
}

}  // namespace form_defaults

using namespace form_defaults;

// The list is a stack read from its back, hence the reversed order: children A, B, C are stored as
// C, B, A and A comes out first. A null parent leaves it empty, so the first Next returns false.
// It holds plain pointers, so the components must stay alive until the walk ends.
TComponentsGeneratorForSettings::TComponentsGeneratorForSettings(QObject* AParentComponent) {
  if (AParentComponent == nullptr) return;
  const QObjectList& children = AParentComponent->children();
  FPending.assign(children.rbegin(), children.rend());
}

bool TComponentsGeneratorForSettings::Next() {
  while (!FPending.empty()) {
    QObject* object = FPending.back();
    FPending.pop_back();
    if (qobject_cast<QWidget*>(object) != nullptr) {
      // The children go on top of the stack, ahead of the widget's remaining siblings: a panel P
      // holding X and Y, followed by Q, gives P, X, Y, Q. They are read before the caller handles
      // the widget, so children added to it during that handling are not visited.
      const QObjectList& children = object->children();
      FPending.insert(FPending.end(), children.rbegin(), children.rend());
    }
    if (IsSupportedKind(object)) {
      FCurrent = object;
      return true;
    }
  }
  FCurrent = nullptr;
  return false;
}

// FOwnedSettings stays empty here, so the caller's settings must outlive the manager.
TFormDefaultsManager::TFormDefaultsManager(QWidget* AForm, TSettingNameGetter ASettingNameGetter,
                                           TQvxSettingsWithDefault* ASettings)
    : FForm(AForm), FSettingNameGetter(std::move(ASettingNameGetter)), FSettings(ASettings) {}

TFormDefaultsManager::TFormDefaultsManager(QWidget* AForm, TSettingNameGetter ASettingNameGetter,
                                           const std::string& AAppIdentifier, const std::string& ASettingsIdentifier,
                                           bool ADiscriminateUser)
    : FForm(AForm), FSettingNameGetter(std::move(ASettingNameGetter)) {
  FOwnedSettings = TQvxSettingsWithDefault::Create(nullptr);
  FSettings = FOwnedSettings.get();
  // Switched off before the load, so that a failure to read the file is already covered.
  FSettings->SetReportPersistenceErrors(false);
  FSettings->LoadFromDefault(AAppIdentifier, ASettingsIdentifier, ADiscriminateUser);
}

TFormDefaultsManager::~TFormDefaultsManager() = default;

// Null, an unnamed component and an inner part such as a spin box's "qt_spinbox_lineedit" all give
// an empty name, which ForEachNamed skips.
std::string TFormDefaultsManager::GetDefaultSettingNameForControl(QObject* AComponent) {
  if (AComponent == nullptr) return {};
  // Qt names the inner parts of its own widgets "qt_..."; they are no controls of the form.
  const QString name = AComponent->objectName();
  return name.startsWith(QStringLiteral("qt_")) ? std::string() : name.toStdString();
}

void TFormDefaultsManager::MarkImageLabel(QLabel* ALabel) {
  if (ALabel) ALabel->setProperty(kImageLabelProperty, true);
}

// True also guarantees a non-null QLabel; the load and save branches dereference their own cast
// relying on that.
bool TFormDefaultsManager::IsImageLabel(const QObject* AComponent) {
  return qobject_cast<const QLabel*>(AComponent) != nullptr && AComponent->property(kImageLabelProperty).toBool();
}

// FForm turns null when the form is destroyed, which makes a later call do nothing. Components
// given the same name share one setting.
void TFormDefaultsManager::ForEachNamed(const std::function<void(QObject*, const std::string&)>& AHandle) {
  if (!FForm || !FSettingNameGetter || FSettings == nullptr) return;
  TComponentsGeneratorForSettings walk(FForm.data());
  while (walk.Next()) {
    QObject* component = walk.CurrentComponent();
    const std::string name = FSettingNameGetter(component);
    if (!name.empty()) AHandle(component, name);
  }
}

// The setters emit Qt's change signals, so handlers already connected to the controls run in the
// middle of the walk.
void TFormDefaultsManager::InitializeControlsFromSettings() {
  ForEachNamed([this](QObject* AComponent, const std::string& AName) {
    TQvxSettings& settings = *FSettings;
    if (auto* valueEdit = qobject_cast<ui::TQvxValueEdit*>(AComponent))
      valueEdit->SetValue(settings.GetDouble(AName, valueEdit->Value()));
    else if (auto* combo = qobject_cast<QComboBox*>(AComponent)) LoadComboBox(*combo, settings, AName);
    else if (auto* edit = qobject_cast<QLineEdit*>(AComponent))
      edit->setText(QString::fromStdString(settings.GetString(AName, edit->text().toStdString())));
    else if (auto* action = qobject_cast<QAction*>(AComponent)) LoadAction(*action, settings, AName);
    else if (IsImageLabel(AComponent)) LoadImage(*qobject_cast<QLabel*>(AComponent), settings, AName);
    else if (auto* check = qobject_cast<QCheckBox*>(AComponent))
      check->setChecked(settings.GetBoolean(AName, check->isChecked()));
  });
}

// A combo box is stored by its text, not its index, so its item is still found after the list is
// reordered.
void TFormDefaultsManager::SaveControlsToSettings() {
  ForEachNamed([this](QObject* AComponent, const std::string& AName) {
    TQvxSettings& settings = *FSettings;
    if (auto* valueEdit = qobject_cast<ui::TQvxValueEdit*>(AComponent)) settings.SetDouble(AName, valueEdit->Value());
    else if (auto* combo = qobject_cast<QComboBox*>(AComponent))
      settings.SetString(AName, combo->currentText().toStdString());
    else if (auto* edit = qobject_cast<QLineEdit*>(AComponent)) settings.SetString(AName, edit->text().toStdString());
    else if (auto* action = qobject_cast<QAction*>(AComponent)) settings.SetBoolean(AName, action->isChecked());
    else if (IsImageLabel(AComponent)) {
      // A label without a picture still yields an object, so the settings receive an empty graphic
      // rather than null.
      const std::unique_ptr<TPngImage> picture = PngOf(*qobject_cast<QLabel*>(AComponent));
      settings.SetGraphic(AName, picture.get());
    } else if (auto* check = qobject_cast<QCheckBox*>(AComponent)) settings.SetBoolean(AName, check->isChecked());
  });
  // An early return inside ForEachNamed does not end this method, so the settings are tested for
  // null again.
  if (!FSettings || FSettings->CachedFileName().empty()) return;
  FSettings->SaveToCachedFileName();
}

}  // namespace qvx
