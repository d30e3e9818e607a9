// The rules that decide which derived parameters of a material are shown, which
// are editable and which enumeration values are offered, and the functor that
// carries the rules of one property of one parameter group. Each rule kind is
// written once per (group, property): a second rule raises instead of replacing
// the first.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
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

// Applies every registered rule of a material to its derived properties.
class TMaterialXIPConfigurator {
public:
  // For each group of the material's closure, in dependency order, and each
  // (property, functor) of that group: the derived property of that name (none:
  // nothing happens) is published or hidden, made editable or read-only, and an
  // enumeration offers exactly the valid values (its value moving to the first
  // valid one when it is no longer offered). One undo step, one notification,
  // the property cache on throughout. EConfiguratorException "Cannot retrieve
  // valid enumeration values for %s, because it is not a TIPEnumeration." for an
  // enumeration rule on another kind; a rule's own exception passes unchanged,
  // the properties configured before it keeping their new state.
  static void UpdateMaterialXIPConfigurations(TQvxMaterialX* AMaterialX);
  // The same after a noticed write to a built material: when the configuration
  // was settled before (the last reconfiguration changed nothing) and only
  // values were written since, each noticed, only the rules that read a
  // written property run, the answers of the others being what they were. The
  // toggle MATERIALS_WHOLE_RECONFIGURATION runs every rule.
  static void UpdateMaterialXIPConfigurationsAfterWrites(TQvxMaterialX* AMaterialX);
  static constexpr const char* WholeReconfigurationSetting = "MATERIALS_WHOLE_RECONFIGURATION";
};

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

  // What the rules of this functor were seen to read (see TMaterialXReadTrace),
  // over every material they ran for, with the property they configure: a rule
  // whose answer depends only on the values it reads gives the same answer
  // again unless one of them changed. Whether the rules must run again after
  // writes of the properties of these keys: never seen run, asked outside the
  // material, or reading one of them (their own property among them: a write of
  // it may pick a value the rule no longer offers). Any thread.
  bool ReadsAnyOf(const std::vector<std::uint64_t>& AWrittenKeys) const;
  // Adds what one run read.
  void NoteReads(std::span<const std::uint64_t> AKeys, bool AAskedOutside);

private:
  mutable std::mutex FReadsLock;
  std::vector<std::uint64_t> FReads;  // sorted, unique
  bool FSeenRun = false;
  bool FAsksOutside = false;
  std::string FIPName;
  TMutabilityFunction FMutabilityGetter;
  TVisibilityFunction FVisibilityGetter;
  TValidEnumsFunction FValidEnumsGetter;
};

}  // namespace qvx
