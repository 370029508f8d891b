#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/gdi/Scene.h"

namespace platform_test {
namespace {

// A font configuration that would change every picture if it were read: smoothed and
// lightly hinted glyphs with subpixel colours, and the dialog font taken from elsewhere.
constexpr const char* kHostileConfiguration = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
    <edit name="rgba" mode="assign"><const>rgb</const></edit>
  </match>
  <match target="pattern">
    <test name="family"><string>MS Sans Serif</string></test>
    <edit name="family" mode="assign"><string>Liberation Serif</string></edit>
  </match>
</fontconfig>
)";

std::string Digest(const std::string& environment) {
    const std::string command = environment + " " + QUILLMOSS_GDI_PICTURE;
    FILE* output = popen(command.c_str(), "r");
    if (output == nullptr) {
        return "cannot start " + command;
    }
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, output) != nullptr;
    const int status = pclose(output);
    return read && status == 0 ? std::string(line) : "failed: " + command;
}

// The same pixels in another process, and whatever font settings the user's environment
// holds: the process reads only its own configuration.
TEST(EnvironmentTest, TheUsersFontSettingsChangeNoPixel) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "%016" PRIx64 "\n", PaintSceneDigest());
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("quillmoss-gdi-home-" + std::to_string(getpid()));
    std::filesystem::create_directories(home / ".config" / "fontconfig");
    std::ofstream(home / "fonts.conf") << kHostileConfiguration;
    std::ofstream(home / ".config" / "fontconfig" / "fonts.conf") << kHostileConfiguration;
    const std::string folder = home.string();

    EXPECT_EQ(Digest(""), expected);
    EXPECT_EQ(Digest("FONTCONFIG_FILE=" + folder + "/fonts.conf"), expected);
    EXPECT_EQ(Digest("HOME=" + folder + " XDG_CONFIG_HOME=" + folder + "/.config"), expected);
    EXPECT_EQ(Digest("FONTCONFIG_PATH=" + folder + " FONTCONFIG_FILE=fonts.conf"), expected);
    std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace platform_test
