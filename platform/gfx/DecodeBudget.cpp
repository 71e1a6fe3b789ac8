/*
 * Caps the total bytes reserved by concurrent decodes. reserve blocks until the request fits under
 * the limit, then returns a Reservation that gives the bytes back when it is destroyed or assigned
 * over. giveBack and setLimit wake every waiter so each one rechecks the condition.
 */
#include "gfx/DecodeBudget.h"

#include <utility>

namespace gfx {

DecodeBudget& DecodeBudget::shared() {
  static DecodeBudget* budget = new DecodeBudget;   // never destroyed: decodes may run during exit
  return *budget;
}

DecodeBudget::Reservation::Reservation(Reservation&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

DecodeBudget::Reservation& DecodeBudget::Reservation::operator=(Reservation&& other) noexcept {
  if (this != &other) {
    // Assigning over a live reservation first returns the bytes it held.
    if (budget_) budget_->giveBack(bytes_);
    budget_ = std::exchange(other.budget_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

DecodeBudget::Reservation::~Reservation() {
  if (budget_) budget_->giveBack(bytes_);
}

DecodeBudget::Reservation DecodeBudget::reserve(size_t bytes) {
  std::unique_lock lock(mutex_);
  ++waiting_;
  // A request is admitted when nothing is in use even if it alone exceeds the limit, so an
  // oversized decode cannot wait forever. For example, with a 64 MB limit, a 100 MB reservation
  // runs alone.
  room_.wait(lock, [&] { return inUse_ == 0 || inUse_ + bytes <= limit_; });
  --waiting_;
  inUse_ += bytes;
  // The observer runs under the lock with the new total.
  if (observer_) observer_(inUse_);
  return Reservation(this, bytes);
}

void DecodeBudget::giveBack(size_t bytes) {
  {
    std::lock_guard lock(mutex_);
    inUse_ -= bytes;
  }
  // Notifying after unlocking lets woken waiters take the mutex at once.
  room_.notify_all();
}

void DecodeBudget::setLimit(size_t bytes) {
  {
    std::lock_guard lock(mutex_);
    limit_ = bytes;
  }
  room_.notify_all();
}

size_t DecodeBudget::inUse() const {
  std::lock_guard lock(mutex_);
  return inUse_;
}

size_t DecodeBudget::waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_;
}

void DecodeBudget::setObserver(std::function<void(size_t)> observer) {
  std::lock_guard lock(mutex_);
  observer_ = std::move(observer);
}

}  // namespace gfx
