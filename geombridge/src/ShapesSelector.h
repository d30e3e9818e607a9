#pragma once

// A box query over Open CASCADE's bounding-box tree: collects, in the order the tree reports
// them, the objects whose boxes are not outside the query box.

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

  Bnd_Box box;
  std::vector<T> found;
};

}  // namespace qvx
