// The tree of result types: the structure nodes of each dimension, the clean
// names of results and structures, the first contour type of a clean name, the
// results offered through the mapper and the report catalogue, the loads, the
// state parameters with their slices, the lookups of the command language, and
// the value the generic property tools read.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/UniqueID.h"
#include "features/curves/ResultTypes.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StateParameterDeclarations.h"
#include "objects/IntrinsicPropertyTools.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxObjectManager.h"
#include "project/manager/VistarProjectServices.h"
#include "commands/OAQvxIntrinsicProperty.h"
#include "objects/ObjectAccessors.h"
#include "tests/support/CommandFixtures.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "visualization/scene/ResultTypeValue.h"

namespace qvx {
namespace result_types_test {

using enum TContourType;
using enum TStructureType;

// A mapper of listed pairs.
class TListedMapper : public IVistarResultTypeMapper {
public:
  // The set keeps each pair once, so listing a pair twice changes nothing.
  TListedMapper(std::initializer_list<std::pair<TContourType, TStructureType>> APairs) : FPairs(APairs) {}
  bool IsContourOfStructure(TContourType AContourType, TStructureType AStructureType) const override {
    // The key is the contour type first, then the structure type, in the order of FPairs. A pair
    // that was not listed gives false, so a test sees just the mapper results it asked for.
    return FPairs.contains({AContourType, AStructureType});
  }

private:
  std::set<std::pair<TContourType, TStructureType>> FPairs;
};

// Fixture that builds trees over a fresh model and manager for each test. Build makes a tree, Node
// walks down one level by property name and Result fetches a leaf; the walks chain, as in
// Node(*Node(*tree, "Soil"), "Loads").
class ResultTypesTest : public ::testing::Test {
protected:
  // Taken in the constructor body, when FManager already exists, so it is in force before a test
  // builds its first tree.
  ResultTypesTest() { FManager.LockRevert(); }

  // Without a mapper the tree still gets all its nodes, and results from other sources such as the
  // report catalogue. The mapper goes in as a raw pointer; the tests declare it before the tree,
  // so it outlives the tree.
  QvxPtr<TResultTypes> Build(bool AIs3D, const IVistarResultTypeMapper* AMapper = nullptr) {
    return TResultTypes::CreateHierarchy("ResultTypes", &FManager, FModel.get(), AMapper, AIs3D);
  }
  // The sub-node a property of ANode names.
  static TResultTypes* Node(TResultTypes& AParent, const std::string& AName) {
    // dynamic_cast of a null pointer is null, so an unknown name and a property that holds no
    // object both end in nullptr. That lets the tests check that a node is absent.
    auto* property = dynamic_cast<TIPQvxObject*>(AParent.GetIntrinsicPropertyByName(AName));
    return property ? dynamic_cast<TResultTypes*>(property->GetValue()) : nullptr;
  }
  // Without "RT_" and the registry's number ("RT_Soil_1" of a second tree).
  static std::vector<std::string> NodeNames(TResultTypes& ARoot) {
    std::vector<std::string> names;
    for (int i = 0; i < ARoot.GetUserFeaturesCount(); ++i) {
      std::string name = TResultTypes::ResultTypeNameWithoutEnvelope(ARoot.GetUserFeature(i)->Name());
      const std::size_t number = name.rfind('_');
      // Cuts the tail only when nothing but digits follows the last underscore: "Soil_1" has it at
      // 4 and becomes "Soil", while a name ending in "_Load" would stay whole.
      if (number != std::string::npos && name.find_first_not_of("0123456789", number + 1) == std::string::npos)
        name.resize(number);
      names.push_back(name);
    }
    return names;
  }
  // Gives nullptr for a missing name and also for a property of another kind, such as a sub-node,
  // so a non-null answer is a real result.
  static TIPResultTypeValue* Result(TResultTypes& ANode, const std::string& AName) {
    return dynamic_cast<TIPResultTypeValue*>(ANode.GetIntrinsicPropertyByName(AName));
  }

  // Members are built in this order and destroyed in reverse. FManager holds the address of FIDs,
  // so FIDs has to stay declared before it. The trees are locals of the tests and go before all
  // three.
  std::unique_ptr<TDataModel> FModel = test::CreateDataModel();
  TUniqueIDRegister FIDs;
  TQvxObjectManager FManager{&FIDs};
};

TEST_F(ResultTypesTest, CleanCodesOfContourAndStructureTypes) {
  // The code drops the family prefix (LinearStructure, PlaneStructure, RB), but a leading 2D moves
  // to the end: ct2DNx gives "Nx2D", which keeps it apart from a plain "Nx".
  for (const auto& [type, code] : {std::pair{ctUx, "Ux"}, std::pair{ct2DNx, "Nx2D"}, std::pair{ctLinearStructureN, "N"},
                                   std::pair{ctPlaneStructureQ13, "Q13"}, std::pair{ctRBFx, "Fx"}})
    EXPECT_EQ(TResultTypes::GetCleanContourCode(type), code);
  // The flag is the dimension, false for 2D: a drain is "Drain" there and "LineDrain" in 3D, the
  // same names the two trees give their nodes.
  EXPECT_EQ(TResultTypes::GetCleanStructureCode(fsDrain, false), "Drain");
  EXPECT_EQ(TResultTypes::GetCleanStructureCode(fsDrain, true), "LineDrain");
  // The 2D or 3D suffix of the enumerator is dropped, whichever flag is passed.
  EXPECT_EQ(TResultTypes::GetCleanStructureCode(fsPlate2D, false), "Plate");
  EXPECT_EQ(TResultTypes::GetCleanStructureCode(fsGeoGrid2D, false), "Geogrid");
  EXPECT_EQ(TResultTypes::GetCleanStructureCode(fsCable3D, true), "Cable");
  EXPECT_EQ(TResultTypes::ResultTypeNameWithEnvelope("Soil"), "RT_Soil");
  // The envelope is looked for anywhere in the name, not just at its start, so this name comes
  // back unchanged.
  EXPECT_EQ(TResultTypes::ResultTypeNameWithEnvelope("XRT_Soil"), "XRT_Soil");
  // Both the leading and the trailing envelope go, and the blanks around them too.
  EXPECT_EQ(TResultTypes::ResultTypeNameWithoutEnvelope(" RT_SoilRT_ "), "Soil");
}

TEST_F(ResultTypesTest, EachDimensionHasTheNodesOfItsStructures) {
  QvxPtr<TResultTypes> tree2D = Build(false);
  // Comparing vectors checks the order as well as the names, so a node added, removed or moved in
  // the tree has to be changed here too.
  EXPECT_EQ(NodeNames(*tree2D),
            (std::vector<std::string>{"Soil", "Plate", "Interface", "LineLoad", "PointLoad", "WaterLoad",
                                      "PrescribedDisplacement", "Well", "Drain", "FixedEndAnchor", "NodeToNodeAnchor",
                                      "Geogrid", "Connection", "EmbeddedBeam", "AddedMass", "Discontinuity", "Cable",
                                      "CenterLine", "CrossSection"}));
  // tree2D is still alive in the same manager, so the names of this second tree can carry a
  // number, which NodeNames strips.
  QvxPtr<TResultTypes> tree3D = Build(true);
  EXPECT_EQ(NodeNames(*tree3D), (std::vector<std::string>{"Soil",
                                                          "Beam",
                                                          "Plate",
                                                          "Interface",
                                                          "Geogrid",
                                                          "SurfaceLoad",
                                                          "LineLoad",
                                                          "PointLoad",
                                                          "FixedEndAnchor",
                                                          "WaterLoad",
                                                          "PrescribedDisplacement",
                                                          "Well",
                                                          "LineDrain",
                                                          "EmbeddedBeam",
                                                          "NodeToNodeAnchor",
                                                          "Connection",
                                                          "SurfaceDrain",
                                                          "RigidBody",
                                                          "AddedMass",
                                                          "Discontinuity",
                                                          "Cable",
                                                          "CenterLine",
                                                          "CrossSection"}));
  TResultTypes* soil = Node(*tree3D, "Soil");
  ASSERT_NE(soil, nullptr);
  // Only the root was given the model; a sub-node must answer with the same one.
  EXPECT_EQ(soil->GetDataModel(), FModel.get());
  ASSERT_NE(Node(*soil, "Loads"), nullptr);
  EXPECT_NE(Node(*Node(*soil, "Loads"), "Surface"), nullptr);
  // The 2D soil does have a Loads node, which is dereferenced here; only its Surface child is
  // absent.
  EXPECT_EQ(Node(*Node(*Node(*tree2D, "Soil"), "Loads"), "Surface"), nullptr);
  // Not every structure has both sub-nodes: a rigid body has no state parameters and an interface
  // has no loads.
  EXPECT_EQ(Node(*Node(*tree3D, "RigidBody"), "StateParameters"), nullptr);
  EXPECT_NE(Node(*Node(*tree3D, "Beam"), "StateParameters"), nullptr);
  EXPECT_EQ(Node(*Node(*tree3D, "Interface"), "Loads"), nullptr);
}

TEST_F(ResultTypesTest, ResultsComeFromTheMapperAndTheFirstContourTypeOfANameWins) {
  // ctUx and ctPUx, ctLinearStructureN and ctPlaneStructureN11 ... clean to their own names;
  // ct2DNx (Nx2D) is not shown in 3D; ctLinearStructureN and ct... "N" collide with nothing here.
  const TListedMapper mapper{{ctUx, fsSoil},
                             {ctUtot, fsSoil},
                             {ctZ, fsPlate2D},
                             {ct2DNx, fsPlate},
                             {ctLinearStructureN, fsBeam},
                             {ctRBFx, fsRigidBody},
                             {ctLinearStructureN, fsPointLoad},
                             {ctStateParameter, fsSoil}};
  QvxPtr<TResultTypes> tree = Build(true, &mapper);
  TResultTypes* soil = Node(*tree, "Soil");
  ASSERT_NE(Result(*soil, "Ux"), nullptr);
  EXPECT_EQ(Result(*soil, "Ux")->ContourType(), ctUx);
  EXPECT_EQ(Result(*soil, "Ux")->StructureType(), fsSoil);
  EXPECT_NE(Result(*soil, "Utot"), nullptr);
  // The mapper does offer ctStateParameter for soil, yet it makes no result of its own here: state
  // parameters are reached through the StateParameters node.
  EXPECT_EQ(Result(*soil, "StateParameter"), nullptr);
  EXPECT_EQ(Result(*Node(*tree, "Plate"), "Nx2D"), nullptr);  // a 2D quantity
  EXPECT_EQ(Result(*Node(*tree, "Beam"), "N")->ContourType(), ctLinearStructureN);
  EXPECT_EQ(Result(*Node(*tree, "RigidBody"), "Fx")->ContourType(), ctRBFx);
  // The point loads of a beam: read from point loads, shown for the beam.
  TIPResultTypeValue* load = Result(*Node(*Node(*Node(*tree, "Beam"), "Loads"), "Point"), "N");
  ASSERT_NE(load, nullptr);
  // This result exists because of the pair {ctLinearStructureN, fsPointLoad}. StructureType says
  // where the values are read, FilterStructureType which structure they are narrowed to.
  EXPECT_EQ(load->StructureType(), fsPointLoad);
  EXPECT_EQ(load->FilterStructureType(), fsBeam);
  // The third coordinate is not shown in 2D.
  QvxPtr<TResultTypes> tree2D = Build(false, &mapper);
  // The mapper lists ctZ for fsPlate2D, so it is the dimension that removes the result, not a
  // missing pair.
  EXPECT_EQ(Result(*Node(*tree2D, "Plate"), "Z"), nullptr);
  // The first contour type of a clean name holds it.
  TResultTypes* centerLine = Node(*tree, "CenterLine");
  // No pair of the mapper names ctPlaneStructureQ13, so the results of a centre line do not depend
  // on the mapper.
  EXPECT_EQ(Result(*centerLine, "Q13")->ContourType(), ctPlaneStructureQ13);
  EXPECT_EQ(Result(*centerLine, "Z")->ContourType(), ctZ);
  EXPECT_EQ(Result(*Node(*tree2D, "CenterLine"), "Nx2D")->ContourType(), ct2DNx);
  // A cross section belongs to no single structure type, hence fsNone.
  EXPECT_EQ(Result(*Node(*tree2D, "CrossSection"), "EffNormalStress")->StructureType(), fsNone);
}

TEST_F(ResultTypesTest, ReportItemsOfAStructureTypeAddTheirResults) {
  test::ScopedReportCatalogue catalogue;
  // Set before Build, so that the tree is made from the changed item. The assignment replaces the
  // whole set, which is why the soil node lacks the result below.
  catalogue->Stress().FStructureTypeSet = {fsInterface};
  // Built without a mapper, so a result found here cannot have come from one.
  QvxPtr<TResultTypes> tree = Build(true);
  EXPECT_NE(Result(*Node(*tree, "Interface"), TResultTypes::GetCleanContourCode(ctSigxxE)), nullptr);
  EXPECT_EQ(Result(*Node(*tree, "Soil"), TResultTypes::GetCleanContourCode(ctSigxxE)), nullptr);
  // The total-displacement item is offered everywhere.
  EXPECT_NE(Result(*Node(*tree, "Well"), "Utot"), nullptr);
}

TEST_F(ResultTypesTest, StateParametersAreNamedAndSlicedByContainer) {
  TStateParameterDeclarations& declarations = FModel->AllStateParameterDeclarations();
  // The last argument is the global index: Sand has 0 and 1, Clay has 2. Both materials use the
  // model Hypo and both name a parameter "e", which sets up the shared-name case below.
  declarations.Add("Sand", "Hypo", "e", "Void ratio", "-", 0, 0);
  declarations.Add("Sand", "Hypo", "123", "First", "-", 0, 1);
  declarations.Add("Clay", "Hypo", "e", "Void ratio", "-", 0, 2);
  declarations.AddMaterialName("Clay", "Hypo");
  // The soil gets one result and the well is given no pair, for the comparison at the end of the
  // test.
  const TListedMapper mapper{{ctUx, fsSoil}};
  QvxPtr<TResultTypes> tree = Build(true, &mapper);
  auto* state = dynamic_cast<TStateParameters*>(Node(*Node(*tree, "Soil"), "StateParameters"));
  ASSERT_NE(state, nullptr);
  // Counts indices, not distinct names: "e" appears twice, so three entries stand for two
  // properties.
  ASSERT_EQ(state->GetCount(), 3);
  TIPResultTypeValue* voidRatio = state->GetTypeResult(0);
  ASSERT_NE(voidRatio, nullptr);
  EXPECT_EQ(voidRatio->GetName(), "e");
  EXPECT_EQ(voidRatio->ContourType(), ctStateParameter);
  // The index starts at 0, whereas the number in a fallback name is the index plus one, so index 1
  // reads StateParameter_2.
  EXPECT_EQ(voidRatio->StateIndex(), 0);
  EXPECT_EQ(voidRatio->StructureType(), fsSoil);
  // "123" makes no object name: the parameter of global index 1 is StateParameter_2.
  EXPECT_EQ(state->GetTypeResult(1)->GetName(), "StateParameter_2");
  // A name shared by two indices is one property listed twice.
  EXPECT_EQ(state->GetTypeResult(2), voidRatio);
  // With three entries the valid positions are 0 to 2. One past the end and a negative position
  // give nullptr instead of raising.
  EXPECT_EQ(state->GetTypeResult(3), nullptr);
  EXPECT_EQ(state->GetTypeResult(-1), nullptr);
  // The slices of the model and of each material, reached by name.
  TResultTypes* hypo = Node(*state, "hypo");
  ASSERT_NE(hypo, nullptr);
  // The slice is found under the lower-case key, but its object name keeps the declared spelling.
  EXPECT_EQ(hypo->Name(), "Hypo_StateParameters");
  EXPECT_NE(Node(*state, "sand"), nullptr);
  EXPECT_NE(Node(*state, "clay"), nullptr);
  // Slice takes the declared spelling and returns the very same object, not a second slice.
  EXPECT_EQ(state->Slice("Hypo"), hypo);
  // A structure node that has no results gives its own type.
  auto* wellState = dynamic_cast<TStateParameters*>(Node(*Node(*tree, "Well"), "StateParameters"));
  ASSERT_NE(wellState, nullptr);
  EXPECT_EQ(wellState->GetTypeResult(0)->StructureType(), fsWell);
}

TEST_F(ResultTypesTest, WithoutStateParametersTheNodesAreEmpty) {
  QvxPtr<TResultTypes> tree = Build(false);
  auto* state = dynamic_cast<TStateParameters*>(Node(*Node(*tree, "Soil"), "StateParameters"));
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->GetCount(), 0);
  EXPECT_EQ(state->GetTypeResult(0), nullptr);
  // No result and no slice: the properties of a bare node.
  QvxPtr<TResultTypes> bare = TResultTypes::CreateHierarchy("Bare", &FManager, nullptr, nullptr, false);
  // Even without a data model the node itself is created, so it can serve as the yardstick for an
  // empty one.
  auto* bareState = dynamic_cast<TStateParameters*>(Node(*Node(*bare, "Soil"), "StateParameters"));
  ASSERT_NE(bareState, nullptr);
  // Comparing with the bare node avoids fixing the number of properties that every such node has
  // by itself.
  EXPECT_EQ(state->GetIntrinsicPropertiesCount(), bareState->GetIntrinsicPropertiesCount());
  for (int i = 0; i < state->GetIntrinsicPropertiesCount(); ++i)
    EXPECT_EQ(dynamic_cast<TIPResultTypeValue*>(state->GetIntrinsicProperty(i)), nullptr);
  EXPECT_EQ(state->GetUserFeaturesCount(), 0);
}

TEST_F(ResultTypesTest, TheCommandLanguageFindsNodesAndResults) {
  const TListedMapper mapper{{ctUx, fsSoil}, {ctQualitySpheres, fsSoil}, {ctLinearStructureN, fsBeam}};
  QvxPtr<TResultTypes> tree = Build(true, &mapper);
  TQvxObject* soilNode = tree->GetSubObjectByIdentifier("Soil");
  ASSERT_NE(soilNode, nullptr);
  auto* soil = Node(*tree, "Soil");
  TQvxObject* ux = soil->GetSubObjectByIdentifier("Ux");
  EXPECT_EQ(ux, Result(*soil, "Ux"));
  // Two further identifiers lead to the one QualitySpheres result; the pointers are equal, so no
  // extra property is made for them.
  EXPECT_EQ(soil->GetSubObjectByIdentifier("QualityMesh"), Result(*soil, "QualitySpheres"));
  EXPECT_EQ(soil->GetSubObjectByIdentifier("QualityVolumeQ"), Result(*soil, "QualitySpheres"));
  TResultTypes* beam = Node(*tree, "Beam");
  // The longer name works beside the clean name "N" and reaches the same object.
  EXPECT_EQ(beam->GetSubObjectByIdentifier("LinearStructureN"), Result(*beam, "N"));
  EXPECT_EQ(beam->GetSubObjectByIdentifier("Nothing"), nullptr);
  // Its value for the generic tools is the contour type's ordinal.
  EXPECT_EQ(TIntrinsicPropertyTools::GetValueAsTValue(Result(*soil, "Ux")).AsInteger(),
            static_cast<std::int64_t>(ctUx));
}

// An object with a result type of its own, as a plot has.
class TResultTypeHolder : public TQvxObservableObject {
  QVX_METACLASS(TResultTypeHolder, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    // Starts from the inherited list so that the properties of the base class stay; the new one is
    // added to it.
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("ResultType", &TIPResultTypeValue::StaticClassType(), {}, "Result type");
    return list;
  }
  // The name must match the one declared above, since the property is looked up by it and
  // dereferenced at once.
  TIPResultTypeValue& ResultType() { return *Property<TIPResultTypeValue>("ResultType"); }
};

TEST_F(ResultTypesTest, ScriptsSetAResultTypeFromTheTreeAndReadItBack) {
  const TListedMapper mapper{{ctUx, fsSoil}, {ctLinearStructureN, fsBeam}};
  QvxPtr<TResultTypes> tree = Build(true, &mapper);
  TIPResultTypeValue* ux = Result(*Node(*tree, "Soil"), "Ux");
  QvxPtr<TResultTypeHolder> holder = TResultTypeHolder::Create(&FManager);
  // A reference into holder, so it is valid only while holder lives.
  TIPResultTypeValue& own = holder->ResultType();

  auto set = test::RunCommand(&own, "set", test::Values({test::Obj(ux)}));
  EXPECT_FALSE(set->HasError()) << set->AdditionalInfo;
  EXPECT_EQ(own.ContourType(), ctUx);
  EXPECT_EQ(own.StructureType(), fsSoil);
  // The generic property tools read the contour type's ordinal; the text is the clean code.
  EXPECT_EQ(TIntrinsicPropertyTools::GetValueAsTValue(&own).AsInteger(), static_cast<std::int64_t>(ctUx));
  const auto* accessor = dynamic_cast<const TOAQvxIntrinsicProperty*>(TObjectAccessors::GetAccessorFor(&own));
  ASSERT_NE(accessor, nullptr);
  EXPECT_EQ(accessor->ValueToCompactText(&own), "Ux");
  // Choosing a state parameter also turns the contour type from ctUx into ctStateParameter, which
  // the check after the refused command relies on.
  own.SetStateIndex(1);
  EXPECT_EQ(accessor->ValueToCompactText(&own), "StateParameter_2");

  // Another kind of object is refused and the value stays; a leaf of the tree is read-only.
  auto wrong = test::RunCommand(&own, "set", test::Values({test::Obj(tree.get())}));
  // The root of the tree is a node, not a result value, so it cannot be assigned.
  EXPECT_TRUE(wrong->HasError());
  EXPECT_EQ(own.ContourType(), ctStateParameter);
  // Here the argument is of the right kind, so the error comes from the target being a leaf of the
  // tree.
  EXPECT_TRUE(test::RunCommand(ux, "set", test::Values({test::Obj(&own)}))->HasError());
  EXPECT_EQ(ux->ContourType(), ctUx);
}

TEST(ResultTypeDefinitionsTest, DimensionsOfStructuresAndContourTypes) {
  // Walks the ordinals from 0, which needs an enumeration without gaps. The ordinal is printed on
  // failure to tell which type differs.
  for (int s = 0; s < static_cast<int>(EnumCount<TStructureType>()); ++s) {
    const auto type = static_cast<TStructureType>(s);
    // The two fixity types are left out of the comparison, so nothing is claimed here about
    // whether the two functions agree on them.
    if (type == fsNodeFixity || type == fsNodeRotationFixity) continue;
    EXPECT_EQ(StructureTypeExistsInDimension(type, true), IsStructureTypeValidForDimension(type, true)) << s;
    EXPECT_EQ(StructureTypeExistsInDimension(type, false), IsStructureTypeValidForDimension(type, false)) << s;
  }
  // A set gives a quick membership test. Since the loop visits each contour type, it catches both
  // a type missing from the list and one listed by mistake.
  std::set<TContourType> notIn2D(ContourTypesNotIn2D().begin(), ContourTypesNotIn2D().end());
  for (std::size_t c = 0; c < ContourTypeCount; ++c) {
    const auto type = static_cast<TContourType>(c);
    EXPECT_EQ(notIn2D.contains(type), IsContourTypeIgnoredIn2DResultTypes(type)) << c;
  }
  // The 3D list is checked by sample only: a 2D quantity must be in it and a beam force must not.
  const TContourTypeArray& notIn3D = ContourTypesNotIn3D();
  EXPECT_NE(std::find(notIn3D.begin(), notIn3D.end(), ct2DNx), notIn3D.end());
  EXPECT_EQ(std::find(notIn3D.begin(), notIn3D.end(), ctLinearStructureN), notIn3D.end());
  EXPECT_NE(std::find(ContourTypesNotIn2D().begin(), ContourTypesNotIn2D().end(), ctZ), ContourTypesNotIn2D().end());
}

}  // namespace result_types_test
}  // namespace qvx
