// Stub view windows for view-list tests: with or without visualization data,
// a cross-section number, a model-view or visualization-window kind, a close
// that refuses (a print job) or raises, and a shared record of what happened
// to them (deletions, closes, re-initialisations, deactivations).
//
//   test::ViewWindowLog log;
//   auto window = std::make_unique<test::FakeViewWindow>(log, "A", &project);
//   window->WithData();                        // owns a TVisualizationData
//   list.AddView(std::move(window));
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "ui/views/VistarViewList.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/VisualizationData.h"

namespace qvx::test {

// What happened to the fake windows, in order, as "<name>.<what>".
struct ViewWindowLog {
  std::vector<std::string> Events;
  std::int32_t Deletions = 0;
  std::int32_t Count(const std::string& AEvent) const {
    std::int32_t n = 0;
    for (const std::string& e : Events) n += e == AEvent;
    return n;
  }
};

// Visualization data that is never constructed into a view: what a window owns
// and its list counts, frees and announces.
class FakeViewData final : public TVisualizationData {
public:
  FakeViewData() : TVisualizationData(nullptr) {}
  std::string ClassName() const override { return "FakeViewData"; }

protected:
  void CreateVisualization() override {}
  std::unique_ptr<TDisplayManager> CreateDisplayManager(const TDisplayManager*, const TReportInformation*) override {
    return nullptr;
  }
  std::unique_ptr<TVisualizationData> CreateEmptyClone() const override { return std::make_unique<FakeViewData>(); }
};

enum class FakeCloseBehaviour : std::uint8_t {
  Removes,  // the close handling removes the window from its list
  Refuses,  // a print job runs: the window stays
  Raises,   // the close raises an error
};

class FakeViewWindow : public TFrmMDIViewBase_Virtual {
public:
  FakeViewWindow(ViewWindowLog& ALog, std::string AName, TProjectManager* AProject = nullptr)
      : FLog(ALog), FName(std::move(AName)), FProject(AProject) {}
  ~FakeViewWindow() override {
    ++FLog.Deletions;
    FLog.Events.push_back(FName + ".Deleted");
  }

  std::string ClassName() const override { return "FakeViewWindow"; }
  const std::string& Name() const { return FName; }

  FakeViewWindow& WithData() {
    FData = std::make_unique<FakeViewData>();
    return *this;
  }
  FakeViewWindow& AsCrossSection(std::int32_t ANumber) {
    FCrossSection = ANumber;
    return *this;
  }
  FakeViewWindow& AsModelView() {
    FModelView = true;
    FVisualization = true;
    return *this;
  }
  FakeViewWindow& AsVisualizationWindow() {
    FVisualization = true;
    return *this;
  }
  FakeViewWindow& Closing(FakeCloseBehaviour ABehaviour) {
    FClose = ABehaviour;
    return *this;
  }
  // The list the close handling removes the window from.
  FakeViewWindow& InList(TVistarViewList* AList) {
    FList = AList;
    return *this;
  }
  FakeViewWindow& WithDisplayManager(TDisplayManager* AManager) {
    FDisplayManager = AManager;
    return *this;
  }

  TVisualizationData* GetVisualizationData() const override { return FData.get(); }
  TProjectManager* ProjectManager() const override { return FProject; }
  void FreeAndNilVisualizationData() override {
    FLog.Events.push_back(FName + ".DataFreed");
    FData.reset();
  }
  void CloseWindow() override {
    FLog.Events.push_back(FName + ".Close");
    switch (FClose) {
      case FakeCloseBehaviour::Refuses: return;
      case FakeCloseBehaviour::Raises: throw Exception("Cannot close " + FName);
      case FakeCloseBehaviour::Removes:
        if (FList) FList->RemoveView(this);
        return;
    }
  }
  void ReInitializeDisplay() override { FLog.Events.push_back(FName + ".ReInitialize"); }
  void UnitsChanged(const TSystemOfUnits*, const TSystemOfUnits*) override {
    FLog.Events.push_back(FName + ".UnitsChanged");
  }
  void SetSelectorHandlers(const TNotifyEvent& ASteps, const TNotifyEvent& APlotTypes,
                           const TNotifyEvent& AActiveFormChanged) override {
    FLog.Events.push_back(FName + ".SelectorHandlers");
    OnUpdateStepsComboBox = ASteps;
    OnUpdatePlotTypeComboBox = APlotTypes;
    OnActiveFormChanged = AActiveFormChanged;
  }
  std::int32_t CrossSectionNumber() const override { return FCrossSection; }
  bool IsVisualizationWindow() const override { return FVisualization; }
  bool IsModelView() const override { return FModelView; }
  TDisplayManager* DisplayManager() const override { return FDisplayManager; }
  void DeactivateForm() override { FLog.Events.push_back(FName + ".Deactivate"); }
  void RemoveCrossSectionPlane() override { FLog.Events.push_back(FName + ".RemoveCrossSectionPlane"); }
  void AddSamplePoint(const TQvxPointRec& APoint) override {
    FLog.Events.push_back(FName + ".Sample " + std::to_string(static_cast<int>(APoint.X)) + " " +
                          std::to_string(static_cast<int>(APoint.Y)) + " " +
                          std::to_string(static_cast<int>(APoint.Z)));
  }

  TNotifyEvent OnUpdateStepsComboBox;
  TNotifyEvent OnUpdatePlotTypeComboBox;
  TNotifyEvent OnActiveFormChanged;

private:
  ViewWindowLog& FLog;
  std::string FName;
  TProjectManager* FProject = nullptr;
  std::unique_ptr<TVisualizationData> FData;
  std::int32_t FCrossSection = -1;
  bool FModelView = false;
  bool FVisualization = false;
  FakeCloseBehaviour FClose = FakeCloseBehaviour::Removes;
  TVistarViewList* FList = nullptr;
  TDisplayManager* FDisplayManager = nullptr;
};

// A main form of fake MDI children for the display-manager search.
class FakeViewListMainForm : public IViewListMainForm {
public:
  std::vector<TFrmMDIViewBase_Virtual*> MDIChildren() const override { return Children; }
  TFrmMDIViewBase_Virtual* ActiveMDIChild() const override { return Active; }
  void CopyCommand() override { ++Copies; }
  std::vector<TFrmMDIViewBase_Virtual*> Children;
  TFrmMDIViewBase_Virtual* Active = nullptr;
  std::int32_t Copies = 0;
};

}  // namespace qvx::test
