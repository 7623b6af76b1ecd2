/*
 * Checks composite formatting against a table of formatted results and expected texts.
 */
#include "engine/core/Format.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Format, CompositeCases) {
    struct Case { std::string got; std::string want; };
    // Doubled braces print as one, an index without an argument and malformed braces stay as
    // written, and a bool prints as True.
    const Case cases[] = {
        {Format("{0} wakeup error: {1}", "LogStartup", "boom"), "LogStartup wakeup error: boom"},
        {Format("{1}{0}{1}", 1, "x"), "x1x"},
        {Format("{{0}} {0}", 7), "{0} 7"},
        {Format("{2} missing", 1), "{2} missing"},
        {Format("{x} {", 1), "{x} {"},
        {Format("{0}", 0.5f), "0.5"},
        {Format("{0}", 60.0), "60"},
        {Format("{0} {1}", true, -3), "True -3"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
}  // namespace engine
