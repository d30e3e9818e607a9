// The system of units in which object accessors and command tools print values.
#pragma once

namespace qvx {

class TSystemOfUnits;

class TObjectAccessorSystemOfUnitsHelper {
public:
  // The system the registered query functions give without a context; Exception
  // "No system of units was found." when none answers.
  static TSystemOfUnits* GetDefaultOASystemOfUnits();
};

}  // namespace qvx
