// Names under which materials of the material-model framework ask for values
// of the project's general information: a material names a property in its own
// words, and the registry gives the name of the general information's property
// that answers it.
#pragma once

#include <string>

namespace qvx {

class TGenInfoMaterialXPropertiesRegistry {
public:
  TGenInfoMaterialXPropertiesRegistry() = delete;

  // The general information's name for AIntPropName ("Gravity" → "Gravity",
  // "WaterWeight" → "GroundwaterWeight"; keys compared exactly); any other
  // name is returned unchanged.
  static std::string GetGenInfoNameFor(const std::string& AIntPropName);
};

}  // namespace qvx
