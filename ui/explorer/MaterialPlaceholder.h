// What a material dropped on the model tree is: a classic observable material
// or a material of the parameter-group framework, and whether it is a soil
// material of either kind. The material classes live in higher targets, so an
// object is told by the class names along its class's parent chain
// ("TQvxMaterial", "TMatSoil", "TQvxMaterialX", "TQvxSoilMaterialX"), as the
// data model's material lookups do.
#pragma once

#include <string_view>

namespace qvx {

class TObject;
class TQvxObservableObject;

// Whether the object's class is the named class or descends from it.
bool ObjectIsOfClassNamed(const TObject* AObject, std::string_view AClassName);

struct TMaterialPlaceholder {
  TQvxObservableObject* Classic = nullptr;    // a TQvxMaterial
  TQvxObservableObject* Framework = nullptr;  // a TQvxMaterialX_Virtual

  explicit TMaterialPlaceholder(TObject* AObject);
  bool Assigned() const { return Classic || Framework; }
  // The classic material when set, else the framework material, else null.
  TQvxObservableObject* AsObservableObject() const { return Classic ? Classic : Framework; }
};

struct TSoilMaterialPlaceholder {
  TQvxObservableObject* Classic = nullptr;    // a TMatSoil
  TQvxObservableObject* Framework = nullptr;  // a TQvxSoilMaterialX

  explicit TSoilMaterialPlaceholder(TObject* AObject);
  bool Assigned() const { return Classic || Framework; }
};

}  // namespace qvx
