// Response spectra against the closed-form response of a damped oscillator
// (harmonic ground acceleration from rest, a half-sine pulse, a ramp over one
// interval), at sample intervals that are, are not and are less than a multiple
// of the sub-step; the period axis; the options file; the input checks and the
// message box that reports them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "features/curves/ResponseSpectra.h"
#include "tests/support/LocalizedNumbers.h"
#include "runtime/Exceptions.h"
#include "tests/support/ScopedLogger.h"
#include "tests/support/ScopedLoopThreads.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/SpectraReferences.h"

namespace qvx {
namespace {

// Keeps the process-wide settings of the calculation as they were.
class ScopedPSAOptions {
public:
  ScopedPSAOptions() : FSaved(GetPSAOptions()) {}
  ~ScopedPSAOptions() { SetPSAOptions(FSaved); }
  ScopedPSAOptions(const ScopedPSAOptions&) = delete;
  ScopedPSAOptions& operator=(const ScopedPSAOptions&) = delete;

private:
  TPSAOptions FSaved;
};

// A toggle folder of its own, the settings restored and the message boxes recorded.
class SpectraResponse : public ::testing::Test {
protected:
  void WriteOptionsFile(const std::string& AText) const {
    std::ofstream(FToggles.Folder() + "PSA_OPT.txt", std::ios::binary) << AText;
  }
  void RemoveOptionsFile() const { FToggles.RemoveToggleFile("PSA_OPT.txt"); }

  ScopedPSAOptions FOptions;
  test::ScopedToggles FToggles;
  test::ScopedPrompts FPrompts;
};

struct TRecordCase {
  const char* Name;
  test::TSampledRecord Record;
  std::function<test::TOscillatorState(const test::TDampedOscillator&, double)> Response;
};

std::vector<TRecordCase> RecordCases() {
  const double amplitude = 1.5;
  const double forcing = 2 * std::numbers::pi / 0.37;
  const double pulse = 0.23;  // twice this is no tested period: no resonance without damping
  auto harmonic = [=](double t) { return amplitude * std::sin(forcing * t); };
  auto harmonicResponse = [=](const test::TDampedOscillator& AOscillator, double t) {
    return test::HarmonicFromRest(AOscillator, amplitude, forcing, t);
  };
  auto halfSine = [=](double t) { return t <= pulse ? amplitude * std::sin(std::numbers::pi * t / pulse) : 0.0; };
  auto halfSineResponse = [=](const test::TDampedOscillator& AOscillator, double t) {
    return test::HalfSinePulse(AOscillator, amplitude, pulse, t);
  };
  return {
      // Two sub-steps of 0.001 s per interval.
      {"harmonic at 0.002 s", test::SampleRecord(harmonic, 0.002, 2001), harmonicResponse},
      // Not a multiple of the sub-step: two sub-steps of 0.00125 s keep oscillator time on record time.
      {"harmonic at 0.0025 s", test::SampleRecord(harmonic, 0.0025, 1601), harmonicResponse},
      // Less than half a sub-step: still one step per interval.
      {"harmonic at 0.0004 s", test::SampleRecord(harmonic, 0.0004, 10001), harmonicResponse},
      {"half-sine pulse at 0.005 s", test::SampleRecord(halfSine, 0.005, 1001), halfSineResponse},
  };
}

TEST_F(SpectraResponse, FollowsTheClosedFormResponse) {
  for (const TRecordCase& record : RecordCases()) {
    const double duration = record.Record.Times.back();
    for (double zeta : {0.0, 0.05, 0.2}) {
      std::vector<double> periods;
      std::vector<double> psa;
      std::vector<double> drf;
      std::vector<double> drfPeriods;
      CalcPSA(record.Record.Times, record.Record.Accelerations, periods, psa, zeta, 2.0);
      CalcDRF(record.Record.Times, record.Record.Accelerations, drfPeriods, drf, zeta, 2.0);
      ASSERT_EQ(psa.size(), 200u) << record.Name;
      ASSERT_EQ(drf.size(), 200u) << record.Name;
      for (std::size_t k = 9; k < 200; k += 10) {
        const double period = 0.01 * (k + 1);
        const test::TDampedOscillator oscillator{2 * std::numbers::pi / period, zeta};
        const double peak =
            test::PeakDisplacement([&](double t) { return record.Response(oscillator, t); }, duration, oscillator);
        const double omega2 = oscillator.Omega * oscillator.Omega;
        EXPECT_NEAR(periods[k], period, 1e-12);
        EXPECT_NEAR(drf[k], peak, 0.005 * peak) << record.Name << ", ζ = " << zeta << ", T = " << period;
        EXPECT_NEAR(psa[k], omega2 * peak, 0.005 * omega2 * peak)
            << record.Name << ", ζ = " << zeta << ", T = " << period;
      }
    }
  }
  EXPECT_TRUE(FPrompts.Service().Requests().empty());
}

TEST_F(SpectraResponse, IntegratesTheFirstIntervalWithLinearForcing) {
  // Two samples, a ramp from 0 to 1 over 0.01 s: x(Δt) of the ramp's closed form
  // (about Δt²/6), where a forcing held at the end value would give Δt²/2.
  const std::vector<double> times{0.0, 0.01};
  const std::vector<double> accelerations{0.0, 1.0};
  std::vector<double> periods;
  std::vector<double> drf;
  std::vector<double> psa;
  CalcDRF(times, accelerations, periods, drf, 0.05, 1.0);
  CalcPSA(times, accelerations, periods, psa, 0.05, 1.0);
  ASSERT_EQ(drf.size(), 100u);
  for (std::size_t k : {9, 49, 99}) {
    const test::TDampedOscillator oscillator{2 * std::numbers::pi / periods[k], 0.05};
    const double expected = std::fabs(test::RampFromRest(oscillator, 100.0, 0.01).X);
    EXPECT_NEAR(drf[k], expected, 1e-4 * expected) << "T = " << periods[k];
    EXPECT_NEAR(psa[k], oscillator.Omega * oscillator.Omega * drf[k], 1e-12 * psa[k]);
  }
  // A record at rest has no response at all.
  CalcPSA({0, 0.01, 0.02}, {0, 0, 0}, periods, psa, 0.05, 1.0);
  EXPECT_EQ(psa, std::vector<double>(100, 0.0));
}

TEST_F(SpectraResponse, PeriodAxis) {
  const test::TSampledRecord record =
      test::SampleRecord([](double t) { return std::sin(2 * std::numbers::pi * t); }, 0.01, 101);
  std::vector<double> periods;
  std::vector<double> psa;
  {
    // Eight loop parts: the 1,000 periods run in several contiguous blocks.
    test::ScopedLoopThreads threads(8);
    CalcPSA(record.Times, record.Accelerations, periods, psa, 0.05, 10.0);
  }
  ASSERT_EQ(periods.size(), 1000u);
  ASSERT_EQ(psa.size(), 1000u);
  for (std::size_t k = 0; k < periods.size(); ++k) {
    ASSERT_DOUBLE_EQ(periods[k], 0.01 * (k + 1));
    ASSERT_GT(psa[k], 0.0);
  }
  // Below half a period step: no periods, and no message.
  CalcPSA(record.Times, record.Accelerations, periods, psa, 0.05, 0.004);
  EXPECT_TRUE(periods.empty());
  EXPECT_TRUE(psa.empty());
  EXPECT_TRUE(FPrompts.Service().Requests().empty());
}

// A sub-step at or above the sample interval with periods far below it: the
// step count grows until the step is stable, so the spectrum stays finite and
// agrees with a run at a hundredth of the interval (closely where a short
// period follows the ground: PSA near the peak ground acceleration).
TEST_F(SpectraResponse, ShortPeriodsAtALongSubStepStayStable) {
  struct TCase {
    double SampleTime, IntegrationStep, Zeta;
  };
  const TCase cases[] = {{0.02, 0.02, 0.05}, {0.01, 0.05, 0.0}, {0.005, 0.005, 0.2}, {0.02, 0.04, 2.0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "Δt " << c.SampleTime << ", h " << c.IntegrationStep << ", ζ " << c.Zeta);
    const test::TSampledRecord record =
        test::SampleRecord([](double t) { return 1.5 * std::sin(2 * std::numbers::pi * t / 0.37); }, c.SampleTime,
                           static_cast<std::size_t>(std::lround(1.0 / c.SampleTime)) + 1);
    std::vector<double> periods, psa, finePeriods, finePsa;
    SetPSAOptions({c.IntegrationStep, 0.001});
    CalcPSA(record.Times, record.Accelerations, periods, psa, c.Zeta, 0.05);
    SetPSAOptions({c.SampleTime / 100, 0.001});
    CalcPSA(record.Times, record.Accelerations, finePeriods, finePsa, c.Zeta, 0.05);
    ASSERT_EQ(psa.size(), 50u);
    ASSERT_EQ(finePsa.size(), 50u);
    for (std::size_t k = 0; k < psa.size(); ++k) {
      ASSERT_TRUE(std::isfinite(psa[k])) << "T = " << periods[k];
      // The coarse run's own error (a step of up to 1/ω) stays small; far
      // below Δt the oscillator follows the ground and both agree closely.
      const double tolerance = periods[k] <= c.SampleTime / 4 ? 0.01 : 0.05;
      EXPECT_NEAR(psa[k], finePsa[k], tolerance * finePsa[k]) << "T = " << periods[k];
    }
    if (c.Zeta <= 0.2) {
      EXPECT_NEAR(psa[0], 1.5, 0.05);  // T = 0.001 s follows the ground
    }
  }
  // A period so short that no step count fits in 32 bits is refused.
  const std::vector<double> ramp{0.0, 1.0};
  try {
    CalcOscillatorPeak(0, ramp, 0.02, 0.05, {0.02, 1e-12});
    FAIL() << "no exception";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(),
              test::LocalizedNumbers("The period 1E-12 is too short for the sample interval 0.02 of the record"));
  }
  EXPECT_TRUE(FPrompts.Service().Requests().empty());
}

TEST_F(SpectraResponse, OptionsFileChangesTheSettingsForTheRun) {
  const test::TSampledRecord record =
      test::SampleRecord([](double t) { return std::sin(2 * std::numbers::pi * t / 0.37); }, 0.002, 1001);
  WriteOptionsFile("0.0005\n0.02\n");
  std::vector<double> periods;
  std::vector<double> drf;
  CalcDRF(record.Times, record.Accelerations, periods, drf, 0.05, 1.0);
  EXPECT_EQ(GetPSAOptions().IntegrationStep, 0.0005);
  EXPECT_EQ(GetPSAOptions().PeriodStep, 0.02);
  ASSERT_EQ(periods.size(), 50u);
  EXPECT_DOUBLE_EQ(periods.back(), 1.0);
  // Four sub-steps of 0.0005 s per interval still follow the closed form.
  const test::TDampedOscillator oscillator{2 * std::numbers::pi / periods[24], 0.05};
  const double peak = test::PeakDisplacement(
      [&](double t) { return test::HarmonicFromRest(oscillator, 1.0, 2 * std::numbers::pi / 0.37, t); }, 2.0,
      oscillator);
  EXPECT_NEAR(drf[24], peak, 0.005 * peak);
  // The settings stay once the file is gone.
  RemoveOptionsFile();
  CalcDRF(record.Times, record.Accelerations, periods, drf, 0.05, 1.0);
  EXPECT_EQ(periods.size(), 50u);
}

TEST_F(SpectraResponse, OptionsFileText) {
  struct TCase {
    const char* Text;
    bool Taken;
    double IntegrationStep;
    double PeriodStep;
  };
  const std::vector<TCase> cases = {
      {"0.0005\n0.02\n", true, 0.0005, 0.02},
      {"  \r\n\t 5e-4 sub-step\r\n\r\n   2E-2 spacing", true, 0.0005, 0.02},
      {"0.002\n0.05", true, 0.002, 0.05},
      // The second number is read from the next line.
      {"0.0005 0.02\n", false, 0, 0},
      {"0.0005\n", false, 0, 0},
      {"", false, 0, 0},
      {"0\n0.02\n", false, 0, 0},
      {"0.001\n-0.01\n", false, 0, 0},
      {"INF\n0.01\n", false, 0, 0},
      {"0.001\nNAN\n", false, 0, 0},
      {"0,0005\n0,02\n", false, 0, 0},
      {"step\n0.02\n", false, 0, 0},
  };
  for (const TCase& c : cases) {
    SetPSAOptions({0.001, 0.01});
    test::ScopedLogger logger;
    WriteOptionsFile(c.Text);
    LoadPSAOptions();
    const TPSAOptions options = GetPSAOptions();
    if (c.Taken) {
      EXPECT_EQ(options.IntegrationStep, c.IntegrationStep) << c.Text;
      EXPECT_EQ(options.PeriodStep, c.PeriodStep) << c.Text;
      EXPECT_TRUE(logger.Logger().Lines().empty()) << c.Text;
    } else {
      EXPECT_EQ(options.IntegrationStep, 0.001) << c.Text;
      EXPECT_EQ(options.PeriodStep, 0.01) << c.Text;
      ASSERT_EQ(logger.Logger().Lines().size(), 1u) << c.Text;
      EXPECT_NE(logger.Logger().Lines()[0].find("PSA_OPT.txt"), std::string::npos);
    }
  }
  // Only the first MiB is read: numbers beyond it are not seen, numbers within it are taken whatever follows.
  {
    SetPSAOptions({0.001, 0.01});
    test::ScopedLogger logger;
    WriteOptionsFile(std::string(kMaxPSAOptionsFileBytes, ' ') + "0.0005\n0.02\n");
    LoadPSAOptions();
    EXPECT_EQ(GetPSAOptions().PeriodStep, 0.01);
    EXPECT_EQ(logger.Logger().Lines().size(), 1u);
    WriteOptionsFile("0.0005\n0.02\n" + std::string(kMaxPSAOptionsFileBytes, 'x'));
    LoadPSAOptions();
    EXPECT_EQ(GetPSAOptions().PeriodStep, 0.02);
  }
  // No file: nothing changes and nothing is logged.
  RemoveOptionsFile();
  SetPSAOptions({0.003, 0.03});
  test::ScopedLogger logger;
  LoadPSAOptions();
  EXPECT_EQ(GetPSAOptions().PeriodStep, 0.03);
  EXPECT_TRUE(logger.Logger().Lines().empty());
}

double ThrowingStep(std::int32_t AFreqCounter, const std::vector<double>&, double, double, const TPSAOptions&) {
  if (AFreqCounter == 150) throw EInvalidOperation("period 151 failed");
  return 1.0;
}

TEST_F(SpectraResponse, BadInputIsReportedInABox) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct TCase {
    std::vector<double> Times;
    std::vector<double> Accelerations;
    double MaxPeriod;
    const char* Message;
  };
  const std::vector<TCase> cases = {
      {{}, {1, 2}, 10, "Missing times"},
      {{0, 1}, {}, 10, "Missing accelerations"},
      {{0, 1, 2}, {1, 2}, 10, "Arrays mismatch"},
      {{0}, {1}, 10, "Not enough time points"},
      {{1, 1, 2}, {1, 2, 3}, 10, "Times not increasing"},
      {{1, 0.5}, {1, 2}, 10, "Times not increasing"},
      {{0, 0.01}, {1, 2}, -1, "Range check error"},
      {{0, 0.01}, {1, 2}, nan, "Range check error"},
      {{0, 0.01}, {1, 2}, 1e10, "Range check error"},
  };
  for (const TCase& c : cases) {
    FPrompts.Service().ClearRequests();
    std::vector<double> periods{1, 2};
    std::vector<double> psa{3, 4};
    CalcPSA(c.Times, c.Accelerations, periods, psa, 0.05, c.MaxPeriod);
    EXPECT_TRUE(periods.empty()) << c.Message;
    EXPECT_TRUE(psa.empty()) << c.Message;
    const auto requests = FPrompts.Service().Requests();
    ASSERT_EQ(requests.size(), 1u) << c.Message;
    EXPECT_EQ(requests[0].Text, c.Message);
    EXPECT_EQ(requests[0].Caption, "Curve creation failed unexpectedly");
  }
  // A failure inside one period's task is reported the same way.
  FPrompts.Service().ClearRequests();
  std::vector<double> periods;
  std::vector<double> results;
  TryCalcWithProc({0, 0.01, 0.02}, {0, 1, 0}, periods, results, 0.05, 3.0, ThrowingStep);
  EXPECT_TRUE(results.empty());
  ASSERT_EQ(FPrompts.Service().Requests().size(), 1u);
  EXPECT_EQ(FPrompts.Service().Requests()[0].Text, "period 151 failed");
  // CalcWithProc itself raises.
  EXPECT_THROW(CalcWithProc({}, {}, periods, results, 0.05, 1.0, DRFStepProc), Exception);
}

}  // namespace
}  // namespace qvx
