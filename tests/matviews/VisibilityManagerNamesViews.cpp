// The views' side of VisibilityManagerNamesTest.cpp: a unit of its own (not in a
// unity batch) that sees the views' visibility manager only.
#include <string>
#include <typeinfo>

#include "visualization/core/VisibilityManager.h"

namespace visibility_manager_names_test {

std::string ViewsVisibilityManagerLinkName() { return typeid(qvx::TVisibilityManager).name(); }

}  // namespace visibility_manager_names_test
