/*
 * Checks the handler layer below the server: how a path picks a handler class, what one run of a
 * handler leaves behind, and how objects and values are described in replies. Small handler
 * classes with fixed answers are entered in the static registry for one scope, so tests see which
 * class wins by level and order. Other tests make a handler directly from a parser and the
 * callback of the fake adapters, then read its status, text and content. Parser and fakes are
 * passed by pointer or callback and are declared before the handlers that use them, so they
 * outlive them.
 */
#include "scripting/AppServerInterface.h"

#include <gtest/gtest.h>

#include "core/UniqueID.h"
#include "objects/QvxIPEnumerations.h"
#include "project/QASContentData.h"
#include "tests/support/FakeQASAdapters.h"

namespace qvx::request_handlers_test {

using test::FakeQASAdapters;

// A handler that records its runs; its level for a path is its second part's
// number when the first part is "level", else the default rule.
template <int N>
class TRecordingHandler : public TQASRequestHandler {
  QVX_REQUEST_HANDLER(TRecordingHandler, TQASRequestHandler)

public:
  using TQASRequestHandler::TQASRequestHandler;
  // Numbers below 10 share the name "same", so two of these classes claim the same path at an
  // equal level and only the order of registration can decide between them.
  static std::string GetHandlerName() { return N < 10 ? "same" : "other"; }
  int Runs = 0;
  // Left empty, the run skips TryReadRequest and ReadResult keeps its initial true, so a test of
  // failed reads must set this before Handle.
  std::function<void()> Read;
  bool ReadResult = true;

protected:
  void _Handle(TQASContentData*) override {
    // Counted before anything can throw, and written into the reply below, so the kept reply shows
    // which run made it.
    ++Runs;
    // A failed read doesn't end the run: the status is set, ReadResult turns false and the reply
    // content is still made.
    if (Read) ReadResult = TryReadRequest(Read, 400, "Syntax of request could not be understood by the server.");
    auto reply = std::make_unique<TCDObject>(true);
    reply->AddInteger("run", Runs);
    SetResponseContent(std::move(reply));
  }
};

// Claims paths whose first part is "level" with a rank fixed at compile time, so several ranks can
// compete for one path. A lower number wins.
template <int Level>
class TLevelHandler : public TQASRequestHandler {
  QVX_REQUEST_HANDLER(TLevelHandler, TQASRequestHandler)

public:
  using TQASRequestHandler::TQASRequestHandler;
  static std::string GetHandlerName() { return "level"; }
  // Takes the place of the default rule by name. The -1 takes the class out of the choice, so
  // "/nothing" finds no handler even while these classes are registered.
  static int SupportLevel(const TURIParser& AParser) { return IsFirstPathPart(AParser, "level") ? Level : -1; }

protected:
  void _Handle(TQASContentData*) override {}
};

// Gives the tests a concrete TRHQuery whose run does nothing, so that the checks and lookups it
// inherits can be called one by one. The using declaration for CheckActiveProject makes that
// method callable from the tests.
class TQueryHandler : public TRHQuery {
  QVX_REQUEST_HANDLER(TQueryHandler, TRHQuery)

public:
  using TRHQuery::TRHQuery;
  static std::string GetHandlerName() { return "query"; }
  using TRHCustom::CheckActiveProject;

protected:
  void _Handle(TQASContentData*) override {}
};

// Registers handler classes for the test's lifetime, in the order given.
class ScopedHandlerClasses {
public:
  // Registers in list order, which is part of what is tested: among equal levels the class
  // registered first is chosen.
  explicit ScopedHandlerClasses(std::initializer_list<const TQASRequestHandlerClass*> AClasses) : FClasses(AClasses) {
    for (const TQASRequestHandlerClass* handlerClass : FClasses) handlerClass->RegisterSelf();
  }
  // The registry outlives the test, so a class left in it would take part in the choices of later
  // tests.
  ~ScopedHandlerClasses() {
    for (const TQASRequestHandlerClass* handlerClass : FClasses) handlerClass->UnregisterSelf();
  }
  // A copy would unregister the same classes a second time when it is destroyed.
  ScopedHandlerClasses(const ScopedHandlerClasses&) = delete;
  ScopedHandlerClasses& operator=(const ScopedHandlerClasses&) = delete;

private:
  // Points to the static class objects and owns none of them.
  std::vector<const TQASRequestHandlerClass*> FClasses;
};

TEST(RequestHandlersTest, PathPartsAreTrimmedAndEmptyPartsDropped) {
  // Split at the slashes, the text holds "commands", an empty part, " x " and empty ends; trimming
  // and dropping leave two parts.
  EXPECT_EQ(TURIParser("/commands// x /").PathParts(), (std::vector<std::string>{"commands", "x"}));
  EXPECT_EQ(TURIParser("/").PathPartCount(), 0);
  EXPECT_EQ(TURIParser("").PathPartCount(), 0);
  // The comparison ignores case, and a path without parts matches nothing instead of reading a
  // first part that isn't there.
  EXPECT_TRUE(TQASRequestHandler::IsFirstPathPart(TURIParser("/COMMANDS/1"), "commands"));
  EXPECT_FALSE(TQASRequestHandler::IsFirstPathPart(TURIParser("/"), "commands"));
}

TEST(RequestHandlersTest, TheRegistryChoosesLevelZeroAtOnceElseTheLowestLevelFirstRegistered) {
  // Registered in this order: two classes of equal level for "same", then levels 2 and 3 for
  // "level".
  ScopedHandlerClasses classes{&TRecordingHandler<1>::StaticClassType(), &TRecordingHandler<2>::StaticClassType(),
                               &TLevelHandler<2>::StaticClassType(), &TLevelHandler<3>::StaticClassType()};
  EXPECT_EQ(TQASRequestHandlerRegistry::GetHandlerClassFor(TURIParser("/Same/x")),
            &TRecordingHandler<1>::StaticClassType());
  // Both level classes accept the path; 2 is below 3, so TLevelHandler<2> is taken.
  EXPECT_EQ(TQASRequestHandlerRegistry::GetHandlerClassFor(TURIParser("/level")), &TLevelHandler<2>::StaticClassType());
  EXPECT_EQ(TQASRequestHandlerRegistry::GetHandlerClassFor(TURIParser("/nothing")), nullptr);
  EXPECT_EQ(TQASRequestHandlerRegistry::GetHandlerClassFor(TURIParser("/")), nullptr);
  {
    // Registered after levels 2 and 3 and still chosen: order counts only between equal levels.
    ScopedHandlerClasses better{&TLevelHandler<1>::StaticClassType()};
    EXPECT_EQ(TQASRequestHandlerRegistry::GetHandlerClassFor(TURIParser("/level")),
              &TLevelHandler<1>::StaticClassType());
    // Level 0 wins though it comes last of four candidates. Both inner registrations end with this
    // block, so the outer four classes are left for the lines below.
    ScopedHandlerClasses best{&TLevelHandler<0>::StaticClassType()};
    EXPECT_EQ(TQASRequestHandlerRegistry::GetHandlerClassFor(TURIParser("/level")),
              &TLevelHandler<0>::StaticClassType());
  }
  TURIParser parser("/same");
  std::unique_ptr<TQASRequestHandler> handler = TQASRequestHandlerRegistry::CreateHandlerFor(&parser, nullptr);
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(&handler->ClassType(), &TRecordingHandler<1>::StaticClassType());
  // This is the default of the base class; the TRHQuery handler tested further down asks for
  // rhlWrite.
  EXPECT_EQ(handler->GetRequiredLocking(), rhlNone);
}

TEST(RequestHandlersTest, AHandlerServesOneRequestAndKeepsItsReplyWhenCalledAgain) {
  TURIParser parser("/same");
  TRecordingHandler<1> handler(&parser, nullptr);
  handler.Handle(nullptr);
  try {
    // The second call throws before _Handle is reached, which Runs staying at 1 confirms.
    handler.Handle(nullptr);
    FAIL() << "handled twice";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Handler called more than once but intended for single use only.");
  }
  EXPECT_EQ(handler.Runs, 1);
  // The cast holds because _Handle of this class sets a TCDObject. The value 1 shows that the
  // refused call left the first reply in place.
  EXPECT_EQ(static_cast<TCDObject*>(handler.ResponseContent())->GetInteger("run", 0), 1);
  // Zero means that the handler set no status of its own.
  EXPECT_EQ(handler.ResponseNr(), 0);
}

TEST(RequestHandlersTest, TryReadRequestTurnsMissingAndMistypedMembersIntoTheStatus) {
  TCDObject request(true);
  request.AddString("text", "x");
  const struct {
    const char* Name;
    std::function<void()> Read;
  } failing[] = {
      {"missing member", [&request] { request.GetItem("absent"); }},
      {"member of another kind", [&request] { request.GetCDArray("text"); }},
  };
  TURIParser parser("/same");
  for (const auto& c : failing) {
    TRecordingHandler<1> handler(&parser, nullptr);
    handler.Read = c.Read;
    handler.Handle(&request);
    EXPECT_FALSE(handler.ReadResult) << c.Name;
    EXPECT_EQ(handler.ResponseNr(), 400) << c.Name;
    EXPECT_EQ(handler.ResponseText(), "Syntax of request could not be understood by the server.");
  }
  TRecordingHandler<1> other(&parser, nullptr);
  // Only errors about the members of the request become a status. Another exception passes through
  // TryReadRequest and Handle to the caller, so it isn't reported as bad syntax.
  other.Read = [] { throw EConvertError("other"); };
  EXPECT_THROW(other.Handle(&request), EConvertError);
  TRecordingHandler<1> fine(&parser, nullptr);
  fine.Read = [&request] { request.GetItem("text"); };
  fine.Handle(&request);
  EXPECT_TRUE(fine.ReadResult);
  EXPECT_EQ(fine.ResponseNr(), 0);
}

TEST(RequestHandlersTest, CustomHandlersNeedAProjectManagerAndAnActiveProject) {
  FakeQASAdapters fake;
  TURIParser parser("/query");
  fake.WithoutProjectManager = true;
  try {
    // The adapter is asked for in the constructor, so a handler without a project manager never
    // comes into being.
    TQueryHandler handler(&parser, fake.Callback());
    FAIL() << "made without a project manager";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "A project manager adapter is needed for TRHCustom. Use TQvxAppServer.AddServerInterface to add one.");
  }
  fake.WithoutProjectManager = false;
  TQueryHandler handler(&parser, fake.Callback());
  EXPECT_TRUE(handler.MustRunInMainThread());
  EXPECT_EQ(handler.GetRequiredLocking(), rhlWrite);
  EXPECT_TRUE(handler.CheckActiveProject());
  // The same handler sees the change at its next check: the state is asked for on each call, not
  // remembered from construction.
  fake.ProjectManager.Active = false;
  EXPECT_FALSE(handler.CheckActiveProject());
  EXPECT_EQ(handler.ResponseNr(), 404);
  EXPECT_EQ(handler.ResponseText(), "No active project");
}

TEST(RequestHandlersTest, FindObjectByGuidNamesWhyAnIdentifierGivesNoObject) {
  FakeQASAdapters fake;
  TURIParser parser("/query");
  TQueryHandler handler(&parser, fake.Callback());
  const std::string paint = fake.Paint->UniqueID().AsText();
  const std::string unknown = TUniqueID::Make().AsText();
  const std::string freed = fake.Freed->UniqueID().AsText();
  const std::string undoOnly = fake.UndoOnlyID.AsText();
  const std::string plain = fake.PlainID.AsText();
  const struct {
    std::string Text;
    TQvxObject* Expected;
    std::string Error;
  } cases[] = {
      {paint, fake.Paint.get(), ""},
      {fake.Paint->UniqueID().AsTextNoBraces(), fake.Paint.get(), ""},
      {"Paint", nullptr, "Supplied string is not a valid GUID: Paint"},
      {unknown, nullptr, "GUID does not refer to object in registry: " + unknown},
      {plain, nullptr, "GUID " + plain + " refers to a non QvxObject."},
      {freed, nullptr, "GUID " + freed + " refers to object that has been freed."},
      {undoOnly, nullptr, "GUID " + undoOnly + " refers to object that only exists in undo stack."},
  };
  for (const auto& c : cases) {
    // Starts with a stale text to show that a successful lookup empties it, and a failed one
    // replaces it.
    std::string error = "stale";
    EXPECT_EQ(handler.FindObjectByGuid(c.Text, error), c.Expected) << c.Text;
    EXPECT_EQ(error, c.Error);
  }
  std::string error;
  EXPECT_EQ(handler.FindObservableByGuid(paint, error), fake.Paint.get());
  // The list is a registered TQvxObject, so FindObjectByGuid would give it; only the demand for an
  // observable turns it down.
  const std::string list = fake.Items->UniqueID().AsText();
  EXPECT_EQ(handler.FindObservableByGuid(list, error), nullptr);
  EXPECT_EQ(error, "GUID is a non-observable: " + list);
  // Without the registry adapter the lookup says so instead of failing on nothing.
  fake.WithoutRegistry = true;
  TQueryHandler blind(&parser, fake.Callback());
  EXPECT_THROW(blind.FindObjectByGuid(paint, error), Exception);
}

TEST(RequestHandlersTest, ObjectsAndPropertiesAreDescribedForReplies) {
  FakeQASAdapters fake;
  // Gives "Base" an object as its value, which the nested description below relies on.
  fake.Paint->Property<TIPQvxObject>("Base")->SetValue(fake.ItemObjects[0].get());
  TCDObject list(true);
  TRHCustom::FillResponseObjectFromQvxObject(fake.Items.get(), &fake.Representer, &list);
  EXPECT_EQ(list.GetString("guid", ""), fake.Items->UniqueID().AsText());
  EXPECT_EQ(list.GetString("type", ""), "QvxObjectList");
  // The defaults passed to the getters here are the opposite of what is expected, so a missing key
  // fails the test instead of agreeing by chance.
  EXPECT_TRUE(list.GetBoolean("islistable", false));
  // A caption belongs to the description of a property; a list has none.
  EXPECT_FALSE(list.HasKey("caption"));

  TCDObject colour(true);
  TQvxIntrinsicProperty* property = fake.Paint->GetIntrinsicPropertyByName("Colour");
  TRHCustom::FillResponseObjectFromQvxObject(property, &fake.Representer, &colour);
  EXPECT_EQ(colour.GetString("type", ""), "enum.Colour");
  EXPECT_FALSE(colour.GetBoolean("islistable", true));
  EXPECT_TRUE(colour.GetBoolean("ispublished", false));
  EXPECT_TRUE(colour.GetBoolean("ismutable", false));
  EXPECT_EQ(colour.GetString("caption", "?"), property->Caption());
  EXPECT_EQ(colour.GetString("ownerguid", ""), fake.Paint->UniqueID().AsText());
  ASSERT_NE(dynamic_cast<TCDSimpleValue*>(colour.GetItem("value")), nullptr);

  TCDObject fixed(true);
  TRHCustom::FillResponseObjectFromQvxObject(fake.Paint->GetIntrinsicPropertyByName("Fixed"), &fake.Representer,
                                             &fixed);
  EXPECT_FALSE(fixed.GetBoolean("ismutable", true));

  // An object-valued property nests the description of its object.
  TCDObject base(true);
  TRHCustom::FillResponseObjectFromQvxObject(fake.Paint->GetIntrinsicPropertyByName("Base"), &fake.Representer, &base);
  // The value of an object property is itself a description with "guid" and "type", where the
  // enumeration above gave a simple value.
  TCDObject* nested = base.GetCDObject("value");
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->GetString("guid", ""), fake.ItemObjects[0]->UniqueID().AsText());
  EXPECT_EQ(nested->GetString("type", ""), "Paint");

  // A property cannot be described without the representer of its value.
  TCDObject unrepresented(true);
  EXPECT_THROW(TRHCustom::FillResponseObjectFromQvxObject(property, nullptr, &unrepresented), Exception);

  TCDObject json(true);
  auto content = std::make_unique<TCDArray>(true);
  content->AddSimpleValue(std::int64_t{7});
  // The content is moved into the reply, so it must not be used after this call; it is found again
  // under "json".
  TRHCustom::FillResponseObjectFromJSONObject(std::move(content), &json);
  // JSON content has no identifier of its own, so the reply carries the zero GUID, and the type
  // "JSON" tells the client where to look.
  EXPECT_EQ(json.GetString("guid", ""), "{00000000-0000-0000-0000-000000000000}");
  EXPECT_EQ(json.GetString("type", ""), "JSON");
  EXPECT_FALSE(json.GetBoolean("islistable", true));
  EXPECT_EQ(json.GetCDArray("json")->Count(), 1);
}

TEST(RequestHandlersTest, ValueContentByKind) {
  FakeQASAdapters fake;
  const struct {
    TVarRec Value;
    TSimpleValueType Type;
    const char* Text;
  } cases[] = {
      {TVarRec(std::int32_t{-3}), svtInteger, "-3"},
      {TVarRec(true), svtBoolean, "true"},
      {TVarRec(2.5), svtDouble, "2.5"},
      {TVarRec(std::string("é")), svtString, "é"},
      {TVarRec(static_cast<TObject*>(&fake.Plain)), svtString, "{00000000-0000-0000-0000-000000000000}"},
      {TVarRec(static_cast<TObject*>(nullptr)), svtString, "{00000000-0000-0000-0000-000000000000}"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TQASContentData> content = TRHCustom::CreateValueContent(c.Value, &fake.Representer);
    auto* simple = dynamic_cast<TCDSimpleValue*>(content.get());
    ASSERT_NE(simple, nullptr) << c.Text;
    EXPECT_EQ(simple->ValueType(), c.Type) << c.Text;
    EXPECT_EQ(simple->StringValue(), c.Text);
  }
  try {
    // A raw pointer has no form in a reply. It throws, naming the kind by its number, instead of
    // giving an empty value.
    TRHCustom::CreateValueContent(TVarRec(static_cast<const void*>(&fake)), &fake.Representer);
    FAIL() << "a pointer was represented";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Cannot represent intrinsic property type 5 in response from Quelto server.");
  }
}

}  // namespace qvx::request_handlers_test
