// The sizes of the objects a model is made of in great numbers. Each bound is a
// step of the allocator's size classes (a request of n bytes takes a chunk of
// n + 8 rounded up to 16, 32 at least): a field that pushes a class over its
// bound costs every object a size class more, and fails here instead of only
// in the memory figures.
#include "objects/QvxIPDerivedExternal.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObservableObject.h"
#include "objects/QvxUserFeatures.h"

namespace qvx {
namespace object_layout_test {

static_assert(sizeof(TQvxObject) <= 56);
static_assert(sizeof(TQvxObservableObject) <= 72);
static_assert(sizeof(TQvxIntrinsicProperty) <= 64);
static_assert(sizeof(TQvxUserFeature) <= 88);
static_assert(sizeof(TIPBoolean) <= 72);
static_assert(sizeof(TIPInteger) <= 72);
static_assert(sizeof(TIPDouble) <= 72);
static_assert(sizeof(TIPDoubleWithUnit) <= 72);
static_assert(sizeof(TIPBoolean_DerivedExternal) <= 72);
static_assert(sizeof(TIPInteger_DerivedExternal) <= 72);
static_assert(sizeof(TIPDoubleWithUnit_DerivedExternal) <= 72);
static_assert(sizeof(TIPEnumeration) <= 72);
static_assert(sizeof(TIPEnumeration_DerivedExternal) <= 72);
static_assert(sizeof(TIPText) <= 96);
static_assert(sizeof(TIPQvxObject) <= 80);

}  // namespace object_layout_test
}  // namespace qvx
