// The leaderboard: placing a finished game, naming the won row, showing and closing the table.
#include <string>

#include "app/form1.h"

void Form1::PlaceInLiders() {
  // Climbs from row 10 while strictly better than the row above; ties stay below.
  for (int n = 10; n >= 1; --n) {
    if (State.Rating <= State.LiderRat[n]) break;
    State.LiderPlace = static_cast<std::int16_t>(n);
    std::string oldName = State.LiderName[n];
    std::int16_t oldRat = State.LiderRat[n];
    State.LiderName[n] = State.CurName;
    State.LiderRat[n] = State.Rating;
    if (n < 10) {
      State.LiderName[n + 1] = oldName;
      State.LiderRat[n + 1] = oldRat;
    }
  }
  for (int i = 1; i <= 10; ++i) {
    Text1(i).setText(State.LiderName[i]);
    Label4(i).Caption = std::to_string(State.LiderRat[i]);
    const bool won = i == State.LiderPlace;
    const tk::Colour back = won ? tk::colours::Green : tk::colours::White;
    Text1(i).BackColor = back;
    Label4(i).BackColor = back;
    Label3(i).BackColor = back;
    Text1(i).Locked = !won;
  }
}

void Form1::mnuGameLiders_Click() {
  for (int i = 1; i <= 10; ++i) Text1(i).Locked = true;
  Image5.Visible = true;
  Image5.bringToFront();
  Frame2.Visible = true;
  Label5.Visible = false;
}

void Form1::Command3_Click() {
  Image5.Visible = false;
  Frame2.Visible = false;
  Label5.Visible = true;
}

void Form1::Text1_Change(int index) {
  State.LiderName[index] = Text1(index).Text();
  if (index == State.LiderPlace) State.CurName = Text1(index).Text();
}
