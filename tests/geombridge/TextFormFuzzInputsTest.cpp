// The inputs of the text-form fuzz target go through CreateObjectFromString in the plain test
// run: its seeds (texts our writers produce) read into sound objects; the inputs that once
// crashed, hung or leaked, and thousands of damaged copies of the seeds, are refused or read
// into sound objects. Leaks show in the sanitizer runs.

#include "GeomBridgeTestSupport.h"

#include "geombridge/Factories.h"

#include <Standard_Failure.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace qvx::test {
namespace text_form_fuzz_inputs_test {

std::vector<std::filesystem::path> inputsIn(const char* folder) {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path path = std::filesystem::path(GEOMBRIDGE_FUZZ_DIR) / folder / "GeomBridgeTextForm";
  for (const auto& entry : std::filesystem::directory_iterator(path))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string contentsOf(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream contents;
  contents << stream.rdbuf();
  return contents.str();
}

enum class Outcome { Refused, Read, Raised };

// Reads a text as a host does. An object that comes back is sound: it holds its shape, and when
// it reports itself valid, the text it writes reads back into an object of its type (a text of
// an object in a failed state carries no shape).
Outcome readText(const std::string& text) {
  try {
    std::unique_ptr<WObject_Export> object(CreateObjectFromString(text.c_str()));
    if (!object) return Outcome::Refused;
    EXPECT_FALSE(object->isNull());
    const std::string written = textOfObject(object.get());
    if (written.find("\nStatus 1\n") != std::string::npos) {
      std::unique_ptr<WObject_Export> again(CreateObjectFromString(written.c_str()));
      EXPECT_TRUE(again && again->getObjectType() == object->getObjectType()) << written;
    }
    return Outcome::Read;
  } catch (const Standard_Failure&) {
    // Open CASCADE's errors while an object rebuilds from what it read reach the caller.
    return Outcome::Raised;
  }
}

TEST(TextFormFuzzInputs, SeedsAreReadableTextsOfEveryKind) {
  const auto seeds = inputsIn("seeds");
  ASSERT_FALSE(seeds.empty());
  for (const auto& seed : seeds) EXPECT_EQ(readText(contentsOf(seed)), Outcome::Read) << seed;
}

TEST(TextFormFuzzInputs, InputsThatOnceFailedAreRefusedOrRead) {
  const auto inputs = inputsIn("regressions");
  ASSERT_FALSE(inputs.empty());
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.string());
    readText(contentsOf(input));
  }
}

// Damages a text the ways a fuzzer would: a byte changed, the text cut, a number replaced by an
// awkward one, a line dropped, doubled or moved.
class Damager {
public:
  explicit Damager(unsigned seed) : FRandom(seed) {}

  std::string damage(const std::string& text) {
    std::string result = text;
    switch (pick(6)) {
      case 0: result[pick(result.size())] = static_cast<char>(pick(255) + 1); break;
      case 1: result.resize(pick(result.size())); break;
      case 2:
      case 3: replaceNumber(result); break;
      case 4: dropOrDoubleLine(result, pick(2) == 0); break;
      default: moveLine(result); break;
    }
    return result;
  }

private:
  std::size_t pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(FRandom); }

  void replaceNumber(std::string& text) {
    static const char* const awkward[] = {"0",   "-1",     "1e-7",   "2147483648", "-2147483649", "1e308",
                                          "nan", "-inf",   "1e-320", "3",          "99999999999", "0.5",
                                          "-0",  "1e+300", "7",      "26"};
    // A number starts at a digit or sign that follows white space.
    std::vector<std::size_t> starts;
    for (std::size_t i = 1; i < text.size(); ++i)
      if ((text[i - 1] == ' ' || text[i - 1] == '\n') &&
          (std::isdigit(static_cast<unsigned char>(text[i])) != 0 || text[i] == '-'))
        starts.push_back(i);
    if (starts.empty()) return;
    const std::size_t start = starts[pick(starts.size())];
    std::size_t end = start;
    while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
    text.replace(start, end - start, awkward[pick(std::size(awkward))]);
  }

  std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) result.push_back(line);
    return result;
  }

  static std::string joined(const std::vector<std::string>& lines) {
    std::string result;
    for (const std::string& line : lines) result += line + "\n";
    return result;
  }

  void dropOrDoubleLine(std::string& text, bool drop) {
    std::vector<std::string> all = lines(text);
    if (all.empty()) return;
    const std::size_t at = pick(all.size());
    if (drop) all.erase(all.begin() + static_cast<std::ptrdiff_t>(at));
    else all.insert(all.begin() + static_cast<std::ptrdiff_t>(at), all[at]);
    text = joined(all);
  }

  void moveLine(std::string& text) {
    std::vector<std::string> all = lines(text);
    if (all.size() < 2) return;
    std::swap(all[pick(all.size())], all[pick(all.size())]);
    text = joined(all);
  }

  std::mt19937 FRandom;
};

TEST(TextFormFuzzInputs, DamagedSeedsAreRefusedOrReadSoundly) {
  Damager damager(20240521u);
  int cases = 0, refused = 0;
  for (const auto& seed : inputsIn("seeds")) {
    const std::string text = contentsOf(seed);
    // Seeds whose solids are meshed when read cost more per case: fewer of them.
    const int count = text.find("Triangulations 0") != std::string::npos ? 40 : 250;
    for (int i = 0; i < count; ++i, ++cases) {
      const std::string damaged = damager.damage(text);
      SCOPED_TRACE(seed.filename().string() + " case " + std::to_string(i));
      if (readText(damaged) == Outcome::Refused) ++refused;
    }
  }
  // Most damage is refused; some leaves a text that is still sound (a changed coordinate).
  EXPECT_GT(refused, cases / 3);
}

}  // namespace text_form_fuzz_inputs_test
}  // namespace qvx::test
