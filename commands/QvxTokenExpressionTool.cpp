#include "commands/QvxTokenExpressionTool.h"

#include <utility>

#include "core/Translate.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace token_expression_detail {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kIndent = "  ";

const TQvxTokenExpressionMultiple* AsMultiple(const TQvxTokenExpressionAtom* AAtom) {
  return dynamic_cast<const TQvxTokenExpressionMultiple*>(AAtom);
}

// Walks the singles under ARoot in text order (or from the last backwards)
// with an explicit stack, until AVisit returns true; true when it did.
template <class F>
bool ForEachSingle(const TQvxTokenExpressionMultiple& ARoot, bool ABackwards, F&& AVisit) {
  struct TLevel {
    const TQvxTokenExpressionMultiple* Node;
    int Next;
  };
  auto start = [ABackwards](const TQvxTokenExpressionMultiple* m) {
    return TLevel{m, ABackwards ? m->AtomCount() - 1 : 0};
  };
  std::vector<TLevel> stack{start(&ARoot)};
  while (!stack.empty()) {
    TLevel& level = stack.back();
    if (level.Next < 0 || level.Next >= level.Node->AtomCount()) {
      stack.pop_back();
      continue;
    }
    const TQvxTokenExpressionAtom* atom = level.Node->GetAtom(level.Next);
    level.Next += ABackwards ? -1 : 1;
    if (const auto* m = AsMultiple(atom)) stack.push_back(start(m));
    else if (AVisit(static_cast<const TQvxTokenExpressionSingle&>(*atom))) return true;
  }
  return false;
}

bool IsBracket(const TQvxTokenExpressionAtom* AAtom, TBracketType AType, TBracketState AState) {
  const auto* single = dynamic_cast<const TQvxTokenExpressionSingle*>(AAtom);
  if (!single || !single->Token() || !single->Token()->Data() || single->Token()->Data()->Kind() != tdkBracket)
    return false;
  const auto& bracket = static_cast<const TTokenDataOperandBracket&>(*single->Token()->Data());
  return bracket.BracketType() == AType && bracket.BracketState() == AState;
}

}  // namespace token_expression_detail

// ===========================================================================
// Nodes

std::string TQvxTokenExpressionSingle::AsText(std::string_view ALeading) const {
  const TTokenData* data = FToken ? FToken->Data() : nullptr;
  return std::string(ALeading) + "+ Single: " + std::string(data ? data->TypeName() : std::string_view());
}

TQvxTokenExpressionMultiple::~TQvxTokenExpressionMultiple() {
  // A child freed by its owning list would free its own children in turn, one
  // stack frame per level; a long chain of indexers would exhaust the stack.
  // Every descendant is taken out of its list first and freed from one flat list.
  if (!FSubAtoms.OwnsObjects()) return;
  std::vector<TQvxTokenExpressionAtom*> pending;
  auto takeOver = [&pending](TQvxTokenExpressionAtomList& AList) {
    AList.SetOwnsObjects(false);
    for (TQvxTokenExpressionAtom* atom : AList) pending.push_back(atom);
  };
  takeOver(FSubAtoms);
  while (!pending.empty()) {
    TQvxTokenExpressionAtom* atom = pending.back();
    pending.pop_back();
    if (auto* m = dynamic_cast<TQvxTokenExpressionMultiple*>(atom)) takeOver(m->FSubAtoms);
    delete atom;
  }
}

void TQvxTokenExpressionMultiple::Add(std::unique_ptr<TQvxTokenExpressionAtom> ASubAtom) {
  FSubAtoms.Add(std::move(ASubAtom));
}

void TQvxTokenExpressionMultiple::Insert(int APosition, std::unique_ptr<TQvxTokenExpressionAtom> ASubAtom) {
  FSubAtoms.Insert(APosition, ASubAtom.get());  // raises on a bad position, before taking the node over
  ASubAtom.release();
}

std::unique_ptr<TQvxTokenExpressionAtom> TQvxTokenExpressionMultiple::ExtractAtomAtPos(int APos) {
  return std::unique_ptr<TQvxTokenExpressionAtom>(FSubAtoms.ExtractAt(APos));
}

int TQvxTokenExpressionMultiple::CaretPosToAtomNr(std::int32_t ATextPos) const {
  for (int i = AtomCount() - 1; i >= 0; --i) {
    const TQvxToken* first = GetAtom(i)->FirstToken();
    if (first && first->OriginalPosition() <= ATextPos) return i;
  }
  return -1;
}

bool TQvxTokenExpressionMultiple::IsCommaSeparatedSequence() const {
  const int count = AtomCount();
  if (count == 1) return true;
  if (count < 3 || count % 2 == 0) return false;
  for (int i = 0; i < count; ++i) {
    const auto* single = dynamic_cast<const TQvxTokenExpressionSingle*>(GetAtom(i));
    const TTokenData* data = single && single->Token() ? single->Token()->Data() : nullptr;
    if (i % 2 == 1) {
      if (!data || data->Kind() != tdkComma) return false;
    } else if (data && data->IsOperand()) {
      return false;
    }
  }
  return true;
}

const TQvxToken* TQvxTokenExpressionMultiple::FirstToken() const {
  const TQvxToken* found = nullptr;
  token_expression_detail::ForEachSingle(*this, false, [&found](const TQvxTokenExpressionSingle& s) {
    found = s.Token();
    return found != nullptr;
  });
  return found;
}

const TQvxToken* TQvxTokenExpressionMultiple::LastToken() const {
  const TQvxToken* found = nullptr;
  token_expression_detail::ForEachSingle(*this, true, [&found](const TQvxTokenExpressionSingle& s) {
    found = s.Token();
    return found != nullptr;
  });
  return found;
}

std::vector<const TQvxToken*> TQvxTokenExpressionMultiple::GetAllTokens() const {
  std::vector<const TQvxToken*> tokens;
  token_expression_detail::ForEachSingle(*this, false, [&tokens](const TQvxTokenExpressionSingle& s) {
    tokens.push_back(s.Token());
    return false;
  });
  return tokens;
}

std::string TQvxTokenExpressionMultiple::AsText(std::string_view ALeading) const {
  using namespace token_expression_detail;
  struct TItem {
    const TQvxTokenExpressionAtom* Atom;
    std::size_t Depth;
  };
  std::string text;
  std::string leading;
  std::vector<TItem> stack{{this, 0}};
  while (!stack.empty()) {
    const TItem item = stack.back();
    stack.pop_back();
    leading.assign(ALeading);
    for (std::size_t d = 0; d < item.Depth; ++d) leading += kIndent;
    if (!text.empty()) text += kLineBreak;
    if (const auto* m = AsMultiple(item.Atom)) {
      text += leading + "+ Multiple: " + IntToStr(m->AtomCount()) + " subs";
      for (int i = m->AtomCount() - 1; i >= 0; --i) stack.push_back({m->GetAtom(i), item.Depth + 1});
    } else {
      text += item.Atom->AsText(leading);
    }
  }
  return text;
}

bool TQvxTokenExpressionMultiple_Brackets::StartsWithOpenBracket(TBracketType ABracketType) const {
  return AtomCount() > 0 && token_expression_detail::IsBracket(GetAtom(0), ABracketType, bsOpen);
}

bool TQvxTokenExpressionMultiple_Brackets::EndsWithClosedBracket(TBracketType ABracketType) const {
  return AtomCount() > 0 && token_expression_detail::IsBracket(GetAtom(AtomCount() - 1), ABracketType, bsClose);
}

bool TQvxTokenExpressionMultiple_Brackets::StartsWithAnyOpenBracket() const {
  return StartsWithOpenBracket(btRound) || StartsWithOpenBracket(btSquare) || StartsWithOpenBracket(btCurly);
}

bool TQvxTokenExpressionMultiple_Brackets::EndsWithAnyClosedBracket() const {
  return EndsWithClosedBracket(btRound) || EndsWithClosedBracket(btSquare) || EndsWithClosedBracket(btCurly);
}

int TQvxTokenExpressionMultiple_Brackets::AtomCountExcludingAnyBrackets() const {
  return AtomCount() - (StartsWithAnyOpenBracket() ? 1 : 0) - (EndsWithAnyClosedBracket() ? 1 : 0);
}

TQvxTokenExpressionAtom* TQvxTokenExpressionMultiple_Brackets::GetAtomExcludingAnyBrackets(int AIndex) const {
  const int index = AIndex + (StartsWithAnyOpenBracket() ? 1 : 0);
  if (EndsWithAnyClosedBracket() && index >= AtomCount() - 1)
    throw ERangeError("Invalid atom requested (cannot return closing parens)");
  return GetAtom(index);
}

const TQvxToken* TQvxTokenExpressionMultiple_Brackets::FirstTokenExcludingAnyBrackets() const {
  const int count = AtomCountExcludingAnyBrackets();
  for (int i = 0; i < count; ++i)
    if (const TQvxToken* token = GetAtomExcludingAnyBrackets(i)->FirstToken()) return token;
  return nullptr;
}

// ===========================================================================
// Building

// Walks the tokens once, with an explicit stack of the bracket groups being
// read. The closing bracket of every opening one is found beforehand, so a
// group's extent is known at once and the walk stays linear.
class TQvxTokenExpressionTool::TBuilder {
public:
  explicit TBuilder(TQvxTokenExpressionTool& ATool) : FTool(ATool), FTokenizer(ATool.FTokenizer) {}

  std::unique_ptr<TQvxTokenExpressionMultiple> Build() {
    const int count = FTokenizer.TokenCount();
    FKinds.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) FKinds[static_cast<std::size_t>(i)] = Data(i).Kind();
    MatchBrackets();

    std::vector<TFrame> frames;
    frames.push_back({std::make_unique<TQvxTokenExpressionMultiple>(), 0, count - 1, -1, -1});
    for (;;) {
      TFrame& frame = frames.back();
      if (frame.Next > frame.Last) {
        if (frames.size() == 1) return std::move(frame.Node);
        TFrame group = std::move(frame);
        frames.pop_back();
        FinishGroup(group, frames.back());
        continue;
      }
      const int i = frame.Next;
      switch (Kind(i)) {
        case tdkBracket:
          if (static_cast<const TTokenDataOperandBracket&>(Data(i)).IsOpen()) {
            OpenGroup(frames, i);
          } else {
            AddError(i, "Unbalanced parenthesis");
            ++frame.Next;
          }
          break;
        case tdkIdentifier:
        case tdkUserVar:
          frame.Node->Add(ParseMemberChain(i, frame.Last, frame.Next));
          break;
        case tdkMember:
          ContinueIndexerWithMembers(frame, i);
          break;
        case tdkComment:
          ++frame.Next;
          break;
        default:
          frame.Node->Add(Single(i));
          ++frame.Next;
          break;
      }
    }
  }

private:
  // A node being read: its tokens run from Next to Last; a bracket group also
  // knows its opening token and its closing one (-1 when it has none).
  struct TFrame {
    std::unique_ptr<TQvxTokenExpressionMultiple> Node;
    int Next;
    int Last;
    int Open;
    int Close;
  };

  const TTokenData& Data(int ATokenNr) const { return *FTokenizer.GetToken(ATokenNr).Data(); }
  TTokenDataKind Kind(int ATokenNr) const { return FKinds[static_cast<std::size_t>(ATokenNr)]; }
  std::unique_ptr<TQvxTokenExpressionSingle> Single(int ATokenNr) const {
    return std::make_unique<TQvxTokenExpressionSingle>(&FTokenizer.GetToken(ATokenNr));
  }
  void AddError(int ATokenNr, const char* AMessage) { FTool.FErrors.push_back({TranslateText(AMessage), ATokenNr}); }

  // For each opening bracket, the closing bracket of the same type that brings
  // the count of that type back to zero (-1: none). A group inside another ends
  // at the same token whether its scan stops at the outer group's end or not,
  // unless it ends beyond that end, in which case it has no closing bracket there.
  void MatchBrackets() {
    FMatch.assign(FKinds.size(), -1);
    std::vector<int> open[EnumCount<TBracketType>()];
    for (int i = 0; i < static_cast<int>(FKinds.size()); ++i) {
      if (Kind(i) != tdkBracket) continue;
      const auto& bracket = static_cast<const TTokenDataOperandBracket&>(Data(i));
      auto& stack = open[Ord(bracket.BracketType())];
      if (bracket.IsOpen()) {
        stack.push_back(i);
      } else if (!stack.empty()) {
        FMatch[static_cast<std::size_t>(stack.back())] = i;
        stack.pop_back();
      }
    }
  }

  void OpenGroup(std::vector<TFrame>& AFrames, int AOpen) {
    TFrame& frame = AFrames.back();
    int close = FMatch[static_cast<std::size_t>(AOpen)];
    if (close > frame.Last) close = -1;
    if (static_cast<int>(AFrames.size()) > MaxBracketNesting) {
      AddError(AOpen, "Brackets nested too deeply");
      frame.Next = close >= 0 ? close + 1 : frame.Last + 1;
      return;
    }
    if (close < 0) AddError(AOpen, "Unbalanced parenthesis");
    const int last = close >= 0 ? close - 1 : frame.Last;
    AFrames.push_back({std::make_unique<TQvxTokenExpressionMultiple_Brackets>(), AOpen + 1, last, AOpen, close});
  }

  // The group read: its bracket singles around it, then into its parent, where
  // a square group indexes the node before it. Without a closing bracket the
  // group took the rest of the parent's tokens.
  void FinishGroup(TFrame& AGroup, TFrame& AParent) {
    auto group = std::move(AGroup.Node);
    group->Insert(0, Single(AGroup.Open));
    if (AGroup.Close >= 0) group->Add(Single(AGroup.Close));
    AParent.Next = AGroup.Close >= 0 ? AGroup.Close + 1 : AParent.Last + 1;

    TQvxTokenExpressionMultiple& node = *AParent.Node;
    if (static_cast<const TTokenDataOperandBracket&>(Data(AGroup.Open)).BracketType() == btSquare) {
      const bool hasContent = static_cast<const TQvxTokenExpressionMultiple_Brackets&>(*group).AtomCountExcludingAnyBrackets() > 0;
      if (node.AtomCount() > 0 && hasContent) {
        auto indexer = std::make_unique<TQvxTokenExpressionMultiple_ArrayIndexer>();
        indexer->Add(node.ExtractAtomAtPos(node.AtomCount() - 1));
        indexer->Add(std::move(group));
        node.Add(std::move(indexer));
        return;
      }
      AddError(AGroup.Open, node.AtomCount() > 0 ? "Empty indexer" : "Unexpected indexer");
    }
    node.Add(std::move(group));
  }

  // From AStart (an identifier or user variable), the run of member and
  // identifier pairs up to ALast; a dot at the run's end is left to the walk.
  std::unique_ptr<TQvxTokenExpressionAtom> ParseMemberChain(int AStart, int ALast, int& ANext) const {
    int end = AStart;
    while (end + 2 <= ALast && Kind(end + 1) == tdkMember && Kind(end + 2) == tdkIdentifier) end += 2;
    ANext = end + 1;
    if (end == AStart) return Single(AStart);
    auto chain = std::make_unique<TQvxTokenExpressionMultiple_ClassifierSeparated>();
    for (int i = AStart; i <= end; i += 2) chain->Add(Single(i));
    return chain;
  }

  // A dot after an indexer and before an identifier continues the indexer as
  // the first link of a member chain; any other dot is out of place.
  void ContinueIndexerWithMembers(TFrame& AFrame, int ADot) {
    TQvxTokenExpressionMultiple& node = *AFrame.Node;
    const bool afterIndexer =
        node.AtomCount() > 0 && dynamic_cast<const TQvxTokenExpressionMultiple_ArrayIndexer*>(node.Last()) != nullptr;
    if (!afterIndexer || ADot + 1 > AFrame.Last || Kind(ADot + 1) != tdkIdentifier) {
      AddError(ADot, "Unexpected operand");
      ++AFrame.Next;
      return;
    }
    auto indexer = node.ExtractAtomAtPos(node.AtomCount() - 1);
    auto links = ParseMemberChain(ADot + 1, AFrame.Last, AFrame.Next);
    if (auto* chain = dynamic_cast<TQvxTokenExpressionMultiple_ClassifierSeparated*>(links.get())) {
      chain->Insert(0, std::move(indexer));
      node.Add(std::move(links));
    } else {
      auto chainOfTwo = std::make_unique<TQvxTokenExpressionMultiple_ClassifierSeparated>();
      chainOfTwo->Add(std::move(indexer));
      chainOfTwo->Add(std::move(links));
      node.Add(std::move(chainOfTwo));
    }
  }

  TQvxTokenExpressionTool& FTool;
  const TQvxTokenizer& FTokenizer;
  std::vector<TTokenDataKind> FKinds;
  std::vector<int> FMatch;
};

// ===========================================================================
// The tool

TQvxTokenExpressionTool::TQvxTokenExpressionTool(const TQvxTokenizer& ATokenizer) : FTokenizer(ATokenizer) {
  FRootExpression = TBuilder(*this).Build();
}

const std::string& TQvxTokenExpressionTool::GetErrorString(int AIndex) const {
  if (AIndex < 0 || AIndex >= ErrorCount()) throw EArgumentOutOfRangeException("Argument out of range");
  return FErrors[static_cast<std::size_t>(AIndex)].Message;
}

int TQvxTokenExpressionTool::GetErrorTokenNr(int AIndex) const {
  if (AIndex < 0 || AIndex >= ErrorCount()) throw EArgumentOutOfRangeException("Argument out of range");
  return FErrors[static_cast<std::size_t>(AIndex)].TokenNr;
}

std::string TQvxTokenExpressionTool::AsText(std::string_view ALeading) const {
  using token_expression_detail::kLineBreak;
  const std::string leading(ALeading);
  std::string text = leading + "TOKEN TOOL";
  text += std::string(kLineBreak) + leading + "Command: " + FTokenizer.OriginalText();
  text += std::string(kLineBreak) + leading + "+ Errors: " + IntToStr(ErrorCount());
  for (const TError& error : FErrors)
    text += std::string(kLineBreak) + leading + "    + Token " + IntToStr(error.TokenNr) + ": " + error.Message;
  text += std::string(kLineBreak) + leading + "+ Expressions:";
  text += std::string(kLineBreak) + FRootExpression->AsText(leading + "  ");
  return text;
}

}  // namespace qvx
