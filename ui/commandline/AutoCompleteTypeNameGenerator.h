// The short type text shown beside an object's name in autocompletion: the
// command language's type name of its class, except for objects that stand for
// another one (a staged feature shows the feature it stages, a cut object
// "Cut" and the type of its first source, a mapping "Source" and the type of its
// source).
//
//   TAutoCompleteTypeNameGenerator::Class().GetObjectTypeName(cut);   // "CutPlate"
#pragma once

#include <string>
#include <string_view>

namespace qvx {

class TQvxObject;

class TAutoCompleteTypeNameGenerator_Virtual {
public:
  virtual ~TAutoCompleteTypeNameGenerator_Virtual() = default;
  virtual std::string_view ClassName() const { return "TAutoCompleteTypeNameGenerator_Virtual"; }
  virtual std::string GetObjectTypeName(TQvxObject* AObject) const = 0;
};

using TAutoCompleteTypeNameGenerator_VirtualClass = const TAutoCompleteTypeNameGenerator_Virtual*;

class TAutoCompleteTypeNameGenerator : public TAutoCompleteTypeNameGenerator_Virtual {
public:
  static const TAutoCompleteTypeNameGenerator& Class();
  std::string_view ClassName() const override { return "TAutoCompleteTypeNameGenerator"; }
  // A staged feature without a parent feature shows its own type name; a cut
  // object without a source shows "Cut", a mapping without one "Source".
  std::string GetObjectTypeName(TQvxObject* AObject) const override;
};

}  // namespace qvx
