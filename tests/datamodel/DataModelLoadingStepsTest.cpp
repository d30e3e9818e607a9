// The data model's steps after a mesh is loaded: the 3D pass of the structure
// builder in its order, and the side linker.
#include <gtest/gtest.h>

#include <vector>

#include "model/datamodel/MshGeometry.h"
#include "tests/support/ModelFixtures.h"

namespace data_model_loading_steps_test {

using namespace qvx;
using namespace qvx::test;
using enum TStructureType;

TEST(DataModelLoadingSteps, TheThreeDPassBuildsInItsOrderAndNotesWhatExists) {
  auto model = CreateDataModel();
  BuildBoxModel(*model, {1, 1, 1}, 1);
  TStructureBuilder& builder = model->StructureBuilder();
  // Half-cell grid numbers: 1 + i + 3 (j + 3 k). A 6-node plate on the bottom
  // face's triangle in contour order, an interface on the same nodes, a pile up
  // the edge x = y = 0.
  const std::vector<std::int32_t> plate = {-1, 1, 2, 3, 5, 7, 4};
  const std::vector<std::int32_t> interface = {1, 1, 3, 3, 7, 7, 2, 2, 5, 5, 4, 4};
  const std::vector<TMshEmbeddedStructure> pile = {{{1, 10, 19}, {TSoilElemGlobalID::CreateFromOneBasedIndex(1)}}};
  builder.SetPlates(plate);
  builder.SetInterfaces(interface);
  builder.SetInterfaceChainNumbers(std::vector<std::int32_t>{1});
  builder.SetEmbeddedPilesAndAnchorGroutBodies(pile);
  model->InitializeStructuralElements();

  std::vector<TStructureType> types;
  for (const TStructure* s : model->StructureList()) types.push_back(s->StructureType());
  EXPECT_EQ(types, (std::vector<TStructureType>{fsPlate, fsInterface, fsEmbeddedPile}));
  EXPECT_EQ(model->StructureList()[1]->Nodes().Count(), 6) << "tetrahedra take 6-node interfaces";
  EXPECT_EQ(model->AxisStrCount(), 2) << "the plate, and one for the piles";
  for (const TStructureType type : {fsPlate, fsInterface, fsEmbeddedPile}) EXPECT_TRUE(model->GetStructureExists(type));
  for (const TStructureType type : {fsBeam, fsGeoGrid, fsAddedMass, fsAnchorGroutBody, fsCable3D, fsDiscontinuity3D})
    EXPECT_FALSE(model->GetStructureExists(type)) << EnumName(type);

  // The plate and interface arrays were cleared: a second pass builds neither again.
  model->InitializeStructuralElements();
  EXPECT_FALSE(model->GetStructureExists(fsPlate));
  EXPECT_FALSE(model->GetStructureExists(fsInterface));
}

TEST(DataModelLoadingSteps, TheSideLinkerMakesElementsOnASharedFaceNeighbours) {
  auto model = CreateDataModel();
  BuildBoxModel(*model, {1, 1, 1}, 1);
  model->InitializeSoilAdjacencies(false);
  // Each of the six tetrahedra of a cell shares two faces with the others
  // (round the main diagonal) and has two on the cell's outside.
  for (const TSoilElem* e : model->SoilElementList()) {
    int neighbours = 0;
    for (const TModelComponentType side : {TModelComponentType::esSoil_TSide_1, TModelComponentType::esSoil_TSide_2,
                                           TModelComponentType::esSoil_TSide_3, TModelComponentType::esSoil_TSide_4})
      if (TSoilElem* other = e->GetAdjacentElement(side)) {
        ++neighbours;
        EXPECT_NE(other, e);
      }
    EXPECT_EQ(neighbours, 2) << "element " << e->GlobalID().AsOneBasedIndex();
  }
}

}  // namespace data_model_loading_steps_test
