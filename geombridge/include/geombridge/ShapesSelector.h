#pragma once

// A box query over Open CASCADE's bounding-box tree: every object whose box is not out of the
// query box is collected, in the order the tree offers them. The tree filters by box only, so a
// caller that needs a finer test (a distance, say) applies it to the collected objects.

#include <Bnd_Box.hxx>
#include <NCollection_UBTree.hxx>

#include <vector>

namespace qvx {

template <class T>
class ShapesSelector : public NCollection_UBTree<T, Bnd_Box>::Selector {
public:
  explicit ShapesSelector(const Bnd_Box& queryBox) : box(queryBox) {}

  Standard_Boolean Reject(const Bnd_Box& nodeBox) const override { return box.IsOut(nodeBox); }
  Standard_Boolean Accept(const T& object) override {
    found.push_back(object);
    return Standard_True;
  }

  // The objects whose boxes meet the query box, in the tree's order.
  static std::vector<T> select(const NCollection_UBTree<T, Bnd_Box>& tree, const Bnd_Box& queryBox) {
    ShapesSelector selector(queryBox);
    tree.Select(selector);
    return std::move(selector.found);
  }

  Bnd_Box box;
  std::vector<T> found;
};

}  // namespace qvx
