// The samples generator of an item drawn along one structural-forces centre
// line: it passes on every invalidation of the line (not owned), so the item
// rebuilds its records. Each item's generator adds what it samples.
#pragma once

#include <string>

#include "features/forces/VisualizationItem1DEntity.h"

namespace qvx {

class TStructuralForcesCenterLine;

class TCenterLineSamplesGenerator : public TSamplesGenerator {
public:
  explicit TCenterLineSamplesGenerator(TStructuralForcesCenterLine* ACenterLine);
  std::string ClassName() const override { return "TSamplesGeneratorCenterLine"; }
  TStructuralForcesCenterLine* CenterLine() const { return FCenterLine; }

protected:
  TStructuralForcesCenterLine* const FCenterLine;

private:
  void centerLineInvalidated() { NotifyInvalidated(); }
};

}  // namespace qvx
