// The base of the content values of remote scripting (project/QASContentData.h
// holds the kinds). Declared here so that a command's output can own the value
// a command returned without the object model knowing the kinds.
#pragma once

#include <string>

#include "runtime/Object.h"

namespace qvx {

class TQASContentData : public TObject {
public:
  std::string ClassName() const override { return "TQASContentData"; }
};

}  // namespace qvx
