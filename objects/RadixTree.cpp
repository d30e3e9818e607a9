/*
 * Throws the tree's two errors from ordinary functions, so the header's template needs neither the
 * exception types nor the formatting code.
 */
#include "objects/RadixTree.h"

#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx::radix_tree_detail {

void RaiseNoValue(std::string_view AKey) {
  throw ERangeError(Format("Tree does not contain value for \"%s\"", {AKey}));
}

void RaiseUninitializedNode(std::string_view ASegment) {
  throw Exception(Format("Cannot get value for uninitialized node: %s", {ASegment}));
}

}  // namespace qvx::radix_tree_detail
