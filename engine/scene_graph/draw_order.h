#pragma once
// The one walk of a tree in drawing order: children sorted by z (ties in the
// order added); those with negative z before their parent, the rest after.
// Touch listeners are asked in the reverse of this order.

#include <vector>

#include "engine/node.h"

namespace engine {

std::vector<Node*> nodesInDrawOrder(const Node& root);
// The same walk appended to `out`, so a caller can keep one vector for
// every frame.
void appendInDrawOrder(const Node& root, std::vector<Node*>& out);

}  // namespace engine
