#pragma once
// Property-list files as an independent reader (libplist itself) sees them, for the tests of
// the files the app writes.
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The account file as an independent reader sees it: keys in order, texts and booleans.
struct PlistEntry {
  std::string key;
  std::string text;  // string value, or "true"/"false" for booleans, "?" otherwise
};

inline std::vector<PlistEntry> readWithLibplist(const std::string& path) {
  std::string bytes = readFile(path);
  plist_t root = nullptr;
  plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
  std::vector<PlistEntry> entries;
  if (!root) {
    ADD_FAILURE() << "libplist cannot read " << path;
    return entries;
  }
  EXPECT_EQ(plist_get_node_type(root), PLIST_DICT);
  plist_dict_iter iter = nullptr;
  plist_dict_new_iter(root, &iter);
  for (;;) {
    char* key = nullptr;
    plist_t value = nullptr;
    plist_dict_next_item(root, iter, &key, &value);
    if (!key) break;
    PlistEntry entry{key, "?"};
    free(key);
    if (plist_get_node_type(value) == PLIST_STRING) {
      char* text = nullptr;
      plist_get_string_val(value, &text);
      entry.text = text ? text : "";
      free(text);
    } else if (plist_get_node_type(value) == PLIST_BOOLEAN) {
      uint8_t flag = 0;
      plist_get_bool_val(value, &flag);
      entry.text = flag ? "true" : "false";
    }
    entries.push_back(entry);
  }
  free(iter);
  plist_free(root);
  return entries;
}

