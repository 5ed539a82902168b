#pragma once
// The persistent key-value store of integers: every saved number of the game (wallet,
// volumes, stars, best scores, opened levels, reward times) lives under a text key.
// Reads name their default, returned while the key was never written. Keys are never
// deleted.
#include <cstdint>
#include <map>
#include <string>

namespace bw {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  virtual std::int64_t getInt(const std::string& key, std::int64_t defaultValue) = 0;
  // Durable when the call returns (for stores backed by a file).
  virtual void setInt(const std::string& key, std::int64_t value) = 0;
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
