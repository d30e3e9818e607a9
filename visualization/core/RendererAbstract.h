// The renderer of a plot as the visualization core calls it. A view's
// visualization data creates one through the renderer class registered at
// start-up (the OpenGL renderer), hands it the plot data, the plot world, the
// output settings and the render settings, and then drives it from the paint
// cycle: Prepare with what changed (the renderer clears those layers), the
// scene builder refills them, Render draws. Picking asks for the records under
// a pixel and for the world point under it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/MulticastEvent.h"
#include "core/OwnedObject.h"
#include "core/QvxPoint.h"
#include "runtime/Exceptions.h"
#include "visualization/core/GlobalVisualizationDefinitions.h"
#include "visualization/core/PlotRec.h"

namespace qvx {

class IMesh;
class IResults;
class TClusterList;
class TColorManager;
class TMPMRendererWrapper;
class TOpenGLRenderSettings;
class TPlotData;
class TPlotOutputSettings;
class TPlotWorld;
class TRenderOutput;
class TVisualizationItems;
class TVisualizationItem;

class TRenderer_Abstract : public TOwnedObject {
public:
  // Out of line, so that including this header needs no complete render settings.
  explicit TRenderer_Abstract(TObject* AOwner);
  // Tells OnDestroyed's handlers first.
  ~TRenderer_Abstract() override;
  TRenderer_Abstract(const TRenderer_Abstract&) = delete;
  TRenderer_Abstract& operator=(const TRenderer_Abstract&) = delete;
  std::string ClassName() const override { return "TRenderer_Abstract"; }

  // The start of a redraw: all ten layers cleared for vcmAllChanged, otherwise
  // the cross-section, selection and interaction layers for their kinds; the
  // records of changed visualization items dropped.
  virtual void Prepare(TVisChangeModesSet AChanges) = 0;
  // Draws, then clears the plot world's Changed flag and the change set.
  virtual void Render() = 0;
  // The records under the pixel (X, Y) within PickSize pixels, nearest first,
  // in a new list that owns none of them.
  virtual std::unique_ptr<TPlotRecList> PlotRecsAt(std::int32_t X, std::int32_t Y, std::int32_t PickSize) = 0;
  // The world point under the pixel: from the records there, else where the
  // ray from the camera through the pixel meets the plot data's hit plane.
  virtual TQvxPointRec ClientToWorld(std::int32_t X, std::int32_t Y) = 0;
  // Drops the render data of a visualization item.
  virtual void FreeRenderer(TVisualizationItem* AVisualizationItem) = 0;
  // Where the next rendering goes (an image instead of the view).
  virtual void SetOutputObject(TRenderOutput* AOutput) = 0;

  // Material-point views; nothing in a renderer without material points.
  virtual void SetupMPMVisualization(IResults* AResults, IMesh* AMesh) {}
  virtual void SetMPMParameters(std::int32_t AResultIndex, std::int32_t APlotKind, std::int32_t ATensorMode,
                                const TColorMap& AColorMap, double ALegendMinimum, double ALegendMaximum,
                                double AScaleFactor) {}
  virtual void SetVisibleClustersForMPMRenderer(const std::vector<std::int32_t>& AClusters) {}
  // The data model's clusters, by which the IDs given above are found (not owned; null: none).
  virtual void SetMPMClusterList(const TClusterList* AClusters) {}
  // The material-point renderer to draw with (not owned); nothing in a renderer without material points.
  virtual void SetMPMRenderer(TMPMRendererWrapper* AWrapper) {}
  // The material-point renderer drawn with; null in a renderer without material points.
  virtual TMPMRendererWrapper* MPMRenderer() const { return nullptr; }

  // What the renderer draws with. The plain setters only refer to the object;
  // the owning ones make it the renderer's. Either frees an owned predecessor.
  void SetPlotData(TPlotData* APlotData) { FPlotData = APlotData; }
  void SetPlotWorld(TPlotWorld* APlotWorld);
  void SetPlotWorld(std::unique_ptr<TPlotWorld> APlotWorld);
  void SetPlotOutputSettings(TPlotOutputSettings* ASettings);
  void SetPlotOutputSettings(std::unique_ptr<TPlotOutputSettings> ASettings);
  void SetRenderSettings(TOpenGLRenderSettings* ASettings);
  void SetRenderSettings(std::unique_ptr<TOpenGLRenderSettings> ASettings);
  TPlotData* PlotData() const { return FPlotData; }
  TPlotWorld* PlotWorld() const { return FPlotWorld; }
  TPlotOutputSettings* PlotOutputSettings() const { return FPlotOutputSettings; }
  TOpenGLRenderSettings* RenderSettings() const { return FRenderSettings; }

  // Told when the renderer goes.
  TMulticastEventNoArgs& OnDestroyed() { return FOnDestroyed; }

private:
  TPlotData* FPlotData = nullptr;
  TPlotWorld* FPlotWorld = nullptr;
  std::unique_ptr<TPlotWorld> FOwnedPlotWorld;
  TPlotOutputSettings* FPlotOutputSettings = nullptr;
  std::unique_ptr<TPlotOutputSettings> FOwnedPlotOutputSettings;
  TOpenGLRenderSettings* FRenderSettings = nullptr;
  std::unique_ptr<TOpenGLRenderSettings> FOwnedRenderSettings;
  TMulticastEventNoArgs FOnDestroyed{this};
};

// Makes a renderer of one class: its owner, whether the plot is 3D, the
// project's colour manager and the scene builder's visualization items.
using TRendererClass = std::function<std::unique_ptr<TRenderer_Abstract>(
    TObject* AOwner, bool AIs3D, TColorManager* AColorManager, TVisualizationItems* AVisualizationItems)>;

// The renderer classes by name ("TOpenGLRenderer"); the drawing layer registers
// its own at start-up. Registering a name again replaces its class.
void RegisterRendererClass(const std::string& AName, TRendererClass AClass);
void UnregisterRendererClass(const std::string& AName);
// A new renderer of the named class; EQvxRendererException "No renderer class
// "%s" is registered." when there is none.
std::unique_ptr<TRenderer_Abstract> CreateRendererInstance(const std::string& ARendererClass, TObject* AOwner,
                                                           bool AIs3D, TColorManager* AColorManager,
                                                           TVisualizationItems* AVisualizationItems);

QVX_DECLARE_EXCEPTION(EQvxRendererException, Exception);

}  // namespace qvx
