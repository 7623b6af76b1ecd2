/*
 * Exercises the static Messenger, which keeps chains of typed listeners by event name, mostly
 * through a table of short scripts. Bus gathers what the handlers saw and the text of thrown
 * errors into one trace, so a single comparison covers calls, errors and their order. Listeners
 * are shared by the whole process and the scripts' handlers write into a Bus that dies with its
 * case, so the bus is emptied before the next case starts. The remaining tests cover the log line
 * each operation writes and the typed MessengerEvent wrapper.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/events/Messenger.h"
#include "framework/events/MessengerEvents.h"
#include "support/LogCapture.h"

namespace CV {
namespace {

using Trace = std::vector<std::string>;

// Records what the handlers saw and which listener errors were raised.
struct Bus {
    Trace trace;

    // Each call makes a new callable, and two of them are not equal even with the same name. A
    // script that wants to remove a handler later has to keep the one it added. The handler points
    // back at this Bus, which must outlive any broadcast that reaches it.
    MessengerCallback<> Named(const std::string& name) {
        return MessengerCallback<>([this, name] { trace.push_back(name); });
    }
    // Despite the name, a step that throws nothing is accepted here and adds nothing; the missing
    // entry then shows up when the traces are compared.
    template <typename F>
    void Expect(F&& step) {
        try {
            step();
        } catch (const ListenerException& e) {
            trace.push_back(std::string("ListenerException: ") + e.what());
        } catch (const std::exception& e) {
            trace.push_back(std::string("error: ") + e.what());
        }
    }
};

// Gives the tests a member function to bind, for handlers whose identity is an object and a
// method.
struct Receiver {
    // OnEvent uses this without a check, so it must be set before an event reaches the receiver.
    Trace* trace = nullptr;
    void OnEvent() { trace->push_back("receiver"); }
};

// The steps get a fresh Bus, and expected is the complete trace in order, so an extra call fails
// as surely as a missing one.
struct Case {
    const char* name;
    std::function<void(Bus&)> steps;
    Trace expected;
};

// Stands above the table because the table copies it during static initialisation, which runs from
// top to bottom within a file.
const std::string kUnknown =
    "ListenerException: Attempting to remove listener for type E but Messenger doesn't know about this event type.";

const std::vector<Case> kCases = {
    {"a two-argument listener ignores other arities, other names and other types",
     [](Bus& bus) {
         Messenger::AddListener<std::string, int>(
             "E", [&bus](std::string s, int i) { bus.trace.push_back(s + std::to_string(i)); });
         // A broadcast whose types do not fit is dropped silently, unlike an add or a removal with
         // the wrong signature, which throws.
         Messenger::Broadcast<std::string>("E", "one");
         Messenger::Broadcast<>("E");
         Messenger::Broadcast<std::string, int>("F", "other name", 1);
         // The types must match exactly: a long is not converted to the int the listener takes.
         Messenger::Broadcast<std::string, long>("E", "long", 2L);
         Messenger::Broadcast<std::string, int, int>("E", "three", 3, 3);
         Messenger::Broadcast<std::string, int>("E", "exact", 4);
     },
     {"exact4"}},
    {"adding another signature throws and keeps the chain",
     [](Bus& bus) {
         Messenger::AddListener("E", bus.Named("a"));
         bus.Expect([&] {
             Messenger::AddListener<std::string, std::string>("E", [](std::string, std::string) {});
         });
         // Shows that the refused add left the first listener in place.
         Messenger::Broadcast("E");
     },
     {"ListenerException: Attempting to add listener with inconsistent signature for event type E. Current "
      "listeners have type MessengerCallback and listener being added has type MessengerCallback<std::string, "
      "std::string>.",
      "a"}},
    {"removing with another signature throws and keeps the chain",
     [](Bus& bus) {
         auto a = bus.Named("a");
         Messenger::AddListener("E", a);
         bus.Expect([&] { Messenger::RemoveListener<int>("E", [](int) {}); });
         Messenger::Broadcast("E");
     },
     {"ListenerException: Attempting to remove listener with inconsistent signature for event type E. Current "
      "listeners have type MessengerCallback and listener being removed has type MessengerCallback<int>.",
      "a"}},
    {"removing the only handler removes the name, which may then take another signature",
     [](Bus& bus) {
         auto a = bus.Named("a");
         Messenger::AddListener("E", a);
         // Taking out the last handler forgets the name with its signature. The second removal
         // therefore fails as for an unknown name, and the int listener below is accepted.
         Messenger::RemoveListener("E", a);
         bus.Expect([&] { Messenger::RemoveListener("E", a); });
         Messenger::AddListener<int>("E", [&bus](int i) { bus.trace.push_back("int " + std::to_string(i)); });
         Messenger::Broadcast<int>("E", 7);
     },
     {kUnknown, "int 7"}},
    {"removing from a name never seen names the event",
     [](Bus& bus) { bus.Expect([&] { Messenger::RemoveListener("E", bus.Named("a")); }); },
     {kUnknown}},
    {"a handler added twice runs twice, and one removal leaves one",
     [](Bus& bus) {
         auto a = bus.Named("a");
         Messenger::AddListener("E", a);
         Messenger::AddListener("E", a);
         Messenger::Broadcast("E");
         Messenger::RemoveListener("E", a);
         // Two calls from the first broadcast and one from this make the three entries.
         Messenger::Broadcast("E");
     },
     {"a", "a", "a"}},
    {"removal takes the last equal handler out",
     [](Bus& bus) {
         auto a = bus.Named("a");
         Messenger::AddListener("E", a);
         Messenger::AddListener("E", bus.Named("b"));
         Messenger::AddListener("E", a);
         // The chain a, b, a becomes a, b. Taking out the first match instead would leave b, a,
         // which the trace would show.
         Messenger::RemoveListener("E", a);
         Messenger::Broadcast("E");
     },
     {"a", "b"}},
    {"removing a handler that is not in the chain changes nothing",
     [](Bus& bus) {
         Messenger::AddListener("E", bus.Named("a"));
         // No error is raised either, because the name is known and the signature fits.
         Messenger::RemoveListener("E", bus.Named("a"));  // same text, another callable
         Messenger::Broadcast("E");
     },
     {"a"}},
    {"the same method of the same object removes again",
     [](Bus& bus) {
         Receiver receiver{&bus.trace};
         Messenger::AddListener("E", MessengerCallback<>::Bind(&receiver, &Receiver::OnEvent));
         Messenger::Broadcast("E");
         // A second, separate Bind equals the first, as both name the same object and method, so
         // the caller need not keep the callback.
         Messenger::RemoveListener("E", MessengerCallback<>::Bind(&receiver, &Receiver::OnEvent));
         // The chain should be empty by now; the unknown-name error proves that the name went with
         // it.
         bus.Expect([&] { Messenger::RemoveListener("E", bus.Named("x")); });
     },
     {"receiver", kUnknown}},
    {"Cleanup without marks empties the bus",
     [](Bus& bus) {
         Messenger::AddListener("E", bus.Named("a"));
         Messenger::Cleanup();
         Messenger::Broadcast("E");
         // A silent broadcast alone would not show whether the name was forgotten; this error
         // does.
         bus.Expect([&] { Messenger::RemoveListener("E", bus.Named("a")); });
     },
     {kUnknown}},
    {"a name marked twice survives Cleanup; others go",
     [](Bus& bus) {
         // Uses a name of its own, since Cleanup does not lift the mark. Marking "E" would let
         // listeners leak from one case into the next.
         Messenger::MarkAsPermanent("PERM_CLEANUP");
         Messenger::MarkAsPermanent("PERM_CLEANUP");
         auto kept = bus.Named("kept");
         Messenger::AddListener("PERM_CLEANUP", kept);
         Messenger::AddListener("E", bus.Named("dropped"));
         Messenger::Cleanup();
         Messenger::Broadcast("PERM_CLEANUP");
         Messenger::Broadcast("E");
         // The mark outlives the case: its listener must not outlive the bus it writes to.
         Messenger::RemoveListener("PERM_CLEANUP", kept);
     },
     {"kept"}},
    {"names are compared exactly",
     [](Bus& bus) {
         Messenger::AddListener("E", bus.Named("a"));
         // A different case or a trailing space makes another name, so neither broadcast finds the
         // listener.
         Messenger::Broadcast("e");
         Messenger::Broadcast("E ");
     },
     {}},
    {"a throwing handler stops the chain and reaches the sender",
     [](Bus& bus) {
         Messenger::AddListener("E", MessengerCallback<>([] { throw std::runtime_error("boom"); }));
         Messenger::AddListener("E", bus.Named("after"));
         // The exception passes through Broadcast unchanged, hence the plain "error: " prefix, and
         // the second handler does not run.
         bus.Expect([&] { Messenger::Broadcast("E"); });
     },
     {"error: boom"}},
    {"a handler that removes itself still lets the rest of this broadcast run",
     [](Bus& bus) {
         // The handler needs an equal callback to remove itself, which it reaches through a shared
         // pointer. It captures a weak one, since a strong one would make the callback own itself
         // and never be freed. The shared pointer has to live until the broadcasts are done.
         auto self = std::make_shared<MessengerCallback<>>();
         *self = MessengerCallback<>([&bus, self = std::weak_ptr(self)] {
             bus.trace.push_back("self");
             Messenger::RemoveListener("E", *self.lock());
         });
         Messenger::AddListener("E", *self);
         Messenger::AddListener("E", bus.Named("b"));
         Messenger::Broadcast("E");
         Messenger::Broadcast("E");
     },
     {"self", "b", "b"}},
    {"a handler added during a broadcast runs from the next one",
     [](Bus& bus) {
         bool added = false;
         Messenger::AddListener("E", MessengerCallback<>([&bus, &added] {
                                    bus.trace.push_back("adder");
                                    // The flag limits this to one addition. The first broadcast
                                    // traces "adder" alone, the second "adder" and then "new".
                                    if (!added) Messenger::AddListener("E", bus.Named("new"));
                                    added = true;
                                }));
         Messenger::Broadcast("E");
         Messenger::Broadcast("E");
     },
     {"adder", "adder", "new"}},
    {"a handler that empties the bus mid-broadcast does not cut the broadcast",
     [](Bus& bus) {
         Messenger::AddListener("E", MessengerCallback<>([&bus] {
                                    bus.trace.push_back("cleaner");
                                    Messenger::Cleanup();
                                }));
         Messenger::AddListener("E", bus.Named("b"));
         // A broadcast runs through the chain as it stood at its start, so "b" is still called
         // after the bus was emptied. The next broadcast finds nothing.
         Messenger::Broadcast("E");
         Messenger::Broadcast("E");
     },
     {"cleaner", "b"}},
    {"a nested broadcast that empties the outer event does not cut the outer broadcast",
     [](Bus& bus) {
         Messenger::AddListener("F", MessengerCallback<>([&bus] {
                                    bus.trace.push_back("inner");
                                    Messenger::Cleanup();
                                }));
         Messenger::AddListener("E", MessengerCallback<>([&bus] {
                                    bus.trace.push_back("outer");
                                    Messenger::Broadcast("F");
                                    // By now the inner broadcast has emptied the bus, so this
                                    // starts a new chain for "E". The outer broadcast carries on
                                    // with its old chain and calls "b"; the second finds just
                                    // "late".
                                    Messenger::AddListener("E", bus.Named("late"));
                                }));
         Messenger::AddListener("E", bus.Named("b"));
         Messenger::Broadcast("E");
         Messenger::Broadcast("E");
     },
     {"outer", "inner", "b", "late"}},
    {"a null handler is refused before anything changes",
     [](Bus& bus) {
         bus.Expect([] { Messenger::AddListener("E", MessengerCallback<>()); });
         // The refused add must not have registered the name, so removing from it still fails as
         // unknown.
         bus.Expect([&] { Messenger::RemoveListener("E", bus.Named("a")); });
     },
     {"error: Messenger handler is null.", kUnknown}},
};

TEST(MessengerTest, EdgeCases) {
    testing_support::LogCapture capture;  // keeps the bus lines off the console
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Drops the listeners of the case before, whose Bus is already destroyed, before anything
        // can be broadcast to them.
        Messenger::Cleanup();
        Bus bus;
        c.steps(bus);
        EXPECT_EQ(bus.trace, c.expected);
    }
    // Does the same for the last case, so the next test does not inherit its listeners.
    Messenger::Cleanup();
}

TEST(MessengerTest, WritesOneLinePerOperation) {
    // Comes before the capture, or its own log line would be counted among the five.
    Messenger::Cleanup();
    testing_support::LogCapture capture;
    Receiver receiver;
    auto handler = MessengerCallback<>::Bind(&receiver, &Receiver::OnEvent);
    Trace trace;
    receiver.trace = &trace;

    // A broadcast is logged even when nobody listens.
    Messenger::Broadcast("NOBODY");
    Messenger::AddListener("E", handler);
    Messenger::RemoveListener("E", handler);
    Messenger::MarkAsPermanent("PERM_LOG");
    Messenger::Cleanup();

    auto texts = capture.Texts(engine::LogType::Log);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], "[Message] dispatch() - event: NOBODY");
    // The text after 0x differs between runs, so only the part before it is compared.
    EXPECT_TRUE(texts[1].starts_with("[Message] AddListener - event: <color=#ffffff>E</color>, 0x")) << texts[1];
    EXPECT_TRUE(texts[2].starts_with("[Message] RemoveListener - event: <color=#ffffff>E</color>, 0x")) << texts[2];
    // What can be checked is that both lines end alike, so that an add and its removal can be
    // matched in a log.
    EXPECT_EQ(texts[1].substr(texts[1].find("</color>")), texts[2].substr(texts[2].find("</color>")));
    EXPECT_EQ(texts[3], "[Message] MarkAsPermanent [PERM_LOG]");
    EXPECT_EQ(texts[4], "[Message] Cleanup()");
    EXPECT_TRUE(capture.Texts(engine::LogType::Error).empty());
}

TEST(MessengerTest, SharedEventSignaturesReachTheirListeners) {
    Messenger::Cleanup();
    testing_support::LogCapture capture;
    std::vector<std::string> seen;
    BtnReleaseCallback onRelease([&seen](std::string id, bool flush) { seen.push_back(id + (flush ? "!" : "")); });
    MessengerEvent<BtnReleaseCallback>::AddListener(MessengerType::ON_BTN_RELEASE, onRelease);
    // The parameter types come from the callback type, so the literal becomes a std::string. The
    // plain Broadcast below has to spell its types out.
    MessengerEvent<BtnReleaseCallback>::Broadcast(MessengerType::ON_BTN_RELEASE, "help", true);
    Messenger::Broadcast<std::string, int>(MessengerType::ON_BTN_RELEASE, "help", 1);  // wrong second type

    LuaInitEndCallback onLuaInit([&seen](std::exception_ptr error) { seen.push_back(error ? "failed" : "ok"); });
    MessengerEvent<LuaInitEndCallback>::AddListener(MessengerType::ON_LUA_INIT_END, onLuaInit);
    // A null exception pointer means success and is traced as "ok".
    MessengerEvent<LuaInitEndCallback>::Broadcast(MessengerType::ON_LUA_INIT_END, nullptr);
    MessengerEvent<LuaInitEndCallback>::Broadcast(MessengerType::ON_LUA_INIT_END,
                                                  std::make_exception_ptr(std::runtime_error("x")));
    MessengerEvent<BtnReleaseCallback>::RemoveListener(MessengerType::ON_BTN_RELEASE, onRelease);
    // Comes after the removal, so "gone" must not show up in the result.
    MessengerEvent<BtnReleaseCallback>::Broadcast(MessengerType::ON_BTN_RELEASE, "gone", false);
    EXPECT_EQ(seen, (std::vector<std::string>{"help!", "ok", "failed"}));
    // The Lua listener is still registered and refers to a local of this test, so it has to go
    // before the function returns.
    Messenger::Cleanup();
}

}  // namespace
}  // namespace CV
