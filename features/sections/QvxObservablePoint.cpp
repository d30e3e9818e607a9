/*
 * Keeps a 3D point as three named Double properties instead of fields. Declaring, reading and
 * writing go through the same name table, so index i of the vector and its property stay paired.
 */
#include "features/sections/QvxObservablePoint.h"

#include "objects/QvxIPScalars.h"
#include "runtime/TryFinally.h"

namespace qvx {

namespace qvx_observable_point {
constexpr const char* Coordinates[3] = {"x", "y", "z"};
}  // namespace qvx_observable_point

TQvxIntrinsicPropertyDeclarationList* TQvxObservablePoint::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  for (const char* name : qvx_observable_point::Coordinates) list->Add(name, &TIPDouble::StaticClassType(), {}, "");
  return list;
}

TVector3d TQvxObservablePoint::Value() const {
  // The lookup is made on a non-const object, hence the cast; nothing is changed here. A
  // coordinate whose property is not found keeps its initial value.
  auto* self = const_cast<TQvxObservablePoint*>(this);
  TVector3d result{};
  for (std::size_t i = 0; i < 3; ++i)
    if (const auto* property = self->Property<TIPDouble>(qvx_observable_point::Coordinates[i]))
      result[i] = property->GetValue();
  return result;
}

void TQvxObservablePoint::SetValue(const TVector3d& AValue) {
  BeginUndoSnapshot("");
  TryFinally(
      [&] {
        // A coordinate without a property is skipped, and the others are still written.
        for (std::size_t i = 0; i < 3; ++i)
          if (auto* property = Property<TIPDouble>(qvx_observable_point::Coordinates[i])) property->SetValue(AValue[i]);
      },
      [&] { EndUndoSnapshot(); });
}

}  // namespace qvx
