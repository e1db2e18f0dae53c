// ReadWholeFile takes the file's size as a hint only: it must read what is there, nothing
// more, for empty files and files whose size the kernel reports as 0 (/proc), and refuse what
// is not a readable file.
#include "engine/core/ReadFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace tf {
namespace {

namespace fs = std::filesystem;

class ReadFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tf_read_file_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  fs::path dir_;
};

TEST_F(ReadFileTest, ReadsEveryByteOfTextAndBinaryFiles) {
  std::string big(100000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + 3);  // zeros and high bytes too
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"empty.json", ""}, {"small.json", "{\"format\": 1}\n"}, {"big.bin", big}};
  for (const auto& c : cases) {
    const std::string path = Write(c.name, c.bytes);
    std::string text = "left over";
    ASSERT_TRUE(ReadWholeFile(path, text)) << c.name;
    EXPECT_EQ(text, c.bytes) << c.name;
    std::vector<uint8_t> bytes = {1, 2, 3};
    ASSERT_TRUE(ReadWholeFile(path, bytes)) << c.name;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes) << c.name;
  }
}

TEST_F(ReadFileTest, AFileReportedEmptyIsStillReadToItsEnd) {
  // /proc files report a size of 0 and have content.
  std::string text;
  ASSERT_TRUE(ReadWholeFile("/proc/self/status", text));
  EXPECT_NE(text.find("Pid:"), std::string::npos);
}

TEST_F(ReadFileTest, MissingFilesAndFoldersAreRefusedAndLeaveNothing) {
  for (const std::string& path : {(dir_ / "absent.json").string(), dir_.string()}) {
    std::string text = "left over";
    EXPECT_FALSE(ReadWholeFile(path, text)) << path;
    EXPECT_TRUE(text.empty()) << path;
  }
}

}  // namespace
}  // namespace tf
