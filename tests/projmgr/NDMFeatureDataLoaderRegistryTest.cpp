/*
 * Checks which loader class answers for which structure type. Classes are registered in a list,
 * the registry finds the class for a type in it, and the factory creates a loader of that class
 * bound to the type. The tests first look at the list filled at program start, then swap in an
 * empty registry to study missing, derived and competing classes. No loader is run here, so empty
 * phase data and null pointers are enough.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "loaders/PhaseLoaderData.h"
#include "project/manager/NDMBoundaryDataLoaders.h"
#include "project/manager/NDMConnectionLoader.h"
#include "project/manager/NDMFeatureDataLoaderRegistry.h"
#include "project/manager/NDMFeatureDataLoaders.h"
#include "project/manager/NDMRigidBodyLoaders.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedFeatureLoaderRegistry.h"

namespace qvx {
namespace ndm_feature_data_loader_registry_test {

using test::MessageOf;
using enum TStructureType;

// A loader that claims wells, to be registered after the well loader.
class TSecondWellLoader : public TNDMFeatureDataLoader {
  QVX_FEATURE_LOADER_CLASS(TSecondWellLoader, TNDMFeatureDataLoader)

public:
  // Static, because the class has to answer for a type before there is a loader object.
  static bool DoSupports(TStructureType AStructureType) { return AStructureType == fsWell; }

protected:
  void DoLoad() override {}
};

// Turns class references into names, so that a failed comparison shows readable text instead of
// addresses.
std::vector<std::string> NamesOf(const std::vector<TNDMFeatureDataLoaderClassRef>& AClasses) {
  std::vector<std::string> names;
  for (const TNDMFeatureDataLoaderClassRef loaderClass : AClasses) names.push_back(loaderClass->ClassName());
  return names;
}

TEST(FeatureLoaderRegistry, TheStartRegistersElevenClassesInTheirOrder) {
  // The order is compared too, because the earlier of two classes that claim the same type wins.
  EXPECT_EQ(NamesOf(TNDMFeatureDataLoaderRegistry::RegisteredClasses()),
            (std::vector<std::string>{"TWellDataLoader", "TDrainDataLoader", "TAddedMassDataLoader",
                                      "TNodeToNodeAnchorDataLoader", "TLoadsLoader", "TFixedEndAnchorDataLoader",
                                      "TPrescribedDisplacementLoader", "TRigidBodyDataLoader", "TConnectionLoader",
                                      "TSoilDataLoader", "TFlowBoundaryConditionDataLoader"}));
}

TEST(FeatureLoaderFactory, EachStructureTypeGetsALoaderOfItsClassBoundToItOrNone) {
  // Every type not named here gets no loader: beams, plates, walls, interfaces,
  // geogrids, water loads, heat pipes, piles, grout bodies, floors, pile rows,
  // discontinuities, cables, node fixities and node rotation fixities.
  const std::map<TStructureType, std::string> bindings = {
      {fsNone, "TFlowBoundaryConditionDataLoader"},
      {fsSoil, "TSoilDataLoader"},
      {fsDistLoad, "TLoadsLoader"},
      {fsLineLoad, "TLoadsLoader"},
      {fsPointLoad, "TLoadsLoader"},
      {fsPointSupport, "TFixedEndAnchorDataLoader"},
      {fsPrediscDispl, "TPrescribedDisplacementLoader"},
      {fsWell, "TWellDataLoader"},
      {fsDrain, "TDrainDataLoader"},
      {fsFixedAnchor, "TFixedEndAnchorDataLoader"},
      {fsNodeToNodeAnchor, "TNodeToNodeAnchorDataLoader"},
      {fsHingePoint, "TConnectionLoader"},
      {fsSurfaceDrain, "TDrainDataLoader"},
      {fsRigidBody, "TRigidBodyDataLoader"},
      {fsAddedMass, "TAddedMassDataLoader"},
  };
  TPhaseLoaderData data;
  // Runs over the whole enumeration and not just the table, so a type that newly gets a loader
  // fails here until it is added to the bindings.
  for (std::size_t t = 0; t < EnumCount<TStructureType>(); ++t) {
    const auto type = static_cast<TStructureType>(t);
    const auto loader = TNDMFeatureDataLoaderFactory::CreateFeatureLoader(type, data, nullptr, nullptr);
    const auto expected = bindings.find(type);
    if (expected == bindings.end()) {
      EXPECT_EQ(loader, nullptr) << EnumName(type);
      // Factory and registry have to agree: no loader from the one means no class from the other.
      EXPECT_EQ(TNDMFeatureDataLoaderRegistry::GetFeatureLoaderClass(type), nullptr) << EnumName(type);
      continue;
    }
    // Stops the test on null, since the checks below dereference the loader.
    ASSERT_NE(loader, nullptr) << EnumName(type);
    EXPECT_EQ(loader->ClassName(), expected->second) << EnumName(type);
    // Addresses are compared, which works because a class has a single class reference object.
    EXPECT_EQ(&loader->ClassType(), TNDMFeatureDataLoaderRegistry::GetFeatureLoaderClass(type)) << EnumName(type);
    // The class alone does not tell the type: one drain loader class serves both fsDrain and
    // fsSurfaceDrain, so the created object must remember which one was asked for.
    EXPECT_EQ(loader->StructureType(), type) << EnumName(type);
  }
}

TEST(FeatureLoaderRegistry, ASecondRegistrationOfAClassFailsAndLeavesTheListAsItWas) {
  // Auto without a reference makes a copy, so the comparison after the failed registration is
  // against the old list and not against itself.
  const auto before = TNDMFeatureDataLoaderRegistry::RegisteredClasses();
  EXPECT_EQ(
      MessageOf([] { TNDMFeatureDataLoaderRegistry::RegisterFeatureLoaderClass(&TWellDataLoader::StaticClassType()); }),
      "Could not register the same NDM feature loader class twice: TWellDataLoader");
  EXPECT_EQ(TNDMFeatureDataLoaderRegistry::RegisteredClasses(), before);
  // The refused second registration must not disturb the first: wells are still answered for.
  EXPECT_EQ(TNDMFeatureDataLoaderRegistry::GetFeatureLoaderClass(fsWell), &TWellDataLoader::StaticClassType());
}

TEST(FeatureLoaderRegistry, AnEmptyRegistryMakesNoLoaders) {
  // While this object lives the registry holds no classes, which the loop confirms for each type.
  test::ScopedFeatureLoaderRegistry registry;
  TPhaseLoaderData data;
  for (std::size_t t = 0; t < EnumCount<TStructureType>(); ++t) {
    const auto type = static_cast<TStructureType>(t);
    EXPECT_EQ(TNDMFeatureDataLoaderRegistry::GetFeatureLoaderClass(type), nullptr) << EnumName(type);
    EXPECT_EQ(TNDMFeatureDataLoaderFactory::CreateFeatureLoader(type, data, nullptr, nullptr), nullptr);
  }
}

TEST(FeatureLoaderRegistry, ADerivedClassIsNoDuplicateAndTheEarlierOfTwoClaimsWins) {
  test::ScopedFeatureLoaderRegistry registry;
  TNDMFeatureDataLoaderRegistry::RegisterFeatureLoaderClass(&TWellDataLoader::StaticClassType());
  TNDMFeatureDataLoaderRegistry::RegisterFeatureLoaderClass(&TNodeToNodeAnchorDataLoader::StaticClassType());
  // The fixed-end class inherits from the node-to-node class registered just before. The duplicate
  // check must compare exact classes, or this line would raise.
  TNDMFeatureDataLoaderRegistry::RegisterFeatureLoaderClass(&TFixedEndAnchorDataLoader::StaticClassType());
  // Registered last on purpose: it also claims wells, so the lookup below shows that the first
  // registered class is taken.
  TNDMFeatureDataLoaderRegistry::RegisterFeatureLoaderClass(&TSecondWellLoader::StaticClassType());
  EXPECT_EQ(TNDMFeatureDataLoaderRegistry::GetFeatureLoaderClass(fsNodeToNodeAnchor),
            &TNodeToNodeAnchorDataLoader::StaticClassType());
  EXPECT_EQ(TNDMFeatureDataLoaderRegistry::GetFeatureLoaderClass(fsFixedAnchor),
            &TFixedEndAnchorDataLoader::StaticClassType());
  EXPECT_EQ(TNDMFeatureDataLoaderRegistry::GetFeatureLoaderClass(fsWell), &TWellDataLoader::StaticClassType());
}

}  // namespace ndm_feature_data_loader_registry_test
}  // namespace qvx
