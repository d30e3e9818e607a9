#pragma once

// The exception with which the importers and the surface parameterisation behind them report a
// file or geometry they cannot turn into objects: a message and an error code.
//   2 the STL parser failed to read a line or met a surface type other than 3
//   4 the triangles form more than one connected region (not supported)
//   5 the parameterisation or gap filling failed
//   6 the triangle connectivity is not manifold
//   7 the surface cannot be oriented
//   8 more than one connected region where the caller must split them
//   9 a closed surface cannot be parameterised
//   10 the polygons are not all triangles

#include "geombridge/GeomBridgeExport.h"

#include <cstdint>
#include <exception>
#include <string>

namespace qvx {

class GEOMBRIDGE_API ImporterException : public std::exception {
public:
  ImporterException(std::int32_t errorCode, std::string message);
  ImporterException(const ImporterException&) = default;
  ImporterException& operator=(const ImporterException&) = default;
  ~ImporterException() override;

  const char* what() const noexcept override;
  std::int32_t getErrorCode() const noexcept { return FErrorCode; }

private:
  std::string FMessage;
  std::int32_t FErrorCode = 0;
};

}  // namespace qvx
