#pragma once
// Storage behind Value (private to the base library).
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <new>
#include <tuple>

#include "base/Value.h"

namespace base {

struct Value::Node {
  explicit Node(Type k) : kind(k) {}
  std::atomic<uint32_t> refs{1};   // unused for arena nodes: the arena counts
  Type kind;
  bool lazyString = false;   // an ArenaStringNode
  ValueArenaBuilder::Arena* arena = nullptr;
};
struct Value::StringNode : Node {
  explicit StringNode(std::string s) : Node(Type::String), str(std::move(s)) {}
  std::string str;
};
// Containers of a parsed document that own heap memory are listed in their
// arena for teardown; the rest are simply dropped with the arena's blocks.
struct Value::ArrayNode : Node {
  ArrayNode() : Node(Type::Array) {}
  explicit ArrayNode(Array a) : Node(Type::Array), arr(std::move(a)) {}
  Node* nextInArena = nullptr;
  Array arr;
};
struct Value::DictNode : Node {
  explicit DictNode(std::pmr::memory_resource* r) : Node(Type::Dict), dict(r) {}
  explicit DictNode(Dict d) : Node(Type::Dict), dict(std::move(d)) {}
  Node* nextInArena = nullptr;
  Dict dict;
};
// Text of a parsed document: an offset into the arena's copy of the decoder's
// text buffer (NUL-terminated there). A std::string is made only when someone
// asks for asString(); the arena keeps those for teardown.
struct Value::ArenaStringNode : Node {
  struct Made {
    std::string str;
    Made* next = nullptr;
  };
  ArenaStringNode(uint64_t off, uint32_t len) : Node(Type::String), offset(off), length(len) { lazyString = true; }
  const char* data() const;
  std::string_view view() const { return {data(), length}; }
  const std::string& materialize() const;
  uint64_t offset;
  uint32_t length;
  mutable std::atomic<Made*> made{nullptr};
};

// A bump allocator: one block sized from the document, more if it runs out.
struct ValueArenaBuilder::Arena final : std::pmr::memory_resource {
  explicit Arena(size_t sizeHint);
  ~Arena() override;

  void* take(size_t bytes, size_t align) {
    uintptr_t p = (reinterpret_cast<uintptr_t>(cur) + align - 1) & ~(uintptr_t{align} - 1);
    if (p + bytes > reinterpret_cast<uintptr_t>(end)) return grow(bytes, align);
    cur = reinterpret_cast<char*>(p + bytes);
    return reinterpret_cast<void*>(p);
  }
  void* grow(size_t bytes, size_t align);
  void own(Value::Node* node, Value::Node*& link) {
    link = owning;
    owning = node;
  }

  void* do_allocate(size_t bytes, size_t align) override { return take(bytes, align); }
  void do_deallocate(void*, size_t, size_t) override {}
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  struct Block {
    Block* next;
  };
  std::atomic<uint32_t> refs{1};
  char* cur = nullptr;
  char* end = nullptr;
  Block* blocks = nullptr;
  size_t nextBlock;
  Value::Node* owning = nullptr;   // arrays and dicts whose destructor frees memory
  std::atomic<Value::ArenaStringNode::Made*> made{nullptr};
  std::unique_ptr<uint8_t[]> texts;   // the decoder's text buffer, or a copy of its used part
};

inline const char* Value::ArenaStringNode::data() const {
  return reinterpret_cast<const char*>(arena->texts.get()) + offset;
}

inline Value ValueArenaBuilder::text(std::string_view s) {
  size_t offset = static_cast<size_t>(s.data() - textBase_);
  textEnd_ = std::max(textEnd_, offset + s.size() + 1);
  void* mem = arena_->take(sizeof(Value::ArenaStringNode), alignof(Value::ArenaStringNode));
  auto* node = new (mem) Value::ArenaStringNode(offset, static_cast<uint32_t>(s.size()));
  node->arena = arena_;
  return Value(Value::Type::String, node, true);
}

inline Value::Array& ValueArenaBuilder::array(size_t reserve, Value* out) {
  auto* node = new (arena_->take(sizeof(Value::ArrayNode), alignof(Value::ArrayNode))) Value::ArrayNode();
  node->arena = arena_;
  arena_->own(node, node->nextInArena);
  node->arr.reserve(reserve);
  *out = Value(Value::Type::Array, node, true);
  return node->arr;
}

[[gnu::always_inline]] inline Value::Dict& ValueArenaBuilder::dict(size_t reserve, Value* out) {
  auto* node = new (arena_->take(sizeof(Value::DictNode), alignof(Value::DictNode))) Value::DictNode(arena_);
  node->arena = arena_;
  node->dict.entries_.reserve(reserve);
  *out = Value(Value::Type::Dict, node, true);
  return node->dict;
}

// Keys are short. The decoder's text buffer is padded, so a short key is
// copied as a fixed 15 bytes (a couple of moves instead of a call) and then
// cut to its length.
[[gnu::always_inline]] inline Value* ValueArenaBuilder::append(Value::Dict& d, std::string_view key) {
  constexpr size_t kShort = 15;
  if (key.size() > kShort) {
    return &d.entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple()).second;
  }
  auto& entry = d.entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key.data(), kShort),
                                        std::forward_as_tuple());
  entry.first.resize(key.size());
  return &entry.second;
}

template <class N>
void destroy(N* node, bool inArena) {
  if (inArena) {
    node->~N();   // the arena frees the memory
  } else {
    delete node;
  }
}

}  // namespace base
