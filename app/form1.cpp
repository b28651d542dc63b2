// Form1's controls, menus and timers at their design values, and the wiring of their events.
#include "app/form1.h"

#include <string>

#include "app/form7.h"

namespace {

const tk::Font kPanelFont{"MS Sans Serif", 9.75f, true};

// Positions count from the container's own corner. The buttons of Frame1 start at 180 and are 2415
// wide, which leaves 180 free on the right of its 2775.
void place(tk::Control& c, float left, float top, float width, float height) {
  c.Left = left;
  c.Top = top;
  c.Width = width;
  c.Height = height;
}

}  // namespace

// The wiring comes last on purpose. The size set in designControls raises Resize at once, and with
// the handler already in place Form_Resize would reach Label1(4) before design has created it.
Form1::Form1(tk::App& app) : tk::Form(app, "Form1") {
  designControls();
  designMenus();
  wireEvents();
}

// Defined here and not in the header, where Form7 is only declared: destroying the unique_ptr in
// About needs the complete type from app/form7.h.
Form1::~Form1() = default;

void Form1::designControls() {
  Caption = "Зоркун 50 секунд";
  Icon.source = "icon.svg";
  BorderStyle = tk::WindowBorder::Sizable;
  // Design client size 10380 x 6570; start-up places the window from the settings.
  setWidth(10380);
  setHeight(6570);

  // Only the size of the two frames lasts. layOut computes Left and Top afresh from the client
  // area whenever the window is resized.
  place(Frame2, 3600, 1260, 3915, 3915);
  Frame2.Visible = false;
  Frame2.Caption = "Рейтинг ";
  place(Frame1, 360, 1200, 2775, 1635);
  Frame1.Visible = false;
  Frame1.Caption = "Пауза ";

  place(Command1, 9360, 120, 675, 375);
  Command1.Caption = "Пауза";
  // Cancel ties the button to Esc, so it works without being seen: Form_Load moves it to Left =
  // 675 * -1.5 = -1012.5, wholly past the left edge.
  Command1.Cancel = true;

  place(Image5, 0, 0, 855, 795);
  Image5.Visible = false;

  // The label takes the presses that land on it, so it has its own handler for opening the game
  // menu. layOut centres it across and puts an eighth of the spare height above it.
  place(Label5, 2640, 300, 3735, 675);
  Label5.Caption = "Для начала игры нажмите правую кнопку мыши";
  Label5.Alignment = tk::Alignment::Center;
  Label5.BackStyle = tk::BackStyle::Transparent;
  Label5.Font = {"MS Sans Serif", 12.0f, false};
  Label5.WordWrap = true;

  tk::Image& target = Image1.design(0);
  place(target, 8640, 4440, 480, 480);
  target.Visible = false;
  target.Stretch = true;

  tk::Image& hole = Image4.design(0);
  place(hole, 9540, 540, 480, 480);
  hole.Visible = false;
  hole.Stretch = true;
  hole.Picture = tk::Picture{"hole.svg"};

  place(Image2, 8940, 540, 480, 480);
  Image2.Visible = false;
  Image2.Picture = tk::Picture{"cursor.svg"};

  // The places follow no even step, so they are listed. The index ties place and file together: k
  // = 3 gives 8400, 2640 and target-3.svg.
  static constexpr float kLibraryPlaces[10][2] = {{8400, 1260}, {8400, 1740}, {8400, 2160}, {8400, 2640}, {8460, 3180},
                                                  {8940, 1320}, {9000, 1860}, {8940, 2400}, {9000, 2820}, {9000, 3300}};
  for (int k = 0; k < 10; ++k) {
    tk::Image& pic = Image3.design(k);
    place(pic, kLibraryPlaces[k][0], kLibraryPlaces[k][1], 480, 480);
    pic.Visible = false;
    pic.Stretch = true;
    pic.Picture = tk::Picture{"target-" + std::to_string(k) + ".svg"};
  }

  static const std::string kCaptions[5] = {"Выстрелы:", "Мишени:", "Промахи:", "Время:", "Рейтинг:"};
  for (int i = 0; i < 5; ++i) {
    // Rows are 240 apart but 255 high, so neighbours overlap by 15 here. layOut later stacks them
    // by their real heights, starting with row 4 at the bottom edge, so all five rows must exist
    // by then.
    float top = 5160 + 240.0f * static_cast<float>(i);
    tk::Label& name = Label1.design(i);
    place(name, 60, top, 855, 255);
    name.Caption = kCaptions[i];
    name.BackStyle = tk::BackStyle::Transparent;
    tk::Label& value = Label2.design(i);
    place(value, 900, top, 435, 255);
    value.Caption = std::string("0");  // a temporary: GCC 12 warns falsely on this assignment
    value.Alignment = tk::Alignment::Right;
    value.BackStyle = tk::BackStyle::Transparent;
  }
  Label1(4).ForeColor = tk::colours::Blue;
  Label2(4).ForeColor = tk::colours::Blue;

  static const std::string kPauseCaptions[3] = {"Продолжить текущую игру", "Завершить текущую игру",
                                                "Выйти из программы"};
  // The index reaches Command2_Click unchanged, so the order of the captions must match the
  // choices made there. The tops are 240, 660 and 1080; the last button ends at 1455, inside the
  // frame's 1635.
  for (int i = 0; i < 3; ++i) {
    tk::CommandButton& b = Command2.design(i);
    place(b, 180, 240 + 420.0f * static_cast<float>(i), 2415, 375);
    b.Caption = kPauseCaptions[i];
  }
  Command2(0).Default = true;

  // Centred in Frame2, with 1140 on either side of 1635 in 3915, and below the tenth row, which
  // ends at 3000 + 285 = 3285.
  place(Command3, 1140, 3420, 1635, 375);
  Command3.Caption = "ОК";
  // Rows count from 1 because the same index selects State.LiderName and State.LiderRat when
  // ApplySettings fills the table and Form_Unload reads it back. Row 1 starts at 300, which leaves
  // room for the frame's caption.
  for (int i = 1; i <= 10; ++i) {
    float top = 300.0f * static_cast<float>(i);
    tk::Label& number = Label3.design(i);
    place(number, 180, top, 405, 285);
    number.Caption = std::to_string(i) + ".";
    number.BorderStyle = tk::BorderStyle::FixedSingle;
    number.Alignment = tk::Alignment::Right;
    number.BackColor = tk::colours::White;
    number.Font = kPanelFont;
    tk::TextBox& name = Text1.design(i);
    place(name, 600, top, 2115, 285);
    // Text1.Change has no handler yet, so filling the rows here cannot run Text1_Change.
    name.setText("Зоркун");
    name.Locked = true;
    name.BackColor = tk::colours::White;
    name.Font = kPanelFont;
    tk::Label& rating = Label4.design(i);
    place(rating, 2730, top, 975, 285);
    // The caption must stay a readable number: Form_Unload parses it back into State.LiderRat
    // before saving.
    rating.Caption = "100";
    rating.BorderStyle = tk::BorderStyle::FixedSingle;
    rating.Alignment = tk::Alignment::Right;
    rating.BackColor = tk::colours::White;
    rating.Font = kPanelFont;
  }
  Text1(1).ForeColor = tk::colours::ButtonText;
  Text1(2).ForeColor = tk::colours::ButtonText;
  Label3(1).ForeColor = tk::colours::Black;
}

void Form1::designMenus() {
  for (tk::Menu* item :
       {&mnuGameStart, &mnuGame1, &mnuGameTypeTime, &mnuGameTypeShoot, &mnuGameTypeTarget, &mnuGame2, &mnuGameLiders,
        &mnuGame3, &MnuGameForvard, &MnuGameSound, &mnuGame11, &MnuGameAbout, &mnuGame12, &MnuGameExit})
    mnuGame.add(*item);
  // The menu is opened only through popupMenu, on a right press or the Menu key, and so is kept
  // out of sight otherwise.
  mnuGame.Visible = false;
  mnuGameTypeTime.Checked = true;
  // These check marks are the options themselves: ApplyOnTop and PlaySound read them directly.
  // ApplySettings sets both from the settings, and Form_Unload copies them back into State.
  MnuGameForvard.Checked = true;
  MnuGameSound.Checked = true;
  MnuCancel.add(MnuCancel1);
  MnuCancel.Visible = false;
}

// Every handler captures this, so the form must stay at the address where it was built.
void Form1::wireEvents() {
  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  QueryUnload = [this](int& cancel, tk::UnloadMode mode) { Form_QueryUnload(cancel, mode); };
  Unload = [this](int& cancel) { Form_Unload(cancel); };
  MouseDown = [this](int b, int s, float x, float y) { Form_MouseDown(b, s, x, y); };
  MenuKey = [this] { Form_MenuKey(); };

  // A control array passes the element's index first, so one handler serves the whole array.
  // Targets, holes and score labels are wired separately from the form's own MouseDown, and so a
  // press on any of them has its own way in.
  Image1.MouseDown = [this](int i, int b, int s, float x, float y) { Image1_MouseDown(i, b, s, x, y); };
  Image4.MouseDown = [this](int i, int b, int s, float x, float y) { Image4_MouseDown(i, b, s, x, y); };
  Label1.MouseDown = [this](int i, int b, int s, float x, float y) { Label1_MouseDown(i, b, s, x, y); };
  Label2.MouseDown = [this](int i, int b, int s, float x, float y) { Label2_MouseDown(i, b, s, x, y); };
  Label5.MouseDown = [this](int b, int s, float x, float y) { Label5_MouseDown(b, s, x, y); };
  Frame2.MouseDown = [this](int b, int s, float x, float y) { Frame2_MouseDown(b, s, x, y); };

  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this](int i) { Command2_Click(i); };
  Command3.Click = [this] { Command3_Click(); };
  Text1.Change = [this](int i) { Text1_Change(i); };

  // The interval is 50 against 1000 for Timer2, so targets move about twenty times for each tick
  // of Timer2 while both run.
  Timer1.TimerEvent = [this] { MoveTargets(); };
  Timer2.TimerEvent = [this] { Timer2_Timer(); };
  Timer3.TimerEvent = [this] { Timer3_Timer(); };
  Timer4.TimerEvent = [this] { Timer4_Timer(); };

  mnuGameStart.Click = [this] { mnuGameStart_Click(); };
  mnuGameTypeTime.Click = [this] { mnuGameTypeTime_Click(); };
  mnuGameTypeShoot.Click = [this] { mnuGameTypeShoot_Click(); };
  mnuGameTypeTarget.Click = [this] { mnuGameTypeTarget_Click(); };
  mnuGameLiders.Click = [this] { mnuGameLiders_Click(); };
  MnuGameForvard.Click = [this] { MnuGameForvard_Click(); };
  MnuGameSound.Click = [this] { MnuGameSound_Click(); };
  MnuGameAbout.Click = [this] { MnuGameAbout_Click(); };
  MnuGameExit.Click = [this] { MnuGameExit_Click(); };
  MnuCancel1.Click = [this] { MnuCancel1_Click(); };
}
