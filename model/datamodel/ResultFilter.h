// Which results must be hidden although they could be computed: for one
// contour type and one soil element or structural element, the quantities the
// element's material does not have (stresses of non-porous soil, pore
// pressures of dry or non-porous clusters, the variables of other material
// models), forces and stresses inside rigid bodies, and whatever the owner adds
// as filter functions. A plot, export or builder makes one filter and asks it
// per element while it collects values.
//
// Queries only read the data model; a filter may be asked from the owner's
// worker threads while the model does not change.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/Enum.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TDataModel;
class TSoilElem;
class TStructure;

#define QVX_SHOW_STRESS_FOR_NON_POROUS(X) X(ssfnpAlways) X(ssfnpNever) X(ssfnpFromProjectSetting)
QVX_ENUM(TShowStressForNonPorous, std::uint8_t, QVX_SHOW_STRESS_FOR_NON_POROUS)

// True means "hide".
using TSoilElemFilterFunction = std::function<bool(const TSoilElem&)>;
using TStructureFilterFunction = std::function<bool(const TStructure&)>;

class TResultFilter {
public:
  // Each filter function given becomes the first of its kind.
  // Inside rigid bodies the results of IsFilterableResultContourType (forces
  // and stresses) are hidden.
  explicit TResultFilter(TDataModel* ADataModel, TSoilElemFilterFunction AAdditionalSoilElemFilter = {},
                         TStructureFilterFunction AAdditionalStructureFilter = {});

  // Whether the value of the contour type must not be shown for the element.
  bool IsResultFiltered(TContourType AContourType, const TSoilElem& ASoilElem) const;
  bool IsResultFiltered(TContourType AContourType, const TStructure& AStructure) const;

  // Further rules, asked in the order added; the first that hides ends the asking.
  void AddSoilElemFilter(TSoilElemFilterFunction AFilter) { FAdditionalSoilElemFilters.push_back(std::move(AFilter)); }
  void AddStructureFilter(TStructureFilterFunction AFilter) {
    FAdditionalStructureFilters.push_back(std::move(AFilter));
  }

  TShowStressForNonPorous ShowStressForNonPorous() const { return FShowStressForNonPorous; }
  void SetShowStressForNonPorous(TShowStressForNonPorous AValue) { FShowStressForNonPorous = AValue; }

private:
  TDataModel* FDataModel;
  TShowStressForNonPorous FShowStressForNonPorous = TShowStressForNonPorous::ssfnpFromProjectSetting;
  std::vector<TSoilElemFilterFunction> FAdditionalSoilElemFilters;
  std::vector<TStructureFilterFunction> FAdditionalStructureFilters;
};

}  // namespace qvx
