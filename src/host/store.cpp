/*
 * Keeps saved integers in an in-memory map and routes callers of store() to an installed
 * replacement, or to one built-in memory store while the slot is null.
 */
#include "host/store.h"

namespace bw {

std::int64_t MemoryStore::getInt(const std::string& key, std::int64_t defaultValue) {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void MemoryStore::setInt(const std::string& key, std::int64_t value) { values_[key] = value; }

namespace {
KeyValueStore*& replacementSlot() {
  // Set up at the first call, so setStore works however early it runs.
  static KeyValueStore* slot = nullptr;
  return slot;
}
}  // namespace

KeyValueStore& store() {
  static MemoryStore builtIn;
  KeyValueStore* s = replacementSlot();
  return s ? *s : builtIn;
}

void setStore(KeyValueStore* replacement) { replacementSlot() = replacement; }

}  // namespace bw
