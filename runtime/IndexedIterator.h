// A forward iterator over a list that hands out its items by position
// (Items(i)), for lists whose items are made on demand: handles of nodes kept in
// flat arrays, positions that may be empty.
//
//   using const_iterator = TIndexedIterator<TNodeList, TNode>;
//   const_iterator begin() const { return {this, 0}; }
//   const_iterator end() const { return {this, Count()}; }
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace qvx {

template <class TContainer, class TValue>
class TIndexedIterator {
public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = TValue;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = TValue;

  TIndexedIterator() = default;
  TIndexedIterator(const TContainer* AContainer, std::int32_t AIndex) : FContainer(AContainer), FIndex(AIndex) {}

  TValue operator*() const { return FContainer->Items(FIndex); }
  TIndexedIterator& operator++() {
    ++FIndex;
    return *this;
  }
  TIndexedIterator operator++(int) {
    TIndexedIterator old = *this;
    ++FIndex;
    return old;
  }
  friend bool operator==(const TIndexedIterator& A, const TIndexedIterator& B) { return A.FIndex == B.FIndex; }

private:
  const TContainer* FContainer = nullptr;
  std::int32_t FIndex = 0;
};

}  // namespace qvx
