// TVisualizationDataCSStructures: the view data of a structure cross-section
// view, what a plane cut (horizontal, vertical or free) meets of chosen
// structures of a 3D model. Over the structure view's data it owns the cut
// (made to list structure cuts only), makes the cross-section scene builder of
// structures and its display manager, names the view, sums the water flow
// through the cut interfaces and keeps the cut in the view's XML beside the
// structures:
//
//   <View> ...the plot's elements... <Structures><StrId>3</StrId></Structures>
//          <CSPoints><CSType>1</CSType><Point1><X>0</X>...</Point1>...<IsInfinite>false</IsInfinite></CSPoints></View>
//
// Registered as view kind 32 by initializeSections. A stored view without
// "CSPoints" keeps the cut it was made with; a damaged "CSPoints" is refused
// as for cross-section views, before anything changes.
//
//   TQvxIntegerList plates; plates.Add(4);
//   auto view = TVisualizationDataCSStructures::Create(&project, nullptr, {TModelComponentType::esPlate}, plates,
//                                                      0, TCrossSectionPoints::CreateHorizontalCSPoints(1.5));
//   view->Initialize();   // HasCorrectData: some shown structure is cut
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/QvxIntegerList.h"
#include "features/sections/CrossSectionPoints.h"
#include "visualization/core/CrossSectionCurves.h"
#include "visualization/scene/VisualizationDataStructures.h"

namespace qvx {

class TBaseCrossSection;
class TVisualizationCSStructures;

class TVisualizationDataCSStructures : public TVisualizationDataStructures {
public:
  // The view kind under which stored views name structure cross-section views.
  static constexpr std::int32_t kViewIdentifier = 32;

  // EArgumentException for a cut of no kind (cstNone). ADisplayManager (to copy) may be null.
  static std::unique_ptr<TVisualizationDataCSStructures> Create(TVisualizationProject_Abstract* AProjectManager,
                                                                const TDisplayManager* ADisplayManager,
                                                                TModelComponentSet AStructureTypes,
                                                                const TQvxIntegerList& AStructureIndices,
                                                                std::uint8_t ACrossSectionNumber,
                                                                const TCrossSectionPoints& APoints);
  // A horizontal cut at height 0, no kinds and no structures, number 0 (what a stored view is read into).
  static std::unique_ptr<TVisualizationDataCSStructures> CreateEmpty(TVisualizationProject_Abstract* AProjectManager);
  ~TVisualizationDataCSStructures() override;

  std::string ClassName() const override { return "TVisualizationDataCSStructures"; }
  std::string ToString() const override { return ClassName(); }

  TBaseCrossSection& CrossSectionData() const { return *FCrossSectionData; }
  TCrossSectionType CrossSectionType() const;
  TVisualizationCSStructures* GetVisualization() const;

  // "<call type>, <structure names> cross section, <phase and step>, <title>"
  // (without the phase and step part when there is none).
  std::string GetDescription() const override;
  // The water flow through the cut interfaces among the view's structures:
  // the line integral of the normal discharge along each such cut.
  double GetTotalDischarge() const override;
  // The rulers measure in metres the plane through the point looked at, across the line of sight (level where it
  // can be): the shown structures' real extent, whatever the camera's distance.
  std::optional<TRulerRanges> RulerRanges(const TPlotWorld& AWorld, double AAspect) const override;
  void SaveToXML(pugi::xml_node& ARoot) const override;
  // The structures' view, then the cut when "CSPoints" is there (number 0).
  void LoadFromXML(const pugi::xml_node& ARoot) override;
  void SwitchProjectManager(TVisualizationProject_Abstract* AProjectManager) override;
  // Moves the cut along its normal by AFraction of the mesh diagonal and
  // initialises the view again; a move after which the cut meets no shown
  // structure is undone (and the view initialised once more). False when undone.
  bool MoveCrossSection(double AFraction);
  // The scene builder's factory of values along the cut over steps.
  TCrossSectionCurveDataFactory CreateCrossSectionCurveDataFactory() const;

protected:
  friend class TVisualizationData;
  explicit TVisualizationDataCSStructures(TVisualizationProject_Abstract* AProjectManager)
      : TVisualizationDataStructures(AProjectManager) {}

  void CreateVisualization() override;
  std::unique_ptr<TDisplayManager> CreateDisplayManager(const TDisplayManager* ADisplayManager,
                                                        const TReportInformation* ADisplayType) override;
  std::unique_ptr<TVisualizationData> CreateEmptyClone() const override;
  void DoInitialize() override;
  void DoReInitialize() override;

private:
  void HandStructuresToScene();

  std::unique_ptr<TBaseCrossSection> FCrossSectionData;
};

}  // namespace qvx
