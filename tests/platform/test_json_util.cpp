/*
 * Checks the three layers of reading JSON: parsing with exact error positions, typed field reads
 * that fall back to a default, and number conversions that clamp at the range of the target type.
 * The typed reads report a wrong type to the console they are given but stay silent about a
 * missing field. The expected number of warnings therefore separates the two kinds of fallback.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/console.h"
#include "platform/json_util.h"

using namespace quelm;

TEST(JsonUtil, ParseErrorsNameFileLineAndColumn) {
    struct Case {
        std::string text;
        std::string prefix;
    } cases[] = {
        {"{\n  \"a\": ,\n}", "data/x.json:2:8: "},
        {"{\"a\": 1", "data/x.json:1:8: "},
        {"", "data/x.json:1:1: "},
        {"[1]\n\n  x", "data/x.json:3:3: "},
        {"[\"\xff\"]", "data/x.json:1:3: "},
        // A number past the range of a double is an error too, not an exception.
        {"{\n \"hp\": 1e400}", "data/x.json:2:8: "},
    };
    for (const auto& c : cases) {
        JsonParse p = parse_json(c.text, "data/x.json");
        EXPECT_FALSE(p.value.has_value()) << c.text;
        // Compares only the position part, so the wording after it may change freely as long as
        // there is some.
        EXPECT_EQ(p.error.substr(0, c.prefix.size()), c.prefix) << p.error;
        EXPECT_GT(p.error.size(), c.prefix.size()) << "the message says what is wrong";
    }
    JsonParse good = parse_json("{\"b\": 1, \"a\": 2}", "x");
    ASSERT_TRUE(good.value.has_value());
    EXPECT_TRUE(good.error.empty());
    // A map sorted by key would give "a" first.
    EXPECT_EQ(good.value->begin().key(), "b");  // key order kept
    EXPECT_EQ(load_json_file("/nonexistent/q.json").error, "/nonexistent/q.json: missing");
}

TEST(JsonUtil, TypedReadsGiveTheDefaultAndALineOnAWrongType) {
    Console con;
    con.set_echo(false);
    const Json j = Json::parse(R"({"hp": 12.5, "lvl": 3, "name": "Orc", "on": true, "list": [1],
                                   "big": 18446744073709551615, "neg": -7, "huge": 1e300, "frac": -2.7})");
    // Right types, and the lenient conversions between numbers.
    EXPECT_DOUBLE_EQ(json_real(j, "hp", 0, &con, "unit"), 12.5);
    EXPECT_DOUBLE_EQ(json_real(j, "lvl", 0, &con, "unit"), 3.0);
    EXPECT_EQ(json_int(j, "lvl", 0, &con, "unit"), 3);
    // Fractions are cut towards zero, not rounded down: 12.5 gives 12 and -2.7 gives -2.
    EXPECT_EQ(json_int(j, "hp", 0, &con, "unit"), 12);
    EXPECT_EQ(json_int(j, "frac", 0, &con, "unit"), -2);
    EXPECT_EQ(json_int(j, "neg", 0, &con, "unit"), -7);
    // The value is 2^64 - 1, which does not fit a signed 64-bit integer. It is clamped to the
    // maximum; a plain cast would typically wrap it to -1.
    EXPECT_EQ(json_int(j, "big", 0, &con, "unit"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(json_int(j, "huge", 0, &con, "unit"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(json_str(j, "name", "", &con, "unit"), "Orc");
    EXPECT_EQ(json_str(j, "lvl", "", &con, "unit"), "3");
    // Read as text, the same number keeps all its digits, so it passes neither through a double
    // nor through a signed integer.
    EXPECT_EQ(json_str(j, "big", "", &con, "unit"), "18446744073709551615");
    EXPECT_TRUE(json_bool(j, "on", false, &con, "unit"));
    // Missing fields and a null record are quiet defaults.
    EXPECT_EQ(json_int(j, "absent", 42, &con, "unit"), 42);
    EXPECT_EQ(json_str(Json(), "name", "d", &con, "unit"), "d");
    // Has to stand before the wrong types below, because the console keeps adding to the same
    // count.
    EXPECT_EQ(con.warn_count(), 0);

    // Wrong types: the default and one line naming the record and the field.
    EXPECT_DOUBLE_EQ(json_real(j, "name", -1, &con, "unit Orc"), -1);
    EXPECT_EQ(json_int(j, "list", 9, &con, "unit Orc"), 9);
    EXPECT_FALSE(json_bool(j, "name", false, &con, "unit Orc"));
    EXPECT_EQ(json_str(j, "list", "none", &con, "unit Orc"), "none");
    // Here the record itself is the wrong type, an array instead of an object. That warns too,
    // unlike the null record above.
    EXPECT_EQ(json_int(Json::array({1, 2}), "lvl", 5, &con, "unit Orc"), 5);
    // One line for each of the five wrong reads. The assertion also guards the access to the first
    // line that follows.
    ASSERT_EQ(con.warn_count(), 5);
    EXPECT_EQ(con.lines()[0], "unit Orc: field 'name' is not a number; using the default");
    for (const auto& l : con.lines()) EXPECT_EQ(l.rfind("unit Orc: ", 0), 0u) << l;
    // Without a console the read is just as safe.
    EXPECT_EQ(json_int(j, "name", 4), 4);
}

TEST(JsonUtil, SaturatingConversions) {
    const double inf = std::numeric_limits<double>::infinity();
    constexpr int imax = std::numeric_limits<int>::max(), imin = std::numeric_limits<int>::min();
    constexpr int64_t lmax = std::numeric_limits<int64_t>::max(), lmin = std::numeric_limits<int64_t>::min();
    struct Case {
        double v;
        int want_int;
        int64_t want_i64;
    } cases[] = {
        {0.0, 0, 0},          {3.9, 3, 3},
        {-3.9, -3, -3},       {std::nan(""), 0, 0},
        {inf, imax, lmax},    {-inf, imin, lmin},
        {1e300, imax, lmax},  {-1e300, imin, lmin},
        {2147483648.0, imax, 2147483648LL}, {-2147483649.0, imin, -2147483649LL},
        {9.3e18, imax, lmax}, {-9.3e18, imin, lmin},
    };
    // In C++ the cast of a NaN or an out-of-range double to an integer is undefined, so the limits
    // must be tested before converting. 2147483648.0 is one past the int maximum: it clamps as int
    // but stays exact in 64 bits. 9.3e18 lies just above 2^63, about 9.22e18.
    for (const auto& c : cases) {
        EXPECT_EQ(saturate_int(c.v), c.want_int) << c.v;
        EXPECT_EQ(saturate_i64(c.v), c.want_i64) << c.v;
    }
}
