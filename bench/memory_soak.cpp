// Memory over many games: whole 50-shot games played in the real front end on Qt's offscreen
// platform, every frame painted, the resident memory printed as the games go by.
//   memory_soak [GAMES]     (200 by default)
#include <QFile>
#include <cstdio>
#include <cstdlib>

#include "bench/front_end_game.h"

namespace {

long residentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int games = argc > 1 ? std::atoi(argv[1]) : 200;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  zorkun_bench::ShownGame g;
  long at10 = 0;
  std::printf("%8s %14s\n", "games", "resident KiB");
  for (int game = 1; game <= games; ++game) {
    g.start();
    // A tick of motion every step, a new target every fourth, a shot every third: about 150
    // frames a game, with targets coming, moving, shrinking when hit, and holes left behind.
    for (int step = 0; g.form.State.GameOn == True; ++step) {
      if (step % 4 == 0) g.tick(&Form1::Timer2_Timer);
      g.tick(&Form1::MoveTargets);
      if (step % 3 == 0) g.shoot();
      if (step % 40 == 39) g.tick(&Form1::Timer4_Timer);
      zorkun_bench::ShownGame::frame();
    }
    zorkun_bench::ShownGame::frame();
    if (game == 10) at10 = residentKiB();
    if (game == 1 || game == 10 || game % 25 == 0 || game == games) std::printf("%8d %14ld\n", game, residentKiB());
  }
  if (games >= 10)
    std::printf("from game 10 to game %d: %+ld KiB (%+.1f KiB a game)\n", games, residentKiB() - at10,
                double(residentKiB() - at10) / (games - 10));
  return 0;
}
