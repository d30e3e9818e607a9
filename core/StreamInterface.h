// A format-neutral writer and reader of typed values over a byte stream: Booleans,
// 32-bit integers, native-size unsigned integers, Doubles, strings and nested
// byte blocks (substreams), each write with a description. TBinaryStreamInterface
// is the compact little-endian form in which descriptions are not stored.
//
// Every read is checked: a stream that ends early raises EReadError "Stream read
// error", and a string or substream length larger than the bytes left raises it
// before anything is allocated.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/ClassInfo.h"
#include "runtime/Lists.h"
#include "runtime/Object.h"
#include "runtime/Streams.h"

namespace qvx {

class TStreamInterface;

// The class reference of the stream interfaces: its Create makes an instance of
// the class it describes.
class TStreamInterfaceClassInfo : public ClassInfo {
public:
  using ClassInfo::ClassInfo;
  virtual std::unique_ptr<TStreamInterface> Create(TStream& AStream) const = 0;
};
using TStreamInterfaceClass = const TStreamInterfaceClassInfo*;

class TStreamInterface : public TObject {
public:
  // AStream is not owned; it must outlive the interface.
  explicit TStreamInterface(TStream& AStream) : FStream(&AStream) {}
  TStreamInterface(const TStreamInterface&) = delete;
  TStreamInterface& operator=(const TStreamInterface&) = delete;
  ~TStreamInterface() override = default;
  std::string ClassName() const override { return "TStreamInterface"; }

  // A Boolean is written as the integer 1 (true) or 0 (false).
  void Write(bool ABoolean, std::string_view ADescription) { DoWriteInteger(ABoolean ? 1 : 0, ADescription); }
  void Write(std::int32_t AInteger, std::string_view ADescription) { DoWriteInteger(AInteger, ADescription); }
  void Write(std::uint64_t ANativeUInt, std::string_view ADescription) { DoWriteNativeUInt(ANativeUInt, ADescription); }
  void Write(double ADouble, std::string_view ADescription) { DoWriteDouble(ADouble, ADescription); }
  void Write(std::string_view AWideString, std::string_view ADescription) {
    DoWriteWideString(AWideString, ADescription);
  }
  void Write(const char* AWideString, std::string_view ADescription) { DoWriteWideString(AWideString, ADescription); }
  void Write(const std::string& AWideString, std::string_view ADescription) {
    DoWriteWideString(AWideString, ADescription);
  }

  bool ReadBoolean() { return DoReadInteger() != 0; }
  std::int32_t ReadInteger() { return DoReadInteger(); }
  std::uint64_t ReadNativeUInt() { return DoReadNativeUInt(); }
  double ReadDouble() { return DoReadDouble(); }
  std::string ReadWideString() { return DoReadWideString(); }

  // A new empty memory stream for the caller to fill; the interface owns it.
  TMemoryStream& CreateWritableSubstream();
  // Writes the most recently created substream into the underlying stream and frees
  // it; raises EInvalidOperation when none is open.
  void FlushWritableSubstream(std::string_view ADescription);
  // Reads a substream into a new memory stream positioned at its start; the interface
  // owns it until the interface is freed.
  TMemoryStream& ReadSubstream();

  TStream& Stream() const { return *FStream; }

protected:
  virtual void DoWriteDouble(double ADouble, std::string_view ADescription) = 0;
  virtual void DoWriteInteger(std::int32_t AInteger, std::string_view ADescription) = 0;
  virtual void DoWriteNativeUInt(std::uint64_t ANativeUInt, std::string_view ADescription) = 0;
  virtual void DoWriteWideString(std::string_view AWideString, std::string_view ADescription) = 0;
  virtual void DoWriteSubstream(TStream& AStream, std::string_view ADescription) = 0;
  virtual double DoReadDouble() = 0;
  virtual std::int32_t DoReadInteger() = 0;
  virtual std::uint64_t DoReadNativeUInt() = 0;
  virtual std::string DoReadWideString() = 0;
  virtual void DoReadSubstream(TStream& ATarget) = 0;

private:
  TObjectList<TMemoryStream> FSubstreamList;
  TStream* FStream;
};

// Little-endian, no padding, no descriptions, no type tags: Double 8 bytes;
// Integer and Boolean 4; NativeUInt 8; string a 4-byte count of UTF-16 code units,
// then the units; substream an 8-byte byte count, then its bytes.
class TBinaryStreamInterface : public TStreamInterface {
public:
  using TStreamInterface::TStreamInterface;
  std::string ClassName() const override { return "TBinaryStreamInterface"; }
  static TStreamInterfaceClass ClassType();

protected:
  void DoWriteDouble(double ADouble, std::string_view ADescription) override;
  void DoWriteInteger(std::int32_t AInteger, std::string_view ADescription) override;
  void DoWriteNativeUInt(std::uint64_t ANativeUInt, std::string_view ADescription) override;
  void DoWriteWideString(std::string_view AWideString, std::string_view ADescription) override;
  void DoWriteSubstream(TStream& AStream, std::string_view ADescription) override;
  double DoReadDouble() override;
  std::int32_t DoReadInteger() override;
  std::uint64_t DoReadNativeUInt() override;
  std::string DoReadWideString() override;
  void DoReadSubstream(TStream& ATarget) override;
};

}  // namespace qvx
