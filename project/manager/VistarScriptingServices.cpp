#include "project/manager/VistarScriptingServices.h"

#include <array>
#include <mutex>
#include <utility>

#include "runtime/Exceptions.h"

namespace qvx {

namespace vistar_scripting_services {

// One installed part: set and read under a lock (curves open project managers in tasks).
template <class T>
class TInstalled {
public:
  T Set(T AValue) {
    std::lock_guard<std::mutex> lock(FLock);
    return std::exchange(FValue, std::move(AValue));
  }
  T Get() const {
    std::lock_guard<std::mutex> lock(FLock);
    return FValue;
  }

private:
  mutable std::mutex FLock;
  T FValue{};
};

TInstalled<std::shared_ptr<IVistarPlotServices>>& PlotServices() {
  static TInstalled<std::shared_ptr<IVistarPlotServices>> installed;
  return installed;
}
TInstalled<std::shared_ptr<IVistarViewFactory>>& ViewFactory() {
  static TInstalled<std::shared_ptr<IVistarViewFactory>> installed;
  return installed;
}
TInstalled<std::shared_ptr<IVistarActiveView>>& ActiveView() {
  static TInstalled<std::shared_ptr<IVistarActiveView>> installed;
  return installed;
}
TInstalled<std::shared_ptr<IVistarCurvesServices>>& CurvesServices() {
  static TInstalled<std::shared_ptr<IVistarCurvesServices>> installed;
  return installed;
}
TInstalled<TCrossSectionPointsMaker>& CrossSectionPointsMaker() {
  static TInstalled<TCrossSectionPointsMaker> installed;
  return installed;
}
TInstalled<TVistarPlotAnnotationsFactory>& PlotAnnotationsFactory() {
  static TInstalled<TVistarPlotAnnotationsFactory> installed;
  return installed;
}
TInstalled<TVistarStoredViewListFactory>& StoredViewListFactory() {
  static TInstalled<TVistarStoredViewListFactory> installed;
  return installed;
}
TInstalled<TVistarHelperObjectMaker>& HelperObjectMaker(TVistarHelperObject AKind) {
  static std::array<TInstalled<TVistarHelperObjectMaker>, EnumTraits<TVistarHelperObject>::count> installed;
  return installed[static_cast<std::size_t>(AKind)];
}

// The run-time library's answer to a call of an abstract operation.
[[noreturn]] void RaiseAbstract() { throw EAbstractError("Abstract Error"); }

}  // namespace vistar_scripting_services

using namespace vistar_scripting_services;

// --- The abstract parts ---------------------------------------------------------------------------

void TObservablePlot_Virtual::AddFormSynchronization(const TPlotFormSynchronization&) { RaiseAbstract(); }

void TCurvePoints_Virtual::AddPoint(const TNodeStressPoint&, TCurvePointCalcOrigin, const std::string&,
                                    const std::string&, const std::string&) {
  RaiseAbstract();
}
void TCurvePoints_Virtual::ClearPoints(TCurvePointType, TCurvePointCalcOrigin) { RaiseAbstract(); }
TCurvePoint_Virtual* TCurvePoints_Virtual::GetPoint(const TNodeStressPoint&, TCurvePointCalcOrigin) { RaiseAbstract(); }
void TCurvePoints_Virtual::AppendPoints(TCurvePointType, TCurvePointCalcOrigin, TQvxObjectList&) { RaiseAbstract(); }
void TCurvePoints_Virtual::SaveToCPSFile(const std::string&) { RaiseAbstract(); }
void TCurvePoints_Virtual::SaveToNSLFile(const std::string&) { RaiseAbstract(); }
void TCurvePoints_Virtual::WriteToProjectDatabase(TProjectDBFacade_Abstract*, TDataModel*, TCurvePointCalcOrigin) {
  RaiseAbstract();
}
void TCurvePoints_Virtual::SyncWithSelection(TSelectionManager&, TCurvePointType) { RaiseAbstract(); }
void TCurvePoints_Virtual::SyncWithSelectionNDM(TSelectionManager&, TCurvePointType, TProjectDBFacade_Abstract*,
                                                TDataModel*) {
  RaiseAbstract();
}

std::span<const char* const> CommandLineHelperClassNames() {
  static constexpr std::array<const char*, 9> names{"TEnvironmentHelper",   "TMemoryHelper",   "TThreadingHelper",
                                                    "TExceptionHelper",     "TListifier",      "TGroupInfoGetter",
                                                    "TGroupMetadataSetter", "TTabulateHelper", "TGroupSetter"};
  return names;
}

// --- Installing -------------------------------------------------------------------------------------

std::shared_ptr<IVistarPlotServices> SetVistarPlotServices(std::shared_ptr<IVistarPlotServices> AServices) {
  return PlotServices().Set(std::move(AServices));
}
std::shared_ptr<IVistarPlotServices> GetVistarPlotServices() { return PlotServices().Get(); }

std::shared_ptr<IVistarViewFactory> SetVistarViewFactory(std::shared_ptr<IVistarViewFactory> AFactory) {
  return ViewFactory().Set(std::move(AFactory));
}
std::shared_ptr<IVistarViewFactory> GetVistarViewFactory() { return ViewFactory().Get(); }

std::shared_ptr<IVistarActiveView> SetVistarActiveView(std::shared_ptr<IVistarActiveView> AActiveView) {
  return ActiveView().Set(std::move(AActiveView));
}
std::shared_ptr<IVistarActiveView> GetVistarActiveView() { return ActiveView().Get(); }

std::shared_ptr<IVistarCurvesServices> SetVistarCurvesServices(std::shared_ptr<IVistarCurvesServices> AServices) {
  return CurvesServices().Set(std::move(AServices));
}
std::shared_ptr<IVistarCurvesServices> GetVistarCurvesServices() { return CurvesServices().Get(); }

TCrossSectionPointsMaker SetCrossSectionPointsMaker(TCrossSectionPointsMaker AMaker) {
  return CrossSectionPointsMaker().Set(std::move(AMaker));
}
std::unique_ptr<TCrossSectionPoints_Virtual> CreateCrossSectionPoints() {
  const TCrossSectionPointsMaker maker = CrossSectionPointsMaker().Get();
  return maker ? maker() : nullptr;
}

TVistarPlotAnnotationsFactory SetVistarPlotAnnotationsFactory(TVistarPlotAnnotationsFactory AFactory) {
  return PlotAnnotationsFactory().Set(std::move(AFactory));
}
std::unique_ptr<IVistarPlotAnnotations> CreateVistarPlotAnnotations() {
  const TVistarPlotAnnotationsFactory factory = PlotAnnotationsFactory().Get();
  return factory ? factory() : nullptr;
}

TVistarStoredViewListFactory SetVistarStoredViewListFactory(TVistarStoredViewListFactory AFactory) {
  return StoredViewListFactory().Set(std::move(AFactory));
}
std::unique_ptr<IVistarStoredViewList> CreateVistarStoredViewList() {
  const TVistarStoredViewListFactory factory = StoredViewListFactory().Get();
  return factory ? factory() : nullptr;
}

TVistarHelperObjectMaker SetVistarHelperObjectMaker(TVistarHelperObject AKind, TVistarHelperObjectMaker AMaker) {
  return HelperObjectMaker(AKind).Set(std::move(AMaker));
}
QvxPtr<TQvxObject> CreateVistarHelperObject(TVistarHelperObject AKind, TVistarProjectManager& AProjectManager) {
  const TVistarHelperObjectMaker maker = HelperObjectMaker(AKind).Get();
  return maker ? maker(AProjectManager) : nullptr;
}

}  // namespace qvx
