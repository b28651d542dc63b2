#pragma once
// The main window, loaded and shown headless on the virtual clock with the fake services.
#include <gtest/gtest.h>

#include <memory>

#include "app/form1.h"
#include "toolkit/testing/fake_services.h"
#include "toolkit/virtual_clock.h"

struct MainWindow : ::testing::Test {
  tk::FakeServices services;
  tk::VirtualClock clock;
  tk::App app{services, clock};
  std::unique_ptr<Form1> form;

  void SetUp() override { open(); }

  void open() {
    form = std::make_unique<Form1>(app);
    form->load();
    form->show();
    resizeTo(8000, 6000);
  }

  // The user drags the window to a new outer size.
  void resizeTo(float w, float h) { form->platformPlacement({form->Left(), form->Top(), w, h}); }

  void startGame() { form->mnuGameStart.click(); }

  // The menu popped up last, or null.
  tk::Menu* lastPopup() const { return services.popups.empty() ? nullptr : services.popups.back().second; }

  // A press at client coordinates, routed as the window routes it.
  void press(int button, float x, float y) { form->press(button, 0, x, y); }

  GameState& state() { return form->State; }
};
