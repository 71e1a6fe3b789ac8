#pragma once
// What keeps the texts of record fields alive when the fields only point at them (a parsed
// answer, a text of its own). Counted by the fields that hold a count; a record list holds one
// for all its records. Thread-safe counting: records travel from the worker to the main thread.
#include <atomic>
#include <cstdint>
#include <utility>

class TextOwner {
public:
  TextOwner() = default;
  TextOwner(const TextOwner&) = delete;
  TextOwner& operator=(const TextOwner&) = delete;

  void retain() const noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
  void release() const noexcept {
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

  // Holds one count (the one a new owner starts with, or one taken by copying).
  class Ref {
  public:
    Ref() noexcept = default;
    explicit Ref(const TextOwner* adopted) noexcept : owner_(adopted) {}
    Ref(const Ref& other) noexcept : owner_(other.owner_) {
      if (owner_) owner_->retain();
    }
    Ref& operator=(Ref other) noexcept {
      std::swap(owner_, other.owner_);
      return *this;
    }
    ~Ref() {
      if (owner_) owner_->release();
    }
    const TextOwner* get() const noexcept { return owner_; }
    explicit operator bool() const noexcept { return owner_ != nullptr; }

  private:
    const TextOwner* owner_ = nullptr;
  };

protected:
  virtual ~TextOwner() = default;

private:
  mutable std::atomic<uint32_t> refs_{1};
};

// An owner holding one thing whose texts fields point into (an answer, a document, a text).
template <class Held>
class TextOwnerOf final : public TextOwner {
public:
  explicit TextOwnerOf(Held value) : held(std::move(value)) {}
  const Held held;
};
