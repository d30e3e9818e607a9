// Binding of libvistar, the outside library that reads the data files of the new
// calculation kernel (project, results, mesh) and hands back reference-counted
// objects behind IProject, IResults and IMesh.
//
// The library is bound late: the first call of one of its creation functions
// loads it from the "python" folder beside the program. Each wrapper points the
// library search folder at that folder for the duration of the call only, turns
// a failure status into ESafecallException, and, while the unit is initialised,
// a load-failure hook turns a missing library or function into
//   ELoadLibrary     "Could not load libvistar.so."
//   EGetProcAddress  "Could not load <function> from libvistar.so."
//
// The library's side of the binary interface is ours to fix, since there is no
// build of it for this platform: it exports the extern "C" functions
// CreateProject, CreateResults and CreateMesh (TVistarCreate… below), texts
// are zero-terminated UTF-16, every method returns a status (negative:
// failure) and hands its outputs through its last, by-reference parameters, and
// no exception crosses the boundary. Texts the library hands out stay owned by
// the library and live as long as the object that gave them.
//
// Tests and in-process back ends replace the library with SetVistarLibrary
// (VistarXInMemory.h holds an in-memory one).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Exceptions.h"
#include "platform/os/DynamicLibrary.h"

namespace qvx {

// Result of a call into the library: negative means failure.
using TVistarStatus = std::int32_t;
inline constexpr TVistarStatus VISTAR_S_OK = 0;
inline constexpr TVistarStatus VISTAR_E_FAIL = static_cast<TVistarStatus>(0x80004005u);
inline constexpr TVistarStatus VISTAR_E_INVALIDARG = static_cast<TVistarStatus>(0x80070057u);

inline constexpr bool VistarSucceeded(TVistarStatus AStatus) { return AStatus >= 0; }

// The error of a call whose status reports failure ("Exception in safecall method").
class ESafecallException : public Exception {
public:
  explicit ESafecallException(TVistarStatus AErrorCode)
      : Exception("Exception in safecall method"), FErrorCode(AErrorCode) {}
  const char* ClassName() const noexcept override { return "ESafecallException"; }
  TVistarStatus ErrorCode() const noexcept { return FErrorCode; }

private:
  TVistarStatus FErrorCode = 0;
};

// Raises ESafecallException when AStatus reports failure.
inline void SafeCallCheck(TVistarStatus AStatus) {
  if (!VistarSucceeded(AStatus)) throw ESafecallException(AStatus);
}

// Holder of the late-binding exception types under the names the callers use.
struct TCPP {
  using EDelayedLoadingException = qvx::EDelayedLoadingException;
  using ELoadLibrary = qvx::ELoadLibrary;
  using EGetProcAddress = qvx::EGetProcAddress;
};

// The reference counting of the library's objects. An object starts with one
// reference, which the creator hands to its caller.
class IVistarUnknown {
public:
  virtual std::uint32_t AddRef() noexcept = 0;
  // Drops one reference; the object frees itself with the last one.
  virtual std::uint32_t Release() noexcept = 0;

protected:
  ~IVistarUnknown() = default;
};

// Takes over the one reference the caller holds: the object is released with
// the last copy of the pointer. Null gives an empty pointer.
template <class T>
std::shared_ptr<T> AdoptVistarObject(T* AObject) {
  if (!AObject) return nullptr;
  return std::shared_ptr<T>(AObject, [](T* p) { p->Release(); });
}

// The new kernel's mesh. Counts and indices are 0-based and unsigned 64-bit.
class IMesh : public IVistarUnknown {
public:
  virtual TVistarStatus GetClusterCount(std::uint64_t& ACount) noexcept = 0;
  virtual TVistarStatus GetSoilElementCount(std::uint64_t& ACount) noexcept = 0;
  virtual TVistarStatus GetNodeCount(std::uint64_t& ACount) noexcept = 0;
  virtual TVistarStatus GetStressPointCount(std::uint64_t& ACount) noexcept = 0;
  virtual TVistarStatus GetMaterialPointCount(std::uint64_t& ACount) noexcept = 0;
  virtual TVistarStatus GetClusterElementCount(std::uint64_t ACluster, std::uint64_t& ACount) noexcept = 0;
  virtual TVistarStatus GetElementNodeCount(std::uint64_t AElement, std::uint64_t& ACount) noexcept = 0;
  virtual TVistarStatus GetElementMaterialPointCount(std::uint64_t AElement, std::uint64_t& ACount) noexcept = 0;
  // 0 for a cluster without material points.
  virtual TVistarStatus GetClusterMaterialPointCount(std::uint64_t ACluster, std::uint64_t& ACount) noexcept = 0;
  // The global index of element ALocalIndex of a cluster.
  virtual TVistarStatus GetGlobalElementIndex(std::uint64_t ACluster, std::uint64_t ALocalIndex,
                                              std::uint64_t& AElement) noexcept = 0;
  // The node index at node position APosition of an element.
  virtual TVistarStatus GetElementNode(std::uint64_t AElement, std::uint64_t APosition,
                                       std::uint64_t& ANode) noexcept = 0;
  virtual TVistarStatus GetNodeCoordinates(std::uint64_t ANode, double& AX, double& AY, double& AZ) noexcept = 0;
  virtual TVistarStatus GetStressPointCoordinates(std::uint64_t AElement, std::uint64_t APosition, double& AX,
                                                  double& AY, double& AZ) noexcept = 0;
  // The identification of material point ALocalIndex of an element.
  virtual TVistarStatus GetElementMaterialPointID(std::uint64_t AElement, std::uint64_t ALocalIndex,
                                                  std::uint64_t& AID) noexcept = 0;
  // The index of the volume of that name; negative when there is none.
  virtual TVistarStatus GetVolumeIndexByName(const char16_t* AName, std::int32_t& AIndex) noexcept = 0;

protected:
  ~IMesh() = default;
};

// The new kernel's results of one step. Result indices are 0-based. Node
// values are addressed by (element index, local node) or, with element −1, by
// the global node index; tensors have six components in the order of the
// stress record.
class IResults : public IVistarUnknown {
public:
  using TTensor = std::array<double, 6>;
  // FacPre, ForceX, ForceY, ForceZ, MTime, MDynTime, MSf, MStage, PPMax,
  // SumMTime, SumMDynTime, SumMSf, SumMStage, RelStiff.
  using TStepInfo = std::array<double, 14>;

  virtual TVistarStatus GetResultCount(std::uint64_t& ACount) noexcept = 0;
  virtual TVistarStatus GetResultName(std::uint64_t AResult, const char16_t*& AName) noexcept = 0;
  // Number of components: 1 for a scalar.
  virtual TVistarStatus GetResultDataSize(std::uint64_t AResult, std::uint64_t& ASize) noexcept = 0;
  // "Node", "StressPoint" or "MaterialPoint".
  virtual TVistarStatus GetResultLocation(std::uint64_t AResult, const char16_t*& ALocation) noexcept = 0;
  // "FullyContinuous", "PartiallyContinuous" or "Discontinuous".
  virtual TVistarStatus GetResultNodalContinuity(std::uint64_t AResult, const char16_t*& AContinuity) noexcept = 0;
  virtual TVistarStatus GetNodeScalar(std::uint64_t AResult, std::int64_t AElement, std::uint64_t ANode,
                                      double& AValue) noexcept = 0;
  virtual TVistarStatus GetNodeVector(std::uint64_t AResult, std::int64_t AElement, std::uint64_t ANode, double& AX,
                                      double& AY, double& AZ) noexcept = 0;
  virtual TVistarStatus GetNodeTensor(std::uint64_t AResult, std::int64_t AElement, std::uint64_t ANode,
                                      TTensor& AValues) noexcept = 0;
  virtual TVistarStatus GetStressPointScalar(std::uint64_t AResult, std::uint64_t AElement, std::uint64_t AStressPoint,
                                             double& AValue) noexcept = 0;
  virtual TVistarStatus GetStressPointVector(std::uint64_t AResult, std::uint64_t AElement, std::uint64_t AStressPoint,
                                             double& AX, double& AY, double& AZ) noexcept = 0;
  virtual TVistarStatus GetStressPointTensor(std::uint64_t AResult, std::uint64_t AElement, std::uint64_t AStressPoint,
                                             TTensor& AValues) noexcept = 0;
  virtual TVistarStatus GetMaterialPointScalar(std::uint64_t AResult, std::uint64_t AMaterialPoint,
                                               double& AValue) noexcept = 0;
  virtual TVistarStatus GetMaterialPointVector(std::uint64_t AResult, std::uint64_t AMaterialPoint, double& AX,
                                               double& AY, double& AZ) noexcept = 0;
  virtual TVistarStatus GetMaterialPointTensor(std::uint64_t AResult, std::uint64_t AMaterialPoint,
                                               TTensor& AValues) noexcept = 0;
  // Range queries of one result; IDs are 64-bit. AFound is false when none of
  // the given places holds a value.
  virtual TVistarStatus GetNodesMinMax(std::uint64_t AResult, const std::int64_t* ANodeIDs, std::uint64_t ACount,
                                       double& AMin, double& AMax, std::int64_t& AMinNodeID, std::int64_t& AMaxNodeID,
                                       bool& AFound) noexcept = 0;
  virtual TVistarStatus GetElementNodesMinMax(std::uint64_t AResult, const std::int64_t* AElementIDs,
                                              std::uint64_t ACount, const std::int64_t* ANodeCounts, double& AMin,
                                              double& AMax, std::int64_t& AMinNodeID, std::int64_t& AMaxNodeID,
                                              std::int64_t& AMinElementID, std::int64_t& AMaxElementID,
                                              bool& AFound) noexcept = 0;
  virtual TVistarStatus GetStressPointsMinMax(std::uint64_t AResult, std::uint64_t AStressPointsPerElement,
                                              const std::int64_t* AElementIDs, std::uint64_t ACount, double& AMin,
                                              double& AMax, std::int64_t& AMinStressPointID,
                                              std::int64_t& AMaxStressPointID, std::int64_t& AMinElementID,
                                              std::int64_t& AMaxElementID, bool& AFound) noexcept = 0;
  virtual TVistarStatus GetMaterialPointsMinMax(std::uint64_t AResult, const std::int64_t* AClusterIDs,
                                                std::uint64_t ACount, double& AMin, double& AMax,
                                                std::int64_t& AMinPointID, std::int64_t& AMaxPointID,
                                                std::int64_t& AMinElementID, std::int64_t& AMaxElementID,
                                                bool& AFound) noexcept = 0;
  virtual TVistarStatus GetMaterialPointCoordinates(std::uint64_t AMaterialPoint, double& AX, double& AY,
                                                    double& AZ) noexcept = 0;
  // 1 when the element is active.
  virtual TVistarStatus GetElementActivity(std::uint64_t AElement, std::int64_t& AValue) noexcept = 0;
  // The cluster's material name, or null.
  virtual TVistarStatus GetClusterMaterialName(std::uint64_t ACluster, const char16_t*& AName) noexcept = 0;
  virtual TVistarStatus GetStepCalculationInfo(std::uint64_t AGlobalStep, TStepInfo& AValues) noexcept = 0;
  // The library's own handle of these results, for the material-point renderer.
  virtual TVistarStatus GetNativeHandle(void*& AHandle) noexcept = 0;

protected:
  ~IResults() = default;
};

// The new kernel's project.
class IProject : public IVistarUnknown {
public:
  // The step under which the kernel holds the results of step AStep.
  virtual TVistarStatus GetResultStep(std::uint64_t AStep, std::uint64_t& AResultStep) noexcept = 0;

protected:
  ~IProject() = default;
};

// The creation functions the library exports (extern "C", under these names).
using TVistarCreateProject = TVistarStatus (*)(const char16_t* AFileName, std::int32_t AProjectType,
                                               IProject** AResult);
using TVistarCreateResults = TVistarStatus (*)(const char16_t* AFileName, const char16_t* AText, std::uint64_t AIndex,
                                               std::int32_t AProjectType, IResults** AResult);
using TVistarCreateMesh = TVistarStatus (*)(const char16_t* AFileName, const char16_t* AText, std::int32_t AValue,
                                            IMesh** AResult);

// The file name of the library.
inline constexpr const char* VistarLibraryName = "libvistar.so";

// What the wrappers call: the library itself by default.
class IVistarLibrary {
public:
  virtual ~IVistarLibrary() = default;
  virtual TVistarStatus CreateProject(const char16_t* AFileName, std::int32_t AProjectType, IProject** AResult) = 0;
  virtual TVistarStatus CreateResults(const char16_t* AFileName, const char16_t* AText, std::uint64_t AIndex,
                                      std::int32_t AProjectType, IResults** AResult) = 0;
  virtual TVistarStatus CreateMesh(const char16_t* AFileName, const char16_t* AText, std::int32_t AValue,
                                   IMesh** AResult) = 0;
};

// Installs the library the wrappers call (null: the shared library again) and
// returns the one installed before (null when it was the shared library).
std::shared_ptr<IVistarLibrary> SetVistarLibrary(std::shared_ptr<IVistarLibrary> ALibrary);

// The shared library is loaded (by an earlier successful call).
bool IsVistarLibraryLoaded();
// Unloads the shared library; the next call loads it again. Objects it made
// must be released before.
void UnloadVistarLibrary();

// Wrappers: each result holds the library's reference and releases it with the
// last copy of the pointer.
std::shared_ptr<IProject> CreateVistarProject(const std::string& AFileName, std::int32_t AProjectType);
std::shared_ptr<IResults> CreateVistarResults(const std::string& AFileName, const std::string& AText,
                                              std::uint64_t AIndex, std::int32_t AProjectType);
std::shared_ptr<IMesh> CreateVistarMesh(const std::string& AFileName, const std::string& AText, std::int32_t AValue);

// The process's additional library search folder for late-bound libraries:
// empty for the system default. SetDllDirectoryToSubfolder sets it to the
// program's folder (with a trailing "/") followed by ASubfolder.
void SetDllDirectoryToSubfolder(const std::string& ASubfolder);
void SetDllDirectory(const std::string& AFolder);
std::string GetDllDirectory();

// The load-failure hook of the unit: turns failures of the library into the
// errors above and passes every other notification to the hook installed before.
void* VistarDelayLoadFailureHook(int ANotification, const TLoadFailureInfo& AInfo);

// Unit start and end: install and remove the hook (a hook installed later stays).
void InitializeVistarXWrapper();
void FinalizeVistarXWrapper();

}  // namespace qvx
