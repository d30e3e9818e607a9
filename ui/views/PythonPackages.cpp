#include "ui/views/PythonPackages.h"

#include <mutex>

#include "runtime/Dictionary.h"
#include "runtime/Format.h"

namespace qvx {

namespace python_packages {

struct TTable {
  std::mutex Lock;
  TDictionary<TPythonPackage, TPythonPackageInformation> Packages;
};

TTable& Table() {
  static TTable table;
  return table;
}

}  // namespace python_packages

void TPythonPackageInformationRegistry::RegisterPackage(TPythonPackage APackage, const std::string& AName,
                                                        const std::string& AVersion) {
  python_packages::TTable& table = python_packages::Table();
  const std::lock_guard<std::mutex> lock(table.Lock);
  table.Packages.Add(APackage, {APackage, AName, AVersion});
}

TPythonPackageInformation TPythonPackageInformationRegistry::GetPackageInformation(TPythonPackage APackage) {
  python_packages::TTable& table = python_packages::Table();
  const std::lock_guard<std::mutex> lock(table.Lock);
  if (const TPythonPackageInformation* info = table.Packages.Find(APackage)) return *info;
  const TVarRec name[] = {std::string(EnumName(APackage))};
  throw EPythonPackageException(
      Format("Unable to retrieve python package information for %s! Please ensure that the package information is "
             "registered.",
             name));
}

void TPythonPackageInformationRegistry::RegisterProgramPackages() {
  const TPythonPackageInformation packages[] = {{ppQvxscripting, "qvxscripting", ""},
                                                {ppEncryption, "encryption", ""},
                                                {ppPsutil, "psutil", "5.7.2"},
                                                {ppPycryptodome, "pycryptodome", "3.11.0"},
                                                {ppPywin32, "pywin32", "301"}};
  python_packages::TTable& table = python_packages::Table();
  const std::lock_guard<std::mutex> lock(table.Lock);
  // A second start of the unit finds them there.
  for (const TPythonPackageInformation& package : packages)
    if (!table.Packages.ContainsKey(package.Package)) table.Packages.Add(package.Package, package);
}

void TPythonPackageInformationRegistry::Clear() {
  python_packages::TTable& table = python_packages::Table();
  const std::lock_guard<std::mutex> lock(table.Lock);
  table.Packages.Clear();
}

}  // namespace qvx
