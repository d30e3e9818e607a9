// TFormVisualizationCSStructures: the view window of a structure cross
// section, what a plane cut meets of chosen structures of a 3D model, over the
// structures view window. It moves its cut with Ctrl and the plus or minus keys
// (1 % of the mesh diagonal; 0.1 % with Shift too), undoing a move that leaves
// nothing to show; shows the cut's height or points in read-only dialogs; opens
// the structure tables of the cut and its cross-section curves (through the
// hooks of the windows above, their items hidden without them); and names its
// cross-section number to the view list, which gives the number back when the
// window goes.
//
// initializeSectionsQt installs it as the view factory's structure
// cross-section maker (TViewFactory::AddCSStructureView):
//
//   TViewFactory::AddCSStructureView(&project, display, visibility, {TModelComponentType::esPlate}, {}, points);
#pragma once

#include <QPointer>

#include <memory>

#include "features/sections/qt/FrmCrossSectionPoints.h"
#include "ui/views/qt/FrmVisualizationStructures.h"

namespace qvx {

class TVisualizationDataCSStructures;

class TFormVisualizationCSStructures : public TFrmVisualizationStructures {
public:
  // The keys' steps, as shares of the mesh diagonal.
  static constexpr double kMoveStep = 0.01;
  static constexpr double kFineMoveStep = 0.001;

  TFormVisualizationCSStructures(QWidget* AOwner, std::unique_ptr<TVisualizationDataCSStructures> AData,
                                 TProjectManager* AProjectManager);
  ~TFormVisualizationCSStructures() override;

  std::string ClassName() const override { return "TFormVisualizationCSStructures"; }
  TManipulatorSetKind ManipulatorSetKind() const override { return TManipulatorSetKind::mskCSStructures; }
  std::int32_t CrossSectionNumber() const override;
  // Only a cut that meets what the view shows (the scene's correct data).
  bool CanShowForm() const override;
  TVisualizationDataCSStructures* GetVisualizationDataCSStructures() const;

  void AdjustMenuToCurrentView() override;
  // Ctrl (with Shift: the fine step) and the plus, equals or right-bracket key
  // move the cut forward, the minus or left-bracket key backward; the
  // structures window's keys run as well.
  bool FormKeyDown(int AKey, TShiftState AShift) override;
  void OnTableClick() override;
  void HandleTableReportInformationClicked(const TReportInformation& AItem) override;

  // The cut moves by AFraction of the mesh diagonal (undone when it would show
  // nothing); the panels follow and the cross-section observers hear of it.
  void MoveCrossSection(double AFraction);
  // The read-only dialogs of the cut's definition (a new one each time).
  void mnuCrossSectionHeightClick();
  void mnuCrossSectionPointsClick();
  // Opens the cross-section curves of the cut through the curves' hook.
  void mnuCrossSectionCurvesClick();
  // The last dialog opened (null when it went).
  TFrmCrossSectionDialog* LastDialog() const { return FLastDialog; }

private:
  void ShowDialog(TFrmCrossSectionDialog* ADialog);

  QPointer<TFrmCrossSectionDialog> FLastDialog;
};

// The soil and structure cross-section windows as the view factory's makers, and as the windows of stored views.
void initializeSectionsQt();
void finalizeSectionsQt();

}  // namespace qvx
