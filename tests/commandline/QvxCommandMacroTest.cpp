#include "ui/commandline/QvxCommandMacro.h"

#include <gtest/gtest.h>

#include "core/UniqueID.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObjectManager.h"

namespace qvx {
namespace command_macro_test {

TEST(QvxCommandMacroTest, TheRegistryMakesOneByItsTypeNameWithBothTextsEmpty) {
  TUniqueIDRegister ids;
  TQvxObjectManager objects(&ids);
  const TQvxObjectClass* kind = TQvxObjectClassRegistry::GetClassByTypeName("CommandMacro");
  ASSERT_EQ(kind, &TQvxCommandMacro::StaticClassType());
  QvxPtr<TQvxObject> made = kind->Create(&objects);
  auto* macro = dynamic_cast<TQvxCommandMacro*>(made.get());
  ASSERT_NE(macro, nullptr);
  EXPECT_EQ(macro->Description(), "");
  EXPECT_EQ(macro->Code(), "");
  // The two texts are intrinsic properties after the inherited ones, of their kinds.
  EXPECT_NE(dynamic_cast<TIPFreeText*>(macro->GetIntrinsicPropertyByName("Code")), nullptr);
  EXPECT_EQ(dynamic_cast<TIPFreeText*>(macro->GetIntrinsicPropertyByName("Description")), nullptr);
  EXPECT_NE(dynamic_cast<TIPText*>(macro->GetIntrinsicPropertyByName("Description")), nullptr);
}

TEST(QvxCommandMacroTest, TheDescriptionIsOneLineAndTheCodeKeepsItsLines) {
  TUniqueIDRegister ids;
  TQvxObjectManager objects(&ids);
  QvxPtr<TQvxCommandMacro> macro = TQvxCommandMacro::Create(&objects);
  macro->SetDescription("  Two plates\r\nat once  ");
  EXPECT_EQ(macro->Description(), "Two plates at once");
  macro->SetCode("echo Plate_1\r\necho Plate_2\n");
  EXPECT_EQ(macro->Code(), "echo Plate_1\r\necho Plate_2\n");
}

}  // namespace command_macro_test
}  // namespace qvx
