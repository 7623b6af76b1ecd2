/*
 * Builds object trees from JSON text, then clones the live trees, and reads the outcome back
 * through small probe components. Parse turns the text into a template, Instantiate turns the
 * template into objects, and a second form of Instantiate copies an object that already exists.
 * Component types are found by their $type string in a registry, so each fixture registers its
 * probes before the test body parses anything. One fixture covers references, refused input and
 * the single-transform rule; the other covers components that bring companions with them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "support/TestPlayer.h"

namespace {

using namespace engine;
using namespace engine::content;

// Deserialize fills it from a template and CopyFrom from a live object, so a new field has to be
// handled in both, or one of the two routes leaves it at its default.
class Link final : public Behaviour {
public:
    const char* GetTypeName() const override { return "test.Link"; }
    int m_Value = 0;
    ObjRef<GameObject> m_Target;
    ObjRef<Link> m_Other;
    // Starts at -1 so that a missing Awake stays distinct from an Awake that ran too early and saw
    // the default m_Value of 0.
    int awakeValue = -1;

    void Deserialize(const nlohmann::json& data, const TemplateResolver& resolver) {
        serialized::Read(data, "m_Value", m_Value);
        // References go through the resolver because a $ref holds an id, and the thing it names
        // may come later in the text, as the child does for the root's m_Target.
        resolver.Read(data, "m_Target", m_Target);
        resolver.Read(data, "m_Other", m_Other);
    }
    void CopyFrom(const Link& source, const CloneMap& map) {
        m_Value = source.m_Value;
        // Mapping swaps an object of the source tree for its counterpart in the clone; a plain
        // copy would leave the clone pointing into the source.
        m_Target = map.Map(source.m_Target);
        m_Other = map.Map(source.m_Other);
    }

protected:
    void Awake() override { awakeValue = m_Value; }
};

// A transform type of its own: adding it replaces the object's transform.
class Frame final : public Transform {
public:
    const char* GetTypeName() const override { return "test.Frame"; }
    int m_Width = 0;
    void Deserialize(const nlohmann::json& data, const TemplateResolver&) { serialized::Read(data, "m_Width", m_Width); }
};

class TemplateInstantiateTest : public ::testing::Test {
protected:
    TemplateInstantiateTest() {
        ComponentTypes::Register<Link>("test.Link");
        ComponentTypes::Register<Frame>("test.Frame");
    }
    ~TemplateInstantiateTest() override { ComponentTypes::Unregister("test.Frame"); }
    testing_support::TestPlayer m_Player;
};

// Ids are shared by objects and components: 1 is the root's Link, 2 the child's Link and 3 the
// child object. The root refers forward to 3 and 2, the child refers back to 1, and 99 names
// nothing.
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
    // An id that nothing carries ends as a null reference and does not fail the build.
    EXPECT_EQ(childLink->m_Target.Get(), nullptr);
    // Each instance points into its own tree.
    EXPECT_NE(b->GetComponent<Link>()->m_Target.Get(), child);
    EXPECT_TRUE(m_Player.log().Contains("unknown component type engine.ui.Missing"));

    GameObject* clone = Instantiate(*a);
    auto* cloneLink = clone->GetComponent<Link>();
    ASSERT_TRUE(cloneLink);
    EXPECT_EQ(cloneLink->m_Value, 7);
    EXPECT_EQ(cloneLink->m_Target.Get(), clone->transform()->GetChild(0)->gameObject());
    // Root to child and back again ends at the clone's own Link only if both references were
    // remapped.
    EXPECT_EQ(cloneLink->m_Other.Get()->m_Other.Get(), cloneLink);
}

TEST_F(TemplateInstantiateTest, MalformedTemplatesAreRefused) {
    // In order: a top-level array, a name that is not text, a component without $type, an unknown
    // layer and cut-off text. The message must carry the name handed to Parse.
    for (const char* bad : {"[1]", R"({"name": 3})", R"({"components": [{"m_X": 1}]})", R"({"layer": "NoSuchLayer"})", "{"}) {
        SCOPED_TRACE(bad);
        std::string error;
        EXPECT_FALSE(GameObjectTemplate::Parse(bad, "bad", error));
        EXPECT_NE(error.find("bad"), std::string::npos);
    }
    std::string deep;
    // Each round opens an object and an array, so 100 rounds put the innermost braces below 200
    // open levels.
    for (int i = 0; i < 100; ++i) deep += R"({"children": [)";
    deep += "{}";
    for (int i = 0; i < 100; ++i) deep += "]}";
    std::string error;
    EXPECT_FALSE(GameObjectTemplate::Parse(deep, "deep", error));
}

TEST_F(TemplateInstantiateTest, AnObjectTakesOneTransform) {
    std::string error;
    auto single = GameObjectTemplate::Parse(R"({"components": [{"$type": "test.Frame", "m_Width": 4}, {"$type": "test.Link"}]})",
                                            "single", error);
    ASSERT_TRUE(single) << error;
    GameObject* go = Instantiate(*single);
    auto* frame = dynamic_cast<Frame*>(go->transform());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_Width, 4);

    // The same type twice, a plain engine.Transform before a Frame, and a child with a Link
    // between the two; a spelled-out engine.Transform therefore counts as a transform given.
    for (const char* twice : {R"({"name": "A", "components": [{"$type": "test.Frame"}, {"$type": "test.Frame"}]})",
                              R"({"name": "A", "components": [{"$type": "engine.Transform"}, {"$type": "test.Frame"}]})",
                              R"({"name": "A", "children": [{"name": "B", "components": [{"$type": "test.Frame"},
                                  {"$type": "test.Link"}, {"$type": "engine.Transform"}]}]})"}) {
        SCOPED_TRACE(twice);
        EXPECT_FALSE(GameObjectTemplate::Parse(twice, "twice", error));
        // With a start position of 0, rfind can match only at the beginning, so this is a prefix
        // check.
        EXPECT_EQ(error.rfind("template twice: object '", 0), 0u) << error;
        EXPECT_NE(error.find("is given a second transform"), std::string::npos) << error;
    }
}

// A template read before its transform type was known is caught when it is built: the second
// transform would delete the first one while its fields still wait to be read.
TEST_F(TemplateInstantiateTest, ASecondTransformIsSkippedWhenBuilt) {
    // With the type unknown, Parse cannot tell that the entries are transforms and lets both
    // through.
    ComponentTypes::Unregister("test.Frame");
    std::string error;
    auto source = GameObjectTemplate::Parse(
        R"({"name": "A", "components": [{"$type": "test.Frame", "m_Width": 1}, {"$type": "test.Frame", "m_Width": 2}]})", "late",
        error);
    ASSERT_TRUE(source) << error;
    ComponentTypes::Register<Frame>("test.Frame");
    GameObject* go = Instantiate(*source);
    ASSERT_NE(go, nullptr);
    auto* frame = dynamic_cast<Frame*>(go->transform());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_Width, 1);
    EXPECT_EQ(go->GetComponents<Transform>().size(), 1u);
    EXPECT_TRUE(m_Player.log().Contains(LogType::Error, "Template A: object A is given a second transform test.Frame; skipped."));
}

}  // namespace

namespace {

// The pure virtual Kind means it cannot be created, so adding a Needy has to succeed with none
// present.
class Abstract : public Behaviour {
public:
    virtual int Kind() const = 0;
};

// Needs a Link beside it; an abstract companion is only looked up.
class Needy final : public Behaviour {
public:
    using RequiredComponents = RequireComponent<Link, Abstract>;
    const char* GetTypeName() const override { return "test.Needy"; }
    void CopyFrom(const Needy&, const CloneMap&) {}
};

class CompanionTest : public ::testing::Test {
protected:
    CompanionTest() {
        ComponentTypes::Register<Link>("test.Link");
        ComponentTypes::Register<Needy>("test.Needy");
    }
    ~CompanionTest() override { ComponentTypes::Unregister("test.Needy"); }
    testing_support::TestPlayer m_Player;
};

TEST_F(CompanionTest, AddingAComponentAddsItsMissingCompanionsFirst) {
    GameObject* go = GameObject::Create("A");
    auto* needy = go->AddComponent<Needy>();
    auto links = go->GetComponents<Link>();
    ASSERT_EQ(links.size(), 1u);
    const auto& all = go->components();
    EXPECT_LT(std::find(all.begin(), all.end(), links[0]), std::find(all.begin(), all.end(), needy)) << "the companion comes first";

    GameObject* b = GameObject::Create("B");
    Link* own = b->AddComponent<Link>();
    b->AddComponent<Needy>();
    EXPECT_EQ(b->GetComponents<Link>(), std::vector<Link*>{own}) << "a present companion is kept";
}

TEST_F(CompanionTest, ATemplateNamingTheCompanionGetsOneAndReadsItsFields) {
    // Needy comes first in one text and last in the other. In the first, a Link added as companion
    // and the Link listed afterwards must end as one component holding 4.
    for (const char* text : {R"({"name": "T", "components": [{"$type": "test.Needy"}, {"$type": "test.Link", "m_Value": 4}]})",
                             R"({"name": "T", "components": [{"$type": "test.Link", "m_Value": 4}, {"$type": "test.Needy"}]})"}) {
        SCOPED_TRACE(text);
        std::string error;
        auto source = GameObjectTemplate::Parse(text, "T", error);
        ASSERT_TRUE(source) << error;
        GameObject* go = Instantiate(*source);
        auto links = go->GetComponents<Link>();
        ASSERT_EQ(links.size(), 1u);
        EXPECT_EQ(links[0]->m_Value, 4);
        GameObject* clone = Instantiate(*go);
        ASSERT_EQ(clone->GetComponents<Link>().size(), 1u) << "a clone takes the companion once as well";
        EXPECT_EQ(clone->GetComponent<Link>()->m_Value, 4);
        EXPECT_TRUE(clone->GetComponent<Needy>());
    }
}

}  // namespace
