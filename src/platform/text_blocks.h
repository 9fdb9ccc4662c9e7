// Texts kept one after another in blocks of 64 kB that are never moved, so
// that the store grows without a copy of the whole beside it; a text is
// named by a 32-bit position, block << 16 | byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kinkit {

/// An append-only store of texts, each at most one block long.
class text_blocks {
 public:
  /// The bytes of a block.
  static constexpr std::size_t bsz = 65536;
  /// Room for n bytes (n <= bsz) after the texts kept: its position and its bytes.
  std::pair<uint32_t, char*> take(std::size_t n) {
    if (bk_.empty() || bk_.back().size() + n > bsz) {
      bk_.emplace_back();
      bk_.back().reserve(bsz);
    }
    std::string& b = bk_.back();
    const std::size_t at = b.size();
    b.resize(at + n);   // within the block's capacity: nothing moves
    return {static_cast<uint32_t>((bk_.size() - 1) << 16 | at), b.data() + at};
  }
  /// The bytes at position pos.
  const char* at(uint32_t pos) const { return bk_[pos >> 16].data() + (pos & 0xffff); }
  /// Forgets every text; the blocks go back.
  void clear() { bk_.clear(); }

 private:
  std::vector<std::string> bk_;   ///< the blocks, each filled before the next
};

}  // namespace kinkit
