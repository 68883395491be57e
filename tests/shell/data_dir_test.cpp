#include "shell/data_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace shell {
namespace {

EnvLookup Env(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST(DataDir, ChoosesOverrideThenExecutableThenPath) {
  EXPECT_EQ(FindDataDir(Env({{"ZYMO_DATA", "/srv/brew"}}), "/opt/zymo/zymo"), "/srv/brew/");
  EXPECT_EQ(FindDataDir(Env({{"ZYMO_DATA", "/srv/brew/"}}), ""), "/srv/brew/");
  EXPECT_EQ(FindDataDir(Env({{"ZYMO_DATA", ""}}), "/opt/zymo/zymo"), "/opt/zymo/");
  EXPECT_EQ(FindDataDir(Env({}), "/opt/zymo/zymo"), "/opt/zymo/");

  auto dir = std::filesystem::temp_directory_path() / "zymo_path_test";
  std::filesystem::create_directories(dir);
  auto exe = dir / "zymo";
  std::ofstream(exe) << "#!/bin/sh\n";
  ::chmod(exe.c_str(), 0755);
  EXPECT_EQ(FindDataDir(Env({{"PATH", "/nonexistent:" + dir.string()}}), ""), dir.string() + "/");
  // Nothing found: the current directory, named as it is at the start.
  const std::string cwd = std::filesystem::current_path().string() + "/";
  EXPECT_EQ(FindDataDir(Env({{"PATH", "/nonexistent"}}), ""), cwd);
  EXPECT_EQ(FindDataDir(Env({}), ""), cwd);
  std::filesystem::remove_all(dir);
}

// Chg Dir must not move the data: a relative directory is fixed at the start.
TEST(DataDir, RelativeDirectoriesAreAnchoredAtTheStartingDirectory) {
  const std::string cwd = std::filesystem::current_path().string() + "/";
  EXPECT_EQ(FindDataDir(Env({{"ZYMO_DATA", "brew"}}), ""), cwd + "brew/");
  EXPECT_EQ(FindDataDir(Env({{"ZYMO_DATA", "./brew/"}}), ""), cwd + "brew/");
  EXPECT_EQ(FindDataDir(Env({}), "bin/zymo"), cwd + "bin/");
  EXPECT_EQ(FindDataDir(Env({{"PATH", ":/nonexistent"}}), ""), cwd);
}

}  // namespace
}  // namespace shell
