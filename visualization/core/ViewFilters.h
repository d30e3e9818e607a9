// The filters a view offers its filter frame: each pairs a filter object (a
// coordinates or a value filter of the tables) with the view's function that
// applies it to the view's visibility or filter states.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/Object.h"

namespace qvx {

class TFilter {
public:
  using TApplyFunction = std::function<void(TObject& AFilterObject)>;
  // Owns the filter object.
  TFilter(std::unique_ptr<TObject> AFilterObject, TApplyFunction AApply)
      : FFilterObject(std::move(AFilterObject)), FApply(std::move(AApply)) {}

  TObject& FilterObject() const { return *FFilterObject; }
  // Applies the filter with its object's present settings.
  void Apply() const { FApply(*FFilterObject); }

private:
  std::unique_ptr<TObject> FFilterObject;
  TApplyFunction FApply;
};

using TFilterList = std::vector<std::unique_ptr<TFilter>>;

}  // namespace qvx
