/*
 * Checks the facade objects on their own, without a database: identifiers, class references, node
 * counts and phase links. Identifiers are asked through TFMOId::Get and TCast::ToWithID, which
 * look at the object's real class, so the outcome depends on whether an object was built as a
 * WithID class or as its plain base. TProjectFixture supplies one project, one mesh and two
 * component types, and builds mesh entities on demand for the node count cases. Failures are
 * compared by message text as well as by exception type, so rewording a message breaks these
 * tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/Exceptions.h"
#include "projectdb/FacadeManagedObjectsWithID.h"
#include "tests/support/MessageOf.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using qvx::test::MessageOf;

namespace facade_managed_objects_test {

// A project with one mesh, the pieces the tests below hang objects on.
struct TProjectFixture {
  // Project comes first because members are initialized in declaration order and Mesh is given its
  // address.
  TFMOProjectWithID Project{1, TGUID{0x12345678, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}}};
  TFMOMeshWithID Mesh{2, &Project, 3, 100};
  TFMOMeshComponentTypeWithID Tetrahedra{3, "tetrahedra", metTetrahedronOrder2, imtGaussOrder2};
  TFMOMeshComponentTypeWithID Triangles15{4, "triangles", metTriangleOrder4, imtGaussOrder4};

  // Only the application and the component type vary between entities. AType may be null, which
  // the node count test uses for an entity without a component type.
  TFMOMeshEntityWithID Entity(TApplication AApplication, TFMOMeshComponentType* AType) {
    return TFMOMeshEntityWithID(10, &Mesh, AType, "entity", 5, crKernel, AApplication);
  }
};

}  // namespace facade_managed_objects_test

using namespace facade_managed_objects_test;

// The casts give each null pointer a static type, since a bare nullptr would not say which kind of
// object is meant.
TEST(FacadeManagedObjects, TFMOIdOfNullIsTheNullIdentifierForEveryKind) {
  EXPECT_EQ(TFMOId::Get(static_cast<const TFMOProject*>(nullptr)), NullDBId);
  EXPECT_EQ(TFMOId::Get(static_cast<const TFMOPhase*>(nullptr)), NullDBId);
  EXPECT_EQ(TFMOId::Get(static_cast<const TFMOPhaseParameter*>(nullptr)), NullDBId);
  EXPECT_EQ(TFMOId::Get(static_cast<const TFMOStep*>(nullptr)), NullDBId);
  EXPECT_EQ(TFMOId::Get(static_cast<const TFMOMesh*>(nullptr)), NullDBId);
  EXPECT_EQ(TFMOId::Get(static_cast<const TFMOMaterial*>(nullptr)), NullDBId);
  EXPECT_EQ(TFMOId::Get(static_cast<const TFMOMeshComponentType*>(nullptr)), NullDBId);
  EXPECT_EQ(TFMOId::Get(static_cast<const TFMOMeshEntity*>(nullptr)), NullDBId);
  EXPECT_EQ(TFMOId::Get(static_cast<const TFMOStagedUserFeature*>(nullptr)), NullDBId);
  EXPECT_EQ(TFMOId::Get(static_cast<const TFMOStagedUserFeaturePhaseState*>(nullptr)), NullDBId);
  EXPECT_EQ(TFMOId::Get(static_cast<const TFMOMeshEntityResult*>(nullptr)), NullDBId);
  EXPECT_EQ(TFMOId::Get(static_cast<const TFMOMeshlessResult*>(nullptr)), NullDBId);
  EXPECT_EQ(TFMOId::Get(static_cast<const TFMOStagedUserFeatureGlobalParameter*>(nullptr)), NullDBId);
  EXPECT_EQ(TFMOId::Get(static_cast<const TFMOStagedUserFeaturePhaseParameter*>(nullptr)), NullDBId);
  EXPECT_EQ(TFMOId::Get(static_cast<const TFMOMaterialParameter*>(nullptr)), NullDBId);
  EXPECT_EQ(TFMOId::Get(static_cast<const TFMOProjectProperties*>(nullptr)), NullDBId);
  // The null identifier has all 64 bits set, so 0 is not the value that means "no object".
  EXPECT_EQ(NullDBId, 0xFFFFFFFFFFFFFFFFull);
}

TEST(FacadeManagedObjects, OnlyObjectsWithIDTellTheirIdentifier) {
  TProjectFixture f;
  EXPECT_EQ(TFMOId::Get(&f.Mesh), 2u);
  // A pointer to the base class still yields 1, because the identifier is found through the
  // object's real class and not through the pointer's type.
  EXPECT_EQ(TFMOId::Get(static_cast<const TFMOProject*>(&f.Project)), 1u);
  EXPECT_EQ(TCast::ToWithID(static_cast<TFMOMesh*>(&f.Mesh)), &f.Mesh);

  const TFMOMesh plainMesh(5, &f.Project, 2, 10);
  // plainMesh is also given a number first, 5, but it is a TFMOMesh and not a TFMOMeshWithID, so
  // Get throws instead of returning 5 or NullDBId. The message names the object's real class.
  EXPECT_EQ(MessageOf([&] { TFMOId::Get(&plainMesh); }),
            "Object of type \"TFMOMesh\" cannot be typecasted to something with an ID");
  EXPECT_THROW(TCast::ToWithID(&plainMesh), EFacadeManagedObjectsWithIDTool);
  // The parameter classes of staged user features carry their own class names.
  const TFMOStagedUserFeatureGlobalParameter plainParameter(6, nullptr, ptLoadValues, crInput, dlNodal, 3, diDouble,
                                                            nullptr);
  EXPECT_EQ(MessageOf([&] { TFMOId::Get(&plainParameter); }),
            "Object of type \"TFMOStagedUserFeatureGlobalParameter\" cannot be typecasted to something with an ID");
}

// Materials differ from the other kinds: a plain mesh makes Get throw, while a plain material or
// plain null material quietly gives NullDBId. A caller therefore cannot tell a null material
// pointer from a material without an identifier by the result alone.
TEST(FacadeManagedObjects, MaterialsWithoutIdentifierGiveTheNullIdentifier) {
  TProjectFixture f;
  const TFMOMaterial plain(7, &f.Project, "sand", TGUID{}, nullptr);
  EXPECT_EQ(TFMOId::Get(&plain), NullDBId);
  const TFMONullMaterial plainNull(8, &f.Project);
  EXPECT_EQ(TFMOId::Get(&plainNull), NullDBId);

  const TFMOMaterialWithID clay(9, &f.Project, "clay", TGUID{1, 2, 3, {}}, nullptr);
  // The parent is passed as a non-const pointer although clay is declared const, hence the
  // const_cast below. Writing to clay through that pointer would be undefined behaviour.
  const TFMOMaterialWithID child(11, &f.Project, "clay, wet", TGUID{4, 5, 6, {}},
                                 const_cast<TFMOMaterialWithID*>(&clay));
  EXPECT_EQ(TFMOId::Get(&clay), 9u);
  EXPECT_EQ(TFMOId::Get(child.ParentMaterial()), 9u);

  const TFMONullMaterialWithID none(12, &f.Project);
  // Get finds 12 although the object is no TFMOMaterialWithID, so it has to recognize this class
  // separately from the cast that is refused below.
  EXPECT_EQ(TFMOId::Get(&none), 12u);
  EXPECT_EQ(none.Name(), "NULL_MATERIAL");
  EXPECT_EQ(none.GUID(), TGUID{});
  EXPECT_EQ(none.ParentMaterial(), nullptr);
  EXPECT_EQ(none.Project(), &f.Project);
  // A null material is a material, but not a material with an identifier.
  EXPECT_THROW(TCast::ToWithID(static_cast<const TFMOMaterial*>(&none)), EFacadeManagedObjectsWithIDTool);
}

TEST(FacadeManagedObjects, ClassReferences) {
  EXPECT_EQ(TFMONullMaterialWithID::StaticClassType().ClassName(), "TFMONullMaterialWithID");
  EXPECT_TRUE(TFMONullMaterialWithID::StaticClassType().InheritsFrom(TFMOMaterial::StaticClassType()));
  EXPECT_FALSE(TFMONullMaterialWithID::StaticClassType().InheritsFrom(TFMOMaterialWithID::StaticClassType()));
  // The distance counts inheritance steps: from TFMOMeshWithID to TFMOMesh is one, from there to
  // TDBFacadeManagedObject the second.
  EXPECT_EQ(TFMOMeshWithID::StaticClassType().InheritanceDistance(TDBFacadeManagedObject::StaticClassType()), 2);
  TProjectFixture f;
  const TDBFacadeManagedObject& object = f.Mesh;
  // Class references are compared by address, which works only while each class has a single
  // reference object. The call through the base reference still gives the derived class.
  EXPECT_EQ(&object.ClassType(), &TFMOMeshWithID::StaticClassType());
  EXPECT_EQ(object.ClassName(), "TFMOMeshWithID");
}

TEST(FacadeManagedObjects, ComponentTypesCountNodesAndStressPoints) {
  TProjectFixture f;
  // Nodes follow from the element type and stress points from the integration type, two separate
  // constructor arguments: here 10 nodes with 4 points, below 15 with 12. Without integration the
  // point count is 0, not an error.
  EXPECT_EQ(f.Tetrahedra.NodeCount(), 10u);
  EXPECT_EQ(f.Tetrahedra.StressPointCount(), 4u);
  EXPECT_EQ(f.Triangles15.NodeCount(), 15u);
  EXPECT_EQ(f.Triangles15.StressPointCount(), 12u);
  const TFMOMeshComponentType points(5, "points", metNodeOrder0, imtNoIntegration);
  EXPECT_EQ(points.NodeCount(), 1u);
  EXPECT_EQ(points.StressPointCount(), 0u);
}

TEST(FacadeManagedObjects, ComponentNodeCountPerApplication) {
  TProjectFixture f;
  // For these applications the count is fixed by the application alone: the tetrahedra have 10
  // nodes, yet the answers are 2, 2, 1 and 2. Only appFullElement takes the count from the
  // component type.
  const std::pair<TApplication, std::uint64_t> counts[] = {
      {appPartialNodal, 2}, {appPartialIntegrationPoint, 2}, {appPartialElement, 1}, {appAuxiliaryElement, 2}};
  for (const auto& [application, count] : counts)
    EXPECT_EQ(f.Entity(application, &f.Tetrahedra).GetComponentNodeCount(), count) << EnumName(application);
  EXPECT_EQ(f.Entity(appFullElement, &f.Tetrahedra).GetComponentNodeCount(), 10u);
  EXPECT_EQ(f.Entity(appFullElement, &f.Triangles15).GetComponentNodeCount(), 15u);

  // The message carries the numeric value, so a value without an enumerator, such as 9 below, can
  // be reported in the same way as appNone.
  EXPECT_EQ(MessageOf([&] { f.Entity(appNone, &f.Tetrahedra).GetComponentNodeCount(); }),
            "Unsupported mesh entity application (0)");
  EXPECT_EQ(MessageOf([&] { f.Entity(static_cast<TApplication>(9), &f.Tetrahedra).GetComponentNodeCount(); }),
            "Unsupported mesh entity application (9)");
  // A full-element entity whose component type was not read says so instead of failing on nothing.
  EXPECT_EQ(MessageOf([&] { f.Entity(appFullElement, nullptr).GetComponentNodeCount(); }),
            "Mesh entity \"entity\" has no mesh component type");
}

TEST(FacadeManagedObjects, AuxiliaryPhases) {
  TProjectFixture f;
  TFMOPhaseWithID main(20, &f.Project, nullptr, 1, "Phase 1", phtMain);
  TFMOPhaseWithID preview(21, &f.Project, &main, 1, "Phase 1", phtPreview);
  EXPECT_EQ(main.GetAuxiliaryPhase(phtPreview), nullptr);
  // Naming main as the parent in preview's constructor did not fill this slot, so the link from
  // main to its auxiliary phase has to be set separately. Clearing the slot later with null leaves
  // preview's parent as it was.
  main.SetAuxiliaryPhase(phtPreview, &preview);
  EXPECT_EQ(main.GetAuxiliaryPhase(phtPreview), &preview);
  EXPECT_EQ(main.GetAuxiliaryPhase(phtInitialCondition), nullptr);
  main.SetAuxiliaryPhase(phtPreview, nullptr);
  EXPECT_EQ(main.GetAuxiliaryPhase(phtPreview), nullptr);
  EXPECT_EQ(preview.ParentPhase(), &main);

  // The step hangs below the auxiliary phase, so its phase gives 21 and not the main phase's 20. A
  // global number of -1 is kept as given.
  const TFMOStepWithID step(30, &preview, 4, -1);
  EXPECT_EQ(step.LocalNumber(), 4);
  EXPECT_EQ(step.GlobalNumber(), -1);
  EXPECT_EQ(TFMOId::Get(step.Phase()), 21u);
}
