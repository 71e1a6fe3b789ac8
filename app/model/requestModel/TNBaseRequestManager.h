#pragma once
// The request core: one form POST per call with the progress overlay over the application's
// window while it runs, the envelope check of the answer, and exactly one of the two callbacks,
// always on the main thread and only after every overlay on the window is gone.
//
// A call may be started from any thread (the overlay and the callbacks still belong to the main
// thread); the exchange itself runs on the network engine (net::TransferEngine), and the answer is
// decoded on a worker of DispatchQueue::global(). No state is kept between calls. Callbacks are copied when the call starts.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Value.h"

namespace base {
class JsonDocument;
}
struct TNPostExchange;

class TNBaseRequestManager {
public:
  // Form fields, sent in this order; names are not checked for duplicates.
  using Parameters = std::vector<std::pair<std::string, std::string>>;
  using BoolSuccess = std::function<void(bool)>;
  using DictSuccess = std::function<void(const base::Value& response)>;
  using Failure = std::function<void(const std::string& message)>;

  virtual ~TNBaseRequestManager() = default;

  // Success receives true. A failed exchange passes the readable reason (e.g. "The request timed
  // out."); a refused envelope, see reCallBackErrorMsgSetResponseDictionary.
  void requestPostWithParameterForSuccessOrFailBlock(const std::string& url, const Parameters& params,
                                                     BoolSuccess success, Failure failure) const;
  // Success receives the whole answer. A failed exchange passes "网络错误!". The answer is logged
  // without its session token and passwords (TNResponseLog).
  void requestPostWithParameterWithBlockDic(const std::string& url, const Parameters& params, DictSuccess success,
                                            Failure failure) const;
  // Hides every overlay on the window, then calls `failure` with "errorMsg" (when present and
  // not null) or "网络出错了". A top-level answer that is not an object counts as one without
  // "errorMsg".
  static void reCallBackErrorMsgSetResponseDictionary(const base::Value& response, const Failure& failure);

  // The HTTP client's time-out for later calls (seconds; the client's default is 60).
  static void setRequestTimeout(double seconds);
  static double requestTimeout();

protected:
  // What an accepted answer is turned into for its success callback (a record).
  using Prepared = std::shared_ptr<void>;
  using Answer = std::shared_ptr<const base::JsonDocument>;
  using Prepare = std::function<Prepared(const Answer& response)>;
  using PreparedSuccess = std::function<void(const Prepared&)>;
  // The dictionary variant whose success receives prepare(answer) instead of the answer, which
  // is kept as a document (records read it in place; nobody needs a Value of it). `prepare`
  // runs on the worker thread, only for an answer whose envelope succeeds; the callbacks, their
  // order, their thread and the log line are those of the dictionary variant.
  void requestPostWithPreparedAnswer(const std::string& url, const Parameters& params, Prepare prepare,
                                     PreparedSuccess success, Failure failure) const;

private:
  using Delivery = std::function<void(const TNPostExchange&)>;
  // `logResponse`: prepare the answer's log line on the worker, off the main thread.
  static void post(const std::string& url, const Parameters& params, bool logResponse, Prepare prepare,
                   Delivery deliver);
  static void prepareAnswer(TNPostExchange& exchange, const Prepare& prepare);
  template <class Succeed>
  static void deliverDictionary(const TNPostExchange& exchange, const Failure& failure, const Succeed& succeed);
  template <class Source>
  static void refuse(const Source& response, const Failure& failure);
};
