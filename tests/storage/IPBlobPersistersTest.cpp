#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Streams.h"
#include "objects/QvxIPBlob.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObjectManager.h"
#include "objects/QvxObservableObject.h"
#include "storage/BaseObjectPersisters.h"
#include "storage/IntrinsicPropertyPersisters.h"
#include "storage/QvxSettings.h"
#include "tests/storage/ObjectRoundTripFixture.h"
#include "tests/storage/StorageTestSupport.h"

namespace qvx {
namespace ip_blob_persisters_test {

using Bytes = std::vector<std::uint8_t>;

Bytes ContentOf(TIPBlob* ABlob) {
  TMemoryStream* stream = ABlob->Value();
  return Bytes(stream->Memory(), stream->Memory() + stream->Size());
}

void SetContent(TIPBlob* ABlob, const Bytes& ABytes) {
  TBytesStream stream(ABytes);
  ABlob->SetValue(&stream);
}

Bytes PngBytes() {
  return {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
          0,    0,   4,   0,   0,    0,    3,    8,    6, 0, 0, 0,  1,   2,   3,   4};
}

// Texts of every stored kind, a BLOB and an image.
class TStoredMedia : public TQvxObservableObject {
  QVX_METACLASS(TStoredMedia, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Raw", &TIPFreeText::StaticClassType(), {}, "");
    list->Add("Secret", &TIPPassword::StaticClassType(), {}, "");
    list->Add("Data", &TIPBlob::StaticClassType(), {}, "");
    list->Add("Small", &TIPBlob::StaticClassType(), {}, "");
    list->Add("Picture", &TIPImage::StaticClassType(), {}, "");
    return list;
  }
};

class IPBlobPersistersTest : public storage_test::ObjectRoundTripTest {
protected:
  void SetUp() override {
    ObjectRoundTripTest::SetUp();
    TQvxObjectClassRegistry::RegisterClass(&TStoredMedia::StaticClassType());
  }
  void TearDown() override {
    TQvxObjectClassRegistry::UnregisterClass(&TStoredMedia::StaticClassType());
    ObjectRoundTripTest::TearDown();
  }
};

TEST_P(IPBlobPersistersTest, TextsBlobsAndImagesOfAnObjectRoundTrip) {
  auto media = TStoredMedia::Create(&FManager);
  media->Property<TIPFreeText>("Raw")->SetValue("  two\tlines ");
  media->Property<TIPPassword>("Secret")->SetValue("pa$$ <w>");
  Bytes large(5000);
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 7 % 251);
  SetContent(media->Property<TIPBlob>("Data"), large);  // compressed in the file
  SetContent(media->Property<TIPBlob>("Small"), {0, 1, 0xFF});
  TPngImage png;
  png.LoadFromBytes(PngBytes());
  media->Property<TIPImage>("Picture")->LoadFromGraphic(&png);
  auto tree = RoundTrip(media.get());
  EXPECT_EQ(tree->GetChildByName("data")->GetValueType(), svtBlob);

  auto loaded = TStoredMedia::Create(&FManager);
  THierarchicPersisters::GetPersisterForObject(loaded.get())
      ->LoadObjectDirectlyFromStorage(loaded.get(), *tree, nullptr);
  EXPECT_EQ(loaded->Property<TIPFreeText>("Raw")->Value(), "  two\tlines ");
  EXPECT_EQ(loaded->Property<TIPPassword>("Secret")->Value(), "pa$$ <w>");
  EXPECT_EQ(ContentOf(loaded->Property<TIPBlob>("Data")), large);
  EXPECT_EQ(ContentOf(loaded->Property<TIPBlob>("Small")), (Bytes{0, 1, 0xFF}));
  std::unique_ptr<TGraphic> graphic = loaded->Property<TIPImage>("Picture")->GetNewGraphic();
  ASSERT_NE(graphic, nullptr);
  EXPECT_EQ(&graphic->GraphicClassType(), &TPngImage::StaticClassType());
  EXPECT_EQ(graphic->Width(), 4);
  EXPECT_EQ(graphic->Height(), 3);

  // An empty BLOB is stored and read back empty over a full one.
  SetContent(media->Property<TIPBlob>("Small"), {});
  auto emptied = RoundTrip(media.get());
  THierarchicPersisters::GetPersisterForObject(loaded.get())
      ->LoadObjectDirectlyFromStorage(loaded.get(), *emptied, nullptr);
  EXPECT_EQ(loaded->Property<TIPBlob>("Small")->Value()->Size(), 0);
}

TEST_P(IPBlobPersistersTest, SettingsKeepBlobsAndImagesUnderTheirKinds) {
  storage_test::ScopedLayout layout(GetParam());
  auto settings = TQvxSettings::Create(nullptr);
  {
    TBytesStream bytes(Bytes{9, 8, 7});
    settings->SetBLOB("Key", &bytes);
  }
  TPngImage png;
  png.LoadFromBytes(PngBytes());
  settings->SetGraphic("Logo", &png);

  THPObject* persister = THierarchicPersisters::GetPersisterForObject(settings.get());
  std::unique_ptr<THierarchicStorage> written = persister->BuildStorageFor(settings.get(), GetParam().Class);
  EXPECT_NE(written->GetChildByName("BLOB"), nullptr);
  EXPECT_NE(written->GetChildByName("Image"), nullptr);
  TMemoryStream stream;
  written->SaveToStream(stream);
  stream.SetPosition(0);
  std::unique_ptr<THierarchicStorage> tree = GetParam().Class->Create("");
  tree->LoadFromStream(stream, "", false);

  auto loaded = TQvxSettings::Create(nullptr);
  persister->LoadObjectDirectlyFromStorage(loaded.get(), *tree, nullptr);
  auto* loadedBlob = dynamic_cast<TIPBlob*>(loaded->GetIntrinsicPropertyByName("key"));
  ASSERT_NE(loadedBlob, nullptr);
  EXPECT_EQ(&loadedBlob->ClassType(), &TIPBlob::StaticClassType());
  TMemoryStream* blob = loaded->GetNewBlob("KEY");
  ASSERT_EQ(blob, loadedBlob->Value());
  EXPECT_EQ(blob->Position(), 0);
  EXPECT_EQ(ContentOf(loadedBlob), (Bytes{9, 8, 7}));
  std::unique_ptr<TGraphic> logo = loaded->GetNewGraphic(" logo ");
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(&logo->GraphicClassType(), &TPngImage::StaticClassType());
  EXPECT_EQ(logo->Width(), 4);
  EXPECT_EQ(logo->Height(), 3);
}

TEST(SettingsMediaTest, GettersAnswerOnlyTheirKindsAndSettersReplaceOtherKinds) {
  auto settings = TQvxSettings::Create(nullptr);
  settings->SetString("Key", "text");
  EXPECT_EQ(settings->GetNewBlob("Key"), nullptr);
  EXPECT_EQ(settings->GetNewGraphic("Key"), nullptr);
  EXPECT_EQ(settings->GetNewBlob("Missing"), nullptr);
  EXPECT_EQ(settings->GetNewGraphic("Missing"), nullptr);

  TBytesStream bytes(Bytes{1, 2});
  settings->SetBLOB("Key", &bytes);  // the text setting gives way to a byte block
  EXPECT_EQ(settings->GetString("Key", "default"), "default");
  ASSERT_NE(settings->GetNewBlob("Key"), nullptr);
  EXPECT_EQ(settings->GetNewBlob("Key")->Size(), 2);
  settings->SetBLOB("Key", nullptr);  // nothing empties it
  EXPECT_EQ(settings->GetNewBlob("Key")->Size(), 0);

  settings->SetGraphic("Logo", nullptr);  // an empty picture setting gives no picture
  EXPECT_EQ(settings->GetNewGraphic("Logo"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, IPBlobPersistersTest, testing::ValuesIn(storage_test::AllBackEnds()),
                         storage_test::BackEndName);

}  // namespace ip_blob_persisters_test
}  // namespace qvx
