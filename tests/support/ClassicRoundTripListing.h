// The listed differences of a round trip of classic materials through the
// framework (tests/structgroups/RoundTripDifferences.txt): the lines of one
// section, chosen by the start of the line, and the check that what a test
// found is listed and what is listed was found.
#pragma once

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/NumberFormat.h"
#include "materials/classic/MaterialFileReader.h"
#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/QvxMaterialList.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/LocalizedNumbers.h"

namespace qvx::test {

// The start of the sample projects' lines: "SAMPLE <2D or 3D> <material> | <data type> <index>: ...".
inline constexpr const char* kSampleListingPrefix = "SAMPLE ";

// The lines of the listing in AFolder that start with APrefix, without their reasons (" # ..."); with
// ALocalized their numbers as the user's locale writes them (as the compare reports them).
inline std::vector<std::string> ListedClassicRoundTripDifferences(const std::string& AFolder,
                                                                  const std::string& APrefix, bool ALocalized = true) {
  std::vector<std::string> lines;
  std::ifstream in(AFolder + "/RoundTripDifferences.txt");
  EXPECT_TRUE(in.good()) << AFolder << "/RoundTripDifferences.txt";
  for (std::string line; std::getline(in, line);)
    if (line.rfind(APrefix, 0) == 0) {
      const std::string listed = line.substr(0, line.find(" # "));
      lines.push_back(ALocalized ? LocalizedNumbers(listed) : listed);
    }
  return lines;
}

// Each found difference (the line of its material, or the line for every soil when given) listed, and each
// listed line found.
inline void ExpectListedClassicRoundTripDifferences(const std::vector<std::pair<std::string, std::string>>& AFound,
                                                    const std::vector<std::string>& AListed) {
  const auto listed = [&](const std::string& ALine) {
    return std::find(AListed.begin(), AListed.end(), ALine) != AListed.end();
  };
  for (const auto& [line, everySoil] : AFound)
    EXPECT_TRUE(listed(line) || (!everySoil.empty() && listed(everySoil))) << "not listed: " << line;
  for (const std::string& line : AListed)
    EXPECT_TRUE(std::any_of(AFound.begin(), AFound.end(),
                            [&](const auto& AEntry) { return AEntry.first == line || AEntry.second == line; }))
        << "no longer occurs: " << line;
}

// A classic material file and the one written back from its regenerated states, both read by the classic
// reader (GUIDs left out), with the reader's problems of the file written back.
struct TClassicFilesReadBack {
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TQvxMaterialList> before = TQvxMaterialList::Create(&manager, true);
  QvxPtr<TQvxMaterialList> after = TQvxMaterialList::Create(&manager, true);
  std::vector<std::string> problems;

  TClassicFilesReadBack(const std::string& AOriginal, const std::string& ABack) {
    TMaterialFileReader(AOriginal, nullptr).Read(*before, true, {classicmat::frsDontReadGUIDs});
    TMaterialFileReader backReader(ABack, nullptr);
    backReader.Read(*after, true, {classicmat::frsDontReadGUIDs});
    problems = backReader.Problems();
  }
};

// Each parameter of the original soil AFirst that the soil read back, ASecond, does not give within relative
// 1e-12, as a found difference "<APrefix><soil> | <parameter>: <value>, read back <value>", with its line
// "<APrefix>every soil | ..." (the test's own invariant numbers).
inline void AddSoilParametersReadBack(const TMatSoil& AFirst, const TMatSoil& ASecond, const std::string& APrefix,
                                      std::vector<std::pair<std::string, std::string>>& AFound) {
  for (TMatParameter* parameter : AFirst.MaterialParameters()) {
    const TMatParameter* other = ASecond.GetParameterWithID(parameter->ParameterType(), parameter->Indexer());
    ASSERT_NE(other, nullptr) << parameter->Description();
    const double a = parameter->Value()->GetValueInStandardUnits();
    const double b = other->Value()->GetValueInStandardUnits();
    if (std::fabs(b - a) > 1e-12 * std::max(1.0, std::fabs(a))) {
      const std::string what =
          parameter->Description() + ": " + FloatToStrInvariant(a) + ", read back " + FloatToStrInvariant(b);
      AFound.emplace_back(APrefix + AFirst.GetIdentification() + " | " + what, APrefix + "every soil | " + what);
    }
  }
}

}  // namespace qvx::test
