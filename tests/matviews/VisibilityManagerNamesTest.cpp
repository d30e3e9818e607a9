// The explorer's visibility interface and the views' visibility manager share
// their short name. A program holding both (this one, the program itself) must
// link two classes, each with its own destructor and table of virtual
// functions: their link names differ. This unit sees the explorer's class only,
// VisibilityManagerNamesViews.cpp the views' one only.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "ui/explorer/ControllerTranslators.h"

namespace visibility_manager_names_test {

std::string ViewsVisibilityManagerLinkName();

TEST(VisibilityManagerNames, TheExplorersAndTheViewsClassesLinkApart) {
  const std::string explorers = typeid(qvx::TVisibilityManager).name();
  EXPECT_NE(explorers, ViewsVisibilityManagerLinkName());
  EXPECT_NE(explorers.find("TVisibilityManager"), std::string::npos);
}

}  // namespace visibility_manager_names_test
