/*
 * Checks an ordered table of labelled values whose labels match in any letter case. Write changes
 * the value of a matching row or appends a new one, while Read adds nothing. An input aid attaches
 * only to an existing row, so the row has to be written first.
 */
#include "model/SetupRows.h"

#include <gtest/gtest.h>

namespace quarix {
namespace {

TEST(SetupRows, LabelsAreFoundWithoutCaseAndKeepTheirSpelling) {
    SetupRows rows;
    rows.Write("Application Name", "");
    // The second write changes the value only; the label keeps its first spelling.
    rows.Write("application name", "Demo");
    ASSERT_EQ(rows.Count(), 1u);
    EXPECT_EQ(rows.LabelAt(0), "Application Name");
    EXPECT_EQ(rows.Read("APPLICATION NAME"), "Demo");
}

TEST(SetupRows, ReadingAMissingLabelGivesEmptyTextAndAddsNothing) {
    SetupRows rows;
    rows.Write("A", "1");
    EXPECT_EQ(rows.Read("B"), "");
    EXPECT_EQ(rows.Count(), 1u);
}

TEST(SetupRows, WritingANewLabelAppendsAtTheEnd) {
    SetupRows rows;
    rows.Write("A", "1");
    rows.Write("B", "x=y=z");
    ASSERT_EQ(rows.Count(), 2u);
    EXPECT_EQ(rows.LabelAt(1), "B");
    EXPECT_EQ(rows.Read("b"), "x=y=z");
}

TEST(SetupRows, AidsBelongToTheirRowsAndGoWithThem) {
    SetupRows rows;
    rows.Write("A", "");
    rows.Write("B", "");
    rows.GiveChoices("b", {"x", "y"});
    rows.GiveEllipsis("missing"); // no row: nothing happens
    EXPECT_EQ(rows.AidAt(0).kind, InputAid::None);
    EXPECT_EQ(rows.AidAt(1).kind, InputAid::Choices);
    EXPECT_EQ(rows.AidAt(1).choices, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(rows.Count(), 2u);

    rows.Clear();
    EXPECT_EQ(rows.Count(), 0u);
    // Writing B again shows that Clear dropped its choices too, rather than keeping them by label.
    rows.Write("B", "");
    EXPECT_EQ(rows.AidAt(0).kind, InputAid::None);
}

} // namespace
} // namespace quarix
