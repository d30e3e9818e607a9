/*
 * Checks the static registry that maps a package id to its name and fixed version. Since the
 * registry outlives each test, the fixture empties and refills it before and after, so a test may
 * clear it or try a registration without changing what the next one finds.
 */
#include "ui/views/PythonPackages.h"

#include <gtest/gtest.h>

#include "runtime/Exceptions.h"
#include "runtime/Lists.h"

namespace qvx {
namespace python_packages_test {

class PythonPackagesTest : public ::testing::Test {
protected:
  void SetUp() override {
    TPythonPackageInformationRegistry::Clear();
    // Filling again does not replace entries that are already there, so the Clear before it is
    // what removes leftovers.
    TPythonPackageInformationRegistry::RegisterProgramPackages();
  }
  void TearDown() override {
    TPythonPackageInformationRegistry::Clear();
    TPythonPackageInformationRegistry::RegisterProgramPackages();
  }
};

TEST_F(PythonPackagesTest, TheProgramsPackagesHaveTheirNamesAndFixedVersions) {
  struct TCase {
    TPythonPackage Package;
    const char* Name;
    const char* Version;
  };
  for (const TCase& c : {TCase{ppQvxscripting, "qvxscripting", ""}, TCase{ppEncryption, "encryption", ""},
                         TCase{ppPsutil, "psutil", "5.7.2"}, TCase{ppPycryptodome, "pycryptodome", "3.11.0"},
                         TCase{ppPywin32, "pywin32", "301"}}) {
    const TPythonPackageInformation info = TPythonPackageInformationRegistry::GetPackageInformation(c.Package);
    EXPECT_EQ(info.Package, c.Package);
    EXPECT_EQ(info.Name, c.Name);
    EXPECT_EQ(info.Version, c.Version);
  }
  // The unit's start again leaves them as they are.
  EXPECT_NO_THROW(TPythonPackageInformationRegistry::RegisterProgramPackages());
}

TEST_F(PythonPackagesTest, AnUnregisteredPackageAndATwiceRegisteredOneRaise) {
  // The id is taken since SetUp; the refused call must leave the first entry, so the version stays
  // 5.7.2 and does not become 6.
  EXPECT_THROW(TPythonPackageInformationRegistry::RegisterPackage(ppPsutil, "psutil", "6"), EListError);
  EXPECT_EQ(TPythonPackageInformationRegistry::GetPackageInformation(ppPsutil).Version, "5.7.2");
  TPythonPackageInformationRegistry::Clear();
  // A try block instead of EXPECT_THROW, because the message is compared too; FAIL ends the test
  // if nothing is thrown.
  try {
    TPythonPackageInformationRegistry::GetPackageInformation(ppPsutil);
    FAIL() << "no error";
  } catch (const EPythonPackageException& AError) {
    EXPECT_STREQ(AError.what(),
                 "Unable to retrieve python package information for ppPsutil! Please ensure that the package "
                 "information is registered.");
  }
}

}  // namespace python_packages_test
}  // namespace qvx
