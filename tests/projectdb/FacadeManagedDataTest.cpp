// Blocks of bulk data: strategies, value gatherers, the BLOB iterator and the
// data objects with their typed views.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "projectdb/FMDMeshEntityComponentData.h"
#include "projectdb/FMDNodeCoordinates.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOStep.h"
#include "projectdb/FacadeManagedDataOwningStrategies.h"
#include "tests/support/DataBlocks.h"
#include "tests/support/MessageOf.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using qvx::test::MessageOf;

namespace facade_managed_data_test {

template <class T>
std::unique_ptr<TDataOwningStrategy_OwnedUntyped> Block(const std::vector<T>& AValues) {
  return qvx::test::OwnedBlock(AValues);
}

// Builds the block from the full length of the string, so zero bytes inside or at the end become
// part of the data.
std::unique_ptr<TDataOwningStrategy_OwnedUntyped> Text(const std::string& ABytes) {
  return Block(std::vector<char>(ABytes.begin(), ABytes.end()));
}

using qvx::test::TTestNodeCoordinates;

// The data classes are made by the facade only; the tests make them here.
class TTestComponentData : public TFMDMeshEntityComponentData {
public:
  TTestComponentData(TDBFacadeManagedObject* AOwner, std::unique_ptr<TDataOwningStrategy> AStrategy)
      : TFMDMeshEntityComponentData(AOwner, std::move(AStrategy)) {}
};

}  // namespace facade_managed_data_test

using namespace facade_managed_data_test;

TEST(DataOwningStrategy, OwnedAndLentBlocks) {
  const TDataOwningStrategy_OwnedUntyped zeros(12, true);
  EXPECT_EQ(std::vector<std::uint8_t>(static_cast<std::uint8_t*>(zeros.Data()),
                                      static_cast<std::uint8_t*>(zeros.Data()) + 12),
            std::vector<std::uint8_t>(12, 0));
  // Counts are whole items: 12 bytes hold six words but only one double, and the remaining four
  // bytes are not counted.
  EXPECT_EQ(zeros.GetWordCount(), 6u);
  EXPECT_EQ(zeros.GetDoubleCount(), 1u);
  // A block of size 0 has no memory at all, so Data() has to be checked before use.
  EXPECT_EQ(TDataOwningStrategy_OwnedUntyped(0, true).Data(), nullptr);
  const auto filled = TDataOwningStrategy_OwnedUntyped::CreateFilled(3, 'x');
  EXPECT_EQ(std::string(filled->GetAnsiCharItemPointer(0), 3), "xxx");
  // Index 3 is one past the last character; item pointers answer null there instead of raising.
  EXPECT_EQ(filled->GetAnsiCharItemPointer(3), nullptr);
  EXPECT_EQ(TDataOwningStrategy_OwnedUntyped::CreateFilled(0, 'x')->Size(), 0u);

  double values[2] = {1.5, 2.5};
  int released = 0;
  {
    // The strategy only refers to the array, which must outlive it. The release action runs when
    // lent is destroyed, hence the inner braces before the count is checked.
    const TDataOwningStrategy_SimpleReferencer lent(values, sizeof(values), [&] { ++released; });
    EXPECT_EQ(*lent.GetDoubleItemPointer(1), 2.5);
    EXPECT_EQ(lent.GetDoubleItemPointer(2), nullptr);
  }
  EXPECT_EQ(released, 1);
  // Without a release action nothing is called.
  { const TDataOwningStrategy_SimpleReferencer lent(values, sizeof(values), nullptr); }
}

TEST(ValueGatherer, ReadsOnlyWhatTheBlockHolds) {
  const auto twelve = Block(std::vector<std::uint8_t>(12, 1));
  // Without an index the block must be exactly one value long. Twelve bytes would hold a double,
  // but are refused all the same.
  EXPECT_EQ(MessageOf([&] { TValueGatherer<double>::GetValue(twelve.get()); }),
            "Expected a blob size of 8, instead found 12.");
  // A null strategy is treated as a block of size 0, not dereferenced.
  EXPECT_EQ(MessageOf([&] { TValueGatherer<double>::GetValue(nullptr); }),
            "Expected a blob size of 8, instead found 0.");
  EXPECT_EQ(TValueGatherer<std::uint32_t>::GetValue(Block(std::vector<std::uint32_t>{77}).get()), 77u);

  const auto words = Block(std::vector<std::uint16_t>{10, 11, 12, 13});
  // The index counts items, not bytes: index 3 of 16-bit words reads bytes 6 and 7, the last two
  // of the block.
  EXPECT_EQ(TValueGatherer<std::uint16_t>::GetValue(words.get(), 3), 13);
  EXPECT_EQ(MessageOf([&] { TValueGatherer<std::uint16_t>::GetValue(words.get(), 4); }),
            "Offset 8 is out of the blob range 8");
  // The offset is computed with a sign, −1 · 2 = −2, so a negative index is reported as such and
  // does not wrap to a huge one.
  EXPECT_EQ(MessageOf([&] { TValueGatherer<std::uint16_t>::GetValue(words.get(), -1); }),
            "Offset -2 is out of the blob range 8");
  // A value partly past the end is out of range too.
  const auto seven = Block(std::vector<std::uint8_t>(7, 2));
  // Offset 6 lies inside the seven bytes, but the word would need byte 7 as well.
  EXPECT_EQ(MessageOf([&] { TValueGatherer<std::uint16_t>::GetValue(seven.get(), 3); }),
            "Offset 6 is out of the blob range 7");
  // Seven bytes are no whole number of 16-bit words, so the array is refused rather than cut to
  // three values. An empty block is valid and gives an empty array.
  EXPECT_EQ(MessageOf([&] { TValueGatherer<std::uint16_t>::CreateArray(seven.get()); }),
            "Data owning strategy has invalid size");
  EXPECT_TRUE(TValueGatherer<std::uint16_t>::CreateArray(Block(std::vector<std::uint8_t>{}).get()).empty());
  EXPECT_EQ(TValueGatherer<std::uint16_t>::CreateArray(words.get()), (std::vector<std::uint16_t>{10, 11, 12, 13}));
  EXPECT_EQ(TValueGatherer<bool>::GetValue(Block(std::vector<std::uint8_t>{1}).get()), true);
}

TEST(BlobIterator, ReadsByTheStoredInterpretation) {
  std::vector<std::uint32_t> ten(10);
  for (std::uint32_t i = 0; i < 10; ++i) ten[i] = 100 + i;
  const auto block = Block(ten);
  // The iterator works on a bare pointer to the strategy, so block has to stay alive as long as it
  // is used.
  TBlobIterator iterator(block.get(), diUnsignedInt32, dlElement);
  EXPECT_EQ(iterator.Count(), 10);
  // The size of the vector says how many values a call reads; the 32-bit values are widened to 64
  // bits.
  std::vector<std::uint64_t> four(4);
  EXPECT_TRUE(iterator.Next(four));
  EXPECT_TRUE(iterator.Next(four));
  EXPECT_EQ(four, (std::vector<std::uint64_t>{104, 105, 106, 107}));
  EXPECT_EQ(iterator.Index(), 8);
  // Two reads have moved the index to 8, and four more would end at 12 of 10. Such a read is
  // refused whole: the index stays and the buffer keeps 104 to 107, so the last two values need a
  // shorter request.
  EXPECT_FALSE(iterator.Next(four));
  EXPECT_EQ(iterator.Index(), 8);
  EXPECT_EQ(four[0], 104u);
  std::vector<std::uint64_t> two(2);
  // Get reads at a given position and leaves the index of the iterator alone, as the check after
  // the empty read shows.
  EXPECT_TRUE(iterator.Get(8, two));
  EXPECT_EQ(two, (std::vector<std::uint64_t>{108, 109}));
  std::vector<std::uint64_t> none;
  EXPECT_TRUE(iterator.Next(none));
  EXPECT_EQ(iterator.Index(), 8);

  // The type is checked before anything is read.
  const TBlobIterator signedWords(block.get(), diSignedInt32, dlNone);
  EXPECT_EQ(MessageOf([&] { signedWords.ToUnsigned(0); }), "Expected an unsigned integer type but got type 8");
  EXPECT_EQ(MessageOf([&] { signedWords.ToDouble(0); }), "Expected a floating point type but got type 8");
  EXPECT_EQ(MessageOf([&] { signedWords.ToBoolean(0); }), "Expected a boolean type but got type 8");
  EXPECT_EQ(MessageOf([&] { signedWords.ToString(); }), "Expected a charater type but got type 8");
  EXPECT_EQ(MessageOf([&] { signedWords.ToPhaseParameterType(0); }), "Expected a TPhaseParameterType but got type 8");
  const auto floats = Block(std::vector<float>{0.1f});
  // The expected value is the widened float, about 0.1000000015; the double 0.1 would not compare
  // equal.
  EXPECT_EQ(TBlobIterator(floats.get(), diFloat, dlNone).ToDouble(0), static_cast<double>(0.1f));
  EXPECT_THROW(TBlobIterator(floats.get(), diFloat, dlNone).ToDouble(1), ERangeError);
  // diNone already fails in the constructor, before any value is asked for.
  EXPECT_THROW(TBlobIterator(floats.get(), diNone, dlNone), EDivByZero);

  // One block holds ids of three different enumerations, so each read below has to pair the
  // interpretation with the index of a matching id.
  const auto ids = Block(std::vector<std::uint64_t>{ToDatabaseId(ppWaterLevelPoints), ToDatabaseId(prGravity),
                                                    ToDatabaseId(ptInterfaceThickness)});
  EXPECT_EQ(TBlobIterator(ids.get(), diPhaseParameterTableID, dlNone).ToPhaseParameterType(0), ppWaterLevelPoints);
  // ToUnsigned accepts ids of phase parameters, but refuses those of project properties further
  // down.
  EXPECT_EQ(TBlobIterator(ids.get(), diPhaseParameterTableID, dlNone).ToUnsigned(2),
            ToDatabaseId(ptInterfaceThickness));
  EXPECT_EQ(TBlobIterator(ids.get(), diProjectPropertiesTableID, dlNone).ToProjectProperties(1), prGravity);
  EXPECT_EQ(TBlobIterator(ids.get(), diStagedUserFeatureParameterTableID, dlNone).ToStagedUserFeatureParameter(2),
            ptInterfaceThickness);
  EXPECT_EQ(MessageOf([&] { TBlobIterator(ids.get(), diProjectPropertiesTableID, dlNone).ToUnsigned(0); }),
            "Expected an unsigned integer type but got type 17");
}

TEST(BlobIterator, TextIsTrimmedAndDecodedFromTheAnsiCodePage) {
  // The explicit length of 8 keeps the two zero bytes, at the first of which the literal would
  // otherwise end. Leading spaces and trailing spaces and zeros are all trimmed.
  EXPECT_EQ(TBlobIterator(Text(std::string("  abc \0\0", 8)).get(), diCharacter, dlNone).ToString(), "abc");
  // The single byte E9 becomes the two UTF-8 bytes C3 A9.
  EXPECT_EQ(TBlobIterator(Text("Gr\xE9ve").get(), diCharacter, dlNone).ToString(), "Gr\xC3\xA9ve");
  EXPECT_EQ(TBlobIterator(Text("").get(), diCharacter, dlNone).ToString(), "");
}

TEST(FacadeManagedData, DataObjectsAndTheirTypedViews) {
  EXPECT_EQ(MessageOf([] { TDBFacadeManagedData data; }), "This class should not be instantiated directly");

  TFMOMesh flat(1, nullptr, 2, 2);
  // The four doubles are read as pairs on this mesh of dimension 2: nodes (0, 1) and (2, 3), so
  // the x values are 0 and 2.
  const TTestNodeCoordinates nodes(&flat, Block(std::vector<double>{0, 1, 2, 3}));
  EXPECT_FALSE(nodes.IsEmpty());
  auto enumerator = nodes.Nodes2D().GetEnumerator();
  std::vector<double> xs;
  while (enumerator->MoveNext()) xs.push_back(enumerator->Current().X);
  EXPECT_EQ(xs, (std::vector<double>{0, 2}));
  // Once at the end, the enumerator keeps answering false instead of starting over.
  EXPECT_FALSE(enumerator->MoveNext());
  EXPECT_EQ(nodes.Nodes2D()[1].Y, 3);
  EXPECT_EQ(MessageOf([&] { nodes.Nodes2D()[2]; }), "List index out of bounds (2/2)");
  EXPECT_EQ(MessageOf([&] { nodes.Nodes3D(); }), "Cannot return 3D nodes on a mesh with dimension 2");
  TFMOMesh solid(2, nullptr, 3, 0);
  // The data object has no strategy here, so the dimension must be checked before any data is
  // touched.
  EXPECT_EQ(MessageOf([&] { TTestNodeCoordinates(&solid, nullptr).Nodes2D(); }),
            "Cannot return 2D nodes on a mesh with dimension 3");
  EXPECT_EQ(MessageOf([&] { TTestNodeCoordinates(nullptr, nullptr).Nodes3D(); }),
            "Mesh not assigned, cannot get its nodes");
  // An owner of another class is refused; no owner stays none.
  TFMOStep step(3, nullptr, 1, 1);
  EXPECT_THROW(TTestComponentData(&step, nullptr).MeshEntity(), EInvalidCast);
  // Without an owner the result is null and nothing is raised, so callers have to check it.
  EXPECT_EQ(TTestComponentData(nullptr, nullptr).MeshEntity(), nullptr);

  // Empty: no strategy, size 0, or no memory; the lent block goes back when the data object goes.
  int released = 0;
  double value = 1;
  EXPECT_TRUE(TTestComponentData(nullptr, nullptr).IsEmpty());
  // The memory is there but the size is 0. The temporary data object dies at the end of the
  // statement and takes the strategy with it, which runs the release action.
  EXPECT_TRUE(TTestComponentData(nullptr,
                                 std::make_unique<TDataOwningStrategy_SimpleReferencer>(&value, 0, [&] { ++released; }))
                  .IsEmpty());
  EXPECT_TRUE(TTestComponentData(nullptr, std::make_unique<TDataOwningStrategy_SimpleReferencer>(nullptr, 8, nullptr))
                  .IsEmpty());
  // A block counted as empty is still given back, and exactly once.
  EXPECT_EQ(released, 1);
}
