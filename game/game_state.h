#pragma once
// Everything the main window remembers between events. Booleans are 16-bit -1 (true) and 0.
#include <array>
#include <cstdint>
#include <string>

#include "game/one_based.h"

inline constexpr std::int16_t True = -1;
inline constexpr std::int16_t False = 0;

struct GameState {
  std::int16_t GameOn = 0;
  std::int16_t GameType = 0;  // a GameKind (game/game_kind.h): 0 = 50 shots, 1 = 50 targets, 2 = 50 seconds
  std::int16_t ShotCount = 0;
  std::int16_t MissCount = 0;
  std::int16_t HitCount = 0;
  std::int16_t GameSeconds = 0;
  float SizeFactor = 0;
  std::int16_t IdleSeconds = 0;
  std::int16_t HoleCount = 0;
  float MissScore = 0;
  float HitScore = 0;
  std::int16_t Rating = 0;
  std::int16_t LiderPlace = 0;  // 1..10 the row won by the last game; 11 (or 0 before any game) none
  std::string CurName;
  std::array<std::string, 11> LiderName{};  // rows 1..10; entry 0 unused
  std::array<std::int16_t, 11> LiderRat{};  // rows 1..10; entry 0 unused
  std::array<std::string, 4> SoundPath{};   // cues 1..3; entry 0 unused
  OneBased<std::int16_t> TargetMove;
  std::int16_t SpawnSlot = 0;
  OneBased<std::int16_t> TargetHit;
  OneBased<float> TargetSpeedX;
  OneBased<float> TargetSpeedY;
  OneBased<float> TargetAngle;
  OneBased<float> TargetAngleStep;
  OneBased<float> TargetRadius;
  OneBased<float> TargetCenterX;
  OneBased<float> TargetCenterY;
  float MeLeft = 0;
  float MeTop = 0;
  float MeWidth = 0;
  float MeHeight = 0;
  std::int16_t MeWindowState = 0;
  std::int16_t GameForvard = 0;
  std::int16_t GameSound = 0;
};
