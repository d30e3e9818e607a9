// The base of all cross sections: a plane (3D models) or a line (2D models,
// straight lines through 3D models) that cuts the result mesh. It owns the cut
// polygons of the soil elements with their interpolated values and the cuts of
// the structures, and does everything that does not depend on the kind:
// creation from a definition record, the build sequence, evaluating result
// values at the cut points, the bounds, the structure framework, the integrals
// of values over the cut and moving the plane. The kinds derive from it and
// install their makers for CreateFromCSPoints.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Optional.h"
#include "core/Poly.h"
#include "core/QvxPoint.h"
#include "features/sections/CrossSectionEvaluator.h"
#include "features/sections/CrossSectionPoints.h"
#include "features/sections/CrossSectionSoilElem.h"
#include "features/sections/MaterialPointTools.h"
#include "model/datamodel/CrossSectionStructure.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/Structure.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "visualization/scene/SceneServices.h"

namespace qvx {

class TDataModel;
class TNode;

// What the section shows.
#define QVX_CS_DATA_MODE(X) X(csdmSoil) X(csdmStructure) X(csdmBoth)
QVX_ENUM(TCSDataMode, std::uint8_t, QVX_CS_DATA_MODE)

// The segments of the phreatic line that lie in the section.
class TCSPhreaticLine : public TObject {
public:
  std::string ClassName() const override { return "TCSPhreaticLine"; }
  // Appends a two-point segment of copies of the points.
  void AddLinepiece(const TQvxPointRec& AP1, const TQvxPointRec& AP2);
  TPoly* GetLine(int AIndex) const { return FLines.Items(AIndex); }
  int NrLines() const { return FLines.Count(); }

private:
  TObjectList<TPoly> FLines{true};
};

// What the caller integrates at a cut point (a stress component, a flow
// component dotted with the normal, ...), in the caller's units.
using TFunctionSampler = std::function<double(const TCrossSectionSoilElemPoint& APoint)>;
using TStructureFunctionSampler = std::function<double(const TCSStructurePoint& APoint)>;

class TBaseCrossSection : public TObject {
public:
  // Keeps the data model; writes the number (which sets the letter), the two
  // points and the normal; a clone of AFilter (the caller keeps it), else a
  // plain filter. Nothing is cut.
  TBaseCrossSection(TDataModel* ADataModel, std::uint8_t ACrossSectionNumber, const TQvxPointRec& AP1,
                    const TQvxPointRec& AP2, const TSoilElemFilter* AFilter);
  ~TBaseCrossSection() override;
  TBaseCrossSection(const TBaseCrossSection&) = delete;
  TBaseCrossSection& operator=(const TBaseCrossSection&) = delete;
  std::string ClassName() const override { return "TBaseCrossSection"; }

  // The kind named by ACSPoints.CSType, with the data mode and the record as
  // its source; null for cstNone. EArgumentException for a kind without maker.
  static std::unique_ptr<TBaseCrossSection> CreateFromCSPoints(TDataModel* ADataModel, std::uint8_t ACrossSectionNumber,
                                                               const TCrossSectionPoints& ACSPoints,
                                                               TCSDataMode ACSDataMode, const TSoilElemFilter* AFilter);
  // A kind's maker (installed by the kind at start-up; an empty one removes it).
  using TKindMaker = std::function<std::unique_ptr<TBaseCrossSection>(
      TDataModel* ADataModel, std::uint8_t ACrossSectionNumber, const TCrossSectionPoints& ACSPoints,
      const TSoilElemFilter* AFilter)>;
  static TKindMaker SetKindMaker(TCrossSectionType AType, TKindMaker AMaker);

  // A new section of the same kind, data mode, number, points and infinite
  // flag, with empty lists and an empty source; it owns ANewSoilFilter when
  // given, else a copy of this section's filter.
  std::unique_ptr<TBaseCrossSection> Clone(std::unique_ptr<TSoilElemFilter> ANewSoilFilter = nullptr) const;

  // --- the build ---
  void BuildCrossSectionList(double ATolerance);
  virtual void BuildStructureList(TStructureList& AStructures);
  // Frees the material-point cache, the cut polygons, the structure cuts and
  // the phreatic line; the evaluated types and the reversed twins stay.
  void EmptyCrossSectionLists();
  // One value per contour type for every cut point, in value slots 0 ..
  // size - 1; nothing when the points already hold values (until
  // InvalidateEvaluation or a build).
  void CalculateValuesForCrossSectionSoilElemList(const std::vector<TContourType>& AContourTypes, bool AUseSmoothing,
                                                  std::int32_t AStateParameterIndex);
  void InvalidateEvaluation() { FEvaluatedResultTypes.clear(); }
  const std::vector<TContourType>& EvaluatedResultTypes() const { return FEvaluatedResultTypes; }
  // All values of one contour type: the structure cuts' (those the filter
  // accepts) unless the mode is csdmSoil, else the soil points' (empty when not evaluated).
  std::vector<double> GetResults(TContourType AContourType,
                                 const TOptional<std::function<bool(const TStructure&)>>& AStructureFilter = {}) const;
  // The range of plane offsets that sweeps the model's geometry bounds, and the current one.
  void GetBorders(double& MinGamma, double& MaxGamma, double& CurrentGamma) const;
  virtual void Move(double Distance);
  void SwitchDataModel(TDataModel* ADataModel) { FDataModel = ADataModel; }

  // --- integrals (presentation units) ---
  // AMagnitude, when given, gets the integral of the integrand's magnitude added (each term as a positive
  // amount, in the same units): what the rounding of the sampled values is measured against.
  double IntegrateLineValuesForce(const TFunctionSampler& AFunctionSampler, double* AMagnitude = nullptr) const;
  double IntegrateLineValuesForce(const TCrossSectionStructureList& AStructureList,
                                  const TStructureFunctionSampler& AFunctionSampler,
                                  double* AMagnitude = nullptr) const;
  double IntegrateLineValuesMoment(const TQvxPointRec& AArmAnchor, const TFunctionSampler& AFunctionSampler,
                                   double* AMagnitude = nullptr) const;
  double IntegratePlaneValuesForce(const TFunctionSampler& AFunctionSampler, double* AMagnitude = nullptr) const;
  double IntegratePlaneValuesMoment(const TQvxPointRec& AArmAnchor, const TQvxPointRec& AArmDir,
                                    const TFunctionSampler& AFunctionSampler, double* AMagnitude = nullptr) const;

  // --- what the kinds use ---
  TQvxPointRec GetNodeCoord(const TNode& ANode) const;
  // The cut is of the updated mesh (GetNodeCoord gives the nodes' updated positions).
  bool UsesUpdatedMesh() const;
  // The size that the length tolerances of the cuts scale with: the model's
  // mesh diagonal up to 1 (so a model below a metre keeps the features a
  // metre-sized one would, and larger ones keep the tolerances they had); 1
  // without a model or mesh.
  double FeatureScale() const;
  // The magnitude of the model's coordinates (the largest of its diagonal and
  // its bounds' coordinates; 1 without a model or mesh): tolerances for
  // rounding scale with it.
  double CoordinateScale() const;
  void UpdatePointCoordinates();
  void CalculateBounds();
  // The structure results between two of the structure's nodes (NaN where none).
  void InterpolateStructureResults(TStructureResults& AResults, TStructure& AStructure, std::int32_t ANodeIndexA,
                                   std::int32_t ANodeIndexB, double AFactor);
  bool CutStructure(TStructure& AStructure);

  // --- virtual operations of the kinds ---
  virtual void CalculateNormal() = 0;
  virtual TCSPhreaticLine* CreatePhreaticLine();
  virtual TCSPhreaticLine* GetPhreaticLine();
  virtual void CutPointStructure(TStructure& /*AStructure*/) {}
  virtual void CutStructureSegment(TStructure& /*AStructure*/, std::int32_t /*ASegmentIndex*/) {}
  virtual void CutStructureFace(TStructure& /*AStructure*/, std::int32_t /*AFaceIndex*/) {}
  virtual TCrossSectionPoints GetCSPoints() const = 0;
  virtual TCrossSectionType CrossSectionType() const = 0;
  // Each element's polygon depends on that element, the section and the
  // nodes' positions alone (not on the results), and the polygons follow the
  // order of the elements visited: a new cut whose filter names the elements
  // of this cut's polygons (in list order) as its candidates gives the same
  // polygons, as long as the nodes stay where they are.
  virtual bool CutsElementsAlone() const { return false; }
  // The evaluator of the element's values on the cut, in the cut's own frame.
  virtual std::unique_ptr<TCrossSectionEvaluator> CreateCrossSectionEvaluator(TSoilElem* ASoilElem,
                                                                              bool AUseSmoothing) const;
  // The cut's own frame: the directions 1 and 2 of its shears, in its plane, and its normal. Here that of
  // CutAxesOfNormal: a horizontal direction 2 (a vertical cut's and a plane model's line, from the first point
  // to the second) with direction 1 up, and for a horizontal plane the model's x and y.
  virtual TLocalAxes LocalAxes() const;
  // The line of the cut's cross-section curves (a cst3DLine record), in the cut's plane, which its picture marks
  // A-A*: here from the first point to the second, finite or infinite as the cut is.
  virtual TCrossSectionPoints CurveLine() const;
  // The stretch of ALine (within its ends when it has them) inside the box of the cut's points, a little larger
  // for the rounding of a line in a face of the box: nothing where the line misses that box or the cut holds no
  // point.
  std::optional<std::pair<TQvxPointRec, TQvxPointRec>> StretchInCut(const TCrossSectionPoints& ALine) const;
  // The outline of the cut and the drawn plane (the caller's); empty here.
  virtual std::unique_ptr<TPoly> GetCrossSectionContour() const { return std::make_unique<TPoly>(); }
  virtual std::unique_ptr<TPoly> GetCrossSectionPlane() const { return std::make_unique<TPoly>(); }

  // --- properties ---
  std::int32_t ActiveValueIndex() const { return FActiveValueIndex; }
  void SetActiveValueIndex(std::int32_t AValue) { FActiveValueIndex = AValue; }
  TResultFilter& ResultFilter() const { return *FResultFilter; }
  const TSoilElemFilter& Filter() const { return *FFilter; }
  const TCrossSectionPoints& Source() const { return FSource; }
  char16_t ID() const { return FID; }
  std::uint8_t CrossSectionNumber() const { return FCrossSectionNumber; }
  void SetCrossSectionNumber(std::uint8_t AValue);
  const TQvxPointRec& StartPoint() const { return FP1; }
  const TQvxPointRec& EndPoint() const { return FP2; }
  const TQvxPointRec& P3() const { return FP3; }
  void SetStartPoint(const TQvxPointRec& AValue);
  void SetEndPoint(const TQvxPointRec& AValue);
  void SetP3(const TQvxPointRec& AValue);
  const TQvxPointRec& Normal() const { return FNormal; }
  double Gamma() const { return FGamma; }
  double MinX() const { return FMinX; }
  double MaxX() const { return FMaxX; }
  double MinY() const { return FMinY; }
  double MaxY() const { return FMaxY; }
  double MinZ() const { return FMinZ; }
  double MaxZ() const { return FMaxZ; }
  TCrossSectionSoilElemList& CrossSectionSoilElemList() { return FCrossSectionSoilElemList; }
  const TCrossSectionSoilElemList& CrossSectionSoilElemList() const { return FCrossSectionSoilElemList; }
  double HeightValue() const { return FHeightValue; }
  TCrossSectionStructureList& CrossSectionStructureList() { return FCSStructureList; }
  const TObjectList<TStructure>& WallStructures() const { return FWallStructures; }
  bool IsInfinite() const { return FIsInfinite; }
  void SetIsInfinite(bool AValue) { FIsInfinite = AValue; }
  TCSDataMode DataMode() const { return FCSDataMode; }
  void SetDataMode(TCSDataMode AValue) { FCSDataMode = AValue; }
  TDataModel* DataModel() const { return FDataModel; }
  const TMaterialPointToolsWithCache* MaterialPointTools() const { return FMaterialPointToolsWithCache.get(); }

protected:
  // Cuts the soil elements (the kind clears the list first).
  virtual void DoBuildCrossSectionList(double ATolerance) = 0;
  // A new section of the same kind with the same data model, number, points,
  // infinite flag and a clone of this one's filter.
  virtual std::unique_ptr<TBaseCrossSection> DoClone() const = 0;

  TQvxPointRec FP1, FP2, FP3;
  TQvxPointRec FNormal;
  double FGamma = 0.0;
  double FHeightValue = 0.0;
  bool FIsInfinite = false;
  std::unique_ptr<TCSPhreaticLine> FPhreaticLine;

private:
  void PrepareMaterialPointCache();
  double LengthUnit() const;
  bool Axisymmetric() const;
  template <class TVisit>
  void ForEachIntegratedPolygon(TVisit AVisit) const;

  std::unique_ptr<TSoilElemFilter> FFilter;
  std::int32_t FActiveValueIndex = 0;
  std::unique_ptr<TResultFilter> FResultFilter;
  TCrossSectionPoints FSource;
  std::vector<TContourType> FEvaluatedResultTypes;
  TObjectList<TStructure> FWallStructures{true};
  TDataModel* FDataModel = nullptr;
  char16_t FID = u'A';
  std::uint8_t FCrossSectionNumber = 0;
  double FMinX = 0, FMaxX = 0, FMinY = 0, FMaxY = 0, FMinZ = 0, FMaxZ = 0;
  TCrossSectionSoilElemList FCrossSectionSoilElemList{true};
  TCrossSectionStructureList FCSStructureList;
  TCSDataMode FCSDataMode = TCSDataMode::csdmSoil;
  std::unique_ptr<TMaterialPointToolsWithCache> FMaterialPointToolsWithCache;
};

}  // namespace qvx
