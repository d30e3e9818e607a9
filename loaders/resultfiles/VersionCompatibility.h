// The product editions of the viewer and the window of project-file versions
// each edition opens. A project may only be opened by the edition that made it,
// and only when its version lies within that edition's window.
//
// The edition of the running program is a setting of the program (filled at
// start), not a rule over the executable's name: the program ships as one
// executable that opens both editions, so the default is ptUnsupported, which
// accepts projects of either edition.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/Enum.h"

namespace qvx {

// Kept in a namespace of its own: the registry's product kinds already use the
// name TProductType in namespace qvx.
namespace VersionCompatibility {
#define QVX_PRODUCT_TYPE(X) X(ptUnsupported) X(pt2D) X(pt2DX) X(pt3D)
QVX_ENUM(TProductType, std::uint8_t, QVX_PRODUCT_TYPE)
#undef QVX_PRODUCT_TYPE
}  // namespace VersionCompatibility
using enum VersionCompatibility::TProductType;

// The fixed data of one product edition; -1 where an edition opens nothing.
struct TProductInfo {
  std::string_view Name;
  bool Supported = false;
  std::int32_t CurrentVersion = -1;
  std::int32_t OldestVersion = -1;
  std::int32_t OldestUnitSystemVersion = -1;
};

const TProductInfo& GetProductInfo(VersionCompatibility::TProductType AProductType);

// The edition the running program is (ptUnsupported until the start sets one).
// Read from any thread.
VersionCompatibility::TProductType GetExecutableProductTypeSetting();
// Sets it; answers the one before.
VersionCompatibility::TProductType SetExecutableProductTypeSetting(VersionCompatibility::TProductType AValue);

// The file name of the 3D viewer's executable: "Quelto3DVistar.exe", or
// "QueltoMPMVistar.exe" in material-point-method mode.
std::string_view GetViewer3DExecutableName();
// The file name of the 2D viewer's executable.
inline constexpr std::string_view Viewer2DExecutableName = "Quelto2DVistar.exe";

}  // namespace qvx
