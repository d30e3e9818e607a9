#include "core/QvxOLStringConstants.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>

#include "core/Translate.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace ol_string_constants_detail {

struct TReservedWords {
  std::shared_mutex Lock;
  std::vector<std::string> Words;  // sorted, unique
  // Counts the changes, so that each thread's copy for lookups knows when it is stale.
  std::atomic<std::uint64_t> Generation{0};
};

// The calling thread's copy of the list for lookups without the lock.
struct TReservedWordsCopy {
  std::uint64_t Generation = ~std::uint64_t{0};
  TReservedWordList Words;
};

TReservedWords& ReservedWords() {
  static TReservedWords words;
  return words;
}

constexpr std::string_view kKeywords[] = {
    "for",     "while",  "repeat", "until", "each",   "foreach", "do",   "with",     "begin",     "end",    "type",
    "define",  "var",    "const",  "eval",  "use",    "require", "try",  "catch",    "raise",     "except", "on",
    "finally", "struct", "record", "class", "object", "self",    "this", "function", "procedure", "def",    "return",
    "if",      "then",   "else",   "elif",  "endif",  "unless",  "case", "switch",   "not",       "True",   "False",
    "and",     "or",     "xor",    "shl",   "shr",    "in",      "div",  "mod",
};
static_assert(std::size(kKeywords) == 52);

struct TMessage {
  int Code;
  const char* Text;
};

// Messages of the calculation kernel's result codes. Texts written with a
// backslash-n break their line through TranslateText.
constexpr TMessage kMessages[] = {
    {-12,
     "The calculation finished successfully. The prescribed input displacement is fully applied but the target "
     "displacement at the reference level is not reached."},
    {-11,
     "The calculation finished successfully. The prescribed input displacement is not fully applied but the "
     "target displacement at the reference level is reached."},
    {-10, "KELVO solver was used instead of PARDISO due to lack of memory."},
    {-9, "Different stress type was used in the previous phase."},
    {-8, "Internally changes in setting: Updated mesh is selected."},
    {-7, "Free field cannot be used in an axisymmetric geometry."},
    {-6, "Dynamic loads applied on free field base elements are moved to main domain by kernel."},
    {-5,
     "Some stress points violated either the failure criterion or the tension cut-off criterion. These stress "
     "points are now marked as plastic points.\\nPlease inspect the plastic points plot in Vistar."},
    {-4, "Note: Static loads have been changed in a dynamic analysis."},
    {-3, "Prescribed ultimate state fully reached.\r\nNon-zero static prescribed displacements are ignored."},
    {-2,
     "Prescribed ultimate state fully reached.\r\nUnfinished construction stage.\r\nNext calculation must be "
     "staged construction."},
    {-1, ""},
    {0, "OK"},
    {1, "Stiffness matrix too big for reserved RAM memory."},
    {2, "Problem too big for reserved RAM memory."},
    {3, "Problem too big for reserved RAM memory."},
    {4, "Problem too big for reserved RAM memory."},
    {5, "Problem too big for reserved RAM memory."},
    {6, "Problem too big for reserved RAM memory."},
    {7, "Problem too big for reserved RAM memory."},
    {8, "Stiffness matrix too big for reserved RAM memory."},
    {9, "Stiffness matrix too big for reserved RAM memory."},
    {10, "Deformation not compatible in STRESBL."},
    {11, "Determinant is zero or nearly zero."},
    {12, "Material set not found."},
    {13, "Water weight is zero."},
    {14, "Deformation not compatible in GLBMB."},
    {15, "Jacobian matrix is less than or nearly zero."},
    {16, "Determinant is zero or nearly zero."},
    {17, "Stiffness matrix is nearly singular and cannot be solved."},
    {18, "D=0 in DERIV1."},
    {19, "Stiffness matrix is nearly singular and cannot be solved."},
    {20, "Stiffness matrix is nearly singular and cannot be solved."},
    {22, "Error during startup (path too long?)."},
    {23, "Error in iterative solver."},
    {24, "Material set with zero permeability found, but not allowed in this type of calculation."},
    {25, "Groundwater weight is zero."},
    {26, "Unable to load dll:\r\n%s"},
    {27, "File not found:\r\n%s"},
    {28, "Peak plastic shear strain is too low."},
    {29, "Error factorization matrix."},
    {30, "Number of dynamic sub-steps is ZERO."},
    {31, "Error backsub matrix."},
    {32, "Allocation memory error."},
    // 33: the internal-error message, built with the support address.
    {34, "Ultimate state not reached in groundwater flow analysis."},
    {35, "No critical time step found. Only zero permeabilities or no draining boundaries."},
    {36, "NaN found in stiffness matrix element."},
    {37, "Deallocation memory error."},
    {38, "Invalid plate material table."},
    {39, "NaN found during calculation, probably severe divergence."},
    {40, "Severe divergence."},
    {41, "K0-nc ~= 0 in Sekiguchi-Ohta model. Please correct."},
    {42, "Water file \"%s\" not found. Please, regenerate water pressures"},
    {43, "Newmark coefficients are not correct."},
    {44, "No drift correction for uneven time steps."},
    {45, "At least 2 data points are needed for drift correction."},
    {46, "Time must be increasing in a tabular multiplier function."},
    {47, "Invalid material parameter set. %s"},
    {48, "Error in reading flow communication file. %s"},
    {49, "Non-zero dynamic loads without multiplier."},
    {50, "Non-zero dynamic displacements without multiplier."},
    {51, "Gravitational acceleration (g) is zero."},
    {52, "Both left and right hand side free field boundaries must be active."},
    {53, "Number of nodes on lateral boundaries must be equal to tie their degrees of freedom."},
    {54, "Parent phase uses updated mesh while this type of calculation does not support updated mesh."},
    {55, "Different rigid bodies share node(s)."},
    {56, "Invalid geogrid material table."},
    {201, "Kelvo_Dec: matrix type differs from initial type."},
    {202, "Kelvo_Back: matrix type differs from initial type."},
    {203, "Kelvo_Prep: iDof > nDof."},
    {204, "Kelvo solver: incorrect solution, slow convergence."},
    {205, "Kelvo_Back: error in call to Kelvo."},
    {206,
     "Kelvo solver: incorrect solution, slow convergence. Changed from Pardiso to Kelvo because of lack of "
     "memory."},
    {241, "Unexpected problem. Please contact Quelto."},
    {244, "Reference to material set 0. %s"},
    {245, "Invalid block size! %s"},
    {247, "Complex error. For more details see the %s, %s or %s file."},
    {248, "Reference to non-existing material set. Redefined staged construction phase."},
    {249, "Not enough (virtual) memory."},
    {250, "Mesh files does not exist."},
    {251, "Use dt > 0 for dynamics."},
    {252, "Calculation results of previous phase do not match the current mesh. Recalculate the previous phase."},
    {253, "Disk (nearly) full."},
    {254, "Cancelled by user."},
    {255, "Abort request from USER-subroutine."},
    {256, "Run-time error in kernel."},
    {501, "Beam material set: ratio I3/I2 too large."},
    {502, "Beam material set: ratio I2/I3 too large."},
    {1000, "The results from the previous phase are missing. Please recalculate the previous phase."},
};

// Codes 101 to 119, by their last digit.
constexpr const char* kLastDigitMessages[10] = {
    "Unknown error.",
    "Soil body seems to collapse. Please inspect Vistar results.",
    "Not enough load steps.",
    "Load advancement procedure fails.",
    "Prescribed ultimate time not reached.",
    "Prescribed minimum excess pore pressure not reached.",
    "Elastic calculation: error is too large.",
    "Prescribed ultimate level Sum-MSF not reached.",
    "Unknown error.",
    "Consolidation calculation: error is too large.",
};

constexpr const char* kAccuracyNotReached = "Accuracy condition not reached in last step.";
constexpr const char* kUnknownError = "Unknown error.";

std::mutex& SupportAddressMutex() {
  static std::mutex m;
  return m;
}

std::string& SupportAddressSlot() {
  static std::string address;
  return address;
}

// The English message of a code (code 33 and codes 101 to 119 composed), translated.
std::string TranslatedMessage(int code) {
  if (code >= 101 && code <= 119) {
    if (code == 110) return TranslateText(kAccuracyNotReached);
    std::string message = TranslateText(kLastDigitMessages[code % 10]);
    if ((code >= 111 && code <= 115) || code == 117) message += " " + TranslateText(kAccuracyNotReached);
    return message;
  }
  if (code == 33) {
    std::string address = GetSupportAddress();
    // The address is data, not a format: keep its percent signs from the filling below.
    std::string escaped;
    for (char c : address) escaped += c == '%' ? std::string("%%") : std::string(1, c);
    const std::string target = address.empty() ? TranslateText("the support department") : escaped;
    return TranslateText(
               "An internal error occurred in the calculation kernel. Please pack the project with the "
               "\"Pack project\" command and send the archive to ") +
           target + ".";
  }
  for (const auto& m : kMessages)
    if (m.Code == code) return TranslateText(m.Text);
  return TranslateText(kUnknownError);
}

}  // namespace ol_string_constants_detail

// ---------------------------------------------------------------------------
// Character classes

// ---------------------------------------------------------------------------
// Reserved words

std::string NormalizeKeyword(std::string_view AText) {
  const auto first = AText.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::string word(AText.substr(first, AText.find_last_not_of(' ') - first + 1));
  for (auto& c : word)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return word;
}

void RegisterReservedKeyword(std::string_view AWord) {
  auto& r = ol_string_constants_detail::ReservedWords();
  std::string word = NormalizeKeyword(AWord);
  std::unique_lock lock(r.Lock);
  auto it = std::lower_bound(r.Words.begin(), r.Words.end(), word);
  if (it == r.Words.end() || *it != word) r.Words.insert(it, std::move(word));
  r.Generation.fetch_add(1, std::memory_order_release);
}

void RegisterReservedKeywords(std::span<const std::string_view> AWords) {
  for (auto w : AWords) RegisterReservedKeyword(w);
}

const TReservedWordList& CurrentReservedKeywords() {
  auto& r = ol_string_constants_detail::ReservedWords();
  thread_local ol_string_constants_detail::TReservedWordsCopy copy;
  if (copy.Generation != r.Generation.load(std::memory_order_acquire)) {
    std::shared_lock lock(r.Lock);
    copy.Words = TReservedWordList();
    for (const auto& word : r.Words) copy.Words.Add(word);
    copy.Generation = r.Generation.load(std::memory_order_relaxed);
  }
  return copy.Words;
}

bool IsReservedKeyword(std::string_view AWord) {
  const auto first = AWord.find_first_not_of(' ');
  if (first == std::string_view::npos) return CurrentReservedKeywords().Contains("");
  return CurrentReservedKeywords().Contains(AWord.substr(first, AWord.find_last_not_of(' ') - first + 1));
}

TReservedWordList::TReservedWordList(std::initializer_list<std::string_view> AWords, bool ACaseSensitive)
    : FCaseSensitive(ACaseSensitive) {
  for (auto word : AWords) Add(word);
}

std::size_t TReservedWordList::Hash(std::string_view AWord) const {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (char c : AWord) {
    hash ^= static_cast<unsigned char>(FCaseSensitive ? c : AsciiLowerChar(c));
    hash *= 1099511628211ull;
  }
  return static_cast<std::size_t>(hash);
}

bool TReservedWordList::Same(std::string_view AStored, std::string_view AWord) const {
  return FCaseSensitive ? AStored == AWord : SameTextAscii(AStored, AWord);
}

void TReservedWordList::Place(std::int32_t AIndex) {
  const std::size_t mask = FSlots.size() - 1;
  std::size_t slot = Hash(FWords[static_cast<std::size_t>(AIndex)]) & mask;
  while (FSlots[slot] >= 0) slot = (slot + 1) & mask;
  FSlots[slot] = AIndex;
}

void TReservedWordList::Add(std::string_view AWord) {
  if (Contains(AWord)) return;
  FWords.push_back(FCaseSensitive ? std::string(AWord) : AsciiLowerCase(AWord));
  if (FSlots.size() < 2 * FWords.size()) {
    // Kept at most half full, so that probes stay short.
    std::size_t size = 8;
    while (size < 2 * FWords.size()) size *= 2;
    FSlots.assign(size, -1);
    for (std::size_t i = 0; i < FWords.size(); ++i) Place(static_cast<std::int32_t>(i));
  } else {
    Place(static_cast<std::int32_t>(FWords.size() - 1));
  }
}

bool TReservedWordList::Contains(std::string_view AWord) const {
  if (FSlots.empty()) return false;
  const std::size_t mask = FSlots.size() - 1;
  for (std::size_t slot = Hash(AWord) & mask; FSlots[slot] >= 0; slot = (slot + 1) & mask)
    if (Same(FWords[static_cast<std::size_t>(FSlots[slot])], AWord)) return true;
  return false;
}

std::vector<std::string> GetReservedKeywords() {
  auto& r = ol_string_constants_detail::ReservedWords();
  std::shared_lock lock(r.Lock);
  return r.Words;
}

void ClearReservedKeywords() {
  auto& r = ol_string_constants_detail::ReservedWords();
  std::unique_lock lock(r.Lock);
  r.Words.clear();
  r.Generation.fetch_add(1, std::memory_order_release);
}

std::span<const std::string_view> CommandLanguageKeywords() { return ol_string_constants_detail::kKeywords; }

void RegisterCommandInterpreterKeywords() { RegisterReservedKeywords(CommandLanguageKeywords()); }

// ---------------------------------------------------------------------------
// Quoting, names

std::string QuoteText(std::string_view AText) {
  // A quoted text ends at the first occurrence of its quote. A text that ends
  // with the character of a triple quote cannot take that quote either: the
  // reader would close one character early and find a stray quote after it.
  const auto usable = [AText](std::string_view AQuote) {
    if (AText.find(AQuote) != std::string_view::npos) return false;
    return AQuote.size() == 1 || AText.empty() || AText.back() != AQuote.front();
  };
  constexpr std::string_view candidates[] = {"\"", "'", "\"\"\"", "'''"};
  for (const std::string_view quote : candidates)
    if (usable(quote)) return std::string(quote) + std::string(AText) + std::string(quote);
  // Every candidate occurs: the triple quote whose character does not end the
  // text, with every occurrence of it inside shortened to one character (the
  // text changes, but reads back as one text).
  const std::string_view quote = !AText.empty() && AText.back() == '\'' ? "\"\"\"" : "'''";
  std::string text(AText);
  while (text.find(quote) != std::string::npos) {
    std::string replaced;
    std::size_t pos = 0, hit;
    while ((hit = text.find(quote, pos)) != std::string::npos) {
      replaced.append(text, pos, hit - pos);
      replaced += quote.front();
      pos = hit + quote.size();
    }
    replaced.append(text, pos, std::string::npos);
    text = std::move(replaced);
  }
  return std::string(quote) + text + std::string(quote);
}

std::string StripLeadingUnderscore(std::string_view AText) {
  if (AText.size() >= 2 && AText[0] == '_' && AText[1] != '_') return std::string(AText.substr(1));
  return std::string(AText);
}

bool TCommandName::Matches(std::string_view ACommandName) const {
  auto same = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      char x = a[i], y = b[i];
      if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
      if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
      if (x != y) return false;
    }
    return true;
  };
  return (!Name.empty() && same(Name, ACommandName)) || (!ShortName.empty() && same(ShortName, ACommandName));
}

// ---------------------------------------------------------------------------
// Composed texts

std::string FormatWithDelimitedArgs(std::string_view AFormat, std::string_view AArgs, std::string_view ADelimiter) {
  if (AArgs.empty()) return std::string(AFormat);
  const char delimiter = ADelimiter.empty() ? '|' : ADelimiter[0];
  TConstArray parts;
  std::size_t start = 0;
  for (;;) {
    const auto hit = AArgs.find(delimiter, start);
    parts.emplace_back(std::string(AArgs.substr(start, hit == std::string_view::npos ? hit : hit - start)));
    if (hit == std::string_view::npos) break;
    start = hit + 1;
  }
  try {
    return Format(AFormat, parts);
  } catch (const EConvertError&) {
    // Too few parts, or a placeholder that needs a number: the message stays unfilled.
    return std::string(AFormat);
  }
}

std::string GetCalculationErrorMessage(int AErrorCode, int APhaseIdentifier, std::string_view AParams) {
  std::string message = ol_string_constants_detail::TranslatedMessage(AErrorCode);
  std::string params(AParams);
  if (AErrorCode == 247) {
    std::string logFiles = "Dxx.Log|Fxx.Log|data.Dxx";
    if (APhaseIdentifier >= 0)
      logFiles = Format("D%.2d.Log|F%.2d.Log|data.D%.2d", {APhaseIdentifier, APhaseIdentifier, APhaseIdentifier});
    params += logFiles;  // directly after the parameters, as the kernel's messages expect
  }
  message = FormatWithDelimitedArgs(message, params, "|");
  if (AErrorCode == -1 || AErrorCode == 0) return message;
  const std::string kind = TranslateText(AErrorCode < -1 ? "Warning code" : "Error code");
  return message + " [" + kind + ": " + std::to_string(std::abs(static_cast<long long>(AErrorCode))) + "]";
}

void SetSupportAddress(std::string AAddress) {
  std::lock_guard lock(ol_string_constants_detail::SupportAddressMutex());
  ol_string_constants_detail::SupportAddressSlot() = std::move(AAddress);
}

std::string GetSupportAddress() {
  std::lock_guard lock(ol_string_constants_detail::SupportAddressMutex());
  return ol_string_constants_detail::SupportAddressSlot();
}

std::string GetServerStatusCaption(int APort, std::string_view APassword) {
  const std::string security = TranslateText(APassword.empty() ? "(UNSECURED)" : "(SECURED)");
  return " --- " + Format(TranslateText("SERVER ACTIVE on port %d %s"), {APort, security});
}

std::string GetNoticeText(int AFirstYear, int ALastYear) {
  const std::string years =
      AFirstYear < ALastYear ? Format("%d-%d", {AFirstYear, ALastYear}) : Format("%d", {ALastYear});
  return Format(TranslateText("Copyright %s Corvane. All rights reserved."), {years});
}

}  // namespace qvx
