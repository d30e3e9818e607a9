// A material as the snapshot of what it takes to rebuild it from another
// material: the parameters whose values differ, in an order in which they can
// be applied one after the other (the structure-changing ones first, then the
// derived ones in dependency order). Converting a single material compares it
// with a fresh material of its class and structure holding defaults, so its
// snapshot lists its non-default parameters.
//
// Which derived properties may enter a snapshot: every writable published
// one, unless a function is registered for its name. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "materials/framework/commands/MaterialXValues.h"

namespace qvx {

class TQvxIntrinsicProperty;
class TQvxMaterialX;

using TIncludePropertyFunc = std::function<bool(TQvxIntrinsicProperty* AIntrinsicProperty)>;

class TIncludePropertyFunctions {
public:
  // Exception "Include function for \"%s\" is already registered" for a name
  // registered already (the first stays).
  void RegisterIncludeFunction(const std::string& AIPName, TIncludePropertyFunc AFunction);
  // The registered function of the property's exact name; else writable and published.
  bool ShouldIncludeProperty(TQvxIntrinsicProperty* AIntrinsicProperty) const;
  // Whether ShouldIncludeProperty answers false without a look at the value:
  // no function registered for the name, and read-only or not published.
  bool ExcludesWhateverTheValue(TQvxIntrinsicProperty* AIntrinsicProperty) const;

  // The process-wide instance ("TablePsiPermSat" registered).
  static TIncludePropertyFunctions& Instance();

private:
  std::unordered_map<std::string, TIncludePropertyFunc> FFunctionsRegistry;
};

class TMaterialXValuesConverter {
public:
  TMaterialXValuesConverter() = delete;

  // Against a template of the material (no object manager, defaults, the
  // material's root group and query function).
  static std::unique_ptr<TMaterialXValues> ConvertMaterial(TQvxMaterialX* AMaterialX);
  // Carries the values of the order-defining material onto the other (a copy
  // of it unless ACanModifyOtherMaterial) and records each property it
  // changed. The errors of the steps pass; the property cache is switched off
  // and temporary materials freed on every path.
  static std::unique_ptr<TMaterialXValues> IntersectMaterials(TQvxMaterialX* AOrderDefiningMaterialX,
                                                              TQvxMaterialX* AOtherMaterialX,
                                                              bool ACanModifyOtherMaterial);
  // Whether the user property of that name holds the same value in both
  // (doubles within 1e-15 absolute or 1e-12 relative); false when the other lacks it.
  static bool HaveSameValue(TQvxMaterialX* AFirst, TQvxMaterialX* ASecond, const std::string& AName);
  // The names of the material's snapshot in order: the construction
  // parameters' names source.
  static std::vector<std::string> SnapshotNamesOf(TQvxMaterialX* AMaterialX);

private:
  // HaveSameValue of two properties found already (false when either is missing).
  static bool haveSameValue(TQvxIntrinsicProperty* AFirst, TQvxIntrinsicProperty* ASecond);
};

}  // namespace qvx
