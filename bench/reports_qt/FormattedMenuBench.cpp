// A report menu of 40 formatted captions (sub- and superscripts, Greek
// letters, shortcuts) painted by the menus' style, on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>

#include "bench/support/BenchQtApplication.h"
#include "features/reports/qt/QvxMenuStyle.h"

namespace qvx {
namespace formatted_menu_bench {

void BM_FormattedMenuPaint(benchmark::State& AState) {
  bench::EnsureBenchApplication();
  TQvxMenuStyle style(QStyleFactory::create("Fusion"));
  QMenu menu;
  menu.setStyle(&style);
  const char* captions[] = {"σ'_xx#", "σ'_1#", "u_x#", "γ_s#", "Δu^2#", "|u|", "ε_yy#", "τ_mob#"};
  for (int i = 0; i < AState.range(0); ++i) {
    QAction* action = menu.addAction(QString::fromUtf8(captions[i % 8]) + QStringLiteral(" %1").arg(i));
    action->setProperty(TQvxMenuStyle::kFormattedTextProperty, true);
    if (i % 5 == 0) action->setShortcut(QKeySequence(QStringLiteral("Ctrl+%1").arg(i % 8)));
  }
  menu.ensurePolished();
  menu.adjustSize();
  QImage image(menu.size(), QImage::Format_RGB32);
  for (auto _ : AState) {
    QPainter painter(&image);
    menu.render(&painter);
    painter.end();
    benchmark::DoNotOptimize(image.bits());
  }
}
// Goal of BM_FormattedMenuPaint: a menu of 40 formatted captions painted in at most 5 ms.
BENCHMARK(BM_FormattedMenuPaint)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace formatted_menu_bench
}  // namespace qvx
