// Walking the tree of calls without recursion: queries nest up to 20,000 calls, deeper than the
// stack of a browser's WebAssembly engine allows a recursive walk to go.
#pragma once

#include <utility>
#include <vector>

#include "trace/trace_recorder.h"

namespace relalg {

// Where a node stands among its siblings.
struct tree_place {
  int depth = 0;                       // 0 for the query's top
  const trace_node* parent = nullptr;  // null at the top
  size_t position = 0;                 // among the siblings, in the order children_of gives them
  size_t count = 1;                    // the siblings, the node included
};

// Visits `top` and every node below it, depth first: enter(node, place, context) before the
// node's children, leave(node, place, inner) after them, where inner is what enter returned for
// the children, and context is the parent's inner (`top_context` for the top). children_of(node)
// gives the children in the order visited.
template <class Context, class ChildrenOf, class Enter, class Leave>
void walk_tree(const trace_node& top, Context top_context, ChildrenOf&& children_of, Enter&& enter,
               Leave&& leave) {
  struct frame {
    const trace_node* node;
    tree_place place;
    Context context;
    bool leaving;
  };
  std::vector<frame> stack;
  stack.push_back({&top, {}, std::move(top_context), false});
  while (!stack.empty()) {
    frame current = std::move(stack.back());
    stack.pop_back();
    if (current.leaving) {
      leave(*current.node, current.place, current.context);
      continue;
    }
    Context inner = enter(*current.node, current.place, current.context);
    const std::vector<const trace_node*> children = children_of(*current.node);
    stack.push_back({current.node, current.place, inner, true});
    for (size_t i = children.size(); i-- > 0;) {
      stack.push_back(
          {children[i], {current.place.depth + 1, current.node, i, children.size()}, inner, false});
    }
  }
}

}  // namespace relalg
