#include "visualization/core/RendererAbstract.h"

#include <map>
#include <mutex>
#include <type_traits>

#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotRecRenderer.h"
#include "visualization/core/PlotWorld.h"

namespace qvx {

namespace renderer_abstract {

struct TRendererClasses {
  std::mutex Guard;
  std::map<std::string, TRendererClass> Classes;
};

TRendererClasses& Registry() {
  static TRendererClasses registry;
  return registry;
}

// Points AValue at the new object; an owned one is kept in AOwned, and a previously owned one freed.
template <class T>
void Refer(T*& AValue, std::unique_ptr<T>& AOwned, std::type_identity_t<T>* ANew, std::unique_ptr<T> ANewOwned) {
  if (!ANewOwned && ANew != nullptr && ANew == AOwned.get()) return;  // the object it already owns
  AValue = ANewOwned ? ANewOwned.get() : ANew;
  AOwned = std::move(ANewOwned);
}

}  // namespace renderer_abstract

TRenderer_Abstract::TRenderer_Abstract(TObject* AOwner) : TOwnedObject(AOwner) {}

TRenderer_Abstract::~TRenderer_Abstract() {
  try {
    FOnDestroyed.Notify();
  } catch (...) {}
}

void TRenderer_Abstract::SetPlotWorld(TPlotWorld* APlotWorld) {
  renderer_abstract::Refer(FPlotWorld, FOwnedPlotWorld, APlotWorld, {});
}

void TRenderer_Abstract::SetPlotWorld(std::unique_ptr<TPlotWorld> APlotWorld) {
  renderer_abstract::Refer(FPlotWorld, FOwnedPlotWorld, nullptr, std::move(APlotWorld));
}

void TRenderer_Abstract::SetPlotOutputSettings(TPlotOutputSettings* ASettings) {
  renderer_abstract::Refer(FPlotOutputSettings, FOwnedPlotOutputSettings, ASettings, {});
}

void TRenderer_Abstract::SetPlotOutputSettings(std::unique_ptr<TPlotOutputSettings> ASettings) {
  renderer_abstract::Refer(FPlotOutputSettings, FOwnedPlotOutputSettings, nullptr, std::move(ASettings));
}

void TRenderer_Abstract::SetRenderSettings(TOpenGLRenderSettings* ASettings) {
  renderer_abstract::Refer(FRenderSettings, FOwnedRenderSettings, ASettings, {});
}

void TRenderer_Abstract::SetRenderSettings(std::unique_ptr<TOpenGLRenderSettings> ASettings) {
  renderer_abstract::Refer(FRenderSettings, FOwnedRenderSettings, nullptr, std::move(ASettings));
}

void RegisterRendererClass(const std::string& AName, TRendererClass AClass) {
  auto& registry = renderer_abstract::Registry();
  std::lock_guard lock(registry.Guard);
  registry.Classes[AName] = std::move(AClass);
}

void UnregisterRendererClass(const std::string& AName) {
  auto& registry = renderer_abstract::Registry();
  std::lock_guard lock(registry.Guard);
  registry.Classes.erase(AName);
}

std::unique_ptr<TRenderer_Abstract> CreateRendererInstance(const std::string& ARendererClass, TObject* AOwner,
                                                           bool AIs3D, TColorManager* AColorManager,
                                                           TVisualizationItems* AVisualizationItems) {
  TRendererClass rendererClass;
  {
    auto& registry = renderer_abstract::Registry();
    std::lock_guard lock(registry.Guard);
    const auto found = registry.Classes.find(ARendererClass);
    if (found == registry.Classes.end() || !found->second)
      throw EQvxRendererException("No renderer class \"" + ARendererClass + "\" is registered.");
    rendererClass = found->second;
  }
  return rendererClass(AOwner, AIs3D, AColorManager, AVisualizationItems);
}

}  // namespace qvx
