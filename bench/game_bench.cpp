// The game's hot paths, timed headless: what a motion tick, a spawn, a shot, the score panel
// and a whole game cost, apart from drawing.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/form1.h"
#include "toolkit/testing/fake_services.h"
#include "toolkit/virtual_clock.h"

namespace {

struct Game {
  tk::FakeServices services;
  tk::VirtualClock clock;
  tk::App app{services, clock};
  Form1 form{app};

  Game() {
    services.sounds.reserve(1 << 16);
    form.load();
    form.show();
    form.platformPlacement({0, 0, 8000, 6000});
    clock.advance(5000);
    form.mnuGameTypeTime.click();
    form.mnuGameStart.click();
  }
  void spawnAll() {
    for (int i = 0; i < 10; ++i) form.Timer2_Timer();
  }
};

void MotionTickTenTargets(benchmark::State& st) {
  Game g;
  g.spawnAll();
  for (auto _ : st) g.form.MoveTargets();
  st.counters["targets"] = g.form.Image1.count() - 1;
}
BENCHMARK(MotionTickTenTargets);

void SpawnTick(benchmark::State& st) {
  Game g;
  g.spawnAll();
  for (auto _ : st) {
    g.form.Image1(1).Visible = false;  // slot 1 free again: every tick refills it
    g.form.Timer2_Timer();
  }
}
BENCHMARK(SpawnTick);

void ShotOnBackground(benchmark::State& st) {
  Game g;
  for (auto _ : st) {
    g.form.press(tk::LeftButton, 0, 4000, 3000);
    if (g.form.State.HoleCount >= 30) {
      st.PauseTiming();
      g.form.ClearHoles();
      st.ResumeTiming();
    }
  }
}
BENCHMARK(ShotOnBackground);

void ShowScore(benchmark::State& st) {
  Game g;
  g.form.State.GameSeconds = 17;
  g.form.State.HitScore = 12.5f;
  for (auto _ : st) g.form.ShowScore();
}
BENCHMARK(ShowScore);

// A whole 50-second game with a press every 100 ms, on a live target when there is one.
void FiftySecondGame(benchmark::State& st) {
  for (auto _ : st) {
    auto g = std::make_unique<Game>();
    Form1& f = g->form;
    while (f.State.GameOn == True) {
      g->clock.advance(100);
      float x = 4000, y = 3000;
      for (int i = 1; i < f.Image1.count(); ++i) {
        const tk::Image& t = f.Image1(i);
        if (t.Visible && f.State.TargetHit(i) == False) {
          x = t.Left + t.Width / 2;
          y = t.Top + t.Height / 2;
          break;
        }
      }
      f.press(tk::LeftButton, 0, x, y);
    }
    benchmark::DoNotOptimize(f.State.Rating);
  }
}
BENCHMARK(FiftySecondGame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
