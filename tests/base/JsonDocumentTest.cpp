// Documents kept as simdjson's DOM: the same acceptance and Values as the JSON reader, the same
// scalar readings as a Value, and kept texts that survive the recycling of released documents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Json.h"
#include "base/JsonDocument.h"
#include "base/JsonSource.h"

namespace {

std::shared_ptr<const base::JsonDocument> parsed(std::string_view text) {
  std::string error;
  auto document = base::JsonDocument::parse(text, &error);
  EXPECT_TRUE(document) << error << " in " << text;
  return document;
}

}  // namespace

TEST(JsonDocument, AcceptsAndRefusesWhatTheReaderDoes) {
  const std::string deep = std::string(600, '[') + std::string(600, ']');
  const std::string texts[] = {
      R"({"a":[1,-2,3.5,true,false,null,"x"],"b":{"c":"\u00e9\ud83d\ude00"},"a":0})",
      "[]", "\"text\"", "18446744073709551615", "-9223372036854775808", "1e400", "",
      "{", "[1,]", "{\"a\" 1}", "nul", "\"\xff\"", deep, std::string(100, '[') + std::string(100, ']'),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 60));
    base::JsonResult expected = base::parseJson(text);
    std::string error;
    auto document = base::JsonDocument::parse(text, &error);
    ASSERT_EQ(document != nullptr, expected.ok());
    if (document) {
      EXPECT_EQ(document->toValue(), expected.value);
      EXPECT_EQ(base::toJson(document->toValue()), base::toJson(expected.value));
    } else {
      EXPECT_EQ(error, expected.error);
    }
  }
}

TEST(JsonDocument, ElementsReadLikeTheirValues) {
  auto document = parsed(R"([0, -7, 42, 18446744073709551615, 2.5, 1e300, true, false, null, "", "t",
                              [1, "a"], {"k": {"n": [null]}}])");
  base::Value value = document->toValue();
  size_t i = 0;
  base::json::forEachElement(document->root(), [&](const base::json::Element& element) {
    const base::Value& expected = value[i++];
    SCOPED_TRACE(base::toJson(expected));
    base::json::Scalar a = base::json::scalarOf(element), b = base::json::scalarOf(expected);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.boolean, b.boolean);
    EXPECT_EQ(a.integer, b.integer);
    EXPECT_EQ(a.real, b.real);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(base::json::description(element), expected.description());
  });
  EXPECT_EQ(i, value.size());
}

TEST(JsonDocument, MembersRepeatedUnderAKeyReadAsTheirLast) {
  auto document = parsed(R"({"s":1,"t":"x","s":"last"})");
  auto member = base::json::member(document->root(), "s");
  ASSERT_TRUE(member);
  EXPECT_EQ(base::json::description(*member), "last");
  EXPECT_FALSE(base::json::member(document->root(), "missing"));
  EXPECT_FALSE(base::json::member(parsed("[1]")->root(), "s")) << "an array has no members";
}

// Released documents are reused for later parses; one still held must keep its texts.
TEST(JsonDocument, HeldDocumentsKeepTheirTextsWhileOthersAreRecycled) {
  auto held = parsed(R"({"title":"the first answer's title, long enough to matter"})");
  std::string_view title = base::json::scalarOf(*base::json::member(held->root(), "title")).text;
  for (int i = 0; i < 20; ++i) {
    std::string other = R"({"title":")" + std::string(40 + i, static_cast<char>('a' + i % 26)) + R"("})";
    auto document = parsed(other);
    EXPECT_EQ(base::json::scalarOf(*base::json::member(document->root(), "title")).text.size(), 40u + i);
  }
  EXPECT_EQ(title, "the first answer's title, long enough to matter");
}
