// TVisualizationDataStructures: the view data of a structure view, which shows
// a chosen set of structures of a 2D or 3D project with their results. It keeps
// the structures shown (as places in the data model's structure list, in the
// order they were chosen) and the structure kinds the view was opened for,
// makes the structure views' display manager and the 3D or 2D structure scene
// builder, and adds the title's contraction and discharge lines, the
// description, the nearest points and the view's stored form:
//
//   <View> ...the plot's own elements... <Structures><StrId>3</StrId><StrId>5</StrId></Structures></View>
//
// Registered as view kind 2 ("Structure view") by initializeScene.
//
//   auto view = TVisualizationDataStructures::Create(&project, nullptr, {TModelComponentType::esPlate});
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/QvxIntegerList.h"
#include "project/GlobalDataModelDefinitions.h"
#include "visualization/core/VisualizationData.h"

namespace qvx {

class TStructure;

class TVisualizationDataStructures : public TVisualizationData {
public:
  // The view kind under which stored views name structure views.
  static constexpr std::int32_t kViewIdentifier = 2;
  // Digits of the contraction percentages and of the total discharge in the title.
  static constexpr int kContractionDigits = 3;
  static constexpr int kDischargeDigits = 4;

  // A view of the kinds AStructureTypes (the selected element kinds when
  // empty) showing AStructureIndices (when null: the structures of the
  // selected elements, else every structure of the view's kinds).
  static std::unique_ptr<TVisualizationDataStructures> Create(TVisualizationProject_Abstract* AProjectManager,
                                                              const TDisplayManager* ADisplayManager,
                                                              TModelComponentSet AStructureTypes,
                                                              const TQvxIntegerList* AStructureIndices = nullptr);
  // The empty view a stored view is read into.
  static std::unique_ptr<TVisualizationDataStructures> CreateEmpty(TVisualizationProject_Abstract* AProjectManager);

  std::string ClassName() const override { return "TVisualizationDataStructures"; }

  const TQvxIntegerList& StructureIndices() const { return FStructureIndices; }
  TModelComponentSet StructureTypes() const { return FStructureTypes; }

  // The base's items, then "Structures" with one "StrId" per shown structure.
  void SaveToXML(pugi::xml_node& ARoot) const override;
  // The base's items; the kinds from the loaded display manager; the indices of
  // every "StrId" of every "Structures" child of ARoot, in document order.
  void LoadFromXML(const pugi::xml_node& ARoot) override;

  TTitleLines DetermineTitleText() const override;
  // Whether a stress point of the shown structures has a plastic state of the step.
  bool HoldsPlasticStates() const override;
  // The base's suffix, and " per structural element" for the per-element
  // forces of the line structures of 2D projects.
  std::string DetermineTitleSuffix() const override;
  // "<call type>, <structure names>, <phase and step>, <title>", without the
  // phase and step part when there is none.
  std::string GetDescription() const override;
  // The installed spatial search over all kinds of points; null without one.
  std::unique_ptr<TNodeStressPointList> GetClosestNodesAndStressPoints(const TQvxPointRec& APoint) override;
  // None for the connectivity plot and plastic points; else a coordinates and
  // a value filter of structures, nodes or stress points as the plot type shows them.
  std::unique_ptr<TFilterList> GetFilters() override;

  // --- the filters' functions (EInvalidCast for a filter object of another
  // class); nodes are all the model's, stress points and structures the shown
  // ones; an object whose value cannot be read stays as it is ---
  void FilterStructuresByCoordinates(TObject& AFilter);
  // The range of the structure's node values.
  void FilterStructuresByValueRange(TObject& AFilter);
  // The structure's one value (per-element quantities).
  void FilterStructuresBySingleValue(TObject& AFilter);
  void FilterNodesByCoordinates(TObject& AFilter);
  void FilterNodesByValue(TObject& AFilter);
  void FilterStressPointsByCoordinates(TObject& AFilter);
  void FilterStressPointsByValue(TObject& AFilter);

  // The names of the view's kinds in component order, joined by ", ".
  std::string GetStructureNames() const;
  // Whether the 3D scene builder can show a scan line (never in 2D views).
  bool CanDisplayScanline() const;
  // The water flow through the shown interfaces and discontinuities (when the
  // view's kinds hold them): over their faces in 3D, along their segments in 2D
  // (weighted by the radius in axisymmetric models); 0 without any.
  virtual double GetTotalDischarge() const;

  // The shown structures (EListError for an index outside the structure list).
  std::vector<TStructure*> ShownStructures() const;

protected:
  friend class TVisualizationData;
  explicit TVisualizationDataStructures(TVisualizationProject_Abstract* AProjectManager)
      : TVisualizationData(AProjectManager) {}

  void CreateVisualization() override;
  std::unique_ptr<TDisplayManager> CreateDisplayManager(const TDisplayManager* ADisplayManager,
                                                        const TReportInformation* ADisplayType) override;
  std::unique_ptr<TVisualizationData> CreateEmptyClone() const override;
  void DoInitialize() override;
  void DoReInitialize() override;

  // For kinds over the same structures (structure cross sections): the kinds,
  // set before the construction, and the shown structures.
  void SetStructureTypes(TModelComponentSet AValue) { FStructureTypes = AValue; }
  TQvxIntegerList& EditStructureIndices() { return FStructureIndices; }

protected:
  // The structures of the selected elements, else every structure of the view's kinds.
  void FillStructureIndicesFromSelection();

private:
  void HandStructuresToScene();
  // The realised and total contraction of the shown 2D plates of one tunnel; empty otherwise.
  std::string ContractionText() const;
  // The shown structures the discharge passes through (none unless the kinds hold them).
  std::vector<const TStructure*> GetDischargeStructures() const;

  TQvxIntegerList FStructureIndices;
  TModelComponentSet FStructureTypes;
};

}  // namespace qvx
