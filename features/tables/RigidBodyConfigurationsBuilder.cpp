/*
 * Turns the rigid bodies and the safety data of the project's data model into text rows for two
 * tree tables. The rigid-body builder takes its model pointers in the constructor and reads
 * through them when it fills, while the safety builder asks for the models on each call. In both,
 * FillTable hangs the rows under a node below the root. The cells of a rigid-body row are matched
 * to the columns by position, so FillTable and DefineColumns have to keep the same order. Without
 * a data model neither table gets data rows.
 */
#include "features/tables/RigidBodyConfigurationsBuilder.h"

#include "core/Translate.h"
#include "features/tables/TableDataRigidBodyResults.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/Entity.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/RigidBodyInfo.h"
#include "model/datamodel/SafetyData.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

// --- rigid bodies --------------------------------------------------------------------------------

TRigidBodyConfigurationsBuilder::TRigidBodyConfigurationsBuilder(TVisualizationProject_Abstract* AProjectManager)
    : TInfoTableBuilder(AProjectManager) {
  // Both pointers are taken once, so a data model or model that the project gets after
  // construction is not seen by FillTable.
  FDataModelRef = GetDataModel();
  if (TModel* model = GetModel()) FEntityRegistryRef = &model->EntityRegistry();
}

std::string TRigidBodyConfigurationsBuilder::GetTableDescription() {
  return TranslateText("Rigid body configurations");
}

void TRigidBodyConfigurationsBuilder::DefineColumns() {
  info_table_builder::TColumnList& columns = MutableColumns();
  columns.AddColumn("Name", 130);
  // With the name this makes 16 columns: 1 + 3 for the reference position + 12 for the four
  // vectors below.
  for (const char* heading : {"x_ref", "y_ref", "z_ref"}) columns.AddColumn(heading, 100);
  for (const char* heading : {"F_x", "F_y", "F_z", "M_x", "M_y", "M_z", "u_x", "u_y", "u_z", "@j_x", "@j_y", "@j_z"})
    columns.AddColumn(heading, 75);
}

void TRigidBodyConfigurationsBuilder::FillTable(TRootTreeNodeInfo& ARoot) {
  // Added before the data model is tested, so the heading row is there even when no rows can
  // follow.
  TTreeNodeInfo* heading = AddHeaderRow(ARoot);
  if (!FDataModelRef) return;
  const TRigidBodyRows rows =
      CreateRowDataList(FDataModelRef->GetStructureTypeList(TStructureType::fsRigidBody), FEntityRegistryRef);
  // Stands in for a row that has no configuration: its cells then show the values of a
  // default-constructed one, and the row keeps its full number of cells.
  static const TRigidBodyConfiguration kNone;
  for (const auto& row : rows) {
    const TRigidBodyConfiguration& configuration =
        row->RigidBodyConfiguration() ? *row->RigidBodyConfiguration() : kNone;
    std::vector<std::string> cells = {row->Name()};
    // Appends three cells, X, Y and Z, in the quantity's format. Five calls after the name give 1
    // + 5 * 3 = 16 cells, one for each column.
    const auto add = [&](const TQvxPointRec& AValue, TQuantityType_DataModel AQuantity) {
      for (const double value : {AValue.X, AValue.Y, AValue.Z}) cells.push_back(FormatQuantity(value, AQuantity));
    };
    add(configuration.ReferencePosition(), TQuantityType_DataModel::qtdmDistance);
    add(configuration.Force(), TQuantityType_DataModel::qtdmForce);
    add(configuration.Moment(), TQuantityType_DataModel::qtdmLinearMoment);
    add(configuration.Displacement(), TQuantityType_DataModel::qtdmDistance);
    add(configuration.Rotation(), TQuantityType_DataModel::qtdmAngle);
    heading->AddChild(std::make_unique<TTreeNodeInfo>(std::move(cells), TTextType::ttQuelto));
  }
}

// --- safety --------------------------------------------------------------------------------------

void TSafetyDataInfoBuilder::DefineColumns() { MutableColumns().AddColumn("", 250); }

std::string TSafetyDataInfoBuilder::GetTableDescription() { return TranslateText("Safety information"); }

std::vector<TEntity*> TSafetyDataInfoBuilder::GetParticipatingEntities(TStructureType AType) const {
  std::vector<TEntity*> entities;
  TDataModel* dataModel = GetDataModel();
  TModel* model = GetModel();
  if (!dataModel || !model) return entities;
  const TEntityRegistry& registry = model->EntityRegistry();
  // Lists the first parent of the internal entity; an element or structure without an entity, or
  // an entity without a parent, is left out silently.
  const auto addParentOf = [&](TEntity* AEntity) {
    if (!AEntity) return;
    if (TEntity* parent = AEntity->FirstParent()) entities.push_back(parent);
  };
  const TSafetyData& safety = dataModel->SafetyData();
  if (AType == TStructureType::fsSoil) {
    for (const TCluster* cluster : safety.GetSoilClusters()) {
      if (cluster->SoilElemList().Count() == 0) throw EListError(Format("List index out of bounds (%d)", {0}));
      addParentOf(registry.GetInternalEntity(cluster->SoilElemList().Items(0)));
    }
    return entities;
  }
  const TStructureList& structures = dataModel->GetStructureTypeList(AType);
  for (const TStructureChain& chain : safety.GetStructureChains()) {
    if (chain.first != AType) continue;
    // The first structure with the chain's number stands for the whole chain. With chain numbers
    // 4, 7, 7 and chain 7 wanted, the second structure is taken and the third is not looked at.
    for (int i = 0; i < structures.Count(); ++i)
      if (structures.Items(i)->ChainNo() == chain.second) {
        addParentOf(registry.GetInternalEntity(structures.Items(i)));
        break;
      }
  }
  return entities;
}

void TSafetyDataInfoBuilder::FillTable(TRootTreeNodeInfo& ARoot) {
  // Groups come in the order of the enumeration, up to and including fsCable3D; a type placed
  // after it would not be visited.
  for (std::size_t t = 0; t <= static_cast<std::size_t>(TStructureType::fsCable3D); ++t) {
    const auto type = static_cast<TStructureType>(t);
    const std::vector<TEntity*> entities = GetParticipatingEntities(type);
    if (entities.empty()) continue;
    TTreeNodeInfo* group = AddGroup(ARoot, StructureTypeNames()[type]);
    for (TEntity* entity : entities)
      group->AddChild(std::make_unique<TTreeNodeInfo>(std::vector<std::string>{entity->Description()}));
  }
}

}  // namespace qvx
