// The size of a property collection, of which a material holds some 160: a
// field that pushes it over this bound costs every collection a size class
// more of the allocator (chunks of the request plus 8, rounded up to 16), and
// fails here instead of only in the memory figures.
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"

namespace qvx {
namespace materialx_layout_test {

static_assert(sizeof(TMXPropertyCollection) <= 136);

}  // namespace materialx_layout_test
}  // namespace qvx
