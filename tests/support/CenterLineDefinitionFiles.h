// Centre-line definition files (".otnl", ".tnl", ".json") as the tunnel
// designer and users write them: polylines, arcs, nested arrays, objects and
// values of kinds the format does not know.
#pragma once

namespace qvx::test::centerline_definitions {

// Two points, then an arc of a quarter ellipse in 2 chords.
inline constexpr const char* PolylineAndArc = R"([
  {"type": "polyline", "points": [[0, 0], [10, 0.5, 99]]},
  {"type": "Arc", "origin": [1, 2], "radius0": 3, "radius1": 2, "startangle": 0, "stopangle": 90, "segments": 2}
])";

// A full ellipse: equal angles.
inline constexpr const char* FullEllipse =
    R"({"type": "ARC", "origin": [1, 2], "radius0": 3, "radius1": 1, "startangle": 0, "stopangle": 0, "segments": 4})";

// obj1 (x 1) inside one array, obj2 (x 2) inside two.
inline constexpr const char* Nested = R"([[{"type": "polyline", "points": [[1, 0]]}],
  [[{"type": "polyline", "points": [[2, 0]]}]]])";

// A good polyline and a circle.
inline constexpr const char* WithCircle = R"([{"type": "polyline", "points": [[1, 2], [3, 4]]}, {"type": "circle"}])";

// A second top-level value after the first.
inline constexpr const char* TwoValues = R"([{"type": "polyline", "points": [[1, 1]]}] [{"type": "arc"}])";

}  // namespace qvx::test::centerline_definitions
