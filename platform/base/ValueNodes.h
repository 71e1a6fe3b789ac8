#pragma once
// Storage behind Value (private to the base library).
#include <atomic>
#include <memory_resource>

#include "base/Value.h"

namespace base {

struct ValueArenaBuilder::Arena {
  explicit Arena(size_t sizeHint) : resource(std::max<size_t>(sizeHint, 1024)) {}
  ~Arena();
  std::atomic<uint32_t> refs{1};
  std::pmr::monotonic_buffer_resource resource;
  Value::Node* nodes = nullptr;   // every node made here, newest first
};

struct Value::Node {
  explicit Node(Type k) : kind(k) {}
  std::atomic<uint32_t> refs{1};   // unused for arena nodes: the arena counts
  Type kind;
  bool lazyString = false;   // an ArenaStringNode
  ValueArenaBuilder::Arena* arena = nullptr;
  Node* nextInArena = nullptr;
};
struct Value::StringNode : Node {
  explicit StringNode(std::string s) : Node(Type::String), str(std::move(s)) {}
  explicit StringNode(std::string_view s) : Node(Type::String), str(s) {}
  std::string str;
};
// Text of a parsed document, kept in the arena. Short texts fit std::string's
// inline buffer and are made at once (StringNode); longer ones become a
// std::string only when someone asks for asString().
struct Value::ArenaStringNode : Node {
  explicit ArenaStringNode(std::string_view s) : Node(Type::String), view(s) { lazyString = true; }
  ~ArenaStringNode() { delete str.load(std::memory_order_acquire); }
  const std::string& materialize() const;
  std::string_view view;
  mutable std::atomic<std::string*> str{nullptr};
};
struct Value::ArrayNode : Node {
  explicit ArrayNode(Array a) : Node(Type::Array), arr(std::move(a)) {}
  Array arr;
};
struct Value::DictNode : Node {
  explicit DictNode(Dict d) : Node(Type::Dict), dict(std::move(d)) {}
  Dict dict;
};

template <class N>
void destroy(N* node, bool inArena) {
  if (inArena) {
    node->~N();   // the arena frees the memory
  } else {
    delete node;
  }
}

}  // namespace base
