/*
 * Scans the text once and collects which instance refers to which, then searches that graph for a
 * cycle. The scan tracks whether the data section has begun and which instance's statement is
 * open; a reference before the data ends it at once. Instance numbers are turned into dense
 * indices, so the walk over the graph can use plain arrays.
 */
#include "StepReferenceCheck.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qvx::step_reference_check {

namespace {

using InstanceNumber = std::uint64_t;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isWordStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
// The hyphen belongs to a word, so END-ISO-10303-21 is read as one piece.
bool isWordPart(char c) { return isWordStart(c) || isDigit(c) || c == '-'; }

// The instances named in the data sections, numbered densely, with the instances each refers to.
class ReferenceGraph {
public:
  // Adds an instance at its first mention, be it a definition or a reference. If #500 is named
  // first and #12 next, they become 0 and 1, and a later #500 gives 0 again. numbers and
  // references grow together, so one index fits both.
  std::size_t node(InstanceNumber number) {
    const auto [found, added] = index.try_emplace(number, numbers.size());
    if (added) {
      numbers.push_back(number);
      references.emplace_back();
    }
    return found->second;
  }

  void refer(std::size_t from, std::size_t to) { references[from].push_back(to); }

  // An instance on a cycle of references, if there is one: a depth-first walk without recursion
  // (files hold millions of instances), in the order the instances were first named.
  std::optional<InstanceNumber> instanceOnCycle() const {
    // OnPath marks the instances from the start to the current one; meeting one of them again
    // closes a cycle. Done means that the references were followed to the end without a cycle, so
    // an instance shared by several others is walked once.
    enum : char { Unvisited, OnPath, Done };
    std::vector<char> state(numbers.size(), Unvisited);
    std::vector<std::pair<std::size_t, std::size_t>> path;  // node, next reference to follow
    for (std::size_t start = 0; start < numbers.size(); ++start) {
      if (state[start] != Unvisited) continue;
      state[start] = OnPath;
      path.emplace_back(start, 0);
      while (!path.empty()) {
        // These names refer into path, so they must not be used after the emplace_back below,
        // which may move its storage.
        auto& [at, next] = path.back();
        if (next == references[at].size()) {
          state[at] = Done;
          path.pop_back();
          continue;
        }
        const std::size_t to = references[at][next++];
        // For #20=A(#30); #30=B(#20); the walk goes from 20 to 30, finds 20 still on the path and
        // returns 20.
        if (state[to] == OnPath) return numbers[to];
        if (state[to] == Unvisited) {
          state[to] = OnPath;
          path.emplace_back(to, 0);
        }
      }
    }
    return std::nullopt;
  }

private:
  std::unordered_map<InstanceNumber, std::size_t> index;
  std::vector<InstanceNumber> numbers;
  std::vector<std::vector<std::size_t>> references;
};

}  // namespace

std::string findReferenceFault(std::string_view text) {
  ReferenceGraph graph;
  bool inData = false;          // past the first DATA keyword that opens a statement
  bool statementStart = true;   // nothing but blanks and comments since the last ';'
  constexpr std::size_t NoInstance = std::numeric_limits<std::size_t>::max();
  std::size_t defining = NoInstance;  // the instance whose statement is being read
  const std::size_t size = text.size();
  std::size_t at = 0;
  while (at < size) {
    const char c = text[at];
    if (c == '\'') {
      // A string; two apostrophes stand for one inside it.
      for (++at; at < size; ++at) {
        if (text[at] != '\'') continue;
        if (at + 1 < size && text[at + 1] == '\'') {
          ++at;
          continue;
        }
        break;
      }
      ++at;
      statementStart = false;
    } else if (c == '/' && at + 1 < size && text[at + 1] == '*') {
      const std::size_t end = text.find("*/", at + 2);
      // A comment leaves statementStart alone, so a DATA after it can still open a statement. A
      // comment without an end takes the rest of the text.
      at = end == std::string_view::npos ? size : end + 2;
    } else if (c == ';') {
      statementStart = true;
      defining = NoInstance;
      ++at;
    } else if (c == '#' && at + 1 < size && isDigit(text[at + 1])) {
      InstanceNumber number = 0;
      for (++at; at < size && isDigit(text[at]); ++at) {
        const InstanceNumber digit = static_cast<InstanceNumber>(text[at] - '0');
        // Tests for overflow before multiplying: a number too large for 64 bits becomes the
        // maximum instead of wrapping round to a small one that may name another instance.
        number = number > (std::numeric_limits<InstanceNumber>::max() - digit) / 10
                     ? std::numeric_limits<InstanceNumber>::max()
                     : number * 10 + digit;
      }
      if (!inData) return "the header refers to instance #" + std::to_string(number);
      // Looks past blanks for the = that tells a definition, #20 = A(...), from a reference.
      std::size_t after = at;
      while (after < size && isSpace(text[after])) ++after;
      if (after < size && text[after] == '=') {
        defining = graph.node(number);
        at = after + 1;
      } else if (defining != NoInstance) {
        // A reference outside an instance's statement has no owner and is passed over.
        graph.refer(defining, graph.node(number));
      }
      statementStart = false;
    } else if (isWordStart(c)) {
      const std::size_t start = at;
      while (at < size && isWordPart(text[at])) ++at;
      // The whole word has to match: DATABASE is read as one word and does not count, nor does a
      // DATA further on in a statement. Once set, inData stays set.
      if (statementStart && text.substr(start, at - start) == "DATA") inData = true;
      statementStart = false;
    } else {
      if (!isSpace(c)) statementStart = false;
      ++at;
    }
  }
  // The search waits for the end of the scan, since an instance may refer to one that is defined
  // further on.
  if (const std::optional<InstanceNumber> number = graph.instanceOnCycle())
    return "instance #" + std::to_string(*number) + " refers to itself, directly or through others";
  return {};
}

}  // namespace qvx::step_reference_check
