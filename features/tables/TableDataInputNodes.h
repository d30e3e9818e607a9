// Two model-information tables of mesh nodes: the input nodes of a 2D project
// (the nodes the input program marked, with their coordinates in the
// presentation units) and the node fixities (every node fixed in at least one
// direction, an "X" per fixed direction). The column names are process-wide
// tables of translated texts that RegisterInputNodeColumnNames and
// RegisterNodeFixityColumnNames fill at start-up.
//
//   RegisterInputNodeColumnNames();
//   auto nodes = TTabelDataModel::Create<TTableDataInputNodes>(project);
//   nodes->HasData();    // input nodes that exist in the mesh
#pragma once

#include <cstdint>
#include <string>

#include "features/tables/TabelDataModel.h"
#include "model/Nodes.h"
#include "runtime/Enum.h"

namespace qvx {

class TGenInfo;

#define QVX_INPUT_NODES_PROP_INDEX(X) X(linNone) X(linIndex) X(linID) X(linCoordX) X(linCoordY) X(linCoordZ)
QVX_ENUM(TInputNodesPropIndex, std::uint8_t, QVX_INPUT_NODES_PROP_INDEX)
#undef QVX_INPUT_NODES_PROP_INDEX
#define QVX_NODE_FIX_PROP_INDEX(X) X(nfNone) X(nfID) X(nfFixX) X(nfFixY) X(nfFixZ) X(nfFixR)
QVX_ENUM(TNodeFixPropIndex, std::uint8_t, QVX_NODE_FIX_PROP_INDEX)
#undef QVX_NODE_FIX_PROP_INDEX

// The translated column names, by property index (empty before registration).
const std::string& InputNodeColumnName(TInputNodesPropIndex AIndex);
const std::string& NodeFixityColumnName(TNodeFixPropIndex AIndex);
void RegisterInputNodeColumnNames();
void RegisterNodeFixityColumnNames();
void UnregisterInputNodeColumnNames();
void UnregisterNodeFixityColumnNames();

// --- input nodes -------------------------------------------------------------------------------

class TInputNodes : public TObject {
public:
  // AIndex: the entry's position in the data model's input-node list, from 0.
  TInputNodes(const TNode& ANode, std::int32_t AIndex) : FNode(ANode), FIndex(AIndex) {}
  std::string ClassName() const override { return "TInputNodes"; }
  const TNode& Node() const { return FNode; }
  std::int32_t Index() const { return FIndex; }

private:
  TNode FNode;
  std::int32_t FIndex = 0;
};

class TColumnDataAdaptorInputNodes : public TColumnDataAdaptorDouble {
public:
  using TColumnDataAdaptorDouble::TColumnDataAdaptorDouble;
  std::string ClassName() const override { return "TColumnDataAdaptorInputNodes"; }
  // linIndex: the row's index; linID: the node's number; otherwise 0.
  std::int32_t AsInteger(const void* AItem) const override;
  // The coordinates as distances in the presentation units; otherwise AsInteger.
  double AsDouble(const void* AItem) const override;
  // linIndex and linID as whole numbers; otherwise the double's text.
  std::string AsString(const void* AItem) const override;
  // The presentation unit of distances for the coordinates, else empty.
  std::string DataUnit(const TDataModel* ADataModel) const override;
  TSortKeyKind SortKeyKind() const override;

  TInputNodesPropIndex InputNodesPropIndex() const { return FInputNodesPropIndex; }
  void SetInputNodesPropIndex(TInputNodesPropIndex AValue) { FInputNodesPropIndex = AValue; }
  TGenInfo* GenInfo() const { return FGenInfo; }
  void SetGenInfo(TGenInfo* AValue) { FGenInfo = AValue; }

private:
  TInputNodesPropIndex FInputNodesPropIndex = TInputNodesPropIndex::linNone;
  TGenInfo* FGenInfo = nullptr;  // not owned
};

class TTableDataInputNodes : public TTabelDataModel {
public:
  std::string ClassName() const override { return "TTableDataInputNodes"; }

protected:
  friend class TTabelDataModel;
  using TTabelDataModel::TTabelDataModel;
  // One table "Input nodes", rows owned.
  void CreateTables() override;
  // Index, node, X, Y, and Z in 3D.
  void CreateColumns() override;
  // One row per entry of the input-node list that names a node of the mesh (0 names none).
  void FillRows() override;
};

// --- node fixities -----------------------------------------------------------------------------

class TNodeFixData : public TObject {
public:
  TNodeFixData(const TNode& ANode, bool AFixX, bool AFixY, bool AFixZ, bool AFixR)
      : FNode(ANode), FFixX(AFixX), FFixY(AFixY), FFixZ(AFixZ), FFixR(AFixR) {}
  std::string ClassName() const override { return "TNodeFixData"; }
  const TNode& Node() const { return FNode; }
  bool FixX() const { return FFixX; }
  bool FixY() const { return FFixY; }
  bool FixZ() const { return FFixZ; }
  bool FixR() const { return FFixR; }

private:
  TNode FNode;
  bool FFixX = false;
  bool FFixY = false;
  bool FFixZ = false;
  bool FFixR = false;
};

class TColumnDataAdaptortNodeFixities : public TColumnDataAdaptorDouble {
public:
  using TColumnDataAdaptorDouble::TColumnDataAdaptorDouble;
  std::string ClassName() const override { return "TColumnDataAdaptortNodeFixities"; }
  // nfID: the node's number; otherwise 0.
  std::int32_t AsInteger(const void* AItem) const override;
  double AsDouble(const void* AItem) const override;
  // nfID as a whole number; the fixity columns "X" where the direction is fixed.
  std::string AsString(const void* AItem) const override;
  std::string DataUnit(const TDataModel*) const override { return {}; }
  TSortKeyKind SortKeyKind() const override;

  TNodeFixPropIndex NodeFixPropIndex() const { return FNodeFixPropIndex; }
  void SetNodeFixPropIndex(TNodeFixPropIndex AValue) { FNodeFixPropIndex = AValue; }

private:
  TNodeFixPropIndex FNodeFixPropIndex = TNodeFixPropIndex::nfNone;
};

class TTableDataNodeFixities : public TTabelDataModel {
public:
  std::string ClassName() const override { return "TTableDataNodeFixities"; }
  // At least one listed node is fixed in rotation.
  bool HasRotFix() const { return FHasRotFix; }
  // New data for the same project.
  std::unique_ptr<TVisualizationDataBase> Clone() const override;

protected:
  friend class TTabelDataModel;
  using TTabelDataModel::TTabelDataModel;
  // One table "Node fixities, <phase and step>", rows owned.
  void CreateTables() override;
  // Node, X and Y fixity, Z in 3D, rotation when a listed node has one.
  void CreateColumns() override;
  // The nodes in list order that are in at least one fixity list.
  void FillRows() override;

private:
  bool FHasRotFix = false;
};

}  // namespace qvx
