/*
 * Edits render settings, colours, mouse behaviour and default visibilities on tabbed pages.
 * LoadControls copies the settings into the controls once, during construction, and ApplyControls
 * writes them back on OK and Apply. Colours work differently: an edit goes straight into the
 * colour manager passed in, so the constructor keeps a backup that CancelChanges copies back. An
 * optional handler is told of the result, with its flag true for Apply and Cancel and false for
 * OK. The render settings, the colour manager and the process-wide settings may each be null, and
 * their part is then skipped or shows defaults.
 */
#include "ui/views/qt/SettingsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/Translate.h"
#include "runtime/Enum.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/GlobalSettings.h"
#include "visualization/core/ManipulatorSettings.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/OpenGLSupport.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace settings_dialog {

QString Text(const char* AText) { return QString::fromStdString(TranslateText(AText)); }

// The width of the two track bars: their range is their width in pixels.
constexpr int kTrackBarWidth = 200;
// The symbol size at the right end of its track bar. Spread over 200 steps, one step is 0.0002.
constexpr double kSymbolSizeAtMaximum = 0.04;
// The colour index of a colour node; group nodes have none.
constexpr int kColorIndexRole = Qt::UserRole + 1;

// The position of a text is the numeric value of its TAAModes entry, so the order must follow that
// enumeration.
const char* const kAntiAliasingTexts[] = {"Off", "2x", "2q", "4x", "4q", "8x", "8q", "16x", "16q"};
// The position plus one is the hardware mode. The last entry must stay last, because
// FillQualityLists removes it when vertex buffer objects are not supported.
const char* const kMethodTexts[] = {"Combatibility mode (very slow)", "Low medium speed, high memory use",
                                    "Medium speed, low memory use", "Above medium speed, high memory use",
                                    "Fastest speed, low memory use "};

// Red sits in the lowest byte: 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF. Higher bits are
// ignored.
QColor QColorOf(TColor AColor) { return QColor(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF); }
// The reverse of QColorOf for the three colour bytes; the alpha value is dropped.
TColor TColorOf(const QColor& AColor) { return AColor.red() | (AColor.green() << 8) | (AColor.blue() << 16); }

QIcon SwatchOf(TColor AColor, const QColor& AOutline) {
  QPixmap pixmap(28, 14);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(AOutline);
  painter.setBrush(QColorOf(AColor));
  // The one pixel outline adds to the given size, so 27 by 13 fills the pixmap of 28 by 14
  // exactly.
  painter.drawRect(0, 0, 27, 13);
  return QIcon(pixmap);
}

}  // namespace settings_dialog

using namespace settings_dialog;

TFrmSettingsDialog::TFrmSettingsDialog(QWidget* AOwner, TOpenGLRenderSettings* ARenderSettings, TColorManager* AColors)
    : QDialog(AOwner), FRenderSettings(ARenderSettings), FColors(AColors) {
  setObjectName("TFrmSettingsDialog");
  setWindowTitle(Text("Settings"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  FPages = new QTabWidget(this);
  // Every page's tab shows: the dialog widens to hold them rather than scrolling them.
  FPages->setUsesScrollButtons(false);
  layout->addWidget(FPages);

  // Visualization.
  auto* visualization = new QWidget(FPages);
  auto* visualizationLayout = new QVBoxLayout(visualization);
  FSizeGroup = new QGroupBox(Text("Size adjustment && shading "), visualization);
  auto* sizeLayout = new QGridLayout(FSizeGroup);
  const auto trackBar = [this](const char* AName) {
    auto* slider = new QSlider(Qt::Horizontal, FSizeGroup);
    slider->setObjectName(AName);
    slider->setTickPosition(QSlider::NoTicks);
    slider->setFixedWidth(kTrackBarWidth);
    slider->setRange(0, kTrackBarWidth);
    return slider;
  };
  FSymbolSize = trackBar("tbSymbolSize");
  FDiffuseShading = trackBar("tbDiffuseShading");
  sizeLayout->addWidget(new QLabel(Text("Symbol size"), FSizeGroup), 0, 0);
  sizeLayout->addWidget(FSymbolSize, 0, 1);
  sizeLayout->addWidget(new QLabel(Text("Diffuse shading"), FSizeGroup), 1, 0);
  sizeLayout->addWidget(FDiffuseShading, 1, 1);
  visualizationLayout->addWidget(FSizeGroup);
  auto* quality = new QGroupBox(Text("Quality"), visualization);
  auto* qualityLayout = new QGridLayout(quality);
  FAntiAliasing = new QComboBox(quality);
  FAntiAliasing->setObjectName("cbFSAA");
  FMethod = new QComboBox(quality);
  FMethod->setObjectName("cbMethod");
  qualityLayout->addWidget(new QLabel(Text("Anti aliasing"), quality), 0, 0);
  qualityLayout->addWidget(FAntiAliasing, 0, 1);
  qualityLayout->addWidget(new QLabel(Text("Rendering method"), quality), 1, 0);
  qualityLayout->addWidget(FMethod, 1, 1);
  visualizationLayout->addWidget(quality);
  visualizationLayout->addStretch();
  FPages->addTab(visualization, Text("Visualization"));

  // Colours.
  auto* colours = new QWidget(FPages);
  auto* coloursLayout = new QVBoxLayout(colours);
  FColorTree = new QTreeWidget(colours);
  FColorTree->setObjectName("TreeColors");
  FColorTree->setHeaderHidden(true);
  FColorTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  FColorTree->setIconSize(QSize(28, 14));
  coloursLayout->addWidget(FColorTree);
  auto* colourButtons = new QHBoxLayout;
  auto* change = new QPushButton(Text("Change..."), colours);
  auto* defaults = new QPushButton(Text("Default colours"), colours);
  colourButtons->addWidget(change);
  colourButtons->addWidget(defaults);
  colourButtons->addStretch();
  coloursLayout->addLayout(colourButtons);
  connect(change, &QPushButton::clicked, this, [this] { ChangeSelectedColor(); });
  connect(defaults, &QPushButton::clicked, this, [this] { ResetColors(); });
  // A double click on a group heading opens no colour dialog, since ChangeSelectedColor ignores
  // its index of -1.
  connect(FColorTree, &QTreeWidget::itemDoubleClicked, this, [this] { ChangeSelectedColor(); });
  FPages->addTab(colours, Text("Colours"));

  // Manipulation.
  auto* manipulation = new QWidget(FPages);
  auto* manipulationLayout = new QVBoxLayout(manipulation);
  auto* defaultAction = new QGroupBox(Text("Default action"), manipulation);
  auto* defaultLayout = new QVBoxLayout(defaultAction);
  FPan = new QRadioButton(Text("Pan"), defaultAction);
  FRotate = new QRadioButton(Text("Rotate"), defaultAction);
  defaultLayout->addWidget(FPan);
  defaultLayout->addWidget(FRotate);
  auto* middle = new QGroupBox(Text("Middle mouse button"), manipulation);
  auto* middleLayout = new QVBoxLayout(middle);
  FMiddleSame = new QRadioButton(Text("Same as left without selection"), middle);
  FMiddleSwitches = new QRadioButton(Text("Switch between pan and rotate"), middle);
  middleLayout->addWidget(FMiddleSame);
  middleLayout->addWidget(FMiddleSwitches);
  manipulationLayout->addWidget(defaultAction);
  manipulationLayout->addWidget(middle);
  manipulationLayout->addStretch();
  FPages->addTab(manipulation, Text("Manipulation"));

  // Results.
  auto* results = new QWidget(FPages);
  auto* resultsLayout = new QVBoxLayout(results);
  FStressForNonporous = new QCheckBox(Text("Show stress for nonporous material [F9]"), results);
  resultsLayout->addWidget(FStressForNonporous);
  resultsLayout->addStretch();
  FPages->addTab(results, Text("Results"));

  // Default visibilities.
  auto* visibilities = new QWidget(FPages);
  auto* visibilitiesLayout = new QVBoxLayout(visibilities);
  FNodes = new QCheckBox(Text("Nodes"), visibilities);
  FStressPoints = new QCheckBox(Text("Stress points"), visibilities);
  FDisabledStructures = new QCheckBox(Text("Disabled structures"), visibilities);
  FReactionForces = new QCheckBox(Text("Reaction forces"), visibilities);
  for (QCheckBox* box : {FNodes, FStressPoints, FDisabledStructures, FReactionForces})
    visibilitiesLayout->addWidget(box);
  visibilitiesLayout->addStretch();
  FPages->addTab(visibilities, Text("Default visibilities"));

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(Text("OK"), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(Text("&Cancel"), QDialogButtonBox::RejectRole);
  FApply = buttons->addButton(Text("&Apply"), QDialogButtonBox::ApplyRole);
  FApply->setVisible(false);
  layout->addWidget(buttons);
  connect(ok, &QPushButton::clicked, this, [this] {
    // The settings are written before the dialog closes, so they are in place when Run returns.
    ApplyControls(false);
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, [this] { CancelChanges(); });
  connect(FApply, &QPushButton::clicked, this, [this] { ApplyControls(true); });

  FSizeGroup->setEnabled(FRenderSettings != nullptr);
  // Tab 1 is the Colours page; a page added in front of it would shift this number.
  FPages->setTabEnabled(1, FColors != nullptr);
  if (FColors) {
    // The backup has to exist before the first edit, since edits do not wait for OK.
    FBackupColors = std::make_unique<TColorManager>();
    FBackupColors->Assign(*FColors);
  }
  // The lists must be filled before LoadControls, which selects rows in them and limits the method
  // to their count.
  FillQualityLists();
  LoadControls();
  FillColorTree();
  FPages->setCurrentIndex(0);
  // Placed once filled: the lists' texts decide the size that shows the pages unclipped.
  RestoreFormPlacement(this, "");
}

TFrmSettingsDialog::~TFrmSettingsDialog() = default;

void TFrmSettingsDialog::closeEvent(QCloseEvent* AEvent) {
  // Saved first, because the QDialog handler hides the dialog.
  SaveFormPlacement(this, "");
  QDialog::closeEvent(AEvent);
}

void TFrmSettingsDialog::SetOnApply(TApplySettings AOnApply) {
  FOnApply = std::move(AOnApply);
  // Setting a handler also shows or hides the Apply button; a caller that wants something else
  // calls ShowApply afterwards.
  ShowApply(static_cast<bool>(FOnApply));
}

void TFrmSettingsDialog::ShowApply(bool AValue) { FApply->setVisible(AValue); }

void TFrmSettingsDialog::FillQualityLists() {
  const TOpenGLSupport& support = GetOpenGLSupport();
  // Unsupported modes are left out, so rows and mode values can differ. If only 2q is missing, 4x
  // stands in row 2 but carries the value 3, which is why the value is stored with the item.
  for (std::size_t code = 0; code < std::size(kAntiAliasingTexts); ++code)
    if (support.SupportedAA().Contains(static_cast<TAAModes>(code)))
      FAntiAliasing->addItem(QString::fromUtf8(kAntiAliasingTexts[code]), static_cast<int>(code));
  // Only this entry is translated. The loop runs upwards from mode 0, so Off comes first whenever
  // it is supported.
  if (FAntiAliasing->count() > 0) FAntiAliasing->setItemText(0, Text("Off"));
  for (const char* method : kMethodTexts) FMethod->addItem(Text(method));
  if (!support.SupportVBO()) FMethod->removeItem(FMethod->count() - 1);
}

void TFrmSettingsDialog::LoadControls() {
  // These rows remain when there are no render settings or the stored mode is not in the list. An
  // empty list gets -1, which ApplyControls checks for.
  FAntiAliasing->setCurrentIndex(FAntiAliasing->count() > 0 ? 0 : -1);
  FMethod->setCurrentIndex(0);
  if (FRenderSettings) {
    // A symbol size of 0.01 gives 0.01 * 200 / 0.04 = 50. Rounding keeps a value that lands just
    // below a step from dropping to the one before. The slider limits larger results to its
    // maximum, so a size above 0.04 shows at the right end.
    FSymbolSize->setValue(
        static_cast<int>(std::lround(FRenderSettings->SymbolSize() * FSymbolSize->maximum() / kSymbolSizeAtMaximum)));
    FDiffuseShading->setValue(
        static_cast<int>(std::lround(FRenderSettings->DiffuseFactor() * FDiffuseShading->maximum())));
    const int aa = FAntiAliasing->findData(static_cast<int>(FRenderSettings->AAMode()));
    if (aa >= 0) FAntiAliasing->setCurrentIndex(aa);
    // Modes count from 1 and rows from 0: mode 5 selects row 4. When the list has only four rows
    // the same mode selects row 3, and mode 0 selects row 0.
    FMethod->setCurrentIndex(std::max(0, std::min(FMethod->count() - 1, FRenderSettings->HardwareMode() - 1)));
  }
  // The process-wide settings exist once the program's settings are read; before that the pages show defaults.
  const TManipulatorSettings defaultsOfManipulators;
  const TManipulatorSettings& manipulators = ManipulatorSettings() ? *ManipulatorSettings() : defaultsOfManipulators;
  (manipulators.PanDefault() ? FPan : FRotate)->setChecked(true);
  (manipulators.MiddleMouseInvertMan() ? FMiddleSwitches : FMiddleSame)->setChecked(true);
  const TGlobalSettings defaultsOfViewer;
  const TGlobalSettings& global = GlobalSettings() ? *GlobalSettings() : defaultsOfViewer;
  FStressForNonporous->setChecked(global.StressForNonporus());
  FNodes->setChecked(global.DisplayNodes());
  FStressPoints->setChecked(global.DisplayStressPoints());
  FDisabledStructures->setChecked(global.DisplayDisabledStructures());
  FReactionForces->setChecked(global.DisplayReactionForces());
}

void TFrmSettingsDialog::FillColorTree() {
  FColorTree->clear();
  if (!FColors) return;
  std::vector<int> indices(static_cast<std::size_t>(FColors->Count()));
  for (int i = 0; i < FColors->Count(); ++i) indices[static_cast<std::size_t>(i)] = i;
  // The colour indices are sorted by name instead of the names themselves, so each item can still
  // carry its index. Equal names stay in index order.
  std::stable_sort(indices.begin(), indices.end(),
                   [](int A, int B) { return TColorManager::GetColorName(A) < TColorManager::GetColorName(B); });
  const QColor outline = palette().color(QPalette::WindowText);
  for (std::size_t g = 0; g < EnumCount<TColorGroups>(); ++g) {
    const auto group = static_cast<TColorGroups>(g);
    auto* node = new QTreeWidgetItem(FColorTree, {QString::fromStdString(TranslateText(ColorGroupCaption(group)))});
    // The -1 marks a group heading as having no colour to edit.
    node->setData(0, kColorIndexRole, -1);
    for (const int index : indices) {
      const std::string name = TColorManager::GetColorName(index);
      // A colour that belongs to several groups gets an item under each of them, and one without a
      // name gets none.
      if (name.empty() || !TColorManager::GetColorGroup(index).Contains(group)) continue;
      auto* item = new QTreeWidgetItem(node, {QString::fromStdString(name)});
      item->setData(0, kColorIndexRole, index);
      item->setIcon(0, SwatchOf(FColors->GetColor(index), outline));
    }
  }
  FColorTree->expandAll();
}

// Replaces only the icons, which keeps the selection and the expanded groups as they are. It
// visits all items because one colour may appear in several groups. FColors must not be null here;
// both callers check it first.
void TFrmSettingsDialog::RedrawColors() {
  const QColor outline = palette().color(QPalette::WindowText);
  for (int g = 0; g < FColorTree->topLevelItemCount(); ++g) {
    QTreeWidgetItem* node = FColorTree->topLevelItem(g);
    for (int i = 0; i < node->childCount(); ++i) {
      QTreeWidgetItem* item = node->child(i);
      item->setIcon(0, SwatchOf(FColors->GetColor(item->data(0, kColorIndexRole).toInt()), outline));
    }
  }
}

void TFrmSettingsDialog::ChangeSelectedColor() {
  QTreeWidgetItem* item = FColorTree->currentItem();
  // No current item is treated like a group heading: both give -1 and end the method below.
  const int index = item ? item->data(0, kColorIndexRole).toInt() : -1;
  if (!FColors || index < 0) return;
  const TColor current = FColors->GetColor(index);
  std::optional<TColor> chosen;
  // A chooser that has been set takes the place of the colour dialog. An empty answer from it
  // leaves the colour unchanged.
  if (FColorChooser) {
    chosen = FColorChooser(this, current);
  } else {
    const QColor picked = ModalColor(QColorOf(current), this, Text("Colour"));
    // An invalid colour means that the dialog was cancelled.
    if (picked.isValid()) chosen = TColorOf(picked);
  }
  // The colour manager is changed at once, before OK or Apply.
  if (chosen) FColors->SetColor(index, *chosen);
  RedrawColors();
}

void TFrmSettingsDialog::ResetColors() {
  if (!FColors) return;
  FColors->SetDefaultColors();
  RedrawColors();
}

// The flag does not affect what is written here; it is only passed on to the handler, which runs
// last and so finds the new settings in place.
void TFrmSettingsDialog::ApplyControls(bool AJustView) {
  if (FRenderSettings) {
    // Reverses the conversion in LoadControls: position 50 gives 50 * 0.04 / 200 = 0.01.
    FRenderSettings->SetSymbolSize(FSymbolSize->value() * kSymbolSizeAtMaximum / FSymbolSize->maximum());
    // Without the cast this would be an integer division, and position 150 of 200 would give 0
    // instead of 0.75.
    FRenderSettings->SetDiffuseFactor(static_cast<double>(FDiffuseShading->value()) / FDiffuseShading->maximum());
    // With no row selected there is no mode to read, and the present one is kept.
    if (FAntiAliasing->currentIndex() >= 0)
      FRenderSettings->SetAAMode(static_cast<TAAModes>(FAntiAliasing->currentData().toInt()));
    // Row 0 is mode 1, the reverse of the step in LoadControls.
    FRenderSettings->SetHardwareMode(FMethod->currentIndex() + 1);
  }
  if (TManipulatorSettings* manipulators = ManipulatorSettings()) {
    manipulators->SetPanDefault(FPan->isChecked());
    manipulators->SetMiddleMouseInvertMan(FMiddleSwitches->isChecked());
  }
  if (TGlobalSettings* global = GlobalSettings()) {
    global->SetStressForNonporus(FStressForNonporous->isChecked());
    global->SetDisplayNodes(FNodes->isChecked());
    global->SetDisplayStressPoints(FStressPoints->isChecked());
    global->SetDisplayDisabledStructures(FDisabledStructures->isChecked());
    global->SetDisplayReactionForces(FReactionForces->isChecked());
  }
  // The handler takes the colours by reference, so it is not called without a colour manager, even
  // though the settings above have been written.
  if (FOnApply && FColors) FOnApply(*FColors, FRenderSettings, AJustView);
}

// Restores the colours from the backup and leaves the controls unread. Without a colour manager
// there is nothing to restore and the dialog is just rejected.
void TFrmSettingsDialog::CancelChanges() {
  if (FColors && FBackupColors) {
    FColors->Assign(*FBackupColors);
    // The open views take the colours they had back.
    FColors->SetIsChanged(true);
    // Called even if Apply was never pressed, with the flag true as for Apply.
    if (FOnApply) FOnApply(*FColors, FRenderSettings, true);
  }
  reject();
}

bool TFrmSettingsDialog::Run(QWidget* AParent, TOpenGLRenderSettings* ARenderSettings, TColorManager& AColors,
                             bool AApplyAvailable, TApplySettings AOnApply) {
  TFrmSettingsDialog dialog(AParent, ARenderSettings, &AColors);
  dialog.SetOnApply(std::move(AOnApply));
  // Must follow SetOnApply, which shows the button for any handler; this call lets the caller hide
  // it and still have the handler run on OK.
  dialog.ShowApply(AApplyAvailable);
  return ExecModal(dialog) == QDialog::Accepted;
}

}  // namespace qvx
