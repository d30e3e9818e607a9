// TFrmVisualizationStructures: the view window of chosen structural elements
// (plates, beams, anchors, interfaces, piles, cables ...) without the soil
// around them. The view factory makes it for the selected structures; the
// selection is cleared once the view holds them. Over the result view window
// it adds the structure result menu that fits the shown kinds, the "Ignore
// transitions" option and its own mouse tools.
#pragma once

#include <functional>
#include <memory>

#include "ui/views/qt/FrmVisualization.h"

namespace qvx {

class TPlotRec;
class TVisualizationDataStructures;

class TFrmVisualizationStructures : public TFrmVisualization {
public:
  TFrmVisualizationStructures(QWidget* AOwner, std::unique_ptr<TVisualizationDataStructures> AData,
                              TProjectManager* AProjectManager);
  ~TFrmVisualizationStructures() override;

  std::string ClassName() const override { return "TFrmVisualizationStructures"; }
  TManipulatorSetKind ManipulatorSetKind() const override { return TManipulatorSetKind::mskStructures; }
  TManipulatorSetInputs ManipulatorSetInputs() const override;
  TVisualizationDataStructures* GetVisualizationDataStructures() const;
  TModelComponentSet StructureTypes() const { return FStructureTypes; }

  void FormActivate() override;
  void AdjustMenuToCurrentView() override;
  TViewMenuContext MenuContext() const override;
  // A structures table of the current item (with the view's smoothing and transitions), or of a table item.
  void OnTableClick() override;
  void HandleTableReportInformationClicked(const TReportInformation& AItem) override;
  // The curve entries of the popup over a picked node: one sub-item per shown structure that uses it.
  void PreparePopupMenu(std::int32_t X, std::int32_t Y) override;
  void PrepareCurvesEntries(TPlotRec* ARecord);
  void mnuUseinCurvesClick(QAction* ASender);
  // "Cross section curves": the steps asked for, then a curves view over the shown line structures and the
  // view's result menus (nothing without a structure scene or without the curves' opener).
  void mnuCSCurveClick();
  // The option's check state becomes the display manager's and the data is made anew.
  void mnuIgnoreTransitionsClick();

private:
  TModelComponentSet FStructureTypes;
  TPlotRec* FCurvesPlotRec = nullptr;
  std::shared_ptr<const std::function<void()>> FOnFlagChanged;
  std::shared_ptr<const std::function<void()>> FOnMinMaxChanged;
};

// The structures view as the view factory's maker (ViewFactoryMakers().Structures).
void InstallStructuresViewMaker();

}  // namespace qvx
