// The view windows of structural forces in volumes over the model view window:
// TFrmVisualizationStructuralForces3D shows the forces of volume piles of a 3D
// project, TFrmVisualizationSoilStructureForces those of volume plates of a 2D
// project, TFrmVisualizationStructuralForcesCrossSection those of volume
// plates on a cross section of a 3D project. All show their forces and moments in "F&orces" (the force switched
// re-evaluates every centre line), offer the normal-force, shear-force and
// bending-moment scales, clear their centre lines from the popup's "Lines",
// open the cross-section curves and the table of their centre lines, and hide
// what a model view offers and these views do not. The 2D view adds the popup's
// "&Finish" of the manual centre-line tool and, with the hidden toggle
// VISTAR_STRUCTURAL_FORCES_IN_VOLUMES_SHOW_ADVANCED_OPTIONS, "Structural forces
// in volumes options..." in "&Tools".
//
// initializeForcesQt installs them as the view factory's structural-forces
// maker (TViewFactory::AddSoilStructureForcesView).
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "features/sections/qt/FrmVisualizationCrossSection.h"
#include "ui/views/qt/FrmVisualizationModel.h"

class QLabel;

namespace qvx {

class TCsCurvesConnectionData;
class TImportCenterLinesModel;
class TStructuralForcesCenterLines;
class TVisualizationDataStructuralForces;
class TVisualizationDataStructuralForcesCrossSection;
class TVisualizationDataStructuralForces2D;
class TVisualizationDataStructuralForces3D;

// The forces and moments of "F&orces" of each view, in menu order: those of
// the list whose parent vector is not the displacement vector.
std::vector<TContourType> StructuralForcesMenuTypes(std::span<const TContourType> AList);
std::span<const TContourType> StructuralForces3DList();
std::span<const TContourType> StructuralForces2DList();
// The plate forces and moments of a cross section, all offered.
std::span<const TContourType> StructuralForcesCrossSectionList();

// What every structural-forces view does to the menus of its base: "F&orces" and "Local axes" on; the soil's
// results, deformations, cut dialogs, loads, curve points and measurements off (also their popup twins); the
// catalogue's mesh quality, element areas and connectivity plot off.
void AdjustStructuralForcesMenus(TViewMenus& AMenus, TMenuEntry& AMainMenu);

// Menu rules of a base kind whose every step is followed by the view's own
// visibilities (a later step would show again what the view hides).
template <class TBaseMenus>
class TMenusWithAfterStep : public TBaseMenus {
public:
  using TBaseMenus::TBaseMenus;
  std::function<void()> AfterStep;
  void AdjustMenuForGeneratedMesh(const TViewMenuContext& AContext) override {
    TBaseMenus::AdjustMenuForGeneratedMesh(AContext);
    after();
  }
  void AdjustMenuForPreview(const TViewMenuContext& AContext) override {
    TBaseMenus::AdjustMenuForPreview(AContext);
    after();
  }
  void AdjustMenuForMeshPointSelection(const TViewMenuContext& AContext) override {
    TBaseMenus::AdjustMenuForMeshPointSelection(AContext);
    after();
  }
  void AdjustMenuForCalculationResults(const TViewMenuContext& AContext) override {
    TBaseMenus::AdjustMenuForCalculationResults(AContext);
    after();
  }
  void AdjustMenuFor3DProject(const TViewMenuContext& AContext) override {
    TBaseMenus::AdjustMenuFor3DProject(AContext);
    after();
  }
  void AdjustMenuFor2DProject(const TViewMenuContext& AContext) override {
    TBaseMenus::AdjustMenuFor2DProject(AContext);
    after();
  }
  void UpdateResultMenus(const TViewMenuContext& AContext) override {
    TBaseMenus::UpdateResultMenus(AContext);
    after();
  }
  void UpdateScanLineAndScaleMenus(const TViewMenuContext& AContext) override {
    TBaseMenus::UpdateScanLineAndScaleMenus(AContext);
    after();
  }

private:
  void after() const {
    if (AfterStep) AfterStep();
  }
};

// The menu rules of these views: the model view's steps.
using TStructuralForcesViewMenus = TMenusWithAfterStep<TModelViewMenus>;

class TFrmVisualizationStructuralForces : public TFrmVisualizationModel {
public:
  std::string ClassName() const override { return "TFrmVisualizationStructuralForces"; }
  TManipulatorSetKind ManipulatorSetKind() const override { return TManipulatorSetKind::mskStructuralForces; }

  TVisualizationDataStructuralForces* StructuralForcesData() const;
  // The view's centre lines (null without data).
  TStructuralForcesCenterLines* CenterLines() const;

  // The model view's, then the structural-forces items on and the items these views do not offer off.
  void AdjustMenuToCurrentView() override;
  virtual void AdjustStructuralForcesMenus();
  // Normal force, shear force and bending moment.
  std::vector<TScaleGroup> GetScaleGroups() const override;
  // The force shown: set on the data, every centre line calculated, the scene made anew.
  void UpdateContourType(TContourType AContourType);
  // The table of the view's centre lines.
  void OnTableClick() override;
  // The cross-section curves of clones of the view's centre lines (interaction suspended meanwhile).
  void mnuCSCurveClick();
  // What those curves are connected to: clones of the view's centre lines, its forces menu, and the forces'
  // units as the view gives them (null without lines).
  std::unique_ptr<TCsCurvesConnectionData> CreateCsCurvesConnection() const;
  // Every centre line leaves the view.
  void mnuClearAllClick();
  // The view's initial tool: the automatic centre-line wizard, when its list holds it.
  void ActivateInitialManipulator() override;

  // The items of "F&orces" this view added, in order.
  const std::vector<QAction*>& ForceActions() const { return FForceActions; }
  // The view-kind picture in the bottom bar: 42 piles, 41 plates.
  QLabel* ViewKindPicture() const { return FViewKindPicture; }

protected:
  // The tools of a structural-forces view in place of the model view's (the list is built anew).
  void RebuildManipulatorList();
  TFrmVisualizationStructuralForces(QWidget* AOwner, std::unique_ptr<TVisualizationDataStructuralForces> AData,
                                    TProjectManager* AProjectManager);
  // "F&orces" gets an item per force of the list, "Lines" and "Clear all" join the popup; the picture AImage.
  void SetupView(std::span<const TContourType> AForces, std::int32_t AImage);

private:
  // A centre line joined the view (the wizard's, an imported one): once the events of its arrival have run
  // (its segments made, the soil hidden), the force shown is calculated along it and the view and its legend
  // drawn anew, as choosing the force does.
  void centerLineJoined();

  std::vector<QAction*> FForceActions;
  QLabel* FViewKindPicture = nullptr;
  bool FRefreshPending = false;
};

class TFrmVisualizationStructuralForces3D : public TFrmVisualizationStructuralForces {
public:
  TFrmVisualizationStructuralForces3D(QWidget* AOwner, std::unique_ptr<TVisualizationDataStructuralForces3D> AData,
                                      TProjectManager* AProjectManager);
  std::string ClassName() const override { return "TFrmVisualizationStructuralForces3D"; }
  TManipulatorSetInputs ManipulatorSetInputs() const override;

  // "Import centerlines": the project's centre-line store, read anew each time, offered in the import dialog;
  // the chosen lines are calculated and drawn, then the default tool is active again. A store that cannot be
  // read is said in a message.
  void HandleImportCenterLines();
  // The import dialog (by default TFrmImportCenterLines, modal); true for OK.
  void SetImportCenterLinesForm(std::function<bool(TImportCenterLinesModel&)> AShowForm) {
    FImportForm = std::move(AShowForm);
  }

private:
  std::function<bool(TImportCenterLinesModel&)> FImportForm;
};

class TFrmVisualizationSoilStructureForces : public TFrmVisualizationStructuralForces {
public:
  TFrmVisualizationSoilStructureForces(QWidget* AOwner, std::unique_ptr<TVisualizationDataStructuralForces2D> AData,
                                       TProjectManager* AProjectManager);
  std::string ClassName() const override { return "TFrmVisualizationSoilStructureForces"; }
  TManipulatorSetInputs ManipulatorSetInputs() const override;

  TVisualizationDataStructuralForces2D* SoilStructureForcesData() const;
  // The base's, then the options item only with the advanced toggle.
  void AdjustStructuralForcesMenus() override;
  // "Lines" while the manual centre-line tool is not active; "&Finish" while it is and holds two points or more.
  void OnPopupMenuPopup() override;
  // The manual centre-line tool's points become centre lines.
  void mnuFinishClick();
  // The options dialog, modal; on OK its options go to the scene and the counts (segments cut again on a change).
  void mnuSoilStructureForcesOptionsClick();
};

// The menu rules of the cross-section view.
using TStructuralForcesCrossSectionViewMenus = TMenusWithAfterStep<TCrossSectionViewMenus>;

class TFrmVisualizationStructuralForcesCrossSection : public TFrmVisualizationCrossSection {
public:
  TFrmVisualizationStructuralForcesCrossSection(QWidget* AOwner,
                                                std::unique_ptr<TVisualizationDataStructuralForcesCrossSection> AData,
                                                TProjectManager* AProjectManager);
  std::string ClassName() const override { return "TFrmVisualizationStructuralForcesCrossSection"; }

  // The view's data; EInvalidCast "Invalid class typecast" for data of another kind.
  TVisualizationDataStructuralForcesCrossSection& GetStructuralForcesData() const;
  TStructuralForcesCenterLines* CenterLines() const;
  // The cross section's, then those of every structural-forces view, then "Local axes".
  void AdjustMenuToCurrentView() override;
  std::vector<TScaleGroup> GetScaleGroups() const override;
  void UpdateContourType(TContourType AContourType);
  void OnTableClick() override;
  void mnuCSCurveClick();
  void mnuClearAllClick();
  void ActivateInitialManipulator() override;
  const std::vector<QAction*>& ForceActions() const { return FForceActions; }

private:
  std::vector<QAction*> FForceActions;
};

// The view factory's row of structural-forces windows; and back.
void InstallStructuralForcesWindows();
void UninstallStructuralForcesWindows();

}  // namespace qvx
