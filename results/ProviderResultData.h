// The result data the data model makes once the result data providers are
// started. It adds what needs the providers' view of a request: with the
// project-database route on when it was made, every contour type counts as
// present, except while a legacy provider of this thread is being asked (the
// legacy buffers then say what the step has); and a missing material of a
// structure is reported as a data-provider error.
#pragma once

#include "model/datamodel/ResultData.h"

namespace qvx {

class TRootDataProvider;

class TProviderResultData : public TResultData {
public:
  using TResultData::TResultData;

  bool IsContourTypePresent(TContourType AContourType) const override;
  // EDataProviderMaterialMissing when the structure's material is not in the list.
  double GetMaterialLSpacing(TStructure* AStructure) override;

  // The chain asked for the radius of a structure location (the registry's
  // structure chain); null until the registry puts one in place.
  static TRootDataProvider* StructureRootDataProvider();
  static void SetStructureRootDataProvider(TRootDataProvider* ARoot);

protected:
  double StructureRadius(TStructure* AStructure) override;
};

}  // namespace qvx
