/*
 * Makes a film from a view: it renders one bitmap per frame and hands the files to a film writer,
 * showing progress and a preview. CreateAnimation asks for the settings, then SetJob, Initialize
 * and the modal showing follow in that order; the first showing starts Run. Run finds a common
 * value range, renders the queued frames on a clone of the view and writes the film. It all
 * happens on the user interface's thread, so Progress pumps events to let the Cancel button work,
 * and the loops look at the cancel flag it sets.
 */
#include "ui/views/qt/AnimationNotificationForm.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QOpenGLContext>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

#include "core/HiddenSettings.h"
#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "model/PhaseData.h"
#include "project/manager/ProjectManager.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/Format.h"
#include "ui/views/qt/AnimationSettingsForm.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "visualization/core/Canvas.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotOutputDevices.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/core/VisualizationProject.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace animation_notification {

QString Tr(const char* AText) { return QString::fromStdString(TranslateText(AText)); }

constexpr int kPreviewWidth = 320;
constexpr int kPreviewHeight = 240;

// Plot types whose range the view's legend fixes unless it scales itself.
bool KeepsDisplayedRange(TPlotType AType) {
  switch (AType) {
    case TPlotType::ptColorContourLines:
    case TPlotType::ptShadings:
    case TPlotType::ptIsoAreas:
    case TPlotType::ptGradient:
    case TPlotType::ptStressPointColoring:
    case TPlotType::ptShrinkShading:
    case TPlotType::ptShrinkColorContourLines:
    case TPlotType::ptPrincipalDirections: return true;
    default: return false;
  }
}

// The error code overload makes a missing or undeletable file a silent matter, as fits cleaning
// up.
void RemoveFile(const std::string& AFileName) {
  std::error_code error;
  std::filesystem::remove(std::filesystem::path(AFileName), error);
}

}  // namespace animation_notification

TFrmAnimationNotification::TFrmAnimationNotification(QWidget* AOwner) : QDialog(AOwner) {
  using animation_notification::Tr;
  setObjectName(QStringLiteral("FrmAnimationNotification"));
  setWindowTitle(Tr("Processing animation"));
  // Customised hints with just a title leave the title bar without a close button, which points
  // the user to Cancel.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  FLbAction = new QLabel(this);
  FPbProgress = new QProgressBar(this);
  FPbProgress->setRange(0, 100);
  FImgPreview = new QLabel(this);
  FImgPreview->setFixedSize(animation_notification::kPreviewWidth, animation_notification::kPreviewHeight);
  FImgPreview->setFrameShape(QFrame::StyledPanel);
  FImgPreview->setAlignment(Qt::AlignCenter);
  FBtnCancel = new QPushButton(Tr("&Cancel"), this);
  auto* grid = new QVBoxLayout(this);
  auto* action = new QHBoxLayout;
  action->addWidget(new QLabel(Tr("Action"), this));
  action->addWidget(FLbAction, 1);
  auto* progress = new QHBoxLayout;
  progress->addWidget(new QLabel(Tr("Progress"), this));
  progress->addWidget(FPbProgress, 1);
  grid->addLayout(action);
  grid->addLayout(progress);
  grid->addWidget(FImgPreview, 0, Qt::AlignCenter);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FBtnCancel);
  grid->addLayout(buttons);
  QObject::connect(FBtnCancel, &QPushButton::clicked, this, [this] { Cancel(); });
  // The process id keeps the frames of two running programs apart: process 4711 writes below
  // qvx-animation-4711.
  FTempDir = (std::filesystem::temp_directory_path() / ("qvx-animation-" + std::to_string(::getpid()))).string();
  RestoreFormPlacement(this, {});
}

TFrmAnimationNotification::~TFrmAnimationNotification() {
  SaveFormPlacement(this, {});
  FCancel = true;
}

// The steps are kept by pointer, so the list must outlive the run. Call this before Initialize,
// which reads both the frame size and the number of steps.
void TFrmAnimationNotification::SetJob(TAnimationJob AJob, TStepList* ASteps) {
  FJob = std::move(AJob);
  FSteps = ASteps;
}

// Just raises a flag; the frame or step in work is finished first. The disabled button shows that
// the click was taken.
void TFrmAnimationNotification::Cancel() {
  FBtnCancel->setEnabled(false);
  FCancel = true;
}

void TFrmAnimationNotification::Progress(const std::string& AAction, std::int32_t APercent) {
  // Once cancelled, neither the texts nor the event loop are touched any more.
  if (FCancel) return;
  FActions.push_back(AAction);
  FLbAction->setText(QString::fromStdString(AAction));
  FPbProgress->setValue(APercent);
  // Runs waiting events, including a click on Cancel, so the cancel flag can change during this
  // call. Loops must test it after reporting progress, not just before.
  QCoreApplication::processEvents();
}

// Prepares a run from the view: the preview's shape, the frame folder, the starting camera, the
// frame queue and the clone that is drawn instead of the view itself.
void TFrmAnimationNotification::Initialize(TVisualizationData& AView) {
  FCancel = false;
  // The preview takes the frame's proportions.
  const TPreviewRect fitted =
      animation_notification::kPreviewWidth > 0
          ? FitAnimationPreview({0, 0, animation_notification::kPreviewWidth, animation_notification::kPreviewHeight},
                                FJob.ImageWidth, FJob.ImageHeight)
          : TPreviewRect{};
  // At least one pixel each way, even when an extreme shape is fitted down to nothing.
  FImgPreview->setFixedSize(std::max(fitted.Width, 1), std::max(fitted.Height, 1));
  Progress(TranslateText("Initializing"), 0);
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(FTempDir), error);
  FView = &AView;
  // The angles are where the camera's rotation starts. The bounding box is copied because PreRun
  // may widen it, and RenderFrame then gives it to the clone for every frame.
  if (TPlotWorld* world = AView.PlotWorld()) {
    FAlpha1 = world->GetZAngle();
    FAlpha2 = world->XAngle();
    FBoundingBox.Assign(world->BoundingBox());
  }
  FBatchList.Clear();
  // Without a step list the count is 0.
  QueueAnimationFrames(FBatchList, FSteps ? static_cast<std::int32_t>(FSteps->size()) : 0, FAlpha1, FAlpha2,
                       FJob.RotateCamera, FJob.RotateSteps, FTempDir,
                       GetHiddenSetting("VISTAR_ANIMATION_DECIMAL_NUMBERING"));
  std::unique_ptr<TVisualizationDataBase> clone = AView.Clone();
  // Between these two lines both pointers hold the clone, so nothing that can raise belongs
  // between them. If the cast fails, the first pointer still frees the clone, the member stays
  // null and Run makes no film.
  FVisualizationData.reset(dynamic_cast<TVisualizationData*>(clone.get()));
  if (FVisualizationData) clone.release();
  if (FVisualizationData) FVisualizationData->SetAnimation(true);
  FRenderedFilename.clear();
  FPreviewFilename.clear();
  FRendered.clear();
  Progress(TranslateText("Initializing"), 50);
}

void TFrmAnimationNotification::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  // A dialog can get several show events, for instance when it is shown again after being hidden;
  // the run must start once.
  if (FStarted) return;
  FStarted = true;
  // Started from the event loop rather than here, because the modal loop is not running yet during
  // the show event and the form has to be up before the long work begins.
  QTimer::singleShot(0, this, [this] {
    // Nothing may leave through the event loop: a failure is told and the form closes.
    try {
      Run();
    } catch (const std::exception& e) {
      ShowErrorMessage(e.what(), TranslateText("Create animation"));
      done(QDialog::Rejected);
    }
  });
}

// Brings the project to the step at this index, which must lie inside the list. An installed step
// loader replaces the project manager; with neither of them the step counts as loaded. Zero means
// success; any other result is shown to the user and ends the run.
bool TFrmAnimationNotification::LoadStep(std::int32_t AIndex) {
  FStepIndex = AIndex;
  const TStep& step = *(*FSteps)[static_cast<std::size_t>(AIndex)];
  std::int32_t result = 0;
  if (FStepLoader) {
    result = FStepLoader(step);
  } else if (TProjectManager* manager =
                 FView->ProjectManager() ? FView->ProjectManager()->GetProjectManager() : nullptr) {
    const TCallType callType = FView->ProjectManager()->GetCallType();
    // The two preview call types are switched by phase number, the others by step number.
    const TChangeStepErrorType error = callType == TCallType::cltWaterPreview || callType == TCallType::cltPreview
                                           ? manager->SetPhaseNr(step.PhaseNr())
                                           : manager->SetStepNr(step.StepNr().FValue);
    result = static_cast<std::int32_t>(error);
  }
  if (result == 0) return true;
  ShowErrorMessage(AnimationStepErrorMessage(step.StepNr().FValue, result), TranslateText("Error creating animations"));
  // Acts like a click on Cancel, so the callers' loops stop and no film is written from a partial
  // set.
  FCancel = true;
  return false;
}

namespace animation_notification {
// The film's copy of the view draws with a GL context of its own; a window's context that Qt left current on this
// thread (after painting a view) would make that context fail to become current, so it is let go first.
void ReleaseWindowContext() {
  if (QOpenGLContext* current = QOpenGLContext::currentContext()) current->doneCurrent();
}
}  // namespace animation_notification

// Settles the minimum, maximum and scale that the whole film shares. They come from the original
// view, from the clone's fixed legend, or from a pass over the steps. Needs the clone and at least
// one step.
void TFrmAnimationNotification::PreRun() {
  animation_notification::ReleaseWindowContext();
  TVisualizationData& clone = *FVisualizationData;
  TDisplayManager& display = *clone.DisplayManager();
  // A view that shows the whole model should do so in every step, so its box is widened over all
  // steps. A view zoomed in on a part keeps its box.
  const bool zoomedOut = clone.PlotWorld() && clone.PlotWorld()->IsCompleteZoomOut();
  bool collect = false;
  bool loop = zoomedOut;
  // The user asked for the values now on screen, so they are read from the view itself and not
  // from the clone.
  if (FJob.UseCurrent) {
    FMinValue = FView->DisplayManager()->LegendData().GetMinValue();
    FMaxValue = FView->DisplayManager()->LegendData().GetMaxValue();
    FScale = FView->DisplayManager()->GetScaleFactor();
  } else if (animation_notification::KeepsDisplayedRange(display.PlotType()) && !display.LegendData().AutoScale()) {
    FMinValue = display.MinDisplayedValue();
    FMaxValue = display.MaxDisplayedValue();
    FScale = display.GetScaleFactor();
  } else {
    // No fixed range to go by: every step has to be loaded and measured.
    collect = true;
    loop = true;
  }
  // The pass loads and draws each step once more than the film needs, so it is left out when
  // neither the range nor the box depends on it.
  if (!loop) return;
  const auto count = static_cast<std::int32_t>(FSteps->size());
  for (std::int32_t i = 0; i < count && !FCancel; ++i) {
    Progress(Format(TranslateText("Prerun %d/%d"), {i + 1, count}), AnimationPercent(i, count));
    if (!LoadStep(i)) return;
    // The clone is rebuilt and drawn for the step just loaded, so that the values and the box read
    // below belong to it.
    clone.Initialize();
    clone.Visualization()->DrawPlot();
    clone.Visualization()->CalcMinMax();
    if (collect) {
      const double min = display.MinDisplayedValue();
      const double max = display.MaxDisplayedValue();
      const double scale = display.GetScaleFactor();
      // A range of 0 to 0 counts as nothing found yet and is replaced, not merged. Steps with
      // 0..0, 2..5 and 1..4 give 0..0, then 2..5, then 1..5; merging from the start would have
      // kept the 0.
      if (i == 0 || (FMinValue == 0 && FMaxValue == 0)) {
        FMinValue = min;
        FMaxValue = max;
        FScale = scale;
      } else {
        FMinValue = std::min(FMinValue, min);
        FMaxValue = std::max(FMaxValue, max);
        // The smallest scale wins: 10 followed by 4 gives 4.
        FScale = std::min(FScale, scale);
      }
    }
    if (zoomedOut && clone.PlotWorld()) {
      // Adding the two opposite corners is enough to take in the step's whole box.
      FBoundingBox.ExpandToContain(clone.PlotWorld()->BoundingBox().Min().AsQvxPointRec());
      FBoundingBox.ExpandToContain(clone.PlotWorld()->BoundingBox().Max().AsQvxPointRec());
    }
  }
}

// Draws one queued frame into a bitmap file. The step must already be loaded and drawn in the
// clone; here only the legend, the box and the camera are set.
void TFrmAnimationNotification::RenderFrame(const TRenderParams& AParams) {
  animation_notification::ReleaseWindowContext();
  TVisualizationData& clone = *FVisualizationData;
  // Set for every frame, so that rebuilding the clone for a new step cannot change the number of
  // legend intervals within the film.
  clone.DisplayManager()->LegendData().SetNumberIntervals(FNumberIntervals);
  if (TPlotWorld* world = clone.PlotWorld()) {
    world->SetBoundingBox(FBoundingBox);
    // The first angle is turned back by a quarter and the second changes its sign: a first angle
    // of pi / 2 becomes 0, a second of 0.3 becomes -0.3.
    world->SetViewPoint(AParams.Angle_1 - std::numbers::pi / 2, -AParams.Angle_2);
  }
  TPrintRecord record;
  record.PrintTitle = FJob.Title;
  // Asking for a legend is not enough; the display must also be able to show one.
  record.PrintLegend = FJob.Legend && clone.DisplayManager()->CanDisplayLegend();
  record.PrintRulers = FJob.Rulers;
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen, 96 dots per inch are assumed.
  record.FontScaling = screen ? static_cast<std::int32_t>(std::lround(screen->logicalDotsPerInch())) : 96;
  std::unique_ptr<TPlotPicture> picture = clone.PlotToBitmap(FJob.ImageWidth, FJob.ImageHeight, record);
  const TImageCanvas& canvas = picture->Canvas();
  // Each factor is widened before multiplying, so a large frame cannot overflow 32 bits.
  std::vector<TColor> pixels(static_cast<std::size_t>(canvas.Width()) * static_cast<std::size_t>(canvas.Height()));
  canvas.ReadPixels(pixels);
  SaveBitmapFile(AParams.Filename, canvas.Width(), canvas.Height(), pixels.data());
  // Noted after saving, so a save that raises adds no name to the list the film is made from.
  FRendered.push_back(AParams.Filename);
  FRenderedFilename = AParams.Filename;
}

// Shows the newest frame by reading its file back. A file that cannot be read leaves the former
// picture standing, and a frame already shown is not loaded again.
void TFrmAnimationNotification::UpdatePreview() {
  if (FRenderedFilename == FPreviewFilename) return;
  const QImage image(QString::fromStdString(FRenderedFilename));
  if (!image.isNull())
    FImgPreview->setPixmap(
        QPixmap::fromImage(image.scaled(FImgPreview->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
  FPreviewFilename = FRenderedFilename;
}

// Carries the work from the first step to the closing of the form. Without steps or without a
// clone it goes straight to the closing.
void TFrmAnimationNotification::Run() {
  QCoreApplication::processEvents();
  if (FSteps && !FSteps->empty() && FVisualizationData) {
    TVisualizationData& clone = *FVisualizationData;
    TDisplayManager& display = *clone.DisplayManager();
    PreRun();
    // Taken after PreRun, whose drawing may have changed the legend; RenderFrame applies this
    // number to the frames.
    FNumberIntervals = display.LegendData().NumberIntervals();
    // PreRun may have left the index on the last step it loaded. With -1, which matches no step,
    // the first frame loads and draws its own step with the final range.
    FStepIndex = -1;
    // The range and scale are set while unlocked and then locked for the whole loop, so that a
    // colour or a length means the same in all frames.
    display.UnlockMinMax();
    display.SetMinMaxValues(FMinValue, FMaxValue, 0, 0, 0, 0, TMeshPointType::mptNode, TMeshPointType::mptNode);
    display.SetManualScaleFactor(FScale);
    display.SetScalingType(TScalingType::stManualScaling);
    display.LockMinMax();
    const std::int32_t count = FBatchList.Count();
    try {
      for (std::int32_t i = 0; i < count && !FCancel; ++i) {
        const TRenderParams& params = FBatchList.Items(i);
        const std::int32_t percent = AnimationPercent(i, count);
        // Successive frames of one step differ just in the camera, so the results are not loaded
        // again: step indexes 0, 0, 1 load twice.
        if (params.StepIndex != FStepIndex) {
          Progress(TranslateText("load new step"), percent);
          // The failed load has set the cancel flag, so the film below is skipped as well.
          if (!LoadStep(params.StepIndex)) break;
          clone.Initialize();
          clone.Visualization()->DrawPlot();
        }
        Progress(Format(TranslateText("%d/%d frames"), {i + 1, count}), percent);
        RenderFrame(params);
        QCoreApplication::processEvents();
        UpdatePreview();
      }
    } catch (const std::exception& e) {
      // The frames made so far are still filmed.
      ShowAMessage(TranslateText("The rendering thread caused an exception. Message: ") + e.what(),
                   TranslateText("Create animation"), MB_OK);
    }
    display.UnlockMinMax();
    // After a cancel there is no film, but the frames made so far are still cleaned up below.
    if (!FCancel) {
      Progress(TranslateText("Saving..."), 0);
      WriteFilm();
      Progress(TranslateText("Saving..."), 100);
    }
  }
  // Frames the film did not take.
  for (const std::string& name : FRendered)
    if (!GetHiddenSetting("VISTAR_ANIMATION_KEEP_IMAGES")) animation_notification::RemoveFile(name);
  // Closes the form from the event loop. A cancelled run ends with Accepted too, so the result
  // does not tell whether a film exists.
  QTimer::singleShot(0, this, [this] { done(QDialog::Accepted); });
}

void TFrmAnimationNotification::WriteFilm() {
  namespace fs = std::filesystem;
  // With no frames the target is not touched, and an older film of that name survives.
  if (FRendered.empty()) return;
  const fs::path target(FJob.AnimationFilename);
  std::error_code error;
  // A bare file name has no parent folder and is written relative to the current one.
  if (target.has_parent_path() && !fs::exists(target.parent_path(), error))
    fs::create_directories(target.parent_path(), error);
  // The outcome is checked rather than the error of the creation, which also catches a plain file
  // standing where the folder should be.
  if (target.has_parent_path() && !fs::is_directory(target.parent_path(), error)) {
    ShowErrorMessage(TranslateText("Could not create the folder to save the animation to."),
                     TranslateText("Create animation"));
    return;
  }
  // The film is written beside the target and moved there only once it is complete,
  // so that a failed film leaves nothing that looks like one.
  const bool mp4 = target.extension() == ".mp4" || target.extension() == ".MP4";
  // In the target's own folder, so the move at the end is normally a rename within one file system
  // and needs no copying.
  const std::string temporary = (target.parent_path() / (mp4 ? "temp.mp4" : "temp.avi")).string();
  TAviWriter writer;
  writer.SetWidth(FJob.ImageWidth);
  writer.SetHeight(FJob.ImageHeight);
  writer.SetFrameTime(AnimationFrameTime(FJob.AniSpeed));
  writer.SetDeleteFiles(!GetHiddenSetting("VISTAR_ANIMATION_KEEP_IMAGES"));
  // The writer gets a copy of the names. The form's own list stays filled, so that Run can delete
  // the frames if the writing fails.
  writer.BitmapNames() = FRendered;
  writer.SetFileName(temporary);
  writer.SetCompressor(FJob.Compressor);
  // An empty answer means that no compressor is installed or that the user dismissed the choice.
  writer.SetCompressorChooser([this]() -> std::optional<TAviCompressor> {
    const std::vector<TAviCompressor> compressors = InstalledAviCompressors();
    if (compressors.empty()) return std::nullopt;
    QStringList names;
    for (const TAviCompressor& c : compressors) names << QString::fromStdString(c.Description);
    bool ok = false;
    const QString chosen = ModalItem(this, animation_notification::Tr("Video compression"),
                                     animation_notification::Tr("Compressor"), names, 0, &ok);
    if (!ok) return std::nullopt;
    // The choice is found by its description, so of two equal descriptions the first is taken. The
    // lower bound of 0 covers a text that is not found.
    return compressors[static_cast<std::size_t>(std::max<qsizetype>(names.indexOf(chosen), 0))];
  });
  // Builds one callback for each stage, differing in the text shown. The texts are string
  // literals, so keeping the bare pointer is enough.
  const auto progress = [this](const char* AAction) {
    return [this, AAction](TAviWriter&, std::int32_t APercent, bool& AContinue) {
      Progress(TranslateText(AAction), APercent);
      // Progress may just have let a click on Cancel through, so the flag is read after it and
      // passed on to the writer.
      if (FCancel) AContinue = false;
    };
  };
  writer.SetOnCreating(progress("Validating frames..."));
  writer.SetOnSaving(progress("Saving..."));
  Progress(TranslateText("Preparing to save..."), 0);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    writer.Write();
  } catch (const EAbort&) {
    // Cancelled: nothing to say.
  } catch (const std::exception& e) {
    // The normal cursor comes back before the message, which waits for the user.
    QApplication::restoreOverrideCursor();
    ShowErrorMessage(e.what(), TranslateText("Create animation"));
    animation_notification::RemoveFile(temporary);
    return;
  }
  QApplication::restoreOverrideCursor();
  FRendered.clear();
  if (!fs::exists(fs::path(temporary), error)) return;
  fs::remove(target, error);
  // The call sets the error afresh, so a failed removal just before does not count. If the rename
  // fails, the file is copied over instead.
  fs::rename(fs::path(temporary), target, error);
  if (error) {
    fs::copy_file(fs::path(temporary), target, fs::copy_options::overwrite_existing, error);
    animation_notification::RemoveFile(temporary);
  }
  // When the settings ask to show the film, the question is skipped and the film opens directly.
  if (!FJob.ShowAnimation && !AskYesNo(Format(TranslateText("Animation is finished and saved as %s.") + "\n" +
                                                  TranslateText("Do you want to open it?"),
                                              {FJob.AnimationFilename}),
                                       TranslateText("Create animation")))
    return;
  // An installed opener takes the place of the desktop's default player.
  if (FFilmOpener) FFilmOpener(FJob.AnimationFilename);
  else QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(FJob.AnimationFilename)));
}

// Leads from the settings dialog to the finished film and returns when the progress form has
// closed. The two optional functions let a caller run the dialog differently and adjust the form
// between SetJob and Initialize.
void TFrmAnimationNotification::CreateAnimation(QWidget* AParent, TVisualizationData& AView,
                                                std::function<int(TFrmAnimationSettings&)> ARunDialog,
                                                std::function<void(TFrmAnimationNotification&)> APrepare) {
  TVisualizationProject_Abstract* project = AView.ProjectManager();
  if (!project) return;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // Without a plot world the dialog is offered a size of 0 by 0.
  if (const TPlotWorld* world = AView.PlotWorld()) {
    width = world->DrawingWidth();
    height = world->DrawingHeight();
  }
  TFrmAnimationSettings dialog(AParent, *project, width, height);
  if ((ARunDialog ? ARunDialog(dialog) : ExecModal(dialog)) != QDialog::Accepted) return;
  // A reference into the dialog, not a copy: the dialog is declared before the form and so
  // outlives it. The steps are put in order in place.
  TStepList& steps = dialog.Steps();
  if (const TPhaseDataList* phases = project->GetPhaseList()) OrderAnimationSteps(steps, *phases);
  TAnimationJob job;
  job.Compressor = dialog.Compressor();
  job.ImageWidth = dialog.ImageWidth();
  job.ImageHeight = dialog.ImageHeight();
  job.RotateCamera = dialog.RotateCamera();
  job.RotateSteps = dialog.RotateSteps();
  job.AniSpeed = dialog.AniSpeed();
  job.ShowAnimation = dialog.ShowAnimation();
  job.AnimationFilename = dialog.AnimationFilename();
  job.Legend = dialog.Legend();
  job.UseCurrent = dialog.UseCurrent();
  job.Title = dialog.Title();
  job.Rulers = dialog.Rulers();
  TProjectManager* manager = project->GetProjectManager();
  // With -1, when there is no project manager, nothing is set back.
  const std::int32_t step = manager ? manager->StepNr() : -1;
  // The destructor restores the step however the function is left, by an exception too. Locals go
  // in reverse order of declaration: first the form, then the view lock, then this one, so the
  // order of the declarations matters.
  struct TStepBack {
    TProjectManager* Manager;
    std::int32_t Step;
    ~TStepBack() {
      if (Manager && Step >= 0) Manager->SetStepNr(Step);
    }
  } stepBack{manager, step};
  // While filming, a step change only reloads the results: the open views stay as they are (the modal progress
  // form covers them) instead of being rebuilt for every step the film passes. They are back on their step with
  // the lock released, before the step is set back.
  struct TViewUpdateLock {
    TVistarProjectManager* Manager;
    bool WasLocked;
    ~TViewUpdateLock() {
      if (Manager) Manager->LockUpdateOnChangeStep(WasLocked);
    }
  } viewLock{dynamic_cast<TVistarProjectManager*>(manager), false};
  if (viewLock.Manager) {
    // Remembered so that a lock the caller already held is still in force afterwards.
    viewLock.WasLocked = viewLock.Manager->IsUpdateOnChangeStepLocked();
    viewLock.Manager->LockUpdateOnChangeStep(true);
  }
  TFrmAnimationNotification form(AParent);
  form.SetJob(std::move(job), &steps);
  if (APrepare) APrepare(form);
  form.Initialize(AView);
  ExecModal(form);
}

}  // namespace qvx
