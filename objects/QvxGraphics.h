// Pictures as the object model keeps them: a graphic is an object with a stream
// form of its own, made through its class reference. Image properties store a
// picture as the index of its class among the registered graphic classes
// followed by that stream form, so the class list is part of the stored format.
//
// The four classes here hold their picture as the encoded bytes of their file
// format (their stream form is exactly that file) together with the pixel size
// read from the format's header; decoding and drawing belong to the GUI, which
// decodes Bytes() with FormatName(). Reading checks the header and raises
// EInvalidGraphic for data that is not of the class's format.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Exceptions.h"
#include "runtime/Object.h"

namespace qvx {

class TStream;
class TGraphic;

QVX_DECLARE_EXCEPTION(EInvalidGraphic, Exception);

// The class reference of graphic classes.
class TGraphicClass : public ClassInfo {
public:
  using ClassInfo::ClassInfo;
  // A new, empty graphic of exactly this class; EAbstractError for an abstract class.
  virtual std::unique_ptr<TGraphic> Create() const = 0;
};

template <class G>
class TGraphicClassOf : public TGraphicClass {
public:
  using TGraphicClass::TGraphicClass;
  std::unique_ptr<TGraphic> Create() const override {
    if constexpr (std::is_abstract_v<G>)
      throw EAbstractError("Cannot create an instance of the abstract class " + ClassName());
    else return std::unique_ptr<TGraphic>(new G());
  }
};

// Declares a graphic class's class reference; put it at the head of the class body.
#define QVX_GRAPHIC_CLASS(Class, Parent)                                                      \
public:                                                                                       \
  using inherited = Parent;                                                                   \
  static const ::qvx::TGraphicClass& StaticClassType() {                                      \
    static const ::qvx::TGraphicClassOf<Class> meta(#Class, &Parent::StaticClassType());      \
    return meta;                                                                              \
  }                                                                                           \
  const ::qvx::TGraphicClass& GraphicClassType() const override { return StaticClassType(); } \
                                                                                              \
private:

class TGraphic : public TObject {
public:
  static const TGraphicClass& StaticClassType();
  virtual const TGraphicClass& GraphicClassType() const { return StaticClassType(); }
  std::string ClassName() const override { return GraphicClassType().ClassName(); }

  TGraphic() = default;
  TGraphic(const TGraphic&) = delete;
  TGraphic& operator=(const TGraphic&) = delete;
  ~TGraphic() override = default;

  // Replaces the picture with the stream form read from AStream's position to its
  // end. Raises EInvalidGraphic (and keeps the picture) for data it cannot read.
  virtual void LoadFromStream(TStream& AStream) = 0;
  // Writes the stream form at AStream's position.
  virtual void SaveToStream(TStream& AStream) const = 0;
  virtual bool Empty() const = 0;
  // Pixel size; 0 when empty or when the format does not say.
  virtual std::int32_t Width() const = 0;
  virtual std::int32_t Height() const = 0;
};

// A picture held as the encoded bytes of its file format.
class TEncodedGraphic : public TGraphic {
  QVX_GRAPHIC_CLASS(TEncodedGraphic, TGraphic)

public:
  // Reads the rest of the stream; no bytes at all give an empty picture.
  void LoadFromStream(TStream& AStream) override;
  void SaveToStream(TStream& AStream) const override;
  // As LoadFromStream, from bytes.
  void LoadFromBytes(std::vector<std::uint8_t> ABytes);
  bool Empty() const override { return FData.empty(); }
  std::int32_t Width() const override { return FWidth; }
  std::int32_t Height() const override { return FHeight; }

  const std::vector<std::uint8_t>& Bytes() const { return FData; }
  // The file format of Bytes() as decoders name it ("BMP", "EMF", "WMF", "JPEG", "PNG").
  virtual std::string FormatName() const = 0;

protected:
  // Checks the header of non-empty data and gives the pixel size; raises
  // EInvalidGraphic "The %s image data is not valid" when it is not of the format.
  virtual void ReadHeader(const std::vector<std::uint8_t>& AData, std::int32_t& AWidth, std::int32_t& AHeight) = 0;
  [[noreturn]] void RaiseInvalid() const;

  std::vector<std::uint8_t> FData;
  std::int32_t FWidth = 0;
  std::int32_t FHeight = 0;
};

// A Windows bitmap file ("BM", core or info header).
class TBitmap : public TEncodedGraphic {
  QVX_GRAPHIC_CLASS(TBitmap, TEncodedGraphic)

public:
  std::string FormatName() const override { return "BMP"; }

protected:
  void ReadHeader(const std::vector<std::uint8_t>& AData, std::int32_t& AWidth, std::int32_t& AHeight) override;
};

// An enhanced metafile, or a Windows metafile with or without placeable header.
// The size is known for enhanced and placeable metafiles only.
class TMetafile : public TEncodedGraphic {
  QVX_GRAPHIC_CLASS(TMetafile, TEncodedGraphic)

public:
  std::string FormatName() const override { return FEnhanced ? "EMF" : "WMF"; }
  bool Enhanced() const { return FEnhanced; }

protected:
  void ReadHeader(const std::vector<std::uint8_t>& AData, std::int32_t& AWidth, std::int32_t& AHeight) override;

private:
  bool FEnhanced = true;
};

// A JPEG file; the size comes from its first frame header.
class TJPEGImage : public TEncodedGraphic {
  QVX_GRAPHIC_CLASS(TJPEGImage, TEncodedGraphic)

public:
  std::string FormatName() const override { return "JPEG"; }

protected:
  void ReadHeader(const std::vector<std::uint8_t>& AData, std::int32_t& AWidth, std::int32_t& AHeight) override;
};

// A PNG file; the size comes from its IHDR chunk.
class TPngImage : public TEncodedGraphic {
  QVX_GRAPHIC_CLASS(TPngImage, TEncodedGraphic)

public:
  std::string FormatName() const override { return "PNG"; }

protected:
  void ReadHeader(const std::vector<std::uint8_t>& AData, std::int32_t& AWidth, std::int32_t& AHeight) override;
};

}  // namespace qvx
