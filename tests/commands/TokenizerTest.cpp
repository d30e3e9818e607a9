/*
 * Splits command lines into tokens and checks their kinds, values and places, then the token data
 * classes on their own. The tables go through Tokenize, which renders a tokenizer as one string
 * with Describe and ValueOf; other tests ask the tokenizer directly. Splitting stops at the first
 * error and the tokens before it stay readable, so an expected text can hold both. Positions and
 * carets are one-based and count UTF-16 units, whereas token numbers and byte offsets start at 0.
 */
#include "commands/QvxTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NumberFormat.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace tokenizer_test {

// The value of a token as the tables write it.
std::string ValueOf(const TTokenData& AData) {
  // The default branch casts without a check, so a further kind whose data is not text-based needs
  // a case of its own; treating it as a text class would be undefined behaviour.
  switch (AData.Kind()) {
    case tdkInteger: return IntToStr(static_cast<const TTokenDataInteger&>(AData).Value());
    case tdkDouble: return FloatToStrInvariant(static_cast<const TTokenDataDouble&>(AData).Value());
    default: return static_cast<const TTokenDataWideString_Virtual&>(AData).GetValueText();
  }
}

// "Kind value@position+length" per token, " | " between them, then
// " ! message@position" for an error; positions in UTF-16 units.
std::string Describe(const TQvxTokenizer& ATokenizer) {
  std::string text;
  for (int i = 0; i < ATokenizer.TokenCount(); ++i) {
    const TQvxToken& token = ATokenizer.GetToken(i);
    if (i > 0) text += " | ";
    text += std::string(token.Data()->TypeName()) + " " + ValueOf(*token.Data()) + "@" +
            IntToStr(token.OriginalPosition()) + "+" + IntToStr(token.OriginalLength());
  }
  // Comes after the loop, so the tokens before the error stay in the text; with none, the text
  // starts with the blank of " ! ".
  if (ATokenizer.HasError()) text += " ! " + ATokenizer.ErrorMessage() + "@" + IntToStr(ATokenizer.ErrorPos());
  return text;
}

// Null selects the program's own word list. The temporary tokenizer lives until Describe has
// returned its string, so nothing points into it afterwards.
std::string Tokenize(const std::string& ALine, const TReservedWordList* AWords = nullptr) {
  return Describe(TQvxTokenizer(ALine, AWords));
}

struct TCase {
  const char* Line;
  const char* Expected;
};

}  // namespace tokenizer_test

using tokenizer_test::Tokenize;

TEST(Tokenizer, SplitsLinesIntoTokensOrStopsAtTheFirstError) {
  // A minus right before a digit belongs to the number, so 5 -3 is two integers and 5 - 3 has an
  // operator; 5-3 is an error, though 5- is not. A dot before a digit starts a number too: obj.5
  // has no Member token. Integers end at the 32-bit range, so 2147483648 becomes a Float. Doubling
  // a quote does not escape it; triple quotes allow single ones inside. Reserved words come out in
  // lower case as Operand and cannot name a user variable. A slash before a name at the start of
  // the line takes the whole rest as one token.
  const tokenizer_test::TCase cases[] = {
      {"", ""},
      {" \t\r\n ", ""},
      {"a.b[2]", "Identifier a@1+1 | Member .@2+1 | Identifier b@3+1 | Bracket [@4+1 | Integer 2@5+1 | Bracket ]@6+1"},
      {"x = (1, 2.5) {y} * z",
       "Identifier x@1+1 | Assign =@3+1 | Bracket (@5+1 | Integer 1@6+1 | Comma ,@7+1 | Float 2.5@9+3 | "
       "Bracket )@12+1 | Bracket {@14+1 | Identifier y@15+1 | Bracket }@16+1 | Multiplier *@18+1 | Identifier z@20+1"},
      // Numbers and the minus sign.
      {"5-3", " ! Number must be followed by space or operand@2"},
      {"5 -3", "Integer 5@1+1 | Integer -3@3+2"},
      {"5 - 3", "Integer 5@1+1 | Minus -@3+1 | Integer 3@5+1"},
      {"5-", "Integer 5@1+1 | Minus -@2+1"},
      {"+5", "Plus +@1+1 | Integer 5@2+1"},
      {"--", " ! Unrecognized token@1"},
      {"2147483647", "Integer 2147483647@1+10"},
      {"-2147483648", "Integer -2147483648@1+11"},
      {"2147483648", "Float 2147483648@1+10"},
      {"007", "Integer 7@1+3"},
      {".5", "Float 0.5@1+2"},
      {"-.5", "Float -0.5@1+3"},
      {"5.", "Float 5@1+2"},
      {"obj.5", "Identifier obj@1+3 | Float 0.5@4+2"},
      {"1.e3", "Float 1000@1+4"},
      {"2.5E-2,", "Float 0.025@1+6 | Comma ,@7+1"},
      {"1.5.3", " ! Number must be followed by space or operand@4"},
      {"1e", " ! Number must be followed by space or operand@2"},
      {"1e+ x", " ! Exponent value is invalid@4"},
      {"1e+", " ! Exponent value is invalid@4"},
      {"1e400", " ! Number is too long@1"},
      {"a 5x", "Identifier a@1+1 ! Number must be followed by space or operand@4"},
      {"5(", "Integer 5@1+1 | Bracket (@2+1"},
      // Texts.
      {"'it''s'", " ! Text must be followed by space or operand@4"},
      {"'''a'b'''", "Text a'b@1+9"},
      {"\"it's\"", "Text it's@1+6"},
      {"''", "Text @1+2"},
      {"'abc", " ! Unbalanced quotes@1"},
      {"x 'abc", "Identifier x@1+1 ! Unbalanced quotes@3"},
      {"'a'.b", "Text a@1+3 | Member .@4+1 | Identifier b@5+1"},
      // Comments, reserved words, user variables.
      {"x # note", "Identifier x@1+1 | Comment  note@3+6"},
      {"True, FOR, mod", "Operand true@1+4 | Comma ,@5+1 | Operand for@7+3 | Comma ,@10+1 | Operand mod@12+3"},
      {"$v.x", "UserVariable v@1+2 | Member .@3+1 | Identifier x@4+1"},
      {"$for", " ! Unrecognized token@1"},
      {"$ v", " ! Unrecognized token@1"},
      {"x\x01", "Identifier x@1+1 ! Unrecognized token@2"},
      // External interpreters and the divider.
      {"/calc run 3", "ExternalInterpreter /calc run 3@1+11"},
      {"  /calc", "ExternalInterpreter /calc@3+5"},
      {"/3", " ! Invalid external command@2"},
      {"/", "Divider /@1+1"},
      {"a /b", "Identifier a@1+1 | Divider /@3+1 | Identifier b@4+1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokenize(c.Line), c.Expected) << c.Line;
}

TEST(Tokenizer, PositionsAndLengthsCountUtf16Units) {
  // The emoji literal is split before the a because a hex escape takes in all the hex digits that
  // follow, and a is one. In the last row the error is at 6, one past the end of the five-unit
  // line.
  const tokenizer_test::TCase cases[] = {
      // ä and ü take two bytes and one unit each.
      {"Ger\xC3\xA4t.L\xC3\xA4nge[2] '\xC3\xBC' x",
       "Identifier Ger\xC3\xA4t@1+5 | Member .@6+1 | Identifier L\xC3\xA4nge@7+5 | Bracket [@12+1 | "
       "Integer 2@13+1 | Bracket ]@14+1 | Text \xC3\xBC@16+3 | Identifier x@20+1"},
      // An emoji takes four bytes and two units.
      {"\xF0\x9F\x98\x80"
       "a 5-3",
       "Identifier \xF0\x9F\x98\x80"
       "a@1+3 ! Number must be followed by space or operand@6"},
      {"$\xC3\xA9t\xC3\xA9 # caf\xC3\xA9", "UserVariable \xC3\xA9t\xC3\xA9@1+4 | Comment  caf\xC3\xA9@6+6"},
      // A byte that is no UTF-8 is an identifier character and one unit.
      {"\xFF b", "Identifier \xFF@1+1 | Identifier b@3+1"},
      {"\xC3\xA4 1e+", "Identifier \xC3\xA4@1+1 ! Exponent value is invalid@6"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokenize(c.Line), c.Expected) << c.Line;

  // Byte ranges stay available for the program's own use.
  const TQvxTokenizer tokenizer("Ger\xC3\xA4t x");
  // The offset counts bytes from 0, and ä takes two of them. OriginalEnd is the token's last unit,
  // not the one after it: x starts at 7 with length 1 and ends at 7.
  EXPECT_EQ(tokenizer.GetToken(1).TextOffset(), 7u);
  EXPECT_EQ(tokenizer.GetToken(0).TextLength(), 6u);
  EXPECT_EQ(tokenizer.GetToken(1).OriginalEnd(), 7);
  const TQvxTokenizer error("\xC3\xA4\xC3\xA4 5x");
  EXPECT_EQ(error.ErrorPos(), 5);
  EXPECT_EQ(error.ErrorTextOffset(), 6u);
}

TEST(Tokenizer, ACustomKeywordListReplacesTheProgramsList) {
  const TReservedWordList none;
  // An empty list is not the same as null: no word is reserved then, so the words keep their case
  // as identifiers and $for is a variable.
  EXPECT_EQ(Tokenize("True, FOR, mod", &none),
            "Identifier True@1+4 | Comma ,@5+1 | Identifier FOR@7+3 | Comma ,@10+1 | Identifier mod@12+3");
  EXPECT_EQ(Tokenize("$for", &none), "UserVariable for@1+4");

  // This list does not contain for, which is therefore an identifier. Matching ignores case unless
  // the second argument asks for it, and the value is in lower case even after an exact match.
  const TReservedWordList own{"Foo"};
  EXPECT_EQ(Tokenize("FOO for", &own), "Operand foo@1+3 | Identifier for@5+3");
  const TReservedWordList caseSensitive({"Foo"}, true);
  EXPECT_EQ(Tokenize("Foo FOO", &caseSensitive), "Operand foo@1+3 | Identifier FOO@5+3");
}

TEST(Tokenizer, ExternalInterpreterTokensSplitNameAndCommand) {
  const TQvxTokenizer tokenizer("/calc \t run 3  ");
  ASSERT_EQ(tokenizer.TokenCount(), 1);
  const auto& data = static_cast<const TTokenDataExternalInterpreter&>(*tokenizer.GetToken(0).Data());
  // The name loses its slash and the command the blanks and tabs around it, while Content keeps
  // the line unchanged, trailing blanks included.
  EXPECT_EQ(data.InterpreterName(), "calc");
  EXPECT_EQ(data.ExternalCommand(), "run 3");
  EXPECT_EQ(data.Content(), "/calc \t run 3  ");

  const TQvxTokenizer bare("/calc");
  const auto& bareData = static_cast<const TTokenDataExternalInterpreter&>(*bare.GetToken(0).Data());
  EXPECT_EQ(bareData.InterpreterName(), "calc");
  EXPECT_EQ(bareData.ExternalCommand(), "");
}

TEST(Tokenizer, CaretPositionsFindTheTokenAtOrBeforeThem) {
  const TQvxTokenizer tokenizer("  ab  cd");  // ab at 3, cd at 7
  // A caret in the blanks after ab still gives ab (5 and 6), one before the first token gives -1,
  // and one past the end gives the last token.
  const std::pair<int, int> cases[] = {{0, -1}, {1, -1}, {2, -1}, {3, 0}, {4, 0},
                                       {5, 0},  {6, 0},  {7, 1},  {8, 1}, {99, 1}};
  for (auto [caret, token] : cases) EXPECT_EQ(tokenizer.CaretPosToTokenNr(caret), token) << caret;
  EXPECT_EQ(tokenizer.TokenNrToTextPos(1), 7);

  // Carets count UTF-16 units too: x starts at unit 7 though at byte 8.
  const TQvxTokenizer wide("L\xC3\xA4nge x");
  EXPECT_EQ(wide.CaretPosToTokenNr(6), 0);
  EXPECT_EQ(wide.CaretPosToTokenNr(7), 1);

  EXPECT_EQ(TQvxTokenizer("").CaretPosToTokenNr(1), -1);
}

TEST(Tokenizer, IndexOfKnowsOnlyItsOwnTokens) {
  const TQvxTokenizer tokenizer("a b c");
  const TQvxTokenizer other("a b c");
  EXPECT_EQ(tokenizer.IndexOf(&tokenizer.GetToken(2)), 2);
  // Tokens are told apart by address, so one with the same text and place from another tokenizer
  // is not found.
  EXPECT_EQ(tokenizer.IndexOf(&other.GetToken(2)), -1);
  EXPECT_EQ(tokenizer.IndexOf(nullptr), -1);
}

TEST(Tokenizer, ALongLineIsTokenizedWhole) {
  std::string line;
  for (int i = 0; i < 100000; ++i) line += "x[1].y 'text' ";  // 1.4 MB, 7 tokens a round
  const TQvxTokenizer tokenizer(line);
  EXPECT_FALSE(tokenizer.HasError());
  EXPECT_EQ(tokenizer.TokenCount(), 700000);
  // In a round of 14 characters 'text' starts at the eighth and a blank ends the round, so the
  // last one starts at 1399994 of 1400000.
  EXPECT_EQ(tokenizer.GetToken(699999).OriginalPosition(), static_cast<int>(line.size()) - 6);

  // A number of a megabyte of digits is too long, not a crash.
  EXPECT_EQ(Tokenize(std::string(1 << 20, '7')), " ! Number is too long@1");

  // Told the most it may make, it stops there, reading no further: what
  // follows the last token, an error among it, is not seen.
  const TQvxTokenizer most(line + " ?", TQvxTokenizer::TMostTokens{1001});
  EXPECT_EQ(most.TokenCount(), 1001);
  EXPECT_FALSE(most.HasError());
  // 1001 is 143 rounds of 7, so the last token is the 'text' of round 143: 142 rounds of 14 units,
  // then position 8.
  EXPECT_EQ(most.GetToken(1000).OriginalPosition(), 14 * 142 + 8);
  EXPECT_EQ(TQvxTokenizer("x y", TQvxTokenizer::TMostTokens{0}).TokenCount(), 0);
}

TEST(TokenData, ValuesCopyAndCompareWithinTheirClass) {
  const TTokenDataText text("a");
  const TTokenDataIdentifier identifier("a");
  EXPECT_EQ(test::MessageOf([&] { TTokenDataText("b").Assign(identifier); }),
            "Cannot assign to a TTokenDataText from a TTokenDataIdentifier");
  EXPECT_FALSE(text.SameAs(identifier));  // same text, other class
  // Both stand for +, but SameAs wants the same class on both sides, and a plain operand is not a
  // TTokenDataOperandPlus.
  EXPECT_FALSE(TTokenDataOperand("+").SameAs(TTokenDataOperandPlus()));
  EXPECT_TRUE(TTokenDataOperandPlus().SameAs(TTokenDataOperandPlus()));
  EXPECT_FALSE(TTokenDataText("A").SameAs(text));  // texts compare with case

  const TTokenDataOperandBracket close(btCurly, bsClose);
  // The copy is made through the base class and still has to bring bracket type and state along;
  // the texts below depend on both.
  const auto copy = close.CreateCopy();
  const auto& bracket = static_cast<const TTokenDataOperandBracket&>(*copy);
  EXPECT_EQ(bracket.GetValueText(), "}");
  EXPECT_EQ(bracket.BracketTypeInText(), "curly");
  EXPECT_EQ(bracket.BracketStateInText(), "close");
  EXPECT_TRUE(bracket.IsClosed());
  EXPECT_TRUE(copy->SameAs(close));

  TTokenDataExternalInterpreter external;
  external.Assign(TTokenDataExternalInterpreter("/calc run", "calc", "run"));
  EXPECT_EQ(external.InterpreterName(), "calc");
  EXPECT_EQ(external.ExternalCommand(), "run");

  TTokenDataInteger integer;
  integer.Assign(TTokenDataInteger(7));
  EXPECT_EQ(integer.Value(), 7);
  EXPECT_EQ(TTokenDataInteger::ClassTypeName(), "Integer");
  EXPECT_TRUE(TTokenDataOperandMinus().IsOperand());
  EXPECT_TRUE(TTokenDataOperandMinus::StaticClassType().InheritsFrom(TTokenDataOperand::StaticClassType()));
}

TEST(TokenData, FloatsAreTheSameWithinOnePartInAThousand) {
  struct TPair {
    double A, B;
    bool Same;
  };
  // 1000 and 1000.9 differ by 0.9, under the allowed 1, while 1003 is 3 away. Against 0 a relative
  // limit would refuse even 1e-15, so a tiny absolute one applies there, somewhere between 1e-15
  // and 1e-13.
  const TPair cases[] = {
      {1000, 1000.9, true}, {1000, 1003, false}, {-1, -1.0009, true}, {1, -1, false},
      {0, 1e-15, true},     {0, 1e-13, false},   {0, 0, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TTokenDataDouble(c.A).SameAs(TTokenDataDouble(c.B)), c.Same) << c.A << " " << c.B;
}

}  // namespace qvx
