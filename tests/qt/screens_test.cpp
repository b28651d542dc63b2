// A desktop of two screens side by side, as the platform reports it: each screen's area reaches
// the game, and a window saved on the second screen opens there rather than on the first.
// Runs on the offscreen platform set up with two screens (CTest's screens_two).
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <memory>

#include "app/form1.h"
#include "records/settings_file.h"
#include "records/settings_place.h"
#include "tests/qt/qt_harness.h"
#include "toolkit/qt/form_window.h"

namespace {

using namespace zorkun_test;

TEST(SeveralScreens, AWindowSavedOnTheSecondScreenOpensThere) {
  if (QGuiApplication::screens().size() != 2) GTEST_SKIP() << "needs the platform's two screens (screens_two)";
  QTemporaryDir folder;
  TestServices services{folder.path()};
  const std::vector<tk::ScreenArea> areas = services.screenAreas();
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0].left, 0);
  EXPECT_EQ(areas[0].width, 15360);
  EXPECT_EQ(areas[1].left, 15360);
  EXPECT_EQ(areas[1].height, 11520);

  QFile file(QString::fromStdString(settings::placeOf(services).readFrom));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(("[General]\r\n" + settings::versionLine(services.program()) +
              "\r\nMeLeft=19500\r\nMeTop=1500\r\nMeWidth=9000\r\n"
              "MeHeight=6750\r\nGameForvard=0\r\n")
                 .c_str());
  file.close();

  tk::qt::QtClock clock;
  tk::App app{services, clock};
  auto form = std::make_unique<Form1>(app);
  auto front = std::make_unique<tk::qt::FrontEnd>(app, services, clock);
  form->load();
  form->show();
  front->sync();
  settle();
  EXPECT_EQ(form->normalPlacement(), (tk::Rect{19500, 1500, 9000, 6750}));
  const tk::qt::FormWindow* window = front->window(*form);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(1300, 100));
  EXPECT_EQ(window->screen(), QGuiApplication::screens()[1]);
  front.reset();
  form.reset();
  settle();
}

}  // namespace
