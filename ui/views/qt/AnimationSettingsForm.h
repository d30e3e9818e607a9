// TFrmAnimationSettings: the modal dialog "Create animation". It shows the
// settings kept in the registry (the view's size, 30 frames per second, 90
// rotation steps, the lock and the legend on when none are kept), the
// compressors that take a 24-bit frame, the overlays and the step-selection
// frame; "&OK" keeps the settings and closes, "&Cancel" closes and keeps nothing.
#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/views/AnimationSettings.h"
#include "ui/views/AviWriter.h"
#include "visualization/core/StepSelection.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qvx {

class TFrameSelectSteps;
class TVisualizationProject_Abstract;

class TFrmAnimationSettings : public QDialog {
public:
  // AWidth × AHeight: the view's drawing size. The compressors offered (the
  // installed ones by default) and the folder of the program, for a project
  // without a file.
  TFrmAnimationSettings(QWidget* AOwner, const TVisualizationProject_Abstract& AProject, std::int32_t AWidth,
                        std::int32_t AHeight, std::optional<std::vector<TAviCompressor>> ACompressors = {},
                        std::string AProgramDirectory = {});
  ~TFrmAnimationSettings() override;

  // --- what the rendering reads ---
  std::string AnimationFilename() const;
  void SetAnimationFilename(const std::string& AName);
  std::int32_t ImageWidth() const;
  std::int32_t ImageHeight() const;
  std::int32_t RotateSteps() const;
  // Frames per second; 30 when the edit holds no number.
  double AniSpeed() const;
  bool RotateCamera() const;
  bool ShowAnimation() const;
  void SetShowAnimation(bool AValue);
  bool Legend() const;
  bool Title() const;
  bool UseCurrent() const;
  // Only when "Show rulers" is shown (2D) and checked.
  bool Rulers() const;
  // The selected compressor; none when the list is empty.
  std::optional<TAviCompressor> Compressor() const;
  // A new list of the selected steps (kept by the dialog until the next call).
  TStepList& Steps();

  const TAnimationSettings& Settings() const { return FSettings; }
  TFrameSelectSteps& StepFrame() const { return *FStepFrame; }

  QLineEdit* FileNameEdit() const { return FEdtFilename; }
  QLineEdit* WidthEdit() const { return FEdtWidth; }
  QLineEdit* HeightEdit() const { return FEdtHeight; }
  QLineEdit* RotationStepsEdit() const { return FEdtRotationSteps; }
  QLineEdit* SpeedEdit() const { return FEdtSpeed; }
  QCheckBox* LockAspectRatioBox() const { return FChkLock; }
  QCheckBox* RotateCameraBox() const { return FChkRotate; }
  QCheckBox* ShowRulersBox() const { return FChkRulers; }
  QCheckBox* ShowLegendBox() const { return FChkLegend; }
  QComboBox* CompressorList() const { return FCbCompressor; }
  QPushButton* AboutButton() const { return FBtnAbout; }
  QPushButton* DetailsButton() const { return FBtnDetails; }
  QPushButton* OkButton() const { return FBtnOk; }

protected:
  bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
  void ShowSettings();
  void FillCompressors(std::vector<TAviCompressor> ACompressors);
  void WidthChanged();
  void LockClicked();
  void RotationStepsChanged();
  void RotateClicked();
  void FileNameLeft();
  void BrowseFileName();

  TAnimationSettings FSettings;
  double FAspect = 1;
  std::vector<TAviCompressor> FCompressors;
  TStepList FSteps;
  bool FAdjusting = false;

  TFrameSelectSteps* FStepFrame = nullptr;
  QLineEdit* FEdtFilename = nullptr;
  QCheckBox* FChkShowAnimation = nullptr;
  QLineEdit* FEdtWidth = nullptr;
  QLineEdit* FEdtHeight = nullptr;
  QCheckBox* FChkLock = nullptr;
  QCheckBox* FChkRotate = nullptr;
  QLabel* FLblRotationSteps = nullptr;
  QLineEdit* FEdtRotationSteps = nullptr;
  QLineEdit* FEdtSpeed = nullptr;
  QComboBox* FCbCompressor = nullptr;
  QPushButton* FBtnDetails = nullptr;
  QPushButton* FBtnAbout = nullptr;
  QCheckBox* FChkLegend = nullptr;
  QCheckBox* FChkRulers = nullptr;
  QCheckBox* FChkTitle = nullptr;
  QCheckBox* FChkUseCurrent = nullptr;
  QPushButton* FBtnOk = nullptr;
  QPushButton* FBtnCancel = nullptr;
};

}  // namespace qvx
