#include "materials/classic/HSModelCheck.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/HiddenSettings.h"
#include "core/NumberFormat.h"
#include "core/Translate.h"
#include "runtime/Format.h"

namespace qvx {

namespace hs_check {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

constexpr double kPi = 3.141592653589793;
constexpr std::string_view kLineBreak = "\r\n";
// Simulated values this close to their targets are returned as the targets.
constexpr double kSnapTolerance = 0.001;
// The oedometer simulation loads from and beyond these absolute stresses.
constexpr double kOedometerStartStress = 10.0;
constexpr double kOedometerMinFinalStress = 50.0;

// A simulated test left the model's domain (a logarithm of a non-positive
// stress, a division by zero, a value that is no longer finite).
struct HSArithmeticFailure {};

inline double checked(double AValue) {
  if (!std::isfinite(AValue)) throw HSArithmeticFailure{};
  return AValue;
}

inline double divide(double ANumerator, double ADenominator) {
  if (ADenominator == 0.0) throw HSArithmeticFailure{};
  return checked(ANumerator / ADenominator);
}

// Two doubles in one register, and the comparison masks of such pairs.
using TLanePair = double __attribute__((vector_size(16)));
using TLaneMask = std::int64_t __attribute__((vector_size(16)));

// Two quotients in one division instruction. The simulations are long chains
// of divisions, and the divider takes two lanes in the time of one; each lane
// rounds as the scalar division does.
inline TLanePair quotients(double ANumerator0, double ADenominator0, double ANumerator1, double ADenominator1) {
  return TLanePair{ANumerator0, ANumerator1} / TLanePair{ADenominator0, ADenominator1};
}

// The same, each checked as divide checks it.
inline TLanePair divideBoth(double ANumerator0, double ADenominator0, double ANumerator1, double ADenominator1) {
  if (ADenominator0 == 0.0 || ADenominator1 == 0.0) throw HSArithmeticFailure{};
  const TLanePair q = quotients(ANumerator0, ADenominator0, ANumerator1, ADenominator1);
  checked(q[0]);
  checked(q[1]);
  return q;
}

// A fit pass changed AValue by no more than this share: it has stalled.
constexpr double kFitStall = 1e-8;

inline bool stalled(double AValue, double ABefore) {
  return std::abs(AValue - ABefore) <= kFitStall * std::abs(ABefore);
}

// The passes of a fit, and the passes after which the determinant no longer
// doubles (the step no longer shrinks).
constexpr int kFitPasses = 51;
constexpr int kFitPassesOfShrinkingSteps = 20;
// The pass ends a fit keeps to find a cycle: cycles of two or three passes.
constexpr int kFitPassesKept = 4;

inline double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

inline Vec3 multiply(const Mat3& C, const Vec3& v) { return {dot(C[0], v), dot(C[1], v), dot(C[2], v)}; }

inline Vec3 midpoint(const Vec3& s, const Vec3& ds) { return {s[0] + ds[0] / 2, s[1] + ds[1] / 2, s[2] + ds[2] / 2}; }

Mat3 inverse(const Mat3& C) {
  const double c00 = C[1][1] * C[2][2] - C[1][2] * C[2][1];
  const double c01 = C[1][2] * C[2][0] - C[1][0] * C[2][2];
  const double c02 = C[1][0] * C[2][1] - C[1][1] * C[2][0];
  const double det = C[0][0] * c00 + C[0][1] * c01 + C[0][2] * c02;
  if (det == 0.0 || !std::isfinite(det)) throw HSArithmeticFailure{};
  const TLanePair q0 = quotients(c00, det, C[0][2] * C[2][1] - C[0][1] * C[2][2], det);
  const TLanePair q1 = quotients(C[0][1] * C[1][2] - C[0][2] * C[1][1], det, c01, det);
  const TLanePair q2 =
      quotients(C[0][0] * C[2][2] - C[0][2] * C[2][0], det, C[0][2] * C[1][0] - C[0][0] * C[1][2], det);
  const TLanePair q3 = quotients(c02, det, C[0][1] * C[2][0] - C[0][0] * C[2][1], det);
  const double d22 = (C[0][0] * C[1][1] - C[0][1] * C[1][0]) / det;
  Mat3 D;
  D[0] = {q0[0], q0[1], q1[0]};
  D[1] = {q1[1], q2[0], q2[1]};
  D[2] = {q3[0], q3[1], d22};
  return D;
}

// Per lane: AThen where AMask is set, else AElse.
inline TLanePair laneSelect(TLaneMask AMask, TLanePair AThen, TLanePair AElse) {
  return reinterpret_cast<TLanePair>((AMask & reinterpret_cast<TLaneMask>(AThen)) |
                                     (~AMask & reinterpret_cast<TLaneMask>(AElse)));
}

// Per lane: std::max(A, B), which is B where A < B and A otherwise.
inline TLanePair laneMax(TLanePair A, TLanePair B) { return laneSelect(A < B, B, A); }

// Square roots without the library's error path: IEEE square roots are
// correctly rounded, so the instruction gives std::sqrt's bits, and a NaN for a
// negative argument, which the callers test. The call std::sqrt keeps for
// errno would otherwise make every register live across it spill.
inline TLanePair laneSqrt(TLanePair A) {
#if defined(__SSE2__)
  return reinterpret_cast<TLanePair>(_mm_sqrt_pd(reinterpret_cast<__m128d>(A)));
#else
  return TLanePair{std::sqrt(A[0]), std::sqrt(A[1])};
#endif
}

inline double squareRoot(double A) {
#if defined(__SSE2__)
  return _mm_cvtsd_f64(_mm_sqrt_pd(_mm_set_sd(A)));
#else
  return std::sqrt(A);
#endif
}

// Two neighbouring values of an array.
inline TLanePair loadPair(const double* AValues) {
  TLanePair v;
  std::memcpy(&v, AValues, sizeof v);
  return v;
}

inline void storePair(double* AValues, TLanePair AValue) { std::memcpy(AValues, &AValue, sizeof AValue); }

// The slot of AKey in a table of ASlots (a power of two) entries.
template <std::size_t ASlots>
std::size_t tableSlot(double AKey) {
  static_assert(ASlots > 1 && (ASlots & (ASlots - 1)) == 0);
  std::uint64_t bits;
  std::memcpy(&bits, &AKey, sizeof bits);
  return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(ASlots)));
}

// The working state of one check: the targets, the free parameters and the
// simulated test.
class HSCheck {
public:
  HSCheck(double AE50, double AEurRef, double ANu, double ASinPhi, double APRef, double ARf, double APower,
          double AK0nc, double AEoedTarget)
      : E50(AE50),
        EurRef(AEurRef),
        Nu(ANu),
        SinPhi(ASinPhi),
        PRef(APRef),
        Rf(ARf),
        Power(APower),
        K0nc(AK0nc),
        EoedT(AEoedTarget),
        FFailureSlope(ASinPhi / ((1 - ASinPhi) * ARf)),
        FSinPhiFloor(ASinPhi / (2 - ASinPhi)),
        FMiddleStiffnessFactor(std::exp(APower * std::log(1.005))),
        FOneOverMiddleStiffnessFactor(1 / FMiddleStiffnessFactor),
        FNeighbourStiffnessFactor(std::exp(APower * std::log(1.01))),
        FOneOverThreeMinusSixNu(1 / (3 - 6 * ANu)) {}

  // Both fits as the main flow runs them; the results in AResult.
  void Run(THSCheckResult& AResult);

private:
  // Eur at a stress point with this sum of the lateral stresses.
  double UnloadingStiffness(double ALateral);
  // What the hardening state at stress S needs: Eur, Ei, Q, P, Peq, Qf, Qa and
  // FBar with the current M and EiRef.
  void EvaluateState(const Vec3& S);
  // The whole model at stress S with the current M, KFac and EiRef.
  void EvaluatePoint(const Vec3& S);
  // What every row of the compliance at the last evaluated point shares.
  struct TComplianceTerms {
    double OnDiagonal = 0, OffDiagonal = 0;
    bool Shear = false, Cap = false;
    double Cp = 0, Cpq = 0, Cq = 0, OneOverH = 0;
  };
  TComplianceTerms ComplianceTerms() const;
  // Row I of the compliance.
  Vec3 ComplianceRow(const TComplianceTerms& ATerms, int I) const;
  Mat3 ComputeCompliance() const;
  void ComputeHardeningIncrements(const Vec3& DS, double& ADGammaP, double& ADPP) const;
  double SimulateTriaxialE50();
  void FindOedometerK0();
  void SimulateOedometer();
  void EvaluateCapParameters(bool AAdjusting);
  void FitCapParameters();
  // The simulated Eoed lies more than 1 % off its target.
  bool EoedMissed() const { return EoedSim > 1.01 * EoedT || EoedSim < 0.99 * EoedT; }
  // What a fit pass ends in.
  struct TPassEnd {
    double M = 0, KFac = 0, R = 0, EiRef = 0, E50Sim = 0, EoedSim = 0, K0Sim = 0;
    int Limited = -1;
    // The same within the simulations' round-off.
    bool SameAs(const TPassEnd& AOther) const {
      return Limited == AOther.Limited && stalled(M, AOther.M) && stalled(KFac, AOther.KFac) &&
             stalled(K0Sim, AOther.K0Sim) && stalled(EoedSim, AOther.EoedSim);
    }
  };
  void BuildFitMessage(std::string& AMessage, std::int32_t& ACode) const;

  // Targets
  const double E50, EurRef, Nu, SinPhi, PRef, Rf, Power, K0nc, EoedT;
  // sin(phi) / ((1 - sin(phi)) Rf): the slope of qa over the lateral stresses.
  const double FFailureSlope;
  // sin(phi) / (2 - sin(phi)): the least sin(phi_m) the flow rule takes.
  const double FSinPhiFloor;
  // 1.005^m: a one-dimensional step's middle lies 1.005 times as far from zero
  // as its start, so Eur there is this multiple of Eur at the start.
  const double FMiddleStiffnessFactor, FOneOverMiddleStiffnessFactor;
  // 1.01^m: Eur at K + 0.01 K over Eur at K.
  const double FNeighbourStiffnessFactor;
  // 1 / (3 - 6 nu): Kur over Eur.
  const double FOneOverThreeMinusSixNu;

public:
  // Free parameters
  double M = 1.0, KFac = 5.0, R = 1.0, EiRef = 0.0;
  // Simulated test
  double GammaP = 0.0, PP = 0.0;
  // Stress-point quantities of the last evaluation
  double Eur = 0, Ei = 0, Kur = 0, Kc = 0, H = 0, P = 0, Q = 0, Peq = 0, Qf = 0, Qa = 0, FBar = 0, SinPhiM = 0,
         SinPsiM = 0;
  Vec3 VN{}, VG{}, VA{}, VEi{}, VEur{};
  double Fq = 0, Fa = 0, FEi = 0, FEur = 0;
  // Results of the simulations
  double E50Sim = 0, EoedSim = 0, K0Sim = 0;
  int Limited = 0;

private:
  // An even number: the increments are prepared two at a time.
  static constexpr std::size_t kTriaxialSteps = 20;
  static_assert(kTriaxialSteps % 2 == 0);
  using TStepValues = std::array<double, kTriaxialSteps>;
  // The increments of the simulated triaxial test. The stress path is the same
  // for every simulation of one check, so what depends on the stresses alone is
  // computed once, what depends on M once per M and what depends on the initial
  // stiffness once per stiffness; a simulation then only walks the hardening.
  struct TTriaxialPath {
    bool Ready = false;
    double Ds = 0, Eur = 0, Kur = 0, OneOverEur = 0, TwoOverEur = 0;
    // The axial stress after the last increment, minus the lateral one.
    double DeviatorAtEnd = 0;
    TStepValues Q{}, P{}, PSquared{}, QSquared{}, TwoQQa{}, QaMinusQ{}, TwoQOverEur{}, Ratio{};
    // 1/2 - sin(psi_m)/2 with and without cap hardening.
    TStepValues FlowWithCap{}, FlowWithoutCap{};
    // Per M: Peq, the cap's part of the axial compliance (before 1/H) and the
    // cap hardening increment.
    double CapM = std::numeric_limits<double>::quiet_NaN();
    TStepValues Peq{}, CapCompliance{}, CapIncrement{};
    // Per initial stiffness: f-bar and its derivative by q.
    double ShearEi = std::numeric_limits<double>::quiet_NaN();
    TStepValues FBar{}, Fq{};
  };
  void PrepareTriaxialSteps();
  void PrepareCapTerms();
  void PrepareShearTerms(double AEi, double ATwoOverEi, double ATwoOverEur);
  TTriaxialPath FTriaxial;
  struct TLastTriaxial {
    bool Valid = false;
    double R = 0, KFac = 0, M = 0, PP = 0, GammaP = 0, E50 = 0;
  };
  TLastTriaxial FLastTriaxial;
  // Without cap hardening (Kfac at its bound) neither M nor Kfac enters the
  // triaxial test, so its E50 follows from R alone, and the E50 fits of a fit
  // whose Kfac stays at the bound try the same ratios over again.
  struct TCaplessTriaxial {
    double R = std::numeric_limits<double>::quiet_NaN();
    double PP = 0, GammaP = 0, E50 = 0;
  };
  static constexpr std::size_t kCaplessSlots = 64;
  std::array<TCaplessTriaxial, kCaplessSlots> FCaplessTriaxials{};
  // With cap hardening, Kfac enters the triaxial test only as 1/H in the
  // axial compliance: which increments harden in shear and on the cap, the
  // hardening they reach and the rest of the compliance follow from the
  // initial stiffness and M. The fit of Kfac to E50 changes Kfac alone, so
  // the walk of its first simulation serves the others.
  struct TCapWalk {
    double Ei = std::numeric_limits<double>::quiet_NaN();
    double M = std::numeric_limits<double>::quiet_NaN();
    // The axial compliance of each increment before the cap's term.
    TStepValues Compliance{};
    // Per pair of increments: all bits set where the increment hardens the cap.
    std::array<TLaneMask, kTriaxialSteps / 2> OnCap{};
    double PP = 0, GammaP = 0;
  };
  TCapWalk FCapWalk;

  // Eur by lateral stress sum: the oedometer simulations of one check start
  // from the same stresses again and again.
  struct TStiffnessEntry {
    double Lateral = std::numeric_limits<double>::quiet_NaN();
    double Eur = 0;
  };
  static constexpr std::size_t kStiffnessSlots = 256;
  std::array<TStiffnessEntry, kStiffnessSlots> FStiffnesses{};

  // One-dimensional load steps are taken two at a time: the K0 search needs the
  // residual at K and at K + 0.01 K, and neither depends on the other, so their
  // arithmetic runs in the two lanes of one register. A lane that leaves the
  // model's domain is marked failed rather than ending the check, as the
  // search may not use it.
  //
  // What the steps make of the stresses at their start and in their middle
  // before M, Kfac and the initial stiffness come in. Every member is written
  // by PrepareK0Points.
  struct TK0Points {
    TLanePair K;
    // The lateral stress increment of the step.
    TLanePair Ds1;
    // The start of the step; FBarNumerator0 is f-bar's first quotient times Ei.
    TLanePair OneOverEur0, Q0, P0, FBarNumerator0, TwoQOverEur0;
    // The middle of the step.
    TLanePair Lateral, Eur, Q, P, FBarNumerator, TwoQOverEur, Kur, OneOverKur, SinPsiM, Ratio, QRatio, TwoOverEur, FEur,
        OnDiagonal, OffDiagonal, VEur, PowerOverLateral, QSquaredOverP;
    // sin(psi_m) is zero whatever the cap does.
    TLaneMask PsiZero;
    // Zero in a lane whose values are all finite, else not a number.
    TLanePair NotFinite;
  };
  struct TK0Steps {
    TLanePair Eps1, Eps3;
    // The lane left the model's domain.
    bool Failed[2];
  };
  // The steps at K and, in the second lane, at K + 0.01 K (ANeighbour) or K.
  void PrepareK0Points(double AK, bool ANeighbour, TK0Points& APoints) const;
  // The cap parameters of a K0 search and what follows from them alone.
  struct TCapParameters {
    double M = 0, KFac = 0, EiRef = 0, EiOverEur = 0, EurOverEi = 0, OneOverMSquared = 0, OneOverMFourth = 0,
           KFacMinusOne = 0, OneOverKFacMinusOne = 0;
  };
  // The axial and a lateral strain increment of the steps with these cap
  // parameters.
  void K0LoadingSteps(const TK0Points& APoints, const TCapParameters& ACap, TK0Steps& ASteps) const;
  void K0LoadingSteps(double AK, bool ANeighbour, const TCapParameters& ACap, TK0Steps& ASteps) const;
  // One search for the K0 of the oedometer test with the cap parameters M and
  // Kfac: Newton steps from K = (1 - sin phi) / (1 + sin phi), then, where
  // they end outside (that K, 1), a bisection.
  struct TK0Search {
    double M = 0, KFac = 0;
    TCapParameters Cap{};
    TK0Steps Steps{};
    double X = 0, Residual = 0, Eoed = 0;
    int N = 1;
    bool Running = true;
    // The results.
    double K0 = 0, EoedSim = 0;
  };
  void BeginK0Search(TK0Search& ASearch);
  // One Newton step; clears Running after the last.
  void AdvanceK0Search(TK0Search& ASearch);
  void FinishK0Search(TK0Search& ASearch);
  // Two searches at once. Each takes the steps it takes alone; its chain of
  // dependent divisions and library calls then overlaps the other's.
  void FindOedometerK0(TK0Search& A, TK0Search& B);
  // Every K0 search of a check starts at K = (1 - sin phi) / (1 + sin phi).
  TK0Points FStartPoints;
  bool FStartPointsReady = false;

  // The oedometer test runs only without cap hardening (Kfac at its bound),
  // and then neither Kfac nor M changes a stress or a strain: Kfac only
  // decides that the cap is off, and M only enters the equivalent pressure,
  // which the cap's tests read and which ends the check where it is not
  // finite. So the fit's simulations at one initial stiffness all end alike,
  // and the last one stands for the next when that M provably keeps every
  // equivalent pressure finite: P^2 + Q^2 / M^2 with the largest P^2 and Q^2
  // of the states EvaluateState went through (rounding keeps the order).
  struct TOedometerRun {
    bool Valid = false;
    double EiRef = 0, PSquaredMax = 0, QSquaredMax = 0, K0Sim = 0, EoedSim = 0;
    // Every equivalent pressure of the run is finite with this M.
    bool HoldsFor(double AEiRef, double AM) const {
      constexpr double kSafeSquare = 1e300;
      return Valid && EiRef == AEiRef && PSquaredMax <= kSafeSquare && QSquaredMax / (AM * AM) <= kSafeSquare;
    }
  };
  TOedometerRun FOedometerRun;
  double FPSquaredMax = 0, FQSquaredMax = 0;
};

double HSCheck::UnloadingStiffness(double ALateral) {
  TStiffnessEntry& entry = FStiffnesses[tableSlot<kStiffnessSlots>(ALateral)];
  if (entry.Lateral == ALateral) return entry.Eur;
  const double x = ALateral / 2 / PRef;
  if (!(x > 0.0)) throw HSArithmeticFailure{};
  const double eur = checked(EurRef * std::exp(Power * std::log(x)));
  entry.Lateral = ALateral;
  entry.Eur = eur;
  return eur;
}

void HSCheck::EvaluateState(const Vec3& S) {
  const double lateral = S[1] + S[2];
  Eur = UnloadingStiffness(lateral);
  Q = S[0] - lateral / 2;
  const TLanePair eiQf = quotients(Eur * EiRef, EurRef, lateral * SinPhi, 1 - SinPhi);
  Ei = eiQf[0];
  Qf = eiQf[1];
  const TLanePair pQ = quotients(S[0] + S[1] + S[2], 3, Q * Q, M * M);
  P = pQ[0];
  Peq = checked(squareRoot(P * P + pQ[1]));
  FPSquaredMax = std::max(FPSquaredMax, P * P);
  FQSquaredMax = std::max(FQSquaredMax, Q * Q);
  // Qa = qf / Rf with the second quotient of f-bar.
  const TLanePair qaFEur = divideBoth(Qf, Rf, 2 * Q, Eur);
  Qa = qaFEur[0];
  FBar = divide(2 * Q * Qa, (Qa - Q) * Ei) - qaFEur[1];
}

void HSCheck::EvaluatePoint(const Vec3& S) {
  EvaluateState(S);
  const double lateral = S[1] + S[2];
  const TLanePair kurPhi = divideBoth(Eur, 3 - 6 * Nu, S[0] - S[2], S[0] + S[2]);
  Kur = kurPhi[0];
  SinPhiM = std::max(kurPhi[1], FSinPhiFloor);
  const double sinPhiCv = SinPhi;
  const double psiDenominator = 1 - SinPhiM * sinPhiCv;
  if (psiDenominator == 0.0) throw HSArithmeticFailure{};
  const TLanePair kcPsi = quotients(Kur, KFac, SinPhiM - sinPhiCv, psiDenominator);
  Kc = kcPsi[0];
  SinPsiM = checked(kcPsi[1]);
  H = KFac > 1.0001 ? divide(Kc * Kur, Kur - Kc) : -1.0;
  if (SinPhi < 1e-10 || SinPhiM < 0.75 * SinPhi || (H > 0 && SinPsiM < 0)) SinPsiM = 0;

  VN = {1.0, -0.5, -0.5};
  VG = {0.5 - SinPsiM / 2, -0.25 - SinPsiM / 4, -0.25 - SinPsiM / 4};
  VA = {0.0, FFailureSlope, FFailureSlope};
  const TLanePair v = divideBoth(Power * Ei, lateral, Power * Eur, lateral);
  VEi = {0.0, v[0], v[0]};
  VEur = {0.0, v[1], v[1]};

  const TLanePair ratios = quotients(Qa, Qa - Q, Q, Qa - Q);
  const double ratio = ratios[0], qRatio = ratios[1];
  // -2 / Ei is exactly -(2 / Ei).
  const TLanePair twoOver = quotients(2, Ei, 2, Eur);
  const double twoOverEi = twoOver[0];
  Fq = twoOverEi * ratio * ratio - twoOver[1];
  Fa = (-twoOverEi) * qRatio * qRatio;
  const TLanePair f = quotients(-2 * Q, Ei * Ei, 2 * Q, Eur * Eur);
  FEi = f[0] * ratio;
  FEur = f[1];
  checked(Fq + Fa + FEi + FEur);
}

HSCheck::TComplianceTerms HSCheck::ComplianceTerms() const {
  TComplianceTerms t;
  const TLanePair diagonals = quotients(1.0, Eur, -Nu, Eur);
  t.OnDiagonal = diagonals[0];
  t.OffDiagonal = diagonals[1];
  t.Shear = FBar - GammaP > -1e-10;
  t.Cap = Peq > 0.9999999 * PP && H > 0;
  if (t.Cap) {
    t.Cp = P / Peq;
    t.Cpq = Q / (M * M * Peq);
    t.Cq = divide(Q * Q, M * M * M * M * Peq * P);
    t.OneOverH = 1 / H;
  }
  return t;
}

Vec3 HSCheck::ComplianceRow(const TComplianceTerms& ATerms, int I) const {
  Vec3 C;
  for (int j = 0; j < 3; ++j) C[j] = I == j ? ATerms.OnDiagonal : ATerms.OffDiagonal;
  if (ATerms.Shear) {
    for (int j = 0; j < 3; ++j)
      C[j] += Fq * VG[I] * VN[j] + Fa * VG[I] * VA[j] + FEi * VG[I] * VEi[j] + FEur * VG[I] * VEur[j];
  }
  if (ATerms.Cap) {
    constexpr double h = 1.0 / 3.0;
    for (int j = 0; j < 3; ++j)
      C[j] += ATerms.OneOverH * (ATerms.Cp * h * h + ATerms.Cpq * (VN[I] * h + h * VN[j]) + ATerms.Cq * VN[I] * VN[j]);
  }
  return C;
}

Mat3 HSCheck::ComputeCompliance() const {
  const TComplianceTerms terms = ComplianceTerms();
  return {ComplianceRow(terms, 0), ComplianceRow(terms, 1), ComplianceRow(terms, 2)};
}

void HSCheck::ComputeHardeningIncrements(const Vec3& DS, double& ADGammaP, double& ADPP) const {
  ADGammaP = 0;
  ADPP = 0;
  if (FBar - GammaP > -1e-10)
    ADGammaP = Fq * dot(VN, DS) + Fa * dot(VA, DS) + FEi * dot(VEi, DS) + FEur * dot(VEur, DS);
  if (Peq > 0.999999999 * PP && H > 0) {
    const double hds = (DS[0] + DS[1] + DS[2]) / 3;
    ADPP = (P / Peq) * hds + (Q / (M * M * Peq)) * dot(VN, DS);
  }
}

void HSCheck::PrepareTriaxialSteps() {
  // The lateral stress stays at pref; q reaches qf / 2 in the increments.
  const double lateral = PRef;
  const double qf = 2 * PRef * SinPhi / (1 - SinPhi);
  const double ds = qf / 40;
  const double savedEiRef = EiRef;
  EiRef = EurRef;
  EvaluatePoint({PRef + ds / 2, lateral, lateral});
  EiRef = savedEiRef;
  FTriaxial.Ds = ds;
  FTriaxial.Eur = Eur;
  // EvaluatePoint has checked this quotient.
  FTriaxial.Kur = Kur;
  FTriaxial.OneOverEur = 1.0 / Eur;
  FTriaxial.TwoOverEur = 2 / Eur;
  const double qa = Qa, eur = Eur;
  const double sinPhiFloor = FSinPhiFloor;
  double sig1 = PRef;
  for (std::size_t s = 0; s < kTriaxialSteps; ++s) {
    const double s1 = sig1 + ds / 2;
    const double q = s1 - (lateral + lateral) / 2;
    const double p = (s1 + lateral + lateral) / 3;
    FTriaxial.Q[s] = q;
    FTriaxial.P[s] = p;
    FTriaxial.PSquared[s] = p * p;
    FTriaxial.QSquared[s] = q * q;
    FTriaxial.TwoQQa[s] = 2 * q * qa;
    FTriaxial.QaMinusQ[s] = qa - q;
    FTriaxial.TwoQOverEur[s] = 2 * q / eur;
    FTriaxial.Ratio[s] = divide(qa, qa - q);
    const double sinPhiM = std::max(divide(s1 - lateral, s1 + lateral), sinPhiFloor);
    const double sinPsiM = divide(sinPhiM - SinPhi, 1 - sinPhiM * SinPhi);
    const bool zero = SinPhi < 1e-10 || sinPhiM < 0.75 * SinPhi;
    FTriaxial.FlowWithCap[s] = 0.5 - (zero || sinPsiM < 0 ? 0.0 : sinPsiM) / 2;
    FTriaxial.FlowWithoutCap[s] = 0.5 - (zero ? 0.0 : sinPsiM) / 2;
    sig1 += ds;
  }
  FTriaxial.DeviatorAtEnd = sig1 - lateral;
  FTriaxial.Ready = true;
}

void HSCheck::PrepareCapTerms() {
  if (FTriaxial.CapM == M) return;
  TTriaxialPath& t = FTriaxial;
  const double m2 = M * M, m4 = M * M * M * M, ds = t.Ds;
  constexpr double third = 1.0 / 3.0;
  // Two increments at a time.
  for (std::size_t s = 0; s < kTriaxialSteps; s += 2) {
    const TLanePair p = loadPair(&t.P[s]), q = loadPair(&t.Q[s]), qSquared = loadPair(&t.QSquared[s]);
    const TLanePair peq = laneSqrt(loadPair(&t.PSquared[s]) + qSquared / m2);
    const TLanePair cp = p / peq;
    const TLanePair cpq = q / (m2 * peq);
    // Not finite when the simulation reaches it: the check fails there.
    const TLanePair cq = qSquared / (m4 * peq * p);
    storePair(&t.Peq[s], peq);
    storePair(&t.CapCompliance[s], cp * third * third + cpq * (third + third) + cq);
    storePair(&t.CapIncrement[s], cp * (ds / 3) + cpq * ds);
  }
  t.CapM = M;
}

void HSCheck::PrepareShearTerms(double AEi, double ATwoOverEi, double ATwoOverEur) {
  if (FTriaxial.ShearEi == AEi) return;
  TTriaxialPath& t = FTriaxial;
  // Zero where every quotient is finite, else NaN.
  TLanePair notFinite{};
  for (std::size_t s = 0; s < kTriaxialSteps; s += 2) {
    const TLanePair quotient = loadPair(&t.TwoQQa[s]) / (loadPair(&t.QaMinusQ[s]) * AEi);
    notFinite += quotient * 0;
    const TLanePair ratio = loadPair(&t.Ratio[s]);
    storePair(&t.FBar[s], quotient - loadPair(&t.TwoQOverEur[s]));
    storePair(&t.Fq[s], ATwoOverEi * ratio * ratio - ATwoOverEur);
  }
  if (notFinite[0] != 0 || notFinite[1] != 0) throw HSArithmeticFailure{};
  t.ShearEi = AEi;
}

double HSCheck::SimulateTriaxialE50() {
  // Only the axial stress changes in this test, so only the axial row of the
  // compliance and of the strain matters. The arithmetic is that of
  // EvaluatePoint, ComputeCompliance and ComputeHardeningIncrements with the
  // zero terms left out.
  if (!FTriaxial.Ready) PrepareTriaxialSteps();
  EiRef = EurRef / R;
  // The same test as the last one (the iterations try a value twice): its result.
  TLastTriaxial& last = FLastTriaxial;
  if (last.Valid && last.R == R && last.KFac == KFac && last.M == M) {
    PP = last.PP;
    GammaP = last.GammaP;
    return last.E50;
  }
  last.Valid = false;
  PP = PRef;
  GammaP = 0;
  const TTriaxialPath& t = FTriaxial;
  const double ds = t.Ds, eur = t.Eur;
  const double ei = checked(eur * EiRef / EurRef);
  const double kur = t.Kur;
  const double kc = kur / KFac;
  const double h = KFac > 1.0001 ? divide(kc * kur, kur - kc) : -1.0;
  TCaplessTriaxial* capless = nullptr;
  if (!(h > 0)) {
    capless = &FCaplessTriaxials[tableSlot<kCaplessSlots>(R)];
    if (capless->R == R) {
      PP = capless->PP;
      GammaP = capless->GammaP;
      last = {true, R, KFac, M, PP, GammaP, capless->E50};
      return capless->E50;
    }
  }
  const double oneOverEur = t.OneOverEur, oneOverH = 1 / h;
  double eps1 = 0;
  // Zero while every strain increment is finite, else NaN.
  double notFinite = 0;
  TCapWalk& walk = FCapWalk;
  if (h > 0 && walk.Ei == ei && walk.M == M) {
    // The shear terms of this stiffness passed when the walk was taken.
    PrepareCapTerms();
    // The increments two at a time, then their sum in order.
    TStepValues strains;
    TLanePair strainsNotFinite{};
    for (std::size_t s = 0; s < kTriaxialSteps; s += 2) {
      const TLanePair c00 = loadPair(&walk.Compliance[s]);
      const TLanePair withCap = c00 + oneOverH * loadPair(&t.CapCompliance[s]);
      const TLanePair dEps1 = laneSelect(walk.OnCap[s / 2], withCap, c00) * ds;
      strainsNotFinite += dEps1 * 0;
      storePair(&strains[s], dEps1);
    }
    for (std::size_t s = 0; s < kTriaxialSteps; ++s) eps1 += strains[s];
    if (strainsNotFinite[0] != 0 || strainsNotFinite[1] != 0) throw HSArithmeticFailure{};
    PP = walk.PP;
    GammaP = walk.GammaP;
    const double e50 = divide(t.DeviatorAtEnd, eps1);
    last = {true, R, KFac, M, PP, GammaP, e50};
    return e50;
  }
  PrepareShearTerms(ei, 2 / ei, t.TwoOverEur);
  if (h > 0) {
    PrepareCapTerms();
    walk.Ei = walk.M = std::numeric_limits<double>::quiet_NaN();
  }
  // The increments harden in shear while f-bar has not fallen behind the
  // hardening reached, and on the cap while Peq has not.
  if (h > 0) {
    for (std::size_t s = 0; s < kTriaxialSteps; ++s) {
      double c00 = oneOverEur;
      double dGammaP = 0, dPP = 0;
      if (t.FBar[s] - GammaP > -1e-10) {
        c00 += t.Fq[s] * t.FlowWithCap[s];
        dGammaP = t.Fq[s] * ds;
      }
      walk.Compliance[s] = c00;
      const bool onCap = t.Peq[s] > 0.9999999 * PP;
      walk.OnCap[s / 2][s % 2] = onCap ? -1 : 0;
      if (onCap) c00 += oneOverH * t.CapCompliance[s];
      if (t.Peq[s] > 0.999999999 * PP) dPP = t.CapIncrement[s];
      GammaP += dGammaP;
      PP += dPP;
      const double dEps1 = c00 * ds;
      notFinite += dEps1 * 0;
      eps1 += dEps1;
    }
  } else {
    for (std::size_t s = 0; s < kTriaxialSteps; ++s) {
      double c00 = oneOverEur;
      double dGammaP = 0;
      if (t.FBar[s] - GammaP > -1e-10) {
        c00 += t.Fq[s] * t.FlowWithoutCap[s];
        dGammaP = t.Fq[s] * ds;
      }
      GammaP += dGammaP;
      const double dEps1 = c00 * ds;
      notFinite += dEps1 * 0;
      eps1 += dEps1;
    }
  }
  if (notFinite != 0) throw HSArithmeticFailure{};
  const double e50 = divide(t.DeviatorAtEnd, eps1);
  last = {true, R, KFac, M, PP, GammaP, e50};
  if (capless) *capless = {R, PP, GammaP, e50};
  if (h > 0) {
    walk.Ei = ei;
    walk.M = M;
    walk.PP = PP;
    walk.GammaP = GammaP;
  }
  return e50;
}

void HSCheck::PrepareK0Points(double AK, bool ANeighbour, TK0Points& k) const {
  // The start of a step is (pref, K pref, K pref); it adds (0.01 pref, 0.01 K
  // pref, 0.01 K pref) and is evaluated in its middle. The expressions are
  // those of UnloadingStiffness, EvaluateState and EvaluatePoint with each
  // divisor inverted once and the inverse multiplied in, so the values differ
  // from theirs in the last bits only. Where those end the check (a division
  // by zero, a value that is not finite: the quotient of a division by zero is
  // never finite), NotFinite turns not a number.
  //
  // The stresses (AAxial, ASide, ASide) as EvaluateState takes them.
  struct TStresses {
    TLanePair Lateral, Q, P, Qa;
  };
  constexpr double third = 1.0 / 3.0;
  const auto stresses = [&](double AAxial, TLanePair ASide) {
    TStresses t;
    t.Lateral = ASide + ASide;
    t.Q = AAxial - t.Lateral / 2;
    t.P = (AAxial + ASide + ASide) * third;
    t.Qa = t.Lateral * FFailureSlope;
    return t;
  };
  const TLanePair K{AK, ANeighbour ? AK + 0.01 * AK : AK};
  k.K = K;
  const TLanePair s1 = K * PRef;
  k.Ds1 = K * 0.01 * PRef;
  const double m0 = PRef + 0.01 * PRef / 2;
  const TLanePair m1 = s1 + k.Ds1 / 2;
  // One power: the middle of a step lies 1.005 times as far from zero as its
  // start, so Eur there is FMiddleStiffnessFactor times Eur at the start, and
  // the neighbour's Eur is FNeighbourStiffnessFactor times the first lane's.
  const double eurAtK = EurRef * std::exp(Power * std::log(AK));
  const TLanePair eur0{eurAtK, ANeighbour ? eurAtK * FNeighbourStiffnessFactor : eurAtK};
  const TLanePair eur = eur0 * FMiddleStiffnessFactor;
  const TLanePair oneOverEur0 = 1 / eur0;
  const TLanePair oneOverEur = oneOverEur0 * FOneOverMiddleStiffnessFactor;
  const TStresses start = stresses(PRef, s1);
  const TStresses middle = stresses(m0, m1);
  const TLanePair lateral = middle.Lateral, qa = middle.Qa;
  k.Q0 = start.Q;
  k.P0 = start.P;
  k.Lateral = lateral;
  k.Q = middle.Q;
  k.P = middle.P;
  const TLanePair oneOverQaMinusQ0 = 1 / (start.Qa - start.Q);
  const TLanePair oneOverQaMinusQ = 1 / (qa - k.Q);
  k.Ratio = qa * oneOverQaMinusQ;
  k.QRatio = k.Q * oneOverQaMinusQ;
  k.FBarNumerator0 = 2 * start.Q * start.Qa * oneOverQaMinusQ0;
  k.FBarNumerator = 2 * k.Q * k.Ratio;
  const TLanePair phiQuotient = (m0 - m1) / (m0 + m1);
  const TLanePair sinPhiM = laneMax(phiQuotient, TLanePair{} + FSinPhiFloor);
  k.SinPsiM = (sinPhiM - SinPhi) / (1 - sinPhiM * SinPhi);
  // 0 - true sets every bit of a lane, as a comparison does.
  k.PsiZero = (TLaneMask{} - (SinPhi < 1e-10)) | (sinPhiM < 0.75 * SinPhi);
  k.Eur = eur;
  k.OneOverEur0 = oneOverEur0;
  k.TwoQOverEur0 = 2 * k.Q0 * oneOverEur0;
  k.TwoQOverEur = 2 * k.Q * oneOverEur;
  k.Kur = eur * FOneOverThreeMinusSixNu;
  k.OneOverKur = (3 - 6 * Nu) * oneOverEur;
  k.PowerOverLateral = Power / lateral;
  k.VEur = k.PowerOverLateral * eur;
  k.TwoOverEur = 2 * oneOverEur;
  k.FEur = k.TwoQOverEur * oneOverEur;
  k.QSquaredOverP = k.Q * k.Q / k.P;
  k.OnDiagonal = oneOverEur;
  k.OffDiagonal = -Nu * oneOverEur;
  // UnloadingStiffness ends the check for a ratio that is not positive.
  const TLanePair notPositive =
      laneSelect(K > 0.0, TLanePair{}, TLanePair{} + std::numeric_limits<double>::quiet_NaN());
  k.NotFinite = phiQuotient * 0 + k.SinPsiM * 0 + eur0 * 0 + eur * 0 + oneOverEur0 * 0 + k.TwoQOverEur0 * 0 +
                k.TwoQOverEur * 0 + k.Kur * 0 + k.VEur * 0 + k.FBarNumerator0 * 0 + k.FBarNumerator * 0 + notPositive;
}

void HSCheck::K0LoadingSteps(const TK0Points& k, const TCapParameters& ACap, TK0Steps& ASteps) const {
  // The arithmetic of EvaluateState at the start of a step, then of
  // EvaluatePoint, ComplianceTerms and the axial and a lateral row of
  // ComplianceRow in its middle, with the inverses of Ei and Peq multiplied
  // in: Ei is Eur Ei,ref / Eur,ref, so 1 / Ei is 1 / Eur times the cap
  // parameters' Eur,ref / Ei,ref, and H = Kc Kur / (Kur - Kc) with Kc = Kur /
  // Kfac is Kur / (Kfac - 1).
  const double kFac = ACap.KFac;
  constexpr double third = 1.0 / 3.0;
  TLanePair notFinite = k.NotFinite;
  // The start of the step: the hardening state the step begins from.
  const TLanePair pp = laneSqrt(k.P0 * k.P0 + k.Q0 * k.Q0 * ACap.OneOverMSquared);
  const TLanePair fBar0Quotient = k.FBarNumerator0 * (k.OneOverEur0 * ACap.EurOverEi);
  const TLanePair gammaP = laneMax(fBar0Quotient - k.TwoQOverEur0, TLanePair{});
  // The middle of the step.
  const TLanePair ei = k.Eur * ACap.EiOverEur;
  const TLanePair peq = laneSqrt(k.P * k.P + k.Q * k.Q * ACap.OneOverMSquared);
  const TLanePair oneOverEi = k.OnDiagonal * ACap.EurOverEi, oneOverPeq = 1 / peq;
  const TLanePair fBarQuotient = k.FBarNumerator * oneOverEi;
  const TLanePair fBar = fBarQuotient - k.TwoQOverEur;
  const TLanePair kur = k.Kur;
  const bool hardening = kFac > 1.0001;
  const TLanePair hQuotient = kur * ACap.OneOverKFacMinusOne;
  const TLanePair h = hardening ? hQuotient : TLanePair{} - 1.0;
  const TLaneMask capHardens = h > 0.0;
  const TLanePair sinPsiM = laneSelect(k.PsiZero | (capHardens & (k.SinPsiM < 0.0)), TLanePair{}, k.SinPsiM);
  const TLanePair vEi = k.PowerOverLateral * ei;
  const TLanePair twoOverEi = 2 * oneOverEi;
  const TLanePair ratio = k.Ratio, qRatio = k.QRatio, fEur = k.FEur;
  const TLanePair fq = twoOverEi * ratio * ratio - k.TwoOverEur;
  const TLanePair fa = (-twoOverEi) * qRatio * qRatio;
  const TLanePair fEi = (-2 * k.Q * oneOverEi * oneOverEi) * ratio;
  notFinite += pp * 0 + fBar0Quotient * 0 + peq * 0 + fBarQuotient * 0 + vEi * 0 + (fq + fa + fEi + fEur) * 0;
  if (hardening) notFinite += hQuotient * 0;

  const TLaneMask shear = fBar - gammaP > -1e-10;
  const TLaneMask cap = (peq > 0.9999999 * pp) & capHardens;
  const TLanePair cp = k.P * oneOverPeq;
  const TLanePair cpq = k.Q * ACap.OneOverMSquared * oneOverPeq;
  const TLanePair cq = k.QSquaredOverP * ACap.OneOverMFourth * oneOverPeq;
  const TLanePair oneOverH = hardening ? ACap.KFacMinusOne * k.OneOverKur : TLanePair{} - 1.0;
  notFinite += laneSelect(cap, cq * 0, TLanePair{});
  const TLanePair vn[3] = {TLanePair{} + 1.0, TLanePair{} - 0.5, TLanePair{} - 0.5};
  const TLanePair vg[3] = {0.5 - sinPsiM / 2, -0.25 - sinPsiM / 4, -0.25 - sinPsiM / 4};
  const TLanePair va[3] = {TLanePair{}, TLanePair{} + FFailureSlope, TLanePair{} + FFailureSlope};
  const TLanePair vei[3] = {TLanePair{}, vEi, vEi};
  const TLanePair veur[3] = {TLanePair{}, k.VEur, k.VEur};
  const TLanePair ds[3] = {TLanePair{} + 0.01 * PRef, k.Ds1, k.Ds1};
  // Inlined: a call would take the captured lanes through memory.
  const auto strain = [&](int I, auto ACapEverywhere) __attribute__((always_inline)) {
    TLanePair dEps{};
#pragma GCC unroll 3
    for (int j = 0; j < 3; ++j) {
      TLanePair c = I == j ? k.OnDiagonal : k.OffDiagonal;
      c = laneSelect(shear,
                     c + (fq * vg[I] * vn[j] + fa * vg[I] * va[j] + fEi * vg[I] * vei[j] + fEur * vg[I] * veur[j]), c);
      const TLanePair withCap =
          c + oneOverH * (cp * third * third + cpq * (vn[I] * third + third * vn[j]) + cq * vn[I] * vn[j]);
      c = ACapEverywhere ? withCap : laneSelect(cap, withCap, c);
      // dot(C, ds): C0 ds0 + C1 ds1 + C2 ds2 from the left.
      dEps = j == 0 ? c * ds[0] : dEps + c * ds[j];
    }
    return dEps;
  };
  // The cap hardens in both lanes in most steps: no selection then.
  if (cap[0] && cap[1]) {
    ASteps.Eps1 = strain(0, std::true_type{});
    ASteps.Eps3 = strain(2, std::true_type{});
  } else {
    ASteps.Eps1 = strain(0, std::false_type{});
    ASteps.Eps3 = strain(2, std::false_type{});
  }
  notFinite += ASteps.Eps1 * 0 + ASteps.Eps3 * 0;
  for (int l = 0; l < 2; ++l) ASteps.Failed[l] = notFinite[l] != notFinite[l];
}

void HSCheck::K0LoadingSteps(double AK, bool ANeighbour, const TCapParameters& ACap, TK0Steps& ASteps) const {
  TK0Points points;
  PrepareK0Points(AK, ANeighbour, points);
  K0LoadingSteps(points, ACap, ASteps);
}

void HSCheck::BeginK0Search(TK0Search& A) {
  EiRef = EurRef / R;
  A.Cap = {
      A.M,        A.KFac,          EiRef, EiRef / EurRef, EurRef / EiRef, 1 / (A.M * A.M), 1 / (A.M * A.M * A.M * A.M),
      A.KFac - 1, 1 / (A.KFac - 1)};
  const double x0 = (1 - SinPhi) / (1 + SinPhi);
  if (!FStartPointsReady) {
    PrepareK0Points(x0, true, FStartPoints);
    FStartPointsReady = true;
  }
  // Lane 0 holds the residual at x, lane 1 the one at x + 0.01 x that the next
  // Newton step needs; the last pair's second lane goes unused.
  K0LoadingSteps(FStartPoints, A.Cap, A.Steps);
  if (A.Steps.Failed[0]) throw HSArithmeticFailure{};
  A.X = x0;
  A.Residual = A.Steps.Eps3[0];
  A.Eoed = 0;
  A.N = 1;
  A.Running = true;
}

void HSCheck::AdvanceK0Search(TK0Search& A) {
  // The axial stress increment of every step.
  const double ds1 = 0.01 * PRef;
  const double delta = 0.01 * A.X;
  if (A.Steps.Failed[1]) throw HSArithmeticFailure{};
  // The slope (residual difference over delta), doubled after 5, 15 and 25
  // steps, divides the residual: one quotient of the residual times delta.
  if (delta == 0.0) throw HSArithmeticFailure{};
  double difference = checked(A.Steps.Eps3[1] - A.Residual);
  if (A.N > 5) difference *= 2;
  if (A.N > 15) difference *= 2;
  if (A.N > 25) difference *= 2;
  A.X = A.X - divide(A.Residual * delta, difference);
  K0LoadingSteps(A.X, true, A.Cap, A.Steps);
  if (A.Steps.Failed[0]) throw HSArithmeticFailure{};
  const double de1 = A.Steps.Eps1[0], de3 = A.Steps.Eps3[0];
  A.Residual = de3;
  if (de1 == 0.0) throw HSArithmeticFailure{};
  const TLanePair quotient = quotients(ds1, de1, de3, de1);
  A.Eoed = checked(quotient[0]);
  if (std::abs(quotient[1]) < 0.001 || A.N > 30) A.Running = false;
  else ++A.N;
}

void HSCheck::FinishK0Search(TK0Search& A) {
  const double ds1 = 0.01 * PRef;
  const double x0 = (1 - SinPhi) / (1 + SinPhi);
  if (x0 < A.X && A.X < 1 && A.N <= 30) {
    A.K0 = A.X;
    A.EoedSim = A.Eoed;
    return;
  }
  // One step at a time from here: the bisection's next ratio follows from the
  // sign of the last residual.
  TK0Steps steps;
  double de1 = 0, de3 = 0;
  auto residual = [&](double K) {
    K0LoadingSteps(K, false, A.Cap, steps);
    if (steps.Failed[0]) throw HSArithmeticFailure{};
    de1 = steps.Eps1[0];
    de3 = steps.Eps3[0];
    return de3;
  };
  double lo = x0, hi = 1.0;
  double resHi = residual(hi);
  double mid = (lo + hi) / 2;
  double resMid = residual(mid);
  double eoed = 0;
  for (;;) {
    if (resMid * resHi > 0) {
      hi = mid;
      resHi = resMid;
    } else {
      lo = mid;
    }
    mid = (lo + hi) / 2;
    resMid = residual(mid);
    eoed = divide(ds1, de1);
    // The ratio is compared with 1e-4 times the axial strain increment.
    if (std::abs(de3 / de1) < 1e-4 * de1 || std::abs(hi - lo) < 1e-4) break;
  }
  A.K0 = mid;
  A.EoedSim = eoed;
}

void HSCheck::FindOedometerK0() {
  TK0Search search;
  search.M = M;
  search.KFac = KFac;
  BeginK0Search(search);
  while (search.Running) AdvanceK0Search(search);
  FinishK0Search(search);
  K0Sim = search.K0;
  EoedSim = search.EoedSim;
}

void HSCheck::FindOedometerK0(TK0Search& A, TK0Search& B) {
  // A failure in either ends the check, whichever comes first.
  BeginK0Search(A);
  BeginK0Search(B);
  while (A.Running && B.Running) {
    AdvanceK0Search(A);
    AdvanceK0Search(B);
  }
  while (A.Running) AdvanceK0Search(A);
  while (B.Running) AdvanceK0Search(B);
  FinishK0Search(A);
  FinishK0Search(B);
}

void HSCheck::SimulateOedometer() {
  EiRef = EurRef / R;
  if (FOedometerRun.HoldsFor(EiRef, M)) {
    K0Sim = FOedometerRun.K0Sim;
    EoedSim = FOedometerRun.EoedSim;
    return;
  }
  FOedometerRun.Valid = false;
  FPSquaredMax = 0;
  FQSquaredMax = 0;
  Vec3 sig{kOedometerStartStress, kOedometerStartStress * K0nc, kOedometerStartStress * K0nc};
  Vec3 eps{}, ds{};
  EvaluateState(sig);
  GammaP = std::max(FBar, 0.0);
  PP = Peq;
  EoedSim = -1;
  double kInc = -1;
  for (int pass = 0; pass < 50; ++pass) {
    const double sig1Start = sig[0];
    if (kInc > 0) {
      sig[1] = sig[2] = kInc * sig[0];
      EvaluateState(sig);
      GammaP = std::max(FBar, 0.0);
      PP = Peq;
    }
    const double prev = EoedSim;
    EvaluatePoint(midpoint(sig, ds));
    const Mat3 D = inverse(ComputeCompliance());
    const Vec3 de{divide(sig[0], 8 * Eur), 0.0, 0.0};
    ds = multiply(D, de);
    eps[0] += de[0];
    EvaluatePoint(midpoint(sig, ds));
    double dGammaP, dPP;
    ComputeHardeningIncrements(ds, dGammaP, dPP);
    GammaP += dGammaP;
    PP += dPP;
    for (int i = 0; i < 3; ++i) sig[i] += ds[i];
    EvaluateState(sig);
    if (GammaP < 100000) GammaP = FBar;
    if (PP < 100000) PP = Peq;
    const TLanePair ratios = divideBoth(sig[2], sig[0], ds[2], ds[0]);
    const double k0 = ratios[0];
    kInc = ratios[1];
    const TLanePair eoed = divideBoth(ds[0], de[0], PRef, (sig1Start + sig[0]) / 2);
    EoedSim = checked(eoed[0] * std::pow(eoed[1], Power));
    if (std::abs(k0 - kInc) < 1e-5 * k0 && std::abs(EoedSim - prev) < 1e-5 * EoedSim &&
        sig[0] > kOedometerMinFinalStress)
      break;
  }
  K0Sim = divide(sig[2], sig[0]);
  FOedometerRun = {true, EiRef, FPSquaredMax, FQSquaredMax, K0Sim, EoedSim};
}

void HSCheck::EvaluateCapParameters(bool AAdjusting) {
  Limited = 0;
  if (AAdjusting) {
    KFac = std::max(KFac, 1.0);
    M = std::max(M, 0.01);
    const double rMin = (2 - Rf) / 2;
    const double rLimit = (2 - Rf) / 1.99999;
    R = rMin;
    E50Sim = SimulateTriaxialE50();
    for (int count = 1;; ++count) {
      const double ratio = E50Sim / E50;
      R = count <= 15 ? R * ratio : R * squareRoot(ratio);
      R = checked(std::max(R, rMin));
      E50Sim = SimulateTriaxialE50();
      if (std::abs(E50Sim - E50) < 1e-4 * E50 || count > 30 || R < rLimit) break;
    }
    if (R < rLimit) {
      // The initial stiffness sits at its bound; only Kfac can still move E50.
      Limited = 1;
      R = rMin;
      for (int n = 1;; ++n) {
        double step = -0.001;
        const double kFac = KFac;
        KFac = kFac - 0.001;
        const double eShifted = SimulateTriaxialE50();
        KFac = kFac;
        const double slope = (eShifted - E50Sim) / -0.001;
        if (std::abs(slope) > 1e-10) step = (E50 - E50Sim) / slope;
        if (KFac + step < 1 && KFac > 1.1) step = (1 - KFac) / 2;
        KFac = checked(std::max(KFac + step, 1.0));
        E50Sim = SimulateTriaxialE50();
        if (std::abs(E50Sim - E50) < 1e-4 * E50 || KFac < 1.000001 || n >= 101) break;
      }
    }
  }
  if (KFac < 1.0001) SimulateOedometer();
  else FindOedometerK0();
}

void HSCheck::FitCapParameters() {
  EvaluateCapParameters(true);
  double k0 = K0Sim, eoed = EoedSim;
  int d = Limited;
  double det = 1;
  // The states the last passes ended in, by pass number.
  std::array<TPassEnd, kFitPassesKept> ends{};
  for (int i = 1;; ++i) {
    const int dPrev = d;
    const double m = M, kFac = KFac;
    const double mTrial = m + 0.01, kTrial = kFac - 0.01;
    double k0M = 0, eoedM = 0, k0K = 0, eoedK = 0;
    if (dPrev != 1 && !(kFac < 1.0001) && !(kTrial < 1.0001)) {
      // Both trials search K0 with the cap hardening: side by side.
      TK0Search byM{.M = mTrial, .KFac = kFac}, byK{.M = m, .KFac = kTrial};
      Limited = 0;
      FindOedometerK0(byM, byK);
      k0M = byM.K0;
      eoedM = byM.EoedSim;
      k0K = K0Sim = byK.K0;
      eoedK = EoedSim = byK.EoedSim;
    } else {
      M = mTrial;
      EvaluateCapParameters(false);
      k0M = K0Sim;
      eoedM = EoedSim;
      M = m;
      if (dPrev != 1) {
        KFac = kTrial;
        EvaluateCapParameters(false);
        k0K = K0Sim;
        eoedK = EoedSim;
        KFac = kFac;
      }
    }
    if (dPrev == 1) {
      // Kfac is bound to E50; only M is free.
      const double dK0dM = (k0M - k0) / (mTrial - m);
      double step = dK0dM == 0 ? 0.0 : divide(K0nc - k0, dK0dM);
      if (M + step < M / 2) step = -M / 2;
      M = M + step;
    } else {
      const double eoedDM = (eoedM - eoed) / (mTrial - m);
      const double k0DM = (k0M - k0) / (mTrial - m);
      const double eoedDK = (eoedK - eoed) / (kTrial - kFac);
      const double k0DK = (k0K - k0) / (kTrial - kFac);
      det = eoedDM * k0DK - eoedDK * k0DM;
      // A doubled determinant halves the step.
      if (EiRef / EurRef > 1.9 / (2 - Rf)) det *= 2;
      if (i > 10) det *= 2;
      if (i > 20) det *= 2;
      if (det != 0) {
        const double dE = EoedT - eoed;
        const double dK0 = K0nc - k0;
        double dM = (k0DK * dE - eoedDK * dK0) / det;
        if (M + dM < M / 2) dM = -M / 2;
        M = M + dM;
        double dK = (-k0DM * dE + eoedDM * dK0) / det;
        if (KFac + dK < (KFac + 1) / 2 && KFac > 1.1) dK = -(KFac - 1) / 2;
        KFac = std::max(KFac + dK, 1.0);
      }
    }
    M = checked(std::min(M, 50.0));
    checked(KFac);
    EvaluateCapParameters(true);
    const double k0Before = k0, eoedBefore = eoed;
    k0 = K0Sim;
    eoed = EoedSim;
    d = Limited;
    if (((std::abs(eoed / EoedT - 1) < 0.001 || dPrev == 1) && std::abs(k0 / K0nc - 1) < 1e-4) || det == 0 ||
        i >= kFitPasses)
      break;
    // A pass that moved nothing beyond the simulations' round-off: the passes
    // left would only repeat it (a fit that cannot meet both targets).
    if (stalled(M, m) && stalled(KFac, kFac) && stalled(k0, k0Before) && stalled(eoed, eoedBefore)) break;
    // A pass that ends where one of the last few ended, once the step no longer
    // shrinks with the pass number: the passes left go round that cycle, and
    // the last one would end where the cycle stands then.
    const TPassEnd end{M, KFac, R, EiRef, E50Sim, EoedSim, K0Sim, Limited};
    ends[static_cast<std::size_t>(i) % kFitPassesKept] = end;
    bool cycled = false;
    for (int p = 2; p < kFitPassesKept && i - p >= kFitPassesOfShrinkingSteps && !cycled; ++p) {
      if (!end.SameAs(ends[static_cast<std::size_t>(i - p) % kFitPassesKept])) continue;
      const TPassEnd& last = ends[static_cast<std::size_t>(i - p + (kFitPasses - i) % p) % kFitPassesKept];
      M = last.M;
      KFac = last.KFac;
      R = last.R;
      EiRef = last.EiRef;
      E50Sim = last.E50Sim;
      EoedSim = last.EoedSim;
      K0Sim = last.K0Sim;
      Limited = last.Limited;
      cycled = true;
    }
    if (cycled) break;
  }
}

void HSCheck::BuildFitMessage(std::string& AMessage, std::int32_t& ACode) const {
  AMessage.clear();
  if (!EoedMissed()) return;
  const bool tooLow = EoedSim > 1.01 * EoedT;
  ACode = tooLow ? kHSCheckEoedLowForOthers : kHSCheckEoedHighForOthers;
  const std::string target = FormatHSValue(EoedT, 0);
  const std::string eoed = FormatHSValue(EoedSim, 0);
  const std::string k0 = FormatHSValue(K0Sim, 3);
  std::vector<std::string> lines;
  if (UseLegacyMaterials()) {
    if (tooLow) {
      lines.push_back(Format(TranslateText("Compared to other model parameters Eoed = %s is too low!"), {target}));
      lines.push_back(Format(TranslateText("Simplest solution: Retain other parameters and use Eoed >= %s and "
                                           "K0-nc <= %s."),
                             {eoed, k0}));
      lines.push_back(TranslateText("Other solution: Modify other model parameters."));
      lines.push_back(TranslateText("Possible modifications: Reduce E50 and/or Eur."));
    } else {
      lines.push_back(Format(TranslateText("Compared to other model parameters Eoed = %s is too high!"), {target}));
      const std::string simplest = Format(
          TranslateText("Simplest solution: Retain other parameters and use Eoed <= %s and K0-nc >= %s."), {eoed, k0});
      if (KFac > 1.001) {
        lines.push_back(simplest);
        lines.push_back(TranslateText("Other solution: Modify other model parameters."));
        lines.push_back(TranslateText("Possible modifications: Increase E50 and/or Eur."));
      } else {
        lines.push_back(Format(TranslateText("Resulting values: Eoed = %s and K0-nc = %s."), {eoed, k0}));
        lines.push_back(simplest);
        lines.push_back(TranslateText("Other solution: Increase E50 and/or Eur."));
      }
    }
    for (auto& line : lines) line.insert(0, " ");
  } else if (tooLow) {
    lines.push_back(Format(TranslateText("%s = %s is too low!"), {"EOedRef", target}));
    lines.push_back(TranslateText("Simplest solution:"));
    lines.push_back(Format(TranslateText("Use %s >= %s and %s <= %s."), {"EOedRef", eoed, "K0NC", k0}));
    lines.push_back(TranslateText("Other possible solution:"));
    lines.push_back(Format(TranslateText("Reduce %s or %s."), {"E50Ref", "EURRef"}));
  } else {
    lines.push_back(Format(TranslateText("%s = %s is too high!"), {"EOedRef", target}));
    lines.push_back(TranslateText("Simplest solution:"));
    lines.push_back(Format(TranslateText("Use %s <= %s and %s >= %s."), {"EOedRef", eoed, "K0NC", k0}));
    lines.push_back(TranslateText("Other possible solution:"));
    lines.push_back(Format(TranslateText("Increase %s or %s."), {"E50Ref", "EURRef"}));
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) AMessage += kLineBreak;
    AMessage += lines[i];
  }
}

void HSCheck::Run(THSCheckResult& AResult) {
  M = 1.0;
  KFac = 5.0;
  FitCapParameters();
  if (EoedMissed()) {
    // The first fit from Kfac 5 found no consistent set; a second one from
    // Kfac 1.5 starts at the M of the first.
    KFac = 1.5;
    FitCapParameters();
  }
  // The message of the fit that stands, with the values it ended in.
  BuildFitMessage(AResult.Message, AResult.Code);
  if (std::abs(E50Sim / E50 - 1) < kSnapTolerance) E50Sim = E50;
  if (std::abs(EoedSim / EoedT - 1) < kSnapTolerance) EoedSim = EoedT;
  if (std::abs(K0Sim / K0nc - 1) < kSnapTolerance) K0Sim = K0nc;
  AResult.M = checked(M);
  AResult.KFac = checked(KFac);
  AResult.Gi0Ref = checked(EiRef / (2 * Nu + 2));
  AResult.K0nc = checked(K0Sim);
  AResult.EoedRatio = divide(EoedSim, E50Sim);
}

bool insideModelDomain(double AE50, double AEurRef, double ANu, double APhi, double APRef, double ARf, double APower,
                       double AK0nc, double AEoedRatio) {
  for (double v : {AE50, AEurRef, ANu, APhi, APRef, ARf, APower, AK0nc, AEoedRatio})
    if (!std::isfinite(v)) return false;
  return APhi > 0 && APhi < 90 && AE50 > 0 && APRef > 0 && ANu < 0.5 && ANu > -1 && ARf > 0 && ARf < 2;
}

void addBoundLine(std::string& AMessage, std::string_view ALine) {
  if (!AMessage.empty()) AMessage += kLineBreak;
  AMessage += ' ';
  AMessage += ALine;
}

}  // namespace hs_check

using namespace hs_check;

std::string FormatHSValue(double AValue, int ADecimals) {
  int decimals = ADecimals;
  if (decimals == 0) {
    const double magnitude = std::abs(AValue);
    decimals = magnitude < 9 ? 3 : magnitude < 99 ? 2 : magnitude < 999 ? 1 : 0;
  }
  return FloatToStrFInvariant(AValue, ffFixed, MaxDoublePrecision, decimals);
}

bool CheckHSModelParameters(double AE50, double AEurRef, double ANu, double APhi, double APRef, double ARf,
                            double APower, double AK0nc, double AEoedRatio, THSCheckResult& AResult) {
  if (!insideModelDomain(AE50, AEurRef, ANu, APhi, APRef, ARf, APower, AK0nc, AEoedRatio)) return false;
  const double sinPhi = std::sin(APhi * kPi / 180);
  const double eoedTarget = AEoedRatio * AE50;
  double k0nc = AK0nc;
  if (k0nc < 0) k0nc = 1 - sinPhi;

  THSCheckResult result;
  result.Gi0Ref = AE50 / (2 * ANu + 2);
  result.K0nc = k0nc;
  result.EoedRatio = eoedTarget / AE50;

  struct Bound {
    bool Fails;
    std::string_view Text;
    std::int32_t Code;
  };
  const double k0Lower = (1 - sinPhi) / (1 + sinPhi);
  const Bound bounds[] = {
      {AEurRef < 1.999 * AE50, "Use E50 < Eur/2!", kHSCheckEurTooLow},
      {AEurRef > 20.01 * AE50, "Use Eur < 20*E50!", kHSCheckEurTooHigh},
      {eoedTarget > 3.001 * AE50, "Use Eoed < 3*E50!", kHSCheckEoedTooHigh},
      {eoedTarget < 0.0999 * AE50, "Use Eoed > 0.1*E50!", kHSCheckEoedTooLow},
      {k0nc < k0Lower, "Use K0-nc > %s!", kHSCheckK0ncTooLow},
      {k0nc > 0.9999, "Use K0-nc < 1!", kHSCheckK0ncTooHigh},
  };
  for (const Bound& bound : bounds) {
    if (!bound.Fails) continue;
    std::string text = TranslateText(bound.Text);
    if (bound.Code == kHSCheckK0ncTooLow) text = Format(text, {FormatHSValue(k0Lower, 3)});
    addBoundLine(result.Message, text);
    result.Code = bound.Code;
  }
  if (result.Message.empty()) {
    try {
      HSCheck check(AE50, AEurRef, ANu, sinPhi, APRef, ARf, APower, k0nc, eoedTarget);
      check.Run(result);
    } catch (const HSArithmeticFailure&) {
      return false;
    }
  }
  AResult = std::move(result);
  return true;
}

bool CheckHSModelParameters(double AE50, double AEurRef, double ANu, double APhi, double APRef, double ARf,
                            double APower, double AK0nc, double AEoedRatio, double& AM, double& AKFac, double& AGi0Ref,
                            double& AK0ncOut, double& AEoedRatioOut, std::string& AMessage, std::int32_t& ACode) {
  AMessage.clear();
  THSCheckResult result;
  if (!CheckHSModelParameters(AE50, AEurRef, ANu, APhi, APRef, ARf, APower, AK0nc, AEoedRatio, result)) return false;
  AM = result.M;
  AKFac = result.KFac;
  AGi0Ref = result.Gi0Ref;
  AK0ncOut = result.K0nc;
  AEoedRatioOut = result.EoedRatio;
  AMessage = std::move(result.Message);
  ACode = result.Code;
  return true;
}

}  // namespace qvx
