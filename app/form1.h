#pragma once
// The main window: the play area, the score panel, the pause and leaderboard panels, the hidden
// template and library pictures, four timers and two hidden menus. The handlers live with
// their subsystem: app/ (layout, options, start-up), game/, targets/, shooting/, records/.
#include <cstdint>
#include <memory>
#include <string>

#include "game/game_state.h"
#include "toolkit/app.h"
#include "toolkit/control_array.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/menu.h"
#include "toolkit/timer.h"

class Form7;
enum class GameKind : std::int16_t;  // game/game_kind.h

class Form1 : public tk::Form {
 public:
  explicit Form1(tk::App& app);
  ~Form1() override;

  GameState State;

  // Containers come before what they hold, so they outlive it.
  tk::Frame Frame2{*this, "Frame2"};
  tk::Frame Frame1{*this, "Frame1"};
  tk::CommandButton Command1{*this, "Command1"};
  tk::Image Image5{*this, "Image5"};
  tk::Label Label5{*this, "Label5"};
  tk::ControlArray<tk::Image> Image1{*this, "Image1"};
  tk::ControlArray<tk::Image> Image4{*this, "Image4"};
  tk::Image Image2{*this, "Image2"};
  tk::ControlArray<tk::Image> Image3{*this, "Image3"};
  tk::ControlArray<tk::Label> Label1{*this, "Label1"};
  tk::ControlArray<tk::Label> Label2{*this, "Label2"};
  tk::ControlArray<tk::CommandButton> Command2{Frame1, "Command2"};
  tk::CommandButton Command3{Frame2, "Command3"};
  tk::ControlArray<tk::Label> Label3{Frame2, "Label3"};
  tk::ControlArray<tk::TextBox> Text1{Frame2, "Text1"};
  tk::ControlArray<tk::Label> Label4{Frame2, "Label4"};

  tk::Timer Timer1{*this, "Timer1", 50, false};
  tk::Timer Timer2{*this, "Timer2", 1000, false};
  tk::Timer Timer3{*this, "Timer3", 1000, true};
  tk::Timer Timer4{*this, "Timer4", 3000, true};

  tk::Menu mnuGame{"mnuGame", "Игра"};
  tk::Menu mnuGameStart{"mnuGameStart", "Начать игру"};
  tk::Menu mnuGame1{"mnuGame1", "-"};
  tk::Menu mnuGameTypeTime{"mnuGameTypeTime", "50 секунд"};
  tk::Menu mnuGameTypeShoot{"mnuGameTypeShoot", "50 выстрелов"};
  tk::Menu mnuGameTypeTarget{"mnuGameTypeTarget", "50 мишеней"};
  tk::Menu mnuGame2{"mnuGame2", "-"};
  tk::Menu mnuGameLiders{"mnuGameLiders", "Таблица лидеров"};
  tk::Menu mnuGame3{"mnuGame3", "-"};
  tk::Menu MnuGameForvard{"MnuGameForvard", "Поверх остальных окон"};
  tk::Menu MnuGameSound{"MnuGameSound", "Звук"};
  tk::Menu mnuGame11{"mnuGame11", "-"};
  tk::Menu MnuGameAbout{"MnuGameAbout", "О Программе..."};
  tk::Menu mnuGame12{"mnuGame12", "-"};
  tk::Menu MnuGameExit{"MnuGameExit", "Выход"};
  tk::Menu MnuCancel{"MnuCancel", "Отмена"};
  tk::Menu MnuCancel1{"MnuCancel1", "Отменить стрельбу"};

  // The About window while it is open (or until the next one replaces it).
  std::unique_ptr<Form7> About;

  // app/: start-up, layout, options, closing.
  void Form_Load();
  void Form_Resize();
  void Form_QueryUnload(int& cancel, tk::UnloadMode mode);
  void Form_Unload(int& cancel);
  void ApplySettings();
  void ApplyOnTop();
  void PlaySound(int cue);
  void MnuGameForvard_Click();
  void MnuGameSound_Click();
  void MnuGameExit_Click();
  void MnuGameAbout_Click();
  void Label5_MouseDown(int button, int shift, float x, float y);
  void Frame2_MouseDown(int button, int shift, float x, float y);
  // The right button on the play area: pause a running game, else the game menu.
  void RightButtonOnPlayArea();
  // The Menu key or Shift+F10: the game menu wherever a right press would open it.
  void Form_MenuKey();

  // game/: score panel and lifecycle.
  void ShowScore();
  void mnuGameStart_Click();
  void Command1_Click();
  void Command2_Click(int index);
  void MnuCancel1_Click();
  void Timer3_Timer();
  void Timer4_Timer();
  void ClearHoles();
  void ClearTargets();
  void mnuGameTypeShoot_Click();
  void mnuGameTypeTarget_Click();
  void mnuGameTypeTime_Click();

  // targets/: spawner, random numbers, motion.
  std::int16_t RandomBetween(std::int16_t low, std::int16_t high);
  std::int16_t RandomSign();
  void Timer2_Timer();
  void MoveTargets();

  // shooting/: the five press handlers.
  void Form_MouseDown(int button, int shift, float x, float y);
  void Image1_MouseDown(int index, int button, int shift, float x, float y);
  void Image4_MouseDown(int index, int button, int shift, float x, float y);
  void Label1_MouseDown(int index, int button, int shift, float x, float y);
  void Label2_MouseDown(int index, int button, int shift, float x, float y);

  // records/: leaderboard and settings file.
  void PlaceInLiders();
  void mnuGameLiders_Click();
  void Command3_Click();
  void Text1_Change(int index);
  void LoadSettings();
  void DefaultSettings();
  void SaveSettings();
  // Why this run leaves the settings file as it found it (one it cannot read, one made
  // read-only); empty while the file may be written.
  std::string SettingsLeftAlone;

 private:
  void designControls();
  void designMenus();
  void wireEvents();

  // The rules behind the handlers above, each under its own name.
  void pauseOnMinimise();
  void layOut();
  void rememberNormalPlacement();
  void startGame();
  void togglePause();
  void continueGame();
  void abandonGame();
  void exitFromPause();
  void endGame();
  void countGameSecond();
  void sweepHoles();
  void chooseGameKind(GameKind kind);
  void pressOnPlayArea(int button, float offsetX, float offsetY, float x, float y, int target);
  void shoot(float offsetX, float offsetY, float x, float y, int target);
};
