#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "base/Json.h"

using base::parseJson;
using base::toJson;
using base::Value;

namespace {
const char* kFeed = R"({"status":1,"msg":"成功","ad_data":[{"id":"7","img":"http://x/a.jpg"}],
  "news_data":[{"id":"101","title":"今日\"头条\"\n\u4e2d","time":"2014-05-01","browsetimes":12,
  "score":-2.5,"big":9007199254740993,"huge":18446744073709551615,"none":null,"ok":true,"tiny":1e-300}]})";
}

TEST(Json, DecodesTypesAndMembers) {
  auto r = parseJson(kFeed);
  ASSERT_TRUE(r.ok()) << r.error;
  const Value& item = r.value["news_data"][0];
  EXPECT_EQ(1, r.value["status"].asInt());
  EXPECT_EQ("成功", r.value["msg"].asString());
  EXPECT_EQ("今日\"头条\"\n中", item["title"].asString());
  EXPECT_TRUE(item["browsetimes"].isInt());
  EXPECT_EQ(-2.5, item["score"].asDouble());
  EXPECT_EQ(9007199254740993, item["big"].asInt());
  EXPECT_EQ("18446744073709551615", item["huge"].asString()) << "beyond int64: kept as its text";
  const Value* none = item.find("none");
  ASSERT_NE(nullptr, none);   // a JSON null member is present, as a null value
  EXPECT_TRUE(none->isNull());
  EXPECT_EQ(nullptr, item.find("absent"));
  EXPECT_TRUE(item["ok"].asBool());
  std::string keys;
  for (const auto& [k, v] : r.value.asDict()) keys += k + ",";
  EXPECT_EQ("status,msg,ad_data,news_data,", keys);
}

TEST(Json, RoundTripsCompactAndPretty) {
  auto first = parseJson(kFeed);
  ASSERT_TRUE(first.ok());
  for (bool pretty : {false, true}) {
    std::string text = toJson(first.value, pretty);
    auto again = parseJson(text);
    ASSERT_TRUE(again.ok()) << again.error << "\n" << text;
    EXPECT_EQ(first.value, again.value);
    EXPECT_EQ(text, toJson(again.value, pretty));
    EXPECT_EQ(pretty, text.find('\n') != std::string::npos);
  }
}

TEST(Json, EncodesScalarsExactly) {
  struct Case { Value value; const char* json; };
  const Case cases[] = {
      {Value(1), "1"},
      {Value(1.0), "1.0"},   // stays a real when read back
      {Value(-0.25), "-0.25"},
      {Value(1e300), "1e+300"},
      {Value(std::numeric_limits<double>::quiet_NaN()), "null"},
      {Value(std::numeric_limits<double>::infinity()), "null"},
      {Value(std::string("a\"b\\c\n\t\x01/")), R"("a\"b\\c\n\t\u0001/")"},
      {Value(std::string("bad\xff" "byte\xe4\xb8")), "\"bad\xEF\xBF\xBD" "byte\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {Value(Value::Array{}), "[]"},
      {Value(Value::Dict{}), "{}"},
  };
  for (const Case& c : cases) {
    std::string text = toJson(c.value);
    EXPECT_EQ(c.json, text);
    EXPECT_TRUE(parseJson(text).ok()) << text;   // what we write we can read
  }
  EXPECT_TRUE(parseJson("1.5").value.isReal());
  EXPECT_EQ(Value("1.0"), parseJson("1.0").value) << "a real written another way than it prints keeps its text";
}

// Numbers a machine type holds and prints back as they came stay numbers; any other valid
// number (beyond 64 bits or a double's range, or written another way) is its exact text.
TEST(Json, NumbersAtAnySizeParseAndKeepTheirText) {
  struct Case {
    const char* number;
    Value::Type type;
  };
  const Case cases[] = {
      {"7", Value::Type::Int}, {"-9223372036854775808", Value::Type::Int}, {"9223372036854775807", Value::Type::Int},
      {"0.1", Value::Type::Real}, {"-2.5", Value::Type::Real}, {"1e+300", Value::Type::Real},
      {"9223372036854775808", Value::Type::String}, {"18446744073709551616", Value::Type::String},
      {"-9223372036854775809", Value::Type::String}, {"123456789012345678901234567890", Value::Type::String},
      {"1e400", Value::Type::String}, {"-1e400", Value::Type::String}, {"2.5e-400", Value::Type::String},
      {"1e999999", Value::Type::String}, {"1e99999999999999999999", Value::Type::String},
      {"-0.0", Value::Type::String}, {"-0", Value::Type::String}, {"1E+2", Value::Type::String},
      {"1.50", Value::Type::String}, {"1e2", Value::Type::String},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    for (const std::string& text : {std::string(c.number), std::string("[") + c.number + " ,{\"a\":" + c.number + "}]"}) {
      auto r = parseJson(text);
      ASSERT_TRUE(r.ok()) << r.error;
      const Value& top = r.value.isArray() ? r.value[0] : r.value;
      EXPECT_EQ(c.type, top.type());
      EXPECT_EQ(c.number, top.description());
      if (r.value.isArray()) {
        EXPECT_EQ(c.number, r.value[1]["a"].description());
      }
    }
  }
  for (const char* malformed : {"[1e]", "[-]", "[01]", "[1.]", "[.5]", "[+1]", "[1e+]", "[0x10]", "[1e400", "{\"a\":1e400,}"}) {
    EXPECT_FALSE(parseJson(malformed).ok()) << malformed;
  }
}

TEST(Json, MalformedInputGivesAnErrorNotACrash) {
  const std::string cases[] = {
      "",          "   ",          "{",      "[1,2",         "{\"a\":}",       "tru",
      "\"abc",     "[1,]",         "{'a':1}", "{\"a\":1}x",   "01",             "1e",
      "\xff",      "\"\xc3\x28\"", "[\"\xed\xa0\x80\"]",  "\"\\ud800\"",     "{\"a\" 1}",
      std::string("[1,\0 2]", 7),
  };
  for (const std::string& text : cases) {
    auto r = parseJson(text);
    EXPECT_FALSE(r.ok()) << "accepted: " << text;
    EXPECT_TRUE(r.value.isNull());
  }
}

TEST(Json, EveryTruncationOfADocumentIsAnError) {
  std::string text = kFeed;
  for (size_t n = 0; n < text.size(); ++n) {
    auto r = parseJson(std::string_view(text).substr(0, n));
    ASSERT_FALSE(r.ok()) << n;
  }
}

TEST(Json, NestingIsLimited) {
  auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  auto deep = parseJson(nested(10000));
  EXPECT_FALSE(deep.ok());
  EXPECT_NE(std::string::npos, deep.error.find("deep")) << deep.error;
  EXPECT_FALSE(parseJson(nested(base::kMaxJsonDepth + 1)).ok());
  auto fine = parseJson(nested(base::kMaxJsonDepth));
  ASSERT_TRUE(fine.ok()) << fine.error;
  EXPECT_EQ(1u, fine.value.size());
  EXPECT_FALSE(parseJson(std::string(10000, '{')).ok());
}

TEST(Json, ReadsUnpaddedBuffersExactly) {
  // Exactly sized heap buffers: the sanitizer builds flag any read past the end.
  for (const char* text : {"{\"a\":[1,2,3]}", "\"str\"", "12345", "[true,false,null]"}) {
    std::vector<char> exact(text, text + std::strlen(text));
    auto r = parseJson(std::string_view(exact.data(), exact.size()));
    EXPECT_TRUE(r.ok()) << text << ": " << r.error;
  }
  std::string big = "[" + std::string(100000, ' ') + "\"" + std::string(200000, 'x') + "\"]";
  auto r = parseJson(big);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(200000u, r.value[0].asString().size());
  EXPECT_TRUE(parseJson("[1]").ok());   // the parser works after a big document
}

TEST(Json, DuplicateKeysKeepTheLastValue) {
  auto r = parseJson(R"({"a":1,"b":2,"a":3})");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(2u, r.value.size());
  EXPECT_EQ(3, r.value["a"].asInt());
}

TEST(Json, RepeatedKeysInSmallAndIndexedDicts) {
  // "time"/"type" share length and first letter; the 30-key dict is past the
  // size where dicts keep a hash index.
  std::string big = "{";
  for (int i = 0; i < 30; ++i) big += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  big += R"("k3":"again","k29":-1})";
  struct Case {
    std::string text;
    std::string key;
    std::string want;
    size_t size;
  } cases[] = {
      {R"({"time":"t","type":"news","time":"late"})", "time", "late", 2},
      {R"({"type":"x","time":"t"})", "type", "x", 2},
      {R"({"a":1,"a":{"b":[2]},"a":[3,4]})", "a", "[3,4]", 1},
      {big, "k3", "again", 30},
      {big, "k29", "-1", 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = parseJson(c.text);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(c.size, r.value.size());
    EXPECT_EQ(c.want, r.value[c.key].description());
  }
  auto r = parseJson(big);
  for (int i = 0; i < 30; ++i) EXPECT_NE(nullptr, r.value.find("k" + std::to_string(i))) << i;
  EXPECT_EQ("k0", r.value.asDict().begin()->first);   // a repeat keeps its first place
}

TEST(Json, DocumentTextsAndKeysOfEveryLength) {
  std::string longKey(40, 'k');
  std::string longText(300, 'x');
  std::string text = R"({")" + longKey + R"(":")" + longText + R"(","":"e","n":" 42abc","r":"2.5e1","b":"yes","u":"\u00e9"})";
  for (bool spare : {false, true}) {
    std::string owned = text;
    if (spare) owned.reserve(owned.size() + 200);   // read in place
    else owned.shrink_to_fit();
    auto r = parseJson(owned);
    ASSERT_TRUE(r.ok()) << r.error;
    const Value& v = r.value;
    EXPECT_EQ(longText, v[longKey].asString());
    EXPECT_EQ(longText, v[longKey].asStringView());
    EXPECT_EQ("e", v[""].asString());
    EXPECT_EQ(42, v["n"].asInt());
    EXPECT_EQ(25.0, v["r"].asDouble());
    EXPECT_TRUE(v["b"].asBool());
    EXPECT_EQ("é", v["u"].asString());
    EXPECT_EQ(v, parseJson(toJson(v)).value);
  }
}

TEST(Json, DocumentPartsOutliveTheResultAndShareAcrossThreads) {
  std::string title(64, 't');
  std::vector<Value> kept;
  {
    auto r = parseJson(R"({"items":[{"title":")" + title + R"("},{"title":"short"}],"n":1})");
    ASSERT_TRUE(r.ok()) << r.error;
    kept = {r.value["items"][0]["title"], r.value["items"][1], r.value["items"]};
  }
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([kept, &title] {
      for (int i = 0; i < 1000; ++i) {
        Value copy = kept[0];
        if (copy.asString() != title || kept[1]["title"].asString() != "short") std::abort();
      }
    });
  }
  kept.clear();   // the threads' copies keep the document alive
  for (auto& t : threads) t.join();
}

// Big documents keep the decoder's own text buffer: the next documents decoded on the thread,
// bigger or smaller, must not write into the texts of one still alive.
TEST(Json, BigDocumentsKeepTheirTextsWhileLaterOnesAreDecoded) {
  auto document = [](int items, char fill) {
    std::string text = "[";
    for (int i = 0; i < items; ++i) text += (i ? ",\"" : "\"") + std::string(100, fill) + std::to_string(i) + "\"";
    return text + "]";
  };
  std::vector<Value> kept;
  const int sizes[] = {400, 40, 1200, 400, 3, 800};
  for (size_t n = 0; n < std::size(sizes); ++n) {
    auto r = parseJson(document(sizes[n], static_cast<char>('a' + n)));
    ASSERT_TRUE(r.ok()) << r.error;
    kept.push_back(r.value);
  }
  for (size_t n = 0; n < kept.size(); ++n) {
    SCOPED_TRACE(n);
    ASSERT_EQ(static_cast<size_t>(sizes[n]), kept[n].size());
    for (int i : {0, sizes[n] / 2, sizes[n] - 1}) {
      EXPECT_EQ(std::string(100, static_cast<char>('a' + n)) + std::to_string(i), kept[n][i].asStringView());
    }
  }
}
