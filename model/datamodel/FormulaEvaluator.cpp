/*
 * Turns a formula typed by a user into an expression for the muParser engine and evaluates it for
 * changing variable values. The constructor allocates one array of variable values and compiles:
 * the text is translated into a narrow syntax, the parser gets its functions and the addresses of
 * the array's elements, and a trial evaluation settles whether the formula is valid. Evaluate then
 * only overwrites that array and runs the prepared parser, so one evaluator must not be used by
 * two threads at once. Compilation errors end as a stored message, evaluation errors as NaN.
 */
#include "model/datamodel/FormulaEvaluator.h"

#include <muParser.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace qvx {

namespace formula_evaluator {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

double Sqr(double x) { return x * x; }
double Cot(double x) { return 1.0 / std::tan(x); }
// Zero and NaN fail both comparisons and come back unchanged, so a NaN argument stays NaN.
double Sign(double x) { return x > 0 ? 1.0 : x < 0 ? -1.0 : x; }
// Half away from zero, as the program rounds elsewhere.
double Round(double x) { return std::round(x); }
double Frac(double x) { return x - std::trunc(x); }
// A plain function, so both a and b are computed before the choice. A NaN condition differs from
// zero and selects a.
double If(double c, double a, double b) { return c != 0.0 ? a : b; }
double Pow(double x, double y) { return std::pow(x, y); }
double Atan2(double y, double x) { return std::atan2(y, x); }
double Hypot(double x, double y) { return std::hypot(x, y); }
double Heaviside(double x) { return x > 0 ? 1.0 : x < 0 ? 0.0 : 0.5; }

// Needs at least one value. fmin passes over NaN operands, so min(NaN, 3) is 3 and the result is
// NaN only when all the values are; Sum and Avg, in contrast, become NaN through a single one.
double Min(const double* AValues, int ACount) {
  double m = AValues[0];
  for (int i = 1; i < ACount; ++i) m = std::fmin(m, AValues[i]);
  return m;
}

double Max(const double* AValues, int ACount) {
  double m = AValues[0];
  for (int i = 1; i < ACount; ++i) m = std::fmax(m, AValues[i]);
  return m;
}

double Sum(const double* AValues, int ACount) {
  double s = 0.0;
  for (int i = 0; i < ACount; ++i) s += AValues[i];
  return s;
}

double Avg(const double* AValues, int ACount) { return Sum(AValues, ACount) / ACount; }

// A name the front end accepts (lower case) and the engine's name it stands for.
struct TAlias {
  std::string_view Name;
  // Has to be a name that DefineFunctions registers, or the engine refuses the translated formula.
  std::string_view Canonical;
};

// The engine knows only the canonical names; older names are aliases.
constexpr TAlias Aliases[] = {
    {"sin", "sin"},     {"cos", "cos"},     {"tan", "tan"},     {"tg", "tan"},
    {"cot", "cot"},     {"ctg", "cot"},     {"cotan", "cot"},   {"asin", "asin"},
    {"arcsin", "asin"}, {"acos", "acos"},   {"arccos", "acos"}, {"atan", "atan"},
    {"arctan", "atan"}, {"arctg", "atan"},  {"atan2", "atan2"}, {"arctan2", "atan2"},
    {"sinh", "sinh"},   {"sh", "sinh"},     {"cosh", "cosh"},   {"ch", "cosh"},
    {"tanh", "tanh"},   {"th", "tanh"},     {"exp", "exp"},     {"ln", "ln"},
    {"log", "log10"},   {"lg", "log10"},    {"log10", "log10"}, {"log2", "log2"},
    {"sqrt", "sqrt"},   {"sqr", "sqr"},     {"abs", "abs"},     {"sign", "sign"},
    {"sgn", "sign"},    {"round", "round"}, {"trunc", "trunc"}, {"int", "trunc"},
    {"frac", "frac"},   {"floor", "floor"}, {"ceil", "ceil"},   {"min", "min"},
    {"max", "max"},     {"sum", "sum"},     {"avg", "avg"},     {"if", "if"},
    {"pow", "pow"},     {"power", "pow"},   {"hypot", "hypot"}, {"heaviside", "heaviside"},
};

// Compares exactly, so the caller must lower the name first. An empty result means that the name
// is unknown.
std::string_view CanonicalFunction(std::string_view ALowerName) {
  for (const TAlias& alias : Aliases)
    if (alias.Name == ALowerName) return alias.Canonical;
  return {};
}

void DefineFunctions(mu::Parser& AParser) {
  // Removes the engine's built-in functions and constants first, so that names have only the
  // meanings defined below.
  AParser.ClearFun();
  AParser.ClearConst();
  AParser.ClearPostfixOprt();
  // The unary plus turns the lambda into a plain function pointer, the form in which DefineFun
  // takes callbacks.
  AParser.DefineFun(
      "sin", +[](double x) { return std::sin(x); });
  AParser.DefineFun(
      "cos", +[](double x) { return std::cos(x); });
  AParser.DefineFun(
      "tan", +[](double x) { return std::tan(x); });
  AParser.DefineFun("cot", Cot);
  AParser.DefineFun(
      "asin", +[](double x) { return std::asin(x); });
  AParser.DefineFun(
      "acos", +[](double x) { return std::acos(x); });
  AParser.DefineFun(
      "atan", +[](double x) { return std::atan(x); });
  AParser.DefineFun("atan2", Atan2);
  AParser.DefineFun(
      "sinh", +[](double x) { return std::sinh(x); });
  AParser.DefineFun(
      "cosh", +[](double x) { return std::cosh(x); });
  AParser.DefineFun(
      "tanh", +[](double x) { return std::tanh(x); });
  AParser.DefineFun(
      "exp", +[](double x) { return std::exp(x); });
  AParser.DefineFun(
      "ln", +[](double x) { return std::log(x); });
  AParser.DefineFun(
      "log10", +[](double x) { return std::log10(x); });
  AParser.DefineFun(
      "log2", +[](double x) { return std::log2(x); });
  AParser.DefineFun(
      "sqrt", +[](double x) { return std::sqrt(x); });
  AParser.DefineFun("sqr", Sqr);
  AParser.DefineFun(
      "abs", +[](double x) { return std::fabs(x); });
  AParser.DefineFun("sign", Sign);
  AParser.DefineFun("round", Round);
  AParser.DefineFun(
      "trunc", +[](double x) { return std::trunc(x); });
  AParser.DefineFun("frac", Frac);
  AParser.DefineFun(
      "floor", +[](double x) { return std::floor(x); });
  AParser.DefineFun(
      "ceil", +[](double x) { return std::ceil(x); });
  // Callbacks taking an array and a count are registered as functions with a variable number of
  // arguments.
  AParser.DefineFun("min", Min);
  AParser.DefineFun("max", Max);
  AParser.DefineFun("sum", Sum);
  AParser.DefineFun("avg", Avg);
  AParser.DefineFun("if", If);
  AParser.DefineFun("pow", Pow);
  AParser.DefineFun("hypot", Hypot);
  AParser.DefineFun("heaviside", Heaviside);
  // The underscore keeps the constants apart from variables, whose names are letters only. A typed
  // _pi is refused by Translate; only pi leads here.
  AParser.DefineConst("_pi", M_PI);
  AParser.DefineConst("_e", M_E);
}

// These tests compare ASCII ranges and do not depend on the locale; bytes outside ASCII are
// neither letters nor blanks and end as unexpected characters.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Raised by the front end; its text becomes the formula's error.
struct TSyntaxError {
  std::string Message;
};

// The formula in the engine's syntax (see the header); TSyntaxError on anything the front end refuses.
std::string Translate(std::string_view AText, std::int32_t AVariableCount) {
  std::string out;
  out.reserve(AText.size() + 16);
  std::size_t i = 0;
  const std::size_t n = AText.size();
  // Per open parenthesis: whether it holds a function's arguments (the only
  // place for a separator; the engine would take one elsewhere as a list of results).
  std::vector<bool> parentheses;
  // True from a function's name to its opening parenthesis, which records it on the stack.
  bool functionNext = false;
  // Past the end this gives '\0', which is no digit, name character or blank, so look-ahead needs
  // no bounds checks and the scans stop there.
  auto at = [&](std::size_t k) { return k < n ? AText[k] : '\0'; };
  while (i < n) {
    const char c = AText[i];
    if (IsBlank(c)) {
      out += ' ';
      ++i;
    } else if (IsDigit(c) || (c == '.' && IsDigit(at(i + 1)))) {
      const std::size_t start = i;
      while (IsDigit(at(i))) ++i;
      if (at(i) == '.') {
        ++i;
        while (IsDigit(at(i))) ++i;
      }
      // An exponent is taken only when a digit follows: 1e-5 is one number, while in 2e the letter
      // is left over and refused below.
      if ((at(i) == 'e' || at(i) == 'E') &&
          (IsDigit(at(i + 1)) || ((at(i + 1) == '+' || at(i + 1) == '-') && IsDigit(at(i + 2))))) {
        i += 2;
        while (IsDigit(at(i))) ++i;
      }
      // There is no implied multiplication: 2A is refused, as is 1.2.3.
      if (IsNameChar(at(i)) || at(i) == '.') throw TSyntaxError{"Malformed number"};
      out.append(AText.substr(start, i - start));
    } else if (IsLetter(c) || c == '_') {
      const std::size_t start = i;
      while (IsNameChar(at(i))) ++i;
      const std::string_view name = AText.substr(start, i - start);
      // Looks past blanks without consuming them, so that "sin (A)" is still recognised as a call.
      // A(B) is therefore an unknown function, not a product.
      std::size_t next = i;
      while (IsBlank(at(next))) ++next;
      std::string lower(name);
      std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
      if (at(next) == '(') {
        const std::string_view canonical = CanonicalFunction(lower);
        if (canonical.empty()) throw TSyntaxError{"Unknown function: " + std::string(name)};
        out.append(canonical);
        functionNext = true;
        // Skips the reset at the end of the loop, which would clear functionNext before the
        // parenthesis is reached.
        continue;
      }
      // Variables take precedence over constants: with five or more variables e means the variable
      // E, with fewer it is Euler's number. Lower case is accepted and written back in the upper
      // case under which compile defines the variables.
      const std::int32_t variable = FormulaVariableIndex(name);
      if (variable >= 0 && variable < AVariableCount) out += FormulaVariableName(variable);
      else if (lower == "pi") out += "_pi";
      else if (lower == "e") out += "_e";
      else throw TSyntaxError{"Unknown name: " + std::string(name)};
    } else {
      const char d = at(i + 1);
      std::string_view op;
      // Two-character operators are matched before single ones; otherwise <= would be split and
      // come out as <==.
      if ((c == '<' || c == '>' || c == '=' || c == '!') && d == '=')
        op = c == '<' ? "<=" : c == '>' ? ">=" : c == '=' ? "==" : "!=";
      else if (c == '<' && d == '>') op = "!=";
      else if (c == '&' && d == '&') op = "&&";
      else if (c == '|' && d == '|') op = "||";
      if (!op.empty()) {
        out.append(op);
        i += 2;
        continue;
      }
      switch (c) {
        // A single = compares. Passed on unchanged, it would be the engine's assignment and
        // overwrite a variable.
        case '=': out += "=="; break;
        case ';':
        case ',':
          // Looks at the innermost parenthesis only: max(A; B) passes, but max(A, (B; C)) is
          // refused because the inner pair merely groups.
          if (parentheses.empty() || !parentheses.back()) throw TSyntaxError{"Unexpected separator"};
          out += ',';
          break;
        case '(':
          parentheses.push_back(functionNext);
          out += c;
          break;
        case ')':
          // An unmatched closing parenthesis is still copied to the output, leaving the engine to
          // reject it.
          if (!parentheses.empty()) parentheses.pop_back();
          out += c;
          break;
        case '+':
        case '-':
        case '*':
        case '/':
        case '^':
        case '<':
        case '>':
        case '?':
        case ':': out += c; break;
        default: throw TSyntaxError{"Unexpected character"};
      }
      ++i;
    }
    // Blanks keep the flag, so it survives the gap between a function's name and its parenthesis.
    if (!IsBlank(c)) functionNext = false;
  }
  return out;
}

}  // namespace formula_evaluator

namespace fe = formula_evaluator;

std::string FormulaVariableName(std::int32_t AIndex) {
  if (AIndex < 0) return {};
  // Bijective base 26: A .. Z, AA .. ZZ, AAA ...
  std::string name;
  // 64 bits wide, so that adding 1 to the largest index does not overflow.
  std::int64_t n = std::int64_t{AIndex} + 1;
  while (n > 0) {
    // Letters count from 1 to 26, hence the decrement before each division. Index 27 starts as n =
    // 28: 27 % 26 = 1 gives B, then n = 1 gives A in front, making AB.
    --n;
    name.insert(name.begin(), static_cast<char>('A' + n % 26));
    n /= 26;
  }
  return name;
}

// The inverse of FormulaVariableName, ignoring case: AB gives 1 * 26 + 2 = 28, so index 27. Six
// letters reach at most index 321272405, which fits the result type; seven could exceed it. Empty,
// longer or non-letter names give -1.
std::int32_t FormulaVariableIndex(std::string_view AName) {
  if (AName.empty() || AName.size() > 6) return -1;
  std::int64_t n = 0;
  for (const char c : AName) {
    if (!fe::IsLetter(c)) return -1;
    n = n * 26 + (fe::Lower(c) - 'a' + 1);
  }
  return static_cast<std::int32_t>(n - 1);
}

TFormulaEvaluator::TFormulaEvaluator(std::string_view AFormula, std::int32_t AVariableCount) {
  const auto count = static_cast<std::size_t>(std::max<std::int32_t>(AVariableCount, 0));
  // The parser keeps pointers into this array, so it must stay in place for as long as the parser
  // is used. A negative variable count is treated as zero.
  FValueStore = std::make_unique<double[]>(std::max<std::size_t>(count, 1));
  FValues = {FValueStore.get(), count};
  compile(AFormula);
}

TFormulaEvaluator::~TFormulaEvaluator() = default;

void TFormulaEvaluator::compile(std::string_view AFormula) {
  // Cleared first and set last, so a failure at any step leaves the evaluator invalid, without a
  // parser and with a message in FError.
  FValid = false;
  FParser.reset();
  try {
    if (AFormula.size() > MaxFormulaLength) throw fe::TSyntaxError{"Formula too long"};
    FTranslated = fe::Translate(AFormula, VariableCount());
    auto parser = std::make_unique<mu::Parser>();
    fe::DefineFunctions(*parser);
    // Matches the comma that Translate writes for both ; and , in the input.
    parser->SetArgSep(',');
    // Variables are bound by address, which lets Evaluate change their values without parsing
    // again.
    for (std::int32_t i = 0; i < VariableCount(); ++i)
      parser->DefineVar(FormulaVariableName(i), &FValues[static_cast<std::size_t>(i)]);
    parser->SetExpr(FTranslated);
    // The engine parses on the first evaluation: do it now, so that a bad
    // formula is found once, here, and the engine's byte code is ready.
    std::fill(FValues.begin(), FValues.end(), 1.0);
    // The result is ignored: ln(A-1) is minus infinity when A is 1, yet the formula remains valid.
    parser->Eval();
    FParser = std::move(parser);
    FValid = true;
    FError.clear();
  } catch (const fe::TSyntaxError& e) {
    FError = e.Message;
  } catch (const mu::Parser::exception_type& e) {
    FError = e.GetMsg();
  } catch (const std::exception& e) {
    FError = e.what();
  }
}

double TFormulaEvaluator::Evaluate(std::span<const double> AValues) {
  if (!FValid) return fe::NaN;
  // Surplus values are ignored and missing ones become NaN: two values for three variables set A
  // and B and make C NaN, instead of leaving the number from an earlier call.
  const std::size_t given = std::min(AValues.size(), FValues.size());
  std::copy_n(AValues.begin(), given, FValues.begin());
  std::fill(FValues.begin() + static_cast<std::ptrdiff_t>(given), FValues.end(), fe::NaN);
  try {
    const double value = FParser->Eval();
    // Infinities are reported as NaN too, so callers have a single value to test for.
    return std::isfinite(value) ? value : fe::NaN;
  } catch (...) {
    return fe::NaN;
  }
}

}  // namespace qvx
