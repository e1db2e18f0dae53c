/*
 * Builds WAV files byte by byte in memory and checks what the parser makes of them. A WavShape
 * describes one file, including ways to damage it, and MakeWav turns it into bytes; the tests then
 * pass those to AudioClip::FromWav and check frames, levels, warnings or the reason for refusal.
 * Another test cuts a valid file at each length short of the whole, and the last two cover
 * encoding back to 16 bits and the errors logged when loading from a path.
 */
#include "AudioTestUtil.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tf::test {
namespace {

using Bytes = std::vector<uint8_t>;

// WAV numbers are little-endian, so the low byte goes first whatever the host order: 0x1234
// becomes 34 12.
void Put16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Writes exactly four characters and no terminator, so t must have at least four. That is why "fmt
// " carries a trailing space.
void Tag(Bytes& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

// The defaults describe a valid mono, 16-bit, 44,100 Hz file of six samples, so a test sets only
// the fields it is about.
struct WavShape {
  // 1 is PCM and 3 is floating point. In an extensible header this value moves to the subformat.
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 44100;
  uint16_t bits = 16;
  // Added to the correct block align. With 2, a mono 16-bit header claims 4 bytes per frame
  // instead of 2.
  int blockAlignDelta = 0;
  bool extensible = false;
  bool oddChunkBeforeData = false;  // a 3-byte chunk with its pad byte
  // Writes both chunks in swapped order and takes priority over the two omit flags below.
  bool dataBeforeFmt = false;
  bool omitFmt = false;
  bool omitData = false;
  int64_t dataSizeDelta = 0;  // claimed size minus actual bytes
  // The conversion test reads these by index, so changing a value or the order here changes what
  // it must expect.
  std::vector<int16_t> samples{0, 16384, -16384, 32767, -32768, 100};
};

Bytes MakeWav(const WavShape& s) {
  Bytes fmt;
  Tag(fmt, "fmt ");
  // The extensible header adds 24 bytes to the basic 16: a 2-byte extension size, then the 22
  // bytes it announces.
  Put32(fmt, s.extensible ? 40 : 16);
  Put16(fmt, s.extensible ? 0xFFFE : s.format);
  Put16(fmt, s.channels);
  Put32(fmt, s.rate);
  Put32(fmt, s.rate * s.channels * s.bits / 8);
  Put16(fmt, static_cast<uint16_t>(s.channels * s.bits / 8 + s.blockAlignDelta));
  Put16(fmt, s.bits);
  if (s.extensible) {
    Put16(fmt, 22);
    Put16(fmt, s.bits);
    // Channel mask: front left and front right. It stays the same whatever the channel count is.
    Put32(fmt, 3);
    Put16(fmt, s.format);  // subformat GUID, first two bytes carry the format code
    // The rest of the GUID is left at zero, so a parser that accepts this file must be going by
    // the two-byte code.
    for (int i = 0; i < 14; ++i) fmt.push_back(0);
  }
  Bytes data;
  Tag(data, "data");
  // Two bytes per sample whatever s.bits says, so the 8-bit and 24-bit cases differ from a good
  // file in the header only.
  const uint32_t bytes = static_cast<uint32_t>(s.samples.size() * 2);
  Put32(data, static_cast<uint32_t>(bytes + s.dataSizeDelta));
  for (int16_t v : s.samples) Put16(data, static_cast<uint16_t>(v));

  Bytes body;
  Tag(body, "WAVE");
  auto append = [&](const Bytes& c) { body.insert(body.end(), c.begin(), c.end()); };
  if (s.oddChunkBeforeData) {
    Bytes odd;
    Tag(odd, "LIST");
    // The size counts the three content bytes but not the pad byte that follows, because RIFF
    // chunks start at even offsets. A reader that skips only 3 bytes would look for the next chunk
    // one byte early.
    Put32(odd, 3);
    odd.insert(odd.end(), {'a', 'b', 'c', 0});
    append(odd);
  }
  if (s.dataBeforeFmt) {
    append(data);
    append(fmt);
  } else {
    if (!s.omitFmt) append(fmt);
    if (!s.omitData) append(data);
  }
  Bytes out;
  Tag(out, "RIFF");
  // The RIFF size leaves out the tag and the size field itself but includes "WAVE". For the
  // default shape it is 4 + 24 + 20 = 48, in a file of 56 bytes.
  Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// The frame count is the one expected after conversion to 44,100 Hz, not the one stored in the
// file.
struct GoodCase {
  const char* what;
  WavShape shape;
  int channels;
  int64_t frames;
};

TEST(WavTest, ParsesWellFormedFiles) {
  WavShape stereo;
  stereo.channels = 2;
  WavShape ext;
  ext.extensible = true;
  WavShape padded;
  padded.oddChunkBeforeData = true;
  WavShape halfRate;
  halfRate.rate = 22050;
  // 1,000 input frames give 1,999 and not 2,000: one output on each input frame and one between
  // each neighbouring pair, (1000 - 1) * 2 + 1.
  halfRate.samples.assign(1000, 1000);
  const GoodCase cases[] = {
      {"mono", WavShape{}, 1, 6},
      {"stereo pairs samples into frames", stereo, 2, 3},
      {"extensible header with PCM subformat", ext, 1, 6},
      {"unknown odd-sized chunk is skipped with its pad byte", padded, 1, 6},
      {"22,050 Hz is resampled to twice the frames", halfRate, 1, 1999},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts non-empty so that the check below proves success clears the message.
    std::string error = "unset";
    AudioClipPtr clip = AudioClip::FromWav(MakeWav(c.shape), "good", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->samples(), c.frames);
    EXPECT_DOUBLE_EQ(clip->length(), static_cast<double>(c.frames) / 44100);
  }
}

TEST(WavTest, ConvertsSixteenBitSamplesToUnitFloats) {
  // The scale is 1 / 32768: 16384 gives 0.5 and -32768 gives exactly -1. The largest positive
  // sample, 32767, stays just below 1, hence the tolerance on that check. Passing null for the
  // error is allowed.
  AudioClipPtr clip = AudioClip::FromWav(MakeWav(WavShape{}), "levels", nullptr);
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip->Sample(0, 0), 0.0f);
  EXPECT_FLOAT_EQ(clip->Sample(1, 0), 0.5f);
  EXPECT_FLOAT_EQ(clip->Sample(2, 0), -0.5f);
  EXPECT_NEAR(clip->Sample(3, 0), 1.0f, 1e-4);
  EXPECT_FLOAT_EQ(clip->Sample(4, 0), -1.0f);
}

TEST(WavTest, TruncatedDataChunkKeepsTheWholeFramesPresentAndWarns) {
  WavShape s;
  s.channels = 2;
  s.samples = {1, 2, 3, 4, 5, 6, 7};  // 3 whole frames and half of a fourth
  // The chunk claims 1,014 bytes but holds 14. At 4 bytes per stereo frame that is 3 frames with 2
  // bytes left over, which are dropped.
  s.dataSizeDelta = 1000;
  std::string error, warning;
  AudioClipPtr clip = AudioClip::FromWav(MakeWav(s), "cut", &error, &warning);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->samples(), 3);
  EXPECT_NE(warning.find("claims"), std::string::npos) << warning;
}

struct BadCase {
  const char* what;
  Bytes bytes;
  const char* reason;
};

TEST(WavTest, RejectsMalformedFilesWithAReason) {
  // Applies one edit to a default shape and returns the bytes, so each row in the table shows just
  // what is wrong with it.
  auto shape = [](auto edit) {
    WavShape s;
    edit(s);
    return MakeWav(s);
  };
  Bytes good = MakeWav(WavShape{});
  Bytes notRiff = good;
  std::memcpy(notRiff.data(), "RIFX", 4);
  // 12 bytes of RIFF header, 8 of chunk header, then only 10 of the 16 bytes the fmt chunk
  // promises.
  Bytes cutFmt(good.begin(), good.begin() + 30);
  // A bare 12-byte header followed by a chunk header that claims nearly 4 GiB. Adding that size to
  // offset 20 in 32 bits would wrap round to 19, so the parser has to compare it with the bytes
  // that remain.
  Bytes hugeChunk = shape([](WavShape& s) { s.omitFmt = true; s.omitData = true; });
  Tag(hugeChunk, "junk");
  Put32(hugeChunk, 0xFFFFFFFFu);

  // Where several messages could apply, the row fixes which one is given. A file without fmt still
  // has its data chunk, so it is reported as data coming too early; "no fmt chunk" is for files
  // where neither turns up.
  const std::vector<BadCase> cases = {
      {"empty", {}, "too short"},
      {"only a header", Bytes(good.begin(), good.begin() + 11), "too short"},
      {"wrong magic", notRiff, "not a RIFF/WAVE"},
      {"fmt chunk cut off", cutFmt, "fmt chunk is truncated"},
      {"no fmt", shape([](WavShape& s) { s.omitFmt = true; }), "data chunk comes before the fmt chunk"},
      {"data before fmt", shape([](WavShape& s) { s.dataBeforeFmt = true; }), "before the fmt"},
      {"no data", shape([](WavShape& s) { s.omitData = true; }), "no data chunk"},
      {"no chunks at all", shape([](WavShape& s) { s.omitFmt = true; s.omitData = true; }), "no fmt chunk"},
      {"chunk size past the end", hugeChunk, "no fmt chunk"},
      {"float encoding", shape([](WavShape& s) { s.format = 3; s.bits = 32; }), "only PCM"},
      {"extensible float", shape([](WavShape& s) { s.extensible = true; s.format = 3; }), "only PCM"},
      {"8-bit", shape([](WavShape& s) { s.bits = 8; }), "only 16-bit"},
      {"24-bit", shape([](WavShape& s) { s.bits = 24; }), "only 16-bit"},
      {"three channels", shape([](WavShape& s) { s.channels = 3; }), "only mono or stereo"},
      {"zero channels", shape([](WavShape& s) { s.channels = 0; }), "only mono or stereo"},
      {"block align lies", shape([](WavShape& s) { s.blockAlignDelta = 2; }), "block align"},
      {"zero sample rate", shape([](WavShape& s) { s.rate = 0; }), "sample rate"},
      {"empty data", shape([](WavShape& s) { s.samples.clear(); }), "no samples"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(AudioClip::FromWav(c.bytes, "bad", &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // The message must also carry the name given to FromWav, so a log line tells which clip
    // failed.
    EXPECT_NE(error.find("'bad'"), std::string::npos) << error;
  }
}

TEST(WavTest, EveryPrefixOfAValidFileIsHandledWithoutReadingPastIt) {
  WavShape s;
  s.channels = 2;
  s.oddChunkBeforeData = true;
  Bytes full = MakeWav(s);
  // The whole file is 68 bytes and its sample data starts at byte 56, so a first whole stereo
  // frame needs 60. Shorter prefixes must fail with a message; from there on a clip is possible,
  // but never an empty one.
  for (size_t n = 0; n < full.size(); ++n) {
    // Copy into an exact-size buffer so a read past the end shows up under the sanitizers.
    Bytes prefix(full.begin(), full.begin() + static_cast<long>(n));
    std::string error, warning;
    AudioClipPtr clip = AudioClip::FromWav(prefix, "prefix", &error, &warning);
    if (clip) EXPECT_GT(clip->samples(), 0);
    else EXPECT_FALSE(error.empty());
  }
}

TEST(WavTest, EncodedClipReadsBackTheSame) {
  // The floats are interleaved, left then right, so six values make three stereo frames.
  auto clip = std::make_shared<AudioClip>("round", 2, std::vector<float>{0.0f, 0.25f, -0.5f, 0.75f, 1.5f, -2.0f});
  Bytes wav = EncodeWav16(*clip);
  AudioClipPtr back = AudioClip::FromWav(wav, "round", nullptr);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->channels(), 2);
  ASSERT_EQ(back->samples(), 3);
  const float expected[] = {0.0f, 0.25f, -0.5f, 0.75f, 1.0f, -1.0f};  // out-of-range samples clamp
  // The tolerance is slightly more than one 16-bit step, 1 / 32768, to allow for rounding on the
  // way out.
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(back->data()[i], expected[i], 1.0 / 32000) << i;
}

TEST(WavTest, LoadingAMissingOrUnknownFileLogsAndReturnsNull) {
  Log::SetEchoToStderr(false);
  Log::Clear();
  EXPECT_FALSE(AudioClip::Load("tests/engine/audio/does_not_exist.wav"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "cannot open"));
  // Refused for its extension, which is neither of the two supported kinds.
  EXPECT_FALSE(AudioClip::Load("tests/engine/audio/CMakeLists.txt"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "neither .wav nor .json"));
}

}  // namespace
}  // namespace tf::test
