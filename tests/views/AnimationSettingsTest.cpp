/*
 * Checks how animation settings travel to and from the registry, and the rules the dialog applies
 * to what is typed. Settings start from SetDefaults, are overlaid by whatever ReadFromRegistry
 * finds, and go back as a group through WriteToRegistry. Two tests replace the process-wide
 * registry store, one to count changes and one to measure memory on real key files, and put the
 * previous store back at their end. The last test needs no registry and covers numbers, keys, file
 * names and call types.
 */
#include "ui/views/AnimationSettings.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/Registry.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/CountingRegistryStore.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedRegistry.h"
#include "visualization/core/GlobalGUIDefinitions.h"

namespace qvx {
namespace animation_settings_test {

TEST(AnimationSettingsTest, WrittenSettingsReadBackAndMissingValuesKeepTheDefaults) {
  test::ScopedRegistry registry;
  TAnimationSettings settings;
  settings.SetDefaults(600, 400);
  // A failed read must leave the defaults untouched, which the checks below confirm.
  EXPECT_FALSE(settings.ReadFromRegistry()) << "no key yet";
  EXPECT_EQ(settings.ImageWidth, 600);
  EXPECT_EQ(settings.ImageHeight, 400);
  EXPECT_TRUE(settings.LockAspectRatio);
  EXPECT_TRUE(settings.ShowLegend);
  EXPECT_EQ(settings.RotationSteps, 90);
  EXPECT_EQ(settings.AnimationSpeed, 30);
  EXPECT_EQ(settings.Compressor, "");

  TAnimationSettings chosen = settings;
  chosen.ImageWidth = 1280;
  chosen.ImageHeight = 720;
  chosen.LockAspectRatio = false;
  chosen.ShowAnimation = chosen.ShowTitle = chosen.ShowRulers = chosen.RotateCamera = true;
  chosen.UseCurrentLegendAndDeformation = true;
  chosen.ShowLegend = false;
  chosen.Compressor = "MJPEG (Motion JPEG)";
  chosen.RotationSteps = 36;
  chosen.AnimationSpeed = 25;
  chosen.WriteToRegistry();
  TAnimationSettings read;
  // The defaults differ from the written size, so 1280 and 720 can only have come from the
  // registry.
  read.SetDefaults(10, 10);
  ASSERT_TRUE(read.ReadFromRegistry());
  EXPECT_EQ(read.ImageWidth, 1280);
  EXPECT_EQ(read.ImageHeight, 720);
  EXPECT_FALSE(read.LockAspectRatio);
  EXPECT_TRUE(read.ShowAnimation && read.ShowTitle && read.ShowRulers && read.RotateCamera);
  EXPECT_TRUE(read.UseCurrentLegendAndDeformation);
  EXPECT_FALSE(read.ShowLegend);
  EXPECT_EQ(read.Compressor, "MJPEG (Motion JPEG)");
  EXPECT_EQ(read.RotationSteps, 36);
  EXPECT_EQ(read.AnimationSpeed, 25);

  // A key with two values only, one of them a Boolean stored as 7.
  TRegistry raw;
  raw.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
  // The full set written above must go first, or its values would fill the gaps this part needs.
  raw.DeleteKey(TGlobalGUIDefinitionsRegistry::GetAnimationSettingsKey());
  ASSERT_TRUE(raw.OpenKey(TGlobalGUIDefinitionsRegistry::GetAnimationSettingsKey(), true));
  raw.WriteInteger("RotateCamera", 7);
  raw.WriteInteger("AnimationSpeed", 12);
  TAnimationSettings partial;
  partial.SetDefaults(600, 400);
  // Missing values don't make the read fail: it returns true once the key exists and what is there
  // can be read.
  ASSERT_TRUE(partial.ReadFromRegistry());
  EXPECT_TRUE(partial.RotateCamera);
  EXPECT_EQ(partial.AnimationSpeed, 12);
  EXPECT_EQ(partial.ImageWidth, 600);
  EXPECT_EQ(partial.RotationSteps, 90);
  // A value of the wrong type: reading stops there, what came before stays read.
  raw.WriteString("ImageHeight", "tall");
  // The width is stored after the faulty height and is still read, so reading follows its own
  // fixed order and not the order in the key. A false result can therefore leave some members
  // changed: here the width is 320 while the height keeps its default of 400.
  raw.WriteInteger("ImageWidth", 320);
  TAnimationSettings wrong;
  wrong.SetDefaults(600, 400);
  EXPECT_FALSE(wrong.ReadFromRegistry());
  EXPECT_EQ(wrong.ImageWidth, 320);
  EXPECT_EQ(wrong.ImageHeight, 400);
}

// The twelve values go to the store in one change (a key file of many values is written once, not twelve times);
// the key's other values and sub-keys stay.
TEST(AnimationSettingsTest, TheSettingsAreWrittenInOneChangeThatKeepsTheRestOfTheKey) {
  const auto store = std::make_shared<test::CountingRegistryStore>();
  // SetRegistryStore hands back the store it replaces, which has to be kept and set again at the
  // end because later tests in the process use it.
  const std::shared_ptr<IRegistryStore> previous = SetRegistryStore(store);
  const std::string key = TGlobalGUIDefinitionsRegistry::GetAnimationSettingsKey();
  TRegistry raw;
  raw.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
  ASSERT_TRUE(raw.OpenKey(key + "Sub", true));
  raw.WriteString("Inner", "kept");
  ASSERT_TRUE(raw.OpenKey(key, false));
  // "Other" is stored first and ImageWidth second. That puts ImageWidth at index 1, and the check
  // on names[1] below shows that overwriting it doesn't move it to the end.
  raw.WriteInteger("Other", 5);
  raw.WriteInteger("ImageWidth", 1);
  TAnimationSettings settings;
  settings.SetDefaults(640, 480);
  settings.Compressor = "MJPEG";
  // The preparing writes were counted as well, so the counter starts again just before the call
  // being measured.
  store->Changes = 0;
  settings.WriteToRegistry();
  EXPECT_EQ(store->Changes, 1);
  const std::vector<std::string> names = raw.GetValueNames();
  // Twelve settings plus "Other" make 13; the ImageWidth written beforehand is one of the twelve
  // and isn't added again.
  ASSERT_EQ(names.size(), 13u);
  EXPECT_EQ(names[1], "ImageWidth") << "a value written again keeps its place";
  EXPECT_EQ(raw.ReadInteger("Other"), 5);
  TAnimationSettings read;
  ASSERT_TRUE(read.ReadFromRegistry());
  EXPECT_EQ(read.ImageWidth, 640);
  EXPECT_EQ(read.Compressor, "MJPEG");
  EXPECT_TRUE(read.LockAspectRatio);
  ASSERT_TRUE(raw.OpenKey(key + "Sub", false));
  EXPECT_EQ(raw.ReadString("Inner"), "kept");
  SetRegistryStore(previous);
}

// Read from and written into a key file of many other values, the settings
// take at most 14 times the file in memory: the store reads the file's key into
// its key tree and writes it from that tree, with no JSON tree between, and
// keeps one tree of the file at a time (11 times; with the JSON trees and the
// text written whole, 19 times).
TEST(AnimationSettingsTest, WritingIntoAKeyFileOfManyValuesTakesFewTimesTheFile) {
  namespace fs = std::filesystem;
  // Declared before the store, so the folder is destroyed after this test's own reference to the
  // store.
  const test::ScopedTempFolder folder;
  const fs::path base = folder.Folder();
  const auto store =
      std::make_shared<TFileRegistryStore>(std::array<fs::path, 3>{base / "HKCR", base / "HKCU", base / "HKLM"});
  const std::shared_ptr<IRegistryStore> previous = SetRegistryStore(store);
  const std::string key = TGlobalGUIDefinitionsRegistry::GetAnimationSettingsKey();
  TRegistryValueList many;
  for (int i = 0; i < 16384; ++i) many.emplace_back("v" + std::to_string(i), TRegistryValue::Int(i));
  TRegistry raw;
  raw.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
  ASSERT_TRUE(raw.OpenKey(key, true));
  raw.WriteValues(many);
  // clear alone would keep the vector's capacity; shrink_to_fit asks for that memory to be given
  // back before the measurement.
  many.clear();
  many.shrink_to_fit();
  TAnimationSettings settings;
  settings.SetDefaults(640, 480);
  settings.WriteToRegistry();
  // The file as another program may write it: without spaces, 40 bytes a value.
  fs::path file;
  // The largest JSON file under HKCU is taken as the key's file, since the 16384 values outweigh
  // any other file there.
  for (const auto& entry : fs::recursive_directory_iterator(base / "HKCU"))
    if (entry.path().extension() == ".json" && (file.empty() || entry.file_size() > fs::file_size(file)))
      file = entry.path();
  {
    // The text is read completely before the same file is opened again and truncated. The output
    // stream is a temporary, so it is flushed and closed at the end of its statement, and the size
    // taken below is the final one. ordered_json keeps the members in their order, where the plain
    // json type would sort them by name.
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << nlohmann::ordered_json::parse(text).dump();
  }
  const std::uintmax_t fileSize = fs::file_size(file);
  // Guards the measurement itself: at least 30 bytes a value means the file really holds the bulk
  // values, so the limit below is a multiple of a large file.
  ASSERT_GT(fileSize, 16384u * 30);

  // As the dialog does: read, then write.
  test::counting_allocator::StartCounting();
  // EXPECT and not ASSERT, because a failing ASSERT would leave the test before StopCounting.
  EXPECT_TRUE(settings.ReadFromRegistry());
  // Another size than the 640 × 480 already in the file, so reading 800 back proves that the
  // measured write took place.
  settings.SetDefaults(800, 600);
  settings.WriteToRegistry();
  test::counting_allocator::StopCounting();
  const std::int64_t peak = test::counting_allocator::PeakBytes();
  TAnimationSettings read;
  ASSERT_TRUE(read.ReadFromRegistry());
  EXPECT_EQ(read.ImageWidth, 800);
  // The last of the bulk values is still there, so the rewrite kept the values that don't belong
  // to the settings.
  EXPECT_EQ(raw.ReadInteger("v16383"), 16383);
  // At 40 bytes a value the file is about 655,000 bytes, which puts the limit near 9.2 million.
  EXPECT_LT(peak, 14 * static_cast<std::int64_t>(fileSize)) << "file of " << fileSize << " bytes";
  SetRegistryStore(previous);
}

TEST(AnimationSettingsTest, TheDialogsRulesOfNumbersAndNames) {
  // The first argument is height divided by width: 800 × 400 / 600 = 533.3, rounded to 533.
  EXPECT_EQ(LockedImageHeight(400.0 / 600.0, 800), 533);
  EXPECT_EQ(LockedImageHeight(0.5, 5), 2) << "halves go to the even neighbour";
  // 3.5 goes up to 4 while 2.5 above goes down to 2; plain rounding up would give 3 there.
  EXPECT_EQ(LockedImageHeight(0.5, 7), 4);
  EXPECT_EQ(LockedImageHeight(0.5, 0), 0);

  struct Value {
    const char* Text;
    std::int32_t Expected;
  };
  // The whole text must be a number that fits 32 bits. "12a" isn't read as 12, and 99999999999
  // exceeds 2147483647, so both give the fallback, which is 0 unless a second argument sets it.
  for (const Value& v : std::vector<Value>{{"800", 800}, {"", 0}, {"12a", 0}, {"-5", -5}, {"99999999999", 0}})
    EXPECT_EQ(AnimationEditValue(v.Text), v.Expected) << v.Text;
  EXPECT_EQ(AnimationEditValue("x", 90), 90);

  // A digit is accepted while the text has fewer than six characters. Backspace and 127 pass even
  // when it is full, or a full field could no longer be corrected. A minus can't be typed,
  // although AnimationEditValue does parse "-5".
  EXPECT_TRUE(AnimationEditAcceptsKey("12345", U'6'));
  EXPECT_FALSE(AnimationEditAcceptsKey("123456", U'7'));
  EXPECT_TRUE(AnimationEditAcceptsKey("123456", 8)) << "backspace";
  EXPECT_TRUE(AnimationEditAcceptsKey("123456", 127));
  EXPECT_FALSE(AnimationEditAcceptsKey("1", U'a'));
  EXPECT_FALSE(AnimationEditAcceptsKey("1", U'-'));

  struct Name {
    const char* Typed;
    const char* Completed;
  };
  // Only the last part of the path is searched for an extension, so the dot in "/films.old"
  // doesn't count. A lone closing dot is completed rather than doubled, and an extension already
  // there is kept, whatever it is and in whatever case.
  for (const Name& n : std::vector<Name>{{"/films/box", "/films/box.avi"},
                                         {"/films/box.", "/films/box.avi"},
                                         {"/films/box.mp4", "/films/box.mp4"},
                                         {"/films.old/box", "/films.old/box.avi"},
                                         {"/films/box.AVI", "/films/box.AVI"}})
    EXPECT_EQ(CompleteAnimationFileName(n.Typed), n.Completed) << n.Typed;

  EXPECT_EQ(ProposedAnimationFileName("/work/tmp", "Box.p3d/Box.vpi", "Box", "/opt/program"), "/work/tmp/Box.avi");
  // With an empty project path, both the working folder and the title are ignored: the name is
  // "Untitled" in the program's folder.
  EXPECT_EQ(ProposedAnimationFileName("/work/tmp", "", "Box", "/opt/program"), "/opt/program/Untitled.avi");
  // Folder and title are both cleaned: angle brackets are dropped, and a tab or line break becomes
  // a backslash with a capital letter, so "Box", line break, "1" turns into Box\N1.
  EXPECT_EQ(ProposedAnimationFileName("/work/<a>\tb", "p/Box.vpi", "Box\n1", "/opt"), "/work/a\\Tb/Box\\N1.avi");

  EXPECT_TRUE(AnimationShowsSteps(TCallType::cltCalculationResults));
  EXPECT_TRUE(AnimationShowsSteps(TCallType::cltPreviewIntermediateResults));
  EXPECT_FALSE(AnimationShowsSteps(TCallType::cltPreview));
  EXPECT_TRUE(AnimationHasNoSteps(static_cast<TCallType>(1)));
  EXPECT_TRUE(AnimationHasNoSteps(static_cast<TCallType>(9)));
  EXPECT_FALSE(AnimationHasNoSteps(TCallType::cltCalculationResults));
}

}  // namespace animation_settings_test
}  // namespace qvx
