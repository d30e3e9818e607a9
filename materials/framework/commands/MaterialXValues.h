// Two containers of material parameter values.
//
// TMaterialXValues: a snapshot of chosen parameter values of one material
// class, an ordered list of (name, value) pairs kept beside the same pairs as
// a flat argument list (name, value, name, value, ...) ready for a command
// text, with an index of the names (compared exactly).
//
// TMaterialXParameterValueDict: the values of all published derived
// properties below one object by name, to tell whether a view's state changed.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Optional.h"
#include "objects/DynamicValue.h"
#include "runtime/VarRec.h"

namespace qvx {

class TQvxIntrinsicProperty;
class TQvxMaterialX;
class TQvxMaterialXClass;
class TQvxObservableObject;

struct TMaterialParameterValuePair {
  std::string Key;
  TValue Value;
};

// The value a command argument stands for: integers, Booleans, numbers and
// texts by kind; other kinds empty.
TValue TValueFromVarRec(const TVarRec& AVarRec);

class TMaterialParameterValueList {
public:
  // The property's master name and value as a command gives them (a table of
  // rows as "[...]"); nothing for a table without rows. The property tools'
  // error for a kind without command form (nothing is added).
  // EListError "Duplicates not allowed" for a name present already.
  void AddParameter(TQvxIntrinsicProperty* AIntrinsicProperty);
  void AddParameter(const std::string& AName, const TVarRec& AValue);

  int Count() const { return static_cast<int>(FPairs.size()); }
  const TMaterialParameterValuePair& Items(int AIndex) const { return FPairs.at(static_cast<std::size_t>(AIndex)); }
  // The argument (value) of pair AIndex.
  const TVarRec& ArgumentOf(int AIndex) const {
    return FParameterArrayCache.at(2 * static_cast<std::size_t>(AIndex) + 1);
  }
  // Exact names only.
  TOptional<TMaterialParameterValuePair> GetItemByName(const std::string& AName) const;
  // A copy of the arguments in the order of addition.
  void ConvertToParameterArray(TConstArray& AParameterArray) const;
  // The same pairs in the order in which the material presents its derived
  // properties (a property one of whose aliases the material also has is
  // passed over); pairs the material has no property for are left out.
  void ConvertToOrderedParameterArray(TQvxMaterialX* AOrderDefiningMaterialX, TConstArray& AParameterArray) const;

private:
  void addPair(const std::string& AName, const TVarRec& AValue);

  std::vector<TMaterialParameterValuePair> FPairs;
  TConstArray FParameterArrayCache;
  std::unordered_map<std::string, int> FParameterIndexCache;
};

class TMaterialXValues {
public:
  const TQvxMaterialXClass* MaterialClass() const { return FMaterialClass; }
  void SetMaterialClass(const TQvxMaterialXClass* AClass) { FMaterialClass = AClass; }
  TMaterialParameterValueList& ParameterValuePairList() { return FParameterValuePairList; }
  const TMaterialParameterValueList& ParameterValuePairList() const { return FParameterValuePairList; }

  // The pairs of this snapshot, in its order, that the other lacks or holds
  // another value of (beyond 1e-10), as a snapshot of the same class (list,
  // arguments and names all filled). Exception "Could not compare
  // MaterialXValues of different types" for snapshots of two classes.
  std::unique_ptr<TMaterialXValues> Compare(const TMaterialXValues& AOtherValue) const;

private:
  const TQvxMaterialXClass* FMaterialClass = nullptr;
  TMaterialParameterValueList FParameterValuePairList;
};

class TMaterialXParameterValueDict {
public:
  TMaterialXParameterValueDict() = default;
  // Every published derived property below the root (none for null) by name;
  // EListError "Duplicates not allowed" when two share a name.
  explicit TMaterialXParameterValueDict(TQvxObservableObject* ARootObject);

  std::unique_ptr<TMaterialXParameterValueDict> Clone() const;
  // The same names, each value within 1e-10.
  bool IsSame(const TMaterialXParameterValueDict& AOther) const;
  int Count() const { return static_cast<int>(FNameValueDict.size()); }

private:
  std::unordered_map<std::string, TValue> FNameValueDict;
};

}  // namespace qvx
