#include "commands/QvxTokenExpressionTool.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/Translate.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace token_expression_detail {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kIndent = "  ";
constexpr std::size_t kInitialSubAtomCapacity = 4;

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
    if (const auto* m = atom->AsMultiple()) stack.push_back(start(m));
    else if (AVisit(static_cast<const TQvxTokenExpressionSingle&>(*atom))) return true;
  }
  return false;
}

bool IsBracket(const TQvxTokenExpressionAtom* AAtom, TBracketType AType, TBracketState AState) {
  if (AAtom->ExpressionKind() != tekSingle) return false;
  const auto* single = static_cast<const TQvxTokenExpressionSingle*>(AAtom);
  if (!single->Token() || !single->Token()->Data() || single->Token()->Data()->Kind() != tdkBracket) return false;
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

std::size_t TQvxTokenExpressionAtomList::CheckedIndex(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw EArgumentOutOfRangeException("Argument out of range");
  return static_cast<std::size_t>(AIndex);
}

int TQvxTokenExpressionAtomList::IndexOf(const TQvxTokenExpressionAtom* AAtom) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == AAtom) return static_cast<int>(i);
  return -1;
}

void TQvxTokenExpressionAtomList::Add(std::unique_ptr<TQvxTokenExpressionAtom> AAtom) {
  // Most nodes hold a few sub-nodes: room for four at once saves regrowing.
  if (FItems.empty()) FItems.reserve(token_expression_detail::kInitialSubAtomCapacity);
  FItems.push_back(std::move(AAtom));
}

void TQvxTokenExpressionAtomList::Insert(int AIndex, std::unique_ptr<TQvxTokenExpressionAtom> AAtom) {
  if (AIndex < 0 || AIndex > Count()) throw EArgumentOutOfRangeException("Argument out of range");
  FItems.insert(FItems.begin() + AIndex, std::move(AAtom));
}

void TQvxTokenExpressionAtomList::SetItem(int AIndex, std::unique_ptr<TQvxTokenExpressionAtom> AAtom) {
  FItems[CheckedIndex(AIndex)] = std::move(AAtom);
}

std::unique_ptr<TQvxTokenExpressionAtom> TQvxTokenExpressionAtomList::ExtractAt(int AIndex) {
  const std::size_t index = CheckedIndex(AIndex);
  auto atom = std::move(FItems[index]);
  FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(index));
  return atom;
}

std::unique_ptr<TQvxTokenExpressionAtom> TQvxTokenExpressionAtomList::Extract(const TQvxTokenExpressionAtom* AAtom) {
  const int index = IndexOf(AAtom);
  return index < 0 ? nullptr : ExtractAt(index);
}

int TQvxTokenExpressionAtomList::Remove(const TQvxTokenExpressionAtom* AAtom) {
  const int index = IndexOf(AAtom);
  if (index >= 0) ExtractAt(index);
  return index;
}

TQvxTokenExpressionMultiple::~TQvxTokenExpressionMultiple() {
  // A sub-node freed by the list would free its own sub-nodes in turn, one
  // stack frame per level; a long chain of indexers would exhaust the stack.
  // Singles are freed at once; multiple nodes are taken over, emptied the same
  // way from one flat list, and freed empty (so their own destructors end at once).
  if (FSubAtoms.FItems.empty()) return;
  std::vector<std::unique_ptr<TQvxTokenExpressionAtom>, TSmallObjectAllocator<std::unique_ptr<TQvxTokenExpressionAtom>>>
      pending;
  auto release = [&pending](TQvxTokenExpressionAtomList::TItems& AItems) {
    for (auto& atom : AItems)
      if (atom->AsMultiple()) pending.push_back(std::move(atom));
    AItems.clear();
  };
  release(FSubAtoms.FItems);
  while (!pending.empty()) {
    std::unique_ptr<TQvxTokenExpressionAtom> atom = std::move(pending.back());
    pending.pop_back();
    release(atom->AsMultiple()->FSubAtoms.FItems);
  }
}

void TQvxTokenExpressionMultiple::Add(std::unique_ptr<TQvxTokenExpressionAtom> ASubAtom) {
  FSubAtoms.Add(std::move(ASubAtom));
}

void TQvxTokenExpressionMultiple::Insert(int APosition, std::unique_ptr<TQvxTokenExpressionAtom> ASubAtom) {
  FSubAtoms.Insert(APosition, std::move(ASubAtom));
}

std::unique_ptr<TQvxTokenExpressionAtom> TQvxTokenExpressionMultiple::ExtractAtomAtPos(int APos) {
  return FSubAtoms.ExtractAt(APos);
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
    const TQvxTokenExpressionAtom* atom = GetAtom(i);
    const auto* single =
        atom->ExpressionKind() == tekSingle ? static_cast<const TQvxTokenExpressionSingle*>(atom) : nullptr;
    const TTokenData* data = single && single->Token() ? single->Token()->Data() : nullptr;
    if (i % 2 == 1) {
      if (!data || data->Kind() != tdkComma) return false;
    } else if (data && data->IsOperand()) {
      return false;
    }
  }
  return true;
}

namespace token_expression_detail {
// The first (or last) token of the singles under ANode.
const TQvxToken* EdgeToken(const TQvxTokenExpressionMultiple& ANode, bool ABackwards) {
  const TQvxToken* found = nullptr;
  ForEachSingle(ANode, ABackwards, [&found](const TQvxTokenExpressionSingle& s) {
    found = s.Token();
    return found != nullptr;
  });
  return found;
}
}  // namespace token_expression_detail

const TQvxToken* TQvxTokenExpressionMultiple::FirstToken() const {
  return token_expression_detail::EdgeToken(*this, false);
}

const TQvxToken* TQvxTokenExpressionMultiple::LastToken() const {
  return token_expression_detail::EdgeToken(*this, true);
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
    if (const auto* m = item.Atom->AsMultiple()) {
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
    MatchBrackets();

    std::vector<TFrame, TSmallObjectAllocator<TFrame>> frames;
    frames.reserve(kInitialFrameCapacity);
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
        case tdkUserVar: frame.Node->Add(ParseMemberChain(i, frame.Last, frame.Next)); break;
        case tdkMember: ContinueIndexerWithMembers(frame, i); break;
        case tdkComment: ++frame.Next; break;
        default:
          frame.Node->Add(Single(i));
          ++frame.Next;
          break;
      }
    }
  }

private:
  static constexpr std::size_t kInitialFrameCapacity = 8;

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
  TTokenDataKind Kind(int ATokenNr) const { return FTokens[static_cast<std::size_t>(ATokenNr)].Kind; }
  std::unique_ptr<TQvxTokenExpressionSingle> Single(int ATokenNr) const {
    return std::make_unique<TQvxTokenExpressionSingle>(&FTokenizer.GetToken(ATokenNr));
  }
  void AddError(int ATokenNr, const char* AMessage) { FTool.FErrors.push_back({TranslateText(AMessage), ATokenNr}); }

  // For each opening bracket, the closing bracket of the same type that brings
  // the count of that type back to zero (-1: none). A group inside another ends
  // at the same token whether its scan stops at the outer group's end or not,
  // unless it ends beyond that end, in which case it has no closing bracket there.
  // The open brackets of each type wait on a stack linked through the tokens.
  void MatchBrackets() {
    const int count = FTokenizer.TokenCount();
    FTokens.resize(static_cast<std::size_t>(count));
    int open[EnumCount<TBracketType>()];
    std::fill(std::begin(open), std::end(open), -1);
    for (int i = 0; i < count; ++i) {
      TToken& token = FTokens[static_cast<std::size_t>(i)];
      token.Kind = Data(i).Kind();
      if (token.Kind != tdkBracket) continue;
      const auto& bracket = static_cast<const TTokenDataOperandBracket&>(Data(i));
      int& top = open[Ord(bracket.BracketType())];
      if (bracket.IsOpen()) {
        token.Link = top;
        top = i;
      } else if (top >= 0) {
        TToken& opening = FTokens[static_cast<std::size_t>(top)];
        opening.Match = i;
        top = opening.Link;
      }
    }
  }

  void OpenGroup(std::vector<TFrame, TSmallObjectAllocator<TFrame>>& AFrames, int AOpen) {
    TFrame& frame = AFrames.back();
    int close = FTokens[static_cast<std::size_t>(AOpen)].Match;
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
    const bool hasContent = group->AtomCount() > 0;  // before its brackets join it
    group->Insert(0, Single(AGroup.Open));
    if (AGroup.Close >= 0) group->Add(Single(AGroup.Close));
    AParent.Next = AGroup.Close >= 0 ? AGroup.Close + 1 : AParent.Last + 1;

    TQvxTokenExpressionMultiple& node = *AParent.Node;
    if (static_cast<const TTokenDataOperandBracket&>(Data(AGroup.Open)).BracketType() == btSquare) {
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
    const bool afterIndexer = node.AtomCount() > 0 && node.Last()->ExpressionKind() == tekArrayIndexer;
    if (!afterIndexer || ADot + 1 > AFrame.Last || Kind(ADot + 1) != tdkIdentifier) {
      AddError(ADot, "Unexpected operand");
      ++AFrame.Next;
      return;
    }
    auto indexer = node.ExtractAtomAtPos(node.AtomCount() - 1);
    auto links = ParseMemberChain(ADot + 1, AFrame.Last, AFrame.Next);
    if (links->ExpressionKind() == tekClassifierSeparated) {
      links->AsMultiple()->Insert(0, std::move(indexer));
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
  // Per token: its kind; for an opening bracket, its closing one (-1: none) and
  // the opening bracket of its type before it that still waited.
  struct TToken {
    TTokenDataKind Kind = tdkInteger;
    int Match = -1;
    int Link = -1;
  };
  std::vector<TToken, TSmallObjectAllocator<TToken>> FTokens;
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
