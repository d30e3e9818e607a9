// The views of structural forces in volumes: piles of a 3D project (the 3D
// scene) and plates of a 2D project (the 2D scene). A view keeps the force
// shown in its display manager, titles and describes itself with that
// force, gives the force's unit and copies itself with clones of its centre
// lines. Saving and loading are the base's.
#pragma once

#include <memory>
#include <string>

#include "visualization/scene/VisualizationDataModel.h"

namespace qvx {

class TDisplayManagerStructuralForcesBase;
class TReportInfoManager_Abstract;
class TStructuralForcesCenterLines;
class TVisualizationSoilStructureForces;
class TVisualizationStructuralForces;

// The plot symbol of a force or moment ("N", "Q_12#", "M_2#" ...): the contour
// type's caption.
std::string ForceContourTypeSymbol(TContourType AContourType);

// A force's title: the catalogue's plot item of it (else AFallback), a blank
// and the force's symbol.
std::string ForceTitle(const TReportInfoManager_Abstract* ACatalogue, TContourType AForce,
                       const std::string& AFallback);

class TVisualizationDataStructuralForces : public TVisualizationDataModel {
public:
  std::string ClassName() const override { return "TVisualizationDataStructuralForces"; }

  // The force's title (the catalogue's plot item of it, else its fallback),
  // a blank and the force's symbol.
  std::string GetForceTitle() const;
  TTitleLines DetermineTitleText() const override;
  // The point-force unit for Q23, Q13 and the 2D normal force; the data
  // model's unit of the force for the others.
  std::string DetermineUnitText() const override;
  // "<call type>, <kind>, <phase and step>, <force title>", without the phase
  // and step part when there is none.
  std::string GetDescription() const override;
  // The base's copy, showing this view's force as well.
  std::unique_ptr<TVisualizationDataBase> Clone() const override;

  TContourType GetContourType() const;
  void SetContourType(TContourType AContourType);
  virtual std::string GetKindCaption() const = 0;
  TStructuralForcesCenterLines* GetCenterLines() const;
  TDisplayManagerStructuralForcesBase& StructuralForcesDisplayManager() const;

protected:
  friend class TVisualizationData;
  using TVisualizationDataModel::TVisualizationDataModel;
  // The evaluators of all segments get the view's force again.
  void DoReInitialize() override;
  // The display type a new view shows: the catalogue's plot item of the force.
  const TReportInformation* ForcesDisplayType(TContourType AContourType) const;
  // A view of the same kind with clones of this view's centre lines, in order.
  template <class T>
  std::unique_ptr<TVisualizationData> CopyWithCenterLines() const;
};

class TVisualizationDataStructuralForces3D : public TVisualizationDataStructuralForces {
public:
  std::string ClassName() const override { return "TVisualizationDataStructuralForces3D"; }
  std::string GetKindCaption() const override;
  TVisualizationStructuralForces* StructuralForcesVisualization() const;

protected:
  friend class TVisualizationData;
  using TVisualizationDataStructuralForces::TVisualizationDataStructuralForces;
  void CreateVisualization() override;
  // Always a new manager with normal force; the arguments are not used.
  std::unique_ptr<TDisplayManager> CreateDisplayManager(const TDisplayManager* ADisplayManager,
                                                        const TReportInformation* ADisplayType) override;
  std::unique_ptr<TVisualizationData> CreateEmptyClone() const override;
};

class TVisualizationDataStructuralForces2D : public TVisualizationDataStructuralForces {
public:
  std::string ClassName() const override { return "TVisualizationDataStructuralForces2D"; }
  std::string GetKindCaption() const override;
  TVisualizationSoilStructureForces* SoilStructureForcesVisualization() const;

protected:
  friend class TVisualizationData;
  using TVisualizationDataStructuralForces::TVisualizationDataStructuralForces;
  void CreateVisualization() override;
  // Always a new manager with the bending moment; the arguments are not used.
  std::unique_ptr<TDisplayManager> CreateDisplayManager(const TDisplayManager* ADisplayManager,
                                                        const TReportInformation* ADisplayType) override;
  std::unique_ptr<TVisualizationData> CreateEmptyClone() const override;
};

}  // namespace qvx
