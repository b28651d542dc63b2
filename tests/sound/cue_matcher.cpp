// Finds, in a recording of the sound output, every cue a log says was asked for, by matching the
// cue file's waveform against the recording (normalised cross-correlation).
//   cue_matcher RECORDING.wav LOG [--excuse MS] [--silent FROM TO]...
// LOG holds one line per play call, "WALL_MS PATH". The recording's own start is not known: the
// first call is found near the first sound in the recording, and every other call where the
// same offset puts it, 40 ms sooner to 60 ms later (the first may have waited longer for the
// stream than the others, or less).
// A call is heard when the recording, from its start to where the next call cuts it off (or to
// its end), matches the file that far: a cue cut short by a cue it did not stop, or mixed with one
// that went on sounding, does not match. A call followed by the next within --excuse ms (40) is
// cut off in its first tens of milliseconds and is not looked for. --silent asks that nothing
// sounds between two wall-clock times. Exits 1 when a call is not heard or a silence is broken.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Sound {
  int rate = 0;
  std::vector<float> samples;  // mono, full scale 1
  std::vector<float> low;      // the same below 3 kHz
};

std::uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// A 16-bit PCM wave file, its channels averaged. A recording stopped by a signal may leave its
// data size unwritten: then the data runs to the end of the file.
bool readWave(const std::string& path, Sound& out) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return false;
  int channels = 0, bits = 0;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const unsigned char* chunk = bytes.data() + at;
    std::size_t size = le32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      if (le16(chunk + 8) != 1) return false;
      channels = le16(chunk + 10);
      out.rate = static_cast<int>(le32(chunk + 12));
      bits = le16(chunk + 22);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (channels < 1 || bits != 16) return false;
      size = std::min(size, bytes.size() - at - 8);
      const std::size_t frames = size / (2 * static_cast<std::size_t>(channels));
      out.samples.resize(frames);
      for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
          sum += static_cast<std::int16_t>(le16(chunk + 8 + 2 * (f * static_cast<std::size_t>(channels) + c)));
        out.samples[f] = sum / channels / 32768.0f;
      }
      return true;
    }
    at += 8 + size + (size & 1);
  }
  return false;
}

// The sound below 3 kHz. The way to the recording resamples three times and leaves the cue a
// fraction of a sample off, which would blur the highest notes' match; below 3 kHz it does not.
std::vector<float> lowPassed(const std::vector<float>& in, int rate) {
  constexpr int kHalf = 31;
  const double cut = 3000.0 / rate;
  std::vector<double> taps(2 * kHalf + 1);
  for (int k = -kHalf; k <= kHalf; ++k) {
    const double sinc = k == 0 ? 2 * cut : std::sin(2 * M_PI * cut * k) / (M_PI * k);
    taps[static_cast<std::size_t>(k + kHalf)] = sinc * (0.54 + 0.46 * std::cos(M_PI * k / kHalf));  // Hamming
  }
  std::vector<float> out(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    double sum = 0;
    for (int k = -kHalf; k <= kHalf; ++k) {
      const long j = static_cast<long>(i) + k;
      if (j >= 0 && j < static_cast<long>(in.size()))
        sum += taps[static_cast<std::size_t>(k + kHalf)] * in[static_cast<std::size_t>(j)];
    }
    out[i] = static_cast<float>(sum);
  }
  return out;
}

// The normalised cross-correlation of cue[from, to) with the recording shifted by `lag` samples
// (a fraction read between two samples).
double match(const std::vector<float>& rec, const std::vector<float>& cue, double lag, std::size_t from,
             std::size_t to) {
  const long whole = static_cast<long>(std::floor(lag));
  const double part = lag - static_cast<double>(whole);
  auto at = [&](long j) {
    return j >= 0 && j < static_cast<long>(rec.size()) ? rec[static_cast<std::size_t>(j)] : 0.0f;
  };
  double rc = 0, rr = 0, cc = 0;
  for (std::size_t i = from; i < to; ++i) {
    const long j = whole + static_cast<long>(i);
    const double r = at(j) * (1 - part) + at(j + 1) * part;
    const double c = cue[i];
    rc += r * c;
    rr += r * r;
    cc += c * c;
  }
  return rr > 0 && cc > 0 ? rc / std::sqrt(rr * cc) : 0.0;
}

// The lag in [lo, hi] where cue[from, to) matches best, to an eighth of a sample.
double bestLag(const std::vector<float>& rec, const std::vector<float>& cue, double lo, double hi, std::size_t from,
               std::size_t to, double& score) {
  double best = lo;
  score = -2;
  for (double lag = lo; lag <= hi; ++lag)
    if (const double m = match(rec, cue, lag, from, to); m > score) {
      score = m;
      best = lag;
    }
  const double whole = best;
  for (int eighth = -4; eighth <= 4; ++eighth)
    if (const double m = match(rec, cue, whole + eighth / 8.0, from, to); m > score) {
      score = m;
      best = whole + eighth / 8.0;
    }
  return best;
}

double loudness(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += s[i] * s[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

bool sounds(float sample) { return std::fabs(sample) > 0.01f; }

std::size_t firstSound(const std::vector<float>& s) {
  return static_cast<std::size_t>(std::find_if(s.begin(), s.end(), sounds) - s.begin());
}

std::size_t endOfSound(const std::vector<float>& s) {
  return static_cast<std::size_t>(s.rend() - std::find_if(s.rbegin(), s.rend(), sounds));
}

struct Call {
  double wallMs;
  std::string path;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: cue_matcher RECORDING.wav LOG [--excuse MS] [--silent FROM TO]...\n");
    return 2;
  }
  Sound rec;
  if (!readWave(argv[1], rec) || rec.samples.empty()) {
    std::fprintf(stderr, "cue_matcher: cannot read the recording %s\n", argv[1]);
    return 2;
  }
  rec.low = lowPassed(rec.samples, rec.rate);
  std::vector<Call> calls;
  {
    std::ifstream log(argv[2]);
    for (std::string line; std::getline(log, line);) {
      std::istringstream fields(line);
      Call c;
      if (fields >> c.wallMs && std::getline(fields >> std::ws, c.path)) calls.push_back(c);
    }
  }
  double excuseMs = 40;
  std::vector<std::pair<double, double>> silences;
  for (int a = 3; a < argc; ++a) {
    if (std::strcmp(argv[a], "--excuse") == 0 && a + 1 < argc) {
      excuseMs = std::atof(argv[++a]);
    } else if (std::strcmp(argv[a], "--silent") == 0 && a + 2 < argc) {
      silences.emplace_back(std::atof(argv[a + 1]), std::atof(argv[a + 2]));
      a += 2;
    } else {
      std::fprintf(stderr, "cue_matcher: unknown argument %s\n", argv[a]);
      return 2;
    }
  }
  if (calls.empty()) {
    std::fprintf(stderr, "cue_matcher: the log names no call\n");
    return 2;
  }
  std::map<std::string, Sound> cues;
  for (const Call& c : calls) {
    if (cues.count(c.path)) continue;
    Sound& s = cues[c.path];
    if (!readWave(c.path, s) || s.rate != rec.rate) {
      std::fprintf(stderr, "cue_matcher: %s is not a 16-bit wave file at the recording's %d Hz\n", c.path.c_str(),
                   rec.rate);
      return 2;
    }
    s.low = lowPassed(s.samples, s.rate);
  }
  const double perMs = rec.rate / 1000.0;
  auto samplesOf = [&](double ms) { return static_cast<long>(std::lround(ms * perMs)); };

  // The first call starts where the recording's first sound is, less the file's own lead-in.
  const Sound& first = cues[calls[0].path];
  const long guess = static_cast<long>(firstSound(rec.samples)) - static_cast<long>(firstSound(first.samples));
  double score = 0;
  const double firstAt =
      bestLag(rec.low, first.low, guess - samplesOf(30), guess + samplesOf(30), 0,
              std::min<std::size_t>(first.samples.size(), static_cast<std::size_t>(samplesOf(40))), score);
  const double offsetMs = firstAt / perMs - calls[0].wallMs;  // recording time less wall time

  int missing = 0, excused = 0;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const Call& c = calls[i];
    const Sound& cue = cues[c.path];
    const double gap = i + 1 < calls.size() ? calls[i + 1].wallMs - c.wallMs : 1e12;
    const std::string name = c.path.substr(c.path.find_last_of('/') + 1);
    if (gap < excuseMs) {
      ++excused;
      std::printf("call %zu (%s): cut off %.0f ms after it was asked for, not looked for\n", i + 1, name.c_str(), gap);
      continue;
    }
    // The next cue may start up to one buffer earlier relative to this one than they were asked for.
    const std::size_t span = std::min(cue.samples.size(), static_cast<std::size_t>(std::max(1L, samplesOf(gap - 20))));
    const long expected = samplesOf(c.wallMs + offsetMs);
    // Piece by piece, each 10 ms where the one before ended, give or take 3 ms. A stream that ran
    // dry for a moment (the machine busy) leaves a hole of silence and plays the rest of the cue
    // later: the one or two pieces across the hole match neither side, and the one after them is
    // looked for up to 25 ms later. More pieces in a row not found are more than a hole.
    const std::size_t piece = static_cast<std::size_t>(samplesOf(10));
    const std::size_t end = std::min(span, endOfSound(cue.samples));
    double lag = 0, firstLag = 0, worst = 1, holes = 0;
    int seams = 0, missed = 0;
    double lastMissed = 0;
    bool found = false, heard = true;
    // The first piece takes in the file's silent lead-in, if it has one.
    for (std::size_t from = 0, to = 0; from < end && heard; from = to) {
      to = std::min(end, (from == 0 ? firstSound(cue.samples) : from) + piece);
      if (to - from < piece / 2) break;
      if (found && loudness(cue.low, from, to) < 0.003) continue;  // too faint to tell
      const double lo = found ? lag - samplesOf(3) : expected - samplesOf(40);
      const double hi = found ? lag + samplesOf(missed ? 25 : 3) : expected + samplesOf(60 + 10 * missed);
      const double at = bestLag(rec.low, cue.low, lo, hi, from, to, score);
      if (score >= 0.9) {
        if (!found) firstLag = at;
        if (found && missed) {
          ++seams;
          holes += at - lag;
        }
        found = true;
        missed = 0;
        lag = at;
        worst = std::min(worst, score);
      } else {
        heard = ++missed <= 2;
        lastMissed = loudness(cue.low, from, to);
      }
    }
    // A hole in the faint last piece has nothing after it to show the rest came: still heard.
    const bool faintEnd = missed == 1 && lastMissed < 0.1 * loudness(cue.low, 0, end);
    heard = heard && found && (missed == 0 || faintEnd);
    missing += !heard;
    std::printf("call %zu (%s): %s at %.3f s, %.0f ms of it matched %.3f at worst, %+.1f ms from the first's delay",
                i + 1, name.c_str(), heard ? "heard" : "NOT HEARD", firstLag / perMs / 1000, end / perMs, worst,
                (firstLag - expected) / perMs);
    if (seams > 0) std::printf(", %d hole(s) of %.1f ms in all where the stream ran dry", seams, holes / perMs);
    std::printf("\n");
  }
  int broken = 0;
  for (const auto& [from, to] : silences) {
    const long a = std::max(0L, samplesOf(from + offsetMs)),
               b = std::min<long>(samplesOf(to + offsetMs), rec.samples.size());
    float peak = 0;
    for (long i = a; i < b; ++i) peak = std::max(peak, std::fabs(rec.samples[static_cast<std::size_t>(i)]));
    const bool silent = a < b && peak <= 0.01f;
    broken += !silent;
    std::printf("%s for %.0f ms (peak %.4f)\n", silent ? "silence" : "NO SILENCE", (b - a) / perMs, peak);
  }
  std::printf("%zu calls: %zu heard, %d cut off early, %d not heard; %zu silences, %d broken\n", calls.size(),
              calls.size() - static_cast<std::size_t>(excused + missing), excused, missing, silences.size(), broken);
  return missing || broken ? 1 : 0;
}
