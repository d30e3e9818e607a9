/*
 * Works out what the caret stands on by tokenizing the text in front of it and descending the
 * expression tree to the atom there. The Analyse methods of TAnalysis choose the kind of search,
 * and the Resolve methods turn the names and indexes before the caret into live objects, starting
 * from the environment. A null result at any step means there is nothing to complete.
 * UpdateResults does not use that analysis: it tokenizes the whole line again to find the text on
 * either side of the word. Three ways of counting positions meet here (characters, UTF-16 units
 * and bytes), so each position is converted before it is used.
 */
#include "ui/commandline/AutoCompleteInterpreter.h"

#include "commands/QvxInterpreter.h"
#include "commands/QvxInterpreterEnvironment.h"
#include "commands/QvxObjectToListConverters.h"
#include "commands/QvxTokenExpressionTool.h"
#include "commands/QvxTokenizer.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxObjectList.h"
#include "objects/QvxObservableObject.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"
#include "ui/commandline/AutoCompleteResults.h"
#include "ui/commandline/CommandLinePositions.h"

namespace qvx {

using TSearchData = std::unique_ptr<TAutoCompleteSearchData>;

// One analysis of the text in front of the caret.
struct TAutoCompleteInterpreter::TAnalysis {
  // Borrowed, like the environment: an analysis must not outlive the tokenizer it was made with.
  const TQvxTokenizer& Tokenizer;
  TInterpreterEnvironment* Environment;
  // The caret as the tokenizer counts: UTF-16 units in front of it.
  std::int32_t Caret;

  // TextOffset and TextLength count bytes, unlike OriginalEnd and Caret, which count UTF-16 units.
  // The two must not be mixed once the line holds characters outside ASCII.
  std::string TextOf(const TQvxToken& AToken) const {
    return Tokenizer.OriginalText().substr(AToken.TextOffset(), AToken.TextLength());
  }
  TTokenDataKind KindOf(int AIndex) const { return Tokenizer.GetToken(AIndex).Data()->Kind(); }
  // Accepts any index, so the negative number for "no token at the caret" can be passed straight
  // in. KindOf has no such check.
  bool IsMember(int AIndex) const {
    return AIndex >= 0 && AIndex < Tokenizer.TokenCount() && KindOf(AIndex) == tdkMember;
  }
  // True when the token in front is a "." too, as at the second dot of "a..", where there is no
  // name to take members from.
  bool FollowsMember(int AIndex) const { return AIndex >= 1 && IsMember(AIndex - 1); }
  static bool IsNameOrOperand(const TQvxToken& AToken) {
    return AToken.Data()->Kind() == tdkIdentifier || AToken.Data()->IsOperand();
  }
  int TokenAtCaret() const { return Tokenizer.CaretPosToTokenNr(Caret); }

  // Chooses the analysis by the atom's kind; the casts rely on ExpressionKind agreeing with the
  // atom's class. Nested atoms come back here through AnalyseSequence until a word, a chain or an
  // indexer is reached.
  TSearchData AnalyseAtom(const TQvxTokenExpressionAtom& AAtom) const {
    switch (AAtom.ExpressionKind()) {
      case tekClassifierSeparated: return AnalyseMemberChain(static_cast<const TQvxTokenExpressionMultiple&>(AAtom));
      case tekBrackets: {
        const auto& group = static_cast<const TQvxTokenExpressionMultiple_Brackets&>(AAtom);
        // Nothing is offered inside round or square brackets; a group opened by another bracket is
        // searched like a plain sequence.
        if (group.StartsWithOpenBracket(btRound) || group.StartsWithOpenBracket(btSquare)) return nullptr;
        return AnalyseSequence(group);
      }
      case tekArrayIndexer: return AnalyseIndexedAtom(static_cast<const TQvxTokenExpressionMultiple&>(AAtom));
      case tekMultiple: return AnalyseSequence(static_cast<const TQvxTokenExpressionMultiple&>(AAtom));
      case tekSingle: return AnalyseSingle(static_cast<const TQvxTokenExpressionSingle&>(AAtom));
      default: break;
    }
    throw EAutoCompleteInterpreterError(Format(
        "Expected %s, but found %s", {std::string("TQvxTokenExpressionSingle"), std::string("an unknown atom")}));
  }

  TSearchData AnalyseSequence(const TQvxTokenExpressionMultiple& ASequence) const {
    if (ASequence.AtomCount() == 0) return nullptr;
    const int index = ASequence.CaretPosToAtomNr(Caret);
    if (index < 0) return nullptr;
    const TQvxTokenExpressionAtom& atom = *ASequence.GetAtom(index);
    const TQvxToken* last = atom.LastToken();
    if (last && Caret > last->OriginalEnd()) {
      // A "#" from the atom's last character up to the caret: the caret stands in a comment.
      const std::string& text = Tokenizer.OriginalText();
      // OriginalEnd counts UTF-16 units and find needs bytes: an "é" earlier in the line is one
      // unit but two bytes. The 1 taken off makes the search begin on the atom's last character.
      const std::size_t from = Utf16IndexToByteOffset(text, static_cast<std::size_t>(last->OriginalEnd() - 1));
      if (text.find('#', from) != std::string::npos) return nullptr;
    }
    return AnalyseAtom(atom);
  }

  // In "echo Ph" the word "echo" is token 0 and gives a command search, while "Ph" gives an object
  // search with the input "Ph". Words that are neither names nor operands give nothing.
  TSearchData AnalyseSingle(const TQvxTokenExpressionSingle& AAtom) const {
    const TQvxToken& token = *AAtom.Token();
    if (!IsNameOrOperand(token)) return nullptr;
    const std::string word = TextOf(token);
    const int k = TokenAtCaret();
    // The caret right after a "." behind the word: the members of what the word names.
    if (IsMember(k) && &Tokenizer.GetToken(k) != &token) {
      if (FollowsMember(k)) return nullptr;
      auto* observable = dynamic_cast<TQvxObservableObject*>(TQvxInterpreter::ResolveObject(Environment, word));
      if (!observable) return nullptr;
      return std::make_unique<TAutoCompleteSubObjectSearchData>(std::string(), observable);
    }
    // Has to come after the member case, or the first word of a line such as "Phase_1." would be
    // taken for a command instead of the object whose members are wanted.
    if (Tokenizer.IndexOf(&token) == 0) return std::make_unique<TAutoCompleteCommandSearchData>(word);
    if (FollowsMember(k)) return nullptr;
    return std::make_unique<TAutoCompleteObjectSearchData>(word);
  }

  // Right behind a "." the input is empty and the elements in front give the parent; otherwise the
  // last element is the word being typed and the parent comes from those before it.
  TSearchData AnalyseMemberChain(const TQvxTokenExpressionMultiple& AChain) const {
    const int k = TokenAtCaret();
    if (IsMember(k)) {
      if (FollowsMember(k)) return nullptr;
      const TQvxToken* last = AChain.LastToken();
      if (!last || !IsNameOrOperand(*last)) return nullptr;
      return MakeSubObjectSearchData(std::string(), ResolveMemberChain(AChain, true));
    }
    const TQvxToken* last = AChain.LastToken();
    if (!last) return nullptr;
    return MakeSubObjectSearchData(TextOf(*last), ResolveMemberChain(AChain, true));
  }

  // Completes only with the caret at a "." behind the index, offering the members of the indexed
  // item; while the index itself is typed there is nothing.
  TSearchData AnalyseIndexedAtom(const TQvxTokenExpressionMultiple& AIndexer) const {
    if (!IsMember(TokenAtCaret())) return nullptr;
    return MakeSubObjectSearchData(std::string(), ResolveIndexedAtom(AIndexer));
  }

  // Accepts null, since dynamic_cast of a null pointer gives null. A reference object is replaced
  // by what it refers to before the test, so that the members offered are those of the target.
  static TSearchData MakeSubObjectSearchData(const std::string& AInput, TObject* AObject) {
    if (auto* reference = dynamic_cast<TIPQvxObject*>(AObject)) AObject = reference->Value();
    auto* observable = dynamic_cast<TQvxObservableObject*>(AObject);
    if (!observable) return nullptr;
    return std::make_unique<TAutoCompleteSubObjectSearchData>(AInput, observable);
  }

  // Walks the chain from the environment; with ABeforeCaret it stops before the
  // first element that reaches the caret.
  TObject* ResolveMemberChain(const TQvxTokenExpressionMultiple& AChain, bool ABeforeCaret) const {
    TObject* current = Environment;
    for (int i = 0; i < AChain.AtomCount(); ++i) {
      const TQvxTokenExpressionAtom& element = *AChain.GetAtom(i);
      // In "Phase_1.Na" with the caret at 10, "Phase_1" ends at 7 and is resolved, while "Na" ends
      // at 10 and stops the walk: the parent is Phase_1.
      if (ABeforeCaret && element.LastToken() && element.LastToken()->OriginalEnd() >= Caret) break;
      // ResolveIndexedAtom looks its base up from the environment and not from current, so it
      // suits the first element alone. An indexed element further along makes the chain
      // unresolvable.
      if (i == 0 && element.ExpressionKind() == tekArrayIndexer)
        current = ResolveIndexedAtom(static_cast<const TQvxTokenExpressionMultiple&>(element));
      else if (element.ExpressionKind() == tekSingle)
        current = TQvxInterpreter::ResolveObject(current, TextOf(*element.FirstToken()));
      else current = nullptr;
      if (!current) return nullptr;
    }
    // If the walk stopped at the first element, current is still the environment, which must not
    // be offered as a parent object.
    if (current == Environment || !dynamic_cast<TQvxObject*>(current)) return nullptr;
    return current;
  }

  // Atom 0 is the indexed expression and atom 1 the bracket group with the index. The base may be
  // indexed itself, in which case the method calls itself for the inner part first.
  TObject* ResolveIndexedAtom(const TQvxTokenExpressionMultiple& AIndexer) const {
    if (AIndexer.AtomCount() < 2) return nullptr;
    const TQvxTokenExpressionAtom& baseAtom = *AIndexer.GetAtom(0);
    TObject* base = nullptr;
    switch (baseAtom.ExpressionKind()) {
      case tekSingle: base = TQvxInterpreter::ResolveObject(Environment, TextOf(*baseAtom.FirstToken())); break;
      case tekClassifierSeparated:
        // The whole chain is wanted here, wherever the caret is, because it names the object that
        // the index applies to.
        base = ResolveMemberChain(static_cast<const TQvxTokenExpressionMultiple&>(baseAtom), false);
        break;
      case tekArrayIndexer: base = ResolveIndexedAtom(static_cast<const TQvxTokenExpressionMultiple&>(baseAtom)); break;
      default: break;
    }
    if (!base) return nullptr;
    const auto* group = dynamic_cast<const TQvxTokenExpressionMultiple_Brackets*>(AIndexer.GetAtom(1));
    const TQvxToken* indexToken = group ? group->FirstTokenExcludingAnyBrackets() : nullptr;
    if (!indexToken) return nullptr;
    const TTokenData& index = *indexToken->Data();
    try {
      if (auto* features = dynamic_cast<TIPQvxObservableUserFeaturesList*>(base)) {
        auto* list = dynamic_cast<TQvxObjectList*>(features->Value());
        if (!list || index.Kind() != tdkInteger) return nullptr;
        const std::int32_t i = static_cast<const TTokenDataInteger&>(index).Value();
        // Indexes count from 0, and one out of range gives null without an exception.
        return i >= 0 && i < list->Count() ? list->GetItem(i) : nullptr;
      }
      // Other objects need a converter even for a text index, although the text is then looked up
      // by identifier and the converter's GetItem serves integers only.
      TObjectToListConverter* converter = TObjectToListConverters::GetConverterFor(base);
      if (!converter) return nullptr;
      if (index.Kind() == tdkText) {
        auto* observable = dynamic_cast<TQvxObservableObject*>(base);
        return observable ? observable->GetSubObjectByIdentifier(static_cast<const TTokenDataText&>(index).Text())
                          : nullptr;
      }
      auto* object = dynamic_cast<TQvxObject*>(base);
      if (index.Kind() == tdkInteger && object)
        return converter->GetItem(object, static_cast<const TTokenDataInteger&>(index).Value());
    } catch (const Exception&) {
      // An index the object does not have: nothing to complete.
    }
    return nullptr;
  }
};

std::unique_ptr<TAutoCompleteSearchData> TAutoCompleteInterpreter::CreateAutoCompleteData(const std::string& AText,
                                                                                          std::int32_t ACaret) {
  // The cut is made in bytes: with the caret at 6, "echo é" keeps 7 bytes. What stands behind the
  // caret is not seen by the analysis, whose caret is therefore the length of the cut text.
  const auto bytes = static_cast<std::size_t>(PositionOfCharacter(AText, ACaret, cpuUtf8Bytes));
  const TQvxTokenizer tokenizer(AText.substr(0, bytes));
  if (tokenizer.HasError() || !tokenizer.ErrorMessage().empty()) {
    // Written only on an error and not cleared on success, so a kept message does not show that
    // the latest call failed.
    FErrorMessage = tokenizer.ErrorMessage();
    FErrorPos = tokenizer.ErrorPos();
    return nullptr;
  }
  if (tokenizer.TokenCount() == 0) {
    FErrorPos = 0;
    return nullptr;
  }
  // The tree and the tokenizer are locals that live until the analysis has returned. The search
  // data holds copies of the words and pointers to objects, none to tokens.
  const TQvxTokenExpressionTool tool(tokenizer);
  if (tokenizer.TokenCount() == 1 && tokenizer.GetToken(0).Data()->Kind() == tdkComment) return nullptr;
  const TAnalysis analysis{tokenizer, FEnvironment, static_cast<std::int32_t>(Utf16Length(tokenizer.OriginalText()))};
  return analysis.AnalyseAtom(tool.RootExpression());
}

// Tokenizes the whole line so that the part of the word behind the caret is replaced too. For
// "echo Phase_1 x" with the caret at 7, LeftText is "echo " and RightText is " x".
void TAutoCompleteInterpreter::UpdateResults(const std::string& AText, const std::string& ASearchInput,
                                             std::int32_t ACaret, TAutoCompleteResults* AResults) const {
  if (!AResults) return;
  const TQvxTokenizer tokenizer(AText);
  const auto caret = static_cast<std::int32_t>(PositionOfCharacter(AText, ACaret, cpuUtf16Units));
  const auto caretByte = static_cast<std::size_t>(PositionOfCharacter(AText, ACaret, cpuUtf8Bytes));
  AResults->FixedText = ASearchInput;
  const int k = tokenizer.CaretPosToTokenNr(caret);
  // With no token at the caret the line is split there, and a completion is inserted without
  // replacing anything.
  if (k < 0) {
    AResults->IsCaretAtEndOfToken = false;
    AResults->LeftText = AText.substr(0, caretByte);
    AResults->RightText = AText.substr(caretByte);
    return;
  }
  const TQvxToken& token = tokenizer.GetToken(k);
  AResults->IsCaretAtEndOfToken = caret == token.OriginalEnd();
  // The "." itself must stay: "Phase_1." with the caret at 8 keeps all of it as LeftText.
  if (token.Data()->Kind() == tdkMember) {
    AResults->LeftText = AText.substr(0, caretByte);
    AResults->RightText = AText.substr(caretByte);
  } else {
    AResults->LeftText = AText.substr(0, token.TextOffset());
    // substr raises an exception for a start beyond the end of the text, hence the limit to its
    // size.
    AResults->RightText = AText.substr(std::min(AText.size(), token.TextOffset() + token.TextLength()));
  }
}

}  // namespace qvx
