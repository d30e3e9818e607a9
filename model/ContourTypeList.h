// Small containers in which contour types travel: a growable list, the three
// components of a vector result, and a contour type with a parameter index.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "runtime/Lists.h"
#include "runtime/Object.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

// A list of contour types that grows when an index beyond its end is read or
// written; the new entries are ctNone.
class TContourTypeList : public TObject {
public:
  TContourTypeList() = default;
  TContourTypeList(const TContourTypeList&) = delete;
  TContourTypeList& operator=(const TContourTypeList&) = delete;

  std::string ClassName() const override { return "TContourTypeList"; }

  // Clears this list; with a source, takes over its capacity and appends its
  // entries in order.
  virtual void Assign(const TContourTypeList* ASource);

  // Appends; returns the new index.
  int Add(TContourType AContourType) { return FList.Add(AContourType); }
  // EListError "List index out of bounds (%d)" outside 0 to Count.
  void Insert(int AIndex, TContourType AContourType) { FList.Insert(AIndex, AContourType); }
  // EListError "List index out of bounds (%d)" outside the list.
  void Delete(int AIndex) { FList.Delete(AIndex); }
  void Clear() { FList.Clear(); }
  int Count() const { return FList.Count(); }
  int Capacity() const { return FList.Capacity(); }

  // Both first grow the list to AIndex + 1 entries when AIndex is at or beyond
  // Count. A negative index raises EListError "List index out of bounds (%d)".
  TContourType Items(int AIndex);
  void SetItems(int AIndex, TContourType AContourType);

  // The first index holding the type; -1 when absent.
  int IndexOf(TContourType AContourType) const { return FList.IndexOf(AContourType); }
  // The entries in order.
  TContourTypeArray GetArray() const { return FList.List(); }

private:
  void growTo(int AIndex);

  TClassicList<TContourType> FList;
};

// The X, Y and Z components of a vector result, in this order.
using TContourVectorType = std::array<TContourType, 3>;
TContourVectorType MakeContourVectorType(TContourType AX, TContourType AY, TContourType AZ);

// A contour type with the index of the value meant within it: the state
// parameter of ctStateParameter, the calculated result (of the same list) of
// ctCalcParameter.
class TExtendedContourType : public TObject {
public:
  TExtendedContourType() = default;
  TExtendedContourType(TContourType AContourType, std::int32_t AParamIndex)
      : ContourType(AContourType), ParamIndex(AParamIndex) {}

  std::string ClassName() const override { return "TExtendedContourType"; }
  std::unique_ptr<TExtendedContourType> Clone() const {
    return std::make_unique<TExtendedContourType>(ContourType, ParamIndex);
  }

  TContourType ContourType = TContourType::ctNone;
  std::int32_t ParamIndex = 0;
};

// Owns its items (removing one frees it).
class TExtendedContourTypeList : public TObjectList<TExtendedContourType> {
public:
  TExtendedContourTypeList() = default;
  // Clears this list; with a source, appends a copy of each of its items in order.
  void Assign(const TExtendedContourTypeList* ASource);
};

}  // namespace qvx
