// A paint device that keeps the texts painted on it, in painting order: a
// widget rendered onto it (QWidget::render) tells which texts its grab shows,
// cell by cell, without reading pixels. Shapes and pictures are ignored.
//
//   TextRecordingPaintDevice device(form->size());
//   form->render(&device);
//   EXPECT_TRUE(device.Contains("kN/m³"));
#pragma once

#include "ScreenMetricsPaintDevice.h"

#include <QPaintEngine>
#include <QString>
#include <QStringList>

#include <memory>

namespace qvx::test {

class TextRecordingPaintDevice final : public ScreenMetricsPaintDevice {
public:
  explicit TextRecordingPaintDevice(QSize ASize)
      : ScreenMetricsPaintDevice(ASize), FEngine(std::make_unique<Engine>(this)) {}
  ~TextRecordingPaintDevice() override = default;

  QPaintEngine* paintEngine() const override { return FEngine.get(); }
  const QStringList& Texts() const { return FTexts; }
  bool Contains(const QString& AText) const { return FTexts.contains(AText); }
  // The index of the first text at or after AFrom that equals AText; -1 when none.
  int IndexOf(const QString& AText, int AFrom = 0) const { return FTexts.indexOf(AText, AFrom); }

private:
  class Engine final : public QPaintEngine {
  public:
    explicit Engine(TextRecordingPaintDevice* ADevice) : QPaintEngine(AllFeatures), FDevice(ADevice) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem& AItem) override { FDevice->FTexts.push_back(AItem.text()); }
    Type type() const override { return User; }

  private:
    TextRecordingPaintDevice* FDevice;
  };

  std::unique_ptr<Engine> FEngine;
  QStringList FTexts;
};

}  // namespace qvx::test
