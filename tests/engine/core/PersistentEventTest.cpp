/*
 * Checks events whose calls are stored as JSON and bound by method name, next to listeners added
 * in code. Read resolves targets through the Ids table, PersistentMethods supplies the callable
 * methods, and Invoke runs the stored calls before the listeners. Receivers write what reached
 * them to g_Calls, while the log capture shows the calls that were skipped or threw. Methods must
 * be registered and targets put into the table before an event is read, which the fixture's
 * constructor does.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/PersistentEvent.h"
#include "support/LogCapture.h"

namespace engine {
namespace {

using Json = nlohmann::json;

std::vector<std::string> g_Calls;

class Receiver : public Object {
public:
    const char* GetTypeName() const override { return "test.Receiver"; }
    void OnCell(int cell) { g_Calls.push_back(name() + ".OnCell " + std::to_string(cell)); }
    void Ping() { g_Calls.push_back(name() + ".Ping"); }
    void Say(std::string text) { g_Calls.push_back(name() + ".Say " + text); }
    void Fail(int) { throw std::runtime_error("receiver failed"); }
};

// Adds a method that its base lacks, so tests can tell a lookup that climbs to the base class from
// one that wrongly offers a derived method to a base object.
class LoudReceiver final : public Receiver {
public:
    void Shout(int cell) { g_Calls.push_back(name() + ".Shout " + std::to_string(cell)); }
};

// Stands in for a template's id table.
struct Ids {
    std::map<int, Object*> objects;
    // Accepts only an object with an integer "$ref"; any other shape, or an id not in the table,
    // gives null, which the event reports as a missing target.
    Object* Resolve(const Json& value) const {
        if (!value.is_object() || !value.contains("$ref") || !value["$ref"].is_number_integer()) return nullptr;
        auto it = objects.find(value["$ref"].get<int>());
        return it == objects.end() ? nullptr : it->second;
    }
    std::string TemplateName() const { return "MapPanel"; }
};

class PersistentEventTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so a and b already exist when they are named
    // and entered as ids 4 and 5.
    PersistentEventTest() {
        g_Calls.clear();
        PersistentMethods::Register<Receiver>("OnCell", &Receiver::OnCell);
        PersistentMethods::Register<Receiver>("Ping", &Receiver::Ping);
        PersistentMethods::Register<Receiver>("Say", &Receiver::Say);
        PersistentMethods::Register<Receiver>("Fail", &Receiver::Fail);
        PersistentMethods::Register<LoudReceiver>("Shout", &LoudReceiver::Shout);
        a->set_name("a");
        b->set_name("b");
        ids.objects = {{4, a}, {5, b}};
    }
    // The body runs before the members are destroyed, so the log capture is still in place while
    // the receivers go away.
    ~PersistentEventTest() override {
        Object::DestroyImmediate(a);
        Object::DestroyImmediate(b);
    }
    testing_support::LogCapture log;
    Receiver* a = Object::Create<Receiver>();
    LoudReceiver* b = Object::Create<LoudReceiver>();
    Ids ids;
};

TEST_F(PersistentEventTest, StoredCallsRunInOrderBeforeListeners) {
    PersistentEvent<int> e;
    // The calls cover each way of passing values: Shout and OnCell take the event's 7, Ping takes
    // nothing, and Say gets its stored "hi" instead of the 7.
    e.Read(Json::parse(R"({"m_PersistentCalls": [
        {"m_Target": {"$ref": 5}, "m_MethodName": "Shout"},
        {"m_Target": {"$ref": 4}, "m_MethodName": "OnCell"},
        {"m_Target": {"$ref": 4}, "m_MethodName": "Ping"},
        {"m_Target": {"$ref": 5}, "m_MethodName": "Say", "m_Arguments": {"m_StringArgument": "hi"}},
        {"m_Target": {"$ref": 5}, "m_MethodName": "OnCell"}]})"),
           ids);
    EXPECT_EQ(e.GetPersistentEventCount(), 5u);
    e.Add([](int v) { g_Calls.push_back("listener " + std::to_string(v)); });
    e.Invoke(7);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"b.Shout 7", "a.OnCell 7", "a.Ping", "b.Say hi", "b.OnCell 7", "listener 7"}))
        << "a base class's method serves a derived target; a stored argument reaches a one-value method";
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PersistentEventTest, BrokenStoredCallsWarnOnceAndTheOthersRun) {
    PersistentEvent<int> e;
    // The calls sit one level deeper here, under "m_Calls", and are read just the same. The first
    // four are each broken in a different way: unknown id, method of another class, argument that
    // does not fit, and a name that is no string.
    e.Read(Json::parse(R"({"m_PersistentCalls": {"m_Calls": [
        {"m_Target": {"$ref": 99}, "m_MethodName": "OnCell"},
        {"m_Target": {"$ref": 4}, "m_MethodName": "Shout"},
        {"m_Target": {"$ref": 4}, "m_MethodName": "Say"},
        {"m_Target": {"$ref": 4}, "m_MethodName": 12},
        {"m_Target": {"$ref": 4}, "m_MethodName": "OnCell"}]}})"),
           ids);
    e.Invoke(1);
    // The second run shows both that the valid call keeps working and that the warnings do not
    // repeat.
    e.Invoke(2);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.OnCell 1", "a.OnCell 2"}));
    EXPECT_EQ(log.Count("Template MapPanel: stored event call OnCell skipped: its target is missing"), 1u);
    EXPECT_EQ(log.Count("Template MapPanel: stored event call Shout skipped"), 1u) << "Shout is LoudReceiver's, not a's";
    EXPECT_EQ(log.Count("stored event call Say skipped: the method does not take these values"), 1u)
        << "a one-value method without a stored argument or matching values";
    EXPECT_EQ(log.Count("malformed"), 1u);
}

TEST_F(PersistentEventTest, ATargetDestroyedLaterIsSkipped) {
    PersistentEvent<int> e;
    e.Read(Json::parse(R"({"m_PersistentCalls": [{"m_Target": {"$ref": 4}, "m_MethodName": "OnCell"},
                                                 {"m_Target": {"$ref": 5}, "m_MethodName": "OnCell"}]})"),
           ids);
    e.Invoke(1);
    Object::DestroyImmediate(a);
    // Cleared so that the fixture's destructor does not destroy the same receiver a second time.
    a = nullptr;
    e.Invoke(2);
    // The event notices that its target died after Read: a is called for 1 but not for 2, while b
    // gets both.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.OnCell 1", "b.OnCell 1", "b.OnCell 2"}));
    EXPECT_EQ(log.Count("OnCell skipped: its target is missing"), 1u);
}

TEST_F(PersistentEventTest, ListenersChangedWhileRunningApplyNextTime) {
    PersistentEvent<> e;
    int self = 0, added = 0, last = 0;
    // Declared before it is assigned because the lambda refers to the handler itself in order to
    // remove it.
    PersistentEvent<>::Handler selfRemoving;
    selfRemoving = PersistentEvent<>::Handler([&] {
        ++self;
        e.Remove(selfRemoving);
        e.Add([&] { ++added; });
    });
    e.Add(selfRemoving);
    e.Add([&] { ++last; });
    e.Invoke();
    EXPECT_EQ(self, 1);
    EXPECT_EQ(last, 1) << "the snapshot still holds the listener after the removed one";
    // The listener added during the run has to wait for the next Invoke.
    EXPECT_EQ(added, 0);
    e.Invoke();
    EXPECT_EQ(self, 1);
    EXPECT_EQ(last, 2);
    // Exactly 1, because the handler that adds this listener ran once and was gone by the second
    // Invoke.
    EXPECT_EQ(added, 1);
}

TEST_F(PersistentEventTest, AThrowingCallIsLoggedAndTheOthersRun) {
    PersistentEvent<int> e;
    e.Read(Json::parse(R"({"m_PersistentCalls": [{"m_Target": {"$ref": 4}, "m_MethodName": "Fail"},
                                                 {"m_Target": {"$ref": 4}, "m_MethodName": "OnCell"}]})"),
           ids);
    e.Add([](int) { g_Calls.push_back("first"); });
    e.Add([](int) { throw std::runtime_error("listener failed"); });
    e.Add([](int) { g_Calls.push_back("third"); });
    e.Invoke(3);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.OnCell 3", "first", "third"}));
    // A throw is contained per call, in the stored calls and among the listeners alike, and the
    // errors are logged in the order they occurred.
    EXPECT_EQ(log.Texts(LogType::Error), (std::vector<std::string>{"receiver failed", "listener failed"}));
}

TEST_F(PersistentEventTest, CopyFollowsTheClonedTargetsAndKeepsNoListeners) {
    PersistentEvent<int> original, copy;
    original.Read(Json::parse(R"({"m_PersistentCalls": [{"m_Target": {"$ref": 4}, "m_MethodName": "OnCell"}]})"), ids);
    original.Add([](int) { g_Calls.push_back("listener"); });
    struct ToB {
        Object* target;
        // Sends whatever target it is given to b, as a clone's object map would send an object to
        // its copy.
        Object* Map(Object*) const { return target; }
    } map{b};
    copy.CopyPersistentFrom(original, map);
    copy.Invoke(5);
    // The call stored for a now reaches b, and the listener added in code was not copied.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"b.OnCell 5"}));
    EXPECT_EQ(copy.source(), "MapPanel");
}

}  // namespace
}  // namespace engine
