// TIPResultTypeValue: the intrinsic property that holds one result-type
// selection: the contour type, the element kind whose results are read (the
// structure type), the element kind the result is shown for (the filter
// structure type) and, for state parameters, the global state-parameter index.
// A plot's "ResultType" is one; the curves' tree of result types is made of them.
//
// Writing a different selection tells the owner (the plot raises its result-type
// event); the silent setter stores a contour type without telling anyone.
#pragma once

#include <cstdint>
#include <string>

#include "objects/QvxIntrinsicProperty.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TIPResultTypeValue : public TQvxIntrinsicProperty {
  QVX_METACLASS(TIPResultTypeValue, TQvxIntrinsicProperty)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "ResultTypeValue"; }

  TContourType ContourType() const { return FContourType; }
  // The contour type with state index 0; the owner is told when the selection changes.
  void SetContourType(TContourType AContourType);
  // The same, storing only: nobody is told.
  void SetContourTypeSilently(TContourType AContourType);
  // The stored index while the contour type is ctStateParameter, else 0.
  std::int32_t StateIndex() const;
  // The contour type becomes ctStateParameter with the index; the owner is told of a change.
  void SetStateIndex(std::int32_t AStateIndex);
  // The same, storing only: nobody is told (trees of result types being built).
  void SetStateIndexSilently(std::int32_t AStateIndex) { Store(TContourType::ctStateParameter, AStateIndex, false); }
  TStructureType StructureType() const { return FStructureType; }
  void SetStructureType(TStructureType AValue) { FStructureType = AValue; }
  TStructureType FilterStructureType() const { return FFilterStructureType; }
  void SetFilterStructureType(TStructureType AValue) { FFilterStructureType = AValue; }

  // The property's own name, as a text.
  bool SaveValue(TVarRec& AVarRec) const override;
  bool HasSameValueAs(TQvxIntrinsicProperty* AOther) const override;

protected:
  // Contour type, structure type and state index of another result-type value
  // (not its filter structure type); then the owner is told.
  void DoAssign(TQvxObject* ASource) override;

private:
  void Store(TContourType AContourType, std::int32_t AStateIndex, bool ANotify);

  TContourType FContourType = TContourType::ctNone;
  TStructureType FStructureType = TStructureType::fsSoil;
  TStructureType FFilterStructureType = TStructureType::fsSoil;
  std::int32_t FStateIndex = 0;
};

}  // namespace qvx
