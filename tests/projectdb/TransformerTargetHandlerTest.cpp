// The viewer's target handler: one cell per element in the viewer's node
// order with its VTK code, the value of a point without data, and the errors
// for element types and interpretations it has no answer for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/FacadeManagedDataView.h"
#include "projectdb/StressPointTransform.h"
#include "projectdb/TransformerTargetHandler.h"
#include "tests/support/MessageOf.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using qvx::test::MessageOf;

namespace transformer_target_handler_test {

// The method matters only to the stress-point test, which relies on the default.
TFMOMeshComponentType ComponentType(TMeshElementType AType, TIntegrationMethodType AMethod = imtGaussOrder2) {
  return TFMOMeshComponentType(1, "components", AType, AMethod);
}

// Reads the node order back through the view's own accessor. Looking at primitive 0 is enough
// because the views have a single primitive, which the caller checks.
std::vector<std::uint64_t> CellOf(const TFacadeManagedDataView& AView) {
  std::vector<std::uint64_t> cell;
  for (std::int32_t k = 0; k < AView.NodeCountPerPrimitive(); ++k) cell.push_back(AView.GetNodeIndexInPrimitive(0, k));
  return cell;
}

}  // namespace transformer_target_handler_test

using namespace transformer_target_handler_test;

TEST(TransformerTargetHandlerVistar, EveryElementIsOneCellInTheViewersOrder) {
  // Cell lists the element's node numbers, from 0, in the order the viewer wants them; Code is the
  // VTK cell type.
  struct Case {
    TMeshElementType Type;
    std::vector<std::uint64_t> Cell;
    std::uint64_t Code;
  };
  // Midside nodes move in between their ends: a quadratic line stored as end, end, middle becomes
  // {0, 2, 1}. Interface lines follow the plain line of the same order with each node k replaced
  // by the pair 2k, 2k + 1, so {0, 2, 1} becomes {0, 1, 4, 5, 2, 3}. The larger triangles and the
  // tetrahedron keep the stored order.
  const std::vector<Case> cases = {
      {metNodeOrder0, {0}, 1},
      {metLineOrder1, {0, 1}, 3},
      {metLineOrder2, {0, 2, 1}, 21},
      {metLineOrder4, {0, 3, 2, 4, 1}, 21},
      {metLineInterfaceOrder2, {0, 1, 4, 5, 2, 3}, 21},
      {metLineInterfaceOrder4, {0, 1, 6, 7, 4, 5, 8, 9, 2, 3}, 21},
      {metTriangleOrder2, {0, 3, 1, 4, 2, 5}, 22},
      {metTriangleOrder4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 22},
      {metTriangleInterfaceOrder2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 22},
      {metTetrahedronOrder2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 24},
      {metPointInterface, {0, 1}, 3},
  };
  TTransformerTargetHandler_Vistar handler;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    const TFMOMeshComponentType type = ComponentType(c.Type);
    // The second argument is the number of result components per node and does not affect the
    // cell.
    const auto view = handler.CreateViewFor(type, 2);
    EXPECT_EQ(view->PrimitiveCount(), 1u);
    EXPECT_EQ(view->SourceNodeCount(), static_cast<std::int32_t>(c.Cell.size()));
    EXPECT_EQ(view->ResultComponentSize(), 2);
    EXPECT_EQ(CellOf(*view), c.Cell);
    EXPECT_EQ(handler.GetNodeCountFor(type), c.Cell.size());
    EXPECT_EQ(handler.GetTypeOrdinalFor(type), c.Code);
  }
  EXPECT_EQ(handler.GetTypeOrdinalForStressPoint(), 1u);
}

TEST(TransformerTargetHandlerVistar, ElementTypesWithoutACellAreRefusedByOrdinal) {
  TTransformerTargetHandler_Vistar handler;
  const TFMOMeshComponentType nothing = ComponentType(metNone);
  // metNone has its own message in each of the two functions, while the types below share one that
  // carries the ordinal.
  EXPECT_EQ(MessageOf([&] { handler.CreateViewFor(nothing, 0); }), "Cannot create Vistar view for nothing.");
  EXPECT_EQ(MessageOf([&] { handler.GetTypeOrdinalFor(nothing); }), "Cannot return Vistar type ordinal for nothing.");
  for (const TMeshElementType type : {metTetrahedronOrder1, metQuadFirstOrder}) {
    const std::string expected = "Unexpected MeshElementType encountered: " + std::to_string(static_cast<int>(type));
    const TFMOMeshComponentType component = ComponentType(type);
    EXPECT_EQ(MessageOf([&] { handler.CreateViewFor(component, 0); }), expected);
    EXPECT_EQ(MessageOf([&] { handler.GetTypeOrdinalFor(component); }), expected);
    EXPECT_THROW(handler.GetNodeCountFor(component), ETransformerTargetHandler_Vistar);
  }
  // The expected messages above are built from the enumerators and would follow a shift in their
  // numbers. These two lines hold the numbers themselves.
  EXPECT_EQ(static_cast<int>(metTetrahedronOrder1), 14);
  EXPECT_EQ(static_cast<int>(metQuadFirstOrder), 18);
}

TEST(TransformerTargetHandlerVistar, APointWithoutDataIsNaNOrAllBitsSet) {
  TTransformerTargetHandler_Vistar handler;
  EXPECT_TRUE(std::holds_alternative<std::monostate>(handler.GetDefaultValue(diNone)));
  // A float result also gets its default as a double, so whoever writes it has to narrow it.
  for (const TDataInterpretation real : {diFloat, diDouble}) {
    const TTransformerDefaultValue value = handler.GetDefaultValue(real);
    ASSERT_TRUE(std::holds_alternative<double>(value));
    std::uint64_t bits = 0;
    const double nan = std::get<double>(value);
    // NaN is unequal even to itself, so the bits are compared. The pattern is a quiet NaN with the
    // sign bit set; 0x7FF8000000000000, the same NaN without the sign, would fail.
    std::memcpy(&bits, &nan, sizeof bits);
    EXPECT_EQ(bits, 0xFFF8000000000000ull);
  }
  // All bits set reads as the largest value when unsigned and as -1 when signed, so 255 and -1 are
  // the same byte. std::get throws if the variant holds another type, so these lines check the
  // width and signedness too.
  EXPECT_EQ(std::get<std::uint8_t>(handler.GetDefaultValue(diUnsignedInt8)), 255);
  EXPECT_EQ(std::get<std::int8_t>(handler.GetDefaultValue(diSignedInt8)), -1);
  EXPECT_EQ(std::get<std::uint16_t>(handler.GetDefaultValue(diUnsignedInt16)), 65535);
  EXPECT_EQ(std::get<std::int16_t>(handler.GetDefaultValue(diSignedInt16)), -1);
  EXPECT_EQ(std::get<std::uint32_t>(handler.GetDefaultValue(diUnsignedInt32)), 4294967295u);
  EXPECT_EQ(std::get<std::int32_t>(handler.GetDefaultValue(diSignedInt32)), -1);
  EXPECT_EQ(std::get<std::uint64_t>(handler.GetDefaultValue(diUnsignedInt64)),
            std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(std::get<std::int64_t>(handler.GetDefaultValue(diSignedInt64)), -1);
  // Boolean, ordinal 11, comes right after the last integer type and has no default: the call
  // throws and does not fall back on a value.
  EXPECT_EQ(MessageOf([&] { handler.GetDefaultValue(diBoolean); }), "Unknown DataInterpretation encountered: 11");
}

TEST(TransformerTargetHandlerVistar, StressPointsComeFromTheElementTopology) {
  TTransformerTargetHandler_Vistar handler;
  const TFMOMeshComponentType triangle = ComponentType(metTriangleOrder2);
  // Three points follow from the second-order Gauss method that ComponentType supplies. The
  // transform must report the same number, since a buffer sized by one is filled by the other.
  EXPECT_EQ(handler.GetStressPointCountFor(triangle), 3u);
  const auto transform = handler.CreateStressPointTransformFor(2, triangle);
  EXPECT_EQ(transform->StressPointCount(), 3);
  EXPECT_EQ(transform->NodeCount(), 6);
  EXPECT_EQ(transform->MeshDimension(), 2);
  EXPECT_EQ(handler.GetStressPointCountFor(ComponentType(metTetrahedronOrder2)), 4u);
}
