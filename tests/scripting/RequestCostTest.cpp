// The one budget of the scripting server's requests (what a light request may
// take, what the kept part leaves the others) and the costs taken before a
// request's work is made, each never below what the work holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "commands/QvxTokenizer.h"
#include "project/QASContentData.h"
#include "scripting/RequestContentParser.h"
#include "scripting/RequestCost.h"
#include "scripting/RequestHandlers.h"
#include "scripting/ServerEncryption.h"
#include "tests/support/CountingAllocator.h"

namespace qvx::request_cost_test {

namespace counting = test::counting_allocator;

// The most the heap grew by while the call ran.
template <class F>
std::size_t PeakOf(F&& ACall) {
  counting::StartCounting();
  ACall();
  counting::StopCounting();
  return static_cast<std::size_t>(std::max<std::int64_t>(0, counting::PeakBytes()));
}

std::string Repeated(const std::string& AText, std::size_t ACount, const std::string& ASeparator = "") {
  std::string out;
  for (std::size_t i = 0; i < ACount; ++i) out += (i ? ASeparator : "") + AText;
  return out;
}

// The budget of 100 bytes keeps 10 for holders of at most 4 bytes each: the
// light may take all of it, the heavy only what the kept part leaves, the
// light holdings beyond the kept part counting against them.
TEST(RequestCostTest, TheKeptPartIsKeptForLightRequestsToItsEdgeAndBeyond) {
  auto budget = std::make_shared<TServerBudget>(100, 10, 4);
  const auto holders = [&](std::size_t ACount, std::size_t AEach) {
    std::vector<std::unique_ptr<TRequestCost>> made;
    for (std::size_t i = 0; i < ACount; ++i) {
      made.push_back(std::make_unique<TRequestCost>(budget));
      EXPECT_TRUE(made.back()->Take(AEach)) << i;
    }
    return made;
  };
  {
    // The kept part filled by light requests to its edge: the heavy may have all the rest, not a byte more.
    const auto light = holders(5, 2);
    TRequestCost heavy(budget);
    EXPECT_TRUE(heavy.Take(89));
    EXPECT_FALSE(heavy.Take(2));
    EXPECT_TRUE(heavy.Take(1));
    EXPECT_EQ(budget->Used(), 100u);
    EXPECT_EQ(budget->FreeForHeavy(), 0u);
  }
  EXPECT_EQ(budget->Used(), 0u);
  {
    // Light requests beyond the kept part: what they hold beyond it counts against the heavy.
    const auto light = holders(6, 2);
    EXPECT_EQ(budget->FreeForHeavy(), 88u);
    TRequestCost heavy(budget);
    EXPECT_FALSE(heavy.Take(89));
    // Refused while others hold the room: the client may ask again.
    EXPECT_EQ(heavy.Refusal().Status, 503);
    EXPECT_TRUE(heavy.Take(88));
    // The budget full, a light request still finds nothing beyond it.
    TRequestCost more(budget);
    EXPECT_FALSE(more.Take(1));
  }
  {
    // The heavy hold all they may: the kept part is left to the light, to its edge.
    TRequestCost heavy(budget);
    EXPECT_TRUE(heavy.Take(90));
    const auto light = holders(2, 4);
    TRequestCost last(budget);
    EXPECT_TRUE(last.Take(2));
    EXPECT_FALSE(last.Take(1));
    // A light request that grows beyond light takes its holding along into the heavy part.
    EXPECT_FALSE(light[0]->Take(1));
    EXPECT_EQ(light[0]->Held(), 4u);
  }
  {
    // A heavy holder that gives back down to light again counts among the light.
    TRequestCost grows(budget);
    EXPECT_TRUE(grows.Take(50));
    EXPECT_TRUE(grows.Heavy());
    grows.Give(47);
    EXPECT_FALSE(grows.Heavy());
    TRequestCost heavy(budget);
    EXPECT_TRUE(heavy.Take(90));
    EXPECT_EQ(budget->Used(), 93u);
  }
  // More than one request may hold is refused for good.
  TRequestCost alone(budget);
  EXPECT_FALSE(alone.Take(91));
  EXPECT_EQ(alone.Refusal().Status, 413);
  EXPECT_EQ(alone.Refusal().Reason, kRequestTooCostly);
  EXPECT_EQ(budget->Used(), 0u);
}

// Within the part kept for the light, a part is kept for the tiny (a
// newcomer's small request) by the same rule: light requests, however many,
// leave it to them, and so do heavy ones.
TEST(RequestCostTest, ThePartKeptForTheTinyIsLeftToThemByLightAndHeavyRequests) {
  // 100 bytes; 5 kept for holders of at most 1 byte, 20 (those 5 among them) for holders of at most 4.
  auto budget = std::make_shared<TServerBudget>(100, TServerBudget::TKept{5, 1}, TServerBudget::TKept{20, 4});
  std::vector<std::unique_ptr<TRequestCost>> light;
  for (;;) {
    light.push_back(std::make_unique<TRequestCost>(budget));
    if (!light.back()->Take(4)) break;
  }
  // The light took all but the tiny's part, to its edge: a 95th byte no more.
  EXPECT_EQ(budget->Used(), 92u);
  EXPECT_TRUE(light.back()->Take(3));
  EXPECT_FALSE(light.back()->Take(1));
  EXPECT_EQ(budget->Used(), 95u);
  std::vector<std::unique_ptr<TRequestCost>> tiny;
  for (int i = 0; i < 5; ++i) {
    tiny.push_back(std::make_unique<TRequestCost>(budget));
    EXPECT_TRUE(tiny.back()->Take(1)) << i;
  }
  TRequestCost beyond(budget);
  EXPECT_FALSE(beyond.Take(1));
  // A tiny holder that grows to light size takes its holding along, out of the tiny's part.
  EXPECT_FALSE(tiny[0]->Take(1));
  light.clear();
  tiny.clear();
  // The heavy leave both parts: the light's to the light, within it the tiny's to the tiny.
  TRequestCost heavy(budget);
  EXPECT_TRUE(heavy.Take(80));
  EXPECT_FALSE(heavy.Take(1));
  for (int i = 0; i < 3; ++i) {
    light.push_back(std::make_unique<TRequestCost>(budget));
    EXPECT_TRUE(light.back()->Take(4)) << i;
  }
  light.push_back(std::make_unique<TRequestCost>(budget));
  EXPECT_TRUE(light.back()->Take(3));
  EXPECT_FALSE(light.back()->Take(1));
  for (int i = 0; i < 5; ++i) {
    tiny.push_back(std::make_unique<TRequestCost>(budget));
    EXPECT_TRUE(tiny.back()->Take(1)) << i;
  }
  EXPECT_EQ(budget->Used(), 100u);
}

// The part kept for the light is for requests that come light: one that was
// tiny when its work began and grows beyond tiny in its work counts as heavy,
// whatever it holds; one that came light stays light as it works.
TEST(RequestCostTest, ARequestThatGrowsBeyondTinyInItsWorkCountsAsHeavy) {
  // 100 bytes; 5 kept for holders of at most 1 byte, 20 (those 5 among them) for holders of at most 4.
  auto budget = std::make_shared<TServerBudget>(100, TServerBudget::TKept{5, 1}, TServerBudget::TKept{20, 4});
  TRequestCost heavy(budget);
  ASSERT_TRUE(heavy.Take(76));
  std::vector<std::unique_ptr<TRequestCost>> working;
  for (int i = 0; i < 3; ++i) {
    working.push_back(std::make_unique<TRequestCost>(budget));
    ASSERT_TRUE(working.back()->Take(1));
    working.back()->BeginWork();
    EXPECT_FALSE(working.back()->Heavy());
  }
  // Grown to light size in their work: heavy, from the room the parts kept leave (4 bytes of it).
  EXPECT_TRUE(working[0]->Take(3));
  EXPECT_TRUE(working[0]->Heavy());
  EXPECT_FALSE(working[1]->Take(3));
  // So the light room is left whole to requests that come light, working or not.
  std::vector<std::unique_ptr<TRequestCost>> light;
  for (int i = 0; i < 3; ++i) {
    light.push_back(std::make_unique<TRequestCost>(budget));
    EXPECT_TRUE(light.back()->Take(4)) << i;
    light.back()->BeginWork();
    EXPECT_FALSE(light.back()->Heavy());
  }
  // Beyond light size it is heavy, and the heavy have no room left.
  EXPECT_FALSE(light[0]->Take(1));
  // One that came light and takes more in its work stays light up to light size.
  light.pop_back();
  light.push_back(std::make_unique<TRequestCost>(budget));
  EXPECT_TRUE(light.back()->Take(2));
  light.back()->BeginWork();
  EXPECT_TRUE(light.back()->Take(2));
  EXPECT_FALSE(light.back()->Heavy());
  // Given back, each holding leaves from where it was counted.
  working.clear();
  light.clear();
  EXPECT_EQ(budget->Used(), 76u);
  heavy.SetHeld(0);
  EXPECT_EQ(budget->Used(), 0u);
}

// What a counted text gives back to the budget is freed too: a text emptied
// by assignment keeps its memory, which the budget would no longer count.
TEST(RequestCostTest, ACountedTextClearedFreesWhatItGivesBack) {
  auto budget = std::make_shared<TServerBudget>(64u << 20, 1u << 20, 64u << 10);
  TRequestCost cost(budget);
  TCountedText text(&cost);
  counting::StartCounting();
  ASSERT_TRUE(text.Append(std::string(4u << 20, 'x')));
  EXPECT_GE(cost.Held(), 4u << 20);
  text.Clear();
  counting::StopCounting();
  EXPECT_EQ(cost.Held(), 0u);
  EXPECT_LT(counting::RetainedBytes(), 64 * 1024) << "the text still holds its memory";
}

TEST(RequestCostTest, ReadingABodyNeverHoldsMoreThanItsCost) {
  const struct {
    const char* Name;
    std::string ContentType, Body;
  } cases[] = {
      {"many small numbers", "application/json", "[" + Repeated("1", 200000, ",") + "]"},
      {"many short texts", "application/json", "[" + Repeated("\"ab\"", 100000, ",") + "]"},
      {"many keys", "application/json",
       "{" + Repeated("\"k\":0", 1, "") +
           [] {
             std::string members;
             for (int i = 0; i < 50000; ++i) members += ",\"k" + std::to_string(i) + "\":[]";
             return members;
           }() +
           "}"},
      {"nested arrays", "application/json", "[" + Repeated(Repeated("[", 100) + Repeated("]", 100), 2000, ",") + "]"},
      {"texts of 120 bytes", "application/json",
       "{\"action\":{\"members\":[" + Repeated("\"" + std::string(118, 'n') + "\"", 20000, ",") + "]}}"},
      {"one long text", "application/json", "{\"a\":\"" + std::string(4u << 20, 'x') + "\"}"},
      {"escapes", "application/json", "[\"" + Repeated("\\u00e9\\n", 200000) + "\"]"},
      {"no UTF-8", "application/json", "[\"" + std::string(1u << 20, '\xE9') + "\"]"},
      {"form lines", "application/x-www-form-urlencoded", "action.commands=" + Repeated("a", 100000, "%0A")},
      {"blanks", "application/json", "[" + std::string(8u << 20, ' ') + "1]"},
      {"blanks only", "application/json", std::string(8u << 20, ' ')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::pair<std::string, std::string>> params;
    if (c.ContentType.starts_with("application/x-www"))
      params.emplace_back("action.commands", Repeated("a", 100000, "\n"));
    const TQASRequest request{"POST", c.ContentType, params, c.Body};
    std::unique_ptr<TQASContentData> content;
    const std::size_t peak = PeakOf([&] { content = ReadRequestBody(request).Content; });
    if (c.Body.find_first_not_of(' ') != std::string::npos) {
      ASSERT_TRUE(content);
    }
    const std::size_t cost = ContentCost(request);
    std::printf("%-20s %9zu held %9zu taken\n", c.Name, peak, cost);
    EXPECT_GE(cost, peak) << peak << " bytes held, " << cost << " taken";
    // Not far above either: a light request stays light.
    EXPECT_LE(cost, 4 * peak + 64 * 1024) << peak << " bytes held, " << cost << " taken";
  }
}

TEST(RequestCostTest, TokenizingATextNeverHoldsMoreThanItsCost) {
  const struct {
    const char* Name;
    std::string Text;
  } cases[] = {
      {"brackets", std::string(200000, '(')},       {"short words", Repeated("a", 100000, " ")},
      {"members", Repeated("abc.def", 30000, " ")}, {"texts", Repeated("\"x\"", 50000, " ")},
      {"numbers", Repeated("1.5e3", 40000, "+")},   {"assignments", Repeated("$a=1", 40000, ";")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    int tokens = 0;
    const std::size_t peak = PeakOf([&] {
      const TQvxTokenizer tokenizer(c.Text);
      tokens = tokenizer.TokenCount();
    });
    const std::size_t cost = TRHCommands::TokenizingCost(c.Text.size());
    std::printf("%-20s %9zu held %9zu taken (%d tokens)\n", c.Name, peak, cost, tokens);
    EXPECT_GE(cost, peak);
  }
}

TEST(RequestCostTest, SealingAReplyAndOpeningARequestNeverHoldMoreThanTheirCosts) {
  const TEncryptionHandlerServer handler("the password");
  for (const std::size_t size : {std::size_t{1000}, std::size_t{1} << 20, std::size_t{8} << 20}) {
    SCOPED_TRACE(size);
    std::string reply = "{\"a\": \"" + std::string(size, 'r') + "\"}";
    reply.shrink_to_fit();
    const std::size_t replySize = reply.size();
    std::string sealed;
    const std::size_t sealing = PeakOf([&] { sealed = handler.BuildResponseText(std::move(reply), "code"); });
    std::printf("sealing %9zu: %9zu held %9zu taken\n", replySize, sealing, SealingCost(replySize));
    EXPECT_GE(SealingCost(replySize), sealing);
    std::string cipher, iv;
    EncryptText(std::string(size, 'q'), "the password", cipher, iv);
    std::string plain;
    const std::size_t opening = PeakOf([&] { plain = handler.Decrypt(cipher, iv); });
    std::printf("opening %9zu: %9zu held %9zu taken\n", cipher.size(), opening, DecryptionCost(cipher.size()));
    EXPECT_GE(DecryptionCost(cipher.size()), opening);
    EXPECT_EQ(plain.size(), size);
  }
}

}  // namespace qvx::request_cost_test
