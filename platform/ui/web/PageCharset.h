#pragma once
// A page's bytes as UTF-8. The charset comes from the Content-Type header's charset parameter,
// else from a <meta charset> or <meta http-equiv="Content-Type" content="...; charset=..."> in
// the first 4 KiB (found by gumbo), else UTF-8; the header wins when both name one. Labels
// follow browsers: gbk, gb2312 and gb18030 decode as GB18030 (a superset), iso-8859-1, latin1
// and us-ascii as windows-1252. Conversion is by iconv; a byte sequence the charset does not
// define becomes U+FFFD and decoding goes on. An unknown label decodes as UTF-8, invalid
// sequences again as U+FFFD: a page never fails for its charset.

#include <string>
#include <string_view>

namespace ui::web {

// The charset label the page names (lower case), "" when none.
std::string namedCharset(std::string_view contentTypeHeader, std::string_view body);

// `body` in UTF-8, decoded from `label` ("" or unknown: UTF-8).
std::string decodeToUtf8(std::string_view body, std::string_view label);

}  // namespace ui::web
