#include "materials/classic/HSModelCheck.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace {

// A typical medium dense sand in kPa: E50 = Eoed = 20000, Eur = 60000.
struct HSInputs {
  double E50 = 20000, EurRef = 60000, Nu = 0.2, Phi = 30, PRef = 100, Rf = 0.9, Power = 0.5, K0nc = 0.5, EoedRatio = 1;
};

THSCheckResult Check(const HSInputs& in) {
  THSCheckResult result;
  EXPECT_TRUE(CheckHSModelParameters(in.E50, in.EurRef, in.Nu, in.Phi, in.PRef, in.Rf, in.Power, in.K0nc, in.EoedRatio,
                                     result));
  return result;
}

// The fit's five values of AGot against AWant's, each to ATolerance relative.
template <typename TGot, typename TWant>
void ExpectFitNear(const TGot& AGot, const TWant& AWant, double ATolerance) {
  const auto near = [ATolerance](double AExpected) { return ATolerance * std::abs(AExpected); };
  EXPECT_NEAR(AGot.M, AWant.M, near(AWant.M));
  EXPECT_NEAR(AGot.KFac, AWant.KFac, near(AWant.KFac));
  EXPECT_NEAR(AGot.Gi0Ref, AWant.Gi0Ref, near(AWant.Gi0Ref));
  EXPECT_NEAR(AGot.K0nc, AWant.K0nc, near(AWant.K0nc));
  EXPECT_NEAR(AGot.EoedRatio, AWant.EoedRatio, near(AWant.EoedRatio));
}

// Two thousand parameter sets for the comparison with the reference table: the
// benchmark's grid (ten stiffness ratios, ten K0nc values, seven E50) and sets
// drawn over the whole input range, some of them outside a simple bound or
// the model's domain in a simulated test.
std::vector<HSInputs> ReferenceInputs() {
  std::vector<HSInputs> sets;
  for (double rE : {0.3, 0.5, 0.8, 1.0, 1.2, 1.5, 2.0, 2.5, 3.0, 3.5})
    for (double k0 : {0.3, 0.34, 0.4, 0.45, 0.5, 0.55, 0.6, 0.7, 0.8, 0.95})
      for (int drift = 0; drift < 7; ++drift) {
        const double e50 = 20000 + drift * 500;
        sets.push_back({e50, 3 * e50, 0.2, 30, 100, 0.9, 0.5, k0, rE});
      }
  std::uint64_t state = 0x2545F4914F6CDD1Dull;
  // A uniform number in [ALow, AHigh) from a fixed sequence.
  const auto draw = [&state](double ALow, double AHigh) {
    state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return ALow + (AHigh - ALow) * static_cast<double>(z >> 11) * 0x1p-53;
  };
  // The last few hundred lie around a soft, low-friction set with a high K0nc
  // whose simulated oedometer test leaves the model's domain.
  while (sets.size() < 2000) {
    if (sets.size() >= 1700) {
      const auto near = [&draw](double AValue) { return AValue * draw(0.99, 1.01); };
      const double e50 = near(87800);
      sets.push_back(
          {e50, e50 * near(3.49), near(0.21), near(19.2), near(144), near(0.76), near(0.8), near(0.845), near(0.87)});
      continue;
    }
    HSInputs in;
    in.E50 = draw(2000, 120000);
    in.EurRef = in.E50 * draw(1.95, 21);
    in.Nu = draw(0, 0.45);
    in.Phi = draw(12, 48);
    in.PRef = draw(20, 300);
    in.Rf = draw(0.6, 0.99);
    in.Power = draw(0.3, 1.0);
    const double sinPhi = std::sin(in.Phi * 3.141592653589793 / 180);
    const double k0Lower = 0.97 * (1 - sinPhi) / (1 + sinPhi);
    in.K0nc = draw(k0Lower, 1.0);
    in.EoedRatio = draw(0.09, 3.05);
    sets.push_back(in);
  }
  return sets;
}

// What the reference table holds for one set.
struct HSReference {
  bool Checked;
  std::int32_t Code;
  double M, KFac, Gi0Ref, K0nc, EoedRatio;
  std::uint64_t MessageHash;
};

std::uint64_t MessageHash(const std::string& AMessage) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (unsigned char c : AMessage) hash = (hash ^ c) * 0x100000001B3ull;
  return hash;
}

// The results of the sets, with the hash of the message in both wordings.
std::vector<HSReference> ReferencesOf(const std::vector<HSInputs>& ASets) {
  const auto check = [](const HSInputs& in, THSCheckResult& r) {
    return CheckHSModelParameters(in.E50, in.EurRef, in.Nu, in.Phi, in.PRef, in.Rf, in.Power, in.K0nc, in.EoedRatio, r);
  };
  std::vector<HSReference> references;
  std::vector<std::string> messages;
  for (const HSInputs& in : ASets) {
    THSCheckResult r;
    if (!check(in, r)) {
      references.push_back({false, 0, 0, 0, 0, 0, 0, 0});
      messages.emplace_back();
      continue;
    }
    references.push_back({true, r.Code, r.M, r.KFac, r.Gi0Ref, r.K0nc, r.EoedRatio, 0});
    messages.push_back(r.Message);
  }
  test::ScopedToggles toggles;
  toggles.CreateToggleFile("USE_LEGACY_MATERIALS");
  for (std::size_t i = 0; i < ASets.size(); ++i) {
    THSCheckResult r;
    if (references[i].Checked && check(ASets[i], r))
      references[i].MessageHash = MessageHash(messages[i] + '\n' + r.Message);
  }
  return references;
}

const HSReference kReferenceTable[] = {
#include "tests/classicmat/HSModelCheckReference.inc"
};

TEST(FormatHSValueTest, DecimalsFollowTheMagnitudeWhenNotGiven) {
  const struct {
    double Value;
    int Decimals;
    const char* Text;
  } cases[] = {{8.5, 0, "8.500"},     {50, 0, "50.00"},         {150, 0, "150.0"},     {20000, 0, "20000"},
               {-8.5, 0, "-8.500"},   {98.999, 0, "99.00"},     {1.0 / 3, 3, "0.333"}, {0.5, 3, "0.500"},
               {-0.0001, 3, "0.000"}, {1234.5678, 2, "1234.57"}};
  for (const auto& c : cases) EXPECT_EQ(FormatHSValue(c.Value, c.Decimals), c.Text) << c.Value;
}

TEST(CheckHSModelParametersTest, SimpleBoundsAtTheirThresholds) {
  // Each row: a change to the consistent inputs, whether a bound fails, the code.
  const struct {
    const char* Name;
    double EurRef, EoedRatio, K0nc;
    std::int32_t Code;
  } cases[] = {
      {"Eur = 2 E50 passes", 40000, 1, 0.5, 0},
      {"Eur just below 1.999 E50", 1.9989 * 20000, 1, 0.5, kHSCheckEurTooLow},
      {"Eur = 20 E50 passes", 400000, 1, 0.5, 0},
      {"Eur above 20.01 E50", 20.011 * 20000, 1, 0.5, kHSCheckEurTooHigh},
      {"Eoed = 3 E50 passes", 60000, 3, 0.5, 0},
      {"Eoed above 3.001 E50", 60000, 3.0011, 0.5, kHSCheckEoedTooHigh},
      {"Eoed = 0.1 E50 passes", 60000, 0.1, 0.5, 0},
      {"Eoed below 0.0999 E50", 60000, 0.0998, 0.5, kHSCheckEoedTooLow},
      {"K0nc zero", 60000, 1, 0.0, kHSCheckK0ncTooLow},
      {"K0nc one", 60000, 1, 1.0, kHSCheckK0ncTooHigh},
  };
  for (const auto& c : cases) {
    HSInputs in;
    in.EurRef = c.EurRef;
    in.EoedRatio = c.EoedRatio;
    in.K0nc = c.K0nc;
    const THSCheckResult r = Check(in);
    if (c.Code < 0) {
      EXPECT_EQ(r.Code, c.Code) << c.Name;
      EXPECT_EQ(r.M, 1.0) << c.Name;
      EXPECT_EQ(r.KFac, 5.0) << c.Name;
      EXPECT_DOUBLE_EQ(r.Gi0Ref, 20000 / 2.4) << c.Name;
      EXPECT_DOUBLE_EQ(r.EoedRatio, c.EoedRatio) << c.Name;
      EXPECT_EQ(r.K0nc, c.K0nc) << c.Name;
    } else {
      EXPECT_GE(r.Code, 0) << c.Name;  // no simple bound failed; the fit decided
    }
  }
}

TEST(CheckHSModelParametersTest, SeveralFailingBoundsGiveOneLineEachAndTheLastCode) {
  HSInputs in;
  in.EurRef = 30000;  // < 2 E50
  in.EoedRatio = 4;   // > 3
  in.K0nc = 0.2;      // < 1/3 at 30 degrees
  const THSCheckResult r = Check(in);
  EXPECT_EQ(r.Message, " Use E50 < Eur/2!\r\n Use Eoed < 3*E50!\r\n Use K0-nc > 0.333!");
  EXPECT_EQ(r.Code, kHSCheckK0ncTooLow);
}

TEST(CheckHSModelParametersTest, NegativeK0ncBecomesOneMinusSinPhi) {
  HSInputs in;
  in.K0nc = -1;
  in.EoedRatio = 5;  // fails a bound, so the corrected K0nc comes back as it was set
  const THSCheckResult r = Check(in);
  EXPECT_EQ(r.Code, kHSCheckEoedTooHigh);
  EXPECT_NEAR(r.K0nc, 0.5, 1e-12);
}

TEST(CheckHSModelParametersTest, ConsistentParametersSnapToTheTargets) {
  const THSCheckResult r = Check(HSInputs{});
  EXPECT_EQ(r.Code, kHSCheckConsistent);
  EXPECT_EQ(r.Message, "");
  EXPECT_EQ(r.K0nc, 0.5);
  EXPECT_EQ(r.EoedRatio, 1.0);
  EXPECT_GT(r.M, 0.01);
  EXPECT_LE(r.M, 50.0);
  EXPECT_GE(r.KFac, 1.0);
  EXPECT_GT(r.Gi0Ref, 0.0);
}

TEST(CheckHSModelParametersTest, OutsideTheModelDomainChangesNothing) {
  const struct {
    const char* Name;
    double HSInputs::*Field;
    double Value;
  } cases[] = {
      {"phi zero", &HSInputs::Phi, 0},   {"E50 zero", &HSInputs::E50, 0},
      {"pref zero", &HSInputs::PRef, 0}, {"nu 0.5", &HSInputs::Nu, 0.5},
      {"Rf zero", &HSInputs::Rf, 0},     {"Rf two", &HSInputs::Rf, 2},
      {"NaN m", &HSInputs::Power, NAN},  {"infinite Eur", &HSInputs::EurRef, INFINITY},
  };
  for (const auto& c : cases) {
    HSInputs in;
    in.*c.Field = c.Value;
    double m = 7, kFac = 8, gi0 = 9, k0 = 10, ratio = 11;
    std::string message = "old";
    std::int32_t code = 42;
    EXPECT_FALSE(CheckHSModelParameters(in.E50, in.EurRef, in.Nu, in.Phi, in.PRef, in.Rf, in.Power, in.K0nc,
                                        in.EoedRatio, m, kFac, gi0, k0, ratio, message, code))
        << c.Name;
    EXPECT_EQ(m, 7);
    EXPECT_EQ(kFac, 8);
    EXPECT_EQ(gi0, 9);
    EXPECT_EQ(k0, 10);
    EXPECT_EQ(ratio, 11);
    EXPECT_EQ(code, 42);
    EXPECT_EQ(message, "");
  }
}

TEST(CheckHSModelParametersTest, TheSecondFitFromALowerKFacSettlesWhatTheFirstCannot) {
  // E50 = Eoed with K0nc = 1 - sin 30: the fit from Kfac 5 ends short of Eoed;
  // the one from Kfac 1.5 meets both targets, so no message remains.
  double m = 0, kFac = 0, gi0 = 0, k0 = 0, ratio = 0;
  std::string message = "stale";
  std::int32_t code = -7;
  ASSERT_TRUE(
      CheckHSModelParameters(20000, 60000, 0.2, 30, 100, 0.9, 0.5, 0.5, 1, m, kFac, gi0, k0, ratio, message, code));
  EXPECT_EQ(code, kHSCheckConsistent);
  EXPECT_EQ(message, "");
  EXPECT_LT(kFac, 5.0);
  EXPECT_EQ(k0, 0.5);
  EXPECT_EQ(ratio, 1.0);
}

TEST(CheckHSModelParametersTest, FitResultsAcrossConsistentAndInconsistentSets) {
  // The results of the full iteration, every fit pass run: a consistent set
  // from either fit, sets whose M ends at its cap of 50 and whose fit cannot
  // meet both targets (the stalled passes end early and change nothing beyond
  // round-off), sets where Kfac is bound to E50 (codes 1 and 2), a negative
  // K0nc, a softer soil with m = 1, and a fit that goes round a cycle of three
  // passes (the last pass's state is taken from the cycle).
  const struct {
    HSInputs In;
    double M, KFac, Gi0Ref, K0nc, EoedRatio;
    std::int32_t Code;
  } cases[] = {
      {{}, 1.0279484367511469, 1.6237513270594597, 18628.606842861402, 0.5, 1, 0},
      {{.E50 = 20100, .EoedRatio = 20000.0 / 20100},
       1.0244086970997268,
       1.6230095487558205,
       18769.092546349562,
       0.5,
       20000.0 / 20100,
       0},
      {{.K0nc = 0.4, .EoedRatio = 0.8}, 15.271112039031507, 2.1986293975574327, 16478.894249366098, 0.4, 0.8, 0},
      {{.K0nc = 0.4, .EoedRatio = 2},
       50,
       1.0622894490663888,
       15211.366599390207,
       0.50930515664733578,
       1.6664363987822572,
       2},
      {{.K0nc = 0.45, .EoedRatio = 1.2},
       50,
       1.4825679935200717,
       15652.608588529001,
       0.45182919400065852,
       1.193897472676142,
       0},
      {{.K0nc = 0.34, .EoedRatio = 0.5},
       50,
       4.0194302899401881,
       18971.496045485252,
       0.35111623399211939,
       0.43423478851906938,
       2},
      {{.K0nc = 0.7, .EoedRatio = 0.3},
       0.035563217295649117,
       1,
       15147.603292493093,
       0.521253179374501,
       1.7634107767775815,
       1},
      {{.K0nc = 0.6, .EoedRatio = 2},
       0.14307798561946622,
       1,
       15147.603292493093,
       0.52125318496010808,
       1.7634107820423421,
       2},
      {{.E50 = 45000, .EurRef = 180000, .Nu = 0.25, .Phi = 35, .Power = 0.7, .K0nc = -1},
       1.4355642604261689,
       2.1627839820458328,
       38176.781995504978,
       0.42642356364895395,
       1,
       0},
      {{.E50 = 10000, .EurRef = 30000, .Phi = 25, .PRef = 50, .Rf = 0.85, .Power = 1, .K0nc = 0.6, .EoedRatio = 0.9},
       0.60601488349029209,
       1.3868305060793853,
       10492.148408271532,
       0.6,
       0.9,
       0},
      {{.K0nc = 0.4, .EoedRatio = 0.3},
       1.2175559871349859,
       4.0666513782775349,
       44648.800653595361,
       0.400756255579995,
       0.35409649194311271,
       1},
  };
  for (const auto& c : cases) {
    const THSCheckResult r = Check(c.In);
    SCOPED_TRACE(testing::Message() << "K0nc " << c.In.K0nc << ", Eoed/E50 " << c.In.EoedRatio);
    EXPECT_EQ(r.Code, c.Code);
    ExpectFitNear(r, c, 1e-6);
  }
}

TEST(CheckHSModelParametersTest, FitResultsAlongEveryPathOfTheFit) {
  // The rows take the paths of the table above (either fit, M at its cap,
  // Kfac bound to E50, a cycle) and a set with nu = 0, whose off-diagonal
  // compliance starts as -0. The results are pinned to 1e-10 relative: the
  // check's answers are decided by comparisons far coarser than that (the
  // fits stop at 1e-4 and 1e-3 of their targets), so arithmetic that rounds
  // differently in the last bits keeps them. A fit that cannot meet both
  // targets and runs to its last pass (M at its cap) carries a difference in
  // the last bits of one step through up to fifty passes, which makes it
  // 1e-7 relative at most: that row is pinned to 1e-6.
  const struct {
    HSInputs In;
    double M, KFac, Gi0Ref, K0nc, EoedRatio;
    double Tolerance = 1e-10;
  } cases[] = {
      {{}, 0x1.0727a0f5d20c5p+0, 0x1.9fae2abe8e963p+0, 0x1.23126d68370e2p+14, 0x1p-1, 0x1p+0},
      {{.K0nc = 0.4, .EoedRatio = 0.8},
       0x1.e8acf327a6268p+3,
       0x1.196cb0274445p+1,
       0x1.017b93b61b177p+14,
       0x1.999999999999ap-2,
       0x1.999999999999ap-1},
      {{.K0nc = 0.4, .EoedRatio = 2},
       0x1.9p+5,
       0x1.0ff234bd2cc5bp+0,
       0x1.db5aeef270561p+13,
       0x1.04c3a4d239336p-1,
       0x1.aa9b918cfa419p+0,
       1e-6},
      {{.K0nc = 0.7, .EoedRatio = 0.3},
       0x1.235578e7361abp-5,
       0x1p+0,
       0x1.d95cd38b03be1p+13,
       0x1.0ae1b25cb2f22p-1,
       0x1.c36ee37fac759p+0},
      {{.E50 = 10000, .EurRef = 30000, .Phi = 25, .PRef = 50, .Rf = 0.85, .Power = 1, .K0nc = 0.6, .EoedRatio = 0.9},
       0x1.36479532f5c9cp-1,
       0x1.630752f4b4c24p+0,
       0x1.47e12ff0ad058p+13,
       0x1.3333333333333p-1,
       0x1.ccccccccccccdp-1},
      {{.K0nc = 0.4, .EoedRatio = 0.3},
       0x1.37b1bfc5e7bc8p+0,
       0x1.04440402d1eaep+2,
       0x1.5cd196ef4b9b3p+15,
       0x1.9a5fd962e8b89p-2,
       0x1.6a98457d6395p-2},
      {{.Nu = 0, .Phi = 42, .Rf = 0.75, .Power = 0.8, .K0nc = 0.45, .EoedRatio = 1.5},
       0x1.83fd221cc8e46p-1,
       0x1.5e8d504d62552p+0,
       0x1.77p+15,
       0x1.ccccccccccccdp-2,
       0x1.121a76c9e89p-1},
  };
  for (const auto& c : cases) {
    const THSCheckResult r = Check(c.In);
    SCOPED_TRACE(testing::Message() << "K0nc " << c.In.K0nc << ", Eoed/E50 " << c.In.EoedRatio);
    ExpectFitNear(r, c, c.Tolerance);
  }
}

TEST(CheckHSModelParametersTest, FitResultsAcrossASpreadOfParameterSets) {
  // Sets across the whole input range: the benchmark's stiffness ratios and
  // K0nc values, and sets that vary every parameter at once (soft and stiff
  // soils, low and high friction angles, nu from 0.01 to 0.44, m from 0.4 to
  // 0.99). They end consistent, with either Eoed message, with M at its cap or
  // Kfac at its bound, and one leaves the model's domain in a simulated test
  // (the check then reports failure and hands back nothing). The results are
  // pinned to 1e-12 relative, the codes and the outcome exactly; sets whose
  // fit runs many passes to 1e-10, and those whose fit cannot meet both
  // targets and runs to its last pass to 1e-6 (the tolerances of the test
  // below). Inputs in the
  // order E50, Eur, nu, phi, pref, Rf, m, K0nc, Eoed / E50.
  struct TResults {
    double M, KFac, Gi0Ref, K0nc, EoedRatio;
  };
  const struct {
    HSInputs In;
    bool Checked;
    TResults Out;
    std::int32_t Code;
    double Tolerance = 1e-12;
  } cases[] = {
      {{20000, 60000, 0.2, 30, 100, 0.9, 0.5, 0.7, 0.3},
       true,
       {0.03556321729564912, 1, 15147.603292493093, 0.521253179374501, 1.7634107767775815},
       1},
      {{20000, 60000, 0.2, 30, 100, 0.9, 0.5, 0.5, 0.5},
       true,
       {0.9674621738244348, 2.9587311463614596, 45454.545454545456, 0.5, 0.5094126940239374},
       1},
      {{20000, 60000, 0.2, 30, 100, 0.9, 0.5, 0.34, 0.8},
       true,
       {50, 2.795472535786947, 17210.189389555562, 0.376705795822694, 0.6277320144858822},
       2,
       1e-6},
      {{20000, 60000, 0.2, 30, 100, 0.9, 0.5, 0.55, 1},
       true,
       {0.8128237256330272, 1.6040592019815532, 21846.92260406849, 0.55, 1},
       0},
      {{20000, 60000, 0.2, 30, 100, 0.9, 0.5, 0.4, 1.2},
       true,
       {50, 1.6467516923460308, 15830.924356777685, 0.43623826183688846, 1.0737795565050736},
       2,
       1e-6},
      {{20000, 60000, 0.2, 30, 100, 0.9, 0.5, 0.6, 1.5},
       true,
       {0.4737950816953278, 1.1151736742273888, 20256.87384665209, 0.6, 1.5},
       0},
      {{20000, 60000, 0.2, 30, 100, 0.9, 0.5, 0.45, 2},
       true,
       {50, 1, 15147.603292493093, 0.5212525309017232, 1.7634101655556362},
       2},
      {{20000, 60000, 0.2, 30, 100, 0.9, 0.5, 0.5, 3},
       true,
       {0.17981337496044508, 1, 15147.603292493093, 0.5212529921189409, 1.7634106002784304},
       2},
      {{20000, 60000, 0.2, 30, 100, 0.9, 0.5, 0.45, 1},
       true,
       {1.7007203364341406, 1.6857153621455896, 16668.88320709428, 0.45, 1},
       0},
      {{12000, 43080, 0.4, 40.1, 85, 0.82, 0.86, 0.508, 0.68},
       true,
       {1.116057883358903, 6.305175272307575, 16943.600392910816, 0.508, 0.68},
       0},
      {{67200, 184800, 0.01, 29.7, 80, 0.7, 0.52, 0.35, 1.52},
       true,
       {0.21904538791262584, 1, 51174.0974609052, 0.39749041882552466, 0.8969298776203},
       2,
       1e-10},
      {{24300, 158193, 0.37, 35.1, 57, 0.83, 0.44, 0.353, 2.17},
       true,
       {50, 5.249252256176921, 16067.793498561905, 0.476062882517281, 1.7657257915111089},
       2,
       1e-6},
      {{61100, 477802, 0.07, 21.2, 157, 0.98, 0.5, 0.632, 0.35},
       true,
       {0.802510325733148, 6.029858598802948, 437788.1619937694, 0.632, 0.46461604780009763},
       1},
      {{88800, 619824, 0.31, 17, 137, 0.78, 0.92, 0.791, 1.67},
       true,
       {0.5362123664177755, 3.231120256534114, 87518.55092525898, 0.791, 1.67},
       0},
      {{12600, 42966, 0.32, 19.2, 154, 0.8, 0.54, 0.781, 1.98},
       true,
       {0.45161037509205937, 1.5546959495554253, 12102.869891260418, 0.781, 1.98},
       0},
      {{23600, 105492, 0.08, 43.2, 167, 0.72, 0.69, 0.684, 2.23},
       true,
       {0.03464616556564367, 1, 20266.585575503836, 0.3196690643942492, 1.216301403623298},
       2},
      {{44400, 291264, 0.44, 32, 156, 0.8, 0.55, 0.754, 1.29},
       true,
       {0.6698512824899178, 10.986308023929059, 166534.45069127838, 0.754, 1.5716015532332264},
       1},
      {{30600, 126072, 0.08, 17.7, 131, 0.66, 0.79, 0.69, 2.74},
       true,
       {1, 1.5, 23170.801214291892, 0.5337319070663007, 0.9684847655227679},
       2},
      {{35900, 84006, 0.41, 39.1, 217, 0.79, 0.4, 0.942, 0.4},
       true,
       {0.125, 1, 21038.46132753866, 0.7594767641297271, 4.574261439885028},
       1},
      {{90700, 708367, 0.39, 38.2, 109, 0.93, 0.89, 0.554, 2.22},
       true,
       {1.1330582881846023, 4.0530622838476935, 71650.80563482721, 0.554, 2.22},
       0},
      {{87800, 306422, 0.21, 19.2, 144, 0.76, 0.8, 0.845, 0.87}, false, {1, 5, 0, 0, 0}, 0},
      {{54500, 367875, 0.34, 38.2, 153, 0.77, 0.93, 0.657, 1.24},
       true,
       {0.7825252852727816, 4.4749389367224595, 106881.6176783953, 0.657, 1.24},
       0},
      {{25900, 194768, 0.33, 44.7, 150, 0.84, 0.89, 0.284, 2.02},
       true,
       {50, 2.6306339944882176, 17209.395697999982, 0.33479527361523387, 1.9075222292428564},
       2,
       1e-6},
      {{62200, 274302, 0.07, 23.4, 110, 0.66, 0.71, 0.625, 2.49},
       true,
       {0.12357280076532744, 1, 43376.58025663152, 0.4831924674028672, 1.4742429023076036},
       2},
      {{2300, 8234, 0.29, 40.9, 68, 0.64, 0.99, 0.781, 2.3},
       true,
       {0.1786631250751653, 1, 1310.9895120839017, 0.41743776195185023, 1.9359313942000012},
       2},
      {{15600, 92352, 0.42, 23.4, 214, 0.61, 0.66, 0.496, 0.64},
       true,
       {1.2482472769461541, 15.784509673330351, 11624.491504118918, 0.496, 0.64},
       0},
      {{82200, 297564, 0.17, 25.2, 87, 0.76, 0.81, 0.48, 2.55},
       true,
       {0.20069645481335124, 1, 56649.51111143286, 0.46332455542806944, 1.4483671550268449},
       2,
       1e-10},
      {{55600, 339716, 0.09, 35.4, 218, 0.98, 0.95, 0.461, 1.75},
       true,
       {0.37087806620250524, 1.0262948319880456, 55989.969937194066, 0.461, 1.75},
       0},
      {{14100, 84318, 0.38, 34.8, 179, 0.7, 0.68, 0.694, 2.23},
       true,
       {0.7957706681810597, 3.3973556887371754, 11705.199934745915, 0.694, 2.23},
       0},
      {{57500, 458275, 0.44, 28.8, 147, 0.89, 0.78, 0.615, 2.03},
       true,
       {1.0881603072262795, 9.195354164713285, 42630.28048921837, 0.615, 2.03},
       0},
  };
  for (const auto& c : cases) {
    const HSInputs& in = c.In;
    SCOPED_TRACE(testing::Message() << "E50 " << in.E50 << ", phi " << in.Phi << ", K0nc " << in.K0nc << ", Eoed/E50 "
                                    << in.EoedRatio);
    THSCheckResult r;
    ASSERT_EQ(
        CheckHSModelParameters(in.E50, in.EurRef, in.Nu, in.Phi, in.PRef, in.Rf, in.Power, in.K0nc, in.EoedRatio, r),
        c.Checked);
    EXPECT_EQ(r.Code, c.Code);
    ExpectFitNear(r, c.Out, c.Tolerance);
  }
}

TEST(CheckHSModelParametersTest, FitResultsMatchTheReferenceTable) {
  // Two thousand sets against a table of the check's results (the inputs are
  // in ReferenceInputs). The outcome, the code and the message in both
  // wordings are the same;
  // the values agree to 1e-6 relative. The check decides by comparisons far
  // coarser than that (the fits stop at 1e-4 and 1e-3 of their targets, the
  // messages show four figures), so arithmetic whose last bits differ (a
  // power from one logarithm, a reciprocal in place of a quotient) keeps every
  // answer, while a fault in a step moves results far beyond it. Nine in ten
  // sets then agree to 1e-10; a fit that cannot meet both targets and runs to
  // its last pass or round a cycle carries the last bits of one step through
  // up to fifty passes, to 1e-7 relative at most.
  const std::vector<HSInputs> sets = ReferenceInputs();
  ASSERT_EQ(sets.size(), std::size(kReferenceTable));
  const std::vector<HSReference> results = ReferencesOf(sets);
  const auto near = [](double AExpected) { return 1e-6 * std::abs(AExpected); };
  int mismatches = 0;
  for (std::size_t i = 0; i < sets.size() && mismatches < 20; ++i) {
    const HSInputs& in = sets[i];
    const HSReference& want = kReferenceTable[i];
    const HSReference& got = results[i];
    SCOPED_TRACE(testing::Message() << "set " << i << ": E50 " << in.E50 << ", phi " << in.Phi << ", K0nc " << in.K0nc
                                    << ", Eoed/E50 " << in.EoedRatio);
    const bool same = got.Checked == want.Checked && got.Code == want.Code && got.MessageHash == want.MessageHash &&
                      std::abs(got.M - want.M) <= near(want.M) && std::abs(got.KFac - want.KFac) <= near(want.KFac) &&
                      std::abs(got.Gi0Ref - want.Gi0Ref) <= near(want.Gi0Ref) &&
                      std::abs(got.K0nc - want.K0nc) <= near(want.K0nc) &&
                      std::abs(got.EoedRatio - want.EoedRatio) <= near(want.EoedRatio);
    if (same) continue;
    ++mismatches;
    EXPECT_EQ(got.Checked, want.Checked);
    EXPECT_EQ(got.Code, want.Code);
    EXPECT_EQ(got.MessageHash, want.MessageHash);
    ExpectFitNear(got, want, 1e-6);
  }
}

// Writes the reference table anew to the file named by QVX_HS_REFERENCE_OUT
// (QVX_HS_REFERENCE_OUT=table.inc test_classicmat --gtest_filter=*WriteReferenceTable);
// skipped when it is not set.
TEST(CheckHSModelParametersTest, WriteReferenceTable) {
  const char* path = std::getenv("QVX_HS_REFERENCE_OUT");
  if (path == nullptr) GTEST_SKIP() << "QVX_HS_REFERENCE_OUT names no file to write the table to";
  std::FILE* out = std::fopen(path, "w");
  ASSERT_NE(out, nullptr);
  for (const HSReference& r : ReferencesOf(ReferenceInputs())) {
    if (!r.Checked) {
      std::fprintf(out, "{false, 0, 0, 0, 0, 0, 0, 0},\n");
      continue;
    }
    std::fprintf(out, "{true, %d, %.17g, %.17g, %.17g, %.17g, %.17g, 0x%" PRIx64 "},\n", r.Code, r.M, r.KFac, r.Gi0Ref,
                 r.K0nc, r.EoedRatio, r.MessageHash);
  }
  std::fclose(out);
}

TEST(CheckHSModelParametersTest, EoedMessagesInBothWordings) {
  // Eoed = E50 / 2 is too low, Eoed = E50 with K0nc 0.4 too high (Kfac stays
  // above 1), Eoed = 2.5 E50 too high with Kfac at its bound 1.
  const struct {
    double EoedRatio, K0nc;
    std::int32_t Code;
    const char* Current;
    const char* Legacy;
  } cases[] = {
      {0.5, 0.5, kHSCheckEoedLowForOthers,
       "EOedRef = 10000 is too low!\r\nSimplest solution:\r\nUse EOedRef >= 10188 and K0NC <= 0.500.\r\n"
       "Other possible solution:\r\nReduce E50Ref or EURRef.",
       " Compared to other model parameters Eoed = 10000 is too low!\r\n"
       " Simplest solution: Retain other parameters and use Eoed >= 10188 and K0-nc <= 0.500.\r\n"
       " Other solution: Modify other model parameters.\r\n Possible modifications: Reduce E50 and/or Eur."},
      {1.0, 0.4, kHSCheckEoedHighForOthers,
       "EOedRef = 20000 is too high!\r\nSimplest solution:\r\nUse EOedRef <= 18677 and K0NC >= 0.418.\r\n"
       "Other possible solution:\r\nIncrease E50Ref or EURRef.",
       " Compared to other model parameters Eoed = 20000 is too high!\r\n"
       " Simplest solution: Retain other parameters and use Eoed <= 18677 and K0-nc >= 0.418.\r\n"
       " Other solution: Modify other model parameters.\r\n Possible modifications: Increase E50 and/or Eur."},
      {2.5, 0.5, kHSCheckEoedHighForOthers,
       "EOedRef = 50000 is too high!\r\nSimplest solution:\r\nUse EOedRef <= 35268 and K0NC >= 0.521.\r\n"
       "Other possible solution:\r\nIncrease E50Ref or EURRef.",
       " Compared to other model parameters Eoed = 50000 is too high!\r\n"
       " Resulting values: Eoed = 35268 and K0-nc = 0.521.\r\n"
       " Simplest solution: Retain other parameters and use Eoed <= 35268 and K0-nc >= 0.521.\r\n"
       " Other solution: Increase E50 and/or Eur."},
  };
  for (bool legacy : {false, true}) {
    test::ScopedToggles toggles;
    if (legacy) toggles.CreateToggleFile("USE_LEGACY_MATERIALS");
    for (const auto& c : cases) {
      HSInputs in;
      in.EoedRatio = c.EoedRatio;
      in.K0nc = c.K0nc;
      const THSCheckResult r = Check(in);
      EXPECT_EQ(r.Code, c.Code) << c.EoedRatio;
      EXPECT_EQ(r.Message, legacy ? c.Legacy : c.Current) << c.EoedRatio;
    }
  }
}

}  // namespace
}  // namespace qvx
