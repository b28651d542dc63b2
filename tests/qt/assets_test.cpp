// The shipped pictures (compiled in as resources) and the three cues next to the executable.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#ifndef ZORKUN_ASSETS_DIR
#error "ZORKUN_ASSETS_DIR must name the assets folder"
#endif

namespace {

// The light grey that the target tests composite onto. The cursor test uses it as one of its four
// backgrounds.
const QColor kButtonFace(0xf0, 0xf0, 0xf0);

QImage renderSvg(const QString& path, int size) {
  // An SVG that fails to load draws nothing and leaves the image transparent, so callers that need
  // a real picture check isValid() or count the covered pixels.
  QSvgRenderer renderer(path);
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has uninitialised pixels. Without this fill the corner and coverage checks would
  // read garbage wherever the picture draws nothing.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.end();
  // Painting is done in premultiplied form, where pixel() would return colours already scaled by
  // alpha. The conversion gives plain colour values in the same format as a loaded PNG, so the two
  // can be compared channel by channel.
  return image.convertToFormat(QImage::Format_ARGB32);
}

// The size matters for SVG alone: a PNG comes back at its own pixel size, and one that cannot be
// read comes back as a null image. Callers therefore compare the size of the result with the one
// they asked for.
QImage loadPicture(const QString& path, int size) {
  if (path.endsWith(".svg")) return renderSvg(path, size);
  return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

QImage over(const QImage& picture, const QColor& background) {
  QImage out(picture.size(), QImage::Format_ARGB32);
  // The background is opaque, so the result is opaque too and its colours can be judged without
  // looking at alpha.
  out.fill(background);
  QPainter painter(&out);
  painter.drawImage(0, 0, picture);
  painter.end();
  return out;
}

// The weights add up to 10000, so the result stays in 0..255 and a grey keeps its own value: (240,
// 240, 240) gives 240. The division truncates.
int luminance(QRgb c) { return (2126 * qRed(c) + 7152 * qGreen(c) + 722 * qBlue(c)) / 10000; }

// An alpha of 129 or more counts as covered, so faint antialiased edges are left out.
int countOpaque(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) > 128;
  return n;
}

// The largest alpha in the 3 x 3 block at each corner.
int cornerAlpha(const QImage& image) {
  int most = 0;
  const int w = image.width(), h = image.height();
  for (int dy = 0; dy < 3; ++dy)
    for (int dx = 0; dx < 3; ++dx) {
      // The offsets run inwards from each edge: at a width of 32, dx = 0..2 reads columns 0..2 and
      // 31..29. The image must be at least 3 pixels in each direction.
      const std::pair<int, int> corners[] = {{dx, dy}, {w - 1 - dx, dy}, {dx, h - 1 - dy}, {w - 1 - dx, h - 1 - dy}};
      for (auto [x, y] : corners) most = std::max(most, qAlpha(image.pixel(x, y)));
    }
  return most;
}

// Mean absolute difference per channel, 0..255, of two images of one size.
double meanDifference(const QImage& a, const QImage& b) {
  // The loops take their bounds from the first image, so the second must be at least as large.
  // Colour counts even where alpha is 0.
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) +
             std::abs(qAlpha(p) - qAlpha(q));
    }
  // Four channels per pixel: a 16 x 16 image has 1024 channel values, so a mean below 4 allows a
  // total difference of less than 4096.
  return sum / (4.0 * a.width() * a.height());
}

// What one picture must satisfy. A row in the table below is enough to put a picture under the
// load, size, cover and corner checks.
struct PictureCase {
  const char* path;
  int size;           // expected pixel size (PNG) or size of the viewBox (SVG)
  bool clearCorners;  // must be transparent in the corners
  double minCover;    // least share of the square that the picture covers
};

// The icons may fill their corners, so the corner check is skipped for them; the hole, the cursors
// and the targets must leave theirs clear. The hole and the cursors are thin drawings, hence their
// small cover.
const PictureCase kPictures[] = {
    {":/icon.svg", 64, false, 0.5},      {":/icon-16.png", 16, false, 0.5},   {":/icon-32.png", 32, false, 0.5},
    {":/icon-48.png", 48, false, 0.5},   {":/icon-64.png", 64, false, 0.5},   {":/icon-128.png", 128, false, 0.5},
    {":/icon-256.png", 256, false, 0.5}, {":/hole.svg", 32, true, 0.03},      {":/cursor.svg", 32, true, 0.05},
    {":/cursor-32.png", 32, true, 0.05}, {":/cursor-64.png", 64, true, 0.05}, {":/target-0.svg", 32, true, 0.2},
    {":/target-1.svg", 32, true, 0.2},   {":/target-2.svg", 32, true, 0.2},   {":/target-3.svg", 32, true, 0.2},
    {":/target-4.svg", 32, true, 0.2},   {":/target-5.svg", 32, true, 0.2},   {":/target-6.svg", 32, true, 0.2},
    {":/target-7.svg", 32, true, 0.2},   {":/target-8.svg", 32, true, 0.2},   {":/target-9.svg", 32, true, 0.2},
};

// Resource path of target i, where i runs from 0 to 9.
QString targetPath(int i) { return QString(":/target-%1.svg").arg(i); }

TEST(Pictures, EachLoadsAtItsSizeAndIsDrawnWithClearCorners) {
  for (const PictureCase& c : kPictures) {
    SCOPED_TRACE(c.path);
    const QString path = QString::fromUtf8(c.path);
    // A PNG is tested at its one size; an SVG gets a second entry below and is rendered twice.
    std::vector<int> sizes{c.size};
    if (path.endsWith(".svg")) {
      QSvgRenderer renderer(path);
      // A fatal check ends the whole test here, so the pictures after a broken one are not
      // examined in that run.
      ASSERT_TRUE(renderer.isValid());
      EXPECT_EQ(renderer.viewBox(), QRect(0, 0, c.size, c.size));
      EXPECT_EQ(renderer.defaultSize(), QSize(c.size, c.size));
      sizes.push_back(2 * c.size);  // vectors must also hold up at twice the size
    } else {
      const QImage image(path);
      ASSERT_FALSE(image.isNull());
      EXPECT_EQ(image.size(), QSize(c.size, c.size));
      EXPECT_TRUE(image.hasAlphaChannel());
    }
    for (int size : sizes) {
      SCOPED_TRACE(size);
      const QImage image = loadPicture(path, size);
      ASSERT_EQ(image.size(), QSize(size, size));
      // The required cover grows with the area: a share of 0.2 means at least 205 pixels at 32 x
      // 32 (204.8) and 820 at 64 x 64 (819.2).
      EXPECT_GE(countOpaque(image), c.minCover * size * size);
      if (c.clearCorners) {
        EXPECT_EQ(cornerAlpha(image), 0);
      }
    }
  }
}

TEST(Pictures, TargetsStandOutOnTheButtonFace) {
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(targetPath(i).toStdString());
    // Composited first, so the transparent surroundings become plain (240, 240, 240). That has
    // luminance 240 and no colour spread, and adds to neither count.
    const QImage shown = over(renderSvg(targetPath(i), 32), kButtonFace);
    int outline = 0, coloured = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const QRgb p = shown.pixel(x, y);
        outline += luminance(p) < 80;
        // The spread between the strongest and the weakest channel is 0 for a grey and grows with
        // saturation. A dark colour can count twice: (200, 40, 30) has luminance 73 and spread
        // 170, so it is both outline and colour.
        const int spread = std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
        coloured += spread > 60;
      }
    EXPECT_GE(outline, 40) << "a dark outline keeps the target readable on light grey";
    EXPECT_GE(coloured, 60) << "the target should be drawn in colour";
  }
}

TEST(Pictures, TenTargetsAreDistinct) {
  std::vector<QImage> targets;
  // The comparison below reads red, green and blue only, so the targets are flattened onto the
  // same background to make differences in shape show up as differences in colour.
  for (int i = 0; i < 10; ++i) targets.push_back(over(renderSvg(targetPath(i), 32), kButtonFace));
  for (int a = 0; a < 10; ++a)
    for (int b = a + 1; b < 10; ++b) {
      SCOPED_TRACE(testing::Message() << "targets " << a << " and " << b);
      int differing = 0;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          const QRgb p = targets[a].pixel(x, y), q = targets[b].pixel(x, y);
          // The three channel differences are summed, 0..765, and the pixel differs when the sum
          // exceeds 120.
          differing +=
              std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 120;
        }
      // Integer division: 1024 / 5 = 204, so about a fifth of the square must differ for each of
      // the 45 pairs.
      EXPECT_GE(differing, 32 * 32 / 5);
    }
}

// The PNGs are renderings of the SVG sources; a stale one would show here.
TEST(Pictures, PngRenderingsMatchTheirSources) {
  // The 16 pixel icon has a drawing of its own, read from the assets folder on disk; the other
  // sources are compiled-in resources. The macro has to be a string literal for the two parts to
  // join.
  const QString sources = QString::fromUtf8(ZORKUN_ASSETS_DIR "/src/");
  const struct {
    const char* png;
    QString svg;
    int size;
  } cases[] = {
      {":/icon-16.png", sources + "icon-16.svg", 16},
      {":/icon-32.png", ":/icon.svg", 32},
      {":/icon-48.png", ":/icon.svg", 48},
      {":/icon-64.png", ":/icon.svg", 64},
      {":/icon-128.png", ":/icon.svg", 128},
      {":/icon-256.png", ":/icon.svg", 256},
      {":/cursor-32.png", ":/cursor.svg", 32},
      {":/cursor-64.png", ":/cursor.svg", 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.png);
    // An unreadable source would render as an empty image, and the comparison would then report a
    // mismatch instead of the real cause.
    ASSERT_TRUE(QSvgRenderer(c.svg).isValid()) << c.svg.toStdString();
    const QImage png = loadPicture(QString::fromUtf8(c.png), c.size);
    ASSERT_EQ(png.size(), QSize(c.size, c.size));
    // The tolerance, 4 out of 255 on average, leaves room for small differences in antialiasing
    // between renderings.
    EXPECT_LT(meanDifference(png, renderSvg(c.svg, c.size)), 4.0);
  }
}

// The cursor's hot spot is pixel (15, 15): the crosshair is centred there, so the picture is its
// own mirror image about that pixel, and it must show on light and on dark backgrounds.
TEST(Pictures, CursorIsCentredOnItsHotSpotAndShowsOnAnyBackground) {
  for (const char* path : {":/cursor.svg", ":/cursor-32.png"}) {
    SCOPED_TRACE(path);
    const QImage cursor = loadPicture(QString::fromUtf8(path), 32);
    ASSERT_EQ(cursor.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(cursor.pixel(15, 15)), 255);
    int asymmetric = 0;
    // Mirroring about pixel 15 maps x to 30 - x: 0 pairs with 30, and 15 with itself. Column and
    // row 31 have no partner, which is why they are left out here and must be fully transparent
    // below.
    for (int y = 0; y <= 30; ++y)
      for (int x = 0; x <= 30; ++x) {
        const QRgb p = cursor.pixel(x, y);
        for (QRgb q : {cursor.pixel(30 - x, y), cursor.pixel(x, 30 - y)})
          asymmetric += std::abs(qAlpha(p) - qAlpha(q)) > 24 || std::abs(luminance(p) - luminance(q)) > 24;
      }
    EXPECT_EQ(asymmetric, 0);
    for (int i = 0; i < 32; ++i) {
      EXPECT_EQ(qAlpha(cursor.pixel(31, i)), 0);
      EXPECT_EQ(qAlpha(cursor.pixel(i, 31)), 0);
    }
    // The mid grey is the hardest case: its luminance is 128, so a pixel contrasts by more than
    // 100 only below 28 or above 228. On white anything below 155 counts, on black anything above
    // 100.
    for (const QColor& background : {QColor(Qt::white), kButtonFace, QColor(0x80, 0x80, 0x80), QColor(Qt::black)}) {
      SCOPED_TRACE(background.name().toStdString());
      const QImage shown = over(cursor, background);
      const int base = luminance(background.rgb());
      int contrasting = 0;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) contrasting += std::abs(luminance(shown.pixel(x, y)) - base) > 100;
      EXPECT_GE(contrasting, 60);
    }
  }
}

// --- the cues ---------------------------------------------------------------------------------

struct Wav {
  std::string error;  // empty when the file parsed
  // Set once the file has been read, so it stays 0 when the file cannot be opened.
  std::size_t fileSize = 0;
  // Copied from the fmt chunk as stored, and 0 until that chunk has been met. The tests judge the
  // values; the reader does not.
  int format = 0, channels = 0, rate = 0, byteRate = 0, blockAlign = 0, bits = 0;
  // Signed 16-bit values, decoded two bytes at a time whatever the fmt chunk says. They are
  // meaningful only once the format has been checked to be 16-bit mono PCM.
  std::vector<int> samples;
};

// Little-endian: the bytes 44 AC 00 00 give 44100. The top byte is made unsigned before the shift
// because a value of 0x80 or more would not fit a signed int. The caller ensures that four bytes
// are there.
std::uint32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
// Yields 0..65535. The sample loop narrows it to a signed value, so the bytes FF FF become 65535
// and then -1.
int le16(const std::vector<unsigned char>& b, std::size_t at) { return b[at] | b[at + 1] << 8; }

// Checks the outer header, then walks the chunks. A failure is reported in the error field, and
// fields read before it keep their values, so callers must look at the error first.
Wav readWav(const std::string& path) {
  Wav wav;
  auto fail = [&wav](std::string why) {
    wav.error = std::move(why);
    return wav;
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot open " + path);
  const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  wav.fileSize = b.size();
  // The length test comes first, since the comparisons after it read bytes 0..3 and 8..11.
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    return fail("not a RIFF WAVE file");
  // The stored size leaves out the first 8 bytes: a file of 1000 bytes must say 992.
  if (le32(b, 4) != b.size() - 8) return fail("RIFF size does not match the file");
  bool haveFormat = false, haveData = false;
  // A chunk header takes 8 bytes, so fewer than 8 left over at the end finish the walk without an
  // error.
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + at, b.begin() + at + 4);
    const std::size_t size = le32(b, at + 4), body = at + 8;
    if (body + size > b.size()) return fail("chunk '" + id + "' runs past the end");
    if (id == "fmt ") {
      // The fields read here end at byte 16. A longer chunk is accepted and its remainder skipped.
      if (size < 16) return fail("short fmt chunk");
      wav.format = le16(b, body);
      wav.channels = le16(b, body + 2);
      wav.rate = int(le32(b, body + 4));
      wav.byteRate = int(le32(b, body + 8));
      wav.blockAlign = le16(b, body + 12);
      wav.bits = le16(b, body + 14);
      haveFormat = true;
    } else if (id == "data") {
      // Samples before their format are refused.
      if (!haveFormat) return fail("data before fmt");
      // The bound i + 1 keeps a lone last byte from being read as half a sample: 5 bytes give two
      // samples.
      for (std::size_t i = body; i + 1 < body + size; i += 2) wav.samples.push_back(std::int16_t(le16(b, i)));
      haveData = true;
    }
    // Chunks start on even offsets and the stored size omits the padding byte: a 5 byte chunk is
    // followed by one byte to skip. Other chunk types are passed over the same way.
    at = body + size + (size & 1);
  }
  if (!haveFormat || !haveData) wav.error = "no fmt or no data chunk";
  return wav;
}

constexpr int kAudible = 164;  // 0.5 % of full scale: quieter than this counts as silence

// Index of the first sample above the threshold, or the number of samples when there is none.
int firstAudible(const std::vector<int>& s) {
  return int(std::find_if(s.begin(), s.end(), [](int v) { return std::abs(v) > kAudible; }) - s.begin());
}
// Index of the last sample above the threshold, or -1 when there is none, because the reverse
// search then ends at rend().
int lastAudible(const std::vector<int>& s) {
  return int(s.rend() - std::find_if(s.rbegin(), s.rend(), [](int v) { return std::abs(v) > kAudible; })) - 1;
}

// RMS of the loudest 50 ms, full scale = 1.
double loudness(const Wav& wav) {
  // 50 ms of samples: 1102 at 22050 Hz, 2205 at 44100 Hz. The window moves on by a quarter of its
  // length, so a loud passage is not missed by falling between two windows. A cue shorter than one
  // window gives 0.
  const std::size_t window = wav.rate / 20;
  double best = 0;
  for (std::size_t start = 0; start + window <= wav.samples.size(); start += window / 4) {
    double sum = 0;
    for (std::size_t i = start; i < start + window; ++i) sum += double(wav.samples[i]) * wav.samples[i];
    best = std::max(best, std::sqrt(sum / window) / 32768.0);
  }
  return best;
}

struct CueCase {
  const char* file;
  double maxAudible;  // seconds
};
// The limits are strict: an audible part of exactly 0.2 s fails for the first cue.
const CueCase kCues[] = {{"1.WAV", 0.2}, {"2.WAV", 0.3}, {"3.WAV", 1.5}};

std::string cuePath(const char* file) { return std::string(ZORKUN_ASSETS_DIR "/sounds/") + file; }

TEST(Cues, EachIsShortMono16BitPcm) {
  for (const CueCase& c : kCues) {
    SCOPED_TRACE(c.file);
    const Wav wav = readWav(cuePath(c.file));
    ASSERT_EQ(wav.error, "");
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bits, 16);
    EXPECT_TRUE(wav.rate == 22050 || wav.rate == 44100) << wav.rate;
    // One channel of 16 bits makes 2 bytes per sample frame, and the byte rate must follow from
    // that.
    EXPECT_EQ(wav.blockAlign, 2);
    EXPECT_EQ(wav.byteRate, 2 * wav.rate);
    EXPECT_LT(wav.fileSize, 100u * 1000u);

    const auto& s = wav.samples;
    ASSERT_FALSE(s.empty());
    const int first = firstAudible(s), last = lastAudible(s);
    // firstAudible returns the sample count for a silent cue. This has to be ruled out before the
    // two indices are used as a range.
    ASSERT_LT(first, int(s.size())) << "the cue is silent";
    // Both ends belong to the sound, hence the + 1: samples 100 to 4509 at 22050 Hz are 4410
    // samples, or 0.2 s.
    const double audible = double(last - first + 1) / wav.rate;
    EXPECT_LT(audible, c.maxAudible);
    EXPECT_GT(audible, 0.05);
    // The stream starts a cue on the sample: silence before the sound would only be heard as a
    // shot that sounds late.
    EXPECT_LT(double(first) / wav.rate, 0.005) << "the sound must start on cue";
    // A sample at the end of the 16-bit range is taken as a sign of clipping; on the negative side
    // both -32767 and -32768 are refused.
    EXPECT_LT(*std::max_element(s.begin(), s.end()), 32767) << "clipped";
    EXPECT_GT(*std::min_element(s.begin(), s.end()), -32767) << "clipped";
  }
}

TEST(Cues, FadeInAndOutWithoutClicks) {
  for (const CueCase& c : kCues) {
    SCOPED_TRACE(c.file);
    const Wav wav = readWav(cuePath(c.file));
    ASSERT_EQ(wav.error, "");
    const auto& s = wav.samples;
    // Long enough for the eight indexed samples below, whose limit rises from 2047 for sample 0 to
    // 16383 for sample 7.
    ASSERT_GT(s.size(), 1000u);
    EXPECT_LE(std::abs(s.front()), 64);
    EXPECT_LE(std::abs(s.back()), 64);
    // The first samples rise from zero instead of jumping in.
    for (int k = 0; k < 8; ++k) EXPECT_LE(std::abs(s[k]), 32767 * (k + 1) / 16) << "sample " << k;
    // Where the sound gives way to the final silence, it has already faded out.
    const auto lastNonZero = int(s.rend() - std::find_if(s.rbegin(), s.rend(), [](int v) { return v != 0; })) - 1;
    const int window = wav.rate / 200;  // 5 ms
    // Keeps the start of the window at a valid index. An all-zero cue, with lastNonZero at -1,
    // stops here too.
    ASSERT_GT(lastNonZero, window);
    // 655 is about 2 % of full scale, so the final 5 ms before the silence must already be near
    // zero.
    for (int i = lastNonZero - window; i <= lastNonZero; ++i) ASSERT_LE(std::abs(s[i]), 655) << "sample " << i;
  }
}

TEST(Cues, AllAreEquallyLoud) {
  std::vector<double> levels;
  for (const CueCase& c : kCues) {
    const Wav wav = readWav(cuePath(c.file));
    ASSERT_EQ(wav.error, "") << c.file;
    // Decibels relative to full scale: an RMS of 0.1 is -20 dB, the floor checked at the end.
    levels.push_back(20 * std::log10(loudness(wav)));
  }
  const auto [quietest, loudest] = std::minmax_element(levels.begin(), levels.end());
  // One decibel is a ratio of about 1.12 between the loudest and the quietest cue. The message
  // indexes three levels, so it relies on the table having at least three cues.
  EXPECT_LT(*loudest - *quietest, 1.0) << "loudest 50 ms RMS, dB: " << levels[0] << ", " << levels[1] << ", "
                                       << levels[2];
  EXPECT_GT(*quietest, -20.0) << "the cues are too quiet";
}

}  // namespace
