/*
 * Checks properties that hold raw bytes, the image properties built on them, and the graphic
 * classes that read and write encoded pictures. SetValue copies a stream in and, if the bytes
 * differ, notifies and leaves an undo step; LoadFromStream and SaveToStream do neither. An image
 * is stored as a four-byte class index, low byte first, followed by the graphic's own stream form,
 * which makes the order of the registered classes part of the stored data. The fixture supplies
 * the object o, its manager and a notification counter, while the tests of comparison, class order
 * and picture headers do without it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <type_traits>
#include <vector>

#include "objects/QvxObjectManager.h"
#include "tests/support/PictureBytes.h"
#include "tests/objects/ObservableTestClasses.h"
#include "tests/objects/TextBlobTestClasses.h"

namespace qvx {
namespace ip_blob_test {

using observable_test::NotificationCounter;
using text_blob_test::TextsAndBlobsFixture;
using text_blob_test::TTextsAndBlobs;
using Bytes = std::vector<std::uint8_t>;

Bytes ContentOf(const TMemoryStream& AStream) {
  // The cast only gives access to Memory and Size; nothing is written. The result is a copy and
  // stays valid when the stream changes later.
  auto& stream = const_cast<TMemoryStream&>(AStream);
  return Bytes(stream.Memory(), stream.Memory() + stream.Size());
}

Bytes ContentOf(TIPBlob* ABlob) { return ContentOf(ABlob->Content()); }

// A memory stream (usable in a vkObject record) holding the bytes, positioned at its end.
std::unique_ptr<TQvxMemoryStream> StreamOf(const Bytes& ABytes) {
  auto stream = std::make_unique<TQvxMemoryStream>();
  // Skipped for empty input, where data() may be null. Otherwise the write leaves the position
  // behind the last byte, so a reader that does not rewind would find nothing.
  if (!ABytes.empty()) stream->WriteBuffer(ABytes.data(), static_cast<std::int64_t>(ABytes.size()));
  return stream;
}

using test::PngBytes;

// A graphic of the tests: its stream form is its bytes; a first byte 0xEE makes
// reading fail. Counts the live instances.
class TFakeGraphic : public TGraphic {
  QVX_GRAPHIC_CLASS(TFakeGraphic, TGraphic)

public:
  static int& Live() {
    // A local static gives one shared count that starts at zero, with no definition needed outside
    // the class.
    static int count = 0;
    return count;
  }
  TFakeGraphic() { ++Live(); }
  ~TFakeGraphic() override { --Live(); }

  void LoadFromStream(TStream& AStream) override {
    // Reads from the current position on, so a class index consumed beforehand by the caller does
    // not end up in the picture.
    Bytes bytes = AStream.ReadBytes(AStream.Remaining());
    // Throws before FBytes is replaced, so a failed read keeps the former content.
    if (!bytes.empty() && bytes[0] == 0xEE) throw EInvalidGraphic("fake data is not valid");
    FBytes = std::move(bytes);
  }
  void SaveToStream(TStream& AStream) const override {
    if (!FBytes.empty()) AStream.WriteBuffer(FBytes.data(), static_cast<std::int64_t>(FBytes.size()));
  }
  bool Empty() const override { return FBytes.empty(); }
  std::int32_t Width() const override { return 0; }
  std::int32_t Height() const override { return 0; }

  Bytes FBytes;
};

// A descendant of a registered class is not registered itself.
class TDerivedPng : public TPngImage {
  QVX_GRAPHIC_CLASS(TDerivedPng, TPngImage)
};

struct IPBlobTest : TextsAndBlobsFixture {
  // Writes the bytes as they are, past LoadFromGraphic, which allows content with an index that
  // matches no class.
  void SetImageContent(const Bytes& ABytes) {
    auto stream = StreamOf(ABytes);
    // The local stream ends with this function; that works because SetValue copies the bytes.
    o->Picture()->SetValue(stream.get());
  }
};

// ---------------------------------------------------------------------------
// BLOBs

TEST(IPBlobCompareTest, ByteComparisonAndValueComparison) {
  struct Case {
    Bytes L, R;
    int Expected;
  };
  // The sign is the reverse of memcmp: the result is the right byte minus the left one at the
  // first difference. For 3 against 4 that gives 1, and for 0x10 against 0xF0 it gives 0xE0 = 224,
  // which also shows that bytes count as unsigned. If one content is the beginning of the other,
  // the lengths decide in the same direction: two bytes against three give 1.
  for (const Case& c :
       {Case{{1, 2, 3}, {1, 2, 4}, 1}, Case{{1, 2, 4}, {1, 2, 3}, -1}, Case{{1, 2}, {1, 2, 3}, 1},
        Case{{1, 2, 3}, {1, 2}, -1}, Case{{}, {}, 0}, Case{{9, 9}, {9, 9}, 0}, Case{{0x10}, {0xF0}, 0xE0}}) {
    auto l = StreamOf(c.L);
    auto r = StreamOf(c.R);
    EXPECT_EQ(TIPBlob::CompareContents(*l, *r), c.Expected);
  }
  auto blob = TIPBlob::Create(nullptr);
  auto a = StreamOf({1, 2, 3});
  auto b = StreamOf({1, 2, 4});
  TQvxObservableObject* notAStream = nullptr;
  auto object = TQvxObservableObject::Create(nullptr);
  notAStream = object.get();
  // The cast to TObject* selects the object form of the record, from which the comparison gets
  // back to the stream.
  const TVarRec left(static_cast<TObject*>(a.get()));
  const TVarRec right(static_cast<TObject*>(b.get()));
  EXPECT_EQ(blob->CompareValues(left, right), 1);
  // A record without a stream ranks below one with a stream, whether it holds a number or some
  // other object. Two records without streams count as equal, even 1 and "x".
  EXPECT_EQ(blob->CompareValues(TVarRec(1), right), -1);
  EXPECT_EQ(blob->CompareValues(left, TVarRec(notAStream)), 1);
  EXPECT_EQ(blob->CompareValues(TVarRec(1), TVarRec("x")), 0);
  EXPECT_EQ(a->Position(), 3);  // the comparison moves nothing
  EXPECT_EQ(blob->ClassType().GetObjectTypeName(), "BLOB");
  // Type names are found regardless of case: the class calls itself "BLOB".
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("blob"), &TIPBlob::StaticClassType());
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("image"), &TIPImage::StaticClassType());
}

TEST_F(IPBlobTest, AWriteCopiesTheStreamAsOneUndoStepOnlyWhenTheBytesDiffer) {
  TIPBlob* data = o->Data();
  auto first = StreamOf({1, 2, 3});
  data->SetValue(first.get());
  EXPECT_EQ(ContentOf(data), (Bytes{1, 2, 3}));
  // The property's own stream stands at its beginning, although the source was left at position 3.
  EXPECT_EQ(data->Value()->Position(), 0);
  // A separate stream, so the caller keeps the source and may change or free it.
  EXPECT_NE(data->Value(), first.get());
  EXPECT_EQ(first->Size(), 3);  // the source keeps its bytes
  EXPECT_EQ(counter.Count(), 1);
  EXPECT_EQ(manager.GetUndoName(0), "Set Sheet.Data to \"\"");
  EXPECT_FALSE(data->Initialized());

  const int steps = manager.UndoCount();
  auto same = StreamOf({1, 2, 3});
  data->SetValue(same.get());
  // Source and target are the same stream here; clearing the target before reading would lose the
  // bytes.
  data->SetValue(data->Value());
  EXPECT_EQ(manager.UndoCount(), steps);
  EXPECT_EQ(counter.Count(), 1);

  // Null stands for empty content: Value() still returns a stream, now of size 0.
  data->SetValue(nullptr);
  EXPECT_EQ(data->Value()->Size(), 0);
  EXPECT_EQ(manager.UndoCount(), steps + 1);
  EXPECT_EQ(counter.Count(), 2);
  data->SetValue(nullptr);  // empty over empty
  EXPECT_EQ(manager.UndoCount(), steps + 1);

  // Two undos lead back through the clearing and then the first write. The writes that changed
  // nothing left no step; otherwise the second undo would not reach the empty content.
  manager.Undo();
  EXPECT_EQ(ContentOf(data), (Bytes{1, 2, 3}));
  manager.Undo();
  EXPECT_EQ(data->Value()->Size(), 0);
}

TEST_F(IPBlobTest, AStreamThatIsNotInMemoryIsReadFromItsBeginning) {
  const std::string file = (std::filesystem::path(::testing::TempDir()) / "ip_blob_source.bin").string();
  {
    TFileStream out(file, fmCreate);
    out.WriteBuffer("\x05\x06\x07", 3);
  }
  TFileStream in(file, fmOpenRead);
  // Reading from this position would give only the byte 7, so the copy has to rewind first.
  in.SetPosition(2);
  o->Data()->SetValue(&in);
  EXPECT_EQ(ContentOf(o->Data()), (Bytes{5, 6, 7}));
  // The comparison with the current content must start at the beginning too; from position 1 the
  // bytes would seem to differ and cause a second notification.
  in.SetPosition(1);
  o->Data()->SetValue(&in);  // same bytes
  EXPECT_EQ(counter.Count(), 1);
  std::filesystem::remove(file);
}

TEST_F(IPBlobTest, AssignLeavesExactlyTheSourcesBytes) {
  auto source = TTextsAndBlobs::Create(nullptr);
  auto ten = StreamOf(Bytes(10, 0xAB));
  auto twenty = StreamOf(Bytes(20, 0xCD));
  source->Data()->SetValue(ten.get());
  // The target starts out longer than the source. If its size were not cut, ten bytes of 0xCD
  // would remain behind the copied ones.
  o->Data()->SetValue(twenty.get());
  o->Data()->Assign(source->Data());
  EXPECT_EQ(ContentOf(o->Data()), Bytes(10, 0xAB));
  EXPECT_TRUE(o->Data()->HasSameValueAs(source->Data()));
  EXPECT_FALSE(o->Data()->HasSameValueAs(o->Title()));
  // An image is a BLOB as well.
  o->Picture()->Assign(source->Data());
  EXPECT_EQ(ContentOf(o->Picture()), Bytes(10, 0xAB));
}

TEST_F(IPBlobTest, SaveValueRefersToTheOwnStreamAndLoadValueCopiesMemoryStreamsOnly) {
  TIPBlob* data = o->Data();
  auto bytes = StreamOf({4, 5});
  data->SetValue(bytes.get());
  TVarRec saved;
  // The record holds a pointer to the property's live stream, not a copy. Use it before the
  // property is changed or destroyed.
  EXPECT_TRUE(data->SaveValue(saved));
  ASSERT_EQ(saved.VType(), TVarRecKind::vkObject);
  EXPECT_EQ(dynamic_cast<TMemoryStream*>(saved.VObject()), data->Value());
  EXPECT_EQ(data->CompareValue(TVarRec(static_cast<TObject*>(bytes.get()))), 0);

  auto other = TTextsAndBlobs::Create(nullptr);
  EXPECT_TRUE(other->Data()->LoadValue(saved));
  EXPECT_EQ(ContentOf(other->Data()), (Bytes{4, 5}));
  // Its own record keeps the content.
  TVarRec own;
  other->Data()->SaveValue(own);
  // Source and target are one stream again, this time reached through a record.
  EXPECT_TRUE(other->Data()->LoadValue(own));
  EXPECT_EQ(ContentOf(other->Data()), (Bytes{4, 5}));
  // Anything else empties it and is refused.
  for (const TVarRec& wrong :
       {TVarRec(1), TVarRec("x"), TVarRec(static_cast<TObject*>(nullptr)), TVarRec(static_cast<TObject*>(o.get()))}) {
    // Refills the value in each round; otherwise it would already be empty from the round before
    // and the size check would prove nothing.
    other->Data()->LoadValue(saved);
    // A refused load still has an effect: it returns false and the former content is gone.
    EXPECT_FALSE(other->Data()->LoadValue(wrong));
    EXPECT_EQ(other->Data()->Value()->Size(), 0);
  }
  other->Data()->AssignEssentialStateOnly_NoRevert(data);
  EXPECT_EQ(ContentOf(other->Data()), (Bytes{4, 5}));
}

TEST_F(IPBlobTest, StreamingInAndOutNeitherNotifiesNorRecords) {
  TIPBlob* data = o->Data();
  auto source = StreamOf({7, 8, 9});  // positioned at its end
  const int steps = manager.UndoCount();
  // Takes the whole stream although it stands at its end, where plain reading would yield no
  // bytes.
  data->LoadFromStream(*source);
  EXPECT_EQ(ContentOf(data), (Bytes{7, 8, 9}));
  TMemoryStream target;
  target.WriteBuffer("\x01", 1);
  // Writes at the target's current position, so the byte already there stays in front.
  data->SaveToStream(target);
  EXPECT_EQ(ContentOf(target), (Bytes{1, 7, 8, 9}));
  data->SaveToStream(*data->Value());  // into itself: the content once more at its position
  // Size 3 and not 6: the write began at position 0 and covered the old bytes with themselves.
  EXPECT_EQ(data->Value()->Size(), 3);
  data->LoadFromStream(*data->Value());
  EXPECT_EQ(ContentOf(data), (Bytes{7, 8, 9}));
  EXPECT_EQ(counter.Count(), 0);
  EXPECT_EQ(manager.UndoCount(), steps);
}

TEST_F(IPBlobTest, APermanentlyReadOnlyOwnerRefusesWrites) {
  auto bytes = StreamOf({1});
  o->SetIsPermanentlyReadOnly(true);
  // The element type is spelled out because each lambda has a type of its own and none could be
  // deduced for the list. Even the request to store no picture is refused.
  for (const auto& write : std::initializer_list<std::function<void()>>{
           [&] { o->Data()->SetValue(bytes.get()); },
           [&] { o->Data()->LoadValue(TVarRec(static_cast<TObject*>(bytes.get()))); },
           [&] { o->Picture()->LoadFromGraphic(nullptr); }}) {
    EXPECT_THROW(write(), Exception);
  }
  EXPECT_EQ(o->Data()->Value()->Size(), 0);
}

// ---------------------------------------------------------------------------
// Images

TEST(IPImageClassesTest, TheRegisteredClassesKeepTheirStoredOrder) {
  EXPECT_EQ(TIPImage::RegisteredClassCount(), 4);
  // These numbers are written into stored images. Inserting or reordering classes would make
  // existing content open with the wrong class, so a new class can only go at the end.
  EXPECT_EQ(TIPImage::IndexOfGraphicClass(&TBitmap::StaticClassType()), 0);
  EXPECT_EQ(TIPImage::IndexOfGraphicClass(&TMetafile::StaticClassType()), 1);
  EXPECT_EQ(TIPImage::IndexOfGraphicClass(&TJPEGImage::StaticClassType()), 2);
  EXPECT_EQ(TIPImage::IndexOfGraphicClass(&TPngImage::StaticClassType()), 3);
  // Only the exact class counts. The result -1 is what makes LoadFromGraphic refuse such a
  // graphic.
  EXPECT_EQ(TIPImage::IndexOfGraphicClass(&TDerivedPng::StaticClassType()), -1);
  static_assert(std::is_base_of_v<Exception, EIPImageException>);
  // A handler for EQvxException does not catch this error; callers have to name it or Exception.
  static_assert(!std::is_base_of_v<EQvxException, EIPImageException>);
}

TEST_F(IPBlobTest, APngPictureIsStoredAfterItsClassIndexAndReadBackAsANewPng) {
  TPngImage png;
  png.LoadFromBytes(PngBytes(3, 2));
  o->Picture()->LoadFromGraphic(&png);
  const Bytes content = ContentOf(o->Picture());
  // Stops the test here if the content is too short, since the iterator arithmetic below would run
  // past its end.
  ASSERT_GE(content.size(), 4u);
  // Index 3, the PNG class, as a 32-bit number with its low byte first.
  EXPECT_EQ(Bytes(content.begin(), content.begin() + 4), (Bytes{3, 0, 0, 0}));
  EXPECT_EQ(Bytes(content.begin() + 4, content.end()), PngBytes(3, 2));
  EXPECT_EQ(counter.Count(), 1);
  EXPECT_EQ(manager.GetUndoName(0), "Set Sheet.Picture to \"\"");

  // The caller owns the result, a new object built from the stored bytes and not the png passed
  // in.
  std::unique_ptr<TGraphic> graphic = o->Picture()->GetNewGraphic();
  ASSERT_NE(graphic, nullptr);
  // Compares the addresses of the class descriptors, which demands exactly this class and would
  // not accept a descendant.
  EXPECT_EQ(&graphic->GraphicClassType(), &TPngImage::StaticClassType());
  EXPECT_EQ(graphic->ClassName(), "TPngImage");
  EXPECT_EQ(graphic->Width(), 3);
  EXPECT_EQ(graphic->Height(), 2);
  EXPECT_EQ(static_cast<TPngImage&>(*graphic).Bytes(), PngBytes(3, 2));
  EXPECT_EQ(o->Picture()->ClassType().GetObjectTypeName(), "Image");

  // Storing the same picture again changes nothing; no picture empties the value.
  o->Picture()->LoadFromGraphic(&png);
  EXPECT_EQ(counter.Count(), 1);
  o->Picture()->LoadFromGraphic(nullptr);
  EXPECT_EQ(o->Picture()->Value()->Size(), 0);
  // Empty content gives null without an error, so callers have to test the result. Content that is
  // present but shorter than an index raises an error instead.
  EXPECT_EQ(o->Picture()->GetNewGraphic(), nullptr);
}

TEST_F(IPBlobTest, ContentThatNamesNoRegisteredClassIsInvalid) {
  // With four classes the valid indices are 0 to 3, so 7 and 4 lie beyond the end. Four bytes of
  // 0xFF read as -1, the value IndexOfGraphicClass uses for "not found". Two bytes are too few for
  // an index, and a final 0x80 gives the lowest 32-bit number. A check against the upper bound
  // alone would let the negative ones through.
  for (const Bytes& content :
       {Bytes{7, 0, 0, 0}, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 1}, Bytes{4, 0, 0, 0}, Bytes{3, 0}, Bytes{0, 0, 0, 0x80}}) {
    SetImageContent(content);
    try {
      o->Picture()->GetNewGraphic();
      ADD_FAILURE() << "no error";
    } catch (const EIPImageException& e) {
      EXPECT_STREQ(e.what(), "Image data cannot be converted to a graphic. The binary data is invalid.");
    }
  }
  // Data the graphic class cannot read: its own error passes.
  Bytes notPng = {3, 0, 0, 0, 'G', 'I', 'F', '8', '9', 'a'};
  SetImageContent(notPng);
  // The index 3 is valid, so the failure arises in the PNG reader, and its exception type arrives
  // unchanged instead of becoming an EIPImageException.
  EXPECT_THROW(o->Picture()->GetNewGraphic(), EInvalidGraphic);
}

TEST_F(IPBlobTest, AGraphicThatFailsToReadIsFreedAndAnUnregisteredClassIsRefused) {
  // The fake class is appended for this test only.
  struct Registration {
    int Index = TIPImage::RegisterGraphicClass(&TFakeGraphic::StaticClassType());
    // Runs even when an ASSERT leaves the test early. A class left behind would make index 4 valid
    // and the class count 5 for the other tests of the process.
    ~Registration() { TIPImage::UnregisterGraphicClass(&TFakeGraphic::StaticClassType()); }
  } registration;
  EXPECT_EQ(registration.Index, 4);
  // Registering a class again returns its existing index and adds no second entry.
  EXPECT_EQ(TIPImage::RegisterGraphicClass(&TFakeGraphic::StaticClassType()), 4);
  {
    TFakeGraphic fake;
    fake.FBytes = {1, 2};
    o->Picture()->LoadFromGraphic(&fake);
    EXPECT_EQ(ContentOf(o->Picture()), (Bytes{4, 0, 0, 0, 1, 2}));
    auto copy = o->Picture()->GetNewGraphic();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<TFakeGraphic&>(*copy).FBytes, (Bytes{1, 2}));
  }
  // The fake and its copy ended with the block above, so a count above zero would mean that an
  // instance was kept somewhere.
  EXPECT_EQ(TFakeGraphic::Live(), 0);
  SetImageContent({4, 0, 0, 0, 0xEE});
  EXPECT_THROW(o->Picture()->GetNewGraphic(), EInvalidGraphic);
  // The instance already existed when its reading threw; zero shows that it was destroyed while
  // the exception passed through.
  EXPECT_EQ(TFakeGraphic::Live(), 0);

  // A graphic whose exact class is not registered could not be read back.
  const Bytes before = ContentOf(o->Picture());
  const int notifications = counter.Count();
  TDerivedPng derived;
  // The data itself is a good PNG. Filed under index 3 it would come back as a plain TPngImage,
  // which is why the class is refused.
  derived.LoadFromBytes(PngBytes(1, 1));
  try {
    o->Picture()->LoadFromGraphic(&derived);
    ADD_FAILURE() << "no error";
  } catch (const EIPImageException& e) {
    EXPECT_EQ(e.Message(),
              "Cannot store a graphic of class TDerivedPng: only graphics of the registered classes can be read back.");
  }
  // The class is checked before anything is written, so neither content nor notifications change.
  EXPECT_EQ(ContentOf(o->Picture()), before);
  EXPECT_EQ(counter.Count(), notifications);
}

// ---------------------------------------------------------------------------
// Encoded graphics

Bytes Le32Bytes(std::int32_t AValue) {
  // Shifting the unsigned form gives the two's complement bytes of negative numbers too: -7
  // becomes F9 FF FF FF.
  const auto v = static_cast<std::uint32_t>(AValue);
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 24)};
}

Bytes Concat(std::initializer_list<Bytes> AParts) {
  Bytes result;
  for (const Bytes& part : AParts) result.insert(result.end(), part.begin(), part.end());
  return result;
}

Bytes BmpInfo(std::int32_t AWidth, std::int32_t AHeight) {
  // A file header of 14 bytes, of which only "BM" is filled, then an info header of 4 + 4 + 4 + 28
  // = 40 bytes, the size it states itself. Fields other than the dimensions stay zero.
  return Concat({{'B', 'M'}, Bytes(12, 0), Le32Bytes(40), Le32Bytes(AWidth), Le32Bytes(AHeight), Bytes(28, 0)});
}

using test::EmfBytes;

TEST(EncodedGraphicsTest, HeadersGiveThePixelSizeAndForeignDataIsRefused) {
  struct Case {
    const TGraphicClass* Class;
    Bytes Data;
    std::int32_t Width, Height;  // -1: invalid
    const char* Format;
  };
  // The frame header names the height first, high byte first: 0, 200 is 200 rows and 1, 44 is 1 *
  // 256 + 44 = 300 columns. To get there the reader must skip the APP0 segment by its length of 4,
  // which includes the two length bytes, and the extra 0xFF.
  const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0,  4, 0, 0,                        // SOI, APP0
                      0xFF, 0xFF, 0xC0, 0,    11, 8, 0, 200, 1, 44, 3, 0, 0, 0};  // fill, SOF0 200 x 300
  // The box is 1000 by 2000 units at 1000 units per inch, so 1 by 2 inches; at 96 pixels per inch
  // that makes 96 x 192.
  const Bytes placeableWmf = {0xD7, 0xCD, 0xC6, 0x9A, 0,    0, 0, 0, 0, 0, 0xE8,
                              0x03, 0xD0, 0x07, 0xE8, 0x03, 0, 0, 0, 0, 0, 0};  // 1000 x 2000 at 1000 per inch
  // This header carries no bounding box, so the data is accepted with a size of 0 x 0.
  const Bytes plainWmf = {1, 0, 9, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // EMF bounds include their last pixel, so 0 to 99 is 100 wide and 0 to 49 is 50 high. The JPEG
  // cut to 14 bytes ends just before the height, so its frame marker is found but the size is
  // missing.
  for (const Case& c : {
           // A PNG width of 0x80000000 does not fit a signed 32-bit number and is refused. In a
           // BMP a negative height only marks the row order, so -7 reports 7, while a negative
           // width is invalid. The BMP with a 12-byte info header stores its size as 16-bit
           // numbers, here 9 and 4.
           Case{&TPngImage::StaticClassType(), PngBytes(640, 480), 640, 480, "PNG"},
           Case{&TPngImage::StaticClassType(), Bytes(24, 0), -1, -1, "PNG"},
           Case{&TPngImage::StaticClassType(), PngBytes(0x80000000u, 1), -1, -1, "PNG"},
           Case{&TBitmap::StaticClassType(), BmpInfo(5, -7), 5, 7, "BMP"},  // top-down rows
           Case{&TBitmap::StaticClassType(),
                Concat({{'B', 'M'}, Bytes(12, 0), Le32Bytes(12), {9, 0, 4, 0, 1, 0, 24, 0}}), 9, 4, "BMP"},
           Case{&TBitmap::StaticClassType(), BmpInfo(-5, 7), -1, -1, "BMP"},
           Case{&TBitmap::StaticClassType(), Bytes{'B', 'X', 0, 0}, -1, -1, "BMP"},
           Case{&TJPEGImage::StaticClassType(), jpeg, 300, 200, "JPEG"},
           Case{&TJPEGImage::StaticClassType(), Bytes{0xFF, 0xD8, 0xFF, 0xD9}, -1, -1, "JPEG"},
           Case{&TJPEGImage::StaticClassType(), Bytes(jpeg.begin(), jpeg.begin() + 14), -1, -1, "JPEG"},
           Case{&TMetafile::StaticClassType(), EmfBytes(0, 0, 99, 49), 100, 50, "EMF"},
           Case{&TMetafile::StaticClassType(), placeableWmf, 96, 192, "WMF"},
           Case{&TMetafile::StaticClassType(), plainWmf, 0, 0, "WMF"},
           Case{&TMetafile::StaticClassType(), Bytes(40, 7), -1, -1, "WMF"},
       }) {
    std::unique_ptr<TGraphic> graphic = c.Class->Create();
    // Valid because each class in the table is an encoded graphic; the cast gives access to
    // FormatName.
    auto& encoded = static_cast<TEncodedGraphic&>(*graphic);
    SCOPED_TRACE(c.Class->ClassName());
    TBytesStream stream(c.Data);
    if (c.Width < 0) {
      try {
        graphic->LoadFromStream(stream);
        ADD_FAILURE() << "no error";
      } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), std::string("The ") + encoded.FormatName() + " image data is not valid");
      }
      // The graphic was new, so after the failed read it must hold none of the refused bytes.
      EXPECT_TRUE(graphic->Empty());
      continue;
    }
    graphic->LoadFromStream(stream);
    EXPECT_EQ(graphic->Width(), c.Width);
    EXPECT_EQ(graphic->Height(), c.Height);
    EXPECT_EQ(encoded.FormatName(), c.Format);
    TMemoryStream out;
    graphic->SaveToStream(out);
    // Saving returns the very bytes that were loaded; the picture is not encoded again.
    EXPECT_EQ(ContentOf(out), c.Data);
  }
  // A failed reading keeps the picture.
  TPngImage png;
  png.LoadFromBytes(PngBytes(2, 2));
  // The new data has to be checked before the old is replaced, so that bytes and size still belong
  // together afterwards.
  EXPECT_THROW(png.LoadFromBytes(Bytes{1, 2, 3}), EInvalidGraphic);
  EXPECT_EQ(png.Bytes(), PngBytes(2, 2));
  EXPECT_EQ(png.Width(), 2);
  // No bytes: an empty picture.
  TPngImage empty;
  TBytesStream nothing;
  // Zero bytes are a valid empty picture, unlike the three bytes refused above.
  empty.LoadFromStream(nothing);
  EXPECT_TRUE(empty.Empty());
  EXPECT_EQ(empty.Width(), 0);
  // The abstract base has a class descriptor as well, but creating an instance through it raises
  // an error.
  EXPECT_THROW(TGraphic::StaticClassType().Create(), EAbstractError);
}

}  // namespace ip_blob_test
}  // namespace qvx
