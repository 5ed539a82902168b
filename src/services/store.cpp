/*
 * Keeps integers in a map in memory and holds the single slot that store() reads and setStore()
 * changes.
 */
#include "services/store.h"

#include "services/service_slot.h"

namespace bw {

std::int64_t MemoryStore::getInt(const std::string& key, std::int64_t defaultValue) {
  // Uses find, not operator[], so reading a missing key adds no entry.
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void MemoryStore::setInt(const std::string& key, std::int64_t value) { values_[key] = value; }

namespace {
ServiceSlot<KeyValueStore, MemoryStore>& slot() {
  static ServiceSlot<KeyValueStore, MemoryStore> s;
  return s;
}
}  // namespace

KeyValueStore& store() { return slot().get(); }
void setStore(KeyValueStore* replacement) { slot().set(replacement); }

}  // namespace bw
