// What "echo" shows of a framework material and of its collections, and how the
// command language reaches a material's derived parameters by name.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "commands/QvxCommandHistory.h"
#include "commands/QvxInterpreter.h"
#include "materials/framework/classes/QvxSoilMaterialXDerivedPropertyCollections.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/SoilMaterialsX.h"
#include "tests/support/StructuralMaterialsX.h"

namespace qvx {
namespace material_echo_test {

struct MaterialEchoTest : ::testing::Test {
  test::ScopedStructuralMaterialsX Structures;
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  TCommandHistory Successful;
  TCommandHistory All;
  TQvxInterpreter Interpreter{&Manager, std::span<TObject* const>(), &Successful, &All};

  std::string Run(const std::string& ALine) {
    std::int32_t position = 0;
    std::string message, comments;
    return Interpreter.Interpret(ALine, position, message, comments) ? message : "error: " + message;
  }
};

// The lines of a text that start, after their indent, with APrefix.
int LinesStartingWith(const std::string& AText, const std::string& APrefix) {
  int count = 0;
  std::size_t begin = 0;
  while (begin <= AText.size()) {
    std::size_t end = AText.find("\r\n", begin);
    if (end == std::string::npos) end = AText.size();
    const std::string line = AText.substr(begin, end - begin);
    const std::size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos && line.compare(first, APrefix.size(), APrefix) == 0) ++count;
    begin = end + 2;
  }
  return count;
}

TEST_F(MaterialEchoTest, AMaterialShowsItsDerivedParametersAndTheyResolveByName) {
  QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(mxsmmMohrCoulomb, {}, &Manager, "Soil_1");
  soil->SetPropertyQueryFunc(test::ProjectQuery(1));
  TMaterialXTools::SetUserPropertyValueFrom(soil.get(), "phi", 31.0);

  const std::string material = Run("echo Soil_1");
  ASSERT_EQ(material.rfind("SoilMat named \"Soil_1\"", 0), 0u) << material;
  // The derived parameters come with the "User" tree, each once; the stored
  // ones with the persistent tree.
  const std::size_t user = material.find("Soil_Derived_User named");
  ASSERT_NE(user, std::string::npos);
  EXPECT_EQ(LinesStartingWith(material.substr(user), "phi: "), 1);
  EXPECT_EQ(LinesStartingWith(material.substr(user), "Identification: \"Soil_1\""), 1);
  EXPECT_EQ(LinesStartingWith(material.substr(0, user), "PhiDirect: "), 1);
  EXPECT_EQ(LinesStartingWith(material.substr(0, user), "phi: "), 0);

  // A collection shows the parameters of the collections below it.
  TMXPropertyCollection* strength = TMaterialXTools::GetPropertyCollectionByType(
      soil.get(), &TMXPropertyCollection_Soil_Derived_Strength::StaticClassType());
  ASSERT_NE(strength, nullptr);
  const std::string collection = Run("echo " + strength->GetName());
  EXPECT_EQ(LinesStartingWith(collection, "phi: "), 1) << collection;
  EXPECT_EQ(LinesStartingWith(collection, "Identification: "), 0);

  // The material's own name reaches a nested parameter.
  const std::string phi = Run("echo Soil_1.phi");
  EXPECT_NE(phi.find("phi: 31"), std::string::npos) << phi;
  EXPECT_EQ(Run("echo Soil_1.NoSuchParameter").rfind("error: ", 0), 0u);
}

}  // namespace material_echo_test
}  // namespace qvx
