// The scene of the 2D view of structural forces in volume plates: the 2D model
// as every 2D model view draws it and, per centre line, its force diagram and
// soil line, kept from the line's addition to its removal. The items follow
// their lines' visibility; on request the scene also draws the sample points
// of the primary and secondary cuts.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "visualization/scene/VisualizationModel2D.h"

namespace qvx {

class TBaseCrossSection;
class TDisplayManagerSoilStructureForces;
class TStructuralForcesCenterLine;
class TStructuralForcesCenterLines;
class TVisualizationItem;

class TVisualizationSoilStructureForces : public TVisualizationModel2D {
public:
  // The colour of sample points (red).
  static constexpr TColor kSamplePointColor = 255;

  // None owned; lines already in the list get no items.
  TVisualizationSoilStructureForces(TDisplayManagerSoilStructureForces* ADisplayManager,
                                    TVisualizationProject_Abstract* AProject, TStateManager* AVisibilityManager,
                                    TStructuralForcesCenterLines* ACenterLines);
  ~TVisualizationSoilStructureForces() override;
  std::string ClassName() const override { return "TVisualizationSoilStructureForces"; }

  TDisplayManagerSoilStructureForces& SoilStructureForcesDisplayManager() const;
  TStructuralForcesCenterLines* CenterLines() const { return FCenterLines; }
  // The items of a line, in the order added (none for a line without).
  const std::vector<TVisualizationItem*>& ItemsOf(const TStructuralForcesCenterLine* ACenterLine) const;

  // Of the first soil-line (forces) item; true while there is none, as new items start.
  bool ShowSoilLine() const;
  void SetShowSoilLine(bool AValue);
  bool ShowForces() const;
  void SetShowForces(bool AValue);
  bool ShowPrimarySamplePoints() const { return FShowPrimarySamplePoints; }
  void SetShowPrimarySamplePoints(bool AValue) { FShowPrimarySamplePoints = AValue; }
  bool ShowSecondarySamplePoints() const { return FShowSecondarySamplePoints; }
  void SetShowSecondarySamplePoints(bool AValue) { FShowSecondarySamplePoints = AValue; }

  // Every segment's evaluator gets the force and is invalidated, also for the force it has.
  void SetContourType(const TContourType& AContourType);
  void CalcMinMax() override;
  // The lines between consecutive points of each cut element and a tick across the cut at each point.
  void DrawCrossSectionPoints(const TBaseCrossSection& ACrossSection);
  void DrawSamplePoints();

protected:
  // The model, then the local axes of the visible lines.
  void BuildScene() override;
  // The selection, then the sample points asked for.
  void DrawSelection() override;

private:
  void centerLineAdded(TStructuralForcesCenterLine* const& ACenterLine);
  void centerLineDeleted(TStructuralForcesCenterLine* const& ACenterLine);
  void centerLineInvalidated();
  void addCenterLineItem(TStructuralForcesCenterLine* ACenterLine, std::unique_ptr<TVisualizationItem> AItem);
  template <class T>
  bool firstVisible() const;
  template <class T>
  void setVisible(bool AValue);

  TStructuralForcesCenterLines* FCenterLines;
  std::unordered_map<const TStructuralForcesCenterLine*, std::vector<TVisualizationItem*>> FItemsPerCenterLine;
  bool FShowPrimarySamplePoints = false;
  bool FShowSecondarySamplePoints = false;
};

}  // namespace qvx
