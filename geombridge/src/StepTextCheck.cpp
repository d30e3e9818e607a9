#include "StepTextCheck.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qvx::step_text_check {

namespace {

using InstanceNumber = std::uint64_t;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpperWordChar(char c) { return (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_'; }
bool isWordChar(char c) { return isUpperWordChar(c) || (c >= 'a' && c <= 'z'); }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

enum class Kind {
  End,        // no more tokens
  Entity,     // #12 before =
  Ident,      // #12 elsewhere
  Quid,       // a parameter value: number, string, enumeration, binary, $, or any other single character
  Type,       // a keyword
  Open,       // (
  Close,      // )
  Comma,      // ,
  Equals,     // =
  Semicolon,  // ;
  Slash,      // /
  Step,       // ISO-10303-21; or STEP;
  Header,     // HEADER;
  EndSec,     // ENDSEC;
  Data,       // DATA;
  EndStep,    // END-ISO-10303-21; or ENDSTEP;
  Scope,      // &SCOPE
  EndScope,   // ENDSCOPE
};

struct Token {
  Kind kind = Kind::End;
  InstanceNumber number = 0;  // of Entity and Ident
  std::size_t line = 1;
};

// The kernel's scanner: the longest match of its rules wins, the earlier rule on a tie.
class Scanner {
public:
  explicit Scanner(std::string_view text) : text(text) {}

  // The next token; std::nullopt with fault set where the scanner would stop (a string or comment
  // that does not end).
  std::optional<Token> next() {
    while (at < text.size()) {
      const char c = text[at];
      if (c == '\n') {
        ++line;
        ++at;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\0') {
        ++at;
      } else if (c == '/' && at + 1 < text.size() && text[at + 1] == '*') {
        const std::size_t end = text.find("*/", at + 2);
        if (end == std::string_view::npos) return stop("a comment does not end");
        advanceTo(end + 2);
      } else if (c == '\'') {
        return string();
      } else {
        return token();
      }
    }
    return Token{Kind::End, 0, line};
  }

  const std::string& fault() const { return failure; }
  std::size_t currentLine() const { return line; }

private:
  std::optional<Token> stop(const std::string& what) {
    failure = "line " + std::to_string(line) + ": " + what;
    return std::nullopt;
  }

  void advanceTo(std::size_t end) {
    for (; at < end; ++at)
      if (text[at] == '\n') ++line;
  }

  std::size_t lengthWhile(std::size_t from, bool (*accept)(char)) const {
    std::size_t end = from;
    while (end < text.size() && accept(text[end])) ++end;
    return end - from;
  }

  bool startsWithIgnoringCase(std::size_t from, std::string_view word) const {
    if (text.size() - from < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
      if (upper(text[from + i]) != word[i]) return false;
    return true;
  }

  // A string ends at an apostrophe followed, past blanks, line ends and double quotes, by a comma
  // or a closing parenthesis; any other apostrophe belongs to it.
  std::optional<Token> string() {
    const std::size_t startLine = line;
    for (std::size_t end = at + 1; end < text.size(); ++end) {
      if (text[end] != '\'') continue;
      std::size_t after = end + 1;
      while (after < text.size() &&
             (text[after] == ' ' || text[after] == '\n' || text[after] == '\r' || text[after] == '"'))
        ++after;
      if (after < text.size() && (text[after] == ')' || text[after] == ',')) {
        advanceTo(end + 1);
        return Token{Kind::Quid, 0, startLine};
      }
    }
    return stop("a string does not end");
  }

  std::optional<Token> token() {
    const std::size_t size = text.size();
    const char c = text[at];
    std::size_t best = 0;
    Kind kind = Kind::Quid;
    InstanceNumber number = 0;
    const auto offer = [&](std::size_t length, Kind offered) {
      if (length > best) {
        best = length;
        kind = offered;
      }
    };
    // Instance names: #12 followed (past blanks and tabs) by = names the instance defined there.
    if (c == '#') {
      const std::size_t digits = lengthWhile(at + 1, isDigit);
      if (digits > 0) {
        number = numberAt(at + 1, digits);
        std::size_t after = at + 1 + digits;
        while (after < size && (text[after] == ' ' || text[after] == '\t')) ++after;
        const bool defines = after < size && text[after] == '=';
        offer(defines ? after + 1 - at : 1 + digits, defines ? Kind::Entity : Kind::Ident);
      }
    }
    // Numbers: [-+0-9][0-9]*, [-+.0-9][.0-9]+, the latter followed by E[-+0-9][0-9]*.
    const auto isNumberStart = [](char d) { return isDigit(d) || d == '-' || d == '+'; };
    const auto isRealChar = [](char d) { return isDigit(d) || d == '.'; };
    if (isNumberStart(c)) offer(1 + lengthWhile(at + 1, isDigit), Kind::Quid);
    if (isNumberStart(c) || c == '.') {
      const std::size_t tail = lengthWhile(at + 1, +isRealChar);
      if (tail > 0) {
        offer(1 + tail, Kind::Quid);
        const std::size_t e = at + 1 + tail;
        if (e + 1 < size && text[e] == 'E' && isNumberStart(text[e + 1]))
          offer(e + 2 + lengthWhile(e + 2, isDigit) - at, Kind::Quid);
      }
    }
    // Binary: "0-9A-F+".
    if (c == '"') {
      const std::size_t digits = lengthWhile(at + 1, [](char d) { return isDigit(d) || (d >= 'A' && d <= 'F'); });
      if (digits > 0 && at + 1 + digits < size && text[at + 1 + digits] == '"') offer(digits + 2, Kind::Quid);
    }
    // Enumerations: [.]*[A-Z0-9_]+[.].
    {
      const std::size_t dots = lengthWhile(at, [](char d) { return d == '.'; });
      const std::size_t word = lengthWhile(at + dots, isUpperWordChar);
      if (word > 0 && at + dots + word < size && text[at + dots + word] == '.') offer(dots + word + 1, Kind::Quid);
    }
    switch (c) {
      case '(': offer(1, Kind::Open); break;
      case ')': offer(1, Kind::Close); break;
      case ',': offer(1, Kind::Comma); break;
      case '$': offer(1, Kind::Quid); break;
      case '=': offer(1, Kind::Equals); break;
      case ';': offer(1, Kind::Semicolon); break;
      default: break;
    }
    // Keywords with their semicolon, in any case.
    static constexpr std::array<std::pair<std::string_view, Kind>, 5> Sections = {{{"STEP;", Kind::Step},
                                                                                   {"HEADER;", Kind::Header},
                                                                                   {"ENDSEC;", Kind::EndSec},
                                                                                   {"DATA;", Kind::Data},
                                                                                   {"ENDSTEP;", Kind::EndStep}}};
    for (const auto& [word, section] : Sections)
      if (startsWithIgnoringCase(at, word)) {
        offer(word.size(), section);
        if (section == Kind::EndStep) {
          // ENDSTEP; takes the rest of its line.
          const std::size_t lineEnd = text.find('\n', at);
          offer((lineEnd == std::string_view::npos ? size : lineEnd) - at, section);
        }
      }
    bool endOfData = false;
    for (const auto& [word, section] :
         {std::pair{std::string_view("END-ISO"), Kind::EndStep}, std::pair{std::string_view("ISO"), Kind::Step}}) {
      if (!startsWithIgnoringCase(at, word)) continue;
      const std::size_t tail = lengthWhile(at + word.size(), [](char d) { return isDigit(d) || d == '-'; });
      if (at + word.size() + tail < size && text[at + word.size() + tail] == ';') {
        const std::size_t length = word.size() + tail + 1;
        if (length > best) {
          best = length;
          kind = section;
          endOfData = section == Kind::EndStep;
        }
      }
    }
    if (c == '/') offer(1, Kind::Slash);
    if (c == '&' && startsWithIgnoringCase(at + 1, "SCOPE")) offer(6, Kind::Scope);
    if (startsWithIgnoringCase(at, "ENDSCOPE")) offer(8, Kind::EndScope);
    if (const std::size_t word = lengthWhile(at, isWordChar); word > 0) offer(word, Kind::Type);
    if (c == '!') {
      const std::size_t word = lengthWhile(at + 1, isWordChar);
      if (word > 0) offer(word + 1, Kind::Type);
    }
    if (best == 0) offer(1, Kind::Quid);  // any other single character
    const Token found{kind, number, line};
    if (kind == Kind::Entity)
      advanceTo(at + 1 + lengthWhile(at + 1, isDigit));  // the = that decided it is a token of its own
    else advanceTo(endOfData ? size : at + best);        // text past END-ISO-10303-21; is not read
    return found;
  }

  InstanceNumber numberAt(std::size_t from, std::size_t digits) const {
    InstanceNumber value = 0;
    for (std::size_t i = from; i < from + digits; ++i) {
      const InstanceNumber digit = static_cast<InstanceNumber>(text[i] - '0');
      if (value > (std::numeric_limits<InstanceNumber>::max() - digit) / 10)
        return std::numeric_limits<InstanceNumber>::max();
      value = value * 10 + digit;
    }
    return value;
  }

  std::string_view text;
  std::size_t at = 0;
  std::size_t line = 1;
  std::string failure;
};

// The instances the data section defines, numbered densely, with the instances each refers to.
class ReferenceGraph {
public:
  // The node of a newly defined instance; std::nullopt when the instance is defined already.
  std::optional<std::size_t> define(InstanceNumber number) {
    const std::size_t at = node(number);
    if (defined[at]) return std::nullopt;
    defined[at] = true;
    return at;
  }

  void refer(std::size_t from, InstanceNumber to) {
    const std::size_t target = node(to);  // may grow the lists
    references[from].push_back(target);
  }

  // A reference to an instance the file does not define, as (referring instance, referred
  // instance), if there is one.
  std::optional<std::pair<InstanceNumber, InstanceNumber>> undefinedReference() const {
    for (std::size_t from = 0; from < numbers.size(); ++from)
      for (const std::size_t to : references[from])
        if (!defined[to]) return std::pair{numbers[from], numbers[to]};
    return std::nullopt;
  }

  // An instance on a cycle of references, if there is one: a depth-first walk without recursion
  // (files hold millions of instances), in the order the instances were first named.
  std::optional<InstanceNumber> instanceOnCycle() const {
    enum : char { Unvisited, OnPath, Done };
    std::vector<char> state(numbers.size(), Unvisited);
    std::vector<std::pair<std::size_t, std::size_t>> path;  // node, next reference to follow
    for (std::size_t start = 0; start < numbers.size(); ++start) {
      if (state[start] != Unvisited) continue;
      state[start] = OnPath;
      path.emplace_back(start, 0);
      while (!path.empty()) {
        const std::size_t node = path.back().first;
        const std::size_t next = path.back().second;
        if (next == references[node].size()) {
          state[node] = Done;
          path.pop_back();
          continue;
        }
        ++path.back().second;
        const std::size_t to = references[node][next];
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
  std::size_t node(InstanceNumber number) {
    const auto [found, added] = index.try_emplace(number, numbers.size());
    if (added) {
      numbers.push_back(number);
      defined.push_back(false);
      references.emplace_back();
    }
    return found->second;
  }

  std::unordered_map<InstanceNumber, std::size_t> index;
  std::vector<InstanceNumber> numbers;
  std::vector<bool> defined;
  std::vector<std::vector<std::size_t>> references;
};

// The kernel's grammar without its error rules, over the scanner's tokens.
class Parser {
public:
  explicit Parser(std::string_view text) : scanner(text) {}

  std::string run() {
    if (!advance()) return scanner.fault();
    if (!expect(Kind::Step, "the file does not begin with ISO-10303-21;") ||
        !expect(Kind::Header, "HEADER; does not follow"))
      return failure;
    while (current.kind == Kind::Type)
      if (!record(true) || !expect(Kind::Semicolon, "a header entity does not end with ;")) return failure;
    if (!expect(Kind::EndSec, "the header does not end with ENDSEC;") ||
        !expect(Kind::Data, "DATA; does not follow the header"))
      return failure;
    // The kernel's grammar wants one instance at least; it reads an empty data section as a model
    // without entities all the same.
    while (current.kind != Kind::EndSec)
      if (!instance()) return failure;
    if (!expect(Kind::EndSec, "the data do not end with ENDSEC;") ||
        !expect(Kind::EndStep, "the file does not end with END-ISO-10303-21;") ||
        !expect(Kind::End, "text follows the end of the file"))
      return failure;
    // The kernel's reader takes the number of an instance it cannot find for the place of a record
    // in the file, and so refers to whatever record stands there.
    if (const auto reference = graph.undefinedReference())
      return "instance #" + std::to_string(reference->first) + " refers to #" + std::to_string(reference->second) +
             ", which the file does not define";
    if (const std::optional<InstanceNumber> number = graph.instanceOnCycle())
      return "instance #" + std::to_string(*number) + " refers to itself, directly or through others";
    return {};
  }

private:
  bool advance() {
    const std::optional<Token> token = scanner.next();
    if (!token) {
      failure = scanner.fault();
      return false;
    }
    current = *token;
    return true;
  }

  bool fail(const std::string& what) {
    if (failure.empty()) failure = "line " + std::to_string(current.line) + ": " + what;
    return false;
  }

  bool expect(Kind kind, const char* otherwise) {
    if (current.kind != kind) return fail(otherwise);
    return kind == Kind::End || advance();
  }

  // #12 = TYPE(...); or #12 = (TYPE(...) TYPE(...) ...);
  bool instance() {
    if (current.kind == Kind::Scope) return fail("scopes (&SCOPE) are not read");
    if (current.kind != Kind::Entity) return fail("an instance does not begin with its name");
    // Names must be unique; the kernel's reader resolves a name defined twice by a search that
    // need not end.
    const std::optional<std::size_t> node = graph.define(current.number);
    if (!node) return fail("instance #" + std::to_string(current.number) + " is defined twice");
    defining = *node;
    if (!advance() || !expect(Kind::Equals, "= does not follow the instance name")) return false;
    if (current.kind == Kind::Scope) return fail("scopes (&SCOPE) are not read");
    if (current.kind == Kind::Open) {
      if (!advance()) return false;
      if (current.kind != Kind::Type) return fail("a complex instance holds no record");
      while (current.kind == Kind::Type)
        if (!record(false)) return false;
      if (!expect(Kind::Close, "a complex instance does not close")) return false;
    } else if (current.kind == Kind::Type) {
      if (!record(false)) return false;
    } else {
      return fail("an instance has no record");
    }
    return expect(Kind::Semicolon, "an instance does not end with ;");
  }

  // TYPE(parameters): the keyword, then one parameter list.
  bool record(bool inHeader) {
    if (!advance()) return false;
    return parameters(inHeader);
  }

  // A parenthesised list of parameters: names of instances, values, lists, and typed values
  // TYPE(...), separated by commas; walked without recursion.
  bool parameters(bool inHeader) {
    if (current.kind != Kind::Open) return fail("( does not follow a keyword");
    int depth = 0;
    bool expectValue = true;  // after ( or ,
    bool mayClose = true;     // after ( or a value
    while (true) {
      switch (current.kind) {
        case Kind::Open:
          if (!expectValue && depth > 0) return fail("a list follows a value without a comma");
          if (++depth > MaxListDepth) return fail("lists are nested too deeply");
          expectValue = true;
          mayClose = true;
          break;
        case Kind::Close:
          if (!mayClose) return fail("a parameter is missing before )");
          --depth;
          expectValue = false;
          mayClose = true;
          if (depth == 0) return advance();
          break;
        case Kind::Comma:
          if (expectValue) return fail("a parameter is missing before ,");
          expectValue = true;
          mayClose = false;
          break;
        case Kind::Ident:
          if (!expectValue) return fail("a parameter follows another without a comma");
          if (inHeader) return fail("the header refers to instance #" + std::to_string(current.number));
          graph.refer(defining, current.number);
          expectValue = false;
          mayClose = true;
          break;
        case Kind::Quid:
          if (!expectValue) return fail("a parameter follows another without a comma");
          expectValue = false;
          mayClose = true;
          break;
        case Kind::Type:
          // A typed value: its keyword, then a list.
          if (!expectValue) return fail("a parameter follows another without a comma");
          if (!advance()) return false;
          if (current.kind != Kind::Open) return fail("( does not follow a keyword");
          continue;
        default: return fail("a parameter list does not close");
      }
      if (!advance()) return false;
    }
  }

  Scanner scanner;
  Token current;
  ReferenceGraph graph;
  std::size_t defining = 0;
  std::string failure;
};

}  // namespace

std::string findTextFault(std::string_view text) { return Parser(text).run(); }

}  // namespace qvx::step_text_check
