/*
 * Pins down the arithmetic that turns anchors, pivot, anchored position and size delta into a
 * rectangle and a local position, and back again. Most cases hang a child from one 200 x 100
 * parent whose edges lie at x = -100 and 100 and y = -50 and 50, so expected values can be worked
 * out by hand. Further tests cover resizing, reparenting, world corners, the dimension callback
 * and the record of driven properties. Setters are checked by reading straight back, without
 * stepping a frame.
 */
#include "UITestSupport.h"
#include "engine/ui/UIBehaviour.h"

namespace ui_test {
namespace {

// Counts the callbacks its own object receives, so a test can tell a resize from a plain move.
class DimensionCounter : public UIBehaviour {
public:
    int count = 0;

protected:
    void OnRectTransformDimensionsChange() override { ++count; }
};

// Rows are filled by position, so the field order matters. pos and size are the anchored position
// and size delta; expectedRect is x, y, width, height measured from the child's pivot, and
// expectedLocal is that pivot measured from the parent's.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pos, size, pivot;
    engine::Rect expectedRect;
    Vector2 expectedLocal;
};

class RectTransformTest : public UIFixture {
protected:
    // A 200 x 100 parent centred on its pivot at the origin.
    GameObject* parent = MakeRect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
};

TEST_F(RectTransformTest, RectAndLocalPositionFollowAnchorsPivotAndSize) {
    // The last row, traced: anchors 0.2 to 0.8 span x from -60 to 60, so the width is 120 + 10 =
    // 130; 0.25 to 0.75 span y from -25 to 25, so the height is 50 - 20 = 30. Pivot (1, 0) puts
    // the rect at (-130, 0) and picks the reference point (60, -25) in the anchor span; adding (3,
    // 4) gives (63, -21).
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {50, 40}, {0.5f, 0.5f}, {-25, -20, 50, 40}, {10, 20}},
        {"stretched", {0, 0}, {1, 1}, {0, 0}, {-20, -10}, {0.5f, 0.5f}, {-90, -45, 180, 90}, {0, 0}},
        {"top-left", {0, 1}, {0, 1}, {5, -5}, {30, 20}, {0, 1}, {0, -20, 30, 20}, {-95, 45}},
        {"bottom strip", {0, 0}, {1, 0}, {0, 10}, {-40, 30}, {0.5f, 0}, {-80, 0, 160, 30}, {0, -40}},
        {"partial anchors", {0.2f, 0.25f}, {0.8f, 0.75f}, {3, 4}, {10, -20}, {1, 0}, {-130, 0, 130, 30}, {63, -21}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = MakeRect(c.name, parent, c.anchorMin, c.anchorMax, c.pos, c.size, c.pivot);
        RectTransform* rt = Rect(go);
        EXPECT_EQ(rt->rect(), c.expectedRect);
        EXPECT_FLOAT_EQ(rt->localPosition().x, c.expectedLocal.x);
        EXPECT_FLOAT_EQ(rt->localPosition().y, c.expectedLocal.y);
        // The anchored position must survive the round trip unchanged whatever the anchors and
        // pivot.
        EXPECT_FLOAT_EQ(rt->anchoredPosition().x, c.pos.x);
        EXPECT_FLOAT_EQ(rt->anchoredPosition().y, c.pos.y);
    }
}

TEST_F(RectTransformTest, ParentResizeMovesChildrenButKeepsTheirAnchoredPosition) {
    RectTransform* child = Rect(MakeRect("Child", parent, {1, 1}, {1, 1}, {-10, -10}, {20, 20}));
    // The parent's right edge is at 100, less 10. At width 400 that edge moves to 200, which gives
    // 190 below.
    EXPECT_FLOAT_EQ(child->localPosition().x, 90);
    Rect(parent)->set_sizeDelta({400, 100});
    EXPECT_FLOAT_EQ(child->localPosition().x, 190);
    EXPECT_FLOAT_EQ(child->anchoredPosition().x, -10);
}

TEST_F(RectTransformTest, WritingLocalPositionMovesTheAnchoredPosition) {
    RectTransform* child = Rect(MakeRect("Child", parent, {0, 0}, {0, 0}, {0, 0}, {20, 20}));
    child->set_localPosition({-50, -20, 3});
    // The anchor is the parent's lower left corner (-100, -50), so -50 + 100 = 50 and -20 + 50 =
    // 30; z has no anchor and passes through.
    EXPECT_FLOAT_EQ(child->anchoredPosition().x, 50);
    EXPECT_FLOAT_EQ(child->anchoredPosition().y, 30);
    EXPECT_FLOAT_EQ(child->anchoredPosition3D().z, 3);
}

TEST_F(RectTransformTest, OffsetsAreTheCornersRelativeToTheAnchors) {
    RectTransform* rt = Rect(MakeRect("Child", parent, {0, 0}, {1, 1}, {0, 0}, {-20, -10}));
    // With a centred pivot a size delta of (-20, -10) is shared equally by both sides, 10 and 5
    // inwards at each.
    EXPECT_EQ(rt->offsetMin(), Vector2(10, 5));
    EXPECT_EQ(rt->offsetMax(), Vector2(-10, -5));

    // Moving one corner must leave the other where it is, so position and size delta both have to
    // change. The width becomes 200 - 20 - 10 = 170 and the height 100 - 0 - 5 = 95.
    rt->set_offsetMin({20, 0});
    EXPECT_EQ(rt->offsetMin(), Vector2(20, 0));
    EXPECT_EQ(rt->offsetMax(), Vector2(-10, -5));
    EXPECT_EQ(rt->rect().size(), Vector2(170, 95));

    rt->set_offsetMax({-30, 0});
    EXPECT_EQ(rt->offsetMax(), Vector2(-30, 0));
    EXPECT_EQ(rt->offsetMin(), Vector2(20, 0));
    EXPECT_EQ(rt->rect().size(), Vector2(150, 100));
}

TEST_F(RectTransformTest, InsetAndSizeFromEachParentEdge) {
    struct Case {
        RectTransform::Edge edge;
        float inset, size;
        // 0 compares x and 1 compares y; it has to match the direction of the edge.
        int axis;
        float expectedMin, expectedMax;
    };
    const Case cases[] = {
        {RectTransform::Edge::Left, 10, 50, 0, -90, -40},
        {RectTransform::Edge::Right, 10, 50, 0, 40, 90},
        {RectTransform::Edge::Top, 5, 20, 1, 25, 45},
        {RectTransform::Edge::Bottom, 5, 20, 1, -45, -25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.edge));
        // The off-centre pivot (0.3, 0.7) catches a position worked out as if the pivot were in
        // the middle.
        RectTransform* rt = Rect(MakeRect("Child", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {0.3f, 0.7f}));
        rt->SetInsetAndSizeFromParentEdge(c.edge, c.inset, c.size);
        // The parent is unrotated, unscaled and at the origin, so world corners read as parent
        // coordinates. Corner 0 is the lower left and corner 2 the upper right: for Right, the
        // maximum is 100 - 10 = 90 and the minimum 90 - 50 = 40.
        const auto corners = rt->GetWorldCorners();
        EXPECT_NEAR(corners[0][c.axis], c.expectedMin, 1e-4);
        EXPECT_NEAR(corners[2][c.axis], c.expectedMax, 1e-4);
        EXPECT_FLOAT_EQ(rt->rect().size()[c.axis], c.size);
    }
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAccountsForTheAnchorSpan) {
    RectTransform* stretched = Rect(MakeRect("S", parent, {0, 0}, {1, 1}, {0, 0}, {0, 0}));
    stretched->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50);
    // The size delta is what must be added to the anchor span: 50 - 200 = -150 across, and 130 -
    // 100 = 30 upwards. Anchors that meet in a point span nothing, so there the delta is the size
    // itself.
    EXPECT_FLOAT_EQ(stretched->sizeDelta().x, -150);
    EXPECT_FLOAT_EQ(stretched->rect().width(), 50);
    stretched->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 130);
    EXPECT_FLOAT_EQ(stretched->sizeDelta().y, 30);

    RectTransform* fixed = Rect(MakeRect("F", parent));
    fixed->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 70);
    EXPECT_FLOAT_EQ(fixed->sizeDelta().x, 70);
}

TEST_F(RectTransformTest, WorldCornersUnderAScaledRotatedParent) {
    RectTransform* p = Rect(parent);
    p->set_localPosition({100, 50, 0});
    p->set_localScale({2, 2, 1});
    p->set_localRotation(Quaternion::Euler(0, 0, 90));
    RectTransform* child = Rect(MakeRect("Child", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {100, 100}));
    const auto c = child->GetWorldCorners();
    // Corner 0 is (-40, -50) in the parent. Scaling by 2 gives (-80, -100), a quarter turn gives
    // (100, -80), and adding (100, 50) gives (200, -30). The order follows the child's own
    // corners, so after the turn its lower left is no longer at the lower left in the world.
    const Vector3 expected[4] = {{200, -30, 0}, {0, -30, 0}, {0, 170, 0}, {200, 170, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(c[static_cast<std::size_t>(i)].x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(c[static_cast<std::size_t>(i)].y, expected[i].y, 1e-3) << i;
    }
    const auto local = child->GetLocalCorners();
    EXPECT_EQ(local[0], Vector3(-50, -50, 0));
    EXPECT_EQ(local[2], Vector3(50, 50, 0));
}

TEST_F(RectTransformTest, DimensionCallbackFiresOnSizeChangesNotOnMoves) {
    GameObject* stretchedGo = MakeRect("Stretched", parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject* fixedGo = MakeRect("Fixed", parent);
    // The counters join after the rectangles have been made, so sizes set during construction
    // aren't counted.
    auto* own = parent->AddComponent<DimensionCounter>();
    auto* stretched = stretchedGo->AddComponent<DimensionCounter>();
    auto* fixed = fixedGo->AddComponent<DimensionCounter>();

    Rect(parent)->set_anchoredPosition({30, 40});
    Rect(parent)->set_localPosition({1, 2, 3});
    Rect(stretchedGo)->set_anchoredPosition({5, 5});
    EXPECT_EQ(own->count, 0);
    EXPECT_EQ(stretched->count, 0);

    // The parent and the stretched child both widen from 200 to 300; the fixed child's size
    // doesn't depend on the parent.
    Rect(parent)->set_sizeDelta({300, 100});
    EXPECT_EQ(own->count, 1);
    EXPECT_EQ(stretched->count, 1) << "a stretched child grows with its parent";
    EXPECT_EQ(fixed->count, 0) << "a fixed-size child only moves";

    Rect(parent)->set_sizeDelta({300, 100});
    EXPECT_EQ(own->count, 1) << "the same size is no change";
    Rect(fixedGo)->set_sizeDelta({10, 10});
    EXPECT_EQ(fixed->count, 1);
}

TEST_F(RectTransformTest, ReparentingKeepsAnchoredPositionOrWorldPosition) {
    GameObject* other = MakeRect("Other", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 0}, {400, 400});
    RectTransform* a = Rect(MakeRect("A", parent, {0, 0}, {0, 0}, {10, 10}, {20, 20}));
    a->SetParent(other->transform(), false);
    EXPECT_EQ(a->anchoredPosition(), Vector2(10, 10));
    // The anchored position is kept, so the point moves to the new parent's lower left corner:
    // -200 + 10 = -190 on both axes.
    EXPECT_EQ(a->localPosition(), Vector3(-190, -190, 0));

    RectTransform* b = Rect(MakeRect("B", parent, {0, 0}, {0, 0}, {10, 10}, {20, 20}));
    const Vector3 world = b->position();
    b->SetParent(other->transform(), true);
    EXPECT_EQ(b->position(), world);
    // b's world position is (-90, -40). Relative to Other at x = 300 it is (-390, -40), and
    // measured from Other's lower left corner at (-200, -200) it is (-190, 160).
    EXPECT_EQ(b->anchoredPosition(), Vector2(-90 - 300 + 200, -40 + 200));
}

TEST_F(RectTransformTest, AddingARectTransformKeepsThePose) {
    GameObject* go = GameObject::Create("Plain");
    go->transform()->set_localPosition({7, 8, 9});
    auto* rt = go->AddComponent<RectTransform>();
    // The new component takes the place of the plain transform, so the object has one transform,
    // and it keeps the pose.
    EXPECT_EQ(go->transform(), rt);
    EXPECT_EQ(rt->localPosition(), Vector3(7, 8, 9));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(7, 8));
    // A fresh rectangle is 100 x 100 with its pivot in the middle.
    EXPECT_EQ(rt->rect(), engine::Rect(-50, -50, 100, 100));
}

TEST_F(RectTransformTest, DrivenPropertiesAreRecordedUntilCleared) {
    RectTransform* rt = Rect(MakeRect("Child", parent));
    DrivenRectTransformTracker tracker;
    tracker.Add(parent, rt, DrivenTransformProperties::SizeDeltaX);
    tracker.Add(parent, rt, DrivenTransformProperties::AnchoredPositionY);
    // Read after the second Add, so flags for the same target must accumulate rather than replace
    // one another.
    EXPECT_TRUE(HasAny(rt->drivenProperties(), DrivenTransformProperties::SizeDeltaX));
    EXPECT_TRUE(HasAny(tracker.PropertiesOf(rt), DrivenTransformProperties::AnchoredPositionY));
    EXPECT_EQ(rt->drivenByObject(), parent);
    tracker.Clear();
    EXPECT_EQ(rt->drivenProperties(), DrivenTransformProperties::None);
}

}  // namespace
}  // namespace ui_test
