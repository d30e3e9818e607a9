#include "ui/views/qt/AnimationSettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "project/manager/ProjectManager.h"
#include "ui/views/qt/FrameSelectSteps.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "visualization/core/VisualizationProject.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace animation_form {

QString Tr(const char* AText) { return QString::fromStdString(TranslateText(AText)); }
QString Q(const std::string& AText) { return QString::fromStdString(AText); }
std::string S(const QString& AText) { return AText.toStdString(); }

}  // namespace animation_form

TFrmAnimationSettings::TFrmAnimationSettings(QWidget* AOwner, const TVisualizationProject_Abstract& AProject,
                                             std::int32_t AWidth, std::int32_t AHeight,
                                             std::optional<std::vector<TAviCompressor>> ACompressors,
                                             std::string AProgramDirectory)
    : QDialog(AOwner) {
  using animation_form::Tr;
  setObjectName(QStringLiteral("FrmAnimationSettings"));
  setWindowTitle(Tr("Create animation"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setMinimumSize(494, 555);

  // "Animation "
  auto* animation = new QGroupBox(Tr("Animation "), this);
  FEdtFilename = new QLineEdit(animation);
  auto* browse = new QPushButton(QStringLiteral("..."), animation);
  browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
  FChkShowAnimation = new QCheckBox(Tr("Show animation"), animation);
  auto* animationLayout = new QGridLayout(animation);
  animationLayout->addWidget(new QLabel(Tr("Name"), animation), 0, 0);
  animationLayout->addWidget(FEdtFilename, 0, 1);
  animationLayout->addWidget(browse, 0, 2);
  animationLayout->addWidget(FChkShowAnimation, 1, 1, 1, 2);

  // "Video Settings"
  auto* video = new QGroupBox(Tr("Video Settings"), this);
  const auto numberEdit = [&] {
    auto* edit = new QLineEdit(video);
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    edit->installEventFilter(this);
    return edit;
  };
  FEdtWidth = numberEdit();
  FEdtHeight = numberEdit();
  FEdtRotationSteps = numberEdit();
  FEdtSpeed = numberEdit();
  FChkLock = new QCheckBox(Tr("Lock aspect ratio"), video);
  FChkRotate = new QCheckBox(Tr("Rotate camera around each step"), video);
  FLblRotationSteps = new QLabel(Tr("Nr rotation steps"), video);
  FCbCompressor = new QComboBox(video);
  FCbCompressor->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  FBtnDetails = new QPushButton(Tr("Details"), video);
  FBtnAbout = new QPushButton(Tr("About"), video);
  FChkLegend = new QCheckBox(Tr("Show legend"), video);
  FChkRulers = new QCheckBox(Tr("Show rulers"), video);
  FChkTitle = new QCheckBox(Tr("Show title"), video);
  FChkUseCurrent = new QCheckBox(Tr("Use current legend or scale factor"), video);
  auto* videoLayout = new QGridLayout(video);
  int row = 0;
  videoLayout->addWidget(new QLabel(Tr("Image width"), video), row, 0);
  videoLayout->addWidget(FEdtWidth, row, 1);
  videoLayout->addWidget(new QLabel(Tr("pixels"), video), row, 2);
  videoLayout->addWidget(FChkLock, row++, 3);
  videoLayout->addWidget(new QLabel(Tr("Image height"), video), row, 0);
  videoLayout->addWidget(FEdtHeight, row, 1);
  videoLayout->addWidget(new QLabel(Tr("pixels"), video), row++, 2);
  videoLayout->addWidget(FChkRotate, row++, 0, 1, 4);
  videoLayout->addWidget(FLblRotationSteps, row, 0);
  videoLayout->addWidget(FEdtRotationSteps, row++, 1);
  videoLayout->addWidget(new QLabel(Tr("Animation speed"), video), row, 0);
  videoLayout->addWidget(FEdtSpeed, row, 1);
  videoLayout->addWidget(new QLabel(Tr("frames per second"), video), row++, 2, 1, 2);
  auto* compressorRow = new QHBoxLayout;
  compressorRow->addWidget(FCbCompressor, 1);
  compressorRow->addWidget(FBtnDetails);
  compressorRow->addWidget(FBtnAbout);
  videoLayout->addWidget(new QLabel(Tr("Compressor"), video), row, 0);
  videoLayout->addLayout(compressorRow, row++, 1, 1, 3);
  videoLayout->addWidget(FChkLegend, row, 0, 1, 2);
  videoLayout->addWidget(FChkRulers, row++, 2, 1, 2);
  videoLayout->addWidget(FChkTitle, row, 0, 1, 2);
  videoLayout->addWidget(FChkUseCurrent, row++, 2, 1, 2);
  videoLayout->setColumnStretch(3, 1);

  // The steps.
  auto* pnlSteps = new QWidget(this);
  pnlSteps->setObjectName(QStringLiteral("pnlSteps"));
  FStepFrame = new TFrameSelectSteps(pnlSteps);
  auto* stepsLayout = new QVBoxLayout(pnlSteps);
  stepsLayout->setContentsMargins(0, 0, 0, 0);
  stepsLayout->addWidget(FStepFrame);

  FBtnOk = new QPushButton(Tr("&OK"), this);
  FBtnCancel = new QPushButton(Tr("&Cancel"), this);
  FBtnOk->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FBtnOk);
  buttons->addWidget(FBtnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(animation);
  layout->addWidget(video);
  layout->addWidget(pnlSteps, 1);
  layout->addLayout(buttons);

  // 1. The view's proportions; 2. the settings; 3. shown.
  FAspect = AWidth != 0 ? static_cast<double>(AHeight) / AWidth : 1.0;
  FSettings.SetDefaults(AWidth, AHeight);
  FSettings.ReadFromRegistry();
  ShowSettings();

  QObject::connect(FEdtWidth, &QLineEdit::textChanged, this, [this] { WidthChanged(); });
  QObject::connect(FEdtHeight, &QLineEdit::textChanged, this,
                   [this] { FSettings.ImageHeight = AnimationEditValue(animation_form::S(FEdtHeight->text())); });
  QObject::connect(FEdtSpeed, &QLineEdit::textChanged, this,
                   [this] { FSettings.AnimationSpeed = AnimationEditValue(animation_form::S(FEdtSpeed->text())); });
  QObject::connect(FEdtRotationSteps, &QLineEdit::textChanged, this, [this] { RotationStepsChanged(); });
  QObject::connect(FChkLock, &QCheckBox::clicked, this, [this] { LockClicked(); });
  QObject::connect(FChkRotate, &QCheckBox::clicked, this, [this] { RotateClicked(); });
  QObject::connect(FChkLegend, &QCheckBox::clicked, this, [this](bool AOn) { FSettings.ShowLegend = AOn; });
  QObject::connect(FChkRulers, &QCheckBox::clicked, this, [this](bool AOn) { FSettings.ShowRulers = AOn; });
  QObject::connect(FChkTitle, &QCheckBox::clicked, this, [this](bool AOn) { FSettings.ShowTitle = AOn; });
  QObject::connect(FChkUseCurrent, &QCheckBox::clicked, this,
                   [this](bool AOn) { FSettings.UseCurrentLegendAndDeformation = AOn; });
  QObject::connect(FChkShowAnimation, &QCheckBox::clicked, this, [this](bool AOn) { FSettings.ShowAnimation = AOn; });
  QObject::connect(FEdtFilename, &QLineEdit::editingFinished, this, [this] { FileNameLeft(); });
  QObject::connect(browse, &QPushButton::clicked, this, [this] { BrowseFileName(); });
  QObject::connect(FCbCompressor, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
    // FFmpeg's encoders have no configuration dialog of their own.
    FBtnDetails->setEnabled(false);
    if (AIndex >= 0) FSettings.Compressor = animation_form::S(FCbCompressor->itemText(AIndex));
  });
  QObject::connect(FBtnAbout, &QPushButton::clicked, this, [this] {
    if (const std::optional<TAviCompressor> compressor = Compressor())
      ShowInfoMessage(compressor->Description + "\n" + TranslateText("Encoder") + ": " + compressor->Encoder + " (" +
                          compressor->Handler + ")",
                      TranslateText("Compressor"));
  });
  QObject::connect(FBtnOk, &QPushButton::clicked, this, [this] {
    FSettings.WriteToRegistry();
    accept();
  });
  QObject::connect(FBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The width's rules once with the lock as kept.
  WidthChanged();

  // 4., 5. The steps: none for generated meshes, whose film turns the camera around the model.
  const TCallType callType = AProject.GetCallType();
  if (AnimationHasNoSteps(callType)) {
    FChkRotate->setChecked(true);
    RotateClicked();
    FChkRotate->setEnabled(false);
  } else {
    FStepFrame->LoadProject(AProject, AnimationShowsSteps(callType));
  }
  // 6. Rulers in 2D only, the camera's turn in 3D only.
  const bool is3D = AProject.GetIs3D();
  FChkRulers->setVisible(!is3D);
  FChkRulers->setEnabled(!is3D);
  FChkRotate->setVisible(is3D);
  if (!is3D) FChkRotate->setEnabled(false);
  FLblRotationSteps->setVisible(is3D);
  FEdtRotationSteps->setVisible(is3D);
  if (!is3D) FEdtRotationSteps->setEnabled(false);
  // 7. The proposed name.
  const TProjectManager* manager = AProject.GetProjectManager();
  SetAnimationFilename(ProposedAnimationFileName(manager ? manager->ProjectTempDirectoryName() : std::string(),
                                                 manager ? manager->ProjectFileName() : std::string(),
                                                 manager ? manager->ProjectName() : std::string(), AProgramDirectory));

  FillCompressors(ACompressors ? std::move(*ACompressors) : InstalledAviCompressors());
  RestoreFormPlacement(this, {});
}

TFrmAnimationSettings::~TFrmAnimationSettings() { SaveFormPlacement(this, {}); }

void TFrmAnimationSettings::ShowSettings() {
  FAdjusting = true;
  FChkLock->setChecked(FSettings.LockAspectRatio);
  FChkShowAnimation->setChecked(FSettings.ShowAnimation);
  FChkRotate->setChecked(FSettings.RotateCamera);
  FChkLegend->setChecked(FSettings.ShowLegend);
  FChkRulers->setChecked(FSettings.ShowRulers);
  FChkTitle->setChecked(FSettings.ShowTitle);
  FChkUseCurrent->setChecked(FSettings.UseCurrentLegendAndDeformation);
  FEdtWidth->setText(QString::number(FSettings.ImageWidth));
  FEdtHeight->setText(QString::number(FSettings.ImageHeight));
  FEdtSpeed->setText(QString::number(FSettings.AnimationSpeed));
  FEdtRotationSteps->setText(QString::number(FSettings.RotationSteps));
  FEdtHeight->setEnabled(!FSettings.LockAspectRatio);
  FEdtRotationSteps->setEnabled(FSettings.RotateCamera);
  FAdjusting = false;
}

void TFrmAnimationSettings::FillCompressors(std::vector<TAviCompressor> ACompressors) {
  FCompressors = std::move(ACompressors);
  std::sort(FCompressors.begin(), FCompressors.end(),
            [](const TAviCompressor& A, const TAviCompressor& B) { return A.Description < B.Description; });
  const std::string stored = FSettings.Compressor;
  const QSignalBlocker block(FCbCompressor);
  FCbCompressor->clear();
  for (const TAviCompressor& compressor : FCompressors)
    FCbCompressor->addItem(animation_form::Q(compressor.Description));
  const bool any = !FCompressors.empty();
  FCbCompressor->setEnabled(any);
  FBtnAbout->setEnabled(any);
  FBtnDetails->setEnabled(false);
  if (!any) return;
  int index = FCbCompressor->findText(animation_form::Q(stored));
  if (index < 0) index = 0;
  FCbCompressor->setCurrentIndex(index);
  FSettings.Compressor = animation_form::S(FCbCompressor->itemText(index));
}

bool TFrmAnimationSettings::eventFilter(QObject* AObject, QEvent* AEvent) {
  if (AEvent->type() == QEvent::KeyPress &&
      (AObject == FEdtWidth || AObject == FEdtHeight || AObject == FEdtRotationSteps || AObject == FEdtSpeed)) {
    const auto* key = static_cast<QKeyEvent*>(AEvent);
    const QString text = key->text();
    // Keys without text (arrows, shortcuts) pass; typed characters follow the edits' rule.
    if (!text.isEmpty() &&
        !AnimationEditAcceptsKey(animation_form::S(static_cast<QLineEdit*>(AObject)->text()), text.at(0).unicode()))
      return true;
  }
  return QDialog::eventFilter(AObject, AEvent);
}

void TFrmAnimationSettings::WidthChanged() {
  if (FAdjusting) return;
  FSettings.ImageWidth = AnimationEditValue(animation_form::S(FEdtWidth->text()));
  const QString rewritten = QString::number(FSettings.ImageWidth);
  if (FEdtWidth->text() != rewritten) {
    FAdjusting = true;
    FEdtWidth->setText(rewritten);
    FAdjusting = false;
  }
  if (FChkLock->isChecked()) FEdtHeight->setText(QString::number(LockedImageHeight(FAspect, FSettings.ImageWidth)));
}

void TFrmAnimationSettings::LockClicked() {
  FSettings.LockAspectRatio = FChkLock->isChecked();
  FEdtHeight->setEnabled(!FSettings.LockAspectRatio);
  WidthChanged();
}

void TFrmAnimationSettings::RotationStepsChanged() {
  if (FAdjusting) return;
  if (FEdtRotationSteps->text() == QStringLiteral("0")) {
    FChkRotate->setChecked(false);
    FSettings.RotateCamera = false;
    FEdtRotationSteps->setEnabled(false);
  }
  FSettings.RotationSteps = AnimationEditValue(animation_form::S(FEdtRotationSteps->text()), 90);
}

void TFrmAnimationSettings::RotateClicked() {
  if (FChkRotate->isChecked() && FEdtRotationSteps->text() == QStringLiteral("0"))
    FEdtRotationSteps->setText(QStringLiteral("90"));
  FSettings.RotateCamera = FChkRotate->isChecked();
  FEdtRotationSteps->setEnabled(FSettings.RotateCamera);
}

void TFrmAnimationSettings::FileNameLeft() {
  const std::string name = animation_form::S(FEdtFilename->text());
  const std::string completed = CompleteAnimationFileName(name);
  if (completed != name) FEdtFilename->setText(animation_form::Q(completed));
}

void TFrmAnimationSettings::BrowseFileName() {
  const QFileInfo current(FEdtFilename->text());
  QFileDialog dialog(this, animation_form::Tr("Create animation"), current.absolutePath());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("avi"));
  dialog.setNameFilter(animation_form::Tr("Movie Files (*.avi)"));
  dialog.selectFile(current.fileName());
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  if (ExecModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    FEdtFilename->setText(dialog.selectedFiles().front());
}

std::string TFrmAnimationSettings::AnimationFilename() const { return animation_form::S(FEdtFilename->text()); }
void TFrmAnimationSettings::SetAnimationFilename(const std::string& AName) {
  FEdtFilename->setText(animation_form::Q(AName));
}
std::int32_t TFrmAnimationSettings::ImageWidth() const {
  return AnimationEditValue(animation_form::S(FEdtWidth->text()));
}
std::int32_t TFrmAnimationSettings::ImageHeight() const {
  return AnimationEditValue(animation_form::S(FEdtHeight->text()));
}
std::int32_t TFrmAnimationSettings::RotateSteps() const {
  return AnimationEditValue(animation_form::S(FEdtRotationSteps->text()));
}
double TFrmAnimationSettings::AniSpeed() const {
  bool ok = false;
  const double value = FEdtSpeed->text().toDouble(&ok);
  return ok ? value : 30.0;
}
bool TFrmAnimationSettings::RotateCamera() const { return FChkRotate->isChecked(); }
bool TFrmAnimationSettings::ShowAnimation() const { return FChkShowAnimation->isChecked(); }
void TFrmAnimationSettings::SetShowAnimation(bool AValue) { FChkShowAnimation->setChecked(AValue); }
bool TFrmAnimationSettings::Legend() const { return FChkLegend->isChecked(); }
bool TFrmAnimationSettings::Title() const { return FChkTitle->isChecked(); }
bool TFrmAnimationSettings::UseCurrent() const { return FChkUseCurrent->isChecked(); }
bool TFrmAnimationSettings::Rulers() const { return FChkRulers->isVisibleTo(this) && FChkRulers->isChecked(); }

std::optional<TAviCompressor> TFrmAnimationSettings::Compressor() const {
  const int index = FCbCompressor->currentIndex();
  if (index < 0 || index >= static_cast<int>(FCompressors.size())) return std::nullopt;
  return FCompressors[static_cast<std::size_t>(index)];
}

TStepList& TFrmAnimationSettings::Steps() {
  FSteps = FStepFrame->Tree().CreateSelectedStepsList();
  return FSteps;
}

}  // namespace qvx
