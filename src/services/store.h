#pragma once
// The persistent key-value store of integers: every saved number of the game (wallet,
// volumes, stars, best scores, opened levels, reward times) lives under a text key.
// Reads name their default, returned while the key was never written. Keys are never
// deleted.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>

namespace bw {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  virtual std::int64_t getInt(const std::string& key, std::int64_t defaultValue) = 0;
  // Durable when the call returns (for stores backed by a file).
  virtual void setInt(const std::string& key, std::int64_t value) = 0;

  using Entry = std::pair<std::string, std::int64_t>;
  // Writes values that belong together (a heart count and its recovery period): after a
  // crash either all of them are saved or none is. Stores in memory just write each.
  virtual void setInts(std::span<const Entry> entries) {
    for (const auto& [key, value] : entries) setInt(key, value);
  }
  // Whether the key's latest value was kept by the store (false when its write failed and
  // the value lives only in memory until the program ends).
  virtual bool saved(const std::string& /*key*/) const { return true; }
};

// A store that lives in memory only: tests, and the fallback when no file can be used.
class MemoryStore final : public KeyValueStore {
 public:
  std::int64_t getInt(const std::string& key, std::int64_t defaultValue) override;
  void setInt(const std::string& key, std::int64_t value) override;
  bool contains(const std::string& key) const { return values_.count(key) != 0; }
  const std::map<std::string, std::int64_t>& values() const { return values_; }

 private:
  std::map<std::string, std::int64_t> values_;
};

// The store the program uses; replaceable (nullptr restores a built-in memory store).
KeyValueStore& store();
void setStore(KeyValueStore* replacement);

}  // namespace bw
