#include "base/Json.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "base/JsonInternal.h"
#include "base/JsonNumbers.h"
#include "base/ValueNodes.h"

namespace base {

namespace {

// simdjson reads up to SIMDJSON_PADDING bytes past the input, so every parse
// copies into a per-thread padded buffer that is reused between calls.
struct ThreadParser {
  simdjson::dom::parser parser;
  JsonNumbers numbers;
  std::vector<std::string_view> numbersAsText;
  std::unique_ptr<char[]> buffer;
  size_t capacity = 0;

  ThreadParser() { reset(); }

  // On failure parse() allocates again itself (with the default depth), so log nothing here.
  void reset() {
    simdjson::error_code code = parser.allocate(64 * 1024, kMaxJsonDepth);
    (void)code;
  }

  const char* pad(std::string_view text) {
    size_t need = text.size() + simdjson::SIMDJSON_PADDING;
    if (need > capacity) {
      capacity = std::max(need, capacity * 2);
      buffer.reset(new char[capacity]);
    }
    std::memcpy(buffer.get(), text.data(), text.size());
    std::memset(buffer.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
    return buffer.get();
  }

  // A big document keeps the parser's text buffer rather than a copy of it; the parser gets a
  // fresh one of the same size (its size rule is simdjson's document::allocate, checked for the
  // version in use).
  static_assert(simdjson::SIMDJSON_VERSION_MAJOR == 3, "text buffer size rule of simdjson 3");
  void handOverTexts(ValueArenaBuilder& builder) {
    constexpr size_t kWorthIt = 16 * 1024;
    simdjson::dom::document& doc = parser.doc;
    size_t capacity = SIMDJSON_ROUNDUP_N(5 * doc.capacity() / 3 + simdjson::SIMDJSON_PADDING, 64);
    if (capacity < kWorthIt || !builder.worthAdoptingTexts(capacity)) return;
    std::unique_ptr<uint8_t[]> fresh(new (std::nothrow) uint8_t[capacity]);
    if (fresh) builder.adoptTexts(std::exchange(doc.string_buf, std::move(fresh)));
  }

  // Big one-off documents should not pin their memory for the thread's lifetime.
  void shrink() {
    constexpr size_t kKeep = 4 * 1024 * 1024;
    if (capacity > kKeep) {
      buffer.reset();
      capacity = 0;
    }
    if (parser.capacity() > kKeep) reset();
    numbers.shrink(kKeep);
  }

  // Parses into `doc`. Numbers whose text their value would not give back are read as texts
  // (base/JsonNumbers.h): when the tape holds such numbers, or simdjson refused one, the on-demand
  // reader looks for them and the text is read again with those quoted.
  simdjson::error_code parseInto(simdjson::dom::document& doc, std::string_view text, bool padded,
                                 simdjson::dom::element* root) {
    const char* input = padded ? text.data() : pad(text);
    simdjson::error_code code = parser.parse_into_document(doc, input, text.size(), false).get(*root);
    bool numberRefused = code == simdjson::NUMBER_ERROR || code == simdjson::NUMBER_OUT_OF_RANGE;
    if (!numberRefused && (code != simdjson::SUCCESS || !holdsNumbersToCheck(doc))) return code;
    if (numbers.findNumbersKeptAsText(input, text.size(), numbersAsText) != simdjson::SUCCESS) return code;
    if (numbersAsText.empty()) return code;
    std::string quoted = JsonNumbers::quoted(std::string_view(input, text.size()), numbersAsText);
    return parser.parse_into_document(doc, quoted.data(), quoted.size(), false).get(*root);
  }

  // Whether a number on the tape may have been written other than its value prints. An integer
  // other than 0 has one spelling (-0 is the other 0); other numbers cannot tell from the tape.
  static bool holdsNumbersToCheck(const simdjson::dom::document& doc) {
    const uint64_t* tape = doc.tape.get();
    size_t end = static_cast<uint32_t>(tape[0]);
    for (size_t i = 1; i < end; ++i) {
      char type = static_cast<char>(tape[i] >> 56);
      if (type == 'u' || type == 'd' || (type == 'l' && tape[i + 1] == 0)) return true;
      if (type == 'l') ++i;   // the value word
    }
    return false;
  }
};

// The document is read straight from simdjson's tape (its doc/tape.md): one
// 64-bit word per value, the type in the top byte; numbers take a second word;
// containers hold the index past their end and their element count; texts an
// offset into the string buffer, where a 32-bit length precedes the bytes.
struct Tape {
  const uint64_t* words;
  const char* strings;

  static char type(uint64_t word) { return static_cast<char>(word >> 56); }
  static size_t end(uint64_t word) { return static_cast<uint32_t>(word); }
  static size_t count(uint64_t word) { return (word >> 32) & simdjson::internal::JSON_COUNT_MASK; }
  std::string_view text(uint64_t word) const {
    const char* at = strings + (word & simdjson::internal::JSON_VALUE_MASK);
    uint32_t length;
    std::memcpy(&length, at, sizeof length);
    return {at + sizeof length, length};
  }
};

void convertArray(ValueArenaBuilder& b, const Tape& t, size_t at, Value* out);
void convertObject(ValueArenaBuilder& b, const Tape& t, size_t at, Value* out);

// Decodes the value at tape index `at` into `out` (a null value) and returns
// the index past it. Inlined into the container loops: most values are texts.
[[gnu::always_inline]] inline size_t convert(ValueArenaBuilder& b, const Tape& t, size_t at, Value* out) {
  uint64_t word = t.words[at];
  switch (Tape::type(word)) {
    case '"': *out = b.text(t.text(word)); return at + 1;
    case '{': convertObject(b, t, at, out); return Tape::end(word);
    case '[': convertArray(b, t, at, out); return Tape::end(word);
    case 'l': *out = Value(static_cast<int64_t>(t.words[at + 1])); return at + 2;
    case 'u': *out = Value(static_cast<unsigned long long>(t.words[at + 1])); return at + 2;
    case 'd': {
      double d;
      std::memcpy(&d, &t.words[at + 1], sizeof d);
      *out = Value(d);
      return at + 2;
    }
    case 't': *out = Value(true); return at + 1;
    case 'f': *out = Value(false); return at + 1;
    default: return at + 1;   // null
  }
}

// A saturated count (very big containers) only costs some regrowth.
void convertArray(ValueArenaBuilder& b, const Tape& t, size_t at, Value* out) {
  uint64_t word = t.words[at];
  Value::Array& items = b.array(Tape::count(word), out);
  size_t last = Tape::end(word) - 1;   // the closing ']'
  for (size_t i = at + 1; i < last;) i = convert(b, t, i, &items.emplace_back());
}

// One bit of 64 for a key: its length and first eight bytes. The decoder's
// text buffer is padded, so eight bytes can always be read.
uint64_t keyBit(std::string_view key) {
  uint64_t head = 0;
  std::memcpy(&head, key.data(), sizeof head);
  if (key.size() < sizeof head) head &= (uint64_t{1} << (8 * key.size())) - 1;
  return uint64_t{1} << (((head ^ key.size()) * 0x9E3779B97F4A7C15ull) >> 58);
}

// The sketch of the keys seen sends only possible repeats through the lookup;
// a repeated key keeps its first place and takes the last value. Each value is
// decoded straight into its entry (nothing else touches the dict meanwhile).
void convertObject(ValueArenaBuilder& b, const Tape& t, size_t at, Value* out) {
  uint64_t word = t.words[at];
  Value::Dict& dict = b.dict(Tape::count(word), out);
  size_t last = Tape::end(word) - 1;   // the closing '}'
  uint64_t seen = 0;
  size_t longestKey = 0;
  for (size_t i = at + 1; i < last;) {
    std::string_view key = t.text(t.words[i]);
    longestKey = std::max(longestKey, key.size());
    uint64_t bit = keyBit(key);
    Value* slot = (seen & bit) ? ValueArenaBuilder::existing(dict, key) : nullptr;
    if (slot) {
      *slot = Value();
    } else {
      seen |= bit;
      slot = ValueArenaBuilder::append(dict, key);
    }
    i = convert(b, t, i + 1, slot);
  }
  b.seal(*out, longestKey);
}

thread_local ThreadParser tThreadParser;

// Tape to Value; `beforeFinish(builder)` may hand the text buffer over.
template <class BeforeFinish>
Value convertDocument(const simdjson::dom::document& doc, size_t textSize, BeforeFinish&& beforeFinish) {
  Tape tape{doc.tape.get(), reinterpret_cast<const char*>(doc.string_buf.get())};
  // About four bytes of nodes per byte of text for typical answers.
  ValueArenaBuilder builder(textSize * 4, tape.strings);
  Value top;
  convert(builder, tape, 1, &top);   // tape[0] is the root marker
  beforeFinish(builder);
  return builder.finish(std::move(top));
}

// `padded`: the caller's buffer may be read SIMDJSON_PADDING bytes past the text.
JsonResult parse(std::string_view text, bool padded) {
  ThreadParser& tp = tThreadParser;
  JsonResult result;
  simdjson::dom::element root;
  simdjson::error_code code = tp.parseInto(tp.parser.doc, text, padded, &root);
  if (code != simdjson::SUCCESS) {
    result.error = jsonErrorText(code);
  } else {
    result.value = convertDocument(tp.parser.doc, text.size(), [&](ValueArenaBuilder& b) { tp.handOverTexts(b); });
  }
  tp.shrink();
  return result;
}

}  // namespace

std::string jsonErrorText(simdjson::error_code code) { return std::string("JSON: ") + simdjson::error_message(code); }

simdjson::error_code parseIntoDocument(simdjson::dom::document& doc, std::string_view text, bool padded,
                                       simdjson::dom::element* root) {
  ThreadParser& tp = tThreadParser;
  simdjson::error_code code = tp.parseInto(doc, text, padded, root);
  tp.shrink();
  return code;
}

Value valueOfDocument(const simdjson::dom::document& doc, size_t textSize) {
  return convertDocument(doc, textSize, [](ValueArenaBuilder&) {});
}

JsonResult parseJson(std::string_view text) { return parse(text, false); }
JsonResult parseJson(const char* text) { return parse(text ? std::string_view(text) : std::string_view(), false); }

// A std::string's spare capacity is allocated memory, so the decoder may read
// into it instead of copying the text.
JsonResult parseJson(const std::string& text) {
  return parse(text, text.capacity() - text.size() >= simdjson::SIMDJSON_PADDING);
}

}  // namespace base
