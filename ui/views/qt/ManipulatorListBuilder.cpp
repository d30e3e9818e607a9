/*
 * Turns the tool kinds chosen for a view into working mouse tools. One table for the whole process
 * holds a creator per tool; CreateManipulator looks the creator up, lets it make the tool for the
 * view, connects the tool's events to the view's handlers and hands it to the view's list.
 * BuildManipulatorList does this for each tool of the view's set and then activates the default
 * one. Which events are connected depends on the tool kind alone, so a creator installed from
 * elsewhere gets the same wiring as a built-in one.
 */
#include "ui/views/qt/ManipulatorListBuilder.h"

#include <QPointer>
#include <QTimer>

#include <array>

#include "core/Translate.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/views/DrawingManipulators.h"
#include "ui/views/HintInformation.h"
#include "ui/views/NavigationManipulators.h"
#include "ui/views/SelectionManipulators.h"
#include "ui/views/qt/CrossSectionTools.h"
#include "ui/views/qt/FrmVisualization.h"
#include "visualization/core/Manipulators.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace manipulator_list_builder {

// The image of the reset button (the default tool).
constexpr std::int32_t kResetImage = 22;

// Null when there is no data or the data has no project manager; the selection tools are then
// still made, with a null manager.
TSelectionManager* SelectionManagerOf(TVisualizationData* AData) {
  return AData && AData->ProjectManager() ? AData->ProjectManager()->GetSelectionManager() : nullptr;
}

// The table is filled on the first call and shared by all views. Since that first call may come
// from SetManipulatorCreator, the built-in creators are in place before a replacement is swapped
// in and cannot overwrite it later. Slots not assigned here, such as mtCenterLine or mtEditRadii,
// stay empty functions, which CreateManipulator takes as "no such tool".
std::array<TManipulatorCreator, kManipulatorToolCount>& Creators() {
  static std::array<TManipulatorCreator, kManipulatorToolCount> creators = [] {
    std::array<TManipulatorCreator, kManipulatorToolCount> own;
    // The enumerator's value is the slot index and is not range-checked, so kManipulatorToolCount
    // must stay above the largest enumerator.
    const auto at = [&own](TManipulatorTool ATool) -> TManipulatorCreator& {
      return own[static_cast<std::size_t>(ATool)];
    };
    at(TManipulatorTool::mtReset) = [](TFrmVisualization& AView) -> std::unique_ptr<TManipulatorBase> {
      return std::make_unique<TManipulatorButton>(AView.GetVisualizationData(), kResetImage,
                                                  TranslateText("Default tool"));
    };
    at(TManipulatorTool::mtRotate) = [](TFrmVisualization& AView) -> std::unique_ptr<TManipulatorBase> {
      return std::make_unique<TManipulatorRotate>(AView.GetVisualizationData());
    };
    at(TManipulatorTool::mtPan) = [](TFrmVisualization& AView) -> std::unique_ptr<TManipulatorBase> {
      return std::make_unique<TManipulatorPan>(AView.GetVisualizationData());
    };
    at(TManipulatorTool::mtPan2D) = [](TFrmVisualization& AView) -> std::unique_ptr<TManipulatorBase> {
      return std::make_unique<TManipulatorPan2D>(AView.GetVisualizationData());
    };
    at(TManipulatorTool::mtZoomWindow) = [](TFrmVisualization& AView) -> std::unique_ptr<TManipulatorBase> {
      return std::make_unique<TManipulatorZoomWindow>(AView.GetVisualizationData());
    };
    at(TManipulatorTool::mtZoomOut) = [](TFrmVisualization& AView) -> std::unique_ptr<TManipulatorBase> {
      return std::make_unique<TManipulatorZoomOut>(AView.GetVisualizationData());
    };
    at(TManipulatorTool::mtZoomReset) = [](TFrmVisualization& AView) -> std::unique_ptr<TManipulatorBase> {
      return std::make_unique<TManipulatorZoomReset>(AView.GetVisualizationData());
    };
    at(TManipulatorTool::mtStructureSelection) = [](TFrmVisualization& AView) -> std::unique_ptr<TManipulatorBase> {
      TVisualizationData* data = AView.GetVisualizationData();
      return std::make_unique<TManipulatorStructureSelection>(data, SelectionManagerOf(data));
    };
    at(TManipulatorTool::mtStructureSelectRect) = [](TFrmVisualization& AView) -> std::unique_ptr<TManipulatorBase> {
      return std::make_unique<TManipulatorStructureSelectRect>(AView.GetVisualizationData());
    };
    at(TManipulatorTool::mtPartialGeometry) = [](TFrmVisualization& AView) -> std::unique_ptr<TManipulatorBase> {
      return std::make_unique<TManipulatorPartialGeometry>(AView.GetVisualizationData());
    };
    at(TManipulatorTool::mtSoilSelectRect) = [](TFrmVisualization& AView) -> std::unique_ptr<TManipulatorBase> {
      return std::make_unique<TManipulatorSoilSelectRect>(AView.GetVisualizationData());
    };
    at(TManipulatorTool::mtScanline) = [](TFrmVisualization& AView) -> std::unique_ptr<TManipulatorBase> {
      return std::make_unique<TManipulatorScanline>(AView.GetVisualizationData());
    };
    at(TManipulatorTool::mtDistanceMes) = [](TFrmVisualization& AView) -> std::unique_ptr<TManipulatorBase> {
      return std::make_unique<TManipulatorDistanceMes>(AView.GetVisualizationData());
    };
    at(TManipulatorTool::mtHint) = [](TFrmVisualization& AView) -> std::unique_ptr<TManipulatorBase> {
      return std::make_unique<TManipulatorHint>(AView.GetVisualizationData());
    };
    at(TManipulatorTool::mtIRuler) = [](TFrmVisualization& AView) -> std::unique_ptr<TManipulatorBase> {
      return std::make_unique<TManipulatorIRuler>(AView.GetVisualizationData());
    };
    at(TManipulatorTool::mtNodeStressPointSelector) =
        [](TFrmVisualization& AView) -> std::unique_ptr<TManipulatorBase> {
      TVisualizationData* data = AView.GetVisualizationData();
      return std::make_unique<TManipulatorNodeStressPointSelector>(data, SelectionManagerOf(data));
    };
    // The cut-line tools are there once cuts can be opened.
    at(TManipulatorTool::mtCrossSectionDraw) = [](TFrmVisualization& AView) -> std::unique_ptr<TManipulatorBase> {
      // Asked when the view's list is filled, not when the tool is used: a view made before the
      // opener is installed has no cut-line tool, and installing the opener later does not add
      // one.
      if (!CrossSectionTools().Open) return nullptr;
      TVisualizationData* data = AView.GetVisualizationData();
      // The data decides when there is some, otherwise the view's project does. A 3D model gets
      // the vertical cut, a 2D model the plain line.
      const bool is3D = data ? data->Is3D() : AView.Is3DProject();
      return std::make_unique<TManipulatorCrossSectionLine>(
          data, is3D ? TCrossSectionDrawing::csdVertical : TCrossSectionDrawing::csdLine2D);
    };
    at(TManipulatorTool::mtCrossSectionPick) = [](TFrmVisualization& AView) -> std::unique_ptr<TManipulatorBase> {
      if (!CrossSectionTools().Open) return nullptr;
      return std::make_unique<TManipulatorCrossSectionLine>(AView.GetVisualizationData(),
                                                            TCrossSectionDrawing::csdLine3D);
    };
    return own;
  }();
  return creators;
}

enum class TUpdate : std::uint8_t { None, Redraw };
enum class TFinished : std::uint8_t { None, Reset, Close, PGSoilChange, PGChanged, CenterLineDone, CrossSection };

// The handlers each tool gets (besides the camera handler every tool has).
struct TWiring {
  TUpdate Update = TUpdate::None;
  TFinished Finished = TFinished::None;
  bool Selection = false;
};

// Example: mtZoomWindow gives no redraw handler, Reset on finish and no selection handler, so a
// completed zoom returns the view to its default tool. A value that matches no case gets the empty
// wiring and with it only the camera handler.
TWiring WiringOf(TManipulatorTool ATool) {
  using enum TManipulatorTool;
  switch (ATool) {
    case mtReset:
    case mtRotate:
    case mtPan:
    case mtPan2D:
    case mtStructureSelection: return {TUpdate::Redraw, TFinished::None, true};
    case mtZoomWindow:
    case mtZoomOut:
    case mtZoomReset: return {TUpdate::None, TFinished::Reset, false};
    // Needs both handlers: the selection one passes on what the rectangle picked, the finish one
    // closes the tool.
    case mtStructureSelectRect: return {TUpdate::None, TFinished::Close, true};
    case mtSoilSelectRect: return {TUpdate::Redraw, TFinished::PGSoilChange, false};
    case mtPartialGeometry: return {TUpdate::Redraw, TFinished::PGChanged, false};
    case mtScanline: return {TUpdate::None, TFinished::Close, false};
    case mtDistanceMes: return {TUpdate::Redraw, TFinished::Reset, false};
    case mtHint: return {TUpdate::Redraw, TFinished::Close, false};
    case mtIRuler: return {TUpdate::Redraw, TFinished::None, false};
    case mtNodeStressPointSelector: return {TUpdate::Redraw, TFinished::None, false};
    case mtAutomaticCenterLine: return {TUpdate::None, TFinished::Close, false};
    // The centre-line tool's completion is its view's; its creator wires it.
    case mtCenterLine: return {TUpdate::None, TFinished::None, false};
    case mtEditRadii: return {TUpdate::Redraw, TFinished::None, false};
    case mtImportCenterLines: return {};
    case mtCrossSectionDraw:
    case mtCrossSectionPick: return {TUpdate::Redraw, TFinished::CrossSection, false};
  }
  return {};
}

// The handlers keep a bare pointer to the view, so the view must outlive the tool wired here. This
// runs after the creator, so a handler set here replaces one of the same event that the creator
// installed.
void Wire(TFrmVisualization& AView, TManipulatorTool ATool, TManipulatorBase& AManipulator) {
  TFrmVisualization* view = &AView;
  AManipulator.SetOnCameraChanged([view](TObject* ASender) { view->HandlePlotPanelCameraChange(ASender); });
  const TWiring wiring = WiringOf(ATool);
  if (wiring.Update == TUpdate::Redraw)
    AManipulator.SetOnUpdate(
        [view](TManipulatorBase* ASender, TObject* AData) { view->HandleManipulatorRedraw(ASender, AData); });
  switch (wiring.Finished) {
    // Setting nothing leaves alone a finish handler the creator installed, which the centre-line
    // tool relies on.
    case TFinished::None:
    case TFinished::CenterLineDone: break;
    case TFinished::Reset:
      AManipulator.SetOnFinished(
          [view](TManipulatorBase* ASender, TObject* AData) { view->ResetManipulator(ASender, AData); });
      break;
    case TFinished::Close:
      AManipulator.SetOnFinished(
          [view](TManipulatorBase* ASender, TObject* AData) { view->HandleManipulatorClose(ASender, AData); });
      break;
    case TFinished::PGSoilChange:
      AManipulator.SetOnFinished(
          [view](TManipulatorBase* ASender, TObject* AData) { view->HandleManipulatorPGSoilChange(ASender, AData); });
      break;
    case TFinished::CrossSection:
      // The view goes back to its default tool and then opens the cut's window, once the mouse event is over.
      AManipulator.SetOnFinished([view](TManipulatorBase* ASender, TObject* AData) {
        // A sender of another type ends the handler here, without a reset and without opening a
        // cut.
        const auto* tool = dynamic_cast<const TManipulatorCrossSectionLine*>(ASender);
        if (!tool) return;
        // Copied by value before the reset, so the delayed call below needs neither the tool nor
        // its state.
        const TDrawnCrossSection cut = tool->Cut();
        view->ResetManipulator(ASender, AData);
        // A zero delay runs the call when control is back in the event loop. The view is the
        // timer's context, so the call is dropped if the view is destroyed first. The opener is
        // checked again because it can be removed in between.
        QTimer::singleShot(0, view, [guard = QPointer<TFrmVisualization>(view), cut] {
          if (guard && CrossSectionTools().Open) CrossSectionTools().Open(*guard, cut);
        });
      });
      break;
    case TFinished::PGChanged:
      AManipulator.SetOnFinished(
          [view](TManipulatorBase* ASender, TObject* AData) { view->HandleManipulatorPGChanged(ASender, AData); });
      break;
  }
  if (wiring.Selection) AManipulator.SetOnSelection([view](TObject* ASender) { view->HandleSelection(ASender); });
}

// A view with no project manager, or with one of another type, fails the cast and counts as not
// busy.
bool IsInterpreterBusy(const TFrmVisualization& AView) {
  const auto* project = dynamic_cast<const TVistarProjectManager*>(AView.ProjectManager());
  return project && project->GetIsInterpreterBusy();
}

}  // namespace manipulator_list_builder

using namespace manipulator_list_builder;

// After the swap ACreator holds the previous creator, so a caller can restore it by passing the
// result back in. Lists already built keep their tools.
TManipulatorCreator SetManipulatorCreator(TManipulatorTool ATool, TManipulatorCreator ACreator) {
  std::swap(Creators()[static_cast<std::size_t>(ATool)], ACreator);
  return ACreator;
}

// Tells only that the slot is filled. For mtCrossSectionDraw without an opener this is true, yet
// CreateManipulator answers false because the creator returns null.
bool HasManipulatorCreator(TManipulatorTool ATool) {
  return static_cast<bool>(Creators()[static_cast<std::size_t>(ATool)]);
}

bool CreateManipulator(TFrmVisualization& AView, TManipulatorTool ATool) {
  const TManipulatorCreator& creator = Creators()[static_cast<std::size_t>(ATool)];
  if (!creator) return false;
  std::unique_ptr<TManipulatorBase> manipulator = creator(AView);
  if (!manipulator) return false;
  // Wiring comes before the move, which leaves this pointer null.
  Wire(AView, ATool, *manipulator);
  AView.ManipulatorList().Add(std::move(manipulator));
  return true;
}

void BuildManipulatorList(TFrmVisualization& AView) {
  TManipulatorSetInputs inputs = AView.ManipulatorSetInputs();
  // Overrides whatever the view put in this field, so the project's state decides.
  inputs.InterpreterBusy = IsInterpreterBusy(AView);
  // The result is ignored on purpose: a tool that cannot be made leaves no gap, and the next one
  // takes its position in the list.
  for (const TManipulatorTool tool : ManipulatorSetTools(inputs)) CreateManipulator(AView, tool);
  AView.SetDefaultManipulator();
}

bool ActivateManipulatorUnlessBusy(TFrmVisualization& AView,
                                   const std::function<bool(const TManipulatorBase&)>& AIsOfKind) {
  // True here means "dealt with", so the caller does not take a busy interpreter for a missing
  // tool.
  if (IsInterpreterBusy(AView)) return true;
  TManipulatorList& list = AView.ManipulatorList();
  // The first match wins. With reset, rotate and pan in the list, a test for pan activates index
  // 2; a second pan tool further on would not be reached.
  for (std::int32_t i = 0; i < list.Count(); ++i)
    if (AIsOfKind(*list.GetManipulator(i))) {
      list.SetActiveManipulator(list.GetManipulator(i));
      return true;
    }
  return false;
}

}  // namespace qvx
