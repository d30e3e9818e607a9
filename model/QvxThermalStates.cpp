/*
 * Builds the five temperature-treatment texts once, on the first call; a text's position must
 * equal its enumerator's ordinal, so index 2 belongs to iptcUsePrevious.
 */
#include "model/QvxThermalStates.h"

namespace qvx {

const std::vector<std::string>& ThermalCalcTypeStrings() {
  static const std::vector<std::string> strings{"Ignore temperature", "Earth gradient",
                                                "Use temperatures from previous phase", "Steady state thermal flow",
                                                "Transient thermal flow"};
  return strings;
}

}  // namespace qvx
