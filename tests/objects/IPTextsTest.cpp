/*
 * Exercises the text properties, from the cleaning rule of each class to writes, loads,
 * comparisons, assignment and renaming on a live object. The two cleaning tests ask the class
 * objects directly and need no owner. The others work on object o of the fixture and read the
 * stored value, the manager's undo names and the notification counter after a write. Text is
 * cleaned first and compared with the stored text second, so the expected results are all in terms
 * of the cleaned text.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/VarRecUtils.h"
#include "objects/QvxObjectManager.h"
#include "tests/objects/ObservableTestClasses.h"
#include "tests/objects/TextBlobTestClasses.h"

namespace qvx {
namespace ip_texts_test {

using observable_test::NotificationCounter;
using text_blob_test::TextsAndBlobsFixture;
using text_blob_test::TTextsAndBlobs;

struct IPTextsTest : TextsAndBlobsFixture {};

TEST(IPTextCleaningTest, EachClassCleansByItsOwnRule) {
  struct Case {
    const TIPTextClass* Class;
    std::string Written, Stored;
  };
  const TIPTextClass* text = &TIPText::StaticClassType();
  const TIPTextClass* large = &TIPLargeText::StaticClassType();
  const TIPTextClass* free = &TIPFreeText::StaticClassType();
  // Two literals need care when edited. The explicit length 4 keeps the embedded null character,
  // at which a plain C string would end. The last UTF-8 byte and the letter e are separate
  // literals because a hex escape would otherwise take the e as another digit.
  for (const Case& c : {
           // A CR LF pair counts as one line break and gives one blank, a tab gives one blank, and
           // the outer blanks go. The next case has two pairs and so keeps two blanks.
           Case{text, "  a\r\nb\tc  ", "a b c"},
           Case{text, "a\r\n\r\nb", "a  b"},
           Case{text, "a\r\n", "a"},                       // trimmed, not turned into a blank
           Case{text, "a\rb\nc", "a b c"},                 // lone CR and LF
           Case{text, std::string("a\0b\x1f", 4), "a b"},  // other control characters; the trailing one is trimmed
           Case{text, "a   b", "a   b"},                   // inner runs stay
           Case{text, " \t\r\n ", ""},
           Case{text,
                "\tGr\xC3\xB6\xC3\x9F"
                "e ",
                "Gr\xC3\xB6\xC3\x9F"
                "e"},
           Case{large, " x\r\ny ", "x y"},
           Case{free, "  a\r\nb\t ", "  a\r\nb\t "},
       }) {
    EXPECT_EQ(c.Class->CleanText(c.Written), c.Stored) << c.Class->ClassName() << ": " << c.Written;
  }
  // Classes that add nothing clean as TIPText.
  EXPECT_EQ(TIPPassword::StaticClassType().CleanText(" p\tw "), "p w");
  EXPECT_EQ(TIPCaption::StaticClassType().CleanText(" p\tw "), "p w");
}

TEST(IPTextCleaningTest, TypeNamesAndRegistration) {
  struct Case {
    const TQvxObjectClass* Class;
    const char* TypeName;
  };
  // Several classes answer the same type name, so a type name does not identify a class. The
  // registry checks below show which class a shared name leads to.
  for (const Case& c :
       {Case{&TIPText::StaticClassType(), "Text"}, Case{&TIPLargeText::StaticClassType(), "LargeText"},
        Case{&TIPFreeText::StaticClassType(), "FreeText"}, Case{&TIPIdentification::StaticClassType(), "Text"},
        Case{&TIPCaption::StaticClassType(), "Text"}, Case{&TIPFormattedText::StaticClassType(), "Text"},
        Case{&TIPPassword::StaticClassType(), "Text"}, Case{&TIPName::StaticClassType(), "Text"}})
    EXPECT_EQ(c.Class->GetObjectTypeName(), c.TypeName) << c.Class->ClassName();
  // Only the text and the large text are found by type name.
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("text"), &TIPText::StaticClassType());
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("LARGETEXT"), &TIPLargeText::StaticClassType());
  // A class can have a type name and still not be found by it: TIPFreeText answers FreeText above,
  // yet the lookup gives null.
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("FreeText"), nullptr);
}

TEST_F(IPTextsTest, AWriteStoresTheCleanedTextAsOneUndoStepOnlyWhenItChanges) {
  TIPText* title = o->Title();
  EXPECT_TRUE(title->IsEmpty());
  title->SetValue("  a\r\nb\tc  ");
  EXPECT_EQ(title->Value(), "a b c");
  EXPECT_TRUE(title->Initialized());
  EXPECT_EQ(counter.Count(), 1);
  // The undo name quotes the stored text, not the written one. Index 0 is the newest step.
  EXPECT_EQ(manager.GetUndoName(0), "Set Sheet.Title to \"a b c\"");
  const int steps = manager.UndoCount();
  // Each of the three cleans to the stored "a b c". In the last one the pair becomes a blank and
  // the trailing LF is trimmed, so the write ends without a step or a notification.
  for (const char* same : {"a b c", " a b c ", "a\r\nb c\n"}) title->SetValue(same);
  EXPECT_EQ(manager.UndoCount(), steps);
  EXPECT_EQ(counter.Count(), 1);
  title->SetValue("A b c");  // case counts
  EXPECT_EQ(counter.Count(), 2);
  // Two steps exist by now. The first undo takes back the change of case, the second the original
  // write, which leaves the title empty again.
  manager.Undo();
  EXPECT_EQ(title->Value(), "a b c");
  manager.Undo();
  EXPECT_TRUE(title->IsEmpty());

  o->Notes()->SetValue("line 1\r\nline 2");
  EXPECT_EQ(o->Notes()->Value(), "line 1 line 2");
  o->Raw()->SetValue("  line 1\r\nline 2 ");
  EXPECT_EQ(o->Raw()->Value(), "  line 1\r\nline 2 ");
  // Comments are a large text.
  o->SetComments("x\ty");
  EXPECT_EQ(o->GetComments(), "x y");
}

TEST_F(IPTextsTest, APasswordStaysOutOfUndoDescriptionsAndShownIsAPlainFlag) {
  TIPPassword* secret = o->Secret();
  EXPECT_FALSE(secret->Shown());
  secret->SetShown(true);
  EXPECT_TRUE(secret->Shown());
  // Changing the flag is no change of value, so the owner's observer hears nothing.
  EXPECT_EQ(counter.Count(), 0);
  secret->SetValue(" hunter2 ");
  EXPECT_EQ(secret->Value(), "hunter2");
  // The undo name has empty quotes although a text was stored. The saved record further down does
  // carry the full text.
  EXPECT_EQ(manager.GetUndoName(0), "Set Sheet.Secret to \"\"");
  TVarRec saved;
  EXPECT_TRUE(secret->SaveValue(saved));
  EXPECT_EQ(saved.VString(), "hunter2");
}

TEST_F(IPTextsTest, RecordsOfOtherKindsAreRefusedWithAnErrorAndLeaveTheValue) {
  TIPText* title = o->Title();
  // Loading goes through the same cleaning as a write: " loaded " arrives without its outer
  // blanks.
  EXPECT_TRUE(title->LoadValue(TVarRec(" loaded ")));
  EXPECT_EQ(title->Value(), "loaded");
  TVarRec saved;
  EXPECT_TRUE(title->SaveValue(saved));
  EXPECT_EQ(saved.VType(), TVarRecKind::vkUnicodeString);
  EXPECT_EQ(saved.VString(), "loaded");
  // A text property raises an error for a record of the wrong kind instead of returning false. The
  // Ansi string is refused as well, while the wide string below is accepted.
  for (const TVarRec& wrong :
       {TVarRec(1), TVarRec(2.5), TVarRec(true), TVarRec::FromText(TVarRecKind::vkAnsiString, "x")}) {
    try {
      title->LoadValue(wrong);
      // ADD_FAILURE lets the loop go on to the remaining kinds, where FAIL would leave the test at
      // the first one.
      ADD_FAILURE() << "no error for kind " << static_cast<int>(wrong.VType());
    } catch (const EVarRec& e) {
      EXPECT_STREQ(e.what(), "Could not retrieve String from TVarRec");
    }
  }
  EXPECT_EQ(title->Value(), "loaded");
  EXPECT_TRUE(title->LoadValue(TVarRec::FromText(TVarRecKind::vkWideString, "wide")));
  EXPECT_EQ(title->Value(), "wide");
}

TEST_F(IPTextsTest, ComparisonsAreOrdinalAndCaseSensitive) {
  TIPText* title = o->Title();
  EXPECT_EQ(title->CompareValues(TVarRec("abc"), TVarRec("abc")), 0);
  // The comparison goes by character code, 66 for 'B' against 97 for 'a', so every capital of the
  // basic alphabet sorts before its small letters.
  EXPECT_EQ(title->CompareValues(TVarRec("B"), TVarRec("a")), -1);  // 'B' sorts before 'a'
  EXPECT_EQ(title->CompareValues(TVarRec("abd"), TVarRec("abc")), 1);
  // When one text is the beginning of the other, the shorter sorts first.
  EXPECT_EQ(title->CompareValues(TVarRec("ab"), TVarRec("abc")), -1);

  auto other = TTextsAndBlobs::Create(nullptr);
  title->SetValue("Abc");
  other->Notes()->SetValue("abc");
  // Title and Notes are of different text classes, yet their values can be compared, in both
  // directions.
  EXPECT_FALSE(title->HasSameValueAs(other->Notes()));
  other->Notes()->SetValue("Abc");
  EXPECT_TRUE(title->HasSameValueAs(other->Notes()));
  EXPECT_TRUE(other->Notes()->HasSameValueAs(title));
  EXPECT_FALSE(title->HasSameValueAs(other->Data()));
}

TEST_F(IPTextsTest, AssignCleansAgainByTheDestinationsRule) {
  auto other = TTextsAndBlobs::Create(nullptr);
  other->Raw()->SetValue(" one\r\ntwo ");
  // The source holds outer blanks and a line break. Notes reduces them to "one two", while Raw
  // below takes the same source unchanged.
  o->Notes()->Assign(other->Raw());
  EXPECT_EQ(o->Notes()->Value(), "one two");
  o->Raw()->Assign(other->Raw());
  EXPECT_EQ(o->Raw()->Value(), " one\r\ntwo ");
}

TEST_F(IPTextsTest, TheNamePropertyIsTheOwnersNameAndRecordsNothingItself) {
  TIPText* name = o->NameProperty();
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(name->IsDerived());
  // If the property recorded its own change too, a rename through it would need two undos. One
  // undo below is enough to return from "ViaProperty" to "Renamed".
  EXPECT_FALSE(name->GetRevertEnabled());
  o->SetName("Renamed");
  EXPECT_EQ(name->Value(), "Renamed");
  name->SetValue("ViaProperty");
  EXPECT_EQ(o->Name(), "ViaProperty");
  EXPECT_TRUE(name->Initialized());
  // The owner's rename is the undo step.
  manager.Undo();
  EXPECT_EQ(o->Name(), "Renamed");
  // Names are not copied between objects; the comparison compares the owners' names.
  auto other = TTextsAndBlobs::Create(nullptr);
  other->SetName("Other");
  name->Assign(other->NameProperty());
  EXPECT_EQ(o->Name(), "Renamed");
  EXPECT_FALSE(name->HasSameValueAs(other->NameProperty()));
  other->SetName("Renamed2");
  o->SetName("Renamed2");
  EXPECT_TRUE(name->HasSameValueAs(other->NameProperty()));
}

TEST_F(IPTextsTest, APermanentlyReadOnlyOwnerRefusesEveryWrite) {
  auto other = TTextsAndBlobs::Create(nullptr);
  other->Title()->SetValue("x");
  o->Title()->SetValue("before");
  // The title has to be filled before this line, since no write gets through afterwards.
  o->SetIsPermanentlyReadOnly(true);
  const std::string message = "Cannot modify Title while owner Sheet is marked as read-only";
  // Each lambda has a type of its own, so the list needs std::function as a common element type.
  // Setter, load and assignment must all end in the same message.
  for (const auto& write : std::initializer_list<std::function<void()>>{
           [&] { o->Title()->SetValue("after"); }, [&] { o->Title()->LoadValue(TVarRec("after")); },
           [&] { o->Title()->Assign(other->Title()); }}) {
    try {
      write();
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
  EXPECT_EQ(o->Title()->Value(), "before");
}

}  // namespace ip_texts_test
}  // namespace qvx
