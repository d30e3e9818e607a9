// The soil line of a structural-forces centre line: the line as thick pipes
// coloured by the material of each soil element it passes through, shown only
// while the view shows materials.
#pragma once

#include <memory>
#include <string>

#include "features/forces/CenterLineSamplesGenerator.h"
#include "features/forces/VisualizationItem1DEntity.h"

namespace qvx {

class TStructuralForcesCenterLine;

class TVisualizationItemCenterLineSoilLine : public TVisualizationItem1DEntity {
public:
  static constexpr double kLineWidth = 2.0;

  // The points of a calculated line's cuts with the colour of their element's
  // material, a run per element; none while any segment is not calculated.
  class TSamplesGeneratorCenterLine : public TCenterLineSamplesGenerator {
  public:
    using TCenterLineSamplesGenerator::TCenterLineSamplesGenerator;

  protected:
    void GenerateSamples(TSamplesList& ASamples) override;
  };

  TVisualizationItemCenterLineSoilLine(TDisplayManager* ADisplayManager, TColorManager* AColorManager,
                                       std::unique_ptr<TSamplesGenerator> ASamplesGenerator);
  static std::unique_ptr<TVisualizationItemCenterLineSoilLine> CreateFor(TDisplayManager* ADisplayManager,
                                                                         TColorManager* AColorManager,
                                                                         TStructuralForcesCenterLine* ACenterLine);
  std::string ClassName() const override { return "TVisualizationItemCenterLineSoilLine"; }
  // Its own visibility and the view's geometry flag "Materials".
  bool IsVisible() const override;

protected:
  void AddSamplePair(const T1DSample& A, const T1DSample& B) override;
};

}  // namespace qvx
