#pragma once
// The two tables a killed saver writes in turn.
#include <cstdint>

#include "app/form1.h"

inline void alternateSave(Form1& form, int k) {
  form.State.CurName = k == 0 ? "Первый" : "Второй игрок с длинным именем";
  for (int i = 1; i <= 10; ++i) form.State.LiderRat[i] = static_cast<std::int16_t>(k * 1000 + 100 - i);
  form.SaveSettings();
}
