// The Python packages the program's scripting environment relies on, with the
// version each must have where one is fixed: a process-wide table filled when
// the views' unit starts and looked up by package.
//
//   const TPythonPackageInformation info = TPythonPackageInformationRegistry::GetPackageInformation(ppPsutil);
//   // info.Name "psutil", info.Version "5.7.2"
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Enum.h"
#include "runtime/Exceptions.h"

namespace qvx {

#define QVX_PYTHON_PACKAGE(X) X(ppQvxscripting) X(ppEncryption) X(ppPsutil) X(ppPycryptodome) X(ppPywin32)
QVX_ENUM(TPythonPackage, std::uint8_t, QVX_PYTHON_PACKAGE)
#undef QVX_PYTHON_PACKAGE
using enum TPythonPackage;

struct TPythonPackageInformation {
  TPythonPackage Package = TPythonPackage::ppQvxscripting;
  std::string Name;
  // Empty when no version is fixed.
  std::string Version;
};

QVX_DECLARE_EXCEPTION(EPythonPackageException, Exception);

class TPythonPackageInformationRegistry {
public:
  // EListError "Duplicates not allowed" for a package registered already.
  static void RegisterPackage(TPythonPackage APackage, const std::string& AName, const std::string& AVersion);
  // EPythonPackageException for a package not registered.
  static TPythonPackageInformation GetPackageInformation(TPythonPackage APackage);
  // The program's five packages (what the unit's start registers; those registered already stay); and an
  // empty table.
  static void RegisterProgramPackages();
  static void Clear();
};

}  // namespace qvx
