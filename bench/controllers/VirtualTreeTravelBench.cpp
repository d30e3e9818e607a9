// Keyboard travel in a property tree held in memory: 10^3 rows (ten groups of
// a hundred, all expanded), one row in ten editable in the value column.
//
//   BM_VerticalKeyTravel  one iteration presses Down 10^4 times from the top;
//                         at the last editable row travel wraps to the next
//                         column (none editable) and back to the top is set
//                         by hand, as a user would click there.
#include <benchmark/benchmark.h>

#include <set>
#include <vector>

#include "tests/support/FakeTreeView.h"
#include "ui/explorer/QvxVirtualTree.h"

namespace qvx {
namespace virtual_tree_travel_bench {

class TEveryTenthTree : public TQvxVirtualTree {
public:
  using TQvxVirtualTree::TQvxVirtualTree;
  bool IsCellEditable(TVirtualNode* ANode, int AColumn) override { return AColumn == 1 && Editable.count(ANode) > 0; }
  std::set<TVirtualNode*> Editable;
};

// Goal of BM_VerticalKeyTravel: under 0.05 s for 10^4 Down over 10^3 rows, one in ten editable.
void BM_VerticalKeyTravel(benchmark::State& state) {
  test::FakeTreeView view;
  view.Columns = {{"Property", 160, 0}, {"Value", 120, 1}, {"Unit", 60, 2}};
  TEveryTenthTree tree(&view);
  TVirtualNode* first = nullptr;
  int row = 0;
  for (int g = 0; g < 10; ++g) {
    TVirtualNode* group = view.AddChild(view.RootNode());
    ++row;
    for (int i = 0; i < 99; ++i, ++row) {
      TVirtualNode* node = view.AddChild(group);
      if (row % 10 == 0) {
        tree.Editable.insert(node);
        if (!first) first = node;
      }
    }
    view.SetExpanded(group, true);
  }
  for (auto _ : state) {
    view.Focused = first;
    view.Column = 1;
    for (int i = 0; i < 10000; ++i) {
      tree.KeyPress_FocusNextNodeVertical(true, nullptr, -1);
      if (!view.NeighbourMoves.empty()) {
        view.NeighbourMoves.clear();
        view.Focused = first;
        view.Column = 1;
      }
    }
    benchmark::DoNotOptimize(view.Focused);
  }
}
BENCHMARK(BM_VerticalKeyTravel)->Unit(benchmark::kMillisecond);

}  // namespace virtual_tree_travel_bench
}  // namespace qvx
