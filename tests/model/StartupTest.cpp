#include "model/Startup.h"

#include "model/Strings.h"
#include "platform/FileIo.h"
#include "platform/IniFile.h"
#include "script/ScriptValues.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace quarix {
namespace {

using testing::TempDir;
using Texts = std::vector<std::string>;

void CopyShippedConfig(const TempDir& dir) {
    for (const char* name : {"fields.ini", "graphics.ini"}) {
        std::filesystem::copy_file(std::string(QUARIX_CONFIG_DIR) + "/" + name, dir.File(name));
    }
}

TEST(Startup, ReadsTheShippedConfigurationBesideTheExecutable) {
    TempDir dir;
    CopyShippedConfig(dir);
    const StartupData startup = LoadStartupData(dir.File("quarix"), "/opt/nsis");
    EXPECT_EQ(startup.ProgramDir, dir.Path());
    EXPECT_EQ(startup.NsisDir, "/opt/nsis");
    EXPECT_EQ(
        startup.FieldKeys,
        (Texts{"APPLICATION_NAME", "APPLICATION_VERSION", "APPLICATION_PUBLISHER",
               "APPLICATION_WEB_SITE", "INSTALL_LICENSE", "INSTALL_GRAPHICS", "INSTALL_PATH",
               "INSTALL_ARCHITECTURE", "INSTALL_FOR", "MAIN_PROGRAM", "DESKTOP_SHORTCUT",
               "RUN_AFTER_INSTALL", "INSTALL_COMPRESSION", "INSTALLER_FILE", "INSTALL_LANGUAGES"}));
    // The keys are the define names the script carries; the labels are the rows the
    // generator reads.
    EXPECT_EQ(startup.FieldLabels.Read("application_name"), "Application Name");
    EXPECT_EQ(startup.FieldLabels.Read("APPLICATION_WEB_SITE"), "Application Website");
    EXPECT_EQ(startup.FieldLabels.Read("INSTALL_GRAPHICS"), "Installation Graphics");
    ASSERT_FALSE(startup.GraphicsThemes.empty());
    EXPECT_EQ(startup.GraphicsThemes.front(), "nsis");
}

TEST(Startup, MissingConfigurationIsSilentAndEmpty) {
    TempDir dir;
    const StartupData startup = LoadStartupData(dir.File("quarix"), "");
    EXPECT_TRUE(startup.FieldKeys.empty());
    EXPECT_TRUE(startup.FieldLabels.Rows().empty());
    EXPECT_TRUE(startup.GraphicsThemes.empty());
    EXPECT_EQ(startup.NsisDir, "");
}

TEST(Startup, QuotedLabelsAndTheFilesOrder) {
    TempDir dir;
    dir.Write("fields.ini", "[basic]\nINSTALL_PATH=Installation Path\nEXTRA=\"Extra Row\"\n");
    dir.Write("graphics.ini", "[second]\n[first]\n");
    const StartupData startup = LoadStartupData(dir.File("quarix"), "");
    EXPECT_EQ(startup.FieldKeys, (Texts{"INSTALL_PATH", "EXTRA"}));
    EXPECT_EQ(startup.FieldLabels.Read("extra"), "Extra Row");
    EXPECT_EQ(startup.GraphicsThemes, (Texts{"second", "first"}));
}

// A key of fields.ini is the define that carries its row in the script. A key the script
// cannot carry back would lose the row's value on the next save: start-up refuses it and
// names the file and the key.
TEST(Startup, RefusesAKeyTheScriptCannotCarry) {
    const struct {
        const char* fields;
        const char* named; // in the message
    } cases[] = {
        {"APPLICATION_NAME=Program Name\n", "APPLICATION_NAME is labelled \"Program Name\""},
        {"SUPPORT MAIL=Support Mail\n", "\"SUPPORT MAIL\""},
        {"SUPPORT\"MAIL=Support Mail\n", "SUPPORT\"MAIL"},
        {"APPLICATION_VERSION_MAJOR=Major\n", "APPLICATION_VERSION_MAJOR names a define"},
        {"mui_abortwarning=Warn\n", "mui_abortwarning names a define"},
        {"SUPPORT_MAIL=\n", "SUPPORT_MAIL gives its row no label"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string fields = dir.Write("fields.ini", std::string("[Basic]\n") + c.fields);
        try {
            (void)LoadStartupData(dir.File("quarix"), "");
            ADD_FAILURE() << "accepted: " << c.fields;
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_TRUE(message.starts_with(testing::NativeSeparators(fields) + ": ")) << message;
            EXPECT_NE(message.find(c.named), std::string::npos) << message;
        }
    }
}

TEST(Startup, AcceptsAddedRowsAndKnownKeysInAnyLetterCase) {
    TempDir dir;
    dir.Write("fields.ini", "[Basic]\napplication_name=APPLICATION NAME\n"
                            "SUPPORT_MAIL=Support Mail\nOTHER=application name\n");
    const StartupData startup = LoadStartupData(dir.File("quarix"), "");
    EXPECT_EQ(startup.FieldKeys, (Texts{"application_name", "SUPPORT_MAIL", "OTHER"}));
}

// An installed copy: the program in bin/, its configuration in share/quarix/.
TEST(Startup, AnInstalledCopyReadsTheDataFolderWhenNothingIsBesideIt) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("bin"));
    std::filesystem::create_directories(dir.File("share/quarix"));
    dir.Write("share/quarix/fields.ini", "[Basic]\nAPPLICATION_NAME=Application Name\n");
    dir.Write("share/quarix/graphics.ini", "[installed]\n");
    const StartupData startup = LoadStartupData(dir.File("bin/quarix"), "");
    EXPECT_EQ(startup.ProgramDir, dir.File("bin"));
    EXPECT_EQ(startup.FieldKeys, (Texts{"APPLICATION_NAME"}));
    EXPECT_EQ(startup.GraphicsThemes, (Texts{"installed"}));
    // The generator reads graphics.ini where start-up found it.
    EXPECT_EQ(std::filesystem::canonical(ConfigFile(startup, "graphics.ini")),
              std::filesystem::canonical(dir.File("share/quarix/graphics.ini")));

    // A copy beside the executable wins, even when it holds only one of the files.
    dir.Write("bin/graphics.ini", "[beside]\n");
    const StartupData beside = LoadStartupData(dir.File("bin/quarix"), "");
    EXPECT_EQ(beside.GraphicsThemes, (Texts{"beside"}));
    EXPECT_TRUE(beside.FieldKeys.empty());
    EXPECT_TRUE(std::filesystem::equivalent(ConfigFile(beside, "graphics.ini"),
                                            dir.File("bin/graphics.ini")));
}

TEST(Startup, ProgramAtTheRootJoinsWithADoubledSeparator) {
    StartupData startup;
    // "/" on POSIX systems; on Windows "C:\" ends in the separator just the same.
    startup.ProgramDir = std::string(1, kPathSeparator);
    EXPECT_EQ(ProgramFile(startup, "fields.ini"), std::string(2, kPathSeparator) + "fields.ini");
}

// Every picture the shipped graphics.ini names, and the uninstaller's twin of every
// icon, must exist in the installed NSIS, or generated scripts will not compile.
TEST(ShippedGraphics, EveryNamedFileExistsInTheInstalledNsis) {
    const std::string nsisDir = "/usr/share/nsis";
    if (!std::filesystem::is_directory(nsisDir + "/Contrib/Graphics")) {
        GTEST_SKIP() << "NSIS graphics not installed (Debian package nsis)";
    }
    const IniFile ini(std::string(QUARIX_CONFIG_DIR) + "/graphics.ini");
    const Texts themes = ini.SectionNames();
    ASSERT_FALSE(themes.empty());
    EXPECT_EQ(themes.front(), "nsis") << "\"(default)\" means the theme nsis";
    for (const std::string& theme : themes) {
        const std::string icon = ini.ReadString(theme, "icon", "");
        ASSERT_NE(icon.find("install"), std::string::npos) << theme;
        const std::string uninstallIcon = UninstallIconFor(icon);
        for (const std::string& value :
             {ini.ReadString(theme, "wizard", ""), ini.ReadString(theme, "header", ""), icon,
              uninstallIcon}) {
            const std::string prefix = "${NSISDIR}\\";
            ASSERT_EQ(value.rfind(prefix, 0), 0u) << theme << ": " << value;
            std::string relative = value.substr(prefix.size());
            for (char& c : relative) {
                c = c == '\\' ? '/' : c;
            }
            EXPECT_TRUE(std::filesystem::is_regular_file(nsisDir + "/" + relative))
                << theme << ": " << value;
        }
    }
}

} // namespace
} // namespace quarix
