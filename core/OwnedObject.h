// TOwnedObject: the base of objects that must know their owner (table managers,
// column formatters, plot data, renderers and the like). The owner is not owned.
#pragma once

#include "runtime/Object.h"

namespace qvx {

class TOwnedObject : public TObject {
public:
  explicit TOwnedObject(TObject* AOwner) : FOwner(AOwner) {}
  std::string ClassName() const override { return "TOwnedObject"; }
  TObject* Owner() const { return FOwner; }

private:
  TObject* FOwner = nullptr;
};

}  // namespace qvx
