/*
 * Holds the text splitting, joining and error raising that do not depend on the enumeration type,
 * so every TConvenientEnum instantiation shares them.
 */
#include "core/ConvenientEnum.h"

#include "runtime/Format.h"

namespace qvx::convenient_enum_detail {

std::vector<std::string> SplitAtAny(std::string_view text, std::string_view separators) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Runs one step past the last character so that the end closes the final part. Empty parts are
  // kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty part; StringToEnums
  // drops them after trimming.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || separators.find(text[i]) != std::string_view::npos) {
      parts.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

std::string JoinTexts(const std::vector<std::string>& texts, std::string_view separator) {
  std::string result;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) result += separator;
    result += texts[i];
  }
  return result;
}

// A null possibleValues selects the short message; otherwise it is the list already joined by the
// caller.
void RaiseUnknownIdentifier(std::string_view value, const std::string* possibleValues) {
  if (!possibleValues) throw EArgumentException(Format("Unknown identifier: %s", {std::string(value)}));
  throw EArgumentException(
      Format("Unknown identifier: %s. Possible values are: %s.", {std::string(value), *possibleValues}));
}

void RaiseMissingTypeInfo() { throw EArgumentException("Cannot enumerate an enumeration without type info."); }

void RaiseInvalidCount(std::size_t count, bool additional) {
  throw EArgumentException(Format(additional ? "Invalid number of additional string values (%d) supplied"
                                             : "Invalid number of string values (%d) supplied",
                                  {static_cast<int>(count)}));
}

void RaiseNoExistingValue(std::string_view text) {
  throw EArgumentException(Format("Cannot find existing value for \"%s\"", {std::string(text)}));
}

}  // namespace qvx::convenient_enum_detail
