// TFrmVisualizationCrossSection: the view window of one cut through the soil of
// the model (a horizontal, vertical or free plane cut of a 3D model, a line cut
// of a 2D model, a line through a 3D model) over the result view window. It
// moves the cut with Ctrl and the plus or minus keys or from the "CS options"
// form (undoing a move that leaves the soil), switches the equivalent forces and
// the structures drawn on the cut, shows the cut's height or points in
// read-only dialogs, and opens the tables, the structure cuts and the
// cross-section curves of the same cut.
//
// initializeSectionsQt installs it as the view factory's cross-section maker
// (TViewFactory::AddCrossSectionView, which refuses a cut without soil).
#pragma once

#include <QPointer>

#include <memory>

#include "features/sections/CrossSectionPoints.h"
#include "features/sections/qt/FrmCSManipulation.h"
#include "features/sections/qt/FrmCrossSectionPoints.h"
#include "ui/views/qt/FrmVisualization.h"

class QLabel;
class QStatusBar;

namespace qvx {

class TVisualizationDataCrossSection;

// The menu rules of a cross-section view: no deformation contours or
// deformation menu for meshes and previews; in 3D the soil-structure forces item
// is the one of volume plates, and the soil items a cut has no use for go.
class TCrossSectionViewMenus : public TViewMenus {
public:
  using TViewMenus::TViewMenus;
  void AdjustMenuForGeneratedMesh(const TViewMenuContext& AContext) override;
  void AdjustMenuForPreview(const TViewMenuContext& AContext) override;
  void AdjustMenuFor3DProject(const TViewMenuContext& AContext) override;
  void AdjustMenuFor2DProject(const TViewMenuContext& AContext) override;
};

// The picture of a cut's kind in the window's bottom bar (of the visualization menu images): 17 horizontal,
// 12 vertical, 18 free, 29 a 2D line, 30 a 3D line; -1 for none.
std::int32_t CrossSectionViewKindImage(TCrossSectionType AType);
// A view window's view-kind picture, first in its bottom bar: APicture (made when null) shows image AImage of the
// visualization menu images (its "ImageIndex" property); the picture is answered.
QLabel* ShowViewKindPicture(QStatusBar& ABar, QLabel* APicture, std::int32_t AImage);

class TFrmVisualizationCrossSection : public TFrmVisualization {
public:
  // The keys' steps, as shares of the mesh diagonal.
  static constexpr double kMoveStep = 0.01;
  static constexpr double kFineMoveStep = 0.001;

  TFrmVisualizationCrossSection(QWidget* AOwner, std::unique_ptr<TVisualizationDataCrossSection> AData,
                                TProjectManager* AProjectManager);
  ~TFrmVisualizationCrossSection() override;

  std::string ClassName() const override { return "TFrmVisualizationCrossSection"; }
  TManipulatorSetKind ManipulatorSetKind() const override { return TManipulatorSetKind::mskCrossSection; }
  // The view-kind picture in the bottom bar (its image index is its "ImageIndex" property).
  QLabel* ViewKindPicture() const { return FViewKindPicture; }
  // Another picture (the views of other kinds over a cut).
  void SetViewKindImage(std::int32_t AImage);
  std::int32_t CrossSectionNumber() const override;
  // Only a cut that meets what the view shows (the scene's correct data).
  bool CanShowForm() const override;
  TVisualizationDataCrossSection* GetVisualizationDataCrossSection() const;
  TCrossSectionType CrossSectionType() const override;

  void AdjustMenuToCurrentView() override;
  // A position off every record lies on the cut (the data's hit plane), not on z = 0.
  void PrepareCursorHitPlane() override {}
  // The base's, then a shown plastic-points dialog goes unless it is the active window.
  void FormDeactivate() override;
  // Ctrl (with Shift: the fine step) and the plus, equals or right-bracket key
  // move the cut forward, the minus or left-bracket key backward; the base
  // window's keys run as well.
  bool FormKeyDown(int AKey, TShiftState AShift) override;
  void OnTableClick() override;
  void HandleTableReportInformationClicked(const TReportInformation& AItem) override;
  // The base's popup, then "Structures" only with something selected.
  void OnPopupMenuPopup() override;
  // The base's switch of the shown result, then the cut evaluated for it.
  void HandlePlotReportInformationClicked(const TReportInformation& AItem) override;
  // Structure cuts of the selection for plane cuts; the base's structures
  // view for 2D cuts; nothing for lines through 3D models.
  void HandleSelection(TObject* Sender) override;
  // The manipulation form goes with the interaction and comes back with it.
  void SuspendInteraction() override;
  void ResumeInteraction() override;

  // The cut moves by AFraction of the mesh diagonal; a move after which it
  // meets no soil element is undone. The cross-section observers hear of it.
  void MoveCrossSection(double AFraction);
  // The manipulation form changed the cut: the view follows.
  void OnManipulationChanged();
  void mnuShowEquivalentForcesClick();
  // "Show structure on cross section" and "Show whole structures" exclude each other.
  void mnuShowStructureonCrossSectionClick();
  void mnuShowWholeStructuresClick();
  void mnuCSOptionsClick();
  void mnuCrossSectionHeightClick();
  void mnuCrossSectionPointsClick();
  void mnuCSCurveClick();
  TFrmCrossSectionDialog* LastDialog() const { return FLastDialog; }
  TCrossectionManipulationForm* ManipulationForm() const { return FCrossectionManipulationForm; }

private:
  QLabel* FViewKindPicture = nullptr;
  bool Flag(int AFlag) const;
  void ToggleFlag(int AFlag, int AOther, const char* AOtherCaption);
  void ShowDialog(TFrmCrossSectionDialog* ADialog);
  void NotifyCrossSectionObservers();

  QPointer<TCrossectionManipulationForm> FCrossectionManipulationForm;
  QPointer<TFrmCrossSectionDialog> FLastDialog;
  std::shared_ptr<const std::function<void()>> FOnFlagChanged;
  std::shared_ptr<const std::function<void()>> FOnMinMaxChanged;
};

}  // namespace qvx
