/*
 * Casts rays at box and sphere colliders and checks which one is hit, where and at what distance.
 * Tests place shapes with Box and Sphere, then call HitName, which reduces a cast to the name of
 * the object hit and keeps the full hit in m_Last for closer checks. Most casts use kDown, so the
 * expected distance is usually 10 minus the height of the top surface.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/GameObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestPlayer.h"

namespace engine {
namespace {

class RaycastTest : public ::testing::Test {
protected:
    // position is the centre and size holds full edge lengths, so a box of height 2 at y = 0 has
    // its top at y = 1.
    BoxCollider* Box(const char* name, Vector3 position, Vector3 size = Vector3::one, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->set_layer(layer);
        go->transform()->set_position(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->set_size(size);
        return box;
    }
    SphereCollider* Sphere(const char* name, Vector3 position, float radius) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(position);
        auto* sphere = go->AddComponent<SphereCollider>();
        sphere->set_radius(radius);
        return sphere;
    }
    // Returns "none" on a miss and then leaves m_Last as it was, so read m_Last only after a hit.
    // The returned pointer refers to m_Name and holds until the next call that hits something.
    const char* HitName(const Ray& ray, float maxDistance = Physics::kInfinity, int mask = Physics::DefaultRaycastLayers) {
        RaycastHit hit;
        if (!Physics::Raycast(ray, maxDistance, mask, hit)) return "none";
        m_Last = hit;
        // Stored in the fixture so that the characters outlive this call.
        m_Name = hit.collider->gameObject()->name();
        return m_Name.c_str();
    }

    testing_support::TestPlayer m_Player;
    RaycastHit m_Last;
    std::string m_Name;
};

// Starts at y = 10 with a unit direction, which makes distances plain world units.
const Ray kDown(Vector3(0, 10, 0), Vector3(0, -1, 0));

TEST_F(RaycastTest, NearestOfThreeOverlappingCollidersWithPointNormalAndDistance) {
    // The lowest box is created first and the highest last, and the ray passes through all three,
    // so the answer must come from distance: 7 for "high", about 7.6 for "middle" and 9 for "low".
    Box("low", {0, 0, 0}, {4, 2, 4});              // top face at y = 1
    Sphere("middle", {0.5f, 1.5f, 0}, 1.0f);       // overlaps the box
    Box("high", {0, 2.5f, 0}, {1, 1, 1});          // top face at y = 3
    EXPECT_STREQ(HitName(kDown), "high");
    EXPECT_FLOAT_EQ(m_Last.distance, 7.0f);
    EXPECT_EQ(m_Last.point, Vector3(0, 3, 0));
    EXPECT_EQ(m_Last.normal, Vector3(0, 1, 0));
    EXPECT_EQ(m_Last.transform(), m_Last.collider->transform());

    // From the side, through the sphere first.
    EXPECT_STREQ(HitName(Ray({-10, 1.5f, 0}, {1, 0, 0})), "middle");
    // The sphere's left side is at 0.5 - 1 = -0.5, which is 9.5 from x = -10. At y = 1.5 the ray
    // passes above "low" (top at 1) and below "high" (bottom at 2).
    EXPECT_NEAR(m_Last.distance, 9.5f, 1e-5f);
    EXPECT_EQ(m_Last.normal, Vector3(-1, 0, 0));
}

TEST_F(RaycastTest, LayerMaskAndMaximumDistance) {
    Box("near", {0, 5, 0}, Vector3::one, 8);  // top at 5.5: distance 4.5
    Box("ignored", {0, 3, 0}, Vector3::one, Physics::kIgnoreRaycastLayer);
    Box("far", {0, 0, 0});                    // top at 0.5: distance 9.5
    struct Case {
        float maxDistance;
        int mask;
        const char* expected;
    };
    // "ignored" has its top at 3.5, a distance of 6.5, yet the default mask passes it by and
    // reaches "far". With a limit of 9, mask 1 leaves only "far" at 9.5, which is out of reach. A
    // negative or NaN limit hits nothing.
    const Case cases[] = {
        {Physics::kInfinity, Physics::DefaultRaycastLayers, "near"},
        {Physics::kInfinity, Physics::DefaultRaycastLayers & ~(1 << 8), "far"},
        {Physics::kInfinity, 1 << Physics::kIgnoreRaycastLayer, "ignored"},
        {Physics::kInfinity, 0, "none"},
        {4.5f, Physics::AllLayers, "near"},                              // the end of the ray counts
        {4.4f, Physics::AllLayers, "none"},
        {9.0f, ~(1 << 8), "ignored"},
        {9.0f, 1, "none"},
        {-1.0f, Physics::AllLayers, "none"},
        {std::nanf(""), Physics::AllLayers, "none"},
    };
    for (const Case& c : cases) EXPECT_STREQ(HitName(kDown, c.maxDistance, c.mask), c.expected) << c.maxDistance << " mask " << c.mask;
}

TEST_F(RaycastTest, DisabledInactiveAndDestroyedCollidersAreSkipped) {
    BoxCollider* top = Box("top", {0, 6, 0});
    BoxCollider* middle = Box("middle", {0, 4, 0});
    Box("bottom", {0, 2, 0});
    // No Step runs between these changes and the casts, so each one has to take effect
    // immediately.
    top->set_enabled(false);
    EXPECT_STREQ(HitName(kDown), "middle");
    middle->gameObject()->SetActive(false);
    EXPECT_STREQ(HitName(kDown), "bottom");
    top->set_enabled(true);
    EXPECT_STREQ(HitName(kDown), "top");
    Object::Destroy(top->gameObject());
    EXPECT_STREQ(HitName(kDown), "bottom") << "a collider marked for destruction is gone at once";
    // Lets the pending destruction run, to show that the result stays the same afterwards.
    // "middle" is still inactive, so "bottom" remains the nearest.
    m_Player.Step();
    EXPECT_STREQ(HitName(kDown), "bottom");
}

TEST_F(RaycastTest, TurnedAndScaledShapesAndRaysThatMissThem) {
    BoxCollider* box = Box("box", {0, 0, 0}, {2, 2, 2});
    box->transform()->set_localScale({3, 1, 1});
    // The x scale makes the box 6 long, 3 to each side of the centre, and the turn points that
    // length along y. From above the distance is 10 - 3 = 7, and from the side 10 - 1 = 9.
    box->transform()->set_rotation(Quaternion::Euler(0, 0, 90));  // the long axis stands up: top at y = 3
    EXPECT_STREQ(HitName(kDown), "box");
    EXPECT_NEAR(m_Last.distance, 7.0f, 1e-4f);
    EXPECT_EQ(m_Last.normal, Vector3(0, 1, 0));
    EXPECT_STREQ(HitName(Ray({-10, 0, 0}, {1, 0, 0})), "box");
    EXPECT_NEAR(m_Last.distance, 9.0f, 1e-4f) << "the short axis now lies along x";

    SphereCollider* ball = Sphere("ball", {10, 0, 0}, 0.5f);
    // A sphere stays round under uneven scale and takes the largest factor: 0.5 * 4 = 2, so the
    // top is at y = 2 and the distance is 8.
    ball->transform()->set_localScale({1, 4, 1});  // radius 2
    EXPECT_STREQ(HitName(Ray({10, 10, 0}, {0, -1, 0})), "ball");
    EXPECT_NEAR(m_Last.distance, 8.0f, 1e-4f);

    // The origin is the centre of the box, and the ball at x = 10 is off this line.
    EXPECT_STREQ(HitName(Ray({0, 0, 0}, {0, -1, 0})), "none") << "a ray from inside meets nothing";
    EXPECT_STREQ(HitName(Ray({0, 10, 0}, {0, 1, 0})), "none") << "pointing away";
    EXPECT_STREQ(HitName(Ray({0, 10, 0}, {0, 0, 0})), "none") << "no direction";
    box->transform()->set_localScale({0, 1, 1});
    EXPECT_STREQ(HitName(kDown), "none") << "a flattened box has no volume";
}

TEST_F(RaycastTest, TemplatesNameTheColliders) {
    // Comes before parsing because the template names its colliders by type string.
    RegisterPhysicsTypes();
    std::string error;
    auto source = content::GameObjectTemplate::Parse(R"({"name": "Target", "layer": 5, "components": [
        {"$type": "engine.BoxCollider", "m_Center": [0, 1, 0], "m_Size": [2, 2, 2], "m_IsTrigger": true},
        {"$type": "engine.SphereCollider", "m_Radius": 3, "m_Enabled": false}]})",
                                                     "Target", error);
    ASSERT_TRUE(source) << error;
    GameObject* go = content::Instantiate(*source);
    auto* box = go->GetComponent<BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->center(), Vector3(0, 1, 0));
    EXPECT_EQ(box->size(), Vector3(2, 2, 2));
    EXPECT_TRUE(box->isTrigger());
    auto* sphere = go->GetComponent<SphereCollider>();
    ASSERT_TRUE(sphere);
    EXPECT_FLOAT_EQ(sphere->radius(), 3);
    EXPECT_FALSE(sphere->enabled());
    // The mask admits layer 5 alone, so a hit also shows that the template's layer was applied.
    EXPECT_STREQ(HitName(kDown, Physics::kInfinity, 1 << 5), "Target");
    // The box is centred at y = 1 with its top at 2, hence 8. The sphere of radius 3 would be met
    // sooner, at 7, if it were enabled.
    EXPECT_FLOAT_EQ(m_Last.distance, 8.0f) << "the trigger box meets the ray; the disabled sphere does not";

    // This copies the live object rather than the template, and the size and the disabled state
    // must carry over.
    GameObject* copy = content::Instantiate(*go);
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->size(), Vector3(2, 2, 2));
    EXPECT_FALSE(copy->GetComponent<SphereCollider>()->enabled());
}

}  // namespace
}  // namespace engine
