// The connections information of a project as a table tree: a group for the
// beam-plate connections and one for the plate-plate connections (a kind the
// model lacks has no group), one numbered row per connection with the first
// node pair's freedoms, stiffness, moments and rotations. 2D projects show the
// rotation of each side below the connection's row; 3D projects the
// translation and rotation freedoms per axis.
//
//   TConnectionsInfoBuilder2D builder(project);
//   std::unique_ptr<TRootTreeNodeInfo> tree = builder.Build();
#pragma once

#include <string>

#include "features/tables/InfoTableBuilder.h"
#include "model/datamodel/StructureConnection.h"

namespace qvx {

// "Fixed", "Free", "Elastic", "Elastoplastic" (translated) for 0 to 3; empty for any other value.
std::string ConnectionFreedomCaption(TConnectionFreedom AValue);

class TConnectionsInfoBuilder : public TInfoTableBuilder {
public:
  using TInfoTableBuilder::TInfoTableBuilder;

protected:
  // "Connections information".
  std::string GetTableDescription() override;
  // The beam-plate group, then the plate-plate group.
  void FillTable(TRootTreeNodeInfo& ARoot) override;
  // The rows of one connection under the group; EArgumentOutOfRangeException for a connection without node pairs.
  virtual void AddConnection(TTreeNodeInfo& AGroup, const std::string& ACaption,
                             const TStructureConnection& AConnection) = 0;

private:
  void AddConnectionGroup(TRootTreeNodeInfo& ARoot, std::uint8_t AType, const std::string& ATitle);
};

class TConnectionsInfoBuilder2D : public TConnectionsInfoBuilder {
public:
  using TConnectionsInfoBuilder::TConnectionsInfoBuilder;

protected:
  void DefineColumns() override;
  void AddConnection(TTreeNodeInfo& AGroup, const std::string& ACaption,
                     const TStructureConnection& AConnection) override;
};

class TConnectionsInfoBuilder3D : public TConnectionsInfoBuilder {
public:
  using TConnectionsInfoBuilder::TConnectionsInfoBuilder;

protected:
  void DefineColumns() override;
  void AddConnection(TTreeNodeInfo& AGroup, const std::string& ACaption,
                     const TStructureConnection& AConnection) override;
};

}  // namespace qvx
