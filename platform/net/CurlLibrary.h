#pragma once
// libcurl, opened at run time. Linking it would load its whole dependency tree (TLS, Kerberos,
// LDAP, SSH, ...) before main() on every start; opened on a thread of its own instead, it loads
// while the app builds its first screens. Only the few entry points the client uses are taken.
#ifndef CURL_DISABLE_TYPECHECK
#define CURL_DISABLE_TYPECHECK   // the entry points are called through pointers, not macros
#endif
#include <curl/curl.h>

namespace net {

struct CurlApi {
  CURLcode (*global_init)(long flags);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL* handle, CURLoption option, ...);
  CURLcode (*easy_perform)(CURL* handle);
  CURLcode (*easy_getinfo)(CURL* handle, CURLINFO info, ...);
  void (*easy_cleanup)(CURL* handle);
  const char* (*easy_strerror)(CURLcode code);
  curl_slist* (*slist_append)(curl_slist* list, const char* text);
  void (*slist_free_all)(curl_slist* list);
  CURLU* (*url)();
  void (*url_cleanup)(CURLU* handle);
  CURLUcode (*url_set)(CURLU* handle, CURLUPart part, const char* content, unsigned int flags);
  CURLUcode (*url_get)(CURLU* handle, CURLUPart part, char** content, unsigned int flags);
  void (*free)(void* pointer);
};

// Starts opening and initialising the library on a thread of its own; later calls do nothing.
void preloadCurl();

// The library's entry points, opened and globally initialised once (waiting for a preload in
// progress), or null when it cannot be opened (logged once).
const CurlApi* curlApi();

}  // namespace net
