// BLOB and image properties.
//
// TIPBlob holds a block of bytes in a memory stream it owns from construction to
// destruction. Values come in and go out as copies; only Value and SaveValue give
// access to the owned stream itself, which callers must not free. Writing Value
// follows the change protocol: a write of the same bytes changes nothing; a change
// is one undo step "Set <owner>.<name> to """ (the bytes are not described) that
// replaces the content and notifies the owner.
//
// TIPImage is a BLOB holding one picture: the index (32-bit, little-endian) of the
// picture's class among the registered graphic classes, then the picture's own
// stream form. The registered classes are TBitmap, TMetafile, TJPEGImage and
// TPngImage, in that order; the order is part of the stored format.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/Object.h"
#include "runtime/Streams.h"
#include "objects/QvxGraphics.h"
#include "objects/QvxIntrinsicProperty.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EIPImageException, Exception);

// A memory stream that is also an object, so that it can travel in a variant
// record (vkObject) as BLOB values do.
class TQvxMemoryStream : public TObject, public TMemoryStream {
public:
  std::string ClassName() const override { return "TMemoryStream"; }
};

class TIPBlob : public TQvxIntrinsicProperty {
  QVX_METACLASS(TIPBlob, TQvxIntrinsicProperty)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "BLOB"; }

  // Byte comparison of two contents: at the first differing byte, R's byte minus
  // L's byte; over equal common bytes 0 for equal sizes, 1 when L is shorter and
  // -1 when L is longer.
  static int CompareContents(TCustomMemoryStream& L, TCustomMemoryStream& R);

  // The owned stream (its position is 0 after every change of the content).
  TMemoryStream* GetValue() { return &FValue; }
  TMemoryStream* Value() { return &FValue; }
  const TMemoryStream& Content() const { return FValue; }
  // Copies AValue's whole content (from its beginning; none empties the BLOB).
  void SetValue(TStream* AValue);

  // Replaces the content with AStream's whole content, read from its beginning;
  // no owner check, notification or undo.
  virtual void LoadFromStream(TStream& AStream);
  // Copies the whole content into AStream at its position; no owner check,
  // notification or undo.
  virtual void SaveToStream(TStream& AStream);

  // A vkObject record referring to the owned stream (not a copy, not owned by the record).
  bool SaveValue(TVarRec& AVarRec) const override;
  // Empties the content; a vkObject record holding a memory stream gives its
  // whole content and true; any other record leaves the BLOB empty and answers false.
  bool LoadValue(const TVarRec& AVarRec) override;
  // Both BLOB values: the byte comparison; only the right one -1; only the left one 1; neither 0.
  int CompareValues(const TVarRec& ALeftValue, const TVarRec& ARightValue) const override;
  bool HasSameValueAs(TQvxIntrinsicProperty* AOther) const override;

protected:
  // Copies a BLOB source's content (no notification, no undo step).
  void DoAssign(TQvxObject* ASource) override;
  // Replaces the content with the bytes of AStream, read from its beginning.
  void replaceContent(TStream* AStream);

  TQvxMemoryStream FValue;
};

class TIPImage : public TIPBlob {
  QVX_METACLASS(TIPImage, TIPBlob)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Image"; }

  // The registered graphic classes: TBitmap, TMetafile, TJPEGImage, TPngImage.
  static void InitRegisteredClasses();
  static void FreeRegisteredClasses();
  // Appends a class (index = the former count) and answers its index; a class
  // registered already keeps its index. Removing a class shifts the indices of
  // those after it, so only classes appended last should be removed.
  static int RegisterGraphicClass(const TGraphicClass* AClass);
  static void UnregisterGraphicClass(const TGraphicClass* AClass);
  static int RegisteredClassCount();
  // The index of exactly AClass (not of an ancestor), -1 when not registered.
  static int IndexOfGraphicClass(const TGraphicClass* AClass);

  // A new graphic owned by the caller, null for an empty content. Raises
  // EIPImageException "Image data cannot be converted to a graphic. The binary
  // data is invalid." when the content is too short for the class index or the
  // index names no registered class; errors of the graphic's reading pass on
  // (the graphic is freed).
  std::unique_ptr<TGraphic> GetNewGraphic() const;
  // Value := the class index of AGraphic and its stream form (empty for none),
  // with undo and notification. A graphic whose exact class is not registered
  // could never be read back: EIPImageException, and the value stays unchanged.
  void LoadFromGraphic(const TGraphic* AGraphic);
};

// Unit start and end: the class registry entries and the graphic class list.
void RegisterIPBlobClasses();
void UnregisterIPBlobClasses();

}  // namespace qvx
