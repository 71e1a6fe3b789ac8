/*
 * Parses one HTTP/1.x response as its bytes arrive. feed() passes bytes to feedHead until the
 * head's blank line is found; parseHead and takeHeader record the status and the few headers that
 * matter; startBody picks the framing; feedBody or feedChunked then fill body_ until the state is
 * Done. finish() runs when the connection ends and decides whether what arrived is complete. Each
 * rejection goes through fail(), which records the kind and text and drops the body. Between
 * calls, head_ holds an unfinished head and line_ an unfinished chunk-size line.
 */
#include "net/HttpAnswerParser.h"

#include <algorithm>
#include <cctype>

namespace net {

namespace {

using failures::kConnectionLost;
using failures::kCutOff;
using failures::kTooLarge;

// Failures only an answer read by our own client can have.
constexpr HttpFailure kNotHttp{HttpResponse::Error::Other, "The server's answer could not be understood."};
constexpr HttpFailure kHeadTooLarge{HttpResponse::Error::Other, "The server's answer has too large a header."};
// Chunk-size lines, extensions included, longer than this fail the answer as not HTTP.
constexpr size_t kMaxChunkLine = 1024;

// Strips only spaces and tabs, the whitespace allowed around a header value.
std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// Printable ASCII minus the listed separators; an empty name is refused, so a line such as ": x"
// fails the head.
bool isToken(std::string_view name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return c > 32 && c < 127 && c != ':' && c != '(' && c != ')' && c != ',' && c != '"' && c != '/';
  });
}

// Digits only, no sign, no overflow.
bool parseDecimal(std::string_view text, size_t& out) {
  // At most 18 digits keeps the value below 10^18, well inside a 64-bit size_t.
  if (text.empty() || text.size() > 18) return false;
  size_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<size_t>(c - '0');
  }
  out = value;
  return true;
}

bool parseHex(std::string_view text, size_t& out) {
  // At most 15 hex digits keeps the value below 2^60.
  if (text.empty() || text.size() > 15) return false;
  size_t value = 0;
  for (char c : text) {
    int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                            : -1;
    if (digit < 0) return false;
    value = value * 16 + static_cast<size_t>(digit);
  }
  out = value;
  return true;
}

// The end of the head: the blank line after the headers (CRLF or bare LF line ends).
size_t headEnd(std::string_view head, size_t from) {
  // Returns the offset just past "\n\n" or "\n\r\n": for "HTTP/1.1 200 OK\r\n\r\n" the '\n' at 16
  // is followed by "\r\n", giving 19, the whole length.
  for (size_t i = from; i < head.size(); ++i) {
    if (head[i] != '\n') continue;
    if (i + 1 < head.size() && head[i + 1] == '\n') return i + 2;
    if (i + 2 < head.size() && head[i + 1] == '\r' && head[i + 2] == '\n') return i + 3;
  }
  return std::string_view::npos;
}

}  // namespace

HttpAnswerParser::HttpAnswerParser(size_t maxBodyBytes, size_t spareBytes) : maxBody_(maxBodyBytes), spare_(spareBytes) {}

// Once Failed, feed and finish do no further work; clearing the body means a failed answer never
// exposes partial data.
HttpAnswerParser::State HttpAnswerParser::fail(const HttpFailure& failure) {
  state_ = State::Failed;
  error_ = failure.kind;
  errorDescription_ = failure.text;
  body_.clear();
  return state_;
}

HttpAnswerParser::State HttpAnswerParser::feed(std::string_view bytes) {
  // Lets finish() tell a connection that closed without a byte from one cut off inside a head.
  if (!bytes.empty()) gotAnything_ = true;
  while (state_ == State::Head && !bytes.empty()) feedHead(bytes);
  // Bytes left over after the head are the start of the body.
  if (state_ == State::Body && !bytes.empty()) feedBody(bytes);
  return state_;
}

HttpAnswerParser::State HttpAnswerParser::finish() {
  if (state_ == State::Done || state_ == State::Failed) return state_;
  if (state_ == State::Head) return gotAnything_ ? fail(kCutOff) : fail(kConnectionLost);
  // Framing None never reaches here because startBody already set Done, so a pending Length or
  // Chunked body means bytes are missing.
  if (framing_ != Framing::UntilClose) return fail(kCutOff);
  // A body ended by the close still gets its spare capacity.
  reserveBody(body_.size());
  state_ = State::Done;
  return state_;
}

// Takes bytes up to the end of one head; interim (1xx) answers are read and dropped.
HttpAnswerParser::State HttpAnswerParser::feedHead(std::string_view& bytes) {
  // Rescans the last two stored bytes so a blank line split across reads, such as "\n\r" then
  // "\n", is still found.
  size_t scanFrom = head_.size() >= 2 ? head_.size() - 2 : 0;
  // Caps head_ at kMaxHeaderBytes; once full with no blank line in it, the answer fails.
  size_t room = kMaxHeaderBytes - head_.size();
  head_.append(bytes.substr(0, room));
  size_t end = headEnd(head_, scanFrom);
  if (end == std::string_view::npos) {
    if (head_.size() >= kMaxHeaderBytes) return fail(kHeadTooLarge);
    bytes = {};
    return state_;
  }
  // The bytes of this read that belong to the head: with 10 bytes stored before, a read of 20 and
  // the end at 25, 25 - (30 - 20) = 15 are taken.
  size_t takenNow = end - (head_.size() - std::min(bytes.size(), room));
  bytes.remove_prefix(takenNow);
  // Drops body bytes that were appended past the blank line.
  head_.resize(end);
  if (!parseHead(head_)) return state_ == State::Failed ? state_ : fail(kNotHttp);
  head_.clear();
  // An interim answer is dropped with every header it set, and the loop in feed() reads the next
  // head from the remaining bytes.
  if (status_ >= 100 && status_ < 200) {
    if (status_ == 101) return fail(kNotHttp);   // we never ask to switch protocols
    status_ = 0;
    contentType_.clear();
    location_.clear();
    lengthSeen_ = chunkedSeen_ = codingRefused_ = false;
    return state_;
  }
  return startBody();
}

bool HttpAnswerParser::parseHead(std::string_view head) {
  bool first = true;
  while (!head.empty()) {
    size_t newline = head.find('\n');
    std::string_view line = head.substr(0, newline);
    head.remove_prefix(newline + 1);
    // Accepts CRLF and bare LF line ends.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) break;
    if (first) {
      if (!parseStatusLine(line)) return false;
      first = false;
      continue;
    }
    if (line.front() == ' ' || line.front() == '\t') return false;   // folded lines are obsolete
    size_t colon = line.find(':');
    if (colon == std::string_view::npos || !isToken(line.substr(0, colon))) return false;
    if (!takeHeader(line.substr(0, colon), trim(line.substr(colon + 1)))) return false;
  }
  // False when no status line came before the blank line.
  return !first;
}

// "HTTP/1.x NNN reason"; the reason may be empty or missing.
bool HttpAnswerParser::parseStatusLine(std::string_view line) {
  // The shortest accepted line is 12 bytes, e.g. "HTTP/1.1 200"; anything after the code must
  // begin with a space.
  if (line.size() < 12 || line.substr(0, 7) != "HTTP/1." || !std::isdigit(static_cast<unsigned char>(line[7])) ||
      line[8] != ' ')
    return false;
  if (line.size() > 12 && line[12] != ' ') return false;
  size_t status = 0;
  // Exactly three digits; a code such as "099" is refused.
  if (!parseDecimal(line.substr(9, 3), status) || status < 100) return false;
  status_ = static_cast<long>(status);
  return std::all_of(line.begin(), line.end(), [](unsigned char c) { return c >= 32 || c == '\t'; });
}

bool HttpAnswerParser::takeHeader(std::string_view name, std::string_view value) {
  // Control characters other than tab in a value reject the whole head.
  if (std::any_of(value.begin(), value.end(), [](unsigned char c) { return c < 32 && c != '\t'; })) return false;
  if (equalsNoCase(name, "content-type")) {
    contentType_ = value;
  } else if (equalsNoCase(name, "location")) {
    location_ = value;
  } else if (equalsNoCase(name, "content-length")) {
    size_t length = 0;
    if (!parseDecimal(value, length)) return false;
    // Repeating the same length passes: two "Content-Length: 10" lines are fine, 10 and 12 fail.
    if (lengthSeen_ && length != length_) return false;   // conflicting lengths: framing unknown
    lengthSeen_ = true;
    length_ = length;
  } else if (equalsNoCase(name, "transfer-encoding")) {
    // Only chunked is ever acceptable, and only as the last coding.
    std::string_view last = trim(value.substr(value.rfind(',') == std::string_view::npos ? 0 : value.rfind(',') + 1));
    // For "gzip, chunked" the last coding is chunked, but the comma below still refuses it;
    // "identity" alone sets neither flag.
    if (equalsNoCase(last, "chunked")) {
      chunkedSeen_ = true;
    } else if (!equalsNoCase(last, "identity")) {
      codingRefused_ = true;
    }
    if (value.find(',') != std::string_view::npos) codingRefused_ = true;   // gzip, chunked etc.
  }
  return true;
}

HttpAnswerParser::State HttpAnswerParser::startBody() {
  // A refused coding fails before any body byte is read.
  if (codingRefused_) return fail(failures::kUndecodable);
  state_ = State::Body;
  // 204 and 304 never have a body, whatever the headers declare.
  if (status_ == 204 || status_ == 304) {
    framing_ = Framing::None;
  } else if (chunkedSeen_) {
    framing_ = Framing::Chunked;   // wins over a Content-Length
  } else if (lengthSeen_) {
    // A declared length over the cap fails before any body is read; otherwise the whole length
    // plus spare is reserved at once.
    if (length_ > maxBody_) return fail(kTooLarge);
    framing_ = Framing::Length;
    remaining_ = length_;
    reserveBody(length_);
    if (length_ == 0) framing_ = Framing::None;
  } else {
    framing_ = Framing::UntilClose;
  }
  if (framing_ == Framing::None) {
    reserveBody(0);
    state_ = State::Done;
  }
  return state_;
}

HttpAnswerParser::State HttpAnswerParser::feedBody(std::string_view bytes) {
  switch (framing_) {
    case Framing::None:
      break;   // bytes past the answer are ignored
    case Framing::UntilClose:
      if (!appendBody(bytes)) return fail(kTooLarge);
      break;
    case Framing::Length: {
      // Never takes more than is still due; surplus bytes in the read are dropped.
      std::string_view part = bytes.substr(0, remaining_);
      if (!appendBody(part)) return fail(kTooLarge);
      remaining_ -= part.size();
      if (remaining_ == 0) state_ = State::Done;
      break;
    }
    case Framing::Chunked:
      return feedChunked(bytes);
  }
  return state_;
}

// A line of a chunked body, assembled across reads; false while it is incomplete.
bool HttpAnswerParser::takeLine(std::string_view& bytes, std::string_view& line) {
  size_t newline = bytes.find('\n');
  size_t take = newline == std::string_view::npos ? bytes.size() : newline + 1;
  line_.append(bytes.substr(0, take));
  bytes.remove_prefix(take);
  if (newline == std::string_view::npos) return false;
  line = line_;
  line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

HttpAnswerParser::State HttpAnswerParser::feedChunked(std::string_view bytes) {
  // Cycles Size line, then Data bytes, then the empty DataEnd line, back to Size, until a
  // zero-size chunk.
  while (!bytes.empty() && state_ == State::Body) {
    if (chunk_ == Chunk::Data) {
      std::string_view part = bytes.substr(0, remaining_);
      if (!appendBody(part)) return fail(kTooLarge);
      remaining_ -= part.size();
      bytes.remove_prefix(part.size());
      if (remaining_ == 0) chunk_ = Chunk::DataEnd;
      continue;
    }
    std::string_view line;
    bool complete = takeLine(bytes, line);
    // Checked on incomplete lines too, so a size line cannot keep growing across reads.
    if (line_.size() > kMaxChunkLine) return fail(kNotHttp);
    if (!complete) break;
    if (chunk_ == Chunk::DataEnd) {
      if (!line.empty()) return fail(kNotHttp);
      chunk_ = Chunk::Size;
    } else {
      size_t size = 0;
      // Extensions after ';' are ignored: "1a;name=x" gives 26.
      if (!parseHex(trim(line.substr(0, line.find(';'))), size)) return fail(kNotHttp);
      // appendBody keeps body_ within maxBody_, so the subtraction cannot wrap; an oversized chunk
      // fails before its data arrives.
      if (size > maxBody_ - body_.size()) return fail(kTooLarge);
      remaining_ = size;
      chunk_ = Chunk::Data;
      if (size == 0) {   // the last chunk: trailers, if any, are of no use to us
        reserveBody(body_.size());
        state_ = State::Done;
      }
    }
    line_.clear();
  }
  return state_;
}

bool HttpAnswerParser::appendBody(std::string_view bytes) {
  // Refuses any append that would take the body past maxBody_, keeping the invariant the chunk
  // check relies on.
  if (bytes.size() > maxBody_ - body_.size()) return false;
  size_t need = body_.size() + bytes.size() + spare_;
  // Grows at least twice over: capacity 100, size 90, 20 more bytes and spare 16 need 126, so 200
  // is reserved.
  if (need > body_.capacity()) body_.reserve(std::max(need, 2 * body_.capacity()));
  body_.append(bytes);
  return true;
}

void HttpAnswerParser::reserveBody(size_t bytes) {
  // Guarantees spare_ unused bytes after a body of the given size.
  if (body_.capacity() < bytes + spare_) body_.reserve(bytes + spare_);
}

}  // namespace net
