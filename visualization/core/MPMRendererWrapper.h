// The system's side of LibMatPointRender, the outside library that draws the
// material points of a material-point project straight into the current OpenGL
// context from the new kernel's result data. The wrapper creates the library's
// renderer object, keeps the drawing parameters (plot kind, result index, point
// size, arrow scale, tensor mode, legend colours and range, visible clusters),
// checks once that OpenGL is at least 3.3, and hands everything to the library
// on each rendering. The unit also maps display settings to those parameters.
//
// The library is loaded with dlopen from the program folder on first use; when
// it is absent, creating a wrapper raises ELoadLibrary "Could not load
// libMatPointRender.so." and views draw their other records. Its binary
// interface is ours to fix: it exports the extern "C" function
// CreateMPMRenderer (TMPMRendererCreate); every method returns a status
// (negative: failure, raised here as ESafecallException) and takes a null
// pointer last. Tests replace the library with SetMPMRenderLibrary.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/VistarXWrapper.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Exceptions.h"
#include "runtime/Object.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/GlobalVisualizationDefinitions.h"

namespace qvx {

class TCluster;

inline constexpr const char* MPMRenderLibraryName = "libMatPointRender.so";

enum class TMPMRenderPlotType : std::uint32_t {
  mpmrptNoResult = 0,
  mpmrptScalar = 1,
  mpmrptVector = 2,
  mpmrptTensor = 3
};

// One legend colour as four fractions 0 .. 1 (red, green, blue, alpha).
struct TSingleColor {
  float R = 0, G = 0, B = 0, A = 0;
};
using TSingleColorMap = std::vector<TSingleColor>;

class IMPMRenderer : public IVistarUnknown {
public:
  virtual TVistarStatus RenderCluster(std::uint64_t AClusterIndex, void* AReserved) noexcept = 0;
  virtual TVistarStatus SetResults(void* AResultsHandle, void* AReserved) noexcept = 0;
  virtual TVistarStatus SetResultIndex(std::uint64_t AResultIndex, void* AReserved) noexcept = 0;
  virtual TVistarStatus SetPlotType(std::uint64_t APlotType, void* AReserved) noexcept = 0;
  virtual TVistarStatus SetTensorVisualizationMode(std::uint64_t AMode, void* AReserved) noexcept = 0;
  virtual TVistarStatus SetForPicking(const bool* AForPicking, void* AReserved) noexcept = 0;
  virtual TVistarStatus SetPointSize(std::uint64_t APointSize, void* AReserved) noexcept = 0;
  virtual TVistarStatus SetLegend(std::uint64_t AResultIndex, const float* ALegendMin, const float* ALegendRange,
                                  const float* AColors, std::uint64_t AColorCount, std::int32_t AFlags,
                                  void* AReserved) noexcept = 0;
  virtual TVistarStatus SetClusterColor(std::uint64_t AClusterIndex, const float* ARed, const float* AGreen,
                                        const float* ABlue, std::int32_t AFlags, void* AReserved) noexcept = 0;
  virtual TVistarStatus SetArrowScale(const float* AArrowScale, void* AReserved) noexcept = 0;

protected:
  ~IMPMRenderer() = default;
};

// The library's one export: a new renderer object with one reference.
using TMPMRendererCreate = TVistarStatus (*)(IMPMRenderer** ARenderer);
// Makes renderer objects: the loaded library, or a stand-in.
using TMPMRenderLibrary = std::function<TVistarStatus(IMPMRenderer** ARenderer)>;
// Replaces the library (empty: the real one again); returns the one before.
TMPMRenderLibrary SetMPMRenderLibrary(TMPMRenderLibrary ALibrary);

// The version text of the current OpenGL context ("4.5 (Compatibility Profile) Mesa ..."); empty without one.
using TGLVersionReader = std::function<std::string()>;

class TMPMRendererWrapper : public TObject {
public:
  // Raises ELoadLibrary when the library is absent and ESafecallException when
  // it fails. Without AVersionReader the version is that of the OpenGL context
  // current on the thread that asks.
  explicit TMPMRendererWrapper(std::shared_ptr<IResults> AResults, TGLVersionReader AVersionReader = {});
  std::string ClassName() const override { return "TMPMRendererWrapper"; }

  // On the first call only, reads the context's version; true when at least 3.3.
  bool CheckOpenGLVersion();
  void Render(bool AForPicking);

  // Replaces the results; no cluster stays visible.
  void SetResults(std::shared_ptr<IResults> AResults);
  void SetPlotType(std::uint32_t APlotType);
  TMPMRenderPlotType GetPlotType() const;
  void SetTensorVisualizationMode(std::uint32_t AMode);
  void SetResultIdx(std::uint32_t AResultIdx) { FResultIdx = AResultIdx; }
  void SetArrowScale(float AArrowScale) { FArrowScale = AArrowScale; }
  // From the render settings' symbol factor: trunc(factor × 17 + 3) pixels.
  void SetPointSize(double ASymbolFactor);
  void ScalePointSize(double AScaleFactor);
  std::uint32_t PointSizeInPixels() const { return FPointSize; }
  void SetLegendColorMap(const TColorMap& AColorMap, double ALegendMin, double ALegendMax);
  const TSingleColorMap& LegendColorMap() const { return FLegendColorMap; }
  // Copies the clusters and gives the library each one's soil colour.
  void SetVisibleClusters(const std::vector<TCluster*>& AVisibleClusters);
  const std::vector<TCluster*>& VisibleClusters() const { return FVisibleClusters; }
  // A new wrapper (with a new library object) with the same parameters and clusters.
  std::unique_ptr<TMPMRendererWrapper> Clone() const;

private:
  std::shared_ptr<IMPMRenderer> FMPMRenderer;
  std::shared_ptr<IResults> FResults;
  TGLVersionReader FVersionReader;
  std::uint32_t FPlotType = 0;
  std::uint32_t FResultIdx = 0;
  std::vector<TCluster*> FVisibleClusters;
  std::uint32_t FPointSize = 0;
  float FArrowScale = 0;
  std::uint32_t FTensorVisualizationMode = 0;
  TSingleColorMap FLegendColorMap;
  float FLegendMin = 0;
  float FLegendRange = 0;
  bool FIsFirstTime = true;
  bool FIsOpenGLVersionOK = true;
};

// The material-point plot kind of a display plot type.
TMPMRenderPlotType MPMPlotTypeOf(TPlotType APlotType);
// The tensor of a principal component (itself for every other contour type).
TContourType TensorContourTypeOf(TContourType AContourType);
// 1, 2, 3 for a principal component, 4 (the whole tensor) otherwise.
std::uint32_t TensorComponentOf(TContourType AContourType);

}  // namespace qvx
