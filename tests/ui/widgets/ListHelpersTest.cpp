/*
 * Unit-tests two helpers without a window. ItemList is a row container that also shifts or clears
 * outside index variables handed to it, here a selection and a hover mark, whenever rows are
 * inserted, erased or cleared. SpinRange is a clamped integer with a step. Each test calls the
 * helper directly and checks the indexes and values it returns.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ui/widgets/ItemList.h"
#include "ui/widgets/SpinRange.h"

namespace {

using LumoUI::ItemList;
using LumoUI::SpinRange;

struct Row {
  std::wstring text;
  long data = 0;
};

// The selection and hover marks follow their rows through inserts and deletes.
TEST(ItemListTest, MarksMoveWithTheirRowsAndGoWithThem) {
  ItemList<Row> rows;
  int selected = -1, hover = -1;
  for (const wchar_t* text : {L"a", L"b", L"c"})
    rows.Insert(-1, {text, 0}, {&selected, &hover});
  selected = 1;  // "b"
  hover = 2;     // "c"

  // Inserting at 0 pushes both marks down by one, so they still name b and c.
  EXPECT_EQ(rows.Insert(0, {L"new", 9}, {&selected, &hover}), 0);
  EXPECT_EQ(rows.Read(selected, &Row::text), L"b");
  EXPECT_EQ(rows.Read(hover, &Row::text), L"c");
  // 7 is past the end of four rows and -2 is not the append marker -1, so both inserts return -1.
  EXPECT_EQ(rows.Insert(7, {L"far", 0}, {&selected, &hover}), -1);
  EXPECT_EQ(rows.Insert(-2, {L"far", 0}, {&selected, &hover}), -1);

  EXPECT_TRUE(rows.Erase(0, {&selected, &hover}));
  EXPECT_EQ(rows.Read(selected, &Row::text), L"b");
  // Erasing the selected row itself sets that mark to -1 instead of moving it.
  EXPECT_TRUE(rows.Erase(selected, {&selected, &hover}));
  EXPECT_EQ(selected, -1);
  EXPECT_EQ(rows.Read(hover, &Row::text), L"c");
  EXPECT_FALSE(rows.Erase(5, {&selected, &hover}));

  EXPECT_EQ(rows.Find(&Row::text, std::wstring(L"c")), 1);
  EXPECT_EQ(rows.Find(&Row::data, 4L), -1);
  EXPECT_FALSE(rows.Write(9, &Row::data, 1L));
  // An out-of-range read returns the fallback passed as the third argument.
  EXPECT_EQ(rows.Read(9, &Row::data, -1L), -1);
  rows.Clear({&selected, &hover});
  EXPECT_EQ(hover, -1);
  EXPECT_EQ(rows.Count(), 0);
}

TEST(SpinRangeTest, ValuesStayInRangeAndSteppingPastIntClamps) {
  SpinRange range;
  range.SetRange(INT_MIN, INT_MAX);
  range.SetStep(INT_MAX);
  EXPECT_TRUE(range.Set(INT_MAX - 1));
  // INT_MAX - 1 plus three steps of INT_MAX would overflow int; the result is clamped to the top
  // of the range instead.
  EXPECT_EQ(range.Stepped(3), INT_MAX);
  EXPECT_TRUE(range.Set(INT_MIN + 1));
  EXPECT_EQ(range.Stepped(-3), INT_MIN);

  range.SetRange(10, 5);  // a maximum below the minimum is the minimum
  EXPECT_EQ(range.Max(), 10);
  EXPECT_EQ(range.Value(), 10);
  EXPECT_FALSE(range.Set(99));  // clamped to 10: unchanged
  range.SetStep(0);             // a step below 1 is 1
  range.SetRange(0, 20);
  // The value stays 10 across the new range, and the step is now 1, so two steps give 12.
  EXPECT_EQ(range.Stepped(2), 12);
}

}  // namespace
