// The small types every MaterialX view shares: the ordered map of property
// values a tree or control hands to its command procedure, how the sets tree
// groups materials, the roles of a property tree's columns and what a request
// to set property values asks for.
//
//   TPropertyValues values;
//   values.Add("Eref", TValue::FromDouble(12000.0));
//   values.Values("Eref", TValue::FromDouble(15000.0));   // replaced, position kept
//   for (const auto& [name, value] : values) ...  // insertion order
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "objects/DynamicValue.h"
#include "runtime/Dictionary.h"
#include "runtime/Enum.h"

namespace qvx {

class TQvxMaterialX;

// How the sets tree groups materials; named in full (TGroupOrder::goNone): the
// classic materials' grouping order has the same value names.
#define QVX_GROUP_ORDER(X) X(goModelType) X(goMaterialType) X(goMaterialName) X(goNone)
QVX_ENUM(TGroupOrder, std::uint8_t, QVX_GROUP_ORDER)
#undef QVX_GROUP_ORDER

// The captions of the group orders, in their order (translated where a combo box is filled).
inline constexpr const char* kGroupOrderCaptions[] = {"Model type", "Material type", "Material name", "None"};

#define QVX_MATERIAL_TREE_COLUMN_TYPE(X) \
  X(ctProperty) X(ctUnit) X(ctValue) X(ctDesignApproachLabel) X(ctDesignApproachValue) X(ctEmpty)
QVX_ENUM(TMaterialTreeColumnType, std::uint8_t, QVX_MATERIAL_TREE_COLUMN_TYPE)
#undef QVX_MATERIAL_TREE_COLUMN_TYPE
using enum TMaterialTreeColumnType;

// Keep the values as temporary values of the edit in progress, apply them by a
// command, or drop their temporary values.
#define QVX_SET_PROPERTY_DESTINATION(X) X(spdTemporaryValue) X(spdCommandExecution) X(spdRemoveFromTemporary)
QVX_ENUM(TSetPropertyDestination, std::uint8_t, QVX_SET_PROPERTY_DESTINATION)
#undef QVX_SET_PROPERTY_DESTINATION
using enum TSetPropertyDestination;

// Property names to values, in the order the names were first added.
class TPropertyValues {
public:
  TPropertyValues() = default;
  TPropertyValues(const TPropertyValues& ASource) { Assign(ASource); }
  TPropertyValues& operator=(const TPropertyValues& ASource) {
    if (this != &ASource) Assign(ASource);
    return *this;
  }
  static TPropertyValues CreateClone(const TPropertyValues& ASource) { return TPropertyValues(ASource); }

  // Clears, then adds every pair of the source in its order.
  void Assign(const TPropertyValues& ASource);
  void Clear();
  // EListError "Duplicates not allowed" when the name is present.
  void Add(const std::string& AName, TValue AValue);
  // Nothing when the name is absent.
  void Remove(const std::string& AName);
  bool TryGetValue(const std::string& AName, TValue& AValue) const;
  // EListError "Item not found" when the name is absent.
  const TValue& Values(const std::string& AName) const;
  // Replaces the value of a present name (its position kept), or adds the pair.
  void Values(const std::string& AName, TValue AValue);
  int Count() const { return static_cast<int>(FNames.size()); }
  const std::vector<std::string>& Keys() const { return FNames; }

  // The pairs in insertion order.
  class const_iterator {
  public:
    const_iterator(const TPropertyValues* AOwner, std::size_t AIndex) : FOwner(AOwner), FIndex(AIndex) {}
    std::pair<const std::string&, const TValue&> operator*() const {
      const std::string& name = FOwner->FNames[FIndex];
      return {name, FOwner->Values(name)};
    }
    const_iterator& operator++() {
      ++FIndex;
      return *this;
    }
    bool operator==(const const_iterator& AOther) const { return FIndex == AOther.FIndex; }

  private:
    const TPropertyValues* FOwner;
    std::size_t FIndex;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, FNames.size()}; }

private:
  std::vector<std::string> FNames;
  TDictionary<std::string, TValue> FValues;
};

// Sets the values of the material's properties as the destination says.
using TSetPropertyValuesCommandProc = std::function<void(
    TQvxMaterialX* AMaterial, const TPropertyValues& APropertyValues, TSetPropertyDestination ADestination)>;

}  // namespace qvx
