// The base of curve view data that lives among the program's views (stored,
// listed and copied like every other view's data): it owns a display manager
// and a curves visualization, both made by the kind while it is constructed.
// The cross-section curves view data is such a kind.
//
//   auto view = TVisualizationDataCurvesBase::Create<TMyCurvesView>(&project, activeDisplayManager);
//   view->VisualizationCurvesBase().ExportPlot("/tmp/curves.svg", record);
#pragma once

#include <memory>

#include "visualization/core/VisualizationData.h"

namespace qvx {

class TDisplayManager;
class TVisualizationCurvesBase;
class TVistarProjectManager;

class TVisualizationDataCurvesBase : public TVisualizationDataBase {
public:
  // Makes a view of the kind T: constructs it, then its display manager (a copy
  // of ADisplayManager, or a default one when it is null), then its curves
  // visualization.
  template <class T>
  static std::unique_ptr<T> Create(TVisualizationProject_Abstract* AProjectManager,
                                   const TDisplayManager* ADisplayManager) {
    std::unique_ptr<T> view(new T(AProjectManager));
    static_cast<TVisualizationDataCurvesBase*>(view.get())->Construct(ADisplayManager);
    return view;
  }

  ~TVisualizationDataCurvesBase() override;
  TVisualizationDataCurvesBase(const TVisualizationDataCurvesBase&) = delete;
  TVisualizationDataCurvesBase& operator=(const TVisualizationDataCurvesBase&) = delete;
  std::string ClassName() const override { return "TVisualizationDataCurvesBase"; }

  TVisualizationCurvesBase& VisualizationCurvesBase() const { return GetVisualizationCurvesBase(); }
  // The project manager behind the view's project; null without one.
  TVistarProjectManager* VistarProjectManager() const;
  TDisplayManager* DisplayManager() const { return FDisplayManager.get(); }

protected:
  explicit TVisualizationDataCurvesBase(TVisualizationProject_Abstract* AProjectManager);

  virtual TVisualizationCurvesBase& GetVisualizationCurvesBase() const = 0;
  // Makes and keeps the view's curves visualization.
  virtual void CreateVisualizationCurves() = 0;
  // Makes the display manager (SetDisplayManager): a copy of ADisplayManager, or a default one for null.
  virtual void CreateDisplayManager(const TDisplayManager* ADisplayManager) = 0;
  void SetDisplayManager(std::unique_ptr<TDisplayManager> ADisplayManager);

private:
  void Construct(const TDisplayManager* ADisplayManager);

  std::unique_ptr<TDisplayManager> FDisplayManager;
};

}  // namespace qvx
