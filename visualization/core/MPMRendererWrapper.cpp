/*
 * Keeps the drawing parameters of one view and hands them to a renderer object that reports each
 * failure as a status, which SafeCallCheck turns into an exception. Most setters only store a
 * value, and Render sends the stored state before it draws cluster by cluster. Cluster colours are
 * the exception: SetVisibleClusters sends them at once, so a new renderer object has to be given
 * them again. Renderer objects come from a factory, either the loaded library or a replacement,
 * chosen under one lock. The free functions at the end turn plot and contour types into numbers
 * that the setters accept.
 */
#include "visualization/core/MPMRendererWrapper.h"

#include <cmath>
#include <mutex>

#include "model/datamodel/Cluster.h"
#include "platform/gl/GLProbe.h"
#include "platform/os/DynamicLibrary.h"
#include "platform/os/ProcessInfo.h"
#include "runtime/Format.h"

namespace qvx {
namespace {

using enum TContourType;
using enum TPlotType;

// The OpenGL version the library needs.
constexpr int kMinGLMajor = 3;
constexpr int kMinGLMinor = 3;
// Serves both as the upper limit in SetTensorVisualizationMode and as the answer of
// TensorComponentOf for a type that is no single component.
constexpr std::uint32_t kWholeTensorMode = 4;

// Guards the replacement and also the static pointer in loadLibrary, which must therefore be
// called with this lock held.
std::mutex libraryLock;
TMPMRenderLibrary replacement;

// The real library, loaded once from the program folder and kept for the process.
TMPMRenderLibrary loadLibrary() {
  // Assigned only after both checks below have passed, so a failed load leaves it null and the
  // next call tries again.
  static std::shared_ptr<TDynamicLibrary> library;
  if (!library) {
    std::string reason;
    TDynamicLibrary loaded = TDynamicLibrary::TryLoad(GetExecutableFolder() + MPMRenderLibraryName, false, &reason);
    if (!loaded.Loaded()) throw ELoadLibrary(Format("Could not load %s.", {std::string(MPMRenderLibraryName)}));
    if (!loaded.TryGetProcAddress("CreateMPMRenderer"))
      throw EGetProcAddress(
          Format("Could not load %s from %s.", {std::string("CreateMPMRenderer"), std::string(MPMRenderLibraryName)}));
    library = std::make_shared<TDynamicLibrary>(std::move(loaded));
  }
  auto create = library->GetProc<TMPMRendererCreate>("CreateMPMRenderer");
  // Captures just the function pointer. It stays valid because the static above keeps the library
  // loaded.
  return [create](IMPMRenderer** ARenderer) { return create(ARenderer); };
}

std::shared_ptr<IMPMRenderer> createRenderer() {
  TMPMRenderLibrary library;
  {
    // The lock covers the choice of the factory, not the call to it. A factory that itself called
    // SetMPMRenderLibrary would otherwise block on this non-recursive mutex.
    std::lock_guard lock(libraryLock);
    library = replacement ? replacement : loadLibrary();
  }
  IMPMRenderer* renderer = nullptr;
  SafeCallCheck(library(&renderer));
  // A success status with a null object counts as a failure too, so no wrapper is built around a
  // null renderer.
  if (!renderer) throw ESafecallException(VISTAR_E_FAIL);
  return AdoptVistarObject(renderer);
}

[[noreturn]] void raiseUnsupported(const char* AFormat, std::int64_t AValue) {
  throw Exception(Format(AFormat, {static_cast<int>(AValue)}));
}

}  // namespace

TMPMRenderLibrary SetMPMRenderLibrary(TMPMRenderLibrary ALibrary) {
  std::lock_guard lock(libraryLock);
  // Affects wrappers made from now on; existing ones keep the renderer they were created with.
  return std::exchange(replacement, std::move(ALibrary));
}

TMPMRendererWrapper::TMPMRendererWrapper(std::shared_ptr<IResults> AResults, TGLVersionReader AVersionReader)
    : FMPMRenderer(createRenderer()), FResults(std::move(AResults)), FVersionReader(std::move(AVersionReader)) {}

// The first answer is kept for the wrapper's lifetime, so the context to be judged must be current
// at the first call. A later change of context is not noticed.
bool TMPMRendererWrapper::CheckOpenGLVersion() {
  if (!FIsFirstTime) return FIsOpenGLVersionOK;
  FIsFirstTime = false;
  // Without a reader of its own the wrapper asks the context current on this thread.
  const std::string version = FVersionReader ? FVersionReader() : ReadCurrentGLVersionText();
  std::int32_t major = 0, minor = 0;
  // No version (no context) or an unreadable one counts as too old.
  ParseGLVersion(version, major, minor);
  // The minor number counts only when the major one is equal: 3.3 and 4.0 pass, 3.2 does not.
  FIsOpenGLVersionOK = major > kMinGLMajor || (major == kMinGLMajor && minor >= kMinGLMinor);
  return FIsOpenGLVersionOK;
}

// Sends the complete state each time, because the setters leave the library untouched. The cluster
// pointers must still be valid here.
void TMPMRendererWrapper::Render(bool AForPicking) {
  if (FVisibleClusters.empty()) return;
  void* handle = nullptr;
  // Without results the handle stays null and is passed on like that.
  if (FResults) SafeCallCheck(FResults->GetNativeHandle(handle));
  SafeCallCheck(FMPMRenderer->SetResults(handle, nullptr));
  SafeCallCheck(FMPMRenderer->SetResultIndex(FResultIdx, nullptr));
  SafeCallCheck(FMPMRenderer->SetPlotType(FPlotType, nullptr));
  SafeCallCheck(FMPMRenderer->SetPointSize(FPointSize, nullptr));
  SafeCallCheck(FMPMRenderer->SetForPicking(&AForPicking, nullptr));
  SafeCallCheck(FMPMRenderer->SetArrowScale(&FArrowScale, nullptr));
  SafeCallCheck(FMPMRenderer->SetTensorVisualizationMode(FTensorVisualizationMode, nullptr));
  // The colours go over as one flat run of floats, four to a colour, so 3 colours give a count of
  // 12. An empty map has no front element to point at, hence the null pointer with count 0.
  SafeCallCheck(FMPMRenderer->SetLegend(FResultIdx, &FLegendMin, &FLegendRange,
                                        FLegendColorMap.empty() ? nullptr : &FLegendColorMap.front().R,
                                        FLegendColorMap.size() * 4, 0, nullptr));
  // The library counts clusters from 0, so the cluster with ID 1 is drawn as index 0.
  // SetVisibleClusters uses the same shift, which keeps colours and clusters together.
  for (const TCluster* cluster : FVisibleClusters)
    SafeCallCheck(FMPMRenderer->RenderCluster(static_cast<std::uint64_t>(cluster->ID() - 1), nullptr));
}

void TMPMRendererWrapper::SetResults(std::shared_ptr<IResults> AResults) {
  FResults = std::move(AResults);
  FVisibleClusters.clear();
}

// The check comes before the assignment, so a refused value leaves the previous plot type in
// place.
void TMPMRendererWrapper::SetPlotType(std::uint32_t APlotType) {
  if (APlotType > static_cast<std::uint32_t>(TMPMRenderPlotType::mpmrptTensor))
    raiseUnsupported("Unsupported enum: %d", APlotType);
  FPlotType = APlotType;
}

TMPMRenderPlotType TMPMRendererWrapper::GetPlotType() const {
  if (FPlotType > static_cast<std::uint32_t>(TMPMRenderPlotType::mpmrptTensor))
    raiseUnsupported("Unsupported enum value: %d", FPlotType);
  return static_cast<TMPMRenderPlotType>(FPlotType);
}

// Takes the numbers that TensorComponentOf returns: 1 to 3 for one principal component, 4 for the
// whole tensor.
void TMPMRendererWrapper::SetTensorVisualizationMode(std::uint32_t AMode) {
  if (AMode < 1 || AMode > kWholeTensorMode) raiseUnsupported("Unsupported enum: %d", AMode);
  FTensorVisualizationMode = AMode;
}

// A factor of 0.5 gives 8.5 + 3 = 11.5 and so 11 pixels; a factor of 0 still gives 3. The result
// must not be negative, as it becomes an unsigned number.
void TMPMRendererWrapper::SetPointSize(double ASymbolFactor) {
  FPointSize = static_cast<std::uint32_t>(std::trunc(ASymbolFactor * 17 + 3));
}

void TMPMRendererWrapper::ScalePointSize(double AScaleFactor) {
  // Halves to even, as everywhere in the drawing code.
  FPointSize = static_cast<std::uint32_t>(std::nearbyint(AScaleFactor * FPointSize));
}

void TMPMRendererWrapper::SetLegendColorMap(const TColorMap& AColorMap, double ALegendMin, double ALegendMax) {
  FLegendColorMap.clear();
  FLegendColorMap.reserve(AColorMap.size());
  for (const TColorMapEntry& entry : AColorMap)
    FLegendColorMap.push_back({entry.R / 255.0f, entry.G / 255.0f, entry.B / 255.0f, entry.A / 255.0f});
  FLegendMin = static_cast<float>(ALegendMin);
  // Subtracted as doubles and narrowed afterwards: limits of 100000000 and 100000001 give a range
  // of 1, while as floats both would be equal.
  FLegendRange = static_cast<float>(ALegendMax - ALegendMin);
}

// Stores pointers without owning them, so the clusters must outlive their stay in this list, and
// none may be null.
void TMPMRendererWrapper::SetVisibleClusters(const std::vector<TCluster*>& AVisibleClusters) {
  FVisibleClusters = AVisibleClusters;
  for (const TCluster* cluster : FVisibleClusters) {
    const auto color = static_cast<std::uint32_t>(cluster->SoilMatColor());
    // Red sits in the lowest byte: 0x804020 gives red 0x20, green 0x40 and blue 0x80, each divided
    // by 255.
    const float red = (color & 0xFF) / 255.0f;
    const float green = ((color >> 8) & 0xFF) / 255.0f;
    const float blue = ((color >> 16) & 0xFF) / 255.0f;
    SafeCallCheck(
        FMPMRenderer->SetClusterColor(static_cast<std::uint64_t>(cluster->ID() - 1), &red, &green, &blue, 0, nullptr));
  }
}

std::unique_ptr<TMPMRendererWrapper> TMPMRendererWrapper::Clone() const {
  auto copy = std::make_unique<TMPMRendererWrapper>(FResults, FVersionReader);
  // Fields are copied directly, not through the setters: SetTensorVisualizationMode would raise
  // for the initial mode 0. The version check is not carried over, so the copy does its own on
  // first use.
  copy->FPlotType = FPlotType;
  copy->FResultIdx = FResultIdx;
  copy->FPointSize = FPointSize;
  copy->FArrowScale = FArrowScale;
  copy->FTensorVisualizationMode = FTensorVisualizationMode;
  copy->FLegendColorMap = FLegendColorMap;
  copy->FLegendMin = FLegendMin;
  copy->FLegendRange = FLegendRange;
  // Goes through the setter because the copy's new renderer object has not received any cluster
  // colours yet.
  copy->SetVisibleClusters(FVisibleClusters);
  return copy;
}

TMPMRenderPlotType MPMPlotTypeOf(TPlotType APlotType) {
  switch (APlotType) {
    case ptContourLines:
    case ptShadings:
    case ptIsoAreas:
    case ptStressPointColoring:
    case ptShrinkShading:
    case ptFilterShading:
    case ptDistributionColor: return TMPMRenderPlotType::mpmrptScalar;
    case ptNodeArrows:
    case ptGridArrows:
    case ptStressPointArrows: return TMPMRenderPlotType::mpmrptVector;
    case ptPrincipalDirectionsNoColour:
    case ptGridPrincipalBoxes:
    case ptCenterPrincipalDirectionsNoColour:
    case ptPrincipalDirections:
    case ptCenterPrincipalDirections: return TMPMRenderPlotType::mpmrptTensor;
    default:
      // Unlisted types up to ptDistributionColor mean that there is nothing to draw, and later
      // ones raise. A plot type added after it must therefore be listed above, while one inserted
      // before it silently gives mpmrptNoResult.
      if (Ord(APlotType) > Ord(ptDistributionColor)) raiseUnsupported("Unsupported contourtype: %d", Ord(APlotType));
      return TMPMRenderPlotType::mpmrptNoResult;
  }
}

namespace {
struct TPrincipalGroup {
  TContourType First, Second, Third, Tensor;
};
// Both lookups below read this table, so the tensor and the component number of a type always come
// from the same row: ctEps2 gives ctTotPrincipalStrain and 2.
constexpr TPrincipalGroup kPrincipalGroups[] = {
    {ctEps1, ctEps2, ctEps3, ctTotPrincipalStrain},
    {ctdEps1, ctdEps2, ctdEps3, ctIncPrincipalStrain},
    {ctPEps1, ctPEps2, ctPEps3, ctPhasePrincipalStrain},
    {ctSigmaTotal1, ctSigmaTotal2, ctSigmaTotal3, ctPrincipalTotalStress},
    {ctSigmaEffective1, ctSigmaEffective2, ctSigmaEffective3, ctPrincipalEffectiveStress},
};
}  // namespace

TContourType TensorContourTypeOf(TContourType AContourType) {
  for (const TPrincipalGroup& group : kPrincipalGroups)
    if (AContourType == group.First || AContourType == group.Second || AContourType == group.Third) return group.Tensor;
  // A tensor type matches no row and comes back unchanged, so applying the function twice does no
  // harm.
  return AContourType;
}

std::uint32_t TensorComponentOf(TContourType AContourType) {
  for (const TPrincipalGroup& group : kPrincipalGroups) {
    if (AContourType == group.First) return 1;
    if (AContourType == group.Second) return 2;
    if (AContourType == group.Third) return 3;
  }
  return kWholeTensorMode;
}

}  // namespace qvx
