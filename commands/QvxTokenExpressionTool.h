// The structure of one tokenized command line as a tree: bracketed groups,
// member chains (a.b.c), indexers (x[i]) and plain sequences, with the structure
// errors found on the way (unbalanced brackets, misplaced indexers and dots) and
// the token at which each was found. The tree evaluates nothing and knows no
// objects or commands; the interpreter evaluates it and the autocompletion walks
// it to find the node under the caret.
//
// Nodes own their sub-nodes; single nodes refer to tokens of the tokenizer, which
// must outlive the tree. Nothing here recurses as deep as the input nests: the
// tree is built, walked and freed with explicit stacks, so a line of any length
// and shape is safe. Brackets nested deeper than MaxBracketNesting give the
// error "Brackets nested too deeply" at the opening bracket that goes too deep,
// and that group is left out of the tree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commands/QvxTokenizer.h"
#include "runtime/Enum.h"
#include "runtime/SmallObjectCache.h"

namespace qvx {

class TQvxTokenExpressionMultiple;

// The node classes, for quick dispatch on a node's kind.
#define QVX_TOKEN_EXPRESSION_KIND(X) \
  X(tekSingle) X(tekMultiple) X(tekBrackets) X(tekArrayIndexer) X(tekClassifierSeparated)
QVX_ENUM(TQvxTokenExpressionKind, std::uint8_t, QVX_TOKEN_EXPRESSION_KIND)
#undef QVX_TOKEN_EXPRESSION_KIND
using enum TQvxTokenExpressionKind;

class TQvxTokenExpressionAtom {
public:
  // Trees are built by the thousand: nodes come from the small-object cache.
  QVX_SMALL_OBJECT_ALLOCATION
  TQvxTokenExpressionAtom() = default;
  TQvxTokenExpressionAtom(const TQvxTokenExpressionAtom&) = delete;
  TQvxTokenExpressionAtom& operator=(const TQvxTokenExpressionAtom&) = delete;
  virtual ~TQvxTokenExpressionAtom() = default;

  // The first and the last token of the node; null when it holds none.
  virtual const TQvxToken* FirstToken() const = 0;
  virtual const TQvxToken* LastToken() const = 0;
  // All tokens of the node in text order.
  virtual std::vector<const TQvxToken*> GetAllTokens() const = 0;
  // A multi-line dump for diagnostics, each line starting with ALeading, lines
  // separated by CR LF.
  virtual std::string AsText(std::string_view ALeading) const = 0;

  virtual TQvxTokenExpressionKind ExpressionKind() const = 0;
  // This node as a multiple one; null for a single.
  virtual TQvxTokenExpressionMultiple* AsMultiple() { return nullptr; }
  virtual const TQvxTokenExpressionMultiple* AsMultiple() const { return nullptr; }
};

// One token.
class TQvxTokenExpressionSingle : public TQvxTokenExpressionAtom {
public:
  explicit TQvxTokenExpressionSingle(const TQvxToken* AToken) : FToken(AToken) {}
  const TQvxToken* Token() const { return FToken; }

  const TQvxToken* FirstToken() const override { return FToken; }
  const TQvxToken* LastToken() const override { return FToken; }
  std::vector<const TQvxToken*> GetAllTokens() const override { return {FToken}; }
  std::string AsText(std::string_view ALeading) const override;
  TQvxTokenExpressionKind ExpressionKind() const override { return tekSingle; }

private:
  const TQvxToken* FToken = nullptr;
};

// An owning list of nodes. A bad index raises EArgumentOutOfRangeException.
class TQvxTokenExpressionAtomList {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TQvxTokenExpressionAtom* Items(int AIndex) const { return FItems[CheckedIndex(AIndex)].get(); }
  TQvxTokenExpressionAtom* GetItem(int AIndex) const { return Items(AIndex); }
  TQvxTokenExpressionAtom* Last() const { return Items(Count() - 1); }
  void Add(std::unique_ptr<TQvxTokenExpressionAtom> AAtom);
  void Insert(int AIndex, std::unique_ptr<TQvxTokenExpressionAtom> AAtom);
  // Replaces the node at AIndex, freeing the one there.
  void SetItem(int AIndex, std::unique_ptr<TQvxTokenExpressionAtom> AAtom);
  // Takes the node at AIndex out of the list without freeing it.
  std::unique_ptr<TQvxTokenExpressionAtom> ExtractAt(int AIndex);
  // Takes that very node out of the list without freeing it; null when it is not in the list.
  std::unique_ptr<TQvxTokenExpressionAtom> Extract(const TQvxTokenExpressionAtom* AAtom);
  // Frees that very node; its former index, or -1 when it is not in the list.
  int Remove(const TQvxTokenExpressionAtom* AAtom);

private:
  friend class TQvxTokenExpressionMultiple;
  std::size_t CheckedIndex(int AIndex) const;
  int IndexOf(const TQvxTokenExpressionAtom* AAtom) const;

  using TItems = std::vector<std::unique_ptr<TQvxTokenExpressionAtom>,
                             TSmallObjectAllocator<std::unique_ptr<TQvxTokenExpressionAtom>>>;
  TItems FItems;
};

// A sequence of sub-nodes in text order; the root of every tree is a plain one.
class TQvxTokenExpressionMultiple : public TQvxTokenExpressionAtom {
public:
  TQvxTokenExpressionMultiple() = default;
  TQvxTokenExpressionMultiple(const TQvxTokenExpressionMultiple&) = delete;
  TQvxTokenExpressionMultiple& operator=(const TQvxTokenExpressionMultiple&) = delete;
  // Frees the sub-nodes without recursing into deep trees.
  ~TQvxTokenExpressionMultiple() override;

  int AtomCount() const { return FSubAtoms.Count(); }
  TQvxTokenExpressionAtom* GetAtom(int AIndex) const { return FSubAtoms.Items(AIndex); }
  TQvxTokenExpressionAtom* Atoms(int AIndex) const { return GetAtom(AIndex); }
  // The last sub-node; raises EArgumentOutOfRangeException when there is none.
  TQvxTokenExpressionAtom* Last() const { return FSubAtoms.Last(); }
  void Add(std::unique_ptr<TQvxTokenExpressionAtom> ASubAtom);
  void Insert(int APosition, std::unique_ptr<TQvxTokenExpressionAtom> ASubAtom);
  // Takes the sub-node at APos out of the list without freeing it.
  std::unique_ptr<TQvxTokenExpressionAtom> ExtractAtomAtPos(int APos);

  // The highest index whose sub-node's first token starts at or before
  // ATextPos (1-based, UTF-16); -1 when there is none.
  int CaretPosToAtomNr(std::int32_t ATextPos) const;
  // One sub-node; or an odd count of three or more in which every odd-indexed
  // sub-node is a single comma and no even-indexed one a single operand.
  bool IsCommaSeparatedSequence() const;

  const TQvxToken* FirstToken() const override;
  const TQvxToken* LastToken() const override;
  std::vector<const TQvxToken*> GetAllTokens() const override;
  std::string AsText(std::string_view ALeading) const override;
  TQvxTokenExpressionKind ExpressionKind() const override { return tekMultiple; }
  TQvxTokenExpressionMultiple* AsMultiple() override { return this; }
  const TQvxTokenExpressionMultiple* AsMultiple() const override { return this; }

private:
  TQvxTokenExpressionAtomList FSubAtoms;
};

// A bracketed group: a single for the opening bracket, the inner nodes, and a
// single for the closing bracket when there is one.
class TQvxTokenExpressionMultiple_Brackets : public TQvxTokenExpressionMultiple {
public:
  TQvxTokenExpressionKind ExpressionKind() const override { return tekBrackets; }
  bool StartsWithOpenBracket(TBracketType ABracketType) const;
  bool EndsWithClosedBracket(TBracketType ABracketType) const;
  bool StartsWithAnyOpenBracket() const;
  bool EndsWithAnyClosedBracket() const;
  int AtomCountExcludingAnyBrackets() const;
  // The inner node AIndex; raises ERangeError "Invalid atom requested (cannot
  // return closing parens)" when the index reaches the closing bracket.
  TQvxTokenExpressionAtom* GetAtomExcludingAnyBrackets(int AIndex) const;
  TQvxTokenExpressionAtom* AtomsExcludingAnyBrackets(int AIndex) const { return GetAtomExcludingAnyBrackets(AIndex); }
  // The first token of the first inner node that has one; null when none has.
  const TQvxToken* FirstTokenExcludingAnyBrackets() const;
};

// An indexer: exactly two sub-nodes, the indexed node and the square-bracket group.
class TQvxTokenExpressionMultiple_ArrayIndexer : public TQvxTokenExpressionMultiple {
public:
  TQvxTokenExpressionKind ExpressionKind() const override { return tekArrayIndexer; }
};

// A member chain: one node per link, without the dots. The first link is a
// single (identifier or user variable) or an indexer, the others are singles
// holding identifiers.
class TQvxTokenExpressionMultiple_ClassifierSeparated : public TQvxTokenExpressionMultiple {
public:
  TQvxTokenExpressionKind ExpressionKind() const override { return tekClassifierSeparated; }
};

class TQvxTokenExpressionTool {
public:
  // Bracket groups nested deeper than this are refused.
  static constexpr int MaxBracketNesting = 1000;

  // Builds the tree of all tokens of ATokenizer, which must outlive the tool.
  explicit TQvxTokenExpressionTool(const TQvxTokenizer& ATokenizer);
  TQvxTokenExpressionTool(const TQvxTokenExpressionTool&) = delete;
  TQvxTokenExpressionTool& operator=(const TQvxTokenExpressionTool&) = delete;

  const TQvxTokenizer& Tokenizer() const { return FTokenizer; }
  // Always a plain multiple node.
  const TQvxTokenExpressionMultiple& RootExpression() const { return *FRootExpression; }

  // The errors in the order they were found.
  int ErrorCount() const { return static_cast<int>(FErrors.size()); }
  const std::string& GetErrorString(int AIndex) const;
  const std::string& ErrorMessage(int AIndex) const { return GetErrorString(AIndex); }
  int GetErrorTokenNr(int AIndex) const;
  int ErrorTokenNr(int AIndex) const { return GetErrorTokenNr(AIndex); }

  // "TOKEN TOOL", the command, the errors and the tree, each line starting with ALeading.
  std::string AsText(std::string_view ALeading) const;

private:
  struct TError {
    std::string Message;
    int TokenNr = 0;
  };
  class TBuilder;

  const TQvxTokenizer& FTokenizer;
  std::unique_ptr<TQvxTokenExpressionMultiple> FRootExpression;
  std::vector<TError> FErrors;
};

}  // namespace qvx
