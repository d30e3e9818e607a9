// Renders a chart control offscreen into an image of a given size and finds a
// colour in it: along a polyline of the chart's values (a series' path), in a
// rectangle, or anywhere. Chart and chart-window tests share it.
//
//   TQueltoChart chart;
//   const QImage image = test::RenderChart(chart, QSize(800, 500));
//   EXPECT_GT(test::ColourAlongPath(chart, image, xs, ys, Qt::red), 0.9);
#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <cmath>
#include <cstdlib>
#include <span>

#include "features/curves/qt/QueltoChart.h"

namespace qvx::test {

inline QImage RenderChart(TQueltoChart& AChart, QSize ASize) {
  AChart.resize(ASize);
  AChart.show();
  QApplication::processEvents();
  AChart.PrepareToPaint();
  QApplication::processEvents();
  AChart.PrepareToPaint();
  QImage image(ASize, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  AChart.render(&painter);
  painter.end();
  return image;
}

// Close to the colour in each channel.
inline bool NearColour(QRgb APixel, const QColor& AColour, int ATolerance = 60) {
  return std::abs(qRed(APixel) - AColour.red()) <= ATolerance &&
         std::abs(qGreen(APixel) - AColour.green()) <= ATolerance &&
         std::abs(qBlue(APixel) - AColour.blue()) <= ATolerance;
}

// Whether the colour lies within ARadius pixels of the point.
inline bool ColourNear(const QImage& AImage, QPoint APoint, const QColor& AColour, int ARadius = 2) {
  for (int dy = -ARadius; dy <= ARadius; ++dy) {
    for (int dx = -ARadius; dx <= ARadius; ++dx) {
      const QPoint p(APoint.x() + dx, APoint.y() + dy);
      if (AImage.rect().contains(p) && NearColour(AImage.pixel(p), AColour)) return true;
    }
  }
  return false;
}

// The share of sample positions along the path of the values (straight
// between them, every 4 pixels) that have the colour near them.
inline double ColourAlongPath(const TQueltoChart& AChart, const QImage& AImage, std::span<const double> AX,
                              std::span<const double> AY, const QColor& AColour) {
  int samples = 0, hits = 0;
  const QAbstractSeries* reference = AChart.chart()->series().isEmpty() ? nullptr : AChart.chart()->series().front();
  for (std::size_t i = 0; i + 1 < AX.size() && i + 1 < AY.size(); ++i) {
    const QPointF a = AChart.mapFromScene(
        AChart.chart()->mapToPosition(QPointF(AX[i], AY[i]), const_cast<QAbstractSeries*>(reference)));
    const QPointF b = AChart.mapFromScene(
        AChart.chart()->mapToPosition(QPointF(AX[i + 1], AY[i + 1]), const_cast<QAbstractSeries*>(reference)));
    const int steps = std::max(1, static_cast<int>(std::hypot(b.x() - a.x(), b.y() - a.y()) / 4.0));
    for (int s = 0; s <= steps; ++s) {
      const QPointF p = a + (b - a) * (static_cast<double>(s) / steps);
      ++samples;
      if (ColourNear(AImage, p.toPoint(), AColour)) ++hits;
    }
  }
  return samples == 0 ? 0.0 : static_cast<double>(hits) / samples;
}

// Pixels of the colour in the rectangle (the whole image when empty).
inline int CountColour(const QImage& AImage, const QColor& AColour, QRect ARect = {}, int ATolerance = 60) {
  const QRect r = ARect.isNull() ? AImage.rect() : ARect.intersected(AImage.rect());
  int count = 0;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      if (NearColour(AImage.pixel(x, y), AColour, ATolerance)) ++count;
    }
  }
  return count;
}

}  // namespace qvx::test
