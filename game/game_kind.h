#pragma once
// The three kinds of game, by the value GameType holds in memory and in the settings file.
#include <cstdint>

#include "game/game_state.h"

enum class GameKind : std::int16_t { Shots = 0, Targets = 1, Seconds = 2 };

// Every kind ends at 50 of its count: shots, hits or clock seconds.
inline constexpr std::int16_t kGameLength = 50;

// Any other stored value is kept as it was read and is none of the three.
inline GameKind gameKind(const GameState& s) { return static_cast<GameKind>(s.GameType); }
inline void setGameKind(GameState& s, GameKind kind) { s.GameType = static_cast<std::int16_t>(kind); }
