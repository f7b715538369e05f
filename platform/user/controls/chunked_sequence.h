// An indexed sequence kept in chunks of at most kChunk elements, so that inserting or removing in
// the middle moves at most one chunk's elements and one start per chunk, never the whole array.
// Lookup by index is a binary search over the chunk starts. Used for list box items.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace pellam::platform {

template <typename T>
class ChunkedSequence {
public:
    static constexpr std::size_t kChunk = 256;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    T& operator[](std::size_t index)
    {
        const std::size_t c = chunkOf(index);
        return chunks_[c][index - starts_[c]];
    }
    const T& operator[](std::size_t index) const
    {
        const std::size_t c = chunkOf(index);
        return chunks_[c][index - starts_[c]];
    }

    // index <= size().
    void insert(std::size_t index, T value)
    {
        if (chunks_.empty()) {
            chunks_.emplace_back();
            starts_.push_back(0);
        }
        std::size_t c = index == size_ ? chunks_.size() - 1 : chunkOf(index);
        std::vector<T>& chunk = chunks_[c];
        chunk.insert(chunk.begin() + static_cast<std::ptrdiff_t>(index - starts_[c]), std::move(value));
        ++size_;
        for (std::size_t k = c + 1; k < starts_.size(); ++k) ++starts_[k];
        if (chunk.size() > kChunk) split(c);
    }

    // index < size().
    void erase(std::size_t index)
    {
        const std::size_t c = chunkOf(index);
        std::vector<T>& chunk = chunks_[c];
        chunk.erase(chunk.begin() + static_cast<std::ptrdiff_t>(index - starts_[c]));
        --size_;
        for (std::size_t k = c + 1; k < starts_.size(); ++k) --starts_[k];
        if (chunk.empty()) {
            chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(c));
            starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(c));
        }
    }

    void clear()
    {
        chunks_.clear();
        starts_.clear();
        size_ = 0;
    }

    // Calls f(element) in order.
    template <typename F>
    void forEach(F&& f) const
    {
        for (const std::vector<T>& chunk : chunks_)
            for (const T& element : chunk) f(element);
    }
    template <typename F>
    void forEach(F&& f)
    {
        for (std::vector<T>& chunk : chunks_)
            for (T& element : chunk) f(element);
    }

    // The first index whose element is not below `key` by less(element, key), for a sequence
    // ordered by less; size() when there is none.
    template <typename Key, typename Less>
    std::size_t lowerBound(const Key& key, Less less) const
    {
        // The first chunk whose last element is not below the key, then inside it.
        auto chunk = std::partition_point(chunks_.begin(), chunks_.end(),
                                          [&](const std::vector<T>& c) { return less(c.back(), key); });
        if (chunk == chunks_.end()) return size_;
        auto inside = std::partition_point(chunk->begin(), chunk->end(),
                                           [&](const T& element) { return less(element, key); });
        const std::size_t c = static_cast<std::size_t>(chunk - chunks_.begin());
        return starts_[c] + static_cast<std::size_t>(inside - chunk->begin());
    }

private:
    std::size_t chunkOf(std::size_t index) const
    {
        // The last chunk that starts at or before index.
        auto after = std::upper_bound(starts_.begin(), starts_.end(), index);
        return static_cast<std::size_t>(after - starts_.begin()) - 1;
    }

    void split(std::size_t c)
    {
        std::vector<T>& chunk = chunks_[c];
        const std::size_t half = chunk.size() / 2;
        std::vector<T> upper(std::make_move_iterator(chunk.begin() + static_cast<std::ptrdiff_t>(half)),
                             std::make_move_iterator(chunk.end()));
        chunk.erase(chunk.begin() + static_cast<std::ptrdiff_t>(half), chunk.end());
        chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(c + 1), std::move(upper));
        starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(c + 1), starts_[c] + half);
    }

    std::vector<std::vector<T>> chunks_;
    std::vector<std::size_t> starts_;  // index of each chunk's first element
    std::size_t size_ = 0;
};

}  // namespace pellam::platform
