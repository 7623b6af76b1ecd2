/*
 * Drives game objects, components, scenes and transforms through frames and checks what callbacks,
 * references and poses result. A Probe component appends its lifecycle callbacks to the global
 * g_Calls, which the fixture empties before each test. Creation, activation and DestroyImmediate
 * act at once, while Start, Update and deferred destruction happen inside player.Step(), so where
 * a check stands relative to Step is part of what it tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "support/TestPlayer.h"

namespace engine {
namespace {

using testing_support::TestPlayer;

std::vector<std::string> g_Calls;

class Probe : public Behaviour {
public:
    explicit Probe(std::string tag = "p") : m_Tag(std::move(tag)) {}
    std::string m_Tag;
    // Updates are counted rather than logged, so g_Calls.back() stays the latest lifecycle
    // callback however many frames have run.
    int updates = 0;

protected:
    void Awake() override { g_Calls.push_back(m_Tag + ".Awake"); }
    void OnEnable() override { g_Calls.push_back(m_Tag + ".OnEnable"); }
    void Start() override { g_Calls.push_back(m_Tag + ".Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { g_Calls.push_back(m_Tag + ".OnDisable"); }
    void OnDestroy() override { g_Calls.push_back(m_Tag + ".OnDestroy"); }
};

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override { g_Calls.clear(); }
    TestPlayer player;
};

TEST_F(ObjectTest, LifecycleOrderAcrossActivationAndDestroy) {
    auto* go = GameObject::Create("a");
    auto* probe = go->AddComponent<Probe>();
    // Awake and OnEnable run inside AddComponent because the object is active; Start waits for the
    // first frame.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    player.Step();
    EXPECT_EQ(g_Calls.back(), "p.Start");
    EXPECT_EQ(probe->updates, 1);

    go->SetActive(false);
    EXPECT_EQ(g_Calls.back(), "p.OnDisable");
    // A frame passes while the object is inactive, and the count must stay at 1.
    player.Step();
    EXPECT_EQ(probe->updates, 1);
    go->SetActive(true);
    EXPECT_EQ(g_Calls.back(), "p.OnEnable");

    Object::Destroy(go);
    Object::Destroy(go);  // idempotent
    EXPECT_EQ(g_Calls.back(), "p.OnEnable");  // deferred to the end of the frame
    player.Step();
    EXPECT_EQ(g_Calls.back(), "p.OnDestroy");
    // Two Destroy calls before the frame ended must still give a single OnDestroy.
    EXPECT_EQ(std::count(g_Calls.begin(), g_Calls.end(), "p.OnDestroy"), 1);
}

TEST_F(ObjectTest, InactiveObjectDefersAwakeUntilActivated) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    // Deactivating the parent changes the child's effective state but not its own flag, which is
    // why the two queries disagree.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    child->AddComponent<Probe>("c");
    // Adding a component under an inactive parent runs no callback; both arrive, in order, once
    // the parent is activated.
    EXPECT_TRUE(g_Calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(ObjectTest, ObjRefGoesNullAndIdsAreNeverReused) {
    auto* go = GameObject::Create("x");
    ObjRef<GameObject> ref(go);
    // The id is copied out now because go dangles after DestroyImmediate.
    auto id = go->GetInstanceID();
    EXPECT_EQ(ref.Get(), go);
    Object::DestroyImmediate(go);
    EXPECT_TRUE(ref == nullptr);
    auto* again = GameObject::Create("y");
    EXPECT_NE(again->GetInstanceID(), id);
    EXPECT_TRUE(ref == nullptr);  // the slot may be reused, the reference stays dead
}

TEST_F(ObjectTest, ComponentLookupHonoursInactiveFlag) {
    auto* root = GameObject::Create("root");
    auto* mid = GameObject::Create("mid");
    auto* leaf = GameObject::Create("leaf");
    mid->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(mid->transform());
    auto* probe = leaf->AddComponent<Probe>();
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), probe);
    // Only mid is switched off, yet leaf's probe drops out of the default search; passing true
    // brings it back.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), probe);
    // The path starts below root, so root's own name is not part of it, and the inactive mid does
    // not block it.
    EXPECT_EQ(root->transform()->Find("mid/leaf"), leaf->transform());
    // The upward search begins at the object itself, so leaf's own Transform is found before mid's
    // or root's.
    EXPECT_EQ(leaf->GetComponentInParent<Transform>(true), leaf->transform());
}

TEST_F(ObjectTest, DestroyingParentDestroysChildrenAndUnlinks) {
    auto* root = GameObject::Create("root");
    auto* child = GameObject::Create("child");
    child->transform()->SetParent(root->transform());
    child->AddComponent<Probe>("c");
    ObjRef<GameObject> childRef(child);
    // The scene is fetched while root is alive, since root cannot be asked after its destruction.
    // The count of 1 shows that a parented child is no scene root.
    Scene* scene = root->scene();
    EXPECT_EQ(scene->rootCount(), 1);
    Object::DestroyImmediate(root);
    EXPECT_TRUE(childRef == nullptr);
    EXPECT_EQ(scene->rootCount(), 0);
    EXPECT_EQ(g_Calls.back(), "c.OnDestroy");
}

TEST_F(ObjectTest, SurvivorSceneKeepsObjectsWhenSceneUnloads) {
    Scene* level = SceneManager::CreateScene("level");
    // New objects go into the active scene, so keep and drop both start out in level; keep is then
    // moved away before the unload.
    SceneManager::SetActiveScene(level);
    auto* keep = GameObject::Create("keep");
    auto* drop = GameObject::Create("drop");
    GameObject::DontDestroyOnLoad(keep);
    ObjRef<GameObject> keepRef(keep), dropRef(drop);
    SceneManager::UnloadScene(level);
    EXPECT_TRUE(dropRef == nullptr);
    EXPECT_EQ(keepRef.Get(), keep);
    EXPECT_EQ(keep->scene(), SceneManager::DontDestroyOnLoadScene());
}

TEST_F(ObjectTest, TransformWorldPoseSurvivesReparenting) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    a->transform()->set_position(Vector3(1, 2, 3));
    a->transform()->set_localScale(Vector3(2, 2, 2));
    a->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
    b->transform()->set_position(Vector3(5, 0, 0));
    // Passing true keeps the world pose. With a parent scale of 2, b's local scale must become 1 /
    // 2 = 0.5 to look unchanged.
    b->transform()->SetParent(a->transform(), true);
    EXPECT_TRUE(b->transform()->position() == Vector3(5, 0, 0));
    EXPECT_NEAR(b->transform()->localScale().x, 0.5f, 1e-5f);
    // Moving a by 1 along x carries b along, from x = 5 to x = 6.
    a->transform()->set_position(Vector3(2, 2, 3));
    EXPECT_TRUE(b->transform()->position() == Vector3(6, 0, 0));
    // Passing false keeps the local values instead, so without a parent they become the world
    // position.
    b->transform()->SetParent(nullptr, false);
    EXPECT_TRUE(b->transform()->position() == b->transform()->localPosition());
}

TEST_F(ObjectTest, TransformRefusesCycles) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    b->transform()->SetParent(a->transform());
    // b is already below a, so this call must be refused with a log entry, leaving a without a
    // parent.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_TRUE(player.log().Contains("cannot become a child"));
}

TEST_F(ObjectTest, ThrowingCallbackIsLoggedAndFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("update failed"); }
    };
    GameObject::Create("t")->AddComponent<Thrower>();
    auto* probe = GameObject::Create("p")->AddComponent<Probe>();
    player.Step(3);
    EXPECT_EQ(probe->updates, 3);
    // Three entries for three frames: a component that throws is still updated in the next frame.
    EXPECT_EQ(player.log().Count("update failed"), 3u);
}

}  // namespace
}  // namespace engine
