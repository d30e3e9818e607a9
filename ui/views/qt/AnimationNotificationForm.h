// TFrmAnimationNotification: the modal progress form "Processing animation"
// that turns a view into a film. It works on a copy of the view's data: a
// pre-run over the steps fixes one legend range, one scale factor and one scene
// box for every frame, then each queued frame is rendered off screen into a
// bitmap in the temporary folder, shown as a preview, and the bitmaps are
// written as a film (TAviWriter) to the chosen file. Pending events are
// processed between frames, so "&Cancel" stops the work at the next frame. The
// view and its data are never changed; the project's step is set back by
// CreateAnimation.
//
//   TFrmAnimationNotification::CreateAnimation(parentWindow, view);
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Box.h"
#include "ui/views/AnimationFrames.h"
#include "ui/views/AviWriter.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace qvx {

class TFrmAnimationSettings;
class TVisualizationData;

// What the settings dialog chose.
struct TAnimationJob {
  std::int32_t ImageWidth = 0;
  std::int32_t ImageHeight = 0;
  bool RotateCamera = false;
  std::int32_t RotateSteps = 0;
  double AniSpeed = 30;
  bool ShowAnimation = false;
  std::string AnimationFilename;
  bool Legend = false;
  bool Title = false;
  bool Rulers = false;
  bool UseCurrent = false;
  std::optional<TAviCompressor> Compressor;
};

class TFrmAnimationNotification : public QDialog {
public:
  // Loads a step (0) or tells why it cannot (1 not found, 2 not read, 3 changed).
  using TStepLoader = std::function<std::int32_t(const TStep& AStep)>;
  // Opens the finished film.
  using TFilmOpener = std::function<void(const std::string& AFileName)>;

  explicit TFrmAnimationNotification(QWidget* AOwner);
  ~TFrmAnimationNotification() override;

  // The dialog's choices and its ordered steps (not owned).
  void SetJob(TAnimationJob AJob, TStepList* ASteps);
  // Loads the steps; by default through the view's project manager (its phase for previews).
  void SetStepLoader(TStepLoader ALoader) { FStepLoader = std::move(ALoader); }
  void SetFilmOpener(TFilmOpener AOpener) { FFilmOpener = std::move(AOpener); }
  // Where the frame bitmaps go (the user's temporary folder by default).
  void SetTempDir(std::string AFolder) { FTempDir = std::move(AFolder); }
  // Prepares the frames and the copy of AView's data.
  void Initialize(TVisualizationData& AView);
  // The work of the form's first showing: renders, writes the film, closes.
  void Run();
  void Cancel();

  // Shows the settings dialog for the view, then renders and films; the
  // project's step is set back afterwards. ARunDialog shows the dialog (exec by default).
  static void CreateAnimation(QWidget* AParent, TVisualizationData& AView,
                              std::function<int(TFrmAnimationSettings&)> ARunDialog = {},
                              std::function<void(TFrmAnimationNotification&)> APrepare = {});

  const TBatchList& Frames() const { return FBatchList; }
  const std::vector<std::string>& Actions() const { return FActions; }
  double MinValue() const { return FMinValue; }
  double MaxValue() const { return FMaxValue; }
  double Scale() const { return FScale; }
  bool Cancelled() const { return FCancel; }
  QPushButton* CancelButton() const { return FBtnCancel; }
  QLabel* Preview() const { return FImgPreview; }

protected:
  void showEvent(QShowEvent* AEvent) override;

private:
  void Progress(const std::string& AAction, std::int32_t APercent);
  bool LoadStep(std::int32_t AIndex);
  void PreRun();
  void RenderFrame(const TRenderParams& AParams);
  void UpdatePreview();
  void WriteFilm();

  TAnimationJob FJob;
  TStepList* FSteps = nullptr;
  TStepLoader FStepLoader;
  TFilmOpener FFilmOpener;
  TVisualizationData* FView = nullptr;
  std::unique_ptr<TVisualizationData> FVisualizationData;
  TBox FBoundingBox;
  double FAlpha1 = 0;
  double FAlpha2 = 0;
  std::string FTempDir;
  std::int32_t FStepIndex = -1;
  bool FCancel = false;
  bool FStarted = false;
  std::string FRenderedFilename;
  std::string FPreviewFilename;
  std::vector<std::string> FRendered;
  TBatchList FBatchList;
  double FMinValue = 0;
  double FMaxValue = 0;
  double FScale = 1;
  std::int32_t FNumberIntervals = 0;
  std::vector<std::string> FActions;

  QLabel* FLbAction = nullptr;
  QProgressBar* FPbProgress = nullptr;
  QLabel* FImgPreview = nullptr;
  QPushButton* FBtnCancel = nullptr;
};

}  // namespace qvx
