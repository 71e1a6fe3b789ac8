/*
 * Tests base::Value, a variant holding null, bool, integer, real, string, array or
 * insertion-ordered dict. It covers typed accessors with fallbacks, conversion of numeric text,
 * storage shared by copies and threads, equality and the printed description.
 */
#include <gtest/gtest.h>

#include <thread>

#include "base/Json.h"
#include "base/Value.h"

using base::Value;

TEST(Value, TypedAccessorsNeverThrowAndFallBack) {
  Value::Dict d;
  d.set("n", Value(3));
  const Value values[] = {Value(), Value(true), Value(7), Value(2.5), Value("x"), Value(Value::Array{1, 2}), Value(d)};
  for (const Value& v : values) {
    SCOPED_TRACE(v.description());
    // Each kind is checked against every accessor. An accessor of the wrong type returns an empty
    // result, and a missing key or out-of-range index, including -1, returns null rather than
    // throwing.
    EXPECT_EQ(v.isString() ? "x" : "", v.asString());
    EXPECT_EQ(v.isArray() ? 2u : v.isDict() ? 1u : 0u, v.size());
    EXPECT_EQ(v.isArray(), !v.asArray().empty());
    EXPECT_EQ(v.isDict(), v.asDict().size() == 1);
    EXPECT_TRUE(v["missing"].isNull());
    EXPECT_TRUE(v[99].isNull());
    EXPECT_TRUE(v[-1].isNull());
    EXPECT_EQ(v.isDict(), v.find("n") != nullptr);
  }
  EXPECT_EQ(-5, Value().asInt(-5));
  EXPECT_EQ(1.5, Value(Value::Array{}).asDouble(1.5));
  EXPECT_TRUE(Value().asBool(true));
  // Reals convert to integers by truncation: 2.9 gives 2.
  EXPECT_EQ(2, Value(2.9).asInt());
  EXPECT_EQ(7.0, Value(7).asDouble());
  EXPECT_EQ(1, Value(true).asInt());
}

TEST(Value, NumbersFromTextAsTheServiceSendsThem) {
  struct Case { const char* text; int64_t asInt; double asDouble; bool asBool; };
  const Case cases[] = {
      {"42", 42, 42, true},   {" -7", -7, -7, true},     {"3.75", 3, 3.75, true}, {"12abc", 12, 12, true},
      {"0", 0, 0, false},     {"YES", -1, -1, true},     {"no", -1, -1, false},   {"", -1, -1, false},
      {"abc", -1, -1, false}, {"true", -1, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Text converts by its leading number: "12abc" gives 12 and "3.75" gives the integer 3. Text
    // without digits gives the fallback -1. As booleans, "YES" and "true" are true, while "no", ""
    // and "0" are false.
    Value v(c.text);
    EXPECT_EQ(c.asInt, v.asInt(-1));
    EXPECT_EQ(c.asDouble, v.asDouble(-1));
    EXPECT_EQ(c.asBool, v.asBool(false));
  }
}

TEST(Value, BigUnsignedBecomesReal) {
  // UINT64_MAX does not fit in an int64, so it is stored as a real and asInt clamps it to
  // INT64_MAX. A small size_t stays an integer.
  Value v(uint64_t{18446744073709551615ull});
  EXPECT_TRUE(v.isReal());
  EXPECT_EQ(INT64_MAX, v.asInt());
  EXPECT_TRUE(Value(size_t{5}).isInt());
}

TEST(Value, CopiesShareStorage) {
  Value::Array items(1000, Value("item"));
  Value a(std::move(items));
  Value b = a;
  // Equal addresses show that the copy shares the array rather than duplicating 1000 elements. The
  // moved-from b becomes null.
  EXPECT_EQ(&a.asArray(), &b.asArray());
  Value c = std::move(b);
  EXPECT_TRUE(b.isNull());
  EXPECT_EQ(&a.asArray(), &c.asArray());
  EXPECT_EQ(a, c);
}

TEST(Value, SharedAcrossThreads) {
  Value shared(Value::Array{Value("a"), Value(Value::Dict{{"k", Value("v")}})});
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([shared] {
      for (int i = 0; i < 10000; ++i) {
        Value copy = shared;
        Value inner = copy[1];
        // Each thread reads through its own copies; any wrong read aborts the whole process.
        if (inner["k"].asString() != "v") std::abort();
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ("v", shared[1]["k"].asString());
}

TEST(ValueDict, KeepsInsertionOrderAndReplacesInPlace) {
  Value::Dict d;
  d.set("b", 1);
  d.set("a", 2);
  d.set("c", 3);
  d.set("a", 20);
  std::string order;
  for (const auto& [k, v] : d) order += k + "=" + v.description() + ";";
  // Replacing a keeps its second place, giving b=1;a=20;c=3.
  EXPECT_EQ("b=1;a=20;c=3;", order);
  EXPECT_TRUE(d.erase("b"));
  EXPECT_FALSE(d.erase("b"));
  EXPECT_FALSE(d.contains("b"));
  EXPECT_EQ(2u, d.size());
}

TEST(ValueDict, LargeDictFindsEveryKeyAfterEdits) {
  Value::Dict d;
  for (int i = 0; i < 200; ++i) d.set("key" + std::to_string(i), i);
  // Erasing every third key removes 0, 3, …, 198, which is 67 keys. key0 is among them, so key1,
  // replaced in place, becomes the first entry.
  for (int i = 0; i < 200; i += 3) d.erase("key" + std::to_string(i));
  d.set("key1", -1);
  for (int i = 0; i < 200; ++i) {
    const Value* v = d.find("key" + std::to_string(i));
    if (i % 3 == 0) {
      EXPECT_EQ(nullptr, v) << i;
    } else {
      ASSERT_NE(nullptr, v) << i;
      EXPECT_EQ(i == 1 ? -1 : i, v->asInt());
    }
  }
  EXPECT_EQ("key1", d.begin()->first);   // replacement kept its place
}

TEST(Value, Equality) {
  // Integers and reals compare by value, but bools, strings and null stay distinct from numbers.
  // Dicts compare regardless of key order; arrays do not.
  EXPECT_EQ(Value(1), Value(1.0));
  EXPECT_NE(Value(1), Value(true));
  EXPECT_NE(Value("1"), Value(1));
  EXPECT_EQ(Value(), Value());
  EXPECT_NE(Value(), Value(0));
  Value::Dict x{{"a", 1}, {"b", "two"}};
  Value::Dict y{{"b", "two"}, {"a", 1}};
  EXPECT_EQ(Value(x), Value(y));
  y.set("a", 2);
  EXPECT_NE(Value(x), Value(y));
  EXPECT_NE(Value(Value::Array{1, 2}), Value(Value::Array{2, 1}));
}

TEST(Value, DescriptionIsThePlatformsPrintedForm) {
  struct Case { Value value; const char* text; };
  const Case cases[] = {
      {Value("新闻 text"), "新闻 text"},
      {Value(42), "42"},
      {Value(-3.0), "-3"},
      {Value(2.5), "2.5"},
      {Value(0.1), "0.1"},
      {Value(true), "1"},
      {Value(false), "0"},
      {Value(), "null"},
      {Value(Value::Array{1, "a"}), "[1,\"a\"]"},
      {Value(Value::Dict{{"k", 1.5}}), "{\"k\":1.5}"},
  };
  // Whole reals print without a fraction (-3.0 prints as -3), booleans print as 1 and 0, and
  // containers print as compact JSON.
  for (const Case& c : cases) EXPECT_EQ(c.text, c.value.description());
}
