/*
 * Checks loading text by name from a folder set as the asset root. Each test gets a scratch tree
 * with an assets folder and one file beside it, so a name that escapes the root would find
 * something real to read. The root and the log are shared by the whole process, so SetUp resets
 * them and TearDown puts the saved root and the log echo back.
 */
#include "engine/platform/TextResource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

class TextResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::Clear();
    savedRoot_ = AssetRoot();
    // The process id keeps test processes running at once out of each other's folder; remove_all
    // clears what an earlier run with the same id left.
    base_ = fs::temp_directory_path() / ("tf_text_resource_" + std::to_string(getpid()));
    fs::remove_all(base_);
    fs::create_directories(base_ / "assets" / "words");
    Write(base_ / "assets" / "hello.txt", "hello\r\nworld\n");
    Write(base_ / "assets" / "words" / "list.txt", "alpha\nbeta\n");
    Write(base_ / "assets" / "empty.txt", "");
    Write(base_ / "secret.txt", "outside");
    SetAssetRoot(base_ / "assets");
  }
  void TearDown() override {
    SetAssetRoot(savedRoot_);
    fs::remove_all(base_);
    Log::SetEchoToStderr(true);
  }
  static void Write(const fs::path& path, const std::string& text) {
    // Binary mode keeps the line ends as written, and the temporary stream closes the file at the
    // end of the statement, before anything loads it.
    std::ofstream(path, std::ios::binary) << text;
  }

  fs::path base_;
  fs::path savedRoot_;
};

TEST_F(TextResourceTest, DefaultRootIsTheBuildAssetFolder) {
  // AssetRoot() already names the scratch folder here, so the check uses the value saved before.
  EXPECT_EQ(savedRoot_, fs::path(TF_ASSET_DIR));
}

TEST_F(TextResourceTest, ReadsFilesUnderTheRootByteForByte) {
  EXPECT_EQ(LoadTextResource("hello.txt"), "hello\r\nworld\n");
  EXPECT_EQ(LoadTextResource("words/list.txt"), "alpha\nbeta\n");
  EXPECT_EQ(LoadTextResource("./words/list.txt"), "alpha\nbeta\n");
  EXPECT_EQ(LoadTextResource("empty.txt"), "");
  EXPECT_FALSE(Log::Contains(LogLevel::Warning, ""));
}

TEST_F(TextResourceTest, RefusesNamesThatLeaveTheRoot) {
  // The last name needs its length spelled out: 9 characters, a null and 4 more make 14, where a
  // plain literal would stop at the null.
  const std::string names[] = {
      "",
      "../secret.txt",
      "words/../../secret.txt",
      "words/..",
      "..",
      "..\\secret.txt",
      (base_ / "secret.txt").string(),
      "/etc/hostname",
      std::string("hello.txt\0.png", 14),
  };
  for (const std::string& name : names) {
    Log::Clear();
    EXPECT_FALSE(LoadTextResource(name).has_value()) << name;
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "bad name")) << name;
  }
}

TEST_F(TextResourceTest, MissingFilesAndFoldersGiveNothing) {
  EXPECT_FALSE(LoadTextResource("nope.txt").has_value());
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "not found"));
  EXPECT_FALSE(LoadTextResource("words").has_value());
  // Dots inside a file name are not a parent reference.
  Write(base_ / "assets" / "v1..2.txt", "ok");
  EXPECT_EQ(LoadTextResource("v1..2.txt"), "ok");
}

TEST_F(TextResourceTest, RootCanBeChanged) {
  SetAssetRoot(base_);
  EXPECT_EQ(LoadTextResource("secret.txt"), "outside");
  EXPECT_EQ(LoadTextResource("assets/hello.txt"), "hello\r\nworld\n");
}

}  // namespace
}  // namespace tf
