// TVisualizationDataCrossSection: the view data of one cross-section view. It
// owns the cut, makes the scene builder of the cut's kind (plane cuts of 3D
// models, line cuts of 2D models, straight lines through 3D models) and the
// view's display manager, writes the title line with the equivalent force or
// the total discharge, describes the view in one line, keeps the section in the
// view's XML ("CSPoints"), sets the picking plane, marks the section in the
// model views' plots and hands the curve windows a factory that cuts the model
// anew step by step.
//
// Registered as view kind 30 by initializeSections. A stored view whose
// "CSPoints" names no kind of section, or holds a coordinate that is no finite
// number, is refused with EConvertError naming the element.
//
//   auto view = TVisualizationDataCrossSection::Create(&project, nullptr, 0,
//                                                      TCrossSectionPoints::CreateHorizontalCSPoints(1.5));
//   view->Initialize();
//   if (!view->Visualization()->HasCorrectData()) ...  // "Cross section does not intersect any soil elements."
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "features/sections/CrossSectionPoints.h"
#include "project/GlobalDataModelDefinitions.h"
#include "visualization/core/CrossSectionCurves.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/scene/SceneServices.h"

namespace qvx {

class TBaseCrossSection;
struct TEquivalentForcesRec;

// The section of a stored view: "CSPoints" under ARoot with "CSType", "Point1"
// to "Point3" ("X", "Y", "Z" each) and "IsInfinite". Reading gives nothing
// without "CSPoints"; a missing coordinate reads 0, a missing flag false; a
// kind that is none or out of range, or a coordinate that is no finite number,
// raises EConvertError naming the element.
void WriteCrossSectionPointsXml(pugi::xml_node& ARoot, const TCrossSectionPoints& APoints);
std::optional<TCrossSectionPoints> ReadCrossSectionPointsXml(const pugi::xml_node& ARoot);

class TVisualizationDataCrossSection : public TVisualizationData, public TVisualizationDataView {
public:
  // The view kind under which stored views name cross-section views.
  static constexpr std::int32_t kViewIdentifier = 30;
  // The share of the mesh diagonal a 3D line's marker reaches beyond each end.
  static constexpr double kLineMarkerExtension = 0.05;

  // The view of the section APoints for the project: EArgumentException for
  // a section of no kind (cstNone). ADisplayManager (to copy) may be null: the
  // view then shows the total displacements.
  static std::unique_ptr<TVisualizationDataCrossSection> Create(TVisualizationProject_Abstract* AProjectManager,
                                                                const TDisplayManager* ADisplayManager,
                                                                std::uint8_t ACrossSectionNumber,
                                                                const TCrossSectionPoints& APoints);
  // A horizontal section at height 0, number 0 (what a stored view is read into).
  static std::unique_ptr<TVisualizationDataCrossSection> CreateEmpty(TVisualizationProject_Abstract* AProjectManager);
  ~TVisualizationDataCrossSection() override;

  std::string ClassName() const override { return "TVisualizationDataCrossSection"; }
  std::string ToString() const override { return ClassName(); }

  TBaseCrossSection& CrossSectionData() const { return *FCrossSectionData; }
  TCrossSectionType CrossSectionType() const;

  // The fourth title line: the equivalent force and its arm, or the total
  // discharge of a flux, when the cut has one (never for hydraulic gradients).
  TTitleLines DetermineTitleText() const override;
  // "<call type>, cross section A-A*, <phase and step>, <title>" (without the
  // phase and step part when there is none).
  std::string GetDescription() const override;
  void SaveToXML(pugi::xml_node& ARoot) const override;
  // Reads the view and its section; the section gets number 0.
  void LoadFromXML(const pugi::xml_node& ARoot) override;
  void SwitchProjectManager(TVisualizationProject_Abstract* AProjectManager) override;
  // The nodes and stress points nearest to APoint over all kinds of points;
  // null without an installed search.
  std::unique_ptr<TNodeStressPointList> GetClosestNodesAndStressPoints(const TQvxPointRec& APoint) override;
  // Marks this section in another view's plot.
  void CrossSectionToPlotData(TPlotData& APlotData) override;
  // Per step of the list: the project goes to that step, the cut is made
  // anew and the contour type evaluated at its points, one segment group of
  // all cut elements (none for a step the project cannot show). The
  // project's step is restored afterwards, also when a step fails.
  TCrossSectionCurveDataFactory CreateCrossSectionCurveDataFactory() const;
  // The equivalent force of the last build (none before it).
  const TEquivalentForcesRec* EquivalentForces() const;
  // The picking plane of the plot data, by the section's kind.
  void SetHitPlane();

  // The cut's own axes in a 3D project: the plane (or, for a line through the
  // model, the vertical plane through it) seen face-on, with the point whose
  // coordinates along Right and Up are 0. Horizontal cuts: x and y at the cut's
  // height; vertical cuts: the distance from the first point along the cut and
  // z; free cuts: from the first point, up the plane's steepest way and across
  // it towards the second (or third) point; lines: the distance in plan from
  // the first point and z.
  // None for a 2D project (its plot shows the model's own plane).
  struct TCutAxes {
    TQvxPointRec Origin, Right, Up;
  };
  std::optional<TCutAxes> CutAxes() const;
  // Turns the camera to look at the cut face-on (its Right to the right, its
  // Up upwards wherever the camera can keep them so); nothing in a 2D project.
  void LookAtCut();
  // The rulers of a 3D cut seen face-on measure its own axes in metres (as
  // CutAxes names them); a 3D cut seen at an angle has no lengths along the
  // picture's edges and gets no rulers. A 2D project's rulers are the model's.
  std::optional<TRulerRanges> RulerRanges(const TPlotWorld& AWorld, double AAspect) const override;
  // After the base's suffix, the cut itself: ", horizontal cross section A-A*
  // at z = 1.500 m", ", vertical cross section A-A* from (0.000, 3.000) to
  // (6.000, 3.000) m" and the like (presentation units).
  std::string DetermineTitleSuffix() const override;

protected:
  friend class TVisualizationData;
  explicit TVisualizationDataCrossSection(TVisualizationProject_Abstract* AProjectManager);
  // What Create does after making the object: the section, the construction
  // and the hidden loads (kinds over the same section call it the same way).
  void ConstructSection(const TDisplayManager* ADisplayManager, std::uint8_t ACrossSectionNumber,
                        const TCrossSectionPoints& APoints);

  void CreateVisualization() override;
  std::unique_ptr<TDisplayManager> CreateDisplayManager(const TDisplayManager* ADisplayManager,
                                                        const TReportInformation* ADisplayType) override;
  std::unique_ptr<TVisualizationData> CreateEmptyClone() const override;
  void DoInitialize() override;

private:
  void UpdateDisplayManagerFromModel();

  std::unique_ptr<TBaseCrossSection> FCrossSectionData;
};

// The rulers of a plane seen face-on: the picture's edges in metres along ARight and AUp (unit vectors, at right
// angles) from AOrigin, where the plane maps to the picture by a similarity; none when it does not.
std::optional<TRulerRanges> PlaneRulerRanges(const TPlotWorld& AWorld, const TQvxPointRec& AOrigin,
                                             const TQvxPointRec& ARight, const TQvxPointRec& AUp);

}  // namespace qvx
