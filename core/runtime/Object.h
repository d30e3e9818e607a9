// The root of the program's class hierarchy: a polymorphic object that knows its
// class name and has a text form.
#pragma once

#include <string>

namespace qvx {

class TObject {
public:
  TObject() = default;
  virtual ~TObject() = default;

  // The class name as messages and type names use it ("TObject").
  virtual std::string ClassName() const { return "TObject"; }
  // The object's text; by default its class name.
  virtual std::string ToString() const { return ClassName(); }
};

}  // namespace qvx
