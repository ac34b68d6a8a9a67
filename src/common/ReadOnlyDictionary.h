// ReadOnlyDictionary: a view of someone else's map that lets readers in and refuses writes.
#pragma once

#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

// Copies nothing: later changes by the map's owner show through. Reads behave as the map's own
// (a missing key on At / operator[] throws std::out_of_range). Every write throws
// std::logic_error "This dictionary is read-only" and leaves the map as it is.
template <class TKey, class TValue>
class ReadOnlyDictionary {
  public:
    using Map = std::unordered_map<TKey, TValue>;
    using Item = std::pair<TKey, TValue>;

    explicit ReadOnlyDictionary(const Map& dictionary) : _dictionary(&dictionary) {}
    // A view of a temporary would outlive it.
    explicit ReadOnlyDictionary(Map&&) = delete;

    bool ContainsKey(const TKey& key) const { return _dictionary->count(key) > 0; }
    bool TryGetValue(const TKey& key, TValue& value) const {
        const auto it = _dictionary->find(key);
        if (it == _dictionary->end()) return false;
        value = it->second;
        return true;
    }
    const TValue& operator[](const TKey& key) const { return _dictionary->at(key); }
    const TValue& At(const TKey& key) const { return _dictionary->at(key); }
    std::vector<TKey> Keys() const {
        std::vector<TKey> out;
        out.reserve(_dictionary->size());
        for (const auto& kv : *_dictionary) out.push_back(kv.first);
        return out;
    }
    std::vector<TValue> Values() const {
        std::vector<TValue> out;
        out.reserve(_dictionary->size());
        for (const auto& kv : *_dictionary) out.push_back(kv.second);
        return out;
    }
    int Count() const { return static_cast<int>(_dictionary->size()); }
    bool Contains(const Item& item) const {
        const auto it = _dictionary->find(item.first);
        return it != _dictionary->end() && it->second == item.second;
    }
    // Copies every entry into `array` from `arrayIndex` on; std::out_of_range when it does not
    // fit.
    void CopyTo(std::vector<Item>& array, int arrayIndex) const {
        if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) > array.size() ||
            array.size() - static_cast<std::size_t>(arrayIndex) < _dictionary->size()) {
            throw std::out_of_range("ReadOnlyDictionary::CopyTo: the array is too small");
        }
        auto i = static_cast<std::size_t>(arrayIndex);
        for (const auto& kv : *_dictionary) array[i++] = Item(kv.first, kv.second);
    }
    typename Map::const_iterator begin() const { return _dictionary->begin(); }
    typename Map::const_iterator end() const { return _dictionary->end(); }
    typename Map::const_iterator GetEnumerator() const { return _dictionary->begin(); }

    bool IsReadOnly() const { return true; }

    [[noreturn]] void Add(const TKey&, const TValue&) { Refuse(); }
    [[noreturn]] void Add(const Item&) { Refuse(); }
    [[noreturn]] bool Remove(const TKey&) { Refuse(); }
    [[noreturn]] bool Remove(const Item&) { Refuse(); }
    // The indexer's write.
    [[noreturn]] void Set(const TKey&, const TValue&) { Refuse(); }
    [[noreturn]] void Clear() { Refuse(); }

  private:
    [[noreturn]] static void Refuse() { throw std::logic_error("This dictionary is read-only"); }

    const Map* _dictionary;
};
