#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "net/HttpFailure.h"
#include "net/HttpResponse.h"

namespace net {

// Reads one HTTP/1.x answer as its bytes arrive: status line, headers, then a body framed by
// Content-Length, chunked transfer-coding or the end of the connection. Anything it cannot read
// strictly, or anything past its limits, ends the answer as a failure; it never throws.
class HttpAnswerParser {
public:
  static constexpr size_t kMaxHeaderBytes = 64 * 1024;

  enum class State { Head, Body, Done, Failed };

  // `maxBodyBytes` caps the body; a finished body keeps `spareBytes` unused capacity after it.
  HttpAnswerParser(size_t maxBodyBytes, size_t spareBytes);

  // Consumes received bytes; returns the state after them.
  State feed(std::string_view bytes);
  // The peer closed the connection (or it broke): completes an answer framed by the close,
  // fails any other unfinished one.
  State finish();

  State state() const { return state_; }
  bool gotAnything() const { return gotAnything_; }
  // Valid once Done: status, headers of interest and body (with spare capacity).
  long status() const { return status_; }
  const std::string& contentType() const { return contentType_; }
  const std::string& location() const { return location_; }
  std::string takeBody() { return std::move(body_); }
  // Valid once Failed.
  HttpResponse::Error error() const { return error_; }
  const char* errorDescription() const { return errorDescription_; }

private:
  enum class Framing { None, Length, Chunked, UntilClose };
  enum class Chunk { Size, Data, DataEnd };

  State fail(const HttpFailure& failure);
  State feedHead(std::string_view& bytes);
  bool parseHead(std::string_view head);
  bool parseStatusLine(std::string_view line);
  bool takeHeader(std::string_view name, std::string_view value);
  State startBody();
  State feedBody(std::string_view bytes);
  State feedChunked(std::string_view bytes);
  bool takeLine(std::string_view& bytes, std::string_view& line);
  bool appendBody(std::string_view bytes);
  void reserveBody(size_t bytes);

  size_t maxBody_;
  size_t spare_;
  State state_ = State::Head;
  bool gotAnything_ = false;
  std::string head_;
  long status_ = 0;
  std::string contentType_;
  std::string location_;
  std::string body_;
  Framing framing_ = Framing::UntilClose;
  bool lengthSeen_ = false;
  size_t length_ = 0;      // declared Content-Length, or the current chunk's size
  size_t remaining_ = 0;   // bytes still due for the length or the current chunk
  bool chunkedSeen_ = false;
  bool codingRefused_ = false;
  Chunk chunk_ = Chunk::Size;
  std::string line_;       // a chunk-size line being assembled
  HttpResponse::Error error_ = HttpResponse::Error::None;
  const char* errorDescription_ = "";
};

}  // namespace net
