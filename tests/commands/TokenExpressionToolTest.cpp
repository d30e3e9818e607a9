/*
 * Parses command lines with a tokenizer and then a tool built on it, and compares the resulting
 * tree and errors with expected texts or with the tokens themselves. Parse puts both into one
 * string, walking the tree through DescribeSubs and Describe, which call each other. The nodes
 * point to the tokenizer's own tokens, so the tokenizer has to live as long as the tree is used.
 * Errors do not stop the parsing, so a tree is there to check beside them. Later tests ask the
 * nodes directly, about carets, bracket groups, ownership and very deep nesting.
 */
#include "commands/QvxTokenExpressionTool.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/Format.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace token_expression_tool_test {

// A node as the tables write it: a single as its token's text, a group, an
// indexer and a member chain as group<...>, index<...> and chain<...> of their
// sub-nodes; the root as its sub-nodes separated by blanks.
std::string Describe(const TQvxTokenizer& ATokenizer, const TQvxTokenExpressionAtom& AAtom);

// Goes one call deeper per tree level, through Describe, so it suits the short lines of the
// tables; the tests with very deep trees query the nodes directly instead.
std::string DescribeSubs(const TQvxTokenizer& ATokenizer, const TQvxTokenExpressionMultiple& ANode) {
  std::string text;
  for (int i = 0; i < ANode.AtomCount(); ++i) text += (i ? " " : "") + Describe(ATokenizer, *ANode.GetAtom(i));
  return text;
}

std::string Describe(const TQvxTokenizer& ATokenizer, const TQvxTokenExpressionAtom& AAtom) {
  if (const auto* single = dynamic_cast<const TQvxTokenExpressionSingle*>(&AAtom))
    return ATokenizer.OriginalText().substr(single->Token()->TextOffset(), single->Token()->TextLength());
  const auto& node = dynamic_cast<const TQvxTokenExpressionMultiple&>(AAtom);
  // Brackets are ordinary sub-nodes of their group: for x[1] the indexer holds x and a group of [,
  // 1 and ]. A node of none of the three classes shows up as multiple and fails the comparison.
  const char* name = dynamic_cast<const TQvxTokenExpressionMultiple_Brackets*>(&AAtom)              ? "group"
                     : dynamic_cast<const TQvxTokenExpressionMultiple_ArrayIndexer*>(&AAtom)        ? "index"
                     : dynamic_cast<const TQvxTokenExpressionMultiple_ClassifierSeparated*>(&AAtom) ? "chain"
                                                                                                    : "multiple";
  return std::string(name) + "<" + DescribeSubs(ATokenizer, node) + ">";
}

// The root's sub-nodes, then " ! message@token; ..." for the errors.
std::string Parse(const std::string& ALine) {
  const TQvxTokenizer tokenizer(ALine);
  const TQvxTokenExpressionTool tool(tokenizer);
  std::string text = DescribeSubs(tokenizer, tool.RootExpression());
  // The token number is a zero-based index, not a column: a.b. has the tokens a, dot, b, dot, so
  // its last dot is reported as @3.
  for (int i = 0; i < tool.ErrorCount(); ++i)
    text += (i ? "; " : " ! ") + tool.GetErrorString(i) + "@" + IntToStr(tool.GetErrorTokenNr(i));
  return text;
}

struct TCase {
  const char* Line;
  const char* Expected;
};

}  // namespace token_expression_tool_test

using token_expression_tool_test::Parse;

// Indexers and chains take what stands left of them as their first sub-node, so x[1][2] is an
// index around the index x[1], and a blank before the bracket changes nothing. Dots and comments
// leave no node. With nothing to index, as in [3], the group stays and an error is added; x[]
// keeps x and its empty group side by side. In ( [ ) ] the parenthesis closes first: the [ is
// unclosed and also has nothing before it, two errors at token 1, and the stray ] is the third.
TEST(TokenExpressionTool, BuildsGroupsChainsAndIndexersAndCollectsStructureErrors) {
  const token_expression_tool_test::TCase cases[] = {
      {"", ""},
      {"a b 3", "a b 3"},
      {"a.b.c 1", "chain<a b c> 1"},
      {"$v.x", "chain<$v x>"},
      {"x[1]", "index<x group<[ 1 ]>>"},
      {"x[1][2]", "index<index<x group<[ 1 ]>> group<[ 2 ]>>"},
      {"x[1].y.z", "chain<index<x group<[ 1 ]>> y z>"},
      {"x[1].y", "chain<index<x group<[ 1 ]>> y>"},
      {"a.b[2]", "index<chain<a b> group<[ 2 ]>>"},
      {"cmd [1]", "index<cmd group<[ 1 ]>>"},
      {"(1, 2)", "group<( 1 , 2 )>"},
      {"(a, a)", "group<( a , a )>"},
      {"{a} = 5", "group<{ a }> = 5"},
      {"a # c", "a"},
      {"[3]", "group<[ 3 ]> ! Unexpected indexer@0"},
      {"([1])", "group<( group<[ 1 ]> )> ! Unexpected indexer@1"},
      {"x[]", "x group<[ ]> ! Empty indexer@1"},
      {"a.", "a ! Unexpected operand@1"},
      {"a.b.", "chain<a b> ! Unexpected operand@3"},
      {"x[1].", "index<x group<[ 1 ]>> ! Unexpected operand@4"},
      {"x[1].$v", "index<x group<[ 1 ]>> $v ! Unexpected operand@4"},
      {"(a", "group<( a> ! Unbalanced parenthesis@0"},
      {"a)", "a ! Unbalanced parenthesis@1"},
      {"( [ ) ]", "group<( group<[> )> ! Unbalanced parenthesis@1; Unexpected indexer@1; Unbalanced parenthesis@3"},
      // A square group that runs past its enclosing parenthesis ends with it, unclosed.
      {"(a [b) c]", "group<( index<a group<[ b>> )> c ! Unbalanced parenthesis@2; Unbalanced parenthesis@6"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.Line), c.Expected) << c.Line;
}

TEST(TokenExpressionTool, DumpsErrorsAndTreeWithTypeNames) {
  const TQvxTokenizer tokenizer("x[] 5");
  const TQvxTokenExpressionTool tool(tokenizer);
  // The prefix precedes each line and no break follows the last. The empty brackets stay a node
  // with two Bracket singles, which makes three subs for the root.
  EXPECT_EQ(tool.AsText("> "),
            "> TOKEN TOOL\r\n"
            "> Command: x[] 5\r\n"
            "> + Errors: 1\r\n"
            ">     + Token 1: Empty indexer\r\n"
            "> + Expressions:\r\n"
            ">   + Multiple: 3 subs\r\n"
            ">     + Single: Identifier\r\n"
            ">     + Multiple: 2 subs\r\n"
            ">       + Single: Bracket\r\n"
            ">       + Single: Bracket\r\n"
            ">     + Single: Integer");
}

TEST(TokenExpressionTool, NodesFindTheirTokensAndTheNodeUnderTheCaret) {
  const TQvxTokenizer tokenizer("cmd x[1].y  'z'");  // cmd at 1, x at 5, 'z' at 13
  const TQvxTokenExpressionTool tool(tokenizer);
  const auto& root = tool.RootExpression();
  ASSERT_EQ(root.AtomCount(), 3);
  const auto& chain = *root.GetAtom(1);
  EXPECT_EQ(chain.FirstToken(), &tokenizer.GetToken(1));
  EXPECT_EQ(chain.LastToken(), &tokenizer.GetToken(6));
  // x[1].y is tokens 1 to 6 and the dot is number 5, which leaves five. With cmd and 'z' the root
  // has 7 of the line's 8 tokens.
  EXPECT_EQ(chain.GetAllTokens().size(), 5u);  // the dot is not kept
  EXPECT_EQ(root.GetAllTokens().size(), 7u);
  EXPECT_EQ(root.LastToken(), &tokenizer.GetToken(7));

  // Carets are one-based. Blanks belong to the node before them: 4 still gives cmd, and 12 the
  // chain, which ends at 10. A caret past the end gives the last node.
  const std::pair<int, int> carets[] = {{0, -1}, {1, 0}, {4, 0}, {5, 1}, {12, 1}, {13, 2}, {99, 2}};
  for (auto [caret, atom] : carets) EXPECT_EQ(root.CaretPosToAtomNr(caret), atom) << caret;

  const TQvxTokenizer empty("");
  const TQvxTokenExpressionTool emptyTool(empty);
  EXPECT_EQ(emptyTool.RootExpression().AtomCount(), 0);
  EXPECT_EQ(emptyTool.RootExpression().FirstToken(), nullptr);
  EXPECT_EQ(emptyTool.RootExpression().CaretPosToAtomNr(1), -1);
}

TEST(TokenExpressionTool, CommaSeparatedSequences) {
  // Items and commas must alternate, starting and ending with an item, and an item is one node:
  // x[1] and (2) count as one each, while b c are two. An operand such as + is no item.
  const std::pair<const char*, bool> cases[] = {
      {"a", true},       {"a, b", true},   {"x[1], (2), c", true}, {"", false},        {"a b", false},
      {"a, b c", false}, {"a b c", false}, {", a ,", false},       {"a, +, b", false}, {"a, b,", false},
  };
  for (auto [line, expected] : cases) {
    const TQvxTokenizer tokenizer(line);
    const TQvxTokenExpressionTool tool(tokenizer);
    EXPECT_EQ(tool.RootExpression().IsCommaSeparatedSequence(), expected) << line;
  }
}

TEST(TokenExpressionTool, BracketGroupsGiveTheirInnerNodes) {
  const TQvxTokenizer tokenizer("(a b) [c (d");
  const TQvxTokenExpressionTool tool(tokenizer);
  const auto& root = tool.RootExpression();
  ASSERT_EQ(root.AtomCount(), 1);  // the square group indexes the round one
  const auto& indexer = dynamic_cast<const TQvxTokenExpressionMultiple_ArrayIndexer&>(*root.GetAtom(0));
  const auto& round = dynamic_cast<const TQvxTokenExpressionMultiple_Brackets&>(*indexer.GetAtom(0));
  EXPECT_TRUE(round.StartsWithOpenBracket(btRound));
  EXPECT_FALSE(round.StartsWithOpenBracket(btSquare));
  EXPECT_TRUE(round.EndsWithClosedBracket(btRound));
  // The group's sub-nodes are (, a, b and ). Without the brackets 0 is a and 1 is b, token 2;
  // index 2 would be the closing parenthesis and is refused.
  EXPECT_EQ(round.AtomCountExcludingAnyBrackets(), 2);
  EXPECT_EQ(round.GetAtomExcludingAnyBrackets(1)->FirstToken(), &tokenizer.GetToken(2));
  EXPECT_EQ(test::MessageOf([&] { round.GetAtomExcludingAnyBrackets(2); }),
            "Invalid atom requested (cannot return closing parens)");
  EXPECT_EQ(round.FirstTokenExcludingAnyBrackets(), &tokenizer.GetToken(1));

  // Unclosed: the square group takes the rest of the line, the inner round one too.
  const auto& square = dynamic_cast<const TQvxTokenExpressionMultiple_Brackets&>(*indexer.GetAtom(1));
  EXPECT_TRUE(square.StartsWithAnyOpenBracket());
  EXPECT_FALSE(square.EndsWithAnyClosedBracket());
  // The sub-nodes are [, c and the unclosed (d. There is no closing bracket to leave out, so the
  // count is 3 - 1 = 2.
  EXPECT_EQ(square.AtomCountExcludingAnyBrackets(), 2);
  EXPECT_EQ(square.GetAtomExcludingAnyBrackets(1)->LastToken(), &tokenizer.GetToken(7));

  const TQvxTokenizer emptyGroup("(() x)");
  const TQvxTokenExpressionTool emptyTool(emptyGroup);
  const auto& outer = dynamic_cast<const TQvxTokenExpressionMultiple_Brackets&>(*emptyTool.RootExpression().GetAtom(0));
  EXPECT_EQ(outer.FirstTokenExcludingAnyBrackets(), &emptyGroup.GetToken(1));  // the inner "(" is a token
}

TEST(TokenExpressionTool, NodesCanBeTakenOutAndPutBack) {
  const TQvxTokenizer tokenizer("a b c");
  TQvxTokenExpressionMultiple node;
  for (int i = 0; i < 3; ++i) node.Add(std::make_unique<TQvxTokenExpressionSingle>(&tokenizer.GetToken(i)));
  // Extracting hands the node to the caller and closes the gap, leaving b c. Position 2 then
  // equals the count, which Insert takes as appending: b c a. Position 5 is beyond the count of 3
  // and throws.
  auto taken = node.ExtractAtomAtPos(0);
  EXPECT_EQ(node.AtomCount(), 2);
  node.Insert(2, std::move(taken));
  EXPECT_EQ(node.Last()->FirstToken(), &tokenizer.GetToken(0));
  auto spare = std::make_unique<TQvxTokenExpressionSingle>(&tokenizer.GetToken(1));
  EXPECT_THROW(node.Insert(5, std::move(spare)), EArgumentOutOfRangeException);

  TQvxTokenExpressionAtomList list;
  for (int i = 0; i < 3; ++i) list.Add(std::make_unique<TQvxTokenExpressionSingle>(&tokenizer.GetToken(i)));
  // The plain pointer identifies the node after its ownership has moved. Extracting b leaves a c,
  // SetItem replaces a with b, and Remove returns 0, the index where it found b, leaving c alone.
  TQvxTokenExpressionAtom* middle = list.Items(1);
  auto extracted = list.Extract(middle);
  EXPECT_EQ(extracted.get(), middle);
  EXPECT_EQ(list.Extract(middle), nullptr);  // no longer in the list
  list.SetItem(0, std::move(extracted));
  EXPECT_EQ(list.Remove(middle), 0);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_THROW(list.Items(1), EArgumentOutOfRangeException);
}

TEST(TokenExpressionTool, NestingIsLimitedAndDeepTreesAreSafe) {
  const auto nested = [](int ADepth) { return std::string(ADepth, '(') + "x" + std::string(ADepth, ')'); };
  {
    const TQvxTokenizer tokenizer(nested(TQvxTokenExpressionTool::MaxBracketNesting));
    const TQvxTokenExpressionTool tool(tokenizer);
    EXPECT_EQ(tool.ErrorCount(), 0);
    EXPECT_EQ(tool.RootExpression().GetAllTokens().size(), static_cast<std::size_t>(tokenizer.TokenCount()));
  }
  {
    const TQvxTokenizer tokenizer(nested(TQvxTokenExpressionTool::MaxBracketNesting + 1) + " y");
    const TQvxTokenExpressionTool tool(tokenizer);
    ASSERT_EQ(tool.ErrorCount(), 1);
    EXPECT_EQ(tool.GetErrorString(0), "Brackets nested too deeply");
    // Token numbers start at 0, so this is the first bracket beyond the limit. The closing
    // brackets after it cause no errors of their own.
    EXPECT_EQ(tool.GetErrorTokenNr(0), TQvxTokenExpressionTool::MaxBracketNesting);
    EXPECT_EQ(tool.RootExpression().AtomCount(), 2);  // the outer group, and y after it
  }
  {
    // Unclosed: each level reports its bracket, down to the one that goes too deep.
    const TQvxTokenizer tokenizer(std::string(100000, '('));
    const TQvxTokenExpressionTool tool(tokenizer);
    // The unclosed levels within the limit give one error each and the bracket too deep gives one
    // more, the last; the rest of the 100000 add nothing.
    ASSERT_EQ(tool.ErrorCount(), TQvxTokenExpressionTool::MaxBracketNesting + 1);
    EXPECT_EQ(tool.GetErrorString(tool.ErrorCount() - 1), "Brackets nested too deeply");
  }
  {
    // Indexers and member chains nest without brackets nesting: 10^5 levels are
    // built, walked and freed without recursion.
    std::string line = "x";
    // A round wraps all that came before in an indexer and then a chain, and adds five tokens, of
    // which the dot is dropped: 50000 * 4 + 1 = 200001 with x. x ends up as the deepest node, so
    // FirstToken has to get down through all the levels.
    for (int i = 0; i < 50000; ++i) line += "[1].y";
    const TQvxTokenizer tokenizer(line);
    const TQvxTokenExpressionTool tool(tokenizer);
    EXPECT_EQ(tool.ErrorCount(), 0);
    EXPECT_EQ(tool.RootExpression().AtomCount(), 1);
    EXPECT_EQ(tool.RootExpression().FirstToken(), &tokenizer.GetToken(0));
    EXPECT_EQ(tool.RootExpression().GetAllTokens().size(), 200001u);  // the dots are not kept
  }
}

}  // namespace qvx
