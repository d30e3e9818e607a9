// The scene builder of a structure cross-section view: what a plane cut of a
// 3D model meets of the view's structures. Plates, walls and interfaces are cut
// into polylines, drawn as pipes with a result diagram over every edge (filled,
// outlined, banded or as an envelope); beams and other line elements are cut
// into single points, drawn as disks facing along the cut's normal. It also
// draws deformed cut lines with their displacement arrows, result arrows, the
// local axes of the cut structures' groups, and hands out the values along the
// cut over several steps for cross-section curves.
//
// The cut is the view data's; the structures shown are the data model's at the
// view's structure indices (CreateElementsFromStructureIndices).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/QvxPoint.h"
#include "project/GlobalDataModelDefinitions.h"
#include "visualization/core/CrossSectionCurves.h"
#include "visualization/core/VisualizationBase.h"

namespace qvx {

class TBaseCrossSection;
class TCrossSectionStructure;
class TQvxIntegerList;
class TReportInformation;
class TStructure;

// One edge of a shown structure cut with its diagram values and directions
// (storage coordinates).
struct TDistributionSegment {
  TStructure* Structure = nullptr;
  TQvxPointRec Start{0, 0, 0};
  TQvxPointRec End{0, 0, 0};
  double StartValue = 0;
  double EndValue = 0;
  // Scalar contours 1 and 2 of an envelope item at the two ends (NaN otherwise).
  std::array<double, 2> StartEnvelope{NAN, NAN};
  std::array<double, 2> EndEnvelope{NAN, NAN};
  // The unit diagram direction of the edge, and the ones used at its ends.
  TQvxPointRec Direction{0, 0, 0};
  TQvxPointRec StartDirection{0, 0, 0};
  TQvxPointRec EndDirection{0, 0, 0};
};

// The segments of every cut the predicate shows, in list order, edge by edge.
// The direction starts from the structure's local axis 3 (the opposite for an
// interface showing a stress), loses its part along the cut's normal and its
// part along the edge. At a joint with an edge of the same curved group (an end
// within 1e-10) the end direction is the normalised sum with that edge's; the
// first such edge in list order counts. AEnvelope: an item whose scalar
// contours 1 and 2 fill the envelope values.
using TStructureCutFilter = std::function<bool(const TCrossSectionStructure& ACut)>;
std::vector<TDistributionSegment> BuildDistributionSegments(TBaseCrossSection& ACut, TContourType AContourType,
                                                            const TReportInformation* AEnvelope,
                                                            const TStructureCutFilter& AShown);

class TVisualizationCSStructures : public TVisualizationBase {
public:
  // Two structure cuts meet where their ends are closer than this.
  static constexpr double kJointDistance = 1e-10;

  // ACrossSection (not owned) may be null: nothing is shown then.
  TVisualizationCSStructures(TDisplayManager* ADisplayManager, TVisualizationProject_Abstract* AProject,
                             TStateManager* AVisibilityManager, TModelComponentSet AStructureTypes,
                             TBaseCrossSection* ACrossSection);
  ~TVisualizationCSStructures() override;
  std::string ClassName() const override { return "TVisualizationCSStructures"; }

  // The data model's structures at the indices, in the list's order.
  virtual void CreateElementsFromStructureIndices(const TQvxIntegerList& AStructureIndices);
  const std::vector<TStructure*>& StructureList() const { return FStructureList; }
  // Some cut of the section belongs to a shown structure.
  bool HasStructures() const;
  void SetCrossSectionData(TBaseCrossSection* ACrossSection) { FCrossSectionData = ACrossSection; }
  TBaseCrossSection* CrossSectionData() const { return FCrossSectionData; }
  // A cut whose structure is among the view's (by kind and number) and may be shown.
  bool IsShownCut(const TCrossSectionStructure& ACut) const;
  // The segments of the shown cuts for the contour type (envelope values for
  // an envelope item).
  std::vector<TDistributionSegment> BuildDistributionSegments(TContourType AContourType) const;
  // The values along this view's cut per step: the project moves to each step,
  // a temporary cut of the same definition and number is made and its
  // diagram segments become one segment group (positions in presentation
  // units). The project's step is restored afterwards.
  TCrossSectionCurveDataFactory CreateCrossSectionDataFactory() const;
  // The cut's structure list built anew: the cut exists, meets structures and some are shown.
  bool RebuildStructureCuts();

  bool HasCorrectData() override { return FCorrectData; }
  bool IsStructureVisible(const TStructure* AStructure) const override;
  void DrawSelectedStructure(TStructure* AStructure, TPlotRecLayer ALayer, TColor AColor) override;
  // The range of the shown contour type over the shown cuts' points; 0 to 0 without any.
  void CalcMinMax() override;
  void ProcessHitData(THitData& AHitData) override;
  double GetHitDataContourTypeValues(TContourType AContourType, std::int32_t AStateParameterIndex,
                                     const THitData& AHitData) override;
  void GetValues(std::vector<double>& AValues) override;

protected:
  void DoInitialize() override;
  void BuildScene() override;

private:
  TContourType DisplayedContourType() const;
  bool IsEnvelopeItem() const;
  bool Flag(int AFlag) const;
  void SetMinMax(bool AEnvelope);
  void DrawStructurePipes();
  void DrawSegments(const std::vector<TDistributionSegment>& ASegments);
  void DrawNodeArrows(const std::vector<TDistributionSegment>& ASegments);
  void DrawDeformation();
  void DrawLocalAxes();
  TQvxPointRec DeformedPosition(const TCrossSectionStructure& ACut, std::int32_t AIndex) const;
  void LookUpDeformedHit(THitData& AHitData) const;

  TModelComponentSet FStructureTypes;
  std::vector<TStructure*> FStructureList;
  TBaseCrossSection* FCrossSectionData = nullptr;
  bool FCorrectData = false;
};

}  // namespace qvx
