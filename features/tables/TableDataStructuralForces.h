// The view data of the tables of structural forces in volume-modelled plates
// and piles: every segment of the centre lines integrates the soil stresses of
// its cross sections into one force type at a time; the cut polygons of all
// segments are gathered, in walk order, into one list whose points carry one
// value per force type, and the soil-structure table shows one row per
// visible point and one column per force type. Three kinds: 2D plates (view
// data 44), 3D piles (46) and 3D plates (47).
//
// Every fill computes the forces anew and gathers the polygons afresh, so
// that a step that changed the cuts shows its own polygons.
//
//   TTableDataStructuralForces3D data(project, nullptr, &centerLines);
//   data.Initialize(&grid.TableManager(), progress);   // on the window's task
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "features/sections/CrossSectionSoilElem.h"
#include "features/tables/TableDataBase.h"

namespace qvx {

class TStructuralForcesCenterLines;
class TStructuralForcesSegment;
class TVisibilityManager;

class TTableDataStructuralForces : public TTableDataBase {
public:
  // Copies of the visibility states (without: the model's) and of the centre
  // lines (without: none); the item "Table of calculated results".
  TTableDataStructuralForces(TVisualizationProject_Abstract* AProjectManager,
                             const TVisibilityManager* AVisibilityManager,
                             const TStructuralForcesCenterLines* ACenterLines, bool AIs3DCrossSection);
  ~TTableDataStructuralForces() override;

  // "TableType", "DisplayType", the visibility states and "CenterLines".
  void SaveToXML(pugi::xml_node& ARoot) const override;
  // Exception "Unable to find TableType" for an item the catalogue lacks; the
  // centre lines found are appended.
  void LoadFromXML(const pugi::xml_node& ARoot) override;
  // Computes every force of every segment and fills the table into ATable
  // (null: a table of the object's own). An evaluator's or a cut's error leaves it.
  void Initialize(TTableManager* ATable, const TTableProgressEvent& AOnProgress) override;
  void ReInitialize(TTableManager* ATable, const TTableProgressEvent& AOnProgress) override {
    Initialize(ATable, AOnProgress);
  }

  // The force types of the kind, in value-slot order.
  virtual int ForceTypeCount() const = 0;
  virtual TContourType ForceType(int AIndex) const = 0;
  // Gives the segment's evaluator the force type AIndex.
  void SelectForceType(TStructuralForcesSegment& ASegment, int AIndex) const;
  virtual std::string GetForcesTitle() const = 0;
  // "<call type>, <title>[, <phase and step>]".
  std::string GetTableCaption() const;

  bool Is3DCrossSection() const { return FIs3DCrossSection; }
  TStructuralForcesCenterLines& CenterLines() const { return *FCenterLines; }
  TVisibilityManager& VisibilityManager() const { return *FVisibilityManager; }
  // The gathered polygons of the last fill.
  const TCrossSectionSoilElemList& CrossSectionSoilElems() const { return FCrossSectionSoilElems; }

protected:
  // Copies smoothing, display type and element type into the clone.
  void CopySettingsTo(TTableDataStructuralForces& AClone) const;

private:
  void CalcAllForceTypes();
  void CalcSingleForceType(int AIndex);

  std::unique_ptr<TVisibilityManager> FVisibilityManager;
  std::unique_ptr<TStructuralForcesCenterLines> FCenterLines;
  TCrossSectionSoilElemList FCrossSectionSoilElems{true};
  bool FIs3DCrossSection = false;
};

// Axial force, shear force and moment of plates in 2D models.
class TTableDataStructuralForces2D final : public TTableDataStructuralForces {
public:
  static constexpr std::int32_t kViewDataIdentifier = 44;
  TTableDataStructuralForces2D(TVisualizationProject_Abstract* AProjectManager,
                               const TVisibilityManager* AVisibilityManager,
                               const TStructuralForcesCenterLines* ACenterLines)
      : TTableDataStructuralForces(AProjectManager, AVisibilityManager, ACenterLines, false) {}
  static std::unique_ptr<TTableDataStructuralForces2D> CreateEmpty(TVisualizationProject_Abstract* AProjectManager) {
    return std::make_unique<TTableDataStructuralForces2D>(AProjectManager, nullptr, nullptr);
  }
  std::string ClassName() const override { return "TTableDataStructuralForces2D"; }
  std::unique_ptr<TVisualizationDataBase> Clone() const override;
  int ForceTypeCount() const override { return 3; }
  TContourType ForceType(int AIndex) const override;
  std::string GetForcesTitle() const override;
};

// Axial force, two shear forces and two moments of piles in 3D models.
class TTableDataStructuralForces3D final : public TTableDataStructuralForces {
public:
  static constexpr std::int32_t kViewDataIdentifier = 46;
  TTableDataStructuralForces3D(TVisualizationProject_Abstract* AProjectManager,
                               const TVisibilityManager* AVisibilityManager,
                               const TStructuralForcesCenterLines* ACenterLines)
      : TTableDataStructuralForces(AProjectManager, AVisibilityManager, ACenterLines, false) {}
  static std::unique_ptr<TTableDataStructuralForces3D> CreateEmpty(TVisualizationProject_Abstract* AProjectManager) {
    return std::make_unique<TTableDataStructuralForces3D>(AProjectManager, nullptr, nullptr);
  }
  std::string ClassName() const override { return "TTableDataStructuralForces3D"; }
  std::unique_ptr<TVisualizationDataBase> Clone() const override;
  int ForceTypeCount() const override { return 5; }
  TContourType ForceType(int AIndex) const override;
  std::string GetForcesTitle() const override;
};

// The eight plane forces and moments of plates in 3D models.
class TTableDataStructuralForces3DCrossSection final : public TTableDataStructuralForces {
public:
  static constexpr std::int32_t kViewDataIdentifier = 47;
  TTableDataStructuralForces3DCrossSection(TVisualizationProject_Abstract* AProjectManager,
                                           const TVisibilityManager* AVisibilityManager,
                                           const TStructuralForcesCenterLines* ACenterLines)
      : TTableDataStructuralForces(AProjectManager, AVisibilityManager, ACenterLines, true) {}
  static std::unique_ptr<TTableDataStructuralForces3DCrossSection> CreateEmpty(
      TVisualizationProject_Abstract* AProjectManager) {
    return std::make_unique<TTableDataStructuralForces3DCrossSection>(AProjectManager, nullptr, nullptr);
  }
  std::string ClassName() const override { return "TTableDataStructuralForces3DCrossSection"; }
  std::unique_ptr<TVisualizationDataBase> Clone() const override;
  int ForceTypeCount() const override { return 8; }
  TContourType ForceType(int AIndex) const override;
  std::string GetForcesTitle() const override;
};

}  // namespace qvx
