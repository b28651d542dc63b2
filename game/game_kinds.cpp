// The three kinds of game: the menu checks, GameType and the window caption.
#include "app/form1.h"
#include "game/game_kind.h"

void Form1::mnuGameTypeShoot_Click() { chooseGameKind(GameKind::Shots); }
void Form1::mnuGameTypeTarget_Click() { chooseGameKind(GameKind::Targets); }
void Form1::mnuGameTypeTime_Click() { chooseGameKind(GameKind::Seconds); }

// Only the chosen item carries the check mark; the marks are set in menu order.
void Form1::chooseGameKind(GameKind kind) {
  mnuGameTypeShoot.Checked = kind == GameKind::Shots;
  mnuGameTypeTarget.Checked = kind == GameKind::Targets;
  mnuGameTypeTime.Checked = kind == GameKind::Seconds;
  setGameKind(State, kind);
  switch (kind) {
    case GameKind::Shots:
      Caption = "Зоркун 50 выстрелов";
      break;
    case GameKind::Targets:
      Caption = "Зоркун 50 мишеней";
      break;
    case GameKind::Seconds:
      Caption = "Зоркун 50 секунд";
      break;
  }
}
