#pragma once
// Base of the three list answers. `status` and `errorMsg` mirror the envelope but no filling
// operation sets them: the envelope is judged on the response dictionary by the request core.
#include <optional>
#include <string>

class BaseItem {
public:
  using Text = std::optional<std::string>;

  virtual ~BaseItem() = default;

  const Text& status() const { return status_; }
  void setStatus(Text value) { status_ = std::move(value); }
  const Text& errorMsg() const { return errorMsg_; }
  void setErrorMsg(Text value) { errorMsg_ = std::move(value); }

private:
  Text status_;
  Text errorMsg_;
};
