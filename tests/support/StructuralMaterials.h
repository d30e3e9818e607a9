// Structural classic material sets for tests: plates of 2D models read from the
// ten values the legacy file stores, 3D plates, walls and floors with reference
// values, one set of every class, and a guard that sets the material client's world dimensions for a test.
#pragma once

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "materials/classic/MaterialClient.h"
#include "materials/classic/MaterialsStructural.h"

namespace qvx::test {

// A parameter's visibility and editability (as its property shows them).
inline bool ParameterVisible(TQvxMaterial& AMaterial, TMatPropKind AKind) {
  return AMaterial.GetParameter(AKind)->GetVisible();
}
inline bool ParameterEditable(TQvxMaterial& AMaterial, TMatPropKind AKind) {
  return AMaterial.GetParameter(AKind)->GetEditable();
}

// The legacy record of a 2D plate, by position.
struct TPlate2DRecord {
  double G = 0.0;
  double Nu = 0.0;
  double D = 0.0;
  double W = 0.0;
  double Mp = kUnlimitedMoment;
  double Np = kUnlimitedAxialForce;
  double RayleighAlpha = 0.0;
  double RayleighBeta = 0.0;
  double EA2 = 0.0;
  double Np2 = 0.0;

  std::array<double, 10> Values() const { return {G, Nu, D, W, Mp, Np, RayleighAlpha, RayleighBeta, EA2, Np2}; }
};

// A plate read as the legacy reader reads it (standard units).
inline QvxPtr<TMatPlate2D> MakePlate2D(const TPlate2DRecord& ARecord, TQvxObjectManager* AObjectManager = nullptr) {
  QvxPtr<TMatPlate2D> plate = TMatPlate2D::Create(AObjectManager);
  const std::array<double, 10> values = ARecord.Values();
  plate->LoadFromArrayOfDoubles(values, nullptr);
  return plate;
}

// The plate of the reference case: G 1e7, ν 0.2, d 0.5 (EA 1.2e7, EI 250000).
inline QvxPtr<TMatPlate2D> MakeReferencePlate2D(TQvxObjectManager* AObjectManager = nullptr) {
  TPlate2DRecord record;
  record.G = 1e7;
  record.Nu = 0.2;
  record.D = 0.5;
  record.W = 5.0;
  return MakePlate2D(record, AObjectManager);
}

// Values written as a reader writes them (while updates are held back), then one
// initialisation cycle.
inline void LoadMaterialValues(TQvxMaterial& AMaterial,
                               std::initializer_list<std::pair<TMatPropKind, double>> AValues) {
  AMaterial.SetSuspendUpdatingParameters(true);
  for (const auto& [kind, value] : AValues) AMaterial.GetParameter(kind)->Value()->SetPresentationValue(value);
  AMaterial.SetSuspendUpdatingParameters(false);
  AMaterial.UpdateParameters(ppInitialize);
}

// An isotropic concrete 3D plate: d 0.3, E1 = E2 30e6, ν12 0.2, G 12.5e6.
template <class TPlate = TMatPlate3D>
QvxPtr<TPlate> MakeReferencePlate3D(TQvxObjectManager* AObjectManager = nullptr) {
  QvxPtr<TPlate> plate = TPlate::Create(AObjectManager);
  LoadMaterialValues(*plate, {{ppD, 0.3},
                              {ppW3d, 25.0},
                              {ppExx, 30e6},
                              {ppEyy, 30e6},
                              {ppNuxx, 0.2},
                              {ppGxx, 12.5e6},
                              {ppGyy, 12.5e6},
                              {ppGxy, 12.5e6}});
  return plate;
}

// One set of every structural class a material file can hold, made without object manager.
inline std::vector<QvxPtr<TMatNonSoil>> MakeEachStructuralSet() {
  std::vector<QvxPtr<TMatNonSoil>> sets;
  sets.emplace_back(TMatPlate2D::Create(nullptr));
  sets.emplace_back(TMatGeoGrid::Create(nullptr));
  sets.emplace_back(TMatAnchor2D::Create(nullptr));
  sets.emplace_back(TMatAnchor3D::Create(nullptr));
  sets.emplace_back(TMatGroundAnchor::Create(nullptr));
  sets.emplace_back(TMatSpring::Create(nullptr));
  sets.emplace_back(TMatPlate3D::Create(nullptr));
  sets.emplace_back(TMatWall::Create(nullptr));
  sets.emplace_back(TMatFloor::Create(nullptr));
  sets.emplace_back(TMatBeam::Create(nullptr));
  sets.emplace_back(TMatEmbeddedPile::Create(nullptr));
  sets.emplace_back(TMatEmbeddedPile2D::Create(nullptr));
  return sets;
}

// The material client's world dimensions for the guard's lifetime.
class ScopedWorldDimensions {
public:
  explicit ScopedWorldDimensions(bool AIs3D) : FWas3D(MaterialClient() && MaterialClient()->Is3D()) {
    if (MaterialClient()) MaterialClient()->SetIs3D(AIs3D);
  }
  ~ScopedWorldDimensions() {
    if (MaterialClient()) MaterialClient()->SetIs3D(FWas3D);
  }
  ScopedWorldDimensions(const ScopedWorldDimensions&) = delete;
  ScopedWorldDimensions& operator=(const ScopedWorldDimensions&) = delete;

private:
  bool FWas3D;
};

}  // namespace qvx::test
