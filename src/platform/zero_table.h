// A table of entries that start as zero and take memory from the system
// only for the pages written: a table indexed by record number costs the
// pages its records reach, and nothing before its first use.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <new>
#include <type_traits>

namespace kinkit {

/// n entries of T, all zero until written; the pages are mapped at the first access.
template <class T>
class zero_table {
  static_assert(std::is_trivially_copyable_v<T>, "entries are zero bytes until written");

 public:
  /// A table of n entries, not yet mapped.
  explicit zero_table(std::size_t n) : n_(n) {}
  zero_table(const zero_table&) = delete;             ///< not copied: it owns its pages
  zero_table& operator=(const zero_table&) = delete;  ///< not copied
  /// Gives the pages back.
  ~zero_table() {
    if (p_) munmap(p_, bytes());
  }

  /// Entry i (below the table's size).
  T& operator[](std::size_t i) {
    if (!p_) map();
    return p_[i];
  }
  /// Every entry zero again; the pages go back to the system.
  void clear() {
    if (p_) madvise(p_, bytes(), MADV_DONTNEED);
  }
  /// The number of entries.
  std::size_t size() const { return n_; }

 private:
  /// The size of the table in bytes.
  std::size_t bytes() const { return n_ * sizeof(T); }
  /// Maps the pages (zero-filled, taken from the system as they are written).
  void map() {
    void* p = mmap(nullptr, bytes(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    p_ = static_cast<T*>(p);
  }

  std::size_t n_;   ///< entries
  T* p_ = nullptr;  ///< the pages; null until the first access
};

}  // namespace kinkit
