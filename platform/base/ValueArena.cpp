/*
 * Builds parsed-document values inside an arena that bump-allocates from malloc'd blocks, each
 * twice the size of the one before. Containers whose destructor frees heap memory are linked onto
 * the arena's owning list. On teardown those containers are destroyed first, then the strings made
 * on demand, then the raw blocks. The builder creates the nodes, and seal decides whether a
 * finished dict needs its destructor run. finish copies the used part of the text buffer unless it
 * was adopted, and may hand the arena's initial reference to the root value.
 */
#include <cstdlib>
#include <cstring>

#include "base/ValueNodes.h"

namespace base {

namespace {
constexpr size_t kMinBlock = 4096;
}  // namespace

// Every first block is at least kMinBlock bytes, however small the hint.
ValueArenaBuilder::Arena::Arena(size_t sizeHint) : nextBlock(std::max(sizeHint, kMinBlock)) {}

ValueArenaBuilder::Arena::~Arena() {
  for (Value::Node* n = owning; n;) {
    // nextInArena sits in two different node types, so the node's kind picks the cast before the
    // link is read.
    Value::Node* next = n->kind == Value::Type::Array ? static_cast<Value::ArrayNode*>(n)->nextInArena
                                                      : static_cast<Value::DictNode*>(n)->nextInArena;
    Value::destroyNode(n);
    n = next;
  }
  // Strings made on demand are separate heap objects chained from made, outside the blocks.
  for (Value::ArenaStringNode::Made* m = made.load(std::memory_order_acquire); m;) {
    Value::ArenaStringNode::Made* next = m->next;
    delete m;
    m = next;
  }
  for (Block* b = blocks; b;) {
    Block* next = b->next;
    std::free(b);
    b = next;
  }
}

void* ValueArenaBuilder::Arena::grow(size_t bytes, size_t align) {
  // The size covers the Block header plus worst-case alignment padding, so the retried take always
  // fits. For example, nextBlock 4096 and a 10000-byte request with align 8 give 10000 + 8 +
  // sizeof(Block).
  size_t size = std::max(nextBlock, bytes + align + sizeof(Block));
  auto* block = static_cast<Block*>(std::malloc(size));
  if (!block) throw std::bad_alloc();
  block->next = blocks;
  blocks = block;
  cur = reinterpret_cast<char*>(block + 1);
  end = reinterpret_cast<char*>(block) + size;
  // Doubling keeps the number of blocks logarithmic in the total bytes used.
  nextBlock = size * 2;
  return take(bytes, align);
}

ValueArenaBuilder::ValueArenaBuilder(size_t sizeHint, const char* textBase)
    : arena_(new Arena(sizeHint)), textBase_(textBase) {}

ValueArenaBuilder::~ValueArenaBuilder() { delete arena_; }

Value* ValueArenaBuilder::existing(Value::Dict& d, std::string_view key) {
  ptrdiff_t i = d.indexOf(key);
  // Returns the value already stored under key, or nullptr when the key is absent.
  return i < 0 ? nullptr : &d.entries_[static_cast<size_t>(i)].second;
}

// Keys longer than std::string's inline buffer, and the hash index of big
// dicts, are heap memory: only such dicts need their destructor run.
void ValueArenaBuilder::seal(const Value& dict, size_t longestKey) {
  // The capacity of an empty std::string is taken as the size of its inline buffer.
  static const size_t kInline = std::string().capacity();
  auto* node = static_cast<Value::DictNode*>(dict.node_);
  Value::Dict& d = node->dict;
  // Dicts at the threshold get a heap hash index, so they own memory whatever their keys are.
  bool owning = d.entries_.size() >= Value::Dict::kIndexThreshold;
  if (owning) d.rebuildIndex();
  // This runs only when some key may be too long for the inline buffer. A key whose data lies
  // outside its own std::string object is stored on the heap.
  for (size_t i = 0; i < d.entries_.size() && !owning && longestKey > kInline; ++i) {
    const std::string& k = d.entries_[i].first;
    const char* inside = reinterpret_cast<const char*>(&k);
    owning = k.data() < inside || k.data() >= inside + sizeof(std::string);
  }
  // Linking the dict onto the owning list makes ~Arena run its destructor.
  if (owning) arena_->own(node, node->nextInArena);
}

bool ValueArenaBuilder::worthAdoptingTexts(size_t capacity) const {
  constexpr size_t kSlack = 64 * 1024;
  // The whole buffer is adopted only if it is at most twice the used bytes plus 64 KiB. For
  // example, textEnd_ 100000 accepts a capacity up to 265536.
  return textEnd_ > 0 && capacity <= 2 * textEnd_ + kSlack;
}

void ValueArenaBuilder::adoptTexts(std::unique_ptr<uint8_t[]> buffer) {
  // Only the buffer the text offsets were measured from is kept; any other buffer is freed when
  // the unique_ptr goes out of scope.
  if (buffer.get() == reinterpret_cast<const uint8_t*>(textBase_)) arena_->texts = std::move(buffer);
}

Value ValueArenaBuilder::finish(Value&& root) {
  // Without an adopted buffer, the bytes up to textEnd_ are copied, so string offsets stay valid
  // after the decoder frees its buffer.
  if (textEnd_ && !arena_->texts) {
    arena_->texts.reset(new uint8_t[textEnd_]);
    std::memcpy(arena_->texts.get(), textBase_, textEnd_);
  }
  Value out(std::move(root));
  if (out.type_ >= Value::Type::String && out.borrowed_) {
    out.borrowed_ = false;   // takes over the arena's initial reference
    // Clearing arena_ makes the builder's destructor a no-op, because the value now holds the
    // arena.
    arena_ = nullptr;
  }
  return out;
}

}  // namespace base
