/*
 * Converts between property lists read by libplist and Value trees. Parsing checks the leading
 * bytes, lets libplist read XML or binary, reads a binary list again through its XML form, then
 * walks the nodes recursively under a depth cap; any node that cannot be mapped fails the whole
 * read. Writing maps a Value back to plist nodes and emits XML.
 */
#include "base/PropertyList.h"

#include <plist/plist.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include "base/Log.h"

namespace base {

namespace {

// Lets a unique_ptr release a plist root with plist_free.
struct PlistFree {
  void operator()(plist_t p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

std::optional<Value> fromPlist(plist_t node, int depth);

std::optional<Value> fromArray(plist_t node, int depth) {
  uint32_t n = plist_array_get_size(node);
  Value::Array out;
  out.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    std::optional<Value> v = fromPlist(plist_array_get_item(node, i), depth + 1);
    // One failed child fails the whole array instead of leaving a gap.
    if (!v) return std::nullopt;
    out.push_back(std::move(*v));
  }
  return Value(std::move(out));
}

std::optional<Value> fromDict(plist_t node, int depth) {
  Value::Dict out;
  plist_dict_iter it = nullptr;
  plist_dict_new_iter(node, &it);
  if (!it) return std::nullopt;
  bool ok = true;
  for (;;) {
    char* key = nullptr;
    plist_t item = nullptr;
    plist_dict_next_item(node, it, &key, &item);
    // The iterator signals its end with a null item; a key handed out with it is still freed.
    if (!item) {
      free(key);
      break;
    }
    std::optional<Value> v = fromPlist(item, depth + 1);
    // An entry without a key is dropped without failing the dictionary.
    if (v && key) out.set(key, std::move(*v));
    free(key);
    if (!v) {
      ok = false;
      break;
    }
  }
  free(it);
  if (!ok) return std::nullopt;
  return Value(std::move(out));
}

std::optional<Value> fromScalar(plist_t node) {
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      uint8_t b = 0;
      plist_get_bool_val(node, &b);
      return Value(b != 0);
    }
    case PLIST_UINT: {
      uint64_t u = 0;
      plist_get_uint_val(node, &u);
      // libplist keeps negative integers as their two's-complement bit pattern.
      return Value(static_cast<int64_t>(u));
    }
    case PLIST_REAL: {
      double d = 0;
      plist_get_real_val(node, &d);
      return Value(d);
    }
    case PLIST_STRING: {
      // Not plist_get_string_val: it asserts that the text holds no NUL, which a binary list's
      // text may. The text ends at its first NUL, as a C string read of it would.
      uint64_t length = 0;
      const char* s = plist_get_string_ptr(node, &length);
      std::string_view text(s ? s : "", s ? length : 0);
      return Value(text.substr(0, text.find('\0')));
    }
    case PLIST_DATA: {
      char* bytes = nullptr;
      uint64_t len = 0;
      plist_get_data_val(node, &bytes, &len);
      // Data becomes a string of its raw bytes, so writing it back yields a string node, not data.
      Value v(std::string(bytes ? bytes : "", bytes ? len : 0));
      free(bytes);
      return v;
    }
    case PLIST_DATE: {
      int32_t sec = 0, usec = 0;
      plist_get_date_val(node, &sec, &usec);
      // Seconds and microseconds merge into one real: 10 and 500000 give 10.5.
      return Value(sec + usec / 1e6);
    }
    case PLIST_UID: {
      uint64_t u = 0;
      plist_get_uid_val(node, &u);
      return Value(static_cast<unsigned long long>(u));
    }
    // Any other node type fails the enclosing read.
    default: return std::nullopt;
  }
}

std::optional<Value> fromPlist(plist_t node, int depth) {
  // Depth is 0 at the root, so nesting deeper than kMaxPropertyListDepth fails the read instead of
  // recursing further.
  if (!node || depth > kMaxPropertyListDepth) return std::nullopt;
  switch (plist_get_node_type(node)) {
    case PLIST_ARRAY: return fromArray(node, depth);
    case PLIST_DICT: return fromDict(node, depth);
    default: return fromScalar(node);
  }
}

plist_t toPlist(const Value& v) {
  switch (v.type()) {
    // A null has no plist form; the container cases skip such children.
    case Value::Type::Null: return nullptr;
    case Value::Type::Bool: return plist_new_bool(v.asBool());
    // A negative integer keeps its bit pattern, which fromScalar casts back: -1 is stored as the
    // largest uint64 and read again as -1.
    case Value::Type::Int: return plist_new_uint(static_cast<uint64_t>(v.asInt()));
    case Value::Type::Real: return plist_new_real(v.asDouble());
    // Passed through c_str, so the text ends at its first NUL.
    case Value::Type::String: return plist_new_string(v.asString().c_str());
    case Value::Type::Array: {
      plist_t arr = plist_new_array();
      for (const Value& child : v.asArray()) {
        if (plist_t p = toPlist(child)) plist_array_append_item(arr, p);
      }
      return arr;
    }
    case Value::Type::Dict: {
      plist_t dict = plist_new_dict();
      for (const auto& [key, child] : v.asDict()) {
        if (plist_t p = toPlist(child)) plist_dict_set_item(dict, key.c_str(), p);
      }
      return dict;
    }
  }
  return nullptr;
}

bool looksLikePropertyList(std::string_view bytes) {
  // A binary list needs at least eight bytes, starting with "bplist".
  if (bytes.size() >= 8 && bytes.substr(0, 6) == "bplist") return true;
  // Otherwise XML is assumed when the first byte that is neither white space nor one of the other
  // listed bytes is '<'; those bytes are skipped one by one, not as a sequence.
  size_t i = bytes.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
  return i != std::string_view::npos && bytes[i] == '<';
}

// A binary list's keys may hold a NUL, and libplist's only readers of a key abort on one. Its
// XML writer and reader do not, and a key read back from XML never holds one: a binary list is
// read through its XML form.
PlistPtr throughXml(plist_t binary) {
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(binary, &xml, &length);
  if (!xml) return nullptr;
  plist_t raw = nullptr;
  plist_from_xml(xml, length, &raw);
  plist_to_xml_free(xml);
  return PlistPtr(raw);
}

}  // namespace

std::optional<Value> parsePropertyList(std::string_view bytes) {
  // libplist takes a 32-bit length, so larger inputs are refused before the casts below.
  if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  if (!looksLikePropertyList(bytes)) return std::nullopt;
  plist_t raw = nullptr;
  plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &raw);
  PlistPtr root(raw);
  // throughXml gives null when the XML round trip fails, which then fails the parse.
  if (root && plist_is_binary(bytes.data(), static_cast<uint32_t>(bytes.size()))) root = throughXml(root.get());
  if (!root) return std::nullopt;
  return fromPlist(root.get(), 0);
}

std::optional<Value> readPropertyListFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buf;
  buf << in.rdbuf();
  return parsePropertyList(buf.str());
}

std::string toXmlPropertyList(const Value& value) {
  PlistPtr root(toPlist(value));
  // Needed because toPlist gives no node for a null value.
  if (!root) root.reset(plist_new_dict());   // a null value writes as an empty dictionary
  char* xml = nullptr;
  uint32_t len = 0;
  plist_to_xml(root.get(), &xml, &len);
  std::string out(xml ? xml : "", xml ? len : 0);
  plist_to_xml_free(xml);
  return out;
}

bool writePropertyListFile(const Value& value, const std::string& path, unsigned mode) {
  return writeFileAtomically(path, toXmlPropertyList(value), mode);
}

}  // namespace base
