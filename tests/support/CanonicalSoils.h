// The two soils of the canonical models, once for both material systems: the
// classic sets (ClassicMaterials.h, MakeCanonicalSoilSet) and the framework
// materials (SoilMaterialsX.h, CanonicalSoilsX) are made from these rows, so
// the twins cannot drift apart. Numbers as the project stores them.
#pragma once

namespace qvx::test {

struct TCanonicalSoil {
  const char* Identification;
  int Number;
  bool UndrainedA;  // else drained
  double GammaUnsat;
  double GammaSat;
  double ERef;
  double Nu;
  double Phi;
};

inline constexpr TCanonicalSoil kCanonicalSoils[] = {
    {"Sand", 1, false, 17.0, 20.0, 40000.0, 0.3, 32.0},
    {"Clay", 2, true, 16.0, 18.0, 5000.0, 0.35, 24.0},
};

}  // namespace qvx::test
