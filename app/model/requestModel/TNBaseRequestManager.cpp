/*
 * Runs each form POST of the request core in a fixed order. post() shows the overlay on the main
 * thread and starts a TNPostExchange. On the worker that judges the answer, it optionally prepares
 * a record and builds the log line, then moves back to the main thread to hand the finished
 * exchange to a Delivery. The public variants differ only in that Delivery: each hides all
 * overlays and then calls success or failure once, with TNEnvelope judging "status" and choosing
 * the message. The only shared state is the process-wide time-out, which is read when each request
 * actually starts.
 */
#include "model/requestModel/TNBaseRequestManager.h"

#include <atomic>
#include <exception>

#include "base/DispatchQueue.h"
#include "base/JsonDocument.h"
#include "base/Log.h"
#include "base/RunLoop.h"
#include "model/requestModel/TNEnvelope.h"
#include "model/requestModel/TNPostExchange.h"
#include "model/requestModel/TNRequestHud.h"
#include "model/requestModel/TNResponseLog.h"
#include "net/HttpClient.h"

namespace {

// Shared by every call and thread; it is atomic so a time-out set on one thread can be read by a
// start on the main thread without a lock.
std::atomic<double> gTimeout{net::HttpClient::kDefaultTimeout};

// Calls f with the answer as the exchange decoded it: a kept document's root, or the Value.
template <class F>
auto withAnswer(const TNPostExchange& exchange, F&& f) {
  if (exchange.document) return f(exchange.document->root());
  return f(exchange.response);
}

}  // namespace

void TNBaseRequestManager::setRequestTimeout(double seconds) {
  // Zero, negative and NaN values fall back to the client default, because NaN fails the "> 0"
  // test; e.g. 0 gives kDefaultTimeout, 30 gives 30.
  gTimeout = seconds > 0 ? seconds : net::HttpClient::kDefaultTimeout;
}

double TNBaseRequestManager::requestTimeout() { return gTimeout; }

void TNBaseRequestManager::post(const std::string& url, const Parameters& params, bool logResponse, Prepare prepare,
                                Delivery deliver) {
  // The callbacks travel by move so that no copy of them (and of what they hold) is released on
  // a worker thread.
  auto start = [url, params, logResponse, prepare = std::move(prepare), deliver = std::move(deliver)]() mutable {
    TNRequestHud::show();
    // Read here, on the main thread just before sending, so a setRequestTimeout made after post()
    // but before this task runs still applies.
    double timeout = requestTimeout();
    // Only a prepared variant keeps the parsed document; the others decode the answer into a
    // base::Value.
    auto reading = prepare ? TNPostExchange::Reading::Document : TNPostExchange::Reading::Value;
    TNPostExchange::start(
        url, params, timeout, reading,
        [params, logResponse, prepare = std::move(prepare), deliver = std::move(deliver)](TNPostExchange&& done) mutable {
          // Moved into a local so the later steps can modify it and finally move it into the
          // main-thread task.
          TNPostExchange exchange = std::move(done);
          // Runs before the log step: a prepare that throws clears ok, and then no log line is
          // built.
          if (prepare) prepareAnswer(exchange, prepare);
          if (logResponse && exchange.ok) {
            // lineTakingText may take over the received text, so exchange.text must not be relied
            // on after this step.
            exchange.logLine = exchange.document
                                   ? TNResponseLog::lineTakingText(*exchange.document, params, std::move(exchange.text))
                                   : TNResponseLog::lineTakingText(exchange.response, params, std::move(exchange.text));
          }
          // The whole exchange moves into the main-thread task; deliver sees it by const
          // reference, and this is its last use.
          base::DispatchQueue::main().async(
              [exchange = std::move(exchange), deliver = std::move(deliver)] { deliver(exchange); });
        });
  };
  // The overlay is a view: show it from the main thread, before the request leaves.
  if (base::RunLoop::main().isMainThread()) {
    // Already on the main thread: the overlay is shown and the exchange started synchronously,
    // inside this call.
    start();
  } else {
    base::DispatchQueue::main().async(std::move(start));
  }
}

void TNBaseRequestManager::requestPostWithParameterForSuccessOrFailBlock(const std::string& url,
                                                                         const Parameters& params,
                                                                         BoolSuccess success, Failure failure) const {
  post(url, params, false, nullptr,
       [success = std::move(success), failure = std::move(failure)](const TNPostExchange& exchange) {
         // Hidden before either callback, so every callback runs with no overlay left on the
         // window.
         TNRequestHud::hideAll();
         // A transport, HTTP status, content type or JSON failure passes the exchange's own
         // readable reason here, unlike the dictionary variants.
         if (!exchange.ok) {
           if (failure) failure(exchange.errorDescription);
         } else if (TNEnvelope::succeeded(exchange.response)) {
           if (success) success(true);
         } else {
           // Reached by an ok exchange whose "status" does not read true, including an empty body
           // whose Value stays null.
           reCallBackErrorMsgSetResponseDictionary(exchange.response, failure);
         }
       });
}

void TNBaseRequestManager::requestPostWithParameterWithBlockDic(const std::string& url, const Parameters& params,
                                                                DictSuccess success, Failure failure) const {
  post(url, params, true, nullptr,
       [success = std::move(success), failure = std::move(failure)](const TNPostExchange& exchange) {
         // prepare is null here, so the answer was decoded into exchange.response, which the
         // success lambda reads.
         deliverDictionary(exchange, failure, [&] {
           if (success) success(exchange.response);
         });
       });
}

void TNBaseRequestManager::requestPostWithPreparedAnswer(const std::string& url, const Parameters& params,
                                                         Prepare prepare, PreparedSuccess success,
                                                         Failure failure) const {
  post(url, params, true, std::move(prepare),
       [success = std::move(success), failure = std::move(failure)](const TNPostExchange& exchange) {
         deliverDictionary(exchange, failure, [&] {
           if (success) success(exchange.prepared);
         });
       });
}

// An answer whose envelope will succeed is turned into its record on the worker already; the
// main thread then only judges and delivers.
void TNBaseRequestManager::prepareAnswer(TNPostExchange& exchange, const Prepare& prepare) {
  // Skips failed exchanges, empty bodies (no document) and refused envelopes, so prepare only sees
  // an accepted answer; in those cases prepared stays empty.
  if (!exchange.ok || !exchange.document || !TNEnvelope::succeeded(exchange.document->root())) return;
  try {
    exchange.prepared = prepare(exchange.document);
  } catch (const std::exception& error) {  // still exactly one callback: the exchange failed
    // Clearing ok routes the answer to deliverDictionary's failed-exchange branch, so failure
    // still runs once, with the fixed exchange-failed message rather than error.what().
    exchange.ok = false;
    exchange.errorDescription = error.what();
  }
}

template <class Succeed>
void TNBaseRequestManager::deliverDictionary(const TNPostExchange& exchange, const Failure& failure,
                                             const Succeed& succeed) {
  TNRequestHud::hideAll();
  if (!exchange.ok) {
    // Every failed exchange in the dictionary variants gives this same fixed text;
    // errorDescription is not passed on.
    if (failure) failure(TNEnvelope::kExchangeFailedMessage);
    return;
  }
  base::logLine(exchange.logLine);
  // Judged on the document's root when one was kept, otherwise on the Value; e.g. {"status":"1"}
  // succeeds, while {"status":0} or an empty body is refused.
  if (withAnswer(exchange, [](const auto& answer) { return TNEnvelope::succeeded(answer); })) {
    succeed();
  } else {
    withAnswer(exchange, [&](const auto& answer) { refuse(answer, failure); });
  }
}

void TNBaseRequestManager::reCallBackErrorMsgSetResponseDictionary(const base::Value& response,
                                                                   const Failure& failure) {
  refuse(response, failure);
}

template <class Source>
void TNBaseRequestManager::refuse(const Source& response, const Failure& failure) {
  // Hides the overlays here too, so the static Value entry point also leaves none on the window
  // before failure runs.
  TNRequestHud::hideAll();
  if (failure) failure(TNEnvelope::failureMessage(response));
}
