// Where the weights of an element's nodes place a point: the sum of weight j
// times the coordinate of node j over the nodes that have a weight (a node
// not set counts for nothing). The project database gives its stress points
// this way; the stress-point list places them so whenever they are asked.
#pragma once

#include <span>

#include "core/QvxPoint.h"

namespace qvx {

class TSoilElem;

TQvxPointRec WeightedNodePosition(const TSoilElem& AElement, std::span<const double> AWeights);

}  // namespace qvx
