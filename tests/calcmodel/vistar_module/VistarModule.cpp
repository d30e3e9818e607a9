// A stand-in for the new kernel's library, built as a loadable module for the
// tests of the late binding: it exports the three creation functions, answers a
// few queries from what it was given, fails for the file name "fail", and
// counts the objects alive so that a test can see every reference released.
#include <atomic>
#include <string_view>
#include <type_traits>

#include "model/VistarXWrapper.h"

namespace vistar_module {

std::atomic<int> liveObjects{0};

template <class TInterface>
class TCounted : public TInterface {
public:
  TCounted() { ++liveObjects; }
  virtual ~TCounted() { --liveObjects; }
  std::uint32_t AddRef() noexcept override { return ++FCount; }
  std::uint32_t Release() noexcept override {
    const std::uint32_t count = --FCount;
    if (count == 0) delete this;
    return count;
  }

private:
  std::atomic<std::uint32_t> FCount{1};
};

constexpr qvx::TVistarStatus Fail = qvx::VISTAR_E_FAIL;

class TProject final : public TCounted<qvx::IProject> {
public:
  qvx::TVistarStatus GetResultStep(std::uint64_t AStep, std::uint64_t& AResultStep) noexcept override {
    AResultStep = AStep * 10;
    return qvx::VISTAR_S_OK;
  }
};

// Its cluster count is the value it was made with, its node count the length of its text.
class TMesh final : public TCounted<qvx::IMesh> {
public:
  TMesh(std::uint64_t AClusters, std::uint64_t ANodes) : FClusters(AClusters), FNodes(ANodes) {}
  qvx::TVistarStatus GetClusterCount(std::uint64_t& ACount) noexcept override {
    ACount = FClusters;
    return qvx::VISTAR_S_OK;
  }
  qvx::TVistarStatus GetSoilElementCount(std::uint64_t&) noexcept override { return Fail; }
  qvx::TVistarStatus GetNodeCount(std::uint64_t& ACount) noexcept override {
    ACount = FNodes;
    return qvx::VISTAR_S_OK;
  }
  qvx::TVistarStatus GetStressPointCount(std::uint64_t&) noexcept override { return Fail; }
  qvx::TVistarStatus GetMaterialPointCount(std::uint64_t&) noexcept override { return Fail; }
  qvx::TVistarStatus GetClusterElementCount(std::uint64_t, std::uint64_t&) noexcept override { return Fail; }
  qvx::TVistarStatus GetElementNodeCount(std::uint64_t, std::uint64_t&) noexcept override { return Fail; }
  qvx::TVistarStatus GetElementMaterialPointCount(std::uint64_t, std::uint64_t&) noexcept override { return Fail; }
  qvx::TVistarStatus GetClusterMaterialPointCount(std::uint64_t, std::uint64_t&) noexcept override { return Fail; }
  qvx::TVistarStatus GetGlobalElementIndex(std::uint64_t, std::uint64_t, std::uint64_t&) noexcept override {
    return Fail;
  }
  qvx::TVistarStatus GetElementNode(std::uint64_t, std::uint64_t, std::uint64_t&) noexcept override { return Fail; }
  qvx::TVistarStatus GetNodeCoordinates(std::uint64_t, double&, double&, double&) noexcept override { return Fail; }
  qvx::TVistarStatus GetStressPointCoordinates(std::uint64_t, std::uint64_t, double&, double&,
                                               double&) noexcept override {
    return Fail;
  }
  qvx::TVistarStatus GetElementMaterialPointID(std::uint64_t, std::uint64_t, std::uint64_t&) noexcept override {
    return Fail;
  }
  qvx::TVistarStatus GetVolumeIndexByName(const char16_t*, std::int32_t&) noexcept override { return Fail; }

private:
  std::uint64_t FClusters, FNodes;
};

bool IsFailName(const char16_t* AFileName) { return AFileName && std::u16string_view(AFileName) == u"fail"; }

}  // namespace vistar_module

#define QVX_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

QVX_MODULE_EXPORT qvx::TVistarStatus CreateProject(const char16_t* AFileName, std::int32_t AProjectType,
                                                   qvx::IProject** AResult) {
  if (!AResult) return qvx::VISTAR_E_INVALIDARG;
  *AResult = nullptr;
  if (vistar_module::IsFailName(AFileName)) return vistar_module::Fail;
  *AResult = new vistar_module::TProject();
  return qvx::VISTAR_S_OK;
}

QVX_MODULE_EXPORT qvx::TVistarStatus CreateMesh(const char16_t* AFileName, const char16_t* AText, std::int32_t AValue,
                                                qvx::IMesh** AResult) {
  if (!AResult) return qvx::VISTAR_E_INVALIDARG;
  *AResult = nullptr;
  if (vistar_module::IsFailName(AFileName)) return vistar_module::Fail;
  const std::size_t length = AText ? std::u16string_view(AText).size() : 0;
  *AResult = new vistar_module::TMesh(static_cast<std::uint64_t>(AValue), length);
  return qvx::VISTAR_S_OK;
}

// CreateResults is missing on purpose: looking it up fails.

QVX_MODULE_EXPORT int VistarModuleLiveObjects() { return vistar_module::liveObjects; }

static_assert(std::is_same_v<decltype(&CreateProject), qvx::TVistarCreateProject>);
static_assert(std::is_same_v<decltype(&CreateMesh), qvx::TVistarCreateMesh>);
