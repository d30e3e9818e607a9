#include "materials/classic/ClassicStubMaterials.h"

#include <memory>
#include <utility>

#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/MaterialsStructural.h"
#include "materials/classic/QvxMaterialList.h"
#include "model/datamodel/Materials.h"

namespace qvx {

void InstallClassicStubMaterialFactory(bool AInstall) {
  TStubMaterialFactories factories = SetStubMaterialFactories({});
  factories.Classic = nullptr;
  if (AInstall)
    factories.Classic = []() -> std::unique_ptr<TQvxMaterialList_Virtual> {
      auto handle = std::make_unique<TQvxMaterialListHandle>(nullptr);
      TQvxMaterialList& list = handle->List();
      list.CreateMaterial(TMatSoil::StaticClassType(), classicmat::TSoilModelType::smLE);
      const TQvxMaterialClass* const structural[] = {
          &TMatPlate3D::StaticClassType(),       &TMatPlate2D::StaticClassType(),
          &TMatBeam::StaticClassType(),          &TMatGeoGrid::StaticClassType(),
          &TMatSpring::StaticClassType(),        &TMatEmbeddedPile::StaticClassType(),
          &TMatAnchor::StaticClassType(),        &TMatGroundAnchor::StaticClassType(),
          &TMatEmbeddedPile2D::StaticClassType()};
      for (const TQvxMaterialClass* c : structural) list.CreateMaterial(*c);
      return handle;
    };
  SetStubMaterialFactories(std::move(factories));
}

}  // namespace qvx
