#include "loaders/resultfiles/VersionCompatibility.h"

#include <array>
#include <atomic>

#include "model/MPMMode.h"

namespace qvx {

namespace version_compatibility {

using VersionCompatibility::TProductType;

constexpr std::array<TProductInfo, EnumCount<TProductType>()> Products{{
    {"Unsupported", false, -1, -1, -1},
    {"QUELTO 2D Legata", false, -1, -1, -1},
    {"QUELTO 2D", true, 80, 1, 0},
    {"QUELTO 3D", true, 80, 6, 0},
}};

std::atomic<TProductType> ExecutableProductType{ptUnsupported};

}  // namespace version_compatibility

const TProductInfo& GetProductInfo(VersionCompatibility::TProductType AProductType) {
  return version_compatibility::Products[static_cast<std::size_t>(AProductType)];
}

VersionCompatibility::TProductType GetExecutableProductTypeSetting() {
  return version_compatibility::ExecutableProductType.load(std::memory_order_acquire);
}

VersionCompatibility::TProductType SetExecutableProductTypeSetting(VersionCompatibility::TProductType AValue) {
  return version_compatibility::ExecutableProductType.exchange(AValue, std::memory_order_acq_rel);
}

std::string_view GetViewer3DExecutableName() { return IsMPMMode() ? "QueltoMPMVistar.exe" : "Quelto3DVistar.exe"; }

}  // namespace qvx
