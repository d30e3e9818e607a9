#include "features/sections/CrossSectionWindowHooks.h"

namespace qvx {

TCrossSectionWindowHooks& CrossSectionWindowHooks() {
  static TCrossSectionWindowHooks hooks;
  return hooks;
}

}  // namespace qvx
