// Project packages: a ".QVXZIP" file is a zip archive holding one project file
// and its data folder. Opening one unpacks it beside the package and goes on
// with the project file of the same name and the extension ".qvx".
//
// Unpacking writes only inside the package's folder: entries with absolute
// paths, drive letters or "..", links, devices and other special files are
// refused, as are archives that would unpack to more than the size limit or
// to more than a multiple of their packed size. Nothing is written before every
// entry has passed; entries go to a scratch folder first and replace what lies
// beside the package only once all were unpacked.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "runtime/Exceptions.h"

namespace qvx {

class EProjectPackage : public Exception {
public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EProjectPackage"; }
};

struct TUnpackLimits {
  std::uint64_t MaxUnpackedBytes = std::uint64_t{20} << 30;  // 20 GB
  double MaxRatio = 200;                                     // unpacked / packed size
};

// Whether the name ends in ".QVXZIP", in any case.
bool IsProjectPackageName(const std::string& AFileName);

// Unpacks the package into AFolder; raises EProjectPackage (the reason) on a
// refusal or failure, leaving AFolder as it was.
void UnpackProjectPackage(const std::filesystem::path& APackage, const std::filesystem::path& AFolder,
                          const TUnpackLimits& ALimits = {});

// The open roads' step: any name but a package's passes unchanged (false). A
// package is unpacked beside itself and the name becomes that of its project
// file (true); when that fails AShowError gets "Error unpacking: <name>" (the
// reason on a second line), the name stays and the answer is false.
bool DecompressProjectPackage(std::string& AFileName, const std::function<void(const std::string&)>& AShowError,
                              const TUnpackLimits& ALimits = {});

}  // namespace qvx
