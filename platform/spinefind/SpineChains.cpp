#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

#include "platform/spinefind/SpineGraph.h"

namespace spinefind {

double Length(const TVec& A) { return std::sqrt(Dot(A, A)); }

namespace chains {

constexpr double BendLimitDegrees = 50.0;

class TGraph {
public:
  explicit TGraph(const TSkeleton& ASkeleton) : FSkeleton(ASkeleton), FAdjacent(ASkeleton.Points.size()) {
    std::set<std::pair<std::size_t, std::size_t>> seen;
    for (auto [a, b] : ASkeleton.Edges) {
      if (a == b || a >= FAdjacent.size() || b >= FAdjacent.size()) continue;
      if (!seen.insert({std::min(a, b), std::max(a, b)}).second) continue;
      FAdjacent[a].push_back(b);
      FAdjacent[b].push_back(a);
    }
  }

  std::size_t Degree(std::size_t AVertex) const { return FAdjacent[AVertex].size(); }
  const std::vector<std::size_t>& Adjacent(std::size_t AVertex) const { return FAdjacent[AVertex]; }
  std::size_t Count() const { return FAdjacent.size(); }
  double Radius(std::size_t AVertex) const {
    return AVertex < FSkeleton.Radius.size() ? FSkeleton.Radius[AVertex] : 0.0;
  }
  const TVec& Point(std::size_t AVertex) const { return FSkeleton.Points[AVertex]; }

  // Removes the chains from an end to a branch point shorter than twice the
  // radius at the branch point, until none is left.
  void PruneSpurs() {
    for (bool pruned = true; pruned;) {
      pruned = false;
      for (std::size_t v = 0; v < Count(); ++v) {
        if (Degree(v) != 1) continue;
        std::vector<std::size_t> path{v};
        std::size_t previous = v, current = FAdjacent[v][0];
        double length = Length(Point(current) - Point(v));
        while (Degree(current) == 2) {
          const std::size_t next = FAdjacent[current][0] == previous ? FAdjacent[current][1] : FAdjacent[current][0];
          path.push_back(current);
          length += Length(Point(next) - Point(current));
          previous = current;
          current = next;
          if (current == v) break;
        }
        if (Degree(current) < 3 || length >= 2.0 * Radius(current)) continue;
        for (const std::size_t removed : path) Isolate(removed);
        pruned = true;
      }
    }
  }

  // The walk from AStart through AFirst along points of degree 2, marking its edges.
  std::vector<std::size_t> Walk(std::size_t AStart, std::size_t AFirst,
                                std::set<std::pair<std::size_t, std::size_t>>& AVisited) const {
    std::vector<std::size_t> path{AStart};
    std::size_t previous = AStart, current = AFirst;
    AVisited.insert({std::min(previous, current), std::max(previous, current)});
    while (true) {
      path.push_back(current);
      if (Degree(current) != 2 || current == AStart) break;
      const std::size_t next = FAdjacent[current][0] == previous ? FAdjacent[current][1] : FAdjacent[current][0];
      if (!AVisited.insert({std::min(current, next), std::max(current, next)}).second) break;
      previous = current;
      current = next;
    }
    return path;
  }

  // The connected part of every vertex (numbered from 0).
  std::vector<std::size_t> Parts() const {
    std::vector<std::size_t> part(Count(), Count());
    std::size_t parts = 0;
    for (std::size_t v = 0; v < Count(); ++v) {
      if (part[v] != Count() || Degree(v) == 0) continue;
      std::vector<std::size_t> stack{v};
      part[v] = parts;
      while (!stack.empty()) {
        const std::size_t at = stack.back();
        stack.pop_back();
        for (const std::size_t w : FAdjacent[at])
          if (part[w] == Count()) {
            part[w] = parts;
            stack.push_back(w);
          }
      }
      ++parts;
    }
    return part;
  }

private:
  void Isolate(std::size_t AVertex) {
    for (const std::size_t w : FAdjacent[AVertex]) std::erase(FAdjacent[w], AVertex);
    FAdjacent[AVertex].clear();
  }

  const TSkeleton& FSkeleton;
  std::vector<std::vector<std::size_t>> FAdjacent;
};

// The point at arc length AAt along the chain (clamped to its ends).
TVec PointAt(const TChain& AChain, const std::vector<double>& AArc, double AAt) {
  if (AAt <= 0) return AChain.front();
  if (AAt >= AArc.back()) return AChain.back();
  const auto next = std::upper_bound(AArc.begin(), AArc.end(), AAt);
  const std::size_t i = static_cast<std::size_t>(next - AArc.begin());
  const double span = AArc[i] - AArc[i - 1];
  const double t = span > 0 ? (AAt - AArc[i - 1]) / span : 0.0;
  return AChain[i - 1] + t * (AChain[i] - AChain[i - 1]);
}

// The chain cut where it turns by more than the bend limit, the turn at a
// point measured between the chords to the points AWindow before and after
// it along the chain (so that a corner rounded off over a few radii still
// counts as one); one cut per bend, at its sharpest point.
std::vector<TChain> SplitAtBends(const TChain& AChain, double AWindow) {
  if (AChain.size() < 3 || !(AWindow > 0)) return {AChain};
  std::vector<double> arc(AChain.size(), 0.0);
  for (std::size_t i = 1; i < AChain.size(); ++i) arc[i] = arc[i - 1] + Length(AChain[i] - AChain[i - 1]);
  const double limit = std::cos(BendLimitDegrees * M_PI / 180.0);
  std::vector<double> cosine(AChain.size(), 1.0);
  for (std::size_t i = 1; i + 1 < AChain.size(); ++i) {
    if (arc[i] < AWindow || arc.back() - arc[i] < AWindow) continue;
    const TVec in = AChain[i] - PointAt(AChain, arc, arc[i] - AWindow);
    const TVec out = PointAt(AChain, arc, arc[i] + AWindow) - AChain[i];
    const double li = Length(in), lo = Length(out);
    if (li > 0 && lo > 0) cosine[i] = Dot(in, out) / (li * lo);
  }
  std::vector<std::size_t> cuts;
  for (std::size_t i = 1; i + 1 < AChain.size();) {
    if (cosine[i] >= limit) {
      ++i;
      continue;
    }
    // The run of sharp points: cut at its sharpest.
    std::size_t sharpest = i;
    for (; i + 1 < AChain.size() && cosine[i] < limit; ++i)
      if (cosine[i] < cosine[sharpest]) sharpest = i;
    cuts.push_back(sharpest);
  }
  std::vector<TChain> pieces;
  std::size_t start = 0;
  for (const std::size_t cut : cuts) {
    pieces.emplace_back(AChain.begin() + static_cast<std::ptrdiff_t>(start),
                        AChain.begin() + static_cast<std::ptrdiff_t>(cut) + 1);
    start = cut;
  }
  pieces.emplace_back(AChain.begin() + static_cast<std::ptrdiff_t>(start), AChain.end());
  return pieces;
}

}  // namespace chains

std::vector<std::vector<TChain>> ChainsOfSkeleton(const TSkeleton& ASkeleton) {
  chains::TGraph graph(ASkeleton);
  graph.PruneSpurs();
  const std::vector<std::size_t> part = graph.Parts();
  std::set<std::pair<std::size_t, std::size_t>> visited;
  std::vector<std::pair<std::size_t, std::vector<std::size_t>>> paths;
  // Chains between ends and branch points, then what is left: rings.
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t v = 0; v < graph.Count(); ++v) {
      if (graph.Degree(v) == 0 || (pass == 0 && graph.Degree(v) == 2)) continue;
      for (const std::size_t w : graph.Adjacent(v))
        if (!visited.count({std::min(v, w), std::max(v, w)})) paths.emplace_back(part[v], graph.Walk(v, w, visited));
    }
  std::size_t parts = 0;
  for (const std::size_t p : part)
    if (p < graph.Count()) parts = std::max(parts, p + 1);
  std::vector<std::vector<TChain>> result(parts);
  for (const auto& [p, path] : paths) {
    TChain chain;
    std::vector<double> radii;
    for (const std::size_t v : path) {
      chain.push_back(graph.Point(v));
      radii.push_back(graph.Radius(v));
    }
    std::nth_element(radii.begin(), radii.begin() + static_cast<std::ptrdiff_t>(radii.size() / 2), radii.end());
    double length = 0;
    for (std::size_t i = 1; i < chain.size(); ++i) length += Length(chain[i] - chain[i - 1]);
    const double median = radii[radii.size() / 2];
    const double window = median > 0 ? 4.0 * median : 0.1 * length;
    for (TChain& piece : chains::SplitAtBends(chain, window))
      if (piece.size() >= 2) result[p].push_back(std::move(piece));
  }
  std::erase_if(result, [](const std::vector<TChain>& AChains) { return AChains.empty(); });
  return result;
}

namespace chains {

// The unit eigenvector of the largest eigenvalue of the symmetric matrix, by
// power iteration from the axis of its largest diagonal entry; false for a
// matrix without spread.
bool PrincipalDirection(const double AMatrix[3][3], TVec& ADirection) {
  int widest = 0;
  for (int i = 1; i < 3; ++i)
    if (AMatrix[i][i] > AMatrix[widest][widest]) widest = i;
  if (!(AMatrix[widest][widest] > 0)) return false;
  double v[3] = {0, 0, 0};
  v[widest] = 1;
  for (int iteration = 0; iteration < 200; ++iteration) {
    double w[3] = {};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) w[i] += AMatrix[i][j] * v[j];
    const double norm = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    if (!(norm > 0) || !std::isfinite(norm)) return false;
    for (int i = 0; i < 3; ++i) v[i] = w[i] / norm;
  }
  ADirection = {v[0], v[1], v[2]};
  return true;
}

// The line through the centre along the direction, from the smallest to the largest projection of the points.
TChain SpanOfPoints(const TVec& ACentre, const TVec& ADirection, const std::vector<TVec>& APoints) {
  double low = 0, high = 0;
  for (const TVec& p : APoints) {
    const double t = Dot(p - ACentre, ADirection);
    low = std::min(low, t);
    high = std::max(high, t);
  }
  if (!(high - low > 0)) return {};
  return {ACentre + low * ADirection, ACentre + high * ADirection};
}

}  // namespace chains

TChain AxisOfPoints(const std::vector<TVec>& APoints) {
  if (APoints.size() < 2) return {};
  TVec centre;
  for (const TVec& p : APoints) centre = centre + p;
  centre = (1.0 / static_cast<double>(APoints.size())) * centre;
  double c[3][3] = {};
  for (const TVec& p : APoints) {
    const double d[3] = {p.X - centre.X, p.Y - centre.Y, p.Z - centre.Z};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) c[i][j] += d[i] * d[j];
  }
  TVec direction;
  if (!chains::PrincipalDirection(c, direction)) return {};
  return chains::SpanOfPoints(centre, direction, APoints);
}

TChain StraightenChain(const TChain& AChain, const std::vector<TVec>& APoints,
                       const std::vector<std::int32_t>& ATetrahedra) {
  if (AChain.size() < 2 || ATetrahedra.size() < 4) return AChain;
  // The volume's centroid and its second moments about it: of a tetrahedron
  // with corners v and s = v0 + v1 + v2 + v3, the integral of x xT is V/20 (sum of v vT + s sT).
  double volume = 0;
  TVec moment;
  double second[3][3] = {};
  for (std::size_t c = 0; c + 3 < ATetrahedra.size(); c += 4) {
    const TVec* v[4];
    for (int k = 0; k < 4; ++k) v[k] = &APoints[static_cast<std::size_t>(ATetrahedra[c + static_cast<std::size_t>(k)])];
    const TVec a = *v[1] - *v[0], b = *v[2] - *v[0], d = *v[3] - *v[0];
    const double six = a.X * (b.Y * d.Z - b.Z * d.Y) - a.Y * (b.X * d.Z - b.Z * d.X) + a.Z * (b.X * d.Y - b.Y * d.X);
    const double cell = std::fabs(six) / 6.0;
    if (!(cell > 0)) continue;
    const TVec s = *v[0] + *v[1] + *v[2] + *v[3];
    volume += cell;
    moment = moment + (cell / 4.0) * s;
    const double ss[3] = {s.X, s.Y, s.Z};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        double sum = ss[i] * ss[j];
        for (const TVec* p : v) {
          const double pp[3] = {p->X, p->Y, p->Z};
          sum += pp[i] * pp[j];
        }
        second[i][j] += cell / 20.0 * sum;
      }
  }
  if (!(volume > 0) || !std::isfinite(volume)) return AChain;
  const TVec centre = (1.0 / volume) * moment;
  const double g[3] = {centre.X, centre.Y, centre.Z};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) second[i][j] -= volume * g[i] * g[j];
  TVec direction;
  if (!chains::PrincipalDirection(second, direction)) return AChain;
  // Elongated: the spread along the axis above the spread across it (in both directions together).
  double along = 0;
  double trace = second[0][0] + second[1][1] + second[2][2];
  const double d[3] = {direction.X, direction.Y, direction.Z};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) along += d[i] * second[i][j] * d[j];
  if (!(along > trace - along)) return AChain;
  // The structure's reach from the axis and its span along it, in one pass over the corners.
  const auto offAxis = [&](const TVec& APoint) {
    const TVec r = APoint - centre;
    return Length(r - Dot(r, direction) * direction);
  };
  double reach = 0, low = 0, high = 0;
  for (const std::int32_t i : ATetrahedra) {
    const TVec& p = APoints[static_cast<std::size_t>(i)];
    const double t = Dot(p - centre, direction);
    low = std::min(low, t);
    high = std::max(high, t);
    reach = std::max(reach, offAxis(p));
  }
  // Straight: every point of the chain near the axis, against the structure's reach from it.
  for (const TVec& p : AChain)
    if (offAxis(p) > StraightChainTolerance * reach) return AChain;
  if (!(high - low > 0)) return AChain;
  TChain axis{centre + low * direction, centre + high * direction};
  // In the chain's own direction.
  if (Dot(axis.back() - axis.front(), AChain.back() - AChain.front()) < 0) std::swap(axis.front(), axis.back());
  return axis;
}

}  // namespace spinefind
