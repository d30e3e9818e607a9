#pragma once

// The importers: each turns one geometry file into objects of the object model. WImporter owns
// what all formats share (the file check, units and scaling, the import run, the error and
// warning codes, the objects made and the conversion log); each format adds its reader. Hosts
// reach them through WImporter_Export and the factories below.
//
// Error codes of an import (in the order raised):
//   0 the STEP file holds no root to transfer
//   1 the file does not exist
//   2 reading failed, or an error other than an ImporterException ended the run
//   3 the run made no object
//   other: the code of an ImporterException that ended the run
// Warning codes:
//   0 a shape was left out (undefined kind, invalid and not healed, or no valid object made)
//   1 a solid with cavities was split into one volume per shell

#include "geombridge/ConversionLog.h"
#include "geombridge/GeomBridgeExport.h"

#include <TopAbs_ShapeEnum.hxx>
#include <TopoDS_Shape.hxx>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qvx {

class WObject;
class WObject_Export;

namespace importer_error {
inline constexpr int NoRoots = 0;
inline constexpr int FileMissing = 1;
inline constexpr int ReadFailed = 2;
inline constexpr int NothingMade = 3;
}  // namespace importer_error

namespace importer_warning {
inline constexpr int ShapeLeftOut = 0;
inline constexpr int SolidSplitAtCavities = 1;
inline constexpr int FarFromOrigin = 3;
}  // namespace importer_warning

class GEOMBRIDGE_API WImporter_Export {
public:
  // Frees the importer's own data and closes its log; never the objects it made.
  virtual ~WImporter_Export();
  // Reads the file (a UTF-8 path) and turns its shapes into objects, scaled by the caller's
  // scale on top of the file's unit. True when the run ended without an error and made at least
  // one object. The lists of objects, errors and warnings describe this run only.
  virtual bool import(const char* fileName, double scale) = 0;
  // Sets the unit the reader's lengths are in when the file declares none; returns the number of
  // those units in one metre.
  virtual double setUnit(int code) = 0;
  virtual std::size_t getObjectCount() const = 0;
  // The object at the index (the caller's, as all objects made); null at or past the end.
  virtual WObject_Export* getObject(std::size_t index) const = 0;
  virtual std::size_t getErrorCount() const = 0;
  // Raises std::out_of_range "invalid vector subscript" at or past the end.
  virtual int getError(std::size_t index) const = 0;
  virtual std::size_t getWarningCount() const = 0;
  // Raises std::out_of_range "invalid vector subscript" at or past the end.
  virtual int getWarning(std::size_t index) const = 0;
  // The unit code the file declares; 0 for formats without units and files that declare none.
  virtual int getFileUnits() const = 0;
  // Opens a conversion log on the path (UTF-8; appended to, its folder made when missing) in place
  // of the current one.
  virtual void setLogFile(const char* path) = 0;
  // Closes the log: nothing is written any more.
  virtual void closeLog() = 0;
};

class GEOMBRIDGE_API WImporter : public WImporter_Export {
public:
  WImporter();
  ~WImporter() override;
  WImporter(const WImporter&) = delete;
  WImporter& operator=(const WImporter&) = delete;

  bool import(const char* fileName, double scale) override;
  double setUnit(int code) override;
  std::size_t getObjectCount() const override;
  WObject_Export* getObject(std::size_t index) const override;
  std::size_t getErrorCount() const override;
  int getError(std::size_t index) const override;
  std::size_t getWarningCount() const override;
  int getWarning(std::size_t index) const override;
  int getFileUnits() const override;
  void setLogFile(const char* path) override;
  void closeLog() override;

  // Whether the shapes read go through the removal of internal entities.
  virtual bool repairsShapes() const;
  // Stores the name and logs it; false (error 1) when nothing exists at the path.
  virtual bool setFileName(const char* fileName);
  // Takes the reader's lengths to be in the unit; returns the unit's number per metre.
  virtual double applyUnit(int code);
  // The factor that turns the reader's lengths into metres (before the caller's scale).
  virtual double scaleFactor() const;
  // Reads the file named by getFileName, appending the shapes found; false when reading failed. It
  // may add error and warning codes and may throw.
  virtual bool readFile(std::vector<TopoDS_Shape>& shapes) = 0;

  // The conversion of one shape read: its C0 surfaces split, its internal entities removed (when
  // the importer repairs shapes), scaled, logged and turned into objects by its kind.
  TopoDS_Shape splitC0Surfaces(const TopoDS_Shape& shape);
  TopoDS_Shape removeInternalEntities(const TopoDS_Shape& shape);
  void convertShape(const TopoDS_Shape& shape);
  void convertClosedShape(const TopoDS_Shape& shape);
  void convertSurfaceOrVolume(const TopoDS_Shape& shape, bool allowHealing);
  void convertEdge(const TopoDS_Shape& edge);
  // Logs the object and appends it to the objects of this run (the caller's to take).
  void addCreatedObject(std::unique_ptr<WObject> object);

  const std::string& getFileName() const { return fileName; }
  ConversionLog& getLog() { return log; }

protected:
  void addError(int code) { errors.push_back(code); }
  void addWarning(int code) { warnings.push_back(code); }
  bool hasErrors() const { return !errors.empty(); }
  double getScale() const { return scale; }

private:
  // The part of the run that may throw: read, convert, summarise.
  bool readAndConvert(double scale);
  void forgetObjects();

  std::string fileName;
  ConversionLog log;
  std::vector<int> errors;
  std::vector<int> warnings;
  double scale = 1.0;
  std::vector<WObject*> objects;
};

// Open CASCADE's BRep files.
class GEOMBRIDGE_API WImporterBRep : public WImporter {
public:
  ~WImporterBRep() override;
  bool readFile(std::vector<TopoDS_Shape>& shapes) override;
};

// STEP files; the reader delivers metres whatever unit the file is in.
class GEOMBRIDGE_API WImporterSTEP : public WImporter {
public:
  ~WImporterSTEP() override;
  int getFileUnits() const override;
  double scaleFactor() const override;
  bool readFile(std::vector<TopoDS_Shape>& shapes) override;

private:
  // The read itself, while the unit settings are held.
  bool readLocked(std::vector<TopoDS_Shape>& shapes);

  int fileUnits = 0;
};

// ASCII DXF drawings. Lengths arrive in millimetres when the header declares a unit ($INSUNITS 1
// to 20) and in drawing units otherwise, which the importer's unit then gives.
class GEOMBRIDGE_API WImporterDXF : public WImporter {
public:
  ~WImporterDXF() override;
  int getFileUnits() const override;
  double scaleFactor() const override;
  bool readFile(std::vector<TopoDS_Shape>& shapes) override;

private:
  int fileUnits = 0;
};

// Appends the leaves of the shape: compounds and compsolids are opened (orientation and location
// passed on), shapes of the abstract type skipped, anything else appended as it is.
GEOMBRIDGE_API void collectLeafShapes(const TopoDS_Shape& shape, std::vector<TopoDS_Shape>& shapes);
// The faces, then the edges, then the vertices of the shape whose orientation is internal.
GEOMBRIDGE_API std::vector<TopoDS_Shape> findInternalEntities(const TopoDS_Shape& shape);
// A face of area below 1e-6.
GEOMBRIDGE_API bool isTinyFace(const TopoDS_Shape& face);
GEOMBRIDGE_API bool hasTinyFaces(const TopoDS_Shape& shape);
// One attempt to make an invalid shape valid (tiny faces sewn away, shells closed into solids) and
// meshed; the healed shape and whether it is usable.
GEOMBRIDGE_API std::pair<TopoDS_Shape, bool> healShape(const TopoDS_Shape& shape);
// Whether an object made from a shape may be handed out: its shape valid and, by its type, a
// usable curve, a sound wire or sound faces.
GEOMBRIDGE_API bool isObjectValid(WObject_Export* object);
GEOMBRIDGE_API bool isPolyCurveValid(WObject_Export* object);

}  // namespace qvx

// New importers owned by the caller (freed through the virtual destructor).
GEOMBRIDGE_C qvx::WImporter_Export* CreateWImporterBRep();
GEOMBRIDGE_C qvx::WImporter_Export* CreateWImporterSTEP();
GEOMBRIDGE_C qvx::WImporter_Export* CreateWImporterDXF();
