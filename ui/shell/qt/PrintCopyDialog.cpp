/*
 * Runs the settings dialog for printing, copying and exporting: frame, project description, logo,
 * layout, print range and text scale. The constructor builds the form, hides the groups not asked
 * for, closes the gaps, then loads the remembered defaults and falls back to the product logo.
 * Callers apply their own values after that, run the dialog and read the results through the
 * getters. The frame check governs the description, directory and logo controls, and several
 * getters count a disabled control as off. The shown logo is also copied to the common images, and
 * an event filter does the logo painting, the logo click and the Enter key.
 */
#include "ui/shell/qt/PrintCopyDialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <mutex>
#include <utility>

#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "storage/PrintSettings.h"
#include "ui/shell/qt/CommonImagesQt.h"
#include "ui/shell/qt/FormDefaultsManager.h"
#include "ui_PrintCopyDialog.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace print_copy_dialog {

QString Tr(const char* AText) { return QString::fromStdString(TranslateText(AText)); }

QString TranslatedText(const QString& AText) {
  return AText.isEmpty() ? AText : QString::fromStdString(TranslateText(AText.toStdString()));
}

// Works on the texts found in the form at the time of the call. The constructor runs it before
// setting captions through Tr, so those are not translated twice.
void TranslateTexts(QWidget& AForm) {
  AForm.setWindowTitle(TranslatedText(AForm.windowTitle()));
  for (QLabel* label : AForm.findChildren<QLabel*>()) label->setText(TranslatedText(label->text()));
  for (QAbstractButton* button : AForm.findChildren<QAbstractButton*>())
    button->setText(TranslatedText(button->text()));
  for (QGroupBox* box : AForm.findChildren<QGroupBox*>()) box->setTitle(TranslatedText(box->title()));
}

std::string ChooseWithFileDialog(QWidget* AParent) {
  const QString filter = QStringLiteral(
      "All (*.png *.jpg *.jpeg *.bmp);;Portable Network Graphics (*.png);;JPEG Image File (*.jpg);;"
      "JPEG Image File (*.jpeg);;Bitmaps (*.bmp)");
  return ModalOpenFileName(AParent, QString(), QString(), filter).toStdString();
}

std::mutex& ChooserLock() {
  static std::mutex lock;
  return lock;
}
// The chooser is shared by all dialogs; read or replace it only while holding ChooserLock.
TPrintCopyDialog::TLogoFileChooser& Chooser() {
  static TPrintCopyDialog::TLogoFileChooser chooser = ChooseWithFileDialog;
  return chooser;
}

// The no-logo box's grey.
const QColor kNoLogoColor(192, 192, 192);
constexpr double kDisabledLogoOpacity = 0.35;

}  // namespace print_copy_dialog

using namespace print_copy_dialog;

TPrintCopyDialog::TLogoFileChooser TPrintCopyDialog::SetLogoFileChooser(TLogoFileChooser AChooser) {
  std::lock_guard<std::mutex> lock(ChooserLock());
  // Hands back the replaced chooser so that the caller can restore it later. An empty argument
  // brings back the file dialog.
  return std::exchange(Chooser(), AChooser ? std::move(AChooser) : TLogoFileChooser(ChooseWithFileDialog));
}

// Maps a control to its settings key by object name, so renaming a control in the form breaks the
// link to its key. Null and controls not listed, such as the print range buttons, give an empty
// key.
std::string TPrintCopyDialog::SettingNameOf(QObject* AComponent) {
  if (AComponent == nullptr) return {};
  const QString name = AComponent->objectName();
  if (name == QLatin1String("chkPrintFrame")) return "DrawFrame";
  if (name == QLatin1String("chkPrintProjectDirectory")) return "WriteDirectory";
  if (name == QLatin1String("imgLogo")) return "Logo";
  if (name == QLatin1String("chkPrintTitle")) return "Title";
  if (name == QLatin1String("chkPrintLegend")) return "Legend";
  if (name == QLatin1String("chkPrintRulers")) return "Rulers";
  if (name == QLatin1String("edtTextScaling")) return "Factor";
  return {};
}

std::string TPrintCopyDialog::SettingsIdentifierOf(TPrintCopyMode AMode) {
  switch (AMode) {
    case TPrintCopyMode::pcPrint: return "Print";
    case TPrintCopyMode::pcCopy: return "Copy";
    case TPrintCopyMode::pcExport: return "Export";
  }
  // Reached only by a value outside the enumeration; the constructor relies on this throw to
  // refuse such a mode.
  throw Exception("TPrintCopyDialog unknown print and copy mode");
}

bool TPrintCopyDialog::IsPrinterAvailable() { return !QPrinterInfo::availablePrinters().isEmpty(); }

TPrintCopyDialog::TPrintCopyDialog(QWidget* AOwner, bool AShowLayout, bool AShowPrintRange, bool AShowTextScale,
                                   TPrintCopyMode AMode, bool AGraphsOrWindows,
                                   const std::string& AApplicationIdentifier)
    : QDialog(AOwner), FUi(std::make_unique<Ui::TPrintCopyDialog>()) {
  // The mode is checked before anything is built.
  const std::string settingsIdentifier = SettingsIdentifierOf(AMode);
  FUi->setupUi(this);
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
  QFont formFont(QStringLiteral("Tahoma"));
  formFont.setPixelSize(11);
  setFont(formFont);
  TranslateTexts(*this);
  // Taken before ArrangeGroups resizes anything, because these form sizes serve there as the
  // measure for a group that stands alone in its row.
  FTextScaleBoxWidth = FUi->gbTextScale->width();
  FTextScaleBoxHeight = FUi->gbTextScale->height();
  setFixedSize(size());

  auto& edit = *FUi->edtTextScaling;
  edit.SetMinValue(25);
  edit.SetMaxValue(300);
  edit.Rule().SetIncrement(10);
  edit.SetPrecision(0);
  edit.Rule().SetExponentFormat(true);
  // Only a starting value: the remembered defaults may replace it below, and a caller may do so
  // later with SetTextScale.
  edit.SetValue(150);

  FUi->edProjectDescription->setText(Tr("<NoName>"));
  // Visibility must be settled before ArrangeGroups, which picks the arrangement from the hidden
  // flags.
  FUi->gbLayout->setVisible(AShowLayout);
  FUi->gbPrintRange->setVisible(AShowPrintRange);
  FUi->gbTextScale->setVisible(AShowTextScale);
  ArrangeGroups();

  // Print mode keeps the form's own captions and the printer setup button.
  if (AMode != TPrintCopyMode::pcPrint) {
    const QString caption = AMode == TPrintCopyMode::pcCopy ? Tr("Copy") : Tr("Export");
    FUi->btnPrint->setText(caption);
    setWindowTitle(caption);
    FUi->gbPrintRange->setTitle(caption);
    FUi->btnSetup->hide();
  }
  if (AGraphsOrWindows) FUi->rbPrintAllWindows->setText(Tr("All graphs"));

  // The logo's pop-up menu.
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("pmnCompanyLogo"));
  QAction* open = menu->addAction(Tr("&Open..."));
  open->setObjectName(QStringLiteral("mniOpen"));
  menu->addSeparator();
  QAction* byDefault = menu->addAction(Tr("&Default"));
  byDefault->setObjectName(QStringLiteral("mniDefault"));
  connect(open, &QAction::triggered, this, [this] { ChooseLogo(); });
  connect(byDefault, &QAction::triggered, this, [this] { ShowDefaultLogo(); });
  connect(FUi->imgLogo, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& APos) { menu->popup(FUi->imgLogo->mapToGlobal(APos)); });

  // Any change of "Draw frame" (a click, the remembered defaults, a caller) applies its dependencies.
  connect(FUi->chkPrintFrame, &QCheckBox::toggled, this, [this] { ApplyFrameOptionDependencies(); });
  connect(FUi->btnPrint, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(FUi->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FUi->btnSetup, &QPushButton::clicked, this, [this] { SetupPrinter(); });

  TFormDefaultsManager::MarkImageLabel(FUi->imgLogo);
  // The loop below installs the filter on these two labels again. Qt then only moves the existing
  // entry, so their events are not filtered twice.
  FUi->imgLogo->installEventFilter(this);
  FUi->pbNoCompanyLogo->installEventFilter(this);
  // Enter moves on to the next control wherever it is pressed.
  for (QWidget* child : findChildren<QWidget*>())
    if (qobject_cast<QMenu*>(child) == nullptr) child->installEventFilter(this);

  ApplyFrameOptionDependencies();
  // Emptied first, so that a null pixmap after the defaults are loaded means that no logo was
  // remembered.
  FUi->imgLogo->clear();
  FDefaultsManager =
      std::make_unique<TFormDefaultsManager>(this, SettingNameOf, AApplicationIdentifier, settingsIdentifier, true);
  FDefaultsManager->InitializeControlsFromSettings();
  ShowDefaultCheckBox(true);
  // A check box emits toggled only when its state changes, so defaults equal to the current state
  // would not trigger this update.
  ApplyFrameOptionDependencies();

  if (FUi->imgLogo->pixmap().isNull()) {
    TmodCommonImages* images = modCommonImages();
    const QPixmap* product = images ? images->GetProductLargeLogo() : nullptr;
    if (product) FUi->imgLogo->setPixmap(*product);
  }
  CopyLogoToCommonImages();
  UpdateLogoSize();
}

TPrintCopyDialog::~TPrintCopyDialog() = default;

// Rearranges the groups for the combinations where some are hidden; with all three optional groups
// shown, or none, they keep their places from the form. The form's height then follows the last
// visible group.
void TPrintCopyDialog::ArrangeGroups() {
  QGroupBox* frame = FUi->gbFrameOptions;
  QGroupBox* logo = FUi->gbCompanyLogo;
  QGroupBox* layout = FUi->gbLayout;
  QGroupBox* range = FUi->gbPrintRange;
  QGroupBox* scale = FUi->gbTextScale;
  // isHidden is used since the dialog is not on screen yet, and isVisible would be false for all
  // its children.
  const bool showLayout = !layout->isHidden();
  const bool showRange = !range->isHidden();
  const bool showScale = !scale->isHidden();
  if (showLayout && !showRange && !showScale) layout->resize(FTextScaleBoxWidth, layout->height());
  if (showRange && !showLayout && !showScale)
    range->setGeometry(frame->x(), range->y(), FTextScaleBoxWidth, range->height());
  if (showLayout && showScale && !showRange)
    scale->setGeometry(logo->x(), layout->y(), logo->width(), layout->height());
  if (showRange && showScale && !showLayout)
    scale->setGeometry(frame->x(), layout->y(), frame->width(), layout->height());
  if (showScale && !showLayout && !showRange)
    scale->setGeometry(frame->x(), scale->y(), FTextScaleBoxWidth, FTextScaleBoxHeight);

  // The last visible group in the list decides, so the list order matters. For example, a group at
  // y 120 with height 90 gives bottom 218; with the cancel button at y 300 the shift is -82, and
  // the buttons move up and the form shrinks by 82 pixels.
  int bottom = 10;
  for (QGroupBox* group : {frame, layout, range, scale})
    if (!group->isHidden()) bottom = group->y() + group->height() + 8;
  // The buttons at the bottom keep their distance to the form's lower edge.
  const int shift = bottom - FUi->btnCancel->y();
  for (QWidget* widget : {static_cast<QWidget*>(FUi->chkSetAsDefault), static_cast<QWidget*>(FUi->btnSetup),
                          static_cast<QWidget*>(FUi->btnPrint), static_cast<QWidget*>(FUi->btnCancel)})
    widget->move(widget->x(), widget->y() + shift);
  setFixedSize(width(), height() + shift);
}

// Only the enabled state changes here. The directory check keeps its mark while the frame is off
// and counts again once the frame is back on.
void TPrintCopyDialog::ApplyFrameOptionDependencies() {
  const bool frame = FUi->chkPrintFrame->isChecked() && FUi->chkPrintFrame->isEnabled();
  FUi->edProjectDescription->setEnabled(frame);
  FUi->lbProjectDescription->setEnabled(frame);
  FUi->chkPrintProjectDirectory->setEnabled(frame);
  UpdateLogoGroup();
}

void TPrintCopyDialog::UpdateLogoGroup() {
  const bool enabled = FUi->chkPrintFrame->isEnabled() && FUi->chkPrintFrame->isChecked();
  FUi->gbCompanyLogo->setEnabled(enabled);
  FUi->imgLogo->setEnabled(enabled);
  FUi->lbLogoSize->setEnabled(enabled);
  FUi->lbCompanyLogoCaption->setEnabled(enabled);
  // PaintLogo fades the picture by the label's enabled state, so a change of that state needs a
  // repaint.
  FUi->imgLogo->update();
}

// Call this after a change of the logo, since ShowLogo does not. It keeps the size text and the
// crossed box in step with the pixmap: a 200 by 80 logo reads "200 x 80 pixels" and hides the box.
void TPrintCopyDialog::UpdateLogoSize() {
  const QPixmap logo = FUi->imgLogo->pixmap();
  if (!logo.isNull()) {
    FUi->lbLogoSize->setText(
        QString::fromStdString(Format(TranslateText("%d x %d pixels"), {logo.width(), logo.height()})));
    FUi->pbNoCompanyLogo->hide();
  } else {
    FUi->lbLogoSize->setText(Tr("No logo selected"));
    FUi->pbNoCompanyLogo->show();
  }
}

void TPrintCopyDialog::ShowLogo(const QPixmap& APixmap) {
  FUi->imgLogo->setPixmap(APixmap);
  CopyLogoToCommonImages();
}

void TPrintCopyDialog::CopyLogoToCommonImages() {
  TmodCommonImages* images = modCommonImages();
  const QPixmap logo = FUi->imgLogo->pixmap();
  // Without a logo the shared one stays as it was, so an empty label cannot erase it.
  if (images && !logo.isNull()) images->ActualCompanyLogo() = logo.copy();
}

QPixmap TPrintCopyDialog::ShownLogo() const { return FUi->imgLogo->pixmap(); }

void TPrintCopyDialog::ChooseLogo() {
  TLogoFileChooser chooser;
  {
    // The chooser is copied under the lock and called after its release. A modal file dialog would
    // otherwise block other users of the lock, and a chooser that calls SetLogoFileChooser would
    // deadlock.
    std::lock_guard<std::mutex> lock(ChooserLock());
    chooser = Chooser();
  }
  const std::string file = chooser ? chooser(this) : std::string();
  if (!file.empty()) LoadLogoFromFile(file);
  UpdateLogoSize();
}

bool TPrintCopyDialog::LoadLogoFromFile(const std::string& AFileName) {
  FCompanyLogoFileName = AFileName;
  QPixmap picture;
  const bool loaded = picture.load(QString::fromStdString(AFileName)) && !picture.isNull();
  // A file that can't be read as a picture leaves the shown logo in place, and the method returns
  // false.
  if (loaded) ShowLogo(picture);
  UpdateLogoSize();
  return loaded;
}

void TPrintCopyDialog::ShowDefaultLogo() {
  TmodCommonImages* images = modCommonImages();
  const QPixmap* product = images ? images->GetProductLargeLogo() : nullptr;
  // Without common images or a product picture the current logo stays.
  if (product) ShowLogo(*product);
  UpdateLogoSize();
}

void TPrintCopyDialog::SetCompanyLogo(const QPixmap* AGraphic) {
  if (AGraphic == nullptr) return;
  // Works on its own copy, so the caller's pixmap need not outlive the call. Null changes nothing.
  FUserCompanyLogoBitmap = AGraphic->copy();
  ShowLogo(FUserCompanyLogoBitmap);
  UpdateLogoSize();
}

void TPrintCopyDialog::SetupPrinter() {
  // The system's dialog comes above this one.
  lower();
  if (!IsPrinterAvailable()) {
    ShowErrorMessage(TranslateText("There is no default printer available."), TranslateText("Error"));
    return;
  }
  // This runs from a button's click signal, so a standard exception is shown as a message here and
  // does not pass into Qt's event handling.
  try {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    ExecModal(dialog);
  } catch (const std::exception& AError) {
    ShowErrorMessage(TranslateText(AError.what()), TranslateText("Error"));
  }
}

void TPrintCopyDialog::Confirm() {
  // ShowDefaultCheckBox(false) disables the box as well as hiding it, so a mark left on a hidden
  // box saves nothing. Cancel goes to reject and does not come here.
  if (FUi->chkSetAsDefault->isChecked() && FUi->chkSetAsDefault->isEnabled())
    FDefaultsManager->SaveControlsToSettings();
  accept();
}

// Overrides the checks a caller set before. The print range is taken even from settings that are
// still at their defaults, the other checks only from settings that were changed. Null leaves the
// dialog alone.
void TPrintCopyDialog::LoadSettings(const TPrintSettings* APrintSettings) {
  if (APrintSettings == nullptr) return;
  SetPrintRange(APrintSettings->GetPrintAllWindows() ? TPrintRange::prAllWindows : TPrintRange::prActiveWindow);
  if (APrintSettings->IsDefault()) return;
  FUi->chkPrintRulers->setChecked(APrintSettings->GetDrawRulers());
  FUi->chkPrintLegend->setChecked(APrintSettings->GetDrawLegend());
  FUi->chkPrintFrame->setChecked(APrintSettings->GetDrawFrame());
  FUi->chkPrintProjectDirectory->setChecked(APrintSettings->GetWriteProjectDirectory());
  FUi->chkPrintTitle->setChecked(APrintSettings->GetDrawTitle());
  UpdateLogoGroup();
}

// Stores the bare check marks, unlike getters such as PrintTitle that also ask for an enabled
// control. A directory mark greyed out by a missing frame is thus still remembered.
void TPrintCopyDialog::SaveSettings(TPrintSettings* APrintSettings) const {
  if (APrintSettings == nullptr) return;
  APrintSettings->SetDrawRulers(FUi->chkPrintRulers->isChecked());
  APrintSettings->SetDrawLegend(FUi->chkPrintLegend->isChecked());
  APrintSettings->SetDrawTitle(FUi->chkPrintTitle->isChecked());
  APrintSettings->SetPrintAllWindows(FUi->rbPrintAllWindows->isChecked());
  APrintSettings->SetDrawFrame(FUi->chkPrintFrame->isChecked());
  APrintSettings->SetWriteProjectDirectory(FUi->chkPrintProjectDirectory->isChecked());
  APrintSettings->SetDescription(ProjectDescription());
}

void TPrintCopyDialog::EnableFrameOptionsControls(bool APrintFrameEnabled, bool APrintProjectDirectoryEnabled,
                                                  bool ADescriptionEnabled) {
  FUi->chkPrintFrame->setEnabled(APrintFrameEnabled);
  // Sets the directory and description controls from the frame check, so it must come before the
  // three explicit flags below. Those flags hold until the dependencies are applied again, for
  // instance when the frame check is toggled or SetPrintFrame is called.
  ApplyFrameOptionDependencies();
  FUi->chkPrintProjectDirectory->setEnabled(APrintProjectDirectoryEnabled);
  FUi->edProjectDescription->setEnabled(ADescriptionEnabled);
  FUi->lbProjectDescription->setEnabled(ADescriptionEnabled);
}

void TPrintCopyDialog::EnableLayoutControls(bool APrintTitleEnabled, bool APrintLegendEnabled,
                                            bool APrintRulersEnabled) {
  // Disabling also turns the matching getter to false, whatever the check mark says.
  FUi->chkPrintTitle->setEnabled(APrintTitleEnabled);
  FUi->chkPrintLegend->setEnabled(APrintLegendEnabled);
  FUi->chkPrintRulers->setEnabled(APrintRulersEnabled);
}

void TPrintCopyDialog::EnablePrintRangeControls(bool APrintActiveWindowEnabled, bool APrintAllWindowsEnabled) {
  FUi->rbPrintActiveWindow->setEnabled(APrintActiveWindowEnabled);
  FUi->rbPrintAllWindows->setEnabled(APrintAllWindowsEnabled);
}

void TPrintCopyDialog::CheckFrameOptionsControls(bool APrintFrameChecked, bool APrintProjectDirectoryChecked) {
  // A change here emits toggled, which updates the controls that depend on the frame.
  FUi->chkPrintFrame->setChecked(APrintFrameChecked);
  FUi->chkPrintProjectDirectory->setChecked(APrintProjectDirectoryChecked);
}

void TPrintCopyDialog::CheckLayoutControls(bool APrintTitleChecked, bool APrintLegendChecked,
                                           bool APrintRulersChecked) {
  FUi->chkPrintTitle->setChecked(APrintTitleChecked);
  FUi->chkPrintLegend->setChecked(APrintLegendChecked);
  FUi->chkPrintRulers->setChecked(APrintRulersChecked);
}

void TPrintCopyDialog::ShowDefaultCheckBox(bool AValue) {
  FUi->chkSetAsDefault->setVisible(AValue);
  // Confirm tests the enabled state, so it has to follow the visibility.
  FUi->chkSetAsDefault->setEnabled(AValue);
}

// These three report whether the group was asked for, and also hold while the dialog itself is not
// on screen.
bool TPrintCopyDialog::ShowPlotLayout() const { return !FUi->gbLayout->isHidden(); }
bool TPrintCopyDialog::ShowPrintRange() const { return !FUi->gbPrintRange->isHidden(); }
bool TPrintCopyDialog::ShowTextScaling() const { return !FUi->gbTextScale->isHidden(); }

std::string TPrintCopyDialog::ProjectDescription() const { return FUi->edProjectDescription->text().toStdString(); }
void TPrintCopyDialog::SetProjectDescription(const std::string& AValue) {
  FUi->edProjectDescription->setText(QString::fromStdString(AValue));
}

// Rounds to the nearest whole number; in the default rounding mode halves go to the even
// neighbour, so 112.5 gives 112 and 113.5 gives 114.
int TPrintCopyDialog::TextScale() const { return static_cast<int>(std::nearbyint(FUi->edtTextScaling->Value())); }
void TPrintCopyDialog::SetTextScale(double AValue) { FUi->edtTextScaling->SetValue(AValue); }

// Reports the mark alone, even when the box is disabled.
bool TPrintCopyDialog::PrintFrame() const { return FUi->chkPrintFrame->isChecked(); }
void TPrintCopyDialog::SetPrintFrame(bool AValue) {
  FUi->chkPrintFrame->setChecked(AValue);
  // Needed when the value equals the current one, as setChecked then emits no signal.
  ApplyFrameOptionDependencies();
}

TPrintRange TPrintCopyDialog::PrintRange() const {
  // If neither button is checked, the answer is all windows.
  return FUi->rbPrintActiveWindow->isChecked() ? TPrintRange::prActiveWindow : TPrintRange::prAllWindows;
}
void TPrintCopyDialog::SetPrintRange(TPrintRange AValue) {
  if (AValue == TPrintRange::prActiveWindow) FUi->rbPrintActiveWindow->setChecked(true);
  else FUi->rbPrintAllWindows->setChecked(true);
}

bool TPrintCopyDialog::PrintProjectDirectory() const {
  // With the frame off the box is disabled, so the directory is not printed even though its mark
  // remains.
  return FUi->chkPrintProjectDirectory->isChecked() && FUi->chkPrintProjectDirectory->isEnabled();
}
bool TPrintCopyDialog::PrintTitle() const { return FUi->chkPrintTitle->isChecked() && FUi->chkPrintTitle->isEnabled(); }
bool TPrintCopyDialog::PrintLegend() const {
  return FUi->chkPrintLegend->isChecked() && FUi->chkPrintLegend->isEnabled();
}
bool TPrintCopyDialog::PrintRulers() const {
  return FUi->chkPrintRulers->isChecked() && FUi->chkPrintRulers->isEnabled();
}
// The logo is part of the frame, so it counts only with a picture present and the frame check both
// set and enabled.
bool TPrintCopyDialog::PrintCompanyLogo() const {
  return !FUi->imgLogo->pixmap().isNull() && FUi->chkPrintFrame->isChecked() && FUi->chkPrintFrame->isEnabled();
}

// Must run inside the label's paint event, as a widget can be painted on only then. Without a logo
// nothing is drawn, and the crossed box is shown instead.
void TPrintCopyDialog::PaintLogo() {
  QLabel& label = *FUi->imgLogo;
  const QPixmap logo = label.pixmap();
  if (logo.isNull()) return;
  QPainter painter(&label);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (!label.isEnabled()) painter.setOpacity(kDisabledLogoOpacity);
  // Stretched to the box, keeping its proportions, centred.
  const QSize size = logo.size().scaled(label.size(), Qt::KeepAspectRatio);
  // Integer halves centre the picture. A 400 by 100 logo in a 100 by 50 label scales to 100 by 25
  // and is drawn at x 0, y 12.
  const QRect target((label.width() - size.width()) / 2, (label.height() - size.height()) / 2, size.width(),
                     size.height());
  painter.drawPixmap(target, logo);
}

void TPrintCopyDialog::PaintNoLogoBox() {
  QWidget& box = *FUi->pbNoCompanyLogo;
  QPainter painter(&box);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kNoLogoColor, 1));
  const int w = box.width();
  const int h = box.height();
  painter.drawLine(8, 8, w - 8, h - 8);
  painter.drawLine(w - 8, 8, 8, h - 8);
  // One less than the width and height, so the right and bottom lines of the one-pixel pen stay
  // inside the box.
  painter.drawRect(0, 0, w - 1, h - 1);
}

// Returning true ends the event here: the labels' own painting is replaced, and the handled click
// or key goes no further. Other events go on to QDialog.
bool TPrintCopyDialog::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AEvent->type() == QEvent::Paint) {
    if (AWatched == FUi->imgLogo) {
      PaintLogo();
      return true;
    }
    if (AWatched == FUi->pbNoCompanyLogo) {
      PaintNoLogoBox();
      return true;
    }
  }
  // The filter sees mouse events before a disabled label would drop them, so the enabled state is
  // tested here. The right button is left to the pop-up menu.
  if (AEvent->type() == QEvent::MouseButtonRelease && AWatched == FUi->imgLogo &&
      static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton && FUi->imgLogo->isEnabled()) {
    ChooseLogo();
    return true;
  }
  if (AEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(AEvent)->key();
    // Stopped here, Enter does not reach QDialog, where it would press the default button and
    // could close the dialog in the middle of input.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(AWatched, AEvent);
}

void TPrintCopyDialog::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  // With the frame off the description is disabled and can't take the focus, so Qt's own choice
  // stands.
  if (FUi->edProjectDescription->isEnabled()) FUi->edProjectDescription->setFocus();
}

}  // namespace qvx
