#pragma once

// Results of a modelling operation follow the orientation of the inputs they came from: a
// single-face surface is reversed when its source surfaces face the other way, every face of a
// surface or volume takes over the axis definition of the matching source face, and a chain of
// curves is reversed when its sources run the other way.

#include "geombridge/GeomBridgeExport.h"

#include <gp_Pln.hxx>

#include <vector>

namespace qvx {

class SourcedObject;
class WBaseShape;
class WFace;

struct GEOMBRIDGE_API FaceInfo {
  WFace* faceObject = nullptr;
  bool isPlane = false;
  gp_Pln plane;
};

enum class NormalsComparison : int { Same = 0, Opposite = 1, Undetermined = 2 };

// For Surface and Volume results; any other kind raises std::logic_error "Unexpected type".
GEOMBRIDGE_API void alignWithSourceFaces(SourcedObject& result);
// For PolyCurve results; other objects stay as they are.
GEOMBRIDGE_API void alignWithSourceCurves(SourcedObject& result);
// Surfaces and volumes as alignWithSourceFaces, poly-curves as alignWithSourceCurves; points and
// single curves stay as they are.
GEOMBRIDGE_API void alignWithSources(SourcedObject& result);

GEOMBRIDGE_API std::vector<FaceInfo> collectFaceInfos(const WBaseShape& object);
GEOMBRIDGE_API std::vector<FaceInfo> collectSourceFaceInfos(const SourcedObject& result);
// Two planes match when their normals are parallel either way; other faces when they lie on the
// same surface.
GEOMBRIDGE_API bool faceInfosMatch(const FaceInfo& resultInfo, const FaceInfo& sourceInfo);
// The normals of both faces at the lowest vertex of the first face.
GEOMBRIDGE_API NormalsComparison compareFaceNormals(const FaceInfo& first, const FaceInfo& second);
// Reverses a one-face result when no source surface agrees with it and at least one opposes it.
GEOMBRIDGE_API void alignSingleFaceResult(SourcedObject& result);

}  // namespace qvx
