// The fuzzer's seed files, replayed: each reads as a settings file (or is meant not to) and
// survives being written out and read again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/settings_round_trip.h"
#include "fuzz/startup_check.h"

namespace {

TEST(SettingsCorpus, EverySeedSurvivesARoundTrip) {
  const std::filesystem::path corpus = std::filesystem::path(ZORKUN_SOURCE_DIR) / "fuzz" / "corpus";
  int read = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_TRUE(settings::survivesRoundTrip(bytes)) << entry.path().filename();
    EXPECT_TRUE(settings::startsOnTheDesktop(bytes)) << entry.path().filename();
    const bool expectRead = entry.path().filename() != "old-version.ini";
    EXPECT_EQ(settings::readsAsSettings(bytes), expectRead) << entry.path().filename();
    read += expectRead;
  }
  EXPECT_GE(read, 10);
}

TEST(SettingsCorpus, ALargeWindowValueKeepsSevenDigitsAndThenStaysPut) {
  const std::string file =
      "[General]\r\nApplication=ZORKUN50 V2.3\r\nMeHeight=6000999999999999999999999999999999999999999\r\n";
  EXPECT_TRUE(settings::survivesRoundTrip(file));
}

}  // namespace
