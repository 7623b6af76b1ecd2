#include <gtest/gtest.h>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "support/TestPlayer.h"

namespace {

using namespace engine;
using namespace engine::content;

class Link final : public Behaviour {
public:
    const char* GetTypeName() const override { return "test.Link"; }
    int m_Value = 0;
    ObjRef<GameObject> m_Target;
    ObjRef<Link> m_Other;
    int awakeValue = -1;

    void Deserialize(const nlohmann::json& data, const TemplateResolver& resolver) {
        serialized::Read(data, "m_Value", m_Value);
        resolver.Read(data, "m_Target", m_Target);
        resolver.Read(data, "m_Other", m_Other);
    }
    void CopyFrom(const Link& source, const CloneMap& map) {
        m_Value = source.m_Value;
        m_Target = map.Map(source.m_Target);
        m_Other = map.Map(source.m_Other);
    }

protected:
    void Awake() override { awakeValue = m_Value; }
};

class TemplateInstantiateTest : public ::testing::Test {
protected:
    TemplateInstantiateTest() { ComponentTypes::Register<Link>("test.Link"); }
    testing_support::TestPlayer m_Player;
};

const char* kTemplate = R"({"name": "Panel", "layer": "UI", "active": true,
  "components": [{"$type": "test.Link", "$id": 1, "m_Value": 7, "m_Target": {"$ref": 3}, "m_Other": {"$ref": 2}},
                 {"$type": "engine.ui.Missing", "m_X": 1}],
  "children": [{"name": "Child", "$id": 3, "active": false,
                "components": [{"$type": "test.Link", "$id": 2, "m_Other": {"$ref": 1}, "m_Target": {"$ref": 99}}]}]})";

TEST_F(TemplateInstantiateTest, BuildsTheTreeAndRemapsReferences) {
    std::string error;
    auto source = GameObjectTemplate::Parse(kTemplate, "Panel", error);
    ASSERT_TRUE(source) << error;
    GameObject* a = Instantiate(*source);
    GameObject* b = Instantiate(*source);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name(), "Panel");
    EXPECT_EQ(a->layer(), 5);
    ASSERT_EQ(a->transform()->childCount(), 1);
    GameObject* child = a->transform()->GetChild(0)->gameObject();
    EXPECT_FALSE(child->activeSelf());
    auto* rootLink = a->GetComponent<Link>();
    auto* childLink = child->GetComponent<Link>();
    ASSERT_TRUE(rootLink && childLink);
    // Fields are read before the object wakes.
    EXPECT_EQ(rootLink->awakeValue, 7);
    EXPECT_EQ(rootLink->m_Target.Get(), child);
    EXPECT_EQ(rootLink->m_Other.Get(), childLink);
    EXPECT_EQ(childLink->m_Other.Get(), rootLink);
    EXPECT_EQ(childLink->m_Target.Get(), nullptr);
    // Each instance points into its own tree.
    EXPECT_NE(b->GetComponent<Link>()->m_Target.Get(), child);
    EXPECT_TRUE(m_Player.log().Contains("unknown component type engine.ui.Missing"));

    GameObject* clone = Instantiate(*a);
    auto* cloneLink = clone->GetComponent<Link>();
    ASSERT_TRUE(cloneLink);
    EXPECT_EQ(cloneLink->m_Value, 7);
    EXPECT_EQ(cloneLink->m_Target.Get(), clone->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(cloneLink->m_Other.Get()->m_Other.Get(), cloneLink);
}

TEST_F(TemplateInstantiateTest, MalformedTemplatesAreRefused) {
    for (const char* bad : {"[1]", R"({"name": 3})", R"({"components": [{"m_X": 1}]})", R"({"layer": "NoSuchLayer"})", "{"}) {
        SCOPED_TRACE(bad);
        std::string error;
        EXPECT_FALSE(GameObjectTemplate::Parse(bad, "bad", error));
        EXPECT_NE(error.find("bad"), std::string::npos);
    }
    std::string deep;
    for (int i = 0; i < 100; ++i) deep += R"({"children": [)";
    deep += "{}";
    for (int i = 0; i < 100; ++i) deep += "]}";
    std::string error;
    EXPECT_FALSE(GameObjectTemplate::Parse(deep, "deep", error));
}

}  // namespace
