// The structure builder: turns the arrays the loaders read from a project's
// mesh, input and step files into structural elements appended to the data
// model's structure list. The data model owns one for the life of a loaded
// project; so far it holds the lists it works on and forgets its volume piles
// when the data model removes them.
#pragma once

namespace qvx {

class TNodeList;
class TStructureList;

class TStructureBuilder {
public:
  TStructureBuilder(TNodeList& ANodes, TStructureList& AStructureList) : FNodes(ANodes), FStructureList(AStructureList) {}
  TStructureBuilder(const TStructureBuilder&) = delete;
  TStructureBuilder& operator=(const TStructureBuilder&) = delete;

  TNodeList& Nodes() const { return FNodes; }
  TStructureList& StructureList() const { return FStructureList; }
  // Drops the volume piles handed over for building.
  void ClearVolumePiles() {}

private:
  TNodeList& FNodes;
  TStructureList& FStructureList;
};

}  // namespace qvx
