// Data views over hand-made blocks: components walked in place, node numbers
// through the view's references, result blocks that do not cover the
// components refused.
#include "projectdb/FacadeManagedDataView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

#include "projectdb/FacadeManagedDataOwningStrategies.h"
#include "projectdb/FacadeManagedDataWithInitializer.h"
#include "tests/support/DataBlocks.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace facade_managed_data_view_test {

using test::MessageOf;

// A 3-node line element whose view takes the nodes 0, 2, 1 and forms two
// segments of its end and middle nodes.
struct TLineView : TFacadeManagedDataViewWithInitializer {
  TLineView() : TFacadeManagedDataViewWithInitializer(2) {
    const std::int32_t references[] = {0, 2, 1};
    SetNodeInterpretation(3, references);
    const std::int32_t first[] = {0, 2}, second[] = {2, 1};
    AddPrimitiveResultDefinition(first);
    AddPrimitiveResultDefinition(second);
  }
};

template <class TData, class T>
std::unique_ptr<TData> Data(const std::vector<T>& AValues) {
  return std::make_unique<TData>(nullptr, test::OwnedBlock(AValues), nullptr);
}

TEST(FacadeManagedDataView, PrimitivesNameSourceNodesThroughTheReferences) {
  const TLineView view;
  EXPECT_EQ(view.NodeCount(), 3);
  EXPECT_EQ(view.PrimitiveCount(), 2u);
  EXPECT_EQ(view.NodeCountPerPrimitive(), 2);
  EXPECT_EQ(view.GetSourceNodeReference(1), 2);
  EXPECT_EQ(view.GetNodeIndexInPrimitive(1, 0), 1u);
  EXPECT_EQ(view.GetNodeIndexInPrimitive(1, 1), 2u);
  EXPECT_THROW(view.GetSourceNodeReference(3), EListError);
  EXPECT_THROW(view.GetNodeIndexInPrimitive(2, 0), EListError);
  constexpr auto beyond = std::uint64_t{1} << 32;
  EXPECT_THROW(view.GetNodeIndexInPrimitive(beyond, 0), ERangeError);
  EXPECT_THROW(view.GetNodeIndexInPrimitive(0, beyond), ERangeError);
}

// A negative reference would read before a component's node numbers.
TEST(FacadeManagedDataView, ANegativeReferenceIsRefusedAndLeavesTheView) {
  TLineView view;
  const std::int32_t negative[] = {0, -1};
  EXPECT_EQ(MessageOf([&] { view.SetNodeInterpretation(3, negative); }),
            "DataView invalid node interpretation: Node reference -1 while the count is 3");
  EXPECT_EQ(view.NodeCount(), 3);
  EXPECT_EQ(view.GetSourceNodeReference(2), 1);
}

TEST(FacadeManagedDataView, ComponentsAreWalkedInPlace) {
  const TLineView view;
  // 10 components of 3 stored node numbers: 240 bytes; component k holds 3k+1 .. 3k+3.
  std::vector<std::uint64_t> numbers(30);
  std::iota(numbers.begin(), numbers.end(), 1);
  const auto components = Data<TFMDMeshEntityComponentDataWithInitializer>(numbers);
  std::vector<double> values(10 * 3 * 2);
  std::iota(values.begin(), values.end(), 0.0);
  const auto results = Data<TFMDMeshEntityResultDataWithInitializer>(values);

  auto walk = view.EnumerateComponentsOfMeshEntity(nullptr, components.get(), results.get());
  EXPECT_EQ(walk->Count(), 10u);
  EXPECT_THROW(walk->Current(), EListError);  // before the first move
  std::uint64_t k = 0;
  for (const auto component : walk->GetEnumerator()) {
    EXPECT_EQ(component.FMeshDimension, 0);
    EXPECT_EQ(component.FGlobalCoordinatesPtr, nullptr);
    // The view's node 1 is source node 2: stored number 3k + 3.
    EXPECT_EQ(component.GetGlobalNodeIndex(1), 3 * k + 2);
    EXPECT_EQ(reinterpret_cast<const double*>(component.FAttributesPtr)[0], 6.0 * static_cast<double>(k));
    ++k;
  }
  EXPECT_EQ(k, 10u);
  EXPECT_THROW(walk->Current(), EListError);  // past the last

  // A loop straight over the call holds the enumerator it is handed.
  k = 0;
  for (const auto component : view.EnumerateComponentsOfMeshEntity(nullptr, components.get(), results.get()))
    EXPECT_EQ(component.GetGlobalNodeIndex(0), 3 * k++);
  EXPECT_EQ(k, 10u);

  // Without result data the components carry no values.
  auto bare = view.EnumerateComponentsOfMeshEntity(nullptr, components.get(), nullptr);
  ASSERT_TRUE(bare->MoveNext());
  EXPECT_EQ(bare->Current().FAttributesPtr, nullptr);
  EXPECT_EQ(bare->Current().GetGlobalNodeIndex(0), 0u);  // stored 1
}

TEST(FacadeManagedDataView, StoredNumbersAndResultBlocksAreChecked) {
  const TLineView view;
  const auto zero = Data<TFMDMeshEntityComponentDataWithInitializer>(std::vector<std::uint64_t>{5, 0, 7});
  auto walk = view.EnumerateComponentsOfMeshEntity(nullptr, zero.get(), nullptr);
  ASSERT_TRUE(walk->MoveNext());
  EXPECT_EQ(walk->Current().GetGlobalNodeIndex(0), 4u);
  EXPECT_THROW(walk->Current().GetGlobalNodeIndex(2), EIntOverflow);  // the view's node 2 is source node 1: 0

  // Two components need 2 × 3 × 2 values; one fewer is refused before anything is read.
  const auto two = Data<TFMDMeshEntityComponentDataWithInitializer>(std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6});
  const auto short_ = Data<TFMDMeshEntityResultDataWithInitializer>(std::vector<double>(11, 1.0));
  EXPECT_EQ(MessageOf([&] { view.EnumerateComponentsOfMeshEntity(nullptr, two.get(), short_.get()); }),
            "DataView result data holds 88 bytes, too few for 2 components of 3 nodes with 2 values each");
  const auto enough = Data<TFMDMeshEntityResultDataWithInitializer>(std::vector<double>(12, 1.0));
  EXPECT_EQ(view.EnumerateComponentsOfMeshEntity(nullptr, two.get(), enough.get())->Count(), 2u);
  // A block of another kind than asked for.
  EXPECT_THROW(view.EnumerateComponentsOfMeshEntity(nullptr, enough.get(), nullptr), EInvalidCast);
}

}  // namespace facade_managed_data_view_test
}  // namespace qvx
