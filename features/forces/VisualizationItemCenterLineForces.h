// The force or moment diagram along a structural-forces centre line: a filled
// area between the line and the values drawn along each segment's
// visualization normal (positive and negative parts in their colours, split
// at the zero crossing) and its outline. Values that are not finite leave a gap.
#pragma once

#include <memory>
#include <string>

#include "features/forces/CenterLineSamplesGenerator.h"
#include "features/forces/VisualizationItem1DEntity.h"

namespace qvx {

class TPlotRecLinePieces;
class TPlotRecTris;
class TStructuralForcesCenterLine;

class TVisualizationItemCenterLineForces : public TVisualizationItem1DEntity {
public:
  // A value counts as zero within this.
  static constexpr double kZeroValue = 1e-15;

  // The samples of a calculated centre line: every point of every element of
  // each segment's primary cut with its value, a run per element; none while
  // any segment is not calculated.
  class TSamplesGeneratorCenterLine : public TCenterLineSamplesGenerator {
  public:
    using TCenterLineSamplesGenerator::TCenterLineSamplesGenerator;

  protected:
    void GenerateSamples(TSamplesList& ASamples) override;
  };

  TVisualizationItemCenterLineForces(TDisplayManager* ADisplayManager, TColorManager* AColorManager,
                                     std::unique_ptr<TSamplesGenerator> ASamplesGenerator);
  // The item over the line with its own generator.
  static std::unique_ptr<TVisualizationItemCenterLineForces> CreateFor(TDisplayManager* ADisplayManager,
                                                                       TColorManager* AColorManager,
                                                                       TStructuralForcesCenterLine* ACenterLine);
  std::string ClassName() const override { return "TVisualizationItemCenterLineForces"; }
  // The records of the last build (null before the first).
  TPlotRecTris* Tris() const { return FTris; }
  TPlotRecLinePieces* LinePieces() const { return FLinePieces; }

protected:
  void CreatePlotRecs() override;
  void AddSamplePair(const T1DSample& A, const T1DSample& B) override;

private:
  void drawPart(const T1DSample& P, const T1DSample& Q);
  TPlotRecTris* FTris = nullptr;
  TPlotRecLinePieces* FLinePieces = nullptr;
};

}  // namespace qvx
