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
  EXPECT_EQ(FindDataDir(Env({{"PATH", "/nonexistent"}}), ""), "");
  EXPECT_EQ(FindDataDir(Env({}), ""), "");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace shell
