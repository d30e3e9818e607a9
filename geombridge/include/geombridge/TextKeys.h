/*
 * Supplies the literal words, message patterns and status codes that the text form, the
 * descriptions and the logs share, so that a writer and a reader of the same word can name one
 * constant. The strings are plain pointers grouped by use in nested namespaces, while the tag map,
 * the retry set and the status and class names come from functions. Nothing here changes at run
 * time and no call has to precede another. Text keys and the positional word tables depend on
 * exact spelling or order, so editing one alters what is read or shown.
 */
#pragma once

// Fixed words of GeomBridge: the keys of the text form of objects, the captions of axis
// descriptions, the OBJ group tags, the intersector's status names, two constant directions, the
// names of the intersection log and the messages of the import log and the shape description.
// Keys are compared exactly and case-sensitively; the spellings (including "NumberOfAxisDefintions")
// are what stored texts contain and must not be corrected.

#include "geombridge/GeomBridgeExport.h"

#include <gp_Dir.hxx>

#include <map>
#include <set>
#include <string>

namespace qvx {

namespace keys {
// StringReader reads this key in its constructor and fails unless 1 or 2 follows, so a text has to
// begin with it, as in "Version 2". The constants in this namespace are pointers: compare their
// characters, since == on two of them compares addresses. A key must also stay one word without
// blanks, because the reader splits the text at white space.
inline constexpr const char* Version = "Version";
inline constexpr const char* ObjectType = "ObjectType";
inline constexpr const char* Status = "Status";
inline constexpr const char* OCCObject = "OCCObject";
inline constexpr const char* NumberOfAxisDefintions = "NumberOfAxisDefintions";
inline constexpr const char* Point = "Point";
inline constexpr const char* Vertex1 = "Vertex1";
inline constexpr const char* Vertex2 = "Vertex2";
// Passed to StringWriter::writeDouble with 0.1, this key gives the line "Radius
// 0.1000000000000000055511": 22 significant digits, more than the 17 that a double needs to come
// back unchanged.
inline constexpr const char* Radius = "Radius";
inline constexpr const char* StartAngle = "StartAngle";
inline constexpr const char* EndAngle = "EndAngle";
inline constexpr const char* BaseRadius = "BaseRadius";
inline constexpr const char* TopRadius = "TopRadius";
inline constexpr const char* Height = "Height";
// Angle is also the beginning of AngleVMin and AngleVMax, as Direction is of DirectionX. Only a
// comparison of the whole token keeps them apart; a prefix test would accept AngleVMin where Angle
// is expected.
inline constexpr const char* Angle = "Angle";
inline constexpr const char* AngleVMin = "AngleVMin";
inline constexpr const char* AngleVMax = "AngleVMax";
inline constexpr const char* Size = "Size";
inline constexpr const char* Origin = "Origin";
inline constexpr const char* Direction = "Direction";
inline constexpr const char* DirectionX = "DirectionX";
inline constexpr const char* NrCurves = "NrCurves";
inline constexpr const char* NrHoles = "NrHoles";
inline constexpr const char* LocalAxisType = "LocalAxisType";
inline constexpr const char* PartOfVolume = "PartOfVolume";
inline constexpr const char* Axis1 = "Axis1";
inline constexpr const char* Path = "Path";
}  // namespace keys

// Captions of the human-readable description of axis definitions.
namespace captions {
inline constexpr const char* DefaultAxisDefinition = "DefaultAxisDefinition";
inline constexpr const char* PlaneAxisDefinition = "PlaneAxisDefinition";
inline constexpr const char* CylinderAxisDefinition = "CylinderAxisDefinition";
inline constexpr const char* SweepAxisDefinition = "SweepAxisDefinition";
// Shares its identifier with keys::PartOfVolume but not its text. This one holds blanks and would
// be read as three tokens, so the two cannot stand in for each other; keep the namespace in front.
inline constexpr const char* PartOfVolume = "Part of volume";
inline constexpr const char* AxisDirection = "Axis direction";
// Brings its own trailing blank: AxisDirection followed by this gives "Axis direction: ", ready
// for the value.
inline constexpr const char* Separator = ": ";
}  // namespace captions

// Tags by which the OBJ import recognises surface and volume groups ("tag:name").
GEOMBRIDGE_API const std::map<std::string, int>& GroupNameTags();

// Statuses of the intersector; the enumerator names are the status names.
enum class IntersectionStatus : int {
  // The codes are written out and run from 0 to 16 without a gap, so reordering the lines changes
  // no value. Init is 0 and therefore also what a value-initialised status holds. A new status
  // needs a name as well, or getIntersectionStatusName raises for it.
  Init = 0,
  Done = 1,
  LostParent = 2,
  EmbeddingVerticesFail = 3,
  TriangulationFail = 4,
  UndefinedResults = 5,
  InvalidIntersectionResults = 6,
  InvalidInput = 7,
  SelfIntersectingInput = 8,
  // The uneven capitals here and in UnExpectedSpaceType belong to the status name too, so a
  // renamed enumerator and its name string have to change together.
  InputwithC0Faces = 9,
  UnExpectedSpaceType = 10,
  SmallVolumes = 11,
  SmallFaces = 12,
  InvalidIntersectedWire = 13,
  FailsRemovingHoles = 14,
  InvalidIntersectedSurface = 15,
  BoundingBoxesDoNotMatch = 16,
};

// The wide name of a status; raises std::out_of_range "Missing status string" for a code
// without a name.
GEOMBRIDGE_API const std::wstring& getIntersectionStatusName(IntersectionStatus status);

// Statuses after which the intersector tries once more: LostParent, UnExpectedSpaceType,
// BoundingBoxesDoNotMatch.
GEOMBRIDGE_API const std::set<IntersectionStatus>& IntersectionRetryStatuses();

// gp_Dir scales its arguments to unit length and rejects a zero vector; both constants here are
// already of length 1 and keep their components.
inline const gp_Dir globalXDir(1.0, 0.0, 0.0);
// No Y direction is declared. Crossing Z with X gives it, (0,0,1) x (1,0,0) = (0,1,0), whereas X
// crossed with Z gives (0,-1,0).
inline const gp_Dir globalZDir(0.0, 0.0, 1.0);

namespace intersection_log {
// A bare file name, and FolderName has no trailing separator, so joining the two needs one in
// between.
inline constexpr const char* FileName = "OCC_intersection_log.txt";
inline constexpr const char* FolderName = "OCC_Logs";
// Wide like the result of getIntersectionStatusName, so the two can be concatenated directly:
// "Intersection failed with this error: LostParent".
inline constexpr const wchar_t* IntersectionFailed = L"Intersection failed with this error: ";
inline constexpr const wchar_t* NotValidShapes = L"The following objects are producing non valid shapes: ";
inline constexpr const wchar_t* ParentsNotFound = L"(Error) Parents are not found";
inline constexpr const wchar_t* RetryMessage =
    L"It is possible that the intersector is randomly failing. Trying to intersect once again";
}  // namespace intersection_log

// Messages of the import and conversion log. "%1%", "%2%", "%3%" are positional placeholders.
namespace log_messages {
inline constexpr const char* InternalEntitiesFound = "Internal entities found. Trying to remove them.";
inline constexpr const char* InternalEntitiesRemoved = "All internal entities are removed.";
inline constexpr const char* InternalEntitiesNotRemoved = "Failed to remove all internal entities.";
inline constexpr const char* C0SurfacesFound = "Shape has C0 surfaces. Trying to heal C0 surfaces...";
inline constexpr const char* C0SurfacesSplit = "C0 surfaces have been successfully split.";
inline constexpr const char* C0SurfacesRemain = "Shape still has C0 surfaces.";
inline constexpr const char* SolidWithHoles = "WARNING: solid contains holes. Creating separate volumes for the holes.";
inline constexpr const char* ShapeInvalid = "WARNING: shape is invalid. This shape is ignored.";
inline constexpr const char* ShapeInvalidNotHealed =
    "WARNING: shape is invalid and failed to heal the shape. This shape is ignored.";
inline constexpr const char* ShapeHealed = "WARNING: shape was invalid, but has been successfully healed.";
inline constexpr const char* FileName = "File name: ";
inline constexpr const char* FileDoesNotExist = "File does not exist: ";
inline constexpr const char* ImportingAsSTL = "Importing as STL";
// Messages come in two styles. Those with placeholders have to be filled in, while those ending in
// a colon and a blank, such as FileDoesNotExist, take their value appended. The "%1%" marks are
// not printf conversions and must not reach printf as a format.
inline constexpr const char* CannotOpen = "ERROR: cannot open %1%";
inline constexpr const char* CannotParse = "ERROR: failure to parse contents of %1%";
inline constexpr const char* ImportingAsOBJ = "Importing as OBJ";
inline constexpr const char* ReadPointsAndGroups = "Read %1% points, %2% object groups";
inline constexpr const char* DisconnectedRegions =
    "Object group consists of %1% disconnected regions that will be represented by separate surfaces.";
// The leading line feed sets each surface off from the lines before it. With 3, roof and 120 the
// rest reads "Processing surface #3 'roof': 120 polygons".
inline constexpr const char* ProcessingSurface = "\nProcessing surface #%1% '%2%': %3% polygons";
inline constexpr const char* AdvancedSettings =
    "Importing using settings from toggle DISCRETE_IMPORT_ADVANCED_SETTINGS:%1%";
inline constexpr const char* SurfaceImportOK = "Import OK for surface #%1%";
inline constexpr const char* VolumeImportOK = "Import OK for volume #%1%";
inline constexpr const char* VolumeBuildFailed = "Building a volume from surfaces failed for volume #%1%";
// Carries a line feed at both ends; a log that ends each entry with one of its own shows an empty
// line below the header.
inline constexpr const char* LoadingHeader =
    "\n*****************   LOADING AND CONVERTING SHAPES   *****************\n";
inline constexpr const char* LoadingShapes = "Loading shapes from file...";
inline constexpr const char* ShapesNotLoaded = "ERROR: shapes are not loaded.";
inline constexpr const char* LoadedShapeCount = "Number of successfully loaded shapes: ";
inline constexpr const char* ConvertingShapes =
    "Converting shapes to parametric objects, scaling them with factor %1%:";
inline constexpr const char* ShapeFilteredOut = "The shape has been filtered out, because it has undefined space type";
inline constexpr const char* ConversionDone = "\nConversion to parametric objects is done.";
inline constexpr const char* ErrorDuringImport = "ERROR during import: ";
inline constexpr const char* OccErrorDuringImport = "OCC ERROR during import: ";
// A complete sentence, unlike the two messages above, which end in a colon and need the error text
// after them.
inline constexpr const char* UnknownErrorDuringImport = "Unknown ERROR during import, no details available.";
inline constexpr const char* Indent = "    ";
// This pattern and the next three fit into one another: "Shape_3" can fill the first place of
// NameWithKind, giving "Shape_3 (solid)", and that in turn the first place of ConvertedInto. Fill
// the inner pattern first, since each numbers its placeholders from 1.
inline constexpr const char* ShapeName = "Shape_%1%";
inline constexpr const char* NameWithKind = "%1% (%2%)";
inline constexpr const char* ParametricObjectName = "Parametric_object_%1% (%2%)";
inline constexpr const char* ConvertedInto = "%1% successfully converted into %2%.";
inline constexpr const char* InternalEntities = "Internal entities: ";
inline constexpr const char* Pair = "(%1% : %2%)";
inline constexpr const char* VertexCoordinates = "Vertex coordinates: ";
inline constexpr const char* BoundingBox = "Bounding box: ";
inline constexpr const char* SummaryHeader = "SUMMARY: CONVERSION TO PARAMETRIC OBJECTS";
// Takes the count through its placeholder, whereas the similar LoadedShapeCount expects it
// appended.
inline constexpr const char* SummaryLoaded = "Number of shapes loaded from the file: %1%";
inline constexpr const char* SummaryCreated = "Number of created parametric objects: %1%";
// The "(s)" is literal text that covers singular and plural alike: 3 and WBox give "3 WBox(s)".
inline constexpr const char* SummaryCount = "%1% %2%(s)";
inline constexpr const char* Duration = "Duration (wall clock time): ";
inline constexpr const char* NotOneToOne = "surface parameterization is not one-to-one! Trying to proceed anyway.";
// The blank that ends the first literal matters: the compiler joins adjacent literals with nothing
// between them, and without it the text would read "islikely".
inline constexpr const char* FixedOneToOne =
    "surface parameterization was fixed to become one-to-one. The import is OK now, but the input surface is "
    "likely to benefit from simplification.";
inline constexpr const char* ClosedSurfaceUnsupported = "parameterization of closed surface not supported.";
inline constexpr const char* ParameterizationFailed = "ERROR: parameterization failed.";
inline constexpr const char* AutomaticScaling = "automatic scaling";
inline constexpr const char* UserDefinedScaling = "user-defined scaling";
}  // namespace log_messages

// Words of the human-readable shape description.
namespace description_words {
// The labels here already contain the colon and blank, unlike the captions of axis definitions;
// adding captions::Separator would give "Type: : ".
inline constexpr const char* Type = "Type: ";
inline constexpr const char* Position = "Position: ";
inline constexpr const char* NumberOfFaces = "Number of faces: ";
inline constexpr const char* NumberOfTriangles = "Number of triangles: ";
inline constexpr const char* NumberOfLoops = "Number of loops: ";
inline constexpr const char* NumberOfEdges = "Number of edges: ";
inline constexpr const char* NumberOfSegments = "Number of segments: ";
inline constexpr const char* Volume = "Volume: ";
inline constexpr const char* Area = "Area: ";
inline constexpr const char* Length = "Length: ";
inline constexpr const char* Orientation = "Orientation: ";
inline constexpr const char* CurveType = "Curve type: ";
inline constexpr const char* SurfaceType = "Surface type: ";
inline constexpr const char* Start = "Start: ";
inline constexpr const char* End = "End: ";
inline constexpr const char* DetailedFaceData = "Detailed face data:";
inline constexpr const char* DetailedSegmentData = "Detailed segment data:";
inline constexpr const char* Face = "Face ";
inline constexpr const char* Loop = "Loop ";
inline constexpr const char* Edge = "Edge ";
inline constexpr const char* Segment = "Segment ";
// Looked up by position, so the order is part of the meaning. Entries 0 to 6 run parallel to
// GeomAbs_CurveType from GeomAbs_Line to GeomAbs_BSplineCurve: GeomAbs_Circle is 1 and gives
// "arc". The array has nine entries and checks no index, so a value above 8 reads past its end.
inline constexpr const char* CurveTypes[] = {"linear", "arc",     "elliptical", "hyperbolical", "parabola",
                                             "bezier", "bspline", "other",      "unknown"};
// Entries 0 to 9 run parallel to GeomAbs_SurfaceType from GeomAbs_Plane to GeomAbs_OffsetSurface,
// so GeomAbs_Cone, which is 2, gives "conical". The last valid index is 11.
inline constexpr const char* SurfaceTypes[] = {"planar",   "cylindrical", "conical",   "spherical",
                                               "toroidal", "bezier",      "bspline",   "revolved",
                                               "extruded", "offset",      "undefined", "unknown"};
// Same order as TopAbs_Orientation, from TopAbs_FORWARD at 0 to TopAbs_EXTERNAL at 3; inserting or
// sorting words would mislabel shapes.
inline constexpr const char* Orientations[] = {"forward", "reversed", "internal", "external"};
inline constexpr const char* Seam = "seam";
}  // namespace description_words

// The class name of an object by its type code, as descriptions show it ("WBox"); "WBaseShape"
// for 0 and "WObject" for a code without a class.
GEOMBRIDGE_API const char* getObjectClassName(int objectType);

}  // namespace qvx
