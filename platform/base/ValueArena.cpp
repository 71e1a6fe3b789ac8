#include <cstring>
#include <type_traits>

#include "base/ValueNodes.h"

namespace base {

ValueArenaBuilder::Arena::~Arena() {
  for (Value::Node* n = nodes; n;) {
    Value::Node* next = n->nextInArena;
    Value::destroyNode(n);
    n = next;
  }
}

ValueArenaBuilder::ValueArenaBuilder(size_t sizeHint) : arena_(new Arena(sizeHint)) {}

ValueArenaBuilder::~ValueArenaBuilder() { delete arena_; }

// Nodes whose destructor frees nothing (short texts in std::string's inline
// buffer) are not listed for teardown.
template <class N, class... A>
Value ValueArenaBuilder::make(Value::Type type, A&&... args) {
  void* mem = arena_->resource.allocate(sizeof(N), alignof(N));
  N* node = new (mem) N(std::forward<A>(args)...);
  node->arena = arena_;
  if constexpr (!std::is_same_v<N, Value::StringNode>) {
    node->nextInArena = arena_->nodes;
    arena_->nodes = node;
  }
  return Value(type, node, true);
}

Value ValueArenaBuilder::string(std::string_view s) {
  constexpr size_t kInlineCapacity = 15;   // std::string's inline buffer in libstdc++
  if (s.size() <= kInlineCapacity) return make<Value::StringNode>(Value::Type::String, s);
  char* copy = static_cast<char*>(arena_->resource.allocate(s.size(), 1));
  std::memcpy(copy, s.data(), s.size());
  return make<Value::ArenaStringNode>(Value::Type::String, std::string_view(copy, s.size()));
}

Value ValueArenaBuilder::array(Value::Array&& a) { return make<Value::ArrayNode>(Value::Type::Array, std::move(a)); }

Value::Dict ValueArenaBuilder::newDict(size_t reserve) {
  Value::Dict d(&arena_->resource);
  d.reserve(reserve);
  return d;
}

Value ValueArenaBuilder::dict(Value::Dict&& d) { return make<Value::DictNode>(Value::Type::Dict, std::move(d)); }

Value ValueArenaBuilder::finish(Value&& root) {
  Value out(std::move(root));
  if (out.type_ >= Value::Type::String && out.borrowed_) {
    out.borrowed_ = false;   // takes over the arena's initial reference
    arena_ = nullptr;
  }
  return out;
}

}  // namespace base
