// Painting the windowless controls: what a change repaints, and how pictures, labels and lines
// come out on the surface.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <functional>

#include "toolkit/app.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/qt/painting.h"
#include "toolkit/testing/fake_services.h"
#include "toolkit/virtual_clock.h"

namespace {

// The form the tests paint: two pictures, a label and a line, each registered with the form as it
// is constructed. Declaration order sets the stacking, so Front lies over Back until a test calls
// bringToFront. The tests change these controls, sync a layer to learn which pixels are dirty,
// then paint the layer into an image and inspect its pixels; a change reaches the layer through
// sync, so sync comes before paint.
struct Surface : tk::Form {
  explicit Surface(tk::App& app) : tk::Form(app, "Surface") {}
  tk::Image Back{*this, "Back"};
  tk::Image Front{*this, "Front"};
  tk::Label Caption{*this, "Caption"};
  tk::Line Rule{*this, "Rule"};
};

// All four measures are in twips; at the 15 twips per pixel used here, 3000 becomes 200 pixels.
void place(tk::Control& c, float left, float top, float width, float height) {
  c.Left = left, c.Top = top, c.Width = width, c.Height = height;
}

// The tests' pixel numbers derive from this layout. Front starts at 240 / 15 = 16 and ends at 48,
// so it overlaps Back in the square from 16 to 32. The caption fills x 200 to 299 and y 0 to 19,
// and the rule runs 100 pixels along y = 100. Moving a control here means recomputing the
// rectangles and scan ranges below.
void design(Surface& form) {
  place(form.Back, 0, 0, 480, 480);  // 32 x 32 pixels at 15 twips each
  form.Back.Picture = tk::Picture{"target-1.svg"};
  form.Back.Stretch = true;
  place(form.Front, 240, 240, 480, 480);
  form.Front.Picture = tk::Picture{"target-2.svg"};
  form.Front.Stretch = true;
  place(form.Caption, 3000, 0, 1500, 300);
  form.Caption.Caption = "Мишени:";
  form.Rule.X1 = 0, form.Rule.Y1 = 1500, form.Rule.X2 = 1500, form.Rule.Y2 = 1500;
  form.Rule.BorderWidth = 2;
}

// Member order matters: app is built from services and clock, and form from app, so each must be
// declared before its user and is destroyed after it.
struct Layer : ::testing::Test {
  tk::FakeServices services;
  tk::VirtualClock clock;
  tk::App app{services, clock};
  Surface form{app};
  tk::qt::WindowlessLayer layer;
  QPalette palette;

  void SetUp() override {
    design(form);
    layer.sync(form, 15, palette);
  }

  // The default size takes in the caption's right edge at 300 and the rule's last row at 101. The
  // white ground lets the tests count each non-white pixel as ink.
  QImage paint(QSize size = {320, 120}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    layer.paint(painter, QRegion(image.rect()), 1.0);
    return image;
  }
};

TEST_F(Layer, ARepaintCoversWhatChangedAndSparesTheRest) {
  const struct {
    const char* change;
    std::function<void(Surface&)> apply;
    // An empty rectangle demands no repaint. For the moved picture, | on two QRects gives their
    // bounding rectangle, 132 x 32, so the gap between the old and new places must be dirty too.
    QRect mustRepaint;  // pixels
    QRect mustSpare;
  } cases[] = {
      {"nothing", [](Surface&) {}, {}, {0, 0, 320, 120}},
      {"a picture moved",
       [](Surface& f) { f.Back.Left = 1500; },
       QRect(0, 0, 32, 32) | QRect(100, 0, 32, 32),
       {200, 0, 100, 20}},
      {"a picture hidden", [](Surface& f) { f.Front.Visible = false; }, {16, 16, 32, 32}, {200, 0, 100, 20}},
      {"a hit target shrinking",
       [](Surface& f) { f.Front.Width = f.Front.Height = 405; },
       {16, 16, 32, 32},
       {200, 0, 100, 20}},
      {"the lower picture brought to the front",
       [](Surface& f) { f.Back.bringToFront(); },
       {16, 16, 16, 16},
       {200, 0, 100, 20}},
      {"a caption changed", [](Surface& f) { f.Caption.Caption = "Промахи:"; }, {200, 0, 100, 20}, {0, 0, 48, 48}},
      {"a picture changed",
       [](Surface& f) { f.Back.Picture = tk::Picture{"target-7.svg"}; },
       {0, 0, 32, 32},
       {200, 0, 100, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    // A new form and layer for each case keep one change from showing up in the next case's dirty
    // region.
    Surface surface(app);
    design(surface);
    tk::qt::WindowlessLayer shown;
    // This first sync sets the baseline and its region is dropped; the second one reports only
    // what the change touched.
    shown.sync(surface, 15, palette);
    c.apply(surface);
    const QRegion dirty = shown.sync(surface, 15, palette);
    if (!c.mustRepaint.isEmpty()) {
      // Subtracting checks full coverage. QRegion::contains with a rectangle would already be true
      // for a partial overlap.
      EXPECT_TRUE((QRegion(c.mustRepaint) - dirty).isEmpty()) << "not all repainted";
    }
    EXPECT_FALSE(dirty.intersects(c.mustSpare)) << "repaints more than changed";
  }
}

TEST_F(Layer, PicturesLabelsAndLinesPaintWhereTheirTwipsSay) {
  const QImage image = paint();
  // The stretched picture covers its 32-pixel square and nothing to the right of the front one.
  int inked = 0;
  // These 48 x 48 pixels hold both pictures, 0 to 32 and 16 to 48.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) inked += image.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_GT(inked, 400);
  for (int y = 0; y < 48; ++y) EXPECT_EQ(image.pixel(60, y), qRgb(255, 255, 255));
  // The opaque label fills its box with the button face.
  EXPECT_EQ(QColor(image.pixel(299, 19)), palette.color(QPalette::Button));
  // A 2-pixel rule at y = 100 fills rows 100 and 101.
  for (int y : {100, 101}) EXPECT_EQ(QColor(image.pixel(50, y)), palette.color(QPalette::WindowText)) << y;
  for (int y : {99, 102}) EXPECT_EQ(image.pixel(50, y), qRgb(255, 255, 255)) << y;
}

TEST_F(Layer, CaptionsFollowTheirAlignment) {
  // Hidden pictures and a see-through background leave the glyphs as the only dark pixels in the
  // scanned strip.
  form.Back.Visible = form.Front.Visible = false;
  form.Caption.BackStyle = tk::BackStyle::Transparent;
  form.Caption.Caption = "1.";
  const struct {
    tk::Alignment alignment;
    // The box spans 200 to 300, so left and right allow 30 pixels from their edge, and center
    // allows 15 either side of 250.
    int inkFrom, inkTo;  // the ink's horizontal span lies within, in pixels
  } cases[] = {{tk::Alignment::Left, 200, 230}, {tk::Alignment::Right, 270, 300}, {tk::Alignment::Center, 235, 265}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.alignment));
    form.Caption.Alignment = c.alignment;
    layer.sync(form, 15, palette);
    const QImage image = paint();
    // Both start values lie outside the image, so a caption that draws nothing leaves right at -1
    // and stops at the assertion below. The scan reaches 10 pixels past the box on either side to
    // catch ink that strays out of it.
    int left = 1000, right = -1;
    for (int y = 0; y < 20; ++y)
      for (int x = 190; x < 310; ++x)
        if (qGray(image.pixel(x, y)) < 128) left = std::min(left, x), right = std::max(right, x);
    ASSERT_GE(right, 0) << "no ink";
    EXPECT_GE(left, c.inkFrom);
    EXPECT_LE(right, c.inkTo);
  }
}

TEST_F(Layer, AWordWiderThanItsSeeThroughLabelShowsWholeAndIsRepaintedWhole) {
  // A score value: right-aligned in 29 pixels, too narrow for a long negative rating.
  form.Back.Visible = form.Front.Visible = false;
  place(form.Caption, 3000, 0, 435, 255);
  form.Caption.BackStyle = tk::BackStyle::Transparent;
  form.Caption.Alignment = tk::Alignment::Right;
  form.Caption.Caption = "-13630";
  // Measured against the design synced in SetUp. The overhang lies left of 200, where neither the
  // old label box nor the pictures reached, so it is dirty only if the layer counts the word's
  // real extent and not just the box.
  const QRegion dirty = layer.sync(form, 15, palette);
  const QImage image = paint();
  int left = 1000;
  for (int y = 0; y < 17; ++y)
    for (int x = 150; x < 230; ++x)
      if (qGray(image.pixel(x, y)) < 128) left = std::min(left, x);
  EXPECT_LT(left, 200) << "the minus sign left of the label's box is drawn";
  EXPECT_TRUE(dirty.contains(QPoint(left, 8)) || dirty.contains(QRect(left, 0, 1, 17))) << "and repainted";
  form.Caption.Caption = "5";
  // The short text does not reach these pixels, so the layer has to remember how far the previous
  // text was drawn.
  const QRegion after = layer.sync(form, 15, palette);
  EXPECT_TRUE(after.contains(QRect(left, 0, 200 - left, 17))) << "the wide word's pixels are cleared again";
}

// A caption's layout is kept from paint to paint; it must come out as Qt's own text drawing
// draws it: aligned, wrapped at word boundaries, at the top of its box.
TEST_F(Layer, ACaptionKeptLaidOutLooksAsQtDrawsItAfresh) {
  // The whole image is compared below, so everything but the caption must be out of sight.
  form.Back.Visible = form.Front.Visible = form.Rule.Visible = false;
  form.Caption.BackStyle = tk::BackStyle::Transparent;
  tk::Font large;
  large.size = 12;
  const struct {
    const char* caption;
    tk::Alignment alignment;
    float width;  // twips
    tk::Font font;
  } cases[] = {
      {"Выстрелы:", tk::Alignment::Left, 1500, {}},
      {"17", tk::Alignment::Right, 435, {}},
      {"Для начала игры нажмите правую кнопку мыши", tk::Alignment::Center, 3735, large},
      {"Для начала игры нажмите правую кнопку мыши", tk::Alignment::Left, 2000, {}},
      {"Рейтинг:", tk::Alignment::Center, 1200, large},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    place(form.Caption, 300, 150, c.width, 1200);
    form.Caption.Caption = c.caption;
    form.Caption.Alignment = c.alignment;
    form.Caption.Font = c.font;
    layer.sync(form, 15, palette);
    // The second round paints without another sync, so nothing has changed and the kept layout is
    // used.
    for (int round = 0; round < 2; ++round) {  // laid out, then kept
      const QImage shown = paint();
      QImage fresh(shown.size(), QImage::Format_RGB32);
      fresh.fill(Qt::white);
      QPainter painter(&fresh);
      // A width of 2000 twips is 133.33 pixels; taking the box from pixelRect leaves the rounding
      // to the toolkit instead of repeating it here.
      const QRect box = tk::qt::pixelRect(300, 150, c.width, 1200, 15);
      // With the reference clipped to the box, equality also means the layer puts no ink outside
      // it for these captions.
      painter.setClipRect(box);
      painter.setFont(tk::qt::qtFont(c.font));
      painter.setPen(palette.color(QPalette::ButtonText));
      const int align = c.alignment == tk::Alignment::Right    ? Qt::AlignRight
                        : c.alignment == tk::Alignment::Center ? Qt::AlignHCenter
                                                               : Qt::AlignLeft;
      painter.drawText(box, Qt::AlignTop | Qt::TextWordWrap | align, QString::fromUtf8(c.caption));
      // Painting has to be finished before the image is read.
      painter.end();
      int inked = 0;
      for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) inked += shown.pixel(x, y) != qRgb(255, 255, 255);
      // Without this, two blank images would pass as equal.
      EXPECT_GT(inked, 20) << "the caption is drawn";
      EXPECT_EQ(shown, fresh);
    }
  }
}

TEST_F(Layer, AMissingPictureShowsAsAPlaceholderAndNeverFails) {
  form.Back.Picture = tk::Picture{"no-such-picture.svg"};
  // Front overlaps Back's square from 16 to 32, and its ink would be counted as the placeholder's.
  form.Front.Visible = false;
  layer.sync(form, 15, palette);
  const QImage image = paint();
  int marked = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) marked += image.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_GT(marked, 60);
  EXPECT_TRUE(tk::qt::picturePixmap("no-such-picture.svg", {32, 32}, 1).isNull());
}

TEST_F(Layer, AnUnstretchedPictureShowsAtItsNaturalSize) {
  // Front would otherwise add its own ink to the columns counted below.
  form.Front.Visible = false;
  form.Back.Stretch = false;
  form.Back.Width = form.Back.Height = 150;  // 10 pixels: the picture does not shrink to fit
  const QRegion dirty = layer.sync(form, 15, palette);
  EXPECT_TRUE((QRegion(0, 0, 32, 32) - dirty).isEmpty());
  const QImage image = paint();
  // The box ends at column 10; counting from 12 finds only ink that lies outside it.
  int inkedBeyond = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 12; x < 32; ++x) inkedBeyond += image.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_GT(inkedBeyond, 100);
}

TEST(PicturePixmaps, RenderSharpAtTheDevicePixelRatio) {
  const struct {
    const char* source;
    qreal dpr;
    // Device size is logical size times the ratio: 32 x 1.5 = 48. QPixmap::size() gives device
    // pixels, and deviceIndependentSize() divides the ratio out again.
    QSize logical, device;
  } cases[] = {
      {"target-3.svg", 1.0, {32, 32}, {32, 32}},
      {"target-3.svg", 2.0, {32, 32}, {64, 64}},
      {"hole.svg", 1.5, {32, 32}, {48, 48}},
      {"icon-32.png", 2.0, {16, 16}, {32, 32}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const QPixmap pixmap = tk::qt::picturePixmap(c.source, c.logical, c.dpr);
    ASSERT_FALSE(pixmap.isNull());
    EXPECT_EQ(pixmap.size(), c.device);
    EXPECT_EQ(pixmap.devicePixelRatio(), c.dpr);
    EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), c.logical);
  }
}

// Pictures evicted from the kept ones, and kept ones asked for again, come back as the same
// drawing; a PNG and a picture that is not there read by the PNG reader alone.
TEST(PicturePixmaps, KeptOrDrawnAgainTheyAreTheSamePicture) {
  const QImage first = tk::qt::picturePixmap("target-5.svg", {30, 30}, 1.0).toImage();
  ASSERT_FALSE(first.isNull());
  // No size repeats: the width runs from 8 to 31 and the height grows by one every 24 steps, so i
  // = 23 asks for 31 x 8 and i = 24 for 8 x 9. Twice as many pictures as are kept push target-5
  // out.
  for (int i = 0; i < 2 * tk::qt::kPicturesKept; ++i)
    ASSERT_FALSE(tk::qt::picturePixmap("target-6.svg", {8 + i % 24, 8 + i / 24}, 1.0).isNull());
  // The first request draws the evicted picture again, the second gets the kept one; both must
  // match pixel for pixel.
  EXPECT_EQ(tk::qt::picturePixmap("target-5.svg", {30, 30}, 1.0).toImage(), first);
  EXPECT_EQ(tk::qt::picturePixmap("target-5.svg", {30, 30}, 1.0).toImage(), first);

  EXPECT_EQ(tk::qt::readPng(":/icon-16.png").size(), QSize(16, 16));
  EXPECT_EQ(tk::qt::readPng(":/icon-32.png", {20, 20}).size(), QSize(20, 20));
  EXPECT_TRUE(tk::qt::readPng(":/no-such-picture.png").isNull());
  EXPECT_TRUE(tk::qt::readPng(":/target-1.svg").isNull());  // not a PNG
}

// A caption's width is remembered per text, font and scale: a bold or larger caption of the
// same text is measured on its own, and every answer is what the font measures.
TEST(CaptionWidths, EachTextFontAndScaleHasItsOwnWidth) {
  tk::Font plain, bold, large;
  bold.bold = true;
  large.size = 14;
  // The first round measures and the second asks for remembered widths. Fonts and scales alternate
  // within one text, so a width remembered by text alone would give bold the plain answer. The
  // expected value takes no scale, so both scales must yield the same number.
  for (int round = 0; round < 2; ++round)
    for (const QString& text : {QStringLiteral("-12345"), QStringLiteral("Рейтинг:"), QStringLiteral("7")})
      for (const tk::Font& font : {plain, bold, large})
        for (float tpp : {15.0f, 10.0f}) {
          SCOPED_TRACE(text.toStdString());
          EXPECT_EQ(tk::qt::textWidth(text, font, tpp), QFontMetrics(tk::qt::qtFont(font)).horizontalAdvance(text));
        }
  // Shows that the font's size really reaches the measurement; the loop alone would also pass if
  // qtFont ignored it.
  EXPECT_LT(tk::qt::textWidth("1111", tk::Font{}, 15), tk::qt::textWidth("1111", large, 15));
}

}  // namespace
