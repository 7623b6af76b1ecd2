// The recycling list's layout: totals, cell rectangles, visible ranges and the queries.
#include <cmath>
#include <limits>

#include "ui/wrap/UIWrapUtility.h"
#include "ui/wrap/WrapTestSupport.h"

namespace wrap_testing {
namespace {

using CV::UIWrapGridLayoutGroup;
using CV::UIWrapVerticalLayoutGroup;
using Grid = UIWrapGridLayoutGroup;

// The field order matters: the cases below fill this by position, x before y and min, preferred,
// flexible within each axis.
struct Totals {
    float minX, prefX, flexX, minY, prefY, flexY;
};

// One list serves every case, so each pass sets all the switches again before the data and the
// layout. For {10, 20.5, 30} the preferred height is 60.5 for the items, 18 of padding and two
// gaps of 4, which gives 86.5. The minimum drops the item sizes and keeps the rest: 18 + 8 = 26.
// Forced expansion counts 1 per item along the list (3) but only 1 across it.
TEST_F(WrapFixture, LinearTotalsAddTheItemSizesAndPadding) {
    struct Case {
        const char* name;
        std::vector<float> data;
        bool optimize;
        bool expand;
        Totals expected;
    };
    // Padding 3/5 (x 8), 7/11 (y 18), spacing 4; the content is 200 wide.
    const Case cases[] = {
        {"empty: the paddings, no spacing taken off", {}, false, false, {8, 8, 0, 18, 18, 0}},
        {"per item: preferred sizes from the items", {10, 20.5f, 30}, false, false, {8, 38, 0, 26, 86.5f, 0}},
        {"per item, forced expansion", {10, 20.5f, 30}, false, true, {8, 38, 1, 26, 86.5f, 3}},
        // 18 + 4 x (4 + 25); the cross axis takes the own width.
        {"fixed size", {1, 2, 3, 4}, true, false, {8, 200, 0, 18, 134, 0}},
        {"fixed size, empty", {}, true, false, {8, 200, 0, 18, 18, 0}},
    };
    // The list starts without data; each case supplies its own once the mode is set.
    auto* list = MakeList<UIWrapVerticalLayoutGroup>({});
    list->set_padding({3, 5, 7, 11});
    list->set_spacing(4);
    list->set_size(25);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->set_optimize(c.optimize);
        list->set_childForceExpandWidth(c.expand);
        list->set_childForceExpandHeight(c.expand);
        content->set_data(c.data);
        // A layout pass is enough here, because the totals don't depend on what is visible.
        Layout();
        EXPECT_EQ(list->minWidth(), c.expected.minX);
        EXPECT_EQ(list->preferredWidth(), c.expected.prefX);
        EXPECT_EQ(list->flexibleWidth(), c.expected.flexX);
        EXPECT_EQ(list->minHeight(), c.expected.minY);
        EXPECT_EQ(list->preferredHeight(), c.expected.prefY);
        EXPECT_EQ(list->flexibleHeight(), c.expected.flexY);
    }
}

// A rectangle's y is its bottom edge, measured downward from the content's top as a negative
// number. Item 0 ends at 7 + 10 = 17, item 1 at 17 + 4 + 20.5 = 41.5 and item 2 at 41.5 + 4 + 30 =
// 75.5.
TEST_F(WrapFixture, PerItemRectanglesFollowTheSizesAndSpacing) {
    auto* list = MakeList<UIWrapVerticalLayoutGroup>({10, 20.5f, 30});
    list->set_padding({3, 5, 7, 11});
    list->set_spacing(4);
    // The content is 1000 high, far more than the items need. With expansion on, the surplus would
    // be shared out and the heights would no longer equal the data.
    list->set_childForceExpandHeight(false);
    Layout();
    ASSERT_EQ(list->rectChildCount(), 3);
    // Width: 200 - 8, inset 3. Heights stacked from the top inset 7 with spacing 4.
    const engine::Rect expected[] = {{3, -17, 192, 10}, {3, -41.5f, 192, 20.5f}, {3, -75.5f, 192, 30}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const engine::Rect r = list->childArray()[static_cast<std::size_t>(i)].rect;
        EXPECT_EQ(r.x(), expected[i].x());
        EXPECT_EQ(r.y(), expected[i].y());
        EXPECT_EQ(r.width(), expected[i].width());
        EXPECT_EQ(r.height(), expected[i].height());
    }
}

// The table lists the cells for the upper left corner only, and the other three corners are
// derived by mirroring. Four columns take 4 x 10 + 3 x 2 = 46 of 50, while a fifth would need 58.
// Four rows take 4 x 20 + 3 x 3 = 89 of 100, while a fifth would need 112.
TEST_F(WrapFixture, GridCellsForEveryCornerAxisAndConstraint) {
    struct Base {
        Grid::Constraint constraint;
        int count;
        Grid::Axis axis;
        // The columns and rows that seven items really occupy, not the number that fit. Mirroring
        // uses these: two fixed rows give 4 columns, since 7 / 2 is rounded up.
        int actualX, actualY;
        std::vector<std::pair<int, int>> cells;  // (column, row) from the upper left
    };
    // Cells 10 x 20, spacing (2, 3), content 50 x 100: four columns and four rows fit.
    const Base bases[] = {
        {Grid::Constraint::Flexible, 2, Grid::Axis::Horizontal, 4, 2, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}}},
        {Grid::Constraint::Flexible, 2, Grid::Axis::Vertical, 2, 4, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}}},
        {Grid::Constraint::FixedColumnCount, 3, Grid::Axis::Horizontal, 3, 3, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}}},
        {Grid::Constraint::FixedColumnCount, 3, Grid::Axis::Vertical, 3, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}}},
        {Grid::Constraint::FixedRowCount, 2, Grid::Axis::Horizontal, 4, 2, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}}},
        {Grid::Constraint::FixedRowCount, 2, Grid::Axis::Vertical, 4, 2, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}}},
    };
    // The content's two anchors coincide, so the size delta is its size.
    Rect(contentGo)->set_sizeDelta({50, 100});
    // The entries are 1, yet the cells must come out as 10 x 20, which shows that a grid ignores
    // the items' preferred sizes.
    auto* grid = MakeList<Grid>(Sizes(7, 1));
    grid->set_cellSize({10, 20});
    grid->set_spacing({2, 3});
    for (const Base& base : bases) {
        for (int corner = 0; corner < 4; ++corner) {
            SCOPED_TRACE("constraint " + std::to_string(static_cast<int>(base.constraint)) + " axis " +
                         std::to_string(static_cast<int>(base.axis)) + " corner " + std::to_string(corner));
            grid->set_constraint(base.constraint);
            grid->set_constraintCount(base.count);
            grid->set_startAxis(base.axis);
            grid->set_startCorner(static_cast<Grid::Corner>(corner));
            Layout();
            ASSERT_EQ(grid->rectChildCount(), 7);
            for (int i = 0; i < 7; ++i) {
                auto [col, row] = base.cells[static_cast<std::size_t>(i)];
                // Corners 1 and 3 count columns from the right, corners 2 and 3 count rows from
                // the bottom. With 3 columns in use, column 0 becomes 3 - 1 - 0 = 2, so its x is
                // 24.
                if (corner == 1 || corner == 3) col = base.actualX - 1 - col;
                if (corner == 2 || corner == 3) row = base.actualY - 1 - row;
                const engine::Rect r = grid->childArray()[static_cast<std::size_t>(i)].rect;
                // The pitch is cell plus spacing, 12 across and 23 down. The extra 20 takes y from
                // the cell's top to its bottom edge, so row 1 lies at -43.
                EXPECT_EQ(r.x(), 12.0f * static_cast<float>(col)) << i;
                EXPECT_EQ(r.y(), -23.0f * static_cast<float>(row) - 20.0f) << i;
                EXPECT_EQ(r.width(), 10);
                EXPECT_EQ(r.height(), 20);
            }
        }
    }
}

// The two modes differ at the far edge. Unscrolled, item 6 starts at 300, exactly where the
// viewport ends: per item mode leaves it out and fixed size mode includes it. At the near edge
// they agree: scrolled by 100, item 1 ends exactly at the top and neither mode shows it.
TEST_F(WrapFixture, VisibleRangesOfThePerItemAndFixedSizeModes) {
    struct Case {
        const char* name;
        bool optimize;
        float scroll;
        std::vector<int> shown;
    };
    // Items 50 high in a 300 high viewport, twenty of them.
    const Case cases[] = {
        {"per item: the item touching the bottom edge is not shown", false, 0, Range(0, 5)},
        {"fixed size: the item starting at the far end is shown", true, 0, Range(0, 6)},
        {"per item, scrolled by 100", false, 100, Range(2, 7)},
        {"fixed size, scrolled by 100", true, 100, Range(2, 8)},
        {"per item: viewport before the first item", false, -1000, {}},
        {"fixed size: viewport before the first item", true, -1000, {}},
        {"per item: viewport after the last item", false, 5000, {}},
        {"fixed size: viewport after the last item", true, 5000, {}},
    };
    auto* list = MakeList<UIWrapVerticalLayoutGroup>(Sizes(20, 50));
    // Only the fixed size mode takes its pitch from this. It equals the data, so both modes place
    // the items alike and differ only in how they pick the range.
    list->set_size(50);
    list->set_childForceExpandHeight(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->set_optimize(c.optimize);
        // Going back to the top for a frame gives each case the same starting range, rather than
        // the one left by the case before, which may have been empty.
        Scroll(0);
        Step();
        Scroll(c.scroll);
        Step();
        EXPECT_EQ(Shown(), c.shown);
    }
}

// A positive y moves the content up, the same direction as Scroll. Item 10 spans 500 to 550 below
// the top and the viewport ends at 300, so the content has to rise by 250. Scrolled by 500, item 0
// lies 500 above the viewport, hence -500. Index 20 is one past the last item and gives zero.
TEST_F(WrapFixture, ItemOffsetsPointTheWayTheContentMustMove) {
    struct Case {
        const char* name;
        bool optimize;
        float scroll;
        int index;
        float expectedY;
    };
    const Case cases[] = {
        {"per item: below the viewport moves up", false, 0, 10, 250},
        {"per item: above the viewport moves down", false, 500, 0, -500},
        {"per item: inside stays", false, 0, 2, 0},
        {"fixed size: below moves up", true, 0, 10, 250},
        {"fixed size: above moves down", true, 500, 0, -500},
        {"fixed size: inside stays", true, 0, 2, 0},
        {"outside the data", false, 0, 20, 0},
    };
    auto* list = MakeList<UIWrapVerticalLayoutGroup>(Sizes(20, 50));
    list->set_size(50);
    list->set_childForceExpandHeight(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->set_optimize(c.optimize);
        Scroll(c.scroll);
        Step();
        const engine::Vector2 offset = list->CalculateItemOffset(c.index, {0, 0});
        EXPECT_EQ(offset.y, c.expectedY);
        EXPECT_EQ(offset.x, 0);
    }
}

// Margins are passed as a rectangle whose four edges are read as distances: 3 left, 5 bottom, 7
// right, 11 top. The item is 200 wide but only 200 - 10 = 190 is free, so x is left alone, while y
// goes to -150 + 5 = -145.
TEST_F(WrapFixture, ItemRectInsideARectangleKeepsItsSizeAndMargins) {
    auto* list = MakeList<UIWrapVerticalLayoutGroup>(Sizes(20, 50));
    list->set_childForceExpandHeight(false);
    Step();
    // Item 10 lies at (0, -550) in the content, (-100, -400) in the viewport (-100, -150, 200, 300).
    const engine::Rect margins = engine::Rect::MinMaxRect(3, 5, 7, 11);
    const engine::Rect r = CV::UIWrapUtility::GetInsideItemRectInRectangle(Rect(viewport), list, 10, margins);
    EXPECT_EQ(r.x(), -100) << "as wide as the rectangle: x stays";
    EXPECT_EQ(r.y(), -145) << "raised to the bottom margin";
    EXPECT_EQ(r.width(), 200);
    EXPECT_EQ(r.height(), 50);

    struct Case {
        engine::Rect item;
        engine::Rect expected;
    };
    // With the margins taken off, the free area runs from 3 to 93 in x and from 5 to 89 in y. An
    // item is shifted on an axis only if it fits there: 150 exceeds both 90 and 84, so that case
    // doesn't move.
    const engine::Rect bounds(0, 0, 100, 100);
    const Case cases[] = {
        {{-10, 40, 20, 20}, {3, 40, 20, 20}},     // left of the area: to the left margin
        {{90, 40, 20, 20}, {73, 40, 20, 20}},     // right: its right edge to 100 - 7
        {{40, 95, 20, 20}, {40, 69, 20, 20}},     // above: its top to 100 - 11
        {{40, -3, 20, 20}, {40, 5, 20, 20}},      // below: to the bottom margin
        {{-30, -30, 150, 150}, {-30, -30, 150, 150}},  // larger than the area: stays
        {{40, 40, 20, 20}, {40, 40, 20, 20}},     // inside: stays
    };
    for (const Case& c : cases) {
        const engine::Rect moved = CV::UIWrapUtility::KeepInside(c.item, bounds, margins);
        EXPECT_EQ(moved.x(), c.expected.x());
        EXPECT_EQ(moved.y(), c.expected.y());
        EXPECT_EQ(moved.size().x, c.expected.width());
        EXPECT_EQ(moved.size().y, c.expected.height());
    }
}

// Most of these cases pin no exact layout. They require that the frame completes and that no more
// items are shown than there are entries, whatever the pitch or the count.
TEST_F(WrapFixture, DegenerateSettingsGiveDefinedResults) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct GridCase {
        const char* name;
        engine::Vector2 cell, spacing;
        Grid::Constraint constraint;
        int count;
        int data;
    };
    const GridCase grids[] = {
        {"cell + spacing 0 on x", {0, 20}, {0, 0}, Grid::Constraint::Flexible, 2, 7},
        {"cell + spacing negative on x", {10, 20}, {-15, 0}, Grid::Constraint::Flexible, 2, 7},
        {"cell + spacing 0 on y", {10, 0}, {0, 0}, Grid::Constraint::Flexible, 2, 7},
        {"cell + spacing negative on y", {10, 5}, {0, -9}, Grid::Constraint::FixedColumnCount, 2, 7},
        {"constraint count 0", {10, 20}, {0, 0}, Grid::Constraint::FixedColumnCount, 0, 7},
        {"constraint count -3", {10, 20}, {0, 0}, Grid::Constraint::FixedRowCount, -3, 7},
        {"rows for a huge count", {10, 20}, {0, 0}, Grid::Constraint::FixedRowCount, 100000, 1},
        {"columns for a huge count", {10, 20}, {0, 0}, Grid::Constraint::FixedColumnCount, 100000, 1},
        {"no data, fixed rows", {10, 20}, {0, 0}, Grid::Constraint::FixedRowCount, 3, 0},
        {"NaN cell", {nan, nan}, {0, 0}, Grid::Constraint::Flexible, 2, 7},
    };
    auto* grid = MakeList<Grid>({});
    for (const GridCase& c : grids) {
        SCOPED_TRACE(c.name);
        grid->set_cellSize(c.cell);
        grid->set_spacing(c.spacing);
        grid->set_constraint(c.constraint);
        grid->set_constraintCount(c.count);
        // The setter's value is read back here: 0 and -3 must both come out as at least 1.
        EXPECT_GE(grid->constraintCount(), 1);
        content->set_data(Sizes(c.data, 1));
        Step();
        EXPECT_LE(static_cast<int>(Shown().size()), c.data);
    }
    // No pitch across: every cell on one row, as many columns as cells.
    grid->set_cellSize({0, 20});
    // Cell, spacing and constraint are set again because the last case left NaN cells in this same
    // grid.
    grid->set_spacing({0, 0});
    grid->set_constraint(Grid::Constraint::Flexible);
    content->set_data(Sizes(7, 1));
    Layout();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(grid->childArray()[static_cast<std::size_t>(i)].rect.y(), -20) << i;
}

// Adds nothing to the fixture; it only gives the test its own suite name.
class DegenerateLinearTest : public WrapFixture {};

// Each case runs three frames with a new list, so three warnings in total mean that a list warns
// once and not once per frame. The pitches are 10 - 10 = 0, 0 - 5 = -5 and NaN.
TEST_F(DegenerateLinearTest, AFixedSizeListWithoutPitchShowsNothingAndWarnsOnce) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float size, spacing;
    };
    const Case cases[] = {{"size + spacing 0", 10, -10}, {"negative", 0, -5}, {"NaN size", nan, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* list = MakeList<UIWrapVerticalLayoutGroup>(Sizes(30, 50));
        list->set_optimize(true);
        list->set_size(c.size);
        list->set_spacing(c.spacing);
        Step(3);
        EXPECT_TRUE(Shown().empty());
        EXPECT_EQ(list->CalculateItemOffset(3, {0, 0}).x, 0);
        // The next case puts a new group, content and template on the same object at once, so the
        // old ones must be gone now and not at the end of the frame. The fixture's pointers dangle
        // until MakeList sets them again, so Shown must not be called after this loop.
        Object::DestroyImmediate(list);
        Object::DestroyImmediate(content);
        Object::DestroyImmediate(itemTemplate);
    }
    int warnings = 0;
    for (const auto& line : m_Player.log().lines())
        if (line.text.find("needs a positive pitch") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 3) << "one per group";
    // The warning names both the group's type and its object, so a reader of the log can find the
    // list.
    EXPECT_TRUE(m_Player.log().Contains("CV.UIWrapVerticalLayoutGroup on Content"));
}

// How many NaN sized items show is left open, up to all three. After clearing, the height must be
// exactly 0, since this list has no padding, and asking for item 0 must give an empty rectangle
// instead of failing.
TEST_F(WrapFixture, PerItemNaNSizesAndNoDataStayDefined) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto* list = MakeList<UIWrapVerticalLayoutGroup>({nan, 50, nan});
    Step(2);
    EXPECT_LE(Shown().size(), 3u);
    content->clear_data();
    Step(2);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(list->preferredHeight(), 0);
    EXPECT_EQ(list->GetWorldRect(0).width(), 0);
}

}  // namespace
}  // namespace wrap_testing
