// The type names the scripting server gives objects: fixed names for the basic
// property kinds, names of registered special classes, and otherwise the
// object's type name of the command language.
#pragma once

#include <functional>
#include <string>

namespace qvx {

class TQvxObject;
class TQvxObjectClass;

using TTypeNameGetter = std::function<std::string(TQvxObject* AObject)>;

class TServerTypeNameRegistry {
public:
  // The getter of exactly that class (descendants do not use it); a class
  // registered twice raises EListError "Duplicates not allowed".
  static void RegisterBasicTypeNameGetter(const TQvxObjectClass* AClass, TTypeNameGetter AGetter);
  static void UnregisterBasicTypeNameGetter(const TQvxObjectClass* AClass);
  // The first that applies: "Boolean", "enum.<name>", "Integer", "Number",
  // "Text", "Object" and "staged.<name>" for the property kinds (descendants
  // included, in that order); a getter registered for the object's exact
  // class; the object's type name. Empty for no object.
  static std::string GetServerTypeName(TQvxObject* AObject);
  static void Clear();
};

}  // namespace qvx
