// The work the cross-section scene builders share: cutting the mesh and
// evaluating the six value slots (X, Y, Z, Scalar, MinEnvelope, MaxEnvelope)
// on the cut points, the legend range of the shown values, the equivalent force
// of a stress distribution or the total discharge of a flow through the cut,
// the soil boundaries, plastic points, principal directions, stress-point
// colours and the equivalent-force arrow, and the values at picked points.
// Each builder owns one helper of its kind; the kinds differ only in how the
// equivalent force and the discharge are integrated (over the plane, or along
// a line of a 2D or a 3D model).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/QvxPoint.h"
#include "features/sections/MeshCrossSection.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Lists.h"
#include "runtime/Object.h"
#include "visualization/core/HitData.h"
#include "visualization/core/VisualizationBase.h"

namespace qvx {

class T3DElemSide;
class TDeformationHelper;
class TReportInformation;

// The geometry flags the cross-section views read besides the shared ones.
namespace cross_section_flags {
inline constexpr int kCrossSectionSoilBoundries = 14;
inline constexpr int kElementNumbers = 20;
inline constexpr int kClusterNumbers = 23;
inline constexpr int kClusterSubClusterNumbers = 24;
inline constexpr int kMaterialNumbers = 26;
inline constexpr int kCSElementContours = 61;
inline constexpr int kStructureAxes = 62;
inline constexpr int kStructuresInCrossSection = 68;
inline constexpr int kWholeStructuresInCrossSection = 69;
inline constexpr int kShowEquivalentForces = 87;
}  // namespace cross_section_flags

// The six contour types of the value slots.
using TCrossSectionContourTypes = std::array<TContourType, 6>;

class TCrossSectionHelper : public TObject {
public:
  // None of the three is owned.
  TCrossSectionHelper(TVisualizationBase& AVisualization, TBaseCrossSection& ASection,
                      TDeformationHelper& ADeformationHelper);
  std::string ClassName() const override { return "TCrossSectionHelper"; }

  // Prepares the result data, cuts soil and structures, evaluates the six
  // slots and fills the equivalent forces; true when a soil element was cut.
  bool BuildCrossSectionList(TEquivalentForcesRec& AEquivalentForces);
  void InitializeResults(TEquivalentForcesRec& AEquivalentForces);
  // The slots' contour types for the display item (ctNone for an empty slot;
  // plastic-point history types become ctNone).
  TCrossSectionContourTypes DetermineContourTypes() const;
  static TCrossSectionContourTypes DetermineContourTypes(const TReportInformation& AItem);
  // The item's first scalar belongs to a vector family.
  static bool CanShowAsVector(const TReportInformation& AItem);
  // The X, Y and Z of a vector family's member (ctNone outside the families;
  // a component fills only its own slot).
  static std::array<TContourType, 3> VectorComponents(TContourType AContourType);
  // The equivalent force for the stress types, the discharge for the flow types.
  void CalculateEquivalentForces(TEquivalentForcesRec& AEquivalentForces);
  virtual void CalculateStressEquivalentForces(TEquivalentForcesRec& AEquivalentForces) = 0;
  virtual void CalculateTotalDischarge(TEquivalentForcesRec& AEquivalentForces) = 0;
  // The legend range of the shown values, by plot type, into the display manager.
  void CalcMinMax();
  // One dummy soil side per cut element, in list order.
  void FillDummyElementSide(TObjectList<T3DElemSide>& AList) const;

  void DrawPlasticPoints();
  void DrawSoilBoundaries();
  void DrawCrossSectionDirections();
  void DrawSoilStressPointColoring();
  // The arrow of the equivalent force (and its twin from the other side).
  void DrawEquivalentForcesArrow(const TEquivalentForcesRec& AEquivalentForces, bool ABothSides);

  // A soil pick gets its local coordinates and the section's normal.
  void ProcessHitData(THitData& AHitData) const;
  // The value at a soil pick; NaN for another pick.
  double GetHitDataContourTypeValues(TContourType AContourType, std::int32_t AStateParameterIndex,
                                     const THitData& AHitData) const;
  // Appends the Scalar value of every visible point of the shown cut elements.
  void GetValues(std::vector<double>& AValues) const;
  // A cut point's flow along the section normal, built from the displayed contour type.
  TFunctionSampler GetFlowFunctionSampler() const;
  TQvxPointRec ToPresentationPoint(const TQvxPointRec& APoint) const;
  TQvxPointRec ToStoragePoint(const TQvxPointRec& APoint) const;

  // A present cut element: its soil element is neither filtered nor inactive;
  // a shown one: the result filter does not hide it for the displayed type.
  static bool IsPresent(const TCrossSectionSoilElem& AElement);
  bool IsShown(const TCrossSectionSoilElem& AElement) const;
  TContourType DisplayedContourType() const;
  // The displayed type asks for an equivalent force (a stress or pore pressure).
  static bool IsStressEquivalentContourType(TContourType AContourType);

  TBaseCrossSection& CrossSectionData() const { return FCrossSectionData; }
  TVisualizationBase& Visualization() const { return FVisualization; }

protected:
  TFunctionSampler ScalarSampler() const;
  // Present false when the arm lies outside the model's geometry bounds.
  void CheckArmInBounds(TEquivalentForcesRec& AEquivalentForces) const;

private:
  void CalcMinMaxPointValues();
  void CalcMinMaxPrincipalValues();
  void CalcMinMaxStressPointValues();
  void CalcMinMaxEnvelopeValues();

  TVisualizationBase& FVisualization;
  TBaseCrossSection& FCrossSectionData;
  TDeformationHelper& FDeformationHelper;
};

// Horizontal, vertical and free plane sections.
class TCrossSectionHelper3DPlane : public TCrossSectionHelper {
public:
  using TCrossSectionHelper::TCrossSectionHelper;
  std::string ClassName() const override { return "TCrossSectionHelper3DPlane"; }
  void CalculateStressEquivalentForces(TEquivalentForcesRec& AEquivalentForces) override;
  void CalculateTotalDischarge(TEquivalentForcesRec& AEquivalentForces) override;
};

// Line sections of 3D models.
class TCrossSectionHelper3DLine : public TCrossSectionHelper {
public:
  using TCrossSectionHelper::TCrossSectionHelper;
  std::string ClassName() const override { return "TCrossSectionHelper3DLine"; }
  void CalculateStressEquivalentForces(TEquivalentForcesRec& AEquivalentForces) override;
  void CalculateTotalDischarge(TEquivalentForcesRec& AEquivalentForces) override;

protected:
  // The 2D line puts its arm into the plane z = 0.
  virtual bool ArmInPlane() const { return false; }
};

// Line sections of 2D models.
class TCrossSectionHelper2DLine : public TCrossSectionHelper3DLine {
public:
  using TCrossSectionHelper3DLine::TCrossSectionHelper3DLine;
  std::string ClassName() const override { return "TCrossSectionHelper2DLine"; }

protected:
  bool ArmInPlane() const override { return true; }
};

}  // namespace qvx
