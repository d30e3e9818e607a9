// The camera of one view. It holds the box of what is shown, the viewing angles
// (3D) or the view centre (2D), the zoom factor with a history of earlier
// zooms, the size of the drawing in pixels and the screen vectors, and answers
// the renderer's questions (eye, look-at point, view-up vector, field of view,
// clip planes, lights, the visible rectangle of a 2D view, the projection of a
// world point onto the drawing). Pan, rotate, zoom, zoom to a rectangle, top
// view and view points become camera changes that raise the change flags, so
// that the view redraws. The state is saved with the view as XML ("PlotWorld").
//
// The 3D camera (gimbal lock) keeps its own axis convention with Y up; the
// Z-top world maps it onto the Z-up model. All angles are radians.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Box.h"
#include "core/ClassesTypes.h"
#include "core/OwnedObject.h"
#include "core/QvxPoint.h"
#include "runtime/Lists.h"

namespace pugi {
class xml_node;
}

namespace qvx {

class TCameraInputHandler;

// The zoom: a factor and the offsets (the look-at point of a saved 3D zoom, the
// view centre of a 2D one).
class TZoomInfo : public TObject {
public:
  TZoomInfo(double AOffsetX, double AOffsetY, double AOffsetZ, double AFactor)
      : FOffsetX(AOffsetX), FOffsetY(AOffsetY), FOffsetZ(AOffsetZ), FFactor(AFactor) {}
  explicit TZoomInfo(const TZoomInfo& AZoomInfo) : TObject() { Assign(AZoomInfo); }
  TZoomInfo& operator=(const TZoomInfo&) = delete;
  std::string ClassName() const override { return "TZoomInfo"; }
  virtual void Assign(const TZoomInfo& Source);

  double OffsetX() const { return FOffsetX; }
  double OffsetY() const { return FOffsetY; }
  double OffsetZ() const { return FOffsetZ; }
  void SetOffsetX(double Value) { FOffsetX = Value; }
  void SetOffsetY(double Value) { FOffsetY = Value; }
  void SetOffsetZ(double Value) { FOffsetZ = Value; }
  double Factor() const { return FFactor; }
  // Stores the absolute value.
  void SetFactor(double Value);

private:
  double FOffsetX = 0;
  double FOffsetY = 0;
  double FOffsetZ = 0;
  double FFactor = 0;
};

// A rectangle in world units.
struct TRRect {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
};

// The zoom history, most recent last; it owns its entries.
class TZoomInfoList : public TObjectList<TZoomInfo> {
public:
  TZoomInfo* Add(std::unique_ptr<TZoomInfo> AZoomInfo) {
    TZoomInfo* added = AZoomInfo.get();
    TObjectList<TZoomInfo>::Add(std::move(AZoomInfo));
    return added;
  }
  TZoomInfo* ZoomInfo(int AIndex) const { return Items(AIndex); }
};

// A 4 × 4 matrix in OpenGL's column-major order.
using TViewMatrix = std::array<double, 16>;
// A × B.
TViewMatrix MultiplyViewMatrices(const TViewMatrix& A, const TViewMatrix& B);
// The inverse; false (and AInverse unchanged) for a singular or non-finite matrix.
bool InvertViewMatrix(const TViewMatrix& A, TViewMatrix& AInverse);
// glOrtho's matrix.
TViewMatrix OrthoViewMatrix(double ALeft, double ARight, double ABottom, double ATop, double ANear, double AFar);

class TPlotWorld : public TOwnedObject {
public:
  // The upper bound of every zoom; the keys and the wheel also keep 1 as the lower one.
  static constexpr double kMaxZoomFactor = 19000;
  static constexpr double kMinZoomFactor = 1;
  // The wheel zooms out beyond the whole model, to a tenth of its size (a field of view within 180°).
  static constexpr double kMinWheelZoomFactor = 0.1;
  // The view points of a fresh or reset 3D camera: −27° and −36°.
  static constexpr double kDefaultViewAngle1 = -0.47123889803846897;
  static constexpr double kDefaultViewAngle2 = -0.6283185307179586;

  explicit TPlotWorld(TObject* AOwner);
  ~TPlotWorld() override;
  TPlotWorld(const TPlotWorld&) = delete;
  TPlotWorld& operator=(const TPlotWorld&) = delete;
  std::string ClassName() const override { return "TPlotWorld"; }

  // Copies the state the worlds share: mesh diagonal, angles, eye, zoom values,
  // view-up vector, change flags, box, drawing size and screen vectors (not the
  // history, the input handler or IsBeingManipulated).
  virtual void Assign(const TPlotWorld& Source);
  // A new world of this class with Assign from this one.
  virtual std::unique_ptr<TPlotWorld> Clone(TObject* AOwner) const = 0;

  // --- camera operations ---
  // X and Y are fractions of the drawing (a drag across it is 1).
  virtual void Pan(double X, double Y) {}
  virtual void Rotate(double X, double Y) {}
  // Multiplies the factor; a product below 1 changes nothing, 0 does nothing.
  void Zoom(double Factor);
  // A zoom rectangle of 8 pixels or more each way zooms to it; a smaller one
  // (a click) zooms one wheel step in.
  void ApplyZoom(const TRect& AZoomRect, const TRect& AClientRect);
  // Centres the rectangle (pixels) and zooms until it fills the client. A
  // rectangle or client of no extent changes nothing.
  virtual void ZoomToRect(const TRect& AZoomRect, const TRect& AClientRect);
  virtual void TopView() {}
  virtual void SetViewPoint(double Angle1, double Angle2) {}
  virtual void SetViewPort2D(const TQvxPointRec& TopLeft, const TQvxPointRec& BottomRight) {}
  virtual void Set3DCamera(const TQvxPointRec& CameraPos, const TQvxPointRec& LookAtPoint,
                           const TQvxPointRec& ViewUpVector, double FieldOfView) {}
  // History.
  virtual void BackupZoom();
  virtual void ZoomPrevious();
  virtual void ResetZoom();
  bool IsZoomOutAvailable() const;
  bool IsCompleteZoomOut() const { return FZoomInfo->Factor() <= kMinZoomFactor; }

  // --- queries for the renderer ---
  virtual void FOV(double Aspect, double& FoVX, double& FoVY) const = 0;
  virtual void GetClipPlanes(double& ClipNear, double& ClipFar) const = 0;
  virtual TQvxPointRec LookAtPoint(double Aspect) const = 0;
  // Index 0 the key light, 1 the second light's position, 2 the spot direction;
  // Exception "only 3 Lights" for another index.
  virtual void GetLightPosition(std::int32_t Index, float& LX, float& LY, float& LZ) const = 0;
  // The projection and the camera a perspective frame of this world is drawn
  // with: gluPerspective (vertical field of view / zoom factor, Aspect, clip
  // planes) and gluLookAt (eye, look-at point, view-up vector).
  void PerspectiveMatrices(double Aspect, TViewMatrix& AProjection, TViewMatrix& AModelView) const;
  // The pixel of a world point, from the top left of the drawing.
  virtual TQvxPointRec ProjectOnClientRect(const TQvxPointRec& APosition) const = 0;
  virtual TRRect GetNonInsetViewRect(double Aspect) const;
  // The non-inset rectangle widened by 10 % of its width and height on each side.
  TRRect GetViewRect(double Aspect) const;
  // Measures the screen vectors from the world's own projection: the world
  // points that the drawing's lower-left, lower-right and upper-left corners
  // unproject to at window depth 0.5. Nothing for a drawing of no extent.
  virtual void UpdateScreenVectors() {}
  // For a renderer that measured them itself.
  void SetScreenVectors(const TQvxPointRec& AOrigin, const TQvxPointRec& AXVector, const TQvxPointRec& AYVector);

  // --- XML ---
  // Appends "PlotWorld" with one child per value.
  virtual void SaveToXML(pugi::xml_node& Root) const = 0;
  // Reads the "PlotWorld" below Root (nothing without one), each child that is
  // present. A value that is no finite number raises EConvertError naming its
  // element, and then nothing changes.
  virtual void LoadFromXML(const pugi::xml_node& Root) = 0;

  // --- state ---
  const TBox& BoundingBox() const { return FBoundingBox; }
  // An unchanged box does nothing; an empty one becomes (−100 … 100) each way.
  virtual void SetBoundingBox(const TBox& Value);
  bool Changed() const { return FChanged; }
  void SetChanged(bool Value) { FChanged = Value; }
  bool ZoomChanged() const { return FZoomChanged; }
  void SetZoomChanged(bool Value) { FZoomChanged = Value; }
  const TQvxPointRec& CamPosition() const { return FCamPosition; }
  TCameraInputHandler& InputHandler() const { return *FInputHandler; }
  double MeshDiag() const { return FMeshDiag; }
  // Stores and sets Changed.
  void SetMeshDiag(double Value);
  virtual TQvxPointRec GetVUV() const { return FVUV; }
  TQvxPointRec VUV() const { return GetVUV(); }
  virtual double GetZAngle() const { return FZAngle; }
  double ZAngle() const { return GetZAngle(); }
  virtual void SetZAngle(double Value);
  double XAngle() const { return FXAngle; }
  virtual void SetXAngle(double Value);
  TZoomInfo& ZoomInfo() const { return *FZoomInfo; }
  // Takes the zoom over in place of the current one; no flag.
  virtual void SetZoomInfo(std::unique_ptr<TZoomInfo> Value);
  const TZoomInfoList& ZoomInfoList() const { return FZoomInfoList; }
  std::int32_t DrawingWidth() const { return FDrawingWidth; }
  std::int32_t DrawingHeight() const { return FDrawingHeight; }
  void SetDrawingWidth(std::int32_t Value) { FDrawingWidth = Value; }
  void SetDrawingHeight(std::int32_t Value) { FDrawingHeight = Value; }
  const TQvxPointRec& ScreenOrigin() const { return FScreenOrigin; }
  const TQvxPointRec& ScreenXVector() const { return FScreenXVector; }
  const TQvxPointRec& ScreenYVector() const { return FScreenYVector; }
  bool IsBeingManipulated() const { return FIsBeingManipulated; }
  void SetIsBeingManipulated(bool Value) { FIsBeingManipulated = Value; }

protected:
  void SetInputHandler(std::unique_ptr<TCameraInputHandler> AHandler);
  // The box's corners as they are stored (an empty one as ±100).
  static void EffectiveCorners(const TBox& ABox, TQvxPointRec& AMin, TQvxPointRec& AMax);
  // The base step of SetBoundingBox alone; true when the box changed.
  bool StoreBoundingBox(const TBox& Value);
  // True when the current box is empty or the new one's centre moved by more
  // than 10 % of the summed extents on some axis.
  bool NeedsRecentring(const TBox& Value) const;

  TBox FBoundingBox;
  bool FChanged = false;
  bool FZoomChanged = false;
  TQvxPointRec FCamPosition;
  std::unique_ptr<TCameraInputHandler> FInputHandler;
  double FMeshDiag = 0;
  TQvxPointRec FVUV{0, 0, 1};
  double FZAngle = 0;
  double FXAngle = 0;
  std::unique_ptr<TZoomInfo> FZoomInfo;
  std::int32_t FDrawingWidth = 0;
  std::int32_t FDrawingHeight = 0;
  TQvxPointRec FScreenXVector;
  TQvxPointRec FScreenYVector;
  TQvxPointRec FScreenOrigin;
  TZoomInfoList FZoomInfoList;
  bool FIsBeingManipulated = false;
};

// The 3D camera: an eye at a distance from the look-at point, turned by the
// azimuth (ZAngle) and the elevation (XAngle, within ±π/2), in a Y-up convention.
class TPlotWorldGimbleLock : public TPlotWorld {
public:
  // Drawing size of the primary monitor; view point (−27°, −36°); keyboard and wheel through TCameraLockedInputHandler.
  explicit TPlotWorldGimbleLock(TObject* AOwner);
  std::string ClassName() const override { return "TPlotWorldGimbleLock"; }

  void Assign(const TPlotWorld& Source) override;
  std::unique_ptr<TPlotWorld> Clone(TObject* AOwner) const override;

  void SetZAngle(double Value) override;
  // Clamped to [−π/2, π/2].
  void SetXAngle(double Value) override;
  void SetBoundingBox(const TBox& Value) override;
  void Pan(double X, double Y) override;
  // By X·π of azimuth and Y·π of elevation.
  void Rotate(double X, double Y) override;
  void TopView() override;
  // Azimuth Angle1 + π/2 and elevation −Angle2 (not clamped).
  void SetViewPoint(double Angle1, double Angle2) override;
  // Looks along ADirection.
  void SetLookDirection(const TQvxPointRec& ADirection);
  // Ignored for a field of view below 1e-10 or an eye within 1e-5 of the target.
  void Set3DCamera(const TQvxPointRec& CameraPos, const TQvxPointRec& LookAtPoint, const TQvxPointRec& ViewUpVector,
                   double FieldOfView) override;
  void BackupZoom() override;
  void ZoomPrevious() override;
  void ResetZoom() override;

  void FOV(double Aspect, double& FoVX, double& FoVY) const override;
  void GetClipPlanes(double& ClipNear, double& ClipFar) const override;
  TQvxPointRec LookAtPoint(double) const override { return FLookAtPoint; }
  void GetLightPosition(std::int32_t Index, float& LX, float& LY, float& LZ) const override;
  TQvxPointRec ProjectOnClientRect(const TQvxPointRec& APosition) const override;
  // gluPerspective (vertical field of view / zoom factor, aspect, clip planes)
  // after gluLookAt (eye, look-at point, view-up vector).
  void UpdateScreenVectors() override;

  void SaveToXML(pugi::xml_node& Root) const override;
  void LoadFromXML(const pugi::xml_node& Root) override;

  // Puts the eye at its distance from the look-at point along the angles.
  virtual void UpdateCamera();
  // The azimuth the lights turn with.
  virtual double LightAzimuth() const { return GetZAngle(); }

  const TQvxPointRec& LookAt() const { return FLookAtPoint; }
  bool GotCameraFromInput() const { return FGotCameraFromInput; }
  double FixedFoV() const { return FFixedFoV; }

protected:
  // The unit offset from the look-at point to the eye and the view-up vector, in the world's axes.
  virtual void CameraAxes(TQvxPointRec& AEyeDirection, TQvxPointRec& AUp) const;
  // A light vector in the world's axes.
  virtual TQvxPointRec LightVector(const TQvxPointRec& AVector) const { return AVector; }
  void MoveLookAtPoint(const TQvxPointRec& APoint);

  TQvxPointRec FLookAtPoint;
  bool FGotCameraFromInput = false;
  double FFixedFoV = 0;
};

// The 3D camera of a Z-up model.
class TPlotWorldGimbleLockZTop : public TPlotWorldGimbleLock {
public:
  explicit TPlotWorldGimbleLockZTop(TObject* AOwner);
  std::string ClassName() const override { return "TPlotWorldGimbleLockZTop"; }
  std::unique_ptr<TPlotWorld> Clone(TObject* AOwner) const override;
  // The stored azimuth − π/2; the setter stores the value unchanged.
  double GetZAngle() const override;
  // Passes Angle1 + π/2 on.
  void SetViewPoint(double Angle1, double Angle2) override;
  double LightAzimuth() const override;

protected:
  void CameraAxes(TQvxPointRec& AEyeDirection, TQvxPointRec& AUp) const override;
  TQvxPointRec LightVector(const TQvxPointRec& AVector) const override;
};

// The 2D camera: a view centre and the model window's size at zoom factor 1.
class TPlotWorld2D : public TPlotWorld {
public:
  explicit TPlotWorld2D(TObject* AOwner);
  std::string ClassName() const override { return "TPlotWorld2D"; }

  void Assign(const TPlotWorld& Source) override;
  std::unique_ptr<TPlotWorld> Clone(TObject* AOwner) const override;

  void SetBoundingBox(const TBox& Value) override;
  void Pan(double X, double Y) override;
  void Rotate(double X, double Y) override { Pan(X, Y); }
  // A rectangle less than 1e-5 wide or high is ignored.
  void SetViewPort2D(const TQvxPointRec& TopLeft, const TQvxPointRec& BottomRight) override;
  void BackupZoom() override;
  void ZoomPrevious() override;
  void ResetZoom() override;

  void FOV(double Aspect, double& FoVX, double& FoVY) const override;
  void GetClipPlanes(double& ClipNear, double& ClipFar) const override;
  TQvxPointRec LookAtPoint(double) const override { return {0, 0, 0}; }
  void GetLightPosition(std::int32_t Index, float& LX, float& LY, float& LZ) const override;
  TQvxPointRec ProjectOnClientRect(const TQvxPointRec& APosition) const override;
  // Fits the window to the aspect (the scales keep the fitted values).
  TRRect GetNonInsetViewRect(double Aspect) const override;
  // glOrtho of the view rectangle, no camera transform.
  void UpdateScreenVectors() override;

  void SaveToXML(pugi::xml_node& Root) const override;
  void LoadFromXML(const pugi::xml_node& Root) override;

  const TQvxPointRec& CenterView() const { return FCenterView; }
  double DX() const { return FDX; }
  double DY() const { return FDY; }

private:
  TQvxPointRec FCenterView;
  // Fitted by GetNonInsetViewRect, which the renderer asks while drawing.
  mutable double FDX = 1;
  mutable double FDY = 1;
};

}  // namespace qvx
