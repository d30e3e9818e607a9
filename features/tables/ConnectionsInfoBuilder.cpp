#include "features/tables/ConnectionsInfoBuilder.h"

#include "core/Translate.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "runtime/Format.h"

namespace qvx {

namespace connections_info_builder {

std::unique_ptr<TTreeNodeInfo> Row(std::vector<std::string> ACells, TTextType AType) {
  return std::make_unique<TTreeNodeInfo>(std::move(ACells), AType);
}

}  // namespace connections_info_builder

using namespace connections_info_builder;

std::string ConnectionFreedomCaption(TConnectionFreedom AValue) {
  switch (AValue) {
    case 0: return TranslateText("Fixed");
    case 1: return TranslateText("Free");
    case 2: return TranslateText("Elastic");
    case 3: return TranslateText("Elastoplastic");
    default: return {};
  }
}

std::string TConnectionsInfoBuilder::GetTableDescription() { return TranslateText("Connections information"); }

void TConnectionsInfoBuilder::FillTable(TRootTreeNodeInfo& ARoot) {
  AddConnectionGroup(ARoot, 1, TranslateText("Beam-plate connections"));
  AddConnectionGroup(ARoot, 2, TranslateText("Plate-plate connections"));
}

void TConnectionsInfoBuilder::AddConnectionGroup(TRootTreeNodeInfo& ARoot, std::uint8_t AType,
                                                 const std::string& ATitle) {
  TDataModel* dataModel = GetDataModel();
  if (!dataModel) return;
  std::vector<const TStructureConnection*> connections;
  const TStructureList& hinges = dataModel->GetStructureTypeList(TStructureType::fsHingePoint);
  for (int i = 0; i < hinges.Count(); ++i)
    if (const auto* connection = dynamic_cast<const TStructureConnection*>(hinges.Items(i)))
      if (connection->ConnectionType() == AType) connections.push_back(connection);
  if (connections.empty()) return;
  TTreeNodeInfo* group = AddGroup(ARoot, ATitle);
  const std::string connection = TranslateText("Connection");
  for (std::size_t i = 0; i < connections.size(); ++i)
    AddConnection(*group, Format("%s %d", {connection, static_cast<int>(i + 1)}), *connections[i]);
}

// --- 2D ----------------------------------------------------------------------------------------

void TConnectionsInfoBuilder2D::DefineColumns() {
  info_table_builder::TColumnList& columns = MutableColumns();
  columns.AddColumn("", 250);
  columns.AddColumn(TranslateText("Freedom"), 100);
  columns.AddColumn(TranslateText("Stiffness"), 150);
  columns.AddColumn(TranslateText("Maximal bending moment"), 200);
  columns.AddColumn(TranslateText("Actual bending moment"), 200);
  columns.AddColumn(TranslateText("Total rotation"), 150);
  columns.AddColumn(TranslateText("Phase rotation"), 150);
  columns.AddColumn(TranslateText("Incremental rotation"), 150);
}

void TConnectionsInfoBuilder2D::AddConnection(TTreeNodeInfo& AGroup, const std::string& ACaption,
                                              const TStructureConnection& AConnection) {
  const TConnectionNodePair& pair = AConnection.ConnectionNodePair();
  TDataModel* dataModel = GetDataModel();
  const TGenInfo* genInfo = dataModel ? dataModel->GenInfo() : nullptr;
  const std::string force = genInfo ? genInfo->QuantityTypeToString(TQuantityType_DataModel::qtdmForce) : "";
  const std::string distance = genInfo ? genInfo->QuantityTypeToString(TQuantityType_DataModel::qtdmDistance) : "";
  // kNm/rad/m and kNm/m.
  const std::string stiffnessUnit = force + distance + "/" + TranslateText("rad") + "/" + distance;
  const std::string momentUnit = force + distance + "/" + distance;
  TTreeNodeInfo* row = AGroup.AddChild(Row(
      {ACaption, ConnectionFreedomCaption(pair.RotationFreedom[0]),
       FormatValue(pair.RotationStiffness[0], stiffnessUnit), FormatValue(pair.RotationMaximalMoment[0], momentUnit),
       FormatValue(pair.ActualBendingMoment[0], momentUnit)},
      TTextType::ttQuelto));
  const auto angle = [this](double AValue) { return FormatQuantity(AValue, TQuantityType_DataModel::qtdmAngle); };
  row->AddChild(Row({TranslateText("Custom part"), "", "", "", "", angle(pair.CustomTotalRotation[0]),
                     angle(pair.CustomPhaseRotation[0]), angle(pair.CustomIncrementalRotation[0])},
                    TTextType::ttQuelto));
  row->AddChild(Row({TranslateText("Reference part"), "", "", "", "", angle(pair.ReferenceTotalRotation[0]),
                     angle(pair.ReferencePhaseRotation[0]), angle(pair.ReferenceIncrementalRotation[0])},
                    TTextType::ttQuelto));
}

// --- 3D ----------------------------------------------------------------------------------------

void TConnectionsInfoBuilder3D::DefineColumns() {
  info_table_builder::TColumnList& columns = MutableColumns();
  columns.AddColumn("", 250);
  for (int n = 1; n <= 3; ++n) columns.AddColumn(Format("%s %d", {TranslateText("Axis"), n}), 100);
}

void TConnectionsInfoBuilder3D::AddConnection(TTreeNodeInfo& AGroup, const std::string& ACaption,
                                              const TStructureConnection& AConnection) {
  const TConnectionNodePair& pair = AConnection.ConnectionNodePair();
  TTreeNodeInfo* row = AGroup.AddChild(Row({ACaption}, TTextType::ttPlain));
  const auto freedoms = [](const std::string& ATitle, const TAxesValues<TConnectionFreedom>& AValues) {
    return Row({ATitle, ConnectionFreedomCaption(AValues[0]), ConnectionFreedomCaption(AValues[1]),
                ConnectionFreedomCaption(AValues[2])},
               TTextType::ttPlain);
  };
  row->AddChild(freedoms(TranslateText("Translation freedom"), pair.TranslationFreedom));
  row->AddChild(freedoms(TranslateText("Rotation freedom"), pair.RotationFreedom));
}

}  // namespace qvx
