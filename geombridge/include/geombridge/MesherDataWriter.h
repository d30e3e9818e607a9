#pragma once

// The mesher input writer: a program adds its objects, each with a coarseness factor, and writes
// the mesher input file once; the write returns a link that tells, for every added point, curve,
// surface and volume object, which entity numbers of the file belong to it.

#include "geombridge/GeomBridgeExport.h"

#include <cstdint>
#include <iosfwd>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace qvx {

class MesherData;
class WObject;

// What the link reports for a position past the end of its lists.
inline constexpr std::uint64_t NoMesherIndex = std::numeric_limits<std::uint64_t>::max();

class GEOMBRIDGE_API InputMesherDataLink_Export {
public:
  virtual ~InputMesherDataLink_Export();
  virtual std::uint64_t getPointCount() = 0;
  virtual std::uint64_t getPointIndex(std::uint64_t i) = 0;
  virtual std::uint64_t getCurveObjectCount() = 0;
  virtual std::uint64_t getCurveCount(std::uint64_t group) = 0;
  virtual std::uint64_t getCurveIndex(std::uint64_t group, std::uint64_t j) = 0;
  virtual std::uint64_t getSurfaceObjectCount() = 0;
  virtual std::uint64_t getSurfaceCount(std::uint64_t group) = 0;
  virtual std::uint64_t getSurfaceIndex(std::uint64_t group, std::uint64_t j) = 0;
  virtual std::uint64_t getVolumeCount() = 0;
  virtual std::uint64_t getVolumeFaceCount(std::uint64_t volume) = 0;
  virtual std::uint64_t getVolumeFaceIndex(std::uint64_t volume, std::uint64_t j) = 0;
};

// Indices are 0-based (the entity number of the file minus 1). A position past the end gives a
// count of 0 and the index NoMesherIndex.
class GEOMBRIDGE_API InputMesherDataLink : public InputMesherDataLink_Export {
public:
  ~InputMesherDataLink() override;
  std::uint64_t getPointCount() override;
  std::uint64_t getPointIndex(std::uint64_t i) override;
  std::uint64_t getCurveObjectCount() override;
  std::uint64_t getCurveCount(std::uint64_t group) override;
  std::uint64_t getCurveIndex(std::uint64_t group, std::uint64_t j) override;
  std::uint64_t getSurfaceObjectCount() override;
  std::uint64_t getSurfaceCount(std::uint64_t group) override;
  std::uint64_t getSurfaceIndex(std::uint64_t group, std::uint64_t j) override;
  std::uint64_t getVolumeCount() override;
  std::uint64_t getVolumeFaceCount(std::uint64_t volume) override;
  std::uint64_t getVolumeFaceIndex(std::uint64_t volume, std::uint64_t j) override;

  std::vector<std::uint64_t> pointIndices;
  std::vector<std::vector<std::uint64_t>> curveIndices;
  std::vector<std::vector<std::uint64_t>> surfaceIndices;
  std::vector<std::vector<std::uint64_t>> volumeFaceIndices;
};

class GEOMBRIDGE_API MesherDataWriter_Export {
public:
  virtual ~MesherDataWriter_Export();
  virtual void setCoarseUnit(double unit) = 0;
  virtual void addObject(WObject* object, double coarseness) = 0;
  virtual void refineAtObject(WObject* object, double coarseness) = 0;
  // The link, owned by the caller; null when the file cannot be written or was written already.
  virtual InputMesherDataLink_Export* write(const char* path) = 0;
};

// A writer serves one write: objects added after it are ignored and a second write gives null.
class GEOMBRIDGE_API MesherDataWriter : public MesherDataWriter_Export {
public:
  MesherDataWriter();
  ~MesherDataWriter() override;
  void setCoarseUnit(double unit) override;
  void addObject(WObject* object, double coarseness) override;
  void refineAtObject(WObject* object, double coarseness) override;
  InputMesherDataLink_Export* write(const char* path) override;

  const std::shared_ptr<MesherData>& getData() const { return data; }

private:
  std::shared_ptr<MesherData> data;
  bool written = false;
};

// The minimum number of digits of the entity numbers for P points: floor(log10(P + 10)) + 1.
GEOMBRIDGE_API std::uint64_t mesherNumberWidth(std::uint64_t pointCount);
// Writes the prepared model as the mesher input text.
GEOMBRIDGE_API void writeMesherText(const MesherData& data, std::uint64_t numberWidth, std::ostream& stream);
// Writes the file (truncating an existing one); false when it cannot be opened or when writing
// raises. A partly written file stays.
GEOMBRIDGE_API bool writeMesherFile(const MesherData& data, std::uint64_t numberWidth, const std::string& path);

}  // namespace qvx

// A new writer with an empty model (unit 1), owned by the caller.
GEOMBRIDGE_C qvx::MesherDataWriter_Export* CreateMesherDataWriter();
