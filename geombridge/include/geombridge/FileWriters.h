#pragma once

// Writers of geometry files: BRep (Open CASCADE's text format, with or without GeomBridge's own
// discrete geometry), STEP and DXF. A writer is made through its factory, given a length unit,
// given objects one by one and finally written; writing again writes everything added so far.
// Objects are in metres; the unit chosen scales them as they are added (STEP converts when it
// writes instead).

#include "geombridge/GeomBridgeExport.h"

#include <BRep_Builder.hxx>
#include <TopTools_SequenceOfShape.hxx>
#include <TopoDS_Compound.hxx>

#include <string>

namespace qvx {

class WObject_Export;

// What addObject reports.
namespace file_writer_added {
inline constexpr int Nothing = 0;  // no object, or one without a shape
inline constexpr int Refused = 1;  // discrete geometry the format cannot hold
inline constexpr int Added = 2;
}  // namespace file_writer_added

class GEOMBRIDGE_API FileWriter_Export {
public:
  virtual ~FileWriter_Export();
  // Adds a copy of the object's shape scaled by the unit's factor times factor (see
  // file_writer_added for the result).
  virtual int addObject(WObject_Export* object, double factor) = 0;
  // Writes everything added so far to the file (a UTF-8 path); false when it cannot be written.
  virtual bool write(const char* path) = 0;
  // Chooses the file's length unit (a $INSUNITS code); call it before adding objects.
  virtual void setUnit(int code) = 0;
};

class GEOMBRIDGE_API FileWriter : public FileWriter_Export {
public:
  FileWriter() = default;
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  int addObject(WObject_Export* object, double factor) override;
  bool write(const char* path) override;
  void setUnit(int code) override;

  // Takes the unit's factor (units per metre) as the scale and returns it.
  virtual double applyUnit(int code);
  virtual bool writeFile(const std::string& path) = 0;
  virtual void addShape(const TopoDS_Shape& shape) = 0;
  // The factor objects are scaled by as they are added.
  virtual double scaleFactor() const;
  virtual bool acceptsDiscreteGeometry() const;

protected:
  double scale = 1.0;
};

class GEOMBRIDGE_API BRepWriter : public FileWriter {
public:
  BRepWriter();
  ~BRepWriter() override;
  // False without shapes (no file is made then) or when Open CASCADE cannot write the file.
  bool writeFile(const std::string& path) override;
  void addShape(const TopoDS_Shape& shape) override;
  const TopoDS_Compound& getCompound() const { return compound; }

protected:
  TopoDS_Compound compound;
  BRep_Builder builder;
};

// A BRep writer that also takes discrete surfaces and poly-lines; their files are for readers
// that know GeomBridge's geometry.
class GEOMBRIDGE_API QvxBRepWriter : public BRepWriter {
public:
  bool acceptsDiscreteGeometry() const override;
};

class GEOMBRIDGE_API StepWriter : public FileWriter {
public:
  StepWriter();
  ~StepWriter() override;
  // Also takes the STEP unit name of the code.
  double applyUnit(int code) override;
  // Shapes in metres are written in the chosen unit (metres when none was chosen). Raises
  // std::runtime_error when Open CASCADE refuses its unit parameters.
  bool writeFile(const std::string& path) override;
  void addShape(const TopoDS_Shape& shape) override;
  // Always 1: STEP converts lengths as it writes.
  double scaleFactor() const override;
  const std::string& getStepUnit() const { return stepUnit; }

private:
  TopTools_SequenceOfShape shapes;
  std::string stepUnit;
};

class GEOMBRIDGE_API DxfWriter : public FileWriter {
public:
  DxfWriter();
  ~DxfWriter() override;
  // Also keeps the code (1 to 20, else 0) for the file's $INSUNITS.
  double applyUnit(int code) override;
  bool writeFile(const std::string& path) override;
  void addShape(const TopoDS_Shape& shape) override;
  // Puts $INSUNITS with the unit code after the first line that holds "HEADER" (in any letter
  // case) of the file at the path, through a copy that replaces the file; false when the copy
  // cannot be made or put in place.
  bool insertUnitsHeader(const std::string& path) const;
  int getDxfUnit() const { return dxfUnit; }

private:
  TopTools_SequenceOfShape shapes;
  int dxfUnit = 0;
};

}  // namespace qvx

// New writers owned by the caller (freed through the virtual destructor).
GEOMBRIDGE_C qvx::FileWriter_Export* CreateBRepWriter();
GEOMBRIDGE_C qvx::FileWriter_Export* CreateQvxBRepWriter();
GEOMBRIDGE_C qvx::FileWriter_Export* CreateStepWriter();
GEOMBRIDGE_C qvx::FileWriter_Export* CreateDxfWriter();
