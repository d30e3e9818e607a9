// The view data of a table view of structures: the values of one report item
// at the nodes, stress points or elements of a set of structural elements. It
// chooses the constructor for the kind of rows, the 2D and axisymmetric column
// rules, the caption, and keeps its state in stored views (view-data kind 12).
//
//   TTableDataStructures data(project, item, {TModelComponentType::esPlate}, nullptr, {});
//   data.Initialize(&table, nullptr);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/tables/TableDataBase.h"

namespace qvx {

class TQvxIntegerList;
class TStructure;

struct TTableDataStructuresOptions {
  bool UseSmoothing = false;
  bool IgnoreTransitions = false;
};

class TTableDataStructures : public TTableDataBase {
public:
  // The view-data kind of structure tables in stored views.
  static constexpr std::int32_t kViewDataIdentifier = 12;

  // Without indices the structures come from the selection, else every
  // structure of the types; the table item is made a table item.
  TTableDataStructures(TVisualizationProject_Abstract* AProjectManager, const TReportInformation& ATableItem,
                       TModelComponentSet AStructureTypes, const TQvxIntegerList* AStructureIndices,
                       TTableDataStructuresOptions AOptions);
  // The empty table a stored view is read into.
  static std::unique_ptr<TTableDataStructures> CreateEmpty(TVisualizationProject_Abstract* AProjectManager);
  ~TTableDataStructures() override;
  std::string ClassName() const override { return "TTableDataStructures"; }

  std::unique_ptr<TVisualizationDataBase> Clone() const override;
  void SaveToXML(pugi::xml_node& ARoot) const override;
  // Raises Exception "Unable to find TableType" for an item the catalogue lacks.
  void LoadFromXML(const pugi::xml_node& ARoot) override;
  TStructureTypeSet GetTableStructureTypes() const override;
  // Raises Exception "Unexpected type: %d" for soil elements.
  TTableDataType GetDisplayTypeOf(TNSPMPType AType) const override;
  // Raises Exception "Not yet implemented: Structure material points" and
  // "Unexpected display type"; material points of soil give an empty table.
  void Initialize(TTableManager* ATable, const TTableProgressEvent& AOnProgress) override;
  void ReInitialize(TTableManager* ATable, const TTableProgressEvent& AOnProgress) override {
    Initialize(ATable, AOnProgress);
  }

  bool ShowDisabledStructures() const { return FShowDisabledStructures; }
  void SetShowDisabledStructures(bool AValue) { FShowDisabledStructures = AValue; }
  bool IgnoreTransitions() const { return FIgnoreTransitions; }
  void SetIgnoreTransitions(bool AValue) { FIgnoreTransitions = AValue; }
  TModelComponentSet StructureTypes() const { return FStructureTypes; }
  void SetStructureTypes(TModelComponentSet AValue) { FStructureTypes = AValue; }
  const std::vector<std::int32_t>& StructureIndices() const { return FStructureIndices; }
  void SetStructureIndices(std::vector<std::int32_t> AValue) { FStructureIndices = std::move(AValue); }
  const std::vector<TStructure*>& StructureList() const { return FStructureList; }
  // The captions of the structure types in component order, joined by ", ".
  std::string StructureTypesText() const;

protected:
  // The table CreateEmpty makes.
  struct TEmpty {};
  TTableDataStructures(TVisualizationProject_Abstract* AProjectManager, TEmpty);

private:
  void FillStructureIndices();
  void UpdateElementType();
  void CollectListedStructures();

  bool FShowDisabledStructures = true;
  bool FIgnoreTransitions = false;
  std::vector<std::int32_t> FStructureIndices;
  TModelComponentSet FStructureTypes;
  std::vector<TStructure*> FStructureList;
};

// The XML name of a model component in stored views: its identifier, or
// "esComponent<n>" for the components without one.
std::string ModelComponentXmlName(TModelComponentType AComponent);

}  // namespace qvx
