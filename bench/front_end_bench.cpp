// The front end's share of play, on Qt's offscreen platform: a motion tick of ten targets and a
// shot, each with the sync and the repaint that show it; a second of the game clock.
#include <benchmark/benchmark.h>

#include "bench/front_end_game.h"

namespace {

using zorkun_bench::ShownGame;

void spawnTen(ShownGame& g) {
  for (int i = 0; i < 10; ++i) g.tick(&Form1::Timer2_Timer);
  ShownGame::frame();
}

void ShownMotionTickTenTargets(benchmark::State& st) {
  ShownGame g;
  g.start();
  spawnTen(g);
  for (auto _ : st) {
    g.tick(&Form1::MoveTargets);
    ShownGame::frame();
  }
  st.counters["targets"] = g.form.Image1.count() - 1;
}
BENCHMARK(ShownMotionTickTenTargets);

// From the press to the frame that shows its hole.
void ShownShotToFrame(benchmark::State& st) {
  ShownGame g;
  g.start();
  for (auto _ : st) {
    g.press(3000, 2000);
    ShownGame::frame();
    if (g.form.State.GameOn != True || g.form.Image4.count() > 30) {
      st.PauseTiming();
      g.start();
      st.ResumeTiming();
    }
  }
}
BENCHMARK(ShownShotToFrame);

void ShownGameSecond(benchmark::State& st) {
  ShownGame g;
  g.start();
  spawnTen(g);
  for (auto _ : st) {
    g.tick(&Form1::Timer3_Timer);
    ShownGame::frame();
    if (g.form.State.GameOn != True) {
      st.PauseTiming();
      g.start();
      spawnTen(g);
      st.ResumeTiming();
    }
  }
}
BENCHMARK(ShownGameSecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
