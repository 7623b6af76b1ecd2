/*
 * Passes JSON option objects to FromJson and checks that values at the edge of a field's range
 * arrive exactly, while those beyond it leave the default and log one error naming the field.
 */
#include <gtest/gtest.h>

#include "engine/content/RequestOptions.h"
#include "support/LogCapture.h"

namespace {

using engine::content::AssetBundleRequestOptions;

// Catalog numbers that the option cannot hold keep its default and name the option.
TEST(RequestOptionsTest, NumbersOutsideTheOptionAreRefused) {
    struct Row {
        const char* options;
        const char* refused;  // null when every value fits
    };
    // 4294967295 is the largest 32-bit unsigned value, so one more is refused, and -1 must not
    // wrap round to it. 2147483648 is one past the largest 32-bit int. 9007199254740993 is 2^53 +
    // 1, which a double would round to an even neighbour, so it shows that sizes are read as
    // integers.
    for (const Row& row : {Row{R"({"crc": 4294967295, "timeout": 30, "bundleSize": 9007199254740993})", nullptr},
                           Row{R"({"crc": 4294967296})", "crc"}, Row{R"({"crc": -1})", "crc"},
                           Row{R"({"timeout": 1e30})", "timeout"}, Row{R"({"retryCount": 2147483648})", "retryCount"},
                           Row{R"({"bundleSize": 18446744073709551615})", "bundleSize"}}) {
        SCOPED_TRACE(row.options);
        // A new capture for each row keeps earlier errors out of the count.
        testing_support::LogCapture log;
        auto options = AssetBundleRequestOptions::FromJson(nlohmann::json::parse(row.options));
        if (!row.refused) {
            EXPECT_EQ(options->Crc, 4294967295u);
            EXPECT_EQ(options->Timeout, 30);
            EXPECT_EQ(options->BundleSize, 9007199254740993);
            EXPECT_TRUE(log.Texts(engine::LogType::Error).empty());
            continue;
        }
        EXPECT_EQ(options->Crc, 0u);
        EXPECT_EQ(options->Timeout, 0);
        EXPECT_EQ(options->RetryCount, 0);
        EXPECT_EQ(options->BundleSize, 0);
        EXPECT_EQ(log.Count(std::string("serialized field ") + row.refused + " has an unusable value"), 1u);
    }
    testing_support::LogCapture log;
    EXPECT_EQ(AssetBundleRequestOptions::FromJson(nlohmann::json::parse(R"({"crc": null})"))->Crc, 0u);
    EXPECT_TRUE(log.Texts(engine::LogType::Error).empty());  // a null option is an absent one
}

}  // namespace
