// The kind of a parameter, a collection, a constructor and an organizer
// (persistent: stored; derived: computed by getters and setters), and the base of
// the parameters constructors, which declare the properties of one parameter
// group. The registries own the constructors registered with them.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace qvx {

#define QVX_MX_PARAMETER_CONSTRUCTOR_TYPE(X) X(mxpctPersistent) X(mxpctDerived)
QVX_ENUM(TMXParameterConstructorType, std::uint8_t, QVX_MX_PARAMETER_CONSTRUCTOR_TYPE)
#undef QVX_MX_PARAMETER_CONSTRUCTOR_TYPE
using enum TMXParameterConstructorType;

class TMXParametersConstructor : public TObject {
public:
  // AReferenceParametersConstructor: the persistent constructor of the same
  // group for a derived constructor (not owned); null for a persistent one.
  explicit TMXParametersConstructor(TMXParametersConstructor* AReferenceParametersConstructor = nullptr)
      : FReferenceParametersConstructor(AReferenceParametersConstructor) {}
  ~TMXParametersConstructor() override = default;
  TMXParametersConstructor(const TMXParametersConstructor&) = delete;
  TMXParametersConstructor& operator=(const TMXParametersConstructor&) = delete;
  // Descendants name themselves: messages quote the constructor's class name.
  std::string ClassName() const override { return "TMXParametersConstructor"; }

  TMXParametersConstructor* ReferenceParametersConstructor() const { return FReferenceParametersConstructor; }

private:
  TMXParametersConstructor* FReferenceParametersConstructor = nullptr;
};

}  // namespace qvx
