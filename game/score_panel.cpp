// The score panel and the rating.
#include <string>

#include "app/form1.h"
#include "game/int16.h"

void Form1::ShowScore() {
  if (State.GameSeconds > 0) {
    // Worked in double from the single scores; kept until the first tick of the clock.
    double rating = (static_cast<double>(State.HitScore) - static_cast<double>(State.MissScore)) /
                    static_cast<double>(static_cast<float>(State.GameSeconds)) * 1000.0;
    State.Rating = roundInt16(rating);
  }
  Label2(0).Caption = std::to_string(State.ShotCount);
  Label2(1).Caption = std::to_string(State.HitCount);
  Label2(2).Caption = std::to_string(State.MissCount);
  Label2(3).Caption = std::to_string(State.GameSeconds);
  Label2(4).Caption = std::to_string(State.Rating);
}
