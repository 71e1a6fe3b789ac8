#pragma once
// Bounds the memory of the pictures being decoded at once. A decode reserves the bytes its
// buffers will hold (known from the picture's header) before allocating them, and waits while
// they would take the total past the limit; a picture larger than the whole limit waits until
// nothing else is being decoded and then decodes alone. Safe on any thread.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

namespace gfx {

class DecodeBudget {
public:
  static constexpr size_t kDefaultLimit = size_t{256} * 1024 * 1024;

  // The budget every decode of Image shares.
  static DecodeBudget& shared();

  explicit DecodeBudget(size_t limit = kDefaultLimit) : limit_(limit) {}
  DecodeBudget(const DecodeBudget&) = delete;
  DecodeBudget& operator=(const DecodeBudget&) = delete;

  // Bytes held while it lives; given back when it goes.
  class Reservation {
  public:
    Reservation() = default;
    Reservation(Reservation&& other) noexcept;
    Reservation& operator=(Reservation&& other) noexcept;
    ~Reservation();

  private:
    friend class DecodeBudget;
    Reservation(DecodeBudget* budget, size_t bytes) : budget_(budget), bytes_(bytes) {}
    DecodeBudget* budget_ = nullptr;
    size_t bytes_ = 0;
  };

  // Waits for room for `bytes`, then holds them.
  Reservation reserve(size_t bytes);

  void setLimit(size_t bytes);
  size_t inUse() const;
  size_t waiting() const;   // decodes waiting for room
  // Test hook: called, under the budget's lock, with the bytes in use after each reservation.
  void setObserver(std::function<void(size_t inUse)> observer);

private:
  void giveBack(size_t bytes);

  mutable std::mutex mutex_;
  std::condition_variable room_;
  size_t limit_;
  size_t inUse_ = 0;
  size_t waiting_ = 0;
  std::function<void(size_t)> observer_;
};

}  // namespace gfx
