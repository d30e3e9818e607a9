// The rules that decide which derived parameters of a material are shown, which
// are editable and which enumeration values are offered, and the functor that
// carries the rules of one property of one parameter group. Each rule kind is
// written once per (group, property): a second rule raises instead of replacing
// the first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Object.h"

namespace qvx {

class TQvxMaterialX;

QVX_DECLARE_EXCEPTION(EConfiguratorException, Exception);

#define QVX_MX_VISIBILITY(X) X(mxvVisible) X(mxvHidden)
QVX_ENUM(TMXVisibility, std::uint8_t, QVX_MX_VISIBILITY)
#undef QVX_MX_VISIBILITY
using enum TMXVisibility;

#define QVX_MX_MUTABILITY(X) X(mxmMutable) X(mxmReadOnly)
QVX_ENUM(TMXMutability, std::uint8_t, QVX_MX_MUTABILITY)
#undef QVX_MX_MUTABILITY
using enum TMXMutability;

// The ordinals an enumeration parameter may take, in the order given; a rule
// may return an integer array directly.
struct TEnumValuesInfo {
  std::vector<std::int32_t> ValidEnumValues;

  TEnumValuesInfo() = default;
  TEnumValuesInfo(std::vector<std::int32_t> AValidEnumValues) : ValidEnumValues(std::move(AValidEnumValues)) {}
};

// Each takes the material whose configuration is asked.
using TVisibilityFunction = std::function<TMXVisibility(TQvxMaterialX* AMaterialX)>;
using TMutabilityFunction = std::function<TMXMutability(TQvxMaterialX* AMaterialX)>;
using TValidEnumsFunction = std::function<TEnumValuesInfo(TQvxMaterialX* AMaterialX)>;

class TIPConfigurationFunctor : public TObject {
public:
  explicit TIPConfigurationFunctor(std::string AIPName) : FIPName(std::move(AIPName)) {}
  std::string ClassName() const override { return "TIPConfigurationFunctor"; }

  const std::string& IPName() const { return FIPName; }
  const TMutabilityFunction& MutabilityGetter() const { return FMutabilityGetter; }
  const TVisibilityFunction& VisibilityGetter() const { return FVisibilityGetter; }
  const TValidEnumsFunction& ValidEnumsGetter() const { return FValidEnumsGetter; }
  // Write-once: EConfiguratorException "Cannot register visibility function for
  // %s. Duplicate entries are not allowed in MaterialX IP Configuration Registry"
  // (mutability, valid enumeration likewise) when the rule is assigned already.
  void SetVisibilityGetter(TVisibilityFunction AValue);
  void SetMutabilityGetter(TMutabilityFunction AValue);
  void SetValidEnumsGetter(TValidEnumsFunction AValue);

private:
  std::string FIPName;
  TMutabilityFunction FMutabilityGetter;
  TVisibilityFunction FVisibilityGetter;
  TValidEnumsFunction FValidEnumsGetter;
};

}  // namespace qvx
