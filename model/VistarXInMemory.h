// An in-process stand-in for libvistar: mesh, results and project objects whose
// content the caller fills, and a library that hands them out by file name.
// Tests install the library with SetVistarLibrary; the objects also serve any
// code that needs new-kernel data without the outside library.
//
// Every query answers VISTAR_E_INVALIDARG for an index or a place that holds
// nothing, as the library answers a failed call.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/QvxPoint.h"
#include "model/VistarXWrapper.h"

namespace qvx {

// Reference counting of the in-memory objects: one reference at creation; the
// last Release frees the object.
template <class TInterface>
class TVistarRefCounted : public TInterface {
public:
  TVistarRefCounted() = default;
  TVistarRefCounted(const TVistarRefCounted&) = delete;
  TVistarRefCounted& operator=(const TVistarRefCounted&) = delete;

  std::uint32_t AddRef() noexcept override { return ++FRefCount; }
  std::uint32_t Release() noexcept override {
    const std::uint32_t count = --FRefCount;
    if (count == 0) delete this;
    return count;
  }
  std::uint32_t RefCount() const noexcept { return FRefCount; }

protected:
  virtual ~TVistarRefCounted() = default;

private:
  std::atomic<std::uint32_t> FRefCount{1};
};

// UTF-16 copies of texts handed out, alive as long as their owner.
class TVistarTextCache {
public:
  const char16_t* Get(const std::string& AText);

private:
  std::mutex FLock;
  std::unordered_map<std::string, std::u16string> FTexts;
};

class TVistarMemoryMesh final : public TVistarRefCounted<IMesh> {
public:
  struct TElement {
    std::vector<std::uint64_t> Nodes;           // node indices in node order
    std::vector<TQvxPointRec> StressPoints;     // coordinates of its stress points
    std::vector<std::uint64_t> MaterialPoints;  // identifications of its material points
  };
  struct TCluster {
    std::vector<std::uint64_t> Elements;  // global element indices
  };

  // Made with one reference, which the caller holds.
  static TVistarMemoryMesh* Create() { return new TVistarMemoryMesh(); }

  std::vector<TQvxPointRec> Nodes;
  std::vector<TElement> Elements;
  std::vector<TCluster> Clusters;
  std::vector<std::string> VolumeNames;  // the volume index is the position

  TVistarStatus GetClusterCount(std::uint64_t& ACount) noexcept override;
  TVistarStatus GetSoilElementCount(std::uint64_t& ACount) noexcept override;
  TVistarStatus GetNodeCount(std::uint64_t& ACount) noexcept override;
  TVistarStatus GetStressPointCount(std::uint64_t& ACount) noexcept override;
  TVistarStatus GetMaterialPointCount(std::uint64_t& ACount) noexcept override;
  TVistarStatus GetClusterElementCount(std::uint64_t ACluster, std::uint64_t& ACount) noexcept override;
  TVistarStatus GetElementNodeCount(std::uint64_t AElement, std::uint64_t& ACount) noexcept override;
  TVistarStatus GetElementMaterialPointCount(std::uint64_t AElement, std::uint64_t& ACount) noexcept override;
  TVistarStatus GetClusterMaterialPointCount(std::uint64_t ACluster, std::uint64_t& ACount) noexcept override;
  TVistarStatus GetGlobalElementIndex(std::uint64_t ACluster, std::uint64_t ALocalIndex,
                                      std::uint64_t& AElement) noexcept override;
  TVistarStatus GetElementNode(std::uint64_t AElement, std::uint64_t APosition, std::uint64_t& ANode) noexcept override;
  TVistarStatus GetNodeCoordinates(std::uint64_t ANode, double& AX, double& AY, double& AZ) noexcept override;
  TVistarStatus GetStressPointCoordinates(std::uint64_t AElement, std::uint64_t APosition, double& AX, double& AY,
                                          double& AZ) noexcept override;
  TVistarStatus GetElementMaterialPointID(std::uint64_t AElement, std::uint64_t ALocalIndex,
                                          std::uint64_t& AID) noexcept override;
  // Compared exactly; an unknown name gives -1.
  TVistarStatus GetVolumeIndexByName(const char16_t* AName, std::int32_t& AIndex) noexcept override;

private:
  TVistarMemoryMesh() = default;
};

// Range queries compare the first component of each value and report 1-based
// IDs: node IDs are global node index + 1 (values of element −1), element IDs
// element index + 1, stress-point IDs (element ID − 1) × points per element +
// local index + 1, material-point IDs the identification itself. The node ID of
// an element's node comes from ElementNodes (−1 when it is not given there).
// Ties keep the first place met; without a value, AFound is false, the values
// are 0 and the IDs −1.
class TVistarMemoryResults final : public TVistarRefCounted<IResults> {
public:
  struct TResult {
    std::string Name;
    std::uint64_t DataSize = 1;
    std::string Location = "Node";
    std::string NodalContinuity = "FullyContinuous";
    // (element index or −1, node index) → components.
    std::map<std::pair<std::int64_t, std::uint64_t>, std::vector<double>> NodeValues;
    // (element index, local stress point) → components.
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::vector<double>> StressPointValues;
    // material point → components.
    std::map<std::uint64_t, std::vector<double>> MaterialPointValues;
  };

  static TVistarMemoryResults* Create() { return new TVistarMemoryResults(); }

  std::vector<TResult> Results;
  std::map<std::uint64_t, TQvxPointRec> MaterialPointCoordinates;
  std::map<std::uint64_t, std::uint64_t> MaterialPointElements;               // material point → element index
  std::map<std::uint64_t, std::vector<std::uint64_t>> ClusterMaterialPoints;  // cluster index → material points
  std::vector<std::vector<std::uint64_t>> ElementNodes;                       // element index → node indices
  std::map<std::uint64_t, std::int64_t> ElementActivity;                      // element index → activity
  std::map<std::uint64_t, std::string> ClusterMaterialNames;                  // absent: null
  std::map<std::uint64_t, TStepInfo> StepInfo;                                // global step → values

  TVistarStatus GetResultCount(std::uint64_t& ACount) noexcept override;
  TVistarStatus GetResultName(std::uint64_t AResult, const char16_t*& AName) noexcept override;
  TVistarStatus GetResultDataSize(std::uint64_t AResult, std::uint64_t& ASize) noexcept override;
  TVistarStatus GetResultLocation(std::uint64_t AResult, const char16_t*& ALocation) noexcept override;
  TVistarStatus GetResultNodalContinuity(std::uint64_t AResult, const char16_t*& AContinuity) noexcept override;
  TVistarStatus GetNodeScalar(std::uint64_t AResult, std::int64_t AElement, std::uint64_t ANode,
                              double& AValue) noexcept override;
  TVistarStatus GetNodeVector(std::uint64_t AResult, std::int64_t AElement, std::uint64_t ANode, double& AX, double& AY,
                              double& AZ) noexcept override;
  TVistarStatus GetNodeTensor(std::uint64_t AResult, std::int64_t AElement, std::uint64_t ANode,
                              TTensor& AValues) noexcept override;
  TVistarStatus GetStressPointScalar(std::uint64_t AResult, std::uint64_t AElement, std::uint64_t AStressPoint,
                                     double& AValue) noexcept override;
  TVistarStatus GetStressPointVector(std::uint64_t AResult, std::uint64_t AElement, std::uint64_t AStressPoint,
                                     double& AX, double& AY, double& AZ) noexcept override;
  TVistarStatus GetStressPointTensor(std::uint64_t AResult, std::uint64_t AElement, std::uint64_t AStressPoint,
                                     TTensor& AValues) noexcept override;
  TVistarStatus GetMaterialPointScalar(std::uint64_t AResult, std::uint64_t AMaterialPoint,
                                       double& AValue) noexcept override;
  TVistarStatus GetMaterialPointVector(std::uint64_t AResult, std::uint64_t AMaterialPoint, double& AX, double& AY,
                                       double& AZ) noexcept override;
  TVistarStatus GetMaterialPointTensor(std::uint64_t AResult, std::uint64_t AMaterialPoint,
                                       TTensor& AValues) noexcept override;
  TVistarStatus GetNodesMinMax(std::uint64_t AResult, const std::int64_t* ANodeIDs, std::uint64_t ACount, double& AMin,
                               double& AMax, std::int64_t& AMinNodeID, std::int64_t& AMaxNodeID,
                               bool& AFound) noexcept override;
  TVistarStatus GetElementNodesMinMax(std::uint64_t AResult, const std::int64_t* AElementIDs, std::uint64_t ACount,
                                      const std::int64_t* ANodeCounts, double& AMin, double& AMax,
                                      std::int64_t& AMinNodeID, std::int64_t& AMaxNodeID, std::int64_t& AMinElementID,
                                      std::int64_t& AMaxElementID, bool& AFound) noexcept override;
  TVistarStatus GetStressPointsMinMax(std::uint64_t AResult, std::uint64_t AStressPointsPerElement,
                                      const std::int64_t* AElementIDs, std::uint64_t ACount, double& AMin, double& AMax,
                                      std::int64_t& AMinStressPointID, std::int64_t& AMaxStressPointID,
                                      std::int64_t& AMinElementID, std::int64_t& AMaxElementID,
                                      bool& AFound) noexcept override;
  TVistarStatus GetMaterialPointsMinMax(std::uint64_t AResult, const std::int64_t* AClusterIDs, std::uint64_t ACount,
                                        double& AMin, double& AMax, std::int64_t& AMinPointID,
                                        std::int64_t& AMaxPointID, std::int64_t& AMinElementID,
                                        std::int64_t& AMaxElementID, bool& AFound) noexcept override;
  TVistarStatus GetMaterialPointCoordinates(std::uint64_t AMaterialPoint, double& AX, double& AY,
                                            double& AZ) noexcept override;
  TVistarStatus GetElementActivity(std::uint64_t AElement, std::int64_t& AValue) noexcept override;
  TVistarStatus GetClusterMaterialName(std::uint64_t ACluster, const char16_t*& AName) noexcept override;
  TVistarStatus GetStepCalculationInfo(std::uint64_t AGlobalStep, TStepInfo& AValues) noexcept override;
  // The object itself.
  TVistarStatus GetNativeHandle(void*& AHandle) noexcept override;

private:
  TVistarMemoryResults() = default;
  const TResult* Find(std::uint64_t AResult) const;

  TVistarTextCache FTexts;
};

class TVistarMemoryProject final : public TVistarRefCounted<IProject> {
public:
  static TVistarMemoryProject* Create() { return new TVistarMemoryProject(); }

  std::map<std::uint64_t, std::uint64_t> ResultSteps;  // step → result step

  TVistarStatus GetResultStep(std::uint64_t AStep, std::uint64_t& AResultStep) noexcept override;

private:
  TVistarMemoryProject() = default;
};

// Hands out the objects registered under a file name (one more reference per
// call); an unknown file name fails with VISTAR_E_FAIL. Remembers the
// arguments of the last call and the library search folder during it.
class TVistarMemoryLibrary final : public IVistarLibrary {
public:
  TVistarMemoryLibrary() = default;
  TVistarMemoryLibrary(const TVistarMemoryLibrary&) = delete;
  TVistarMemoryLibrary& operator=(const TVistarMemoryLibrary&) = delete;
  ~TVistarMemoryLibrary() override;

  // The library keeps a reference of its own to each object.
  void AddProject(const std::string& AFileName, IProject* AProject);
  void AddResults(const std::string& AFileName, IResults* AResults);
  void AddMesh(const std::string& AFileName, IMesh* AMesh);

  TVistarStatus CreateProject(const char16_t* AFileName, std::int32_t AProjectType, IProject** AResult) override;
  TVistarStatus CreateResults(const char16_t* AFileName, const char16_t* AText, std::uint64_t AIndex,
                              std::int32_t AProjectType, IResults** AResult) override;
  TVistarStatus CreateMesh(const char16_t* AFileName, const char16_t* AText, std::int32_t AValue,
                           IMesh** AResult) override;

  struct TCall {
    std::string Function;  // "CreateProject", "CreateResults" or "CreateMesh"
    std::string FileName;
    std::string Text;
    std::uint64_t Index = 0;
    std::int32_t Value = 0;  // the project type, or the mesh's value
    std::string SearchFolder;
  };
  TCall LastCall() const;
  int CallCount() const;

private:
  void Record(TCall ACall);

  mutable std::mutex FLock;
  std::map<std::string, IProject*> FProjects;
  std::map<std::string, IResults*> FResults;
  std::map<std::string, IMesh*> FMeshes;
  TCall FLastCall;
  int FCallCount = 0;
};

}  // namespace qvx
