/*
 * Checks the setup rows ClearAll gives a project: their order, values, choices and input aids.
 * Startup builds the configuration in memory, Labels reduces the resulting rows to their names,
 * and WithKindRows appends the fixed tail, so that a test spells out only the rows before it. Rows
 * are often read by index, and those indexes depend on how many fields the test passed to Startup;
 * adding a field shifts them.
 */
#include "model/ClearAll.h"

#include <gtest/gtest.h>

namespace quarix {
namespace {

using Texts = std::vector<std::string>;

// The key list carries the order of the fields while the labels are stored under their keys, so
// both must be filled for each field.
StartupData Startup(const std::vector<std::pair<std::string, std::string>>& fields,
                    Texts themes = {}) {
    StartupData startup;
    for (const auto& [key, label] : fields) {
        startup.FieldKeys.push_back(key);
        startup.FieldLabels.Write(key, label);
    }
    startup.GraphicsThemes = std::move(themes);
    return startup;
}

Texts Labels(const SetupRows& rows) {
    Texts labels;
    for (size_t i = 0; i < rows.Count(); ++i) {
        labels.push_back(rows.LabelAt(i));
    }
    return labels;
}

// Shared by several tests, which compare the whole list, so the order counts and "(default)" must
// stay first.
const Texts kPathChoices{"(default)", "$PROGRAMFILES\\${APPLICATION_NAME}",
                         "$PROGRAMFILES\\${APPLICATION_PUBLISHER}\\${APPLICATION_NAME}",
                         "$PROGRAMFILES64\\${APPLICATION_NAME}",
                         "$LOCALAPPDATA\\Programs\\${APPLICATION_NAME}"};

// The rows of the installer's kind, which the reset always makes after the others.
const Texts kKindLabels{"Installer Architecture", "Install For",       "Main Program",
                        "Desktop Shortcut",       "Run After Install", "Compression"};

// The rows the reset makes after those fields.ini lists: the installer's kind, its file
// name and the custom code file.
Texts WithKindRows(Texts labels) {
    // `labels` is the function's own copy, so it can grow in place. The tail is nine rows: the six
    // of kKindLabels, then these three.
    labels.insert(labels.end(), kKindLabels.begin(), kKindLabels.end());
    labels.insert(labels.end(), {"Installer File", "Languages", "Custom Code"});
    return labels;
}

// Graphics takes only its choices (a theme is a section of graphics.ini); the path's
// choices are suggestions.
TEST(ClearAll, OnlyTheGraphicsChoicesAreStrict) {
    Project project;
    ClearAll(project, Startup({}, {"nsis"}));
    const auto strict = [&](std::string_view label) {
        // The cast to an unsigned index is meant for labels that exist; the three asked for below
        // are rows a reset makes even without any field.
        return project.setup.AidAt(static_cast<size_t>(project.setup.IndexOf(label))).strict;
    };
    EXPECT_TRUE(strict("Installation Graphics"));
    EXPECT_FALSE(strict("Installation Path"));
    EXPECT_FALSE(strict("Installation License"));
}

// The project starts with a file and a row of its own, so the comparison of all labels also proves
// that a reset removes what was there and does not merely add to it.
TEST(ClearAll, FieldRowsInFileOrderThenTheFixedRows) {
    const StartupData startup = Startup({{"APPLICATION_NAME", "Application Name"},
                                         {"APPLICATION_VERSION", "Application Version"},
                                         {"APPLICATION_PUBLISHER", "Application Publisher"},
                                         {"APPLICATION_WEB_SITE", "Application Website"}},
                                        {"nsis", "win"});
    Project project;
    project.files.push_back(FileEntry{"C:\\x", "yes", "yes"});
    project.setup.Write("Leftover", "value");
    ClearAll(project, startup);

    EXPECT_TRUE(project.files.empty());
    EXPECT_EQ(Labels(project.setup),
              WithKindRows({"Application Name", "Application Version", "Application Publisher",
                            "Application Website", "Installation License", "Installation Graphics",
                            "Installation Path"}));
    EXPECT_EQ(project.setup.ValueAt(0), "");
    EXPECT_EQ(project.setup.Read("Installation License"), "(none)");
    EXPECT_EQ(project.setup.Read("Installation Graphics"), "(default)");
    EXPECT_EQ(project.setup.Read("Installation Path"), "(default)");
    // Four fields take indexes 0 to 3, which puts the license at 4, the graphics at 5 and the path
    // at 6.
    EXPECT_EQ(project.setup.AidAt(4).kind, InputAid::Ellipsis);
    // The themes follow "(default)" in the order the configuration gives them.
    EXPECT_EQ(project.setup.AidAt(5).choices, (Texts{"(default)", "nsis", "win"}));
    EXPECT_EQ(project.setup.AidAt(6).choices, kPathChoices);
    EXPECT_EQ(project.setup.Read("Installer File"), "(default)");
    EXPECT_EQ(
        project.setup.AidAt(static_cast<size_t>(project.setup.IndexOf("Installer File"))).choices,
        (Texts{"(default)", "${APPLICATION_NAME}${APPLICATION_VERSION}.exe"}));
}

// A fixed row that a field already names is not made a second time: it stays at the field's place
// and still gets its default value and input aid. The match ignores case and the field's spelling
// stays, as "installation license" shows. Only the graphics row is missing here, so it alone is
// added before the tail.
TEST(ClearAll, FixedRowsNamedInFieldsKeepTheirPlace) {
    const StartupData startup = Startup({{"INSTALL_PATH", "Installation Path"},
                                         {"APPLICATION_NAME", "Application Name"},
                                         {"INSTALL_LICENSE", "installation license"}});
    Project project;
    ClearAll(project, startup);
    EXPECT_EQ(Labels(project.setup),
              WithKindRows({"Installation Path", "Application Name", "installation license",
                            "Installation Graphics"}));
    EXPECT_EQ(project.setup.ValueAt(0), "(default)");
    EXPECT_EQ(project.setup.AidAt(0).choices, kPathChoices);
    EXPECT_EQ(project.setup.ValueAt(2), "(none)");
    EXPECT_EQ(project.setup.AidAt(2).kind, InputAid::Ellipsis);
}

// Labels that differ only in case are one row, and the first spelling wins: "Same" stays and
// "same" adds nothing.
TEST(ClearAll, TwoKeysWithOneLabelMakeOneRow) {
    const StartupData startup = Startup({{"A", "Same"}, {"B", "same"}});
    Project project;
    ClearAll(project, startup);
    EXPECT_EQ(Labels(project.setup), WithKindRows({"Same", "Installation License",
                                                   "Installation Graphics", "Installation Path"}));
}

TEST(ClearAll, WithoutConfigurationOnlyTheFixedRows) {
    Project project;
    ClearAll(project, StartupData{});
    EXPECT_EQ(Labels(project.setup),
              WithKindRows({"Installation License", "Installation Graphics", "Installation Path"}));
    // Without fields the graphics row is at index 1, after the license. With no themes its one
    // choice is "(default)".
    EXPECT_EQ(project.setup.AidAt(1).choices, Texts{"(default)"});
}

TEST(ClearAll, RepeatedResetsNeverRepeatAChoiceOrKeepAValue) {
    const StartupData startup = Startup({{"APPLICATION_NAME", "Application Name"}}, {"a", "b"});
    Project project;
    ClearAll(project, startup);
    // Both values differ from what a reset gives, so the checks below can tell a cleared row from
    // one that was never touched.
    project.setup.Write("Application Name", "Demo");
    project.setup.Write("Installation Graphics", "a");
    ClearAll(project, startup);
    // A further reset on an already clean project would show choices being appended to the old
    // list instead of replacing it.
    ClearAll(project, startup);
    // Seven is one field, the license, graphics and path rows, and the three rows that follow the
    // kind; with the six kind rows that makes 13.
    EXPECT_EQ(project.setup.Count(), 7u + kKindLabels.size());
    EXPECT_EQ(project.setup.Read("Application Name"), "");
    EXPECT_EQ(project.setup.Read("Installation Graphics"), "(default)");
    EXPECT_EQ(project.setup.AidAt(2).choices, (Texts{"(default)", "a", "b"}));
    EXPECT_EQ(project.setup.AidAt(3).choices, kPathChoices);
}

} // namespace
} // namespace quarix
